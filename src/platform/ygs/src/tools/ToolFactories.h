#pragma once

// Factories of the export-family tools. The tools controller calls them; the
// tools themselves live in tools/export/ and define these functions there.
// Each returns a new tool (owned by the caller) for the scene, or null when it
// cannot make one (null scene). The tools derive from ToolBase (ToolBase.h).
//
// Note for the export tools' author: keep these four signatures; the
// controller's createMeshExportTool, createDecimationTool, createQuadMeshTool
// and createPointCloudTool forward to them unchanged. The mesh export tool
// should also derive from ITransferMapTool, which the exporter reaches by cast.

#include <Mavix/Graphics/IDecimationTool.h>
#include <Mavix/Graphics/IExportTool.h>
#include <Mavix/Graphics/IMeshTool.h>
#include <Mavix/Graphics/IQuadMeshTool.h>

namespace Mavix::Graphics {

class QvmScene;

IExportTool* CreateMeshExportTool(QvmScene* scene);
IDecimationTool* CreateDecimationTool(QvmScene* scene);
IQuadMeshTool* CreateQuadMeshTool(QvmScene* scene);
IMeshTool* CreatePointCloudTool(QvmScene* scene);   // a QvmPointCloudTool

} // namespace Mavix::Graphics
