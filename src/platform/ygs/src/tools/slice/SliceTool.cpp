#include "SliceTool.h"

#include "YgsLog.h"
#include "tools/ShapeTools.h"
#include "tools/edit/MeshEditTools.h"
#include "tools/slice/MeshSlice.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Objects/Matrix4.h>

#include <cmath>
#include <string>

namespace Mavix::Graphics {

SliceTool::SliceTool(QvmScene* scene) : ToolBase(EQvmToolKind::Slice, scene) {}

SliceTool::~SliceTool()
{
    waitForIdle();
}

void SliceTool::setSlicePlane(const SlicePlane& plane)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_plane = plane;
}

SlicePlane SliceTool::slicePlane() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_plane;
}

// The preview is drawn by the caller (the plane disc); the tool keeps the flag
// so that a cut in flight and the preview agree on whether it is shown.
void SliceTool::setShowPreview(bool show)
{
    m_show = show;
}

bool SliceTool::showsPreview() const
{
    return m_show;
}

void SliceTool::setFillMode(const int32_t& mode)
{
    m_fill = mode;
}

int32_t SliceTool::onStart()
{
    const SlicePlane plane = slicePlane();
    const float values[] = {plane.point.x,  plane.point.y,  plane.point.z,
                            plane.normal.x, plane.normal.y, plane.normal.z};
    for (float value : values) {
        if (!std::isfinite(value)) {
            YgsLog(Core::eLogError, L"slice: the plane is not a number");
            return eOpInvalidInput;
        }
    }
    if (plane.isZero()) {
        YgsLog(Core::eLogError, L"slice: no plane was given");
        return eOpInvalidInput;
    }
    if (m_fill != eSliceFillNone && m_fill != eSliceFillClosed) {
        YgsLog(Core::eLogError, L"slice: unknown fill mode");
        return eOpInvalidInput;
    }
    return eOpSuccess;
}

int32_t SliceTool::doWork()
{
    ShapeTarget target;
    if (!TakeShapeTarget(scene(), L"slice", target))
        return eOpInvalidInput;
    // The plane is in the world; the mesh in its model's coordinates.
    const SlicePlane plane = slicePlane();
    const Objects::Matrix4<double> world = WorldMatrixOf(*target.model);
    const Objects::Vector3<double> point = world.inverted().TransformPoint(plane.point.toDouble());
    const Objects::Vector3<double> n = plane.normal.toDouble();
    OpenMesh::Vec3d normal;
    for (int i = 0; i < 3; ++i)
        normal[i] = world(0, i) * n.x + world(1, i) * n.y + world(2, i) * n.z;
    target.model->setBusy(true);
    MeshSliceResult result =
        SliceMesh(*target.geometry, OpenMesh::Vec3d(point.x, point.y, point.z), normal, m_fill == eSliceFillClosed);
    target.model->setBusy(false);
    if (!result.edited) {
        YgsLog(Core::eLogError, L"slice: " + std::wstring(result.error.begin(), result.error.end()));
        return eOpFailed;
    }
    CommitShapeEdit(scene(), target, result.edited, WholeGeometryChange(target.geometry, result.edited));
    return eOpSuccess;
}

} // namespace Mavix::Graphics
