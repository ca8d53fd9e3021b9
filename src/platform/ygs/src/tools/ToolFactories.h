#pragma once

// Factories of the export-family tools, defined in tools/export/. The tools
// controller's createMeshExportTool, createDecimationTool, createQuadMeshTool
// and createPointCloudTool forward to them unchanged. Each returns a new tool
// (owned by the caller) for the scene, or null for a null scene. The tools
// derive from ToolBase (ToolBase.h); the mesh export tool is also an
// ITransferMapTool, which the exporter reaches by cast.

#include <Mavix/Graphics/IDecimationTool.h>
#include <Mavix/Graphics/IExportTool.h>
#include <Mavix/Graphics/IMeshTool.h>
#include <Mavix/Graphics/IQuadMeshTool.h>

namespace Mavix::Graphics {

class QvmScene;

IExportTool* CreateMeshExportTool(QvmScene* scene);
IDecimationTool* CreateDecimationTool(QvmScene* scene);
IQuadMeshTool* CreateQuadMeshTool(QvmScene* scene);
IMeshTool* CreatePointCloudTool(QvmScene* scene); // a QvmPointCloudTool

} // namespace Mavix::Graphics
