/*
 * Creates the export tools behind their interfaces. Without a scene the result is null, which
 * callers must expect; otherwise it is a new object that nothing here keeps track of.
 */
#include "tools/ToolFactories.h"

#include "DecimationTool.h"
#include "MeshExportTool.h"
#include "PointCloudTool.h"
#include "QuadMeshTool.h"

namespace Mavix::Graphics {

IExportTool* CreateMeshExportTool(QvmScene* scene)
{
    return scene ? new MeshExportTool(scene) : nullptr;
}

IDecimationTool* CreateDecimationTool(QvmScene* scene)
{
    return scene ? new DecimationTool(scene) : nullptr;
}

IQuadMeshTool* CreateQuadMeshTool(QvmScene* scene)
{
    return scene ? new QuadMeshTool(scene) : nullptr;
}

IMeshTool* CreatePointCloudTool(QvmScene* scene)
{
    return scene ? new PointCloudTool(scene) : nullptr;
}

} // namespace Mavix::Graphics
