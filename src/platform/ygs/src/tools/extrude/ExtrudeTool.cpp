/*
 * Turns extrusion settings given in world coordinates into a mesh edit on the selected faces. The
 * setters and the worker share m_values under m_mutex, and doWork calculates from a single copy,
 * so a setter called meanwhile cannot mix old and new values. It maps the plane and the offset
 * into the model's coordinates, lets ExtrudeBoundary build a new geometry, and commits that
 * together with an undo change. The selection is cleared only after the commit.
 */
#include "ExtrudeTool.h"

#include "YgsLog.h"
#include "tools/ShapeTools.h"
#include "tools/edit/FaceAddition.h"
#include "tools/edit/MeshEditTools.h"
#include "tools/extrude/MeshExtrude.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Objects/Matrix4.h>

#include <cmath>
#include <string>

namespace Mavix::Graphics {

ExtrudeTool::ExtrudeTool(QvmScene* scene, QvmSelectionManager* selection)
    : ToolBase(EQvmToolKind::Extrude, scene), m_selection(selection)
{}

ExtrudeTool::~ExtrudeTool()
{
    // Waits here, while m_mutex and m_values still exist, since doWork uses both.
    waitForIdle();
}

void ExtrudeTool::setFillExtrusion(bool fill)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.fill = fill;
}

void ExtrudeTool::setExtrudeMode(int32_t mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.mode = mode;
}

void ExtrudeTool::setDirection(const Objects::Vector3<float>& direction)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.direction = direction;
}

void ExtrudeTool::setPosition(const Objects::Vector3<float>& position)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.position = position;
}

void ExtrudeTool::setOffsetDistance(float millimetres)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_values.distance = millimetres;
}

ExtrudeTool::Values ExtrudeTool::values() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_values;
}

int32_t ExtrudeTool::onStart()
{
    const Values v = values();
    if (v.mode != 0 && v.mode != 1) {
        YgsLog(Core::eLogError, L"extrude: unknown mode");
        return eOpInvalidInput;
    }
    if (selectionSet() == nullptr) {
        YgsLog(Core::eLogError, L"extrude: nothing is selected");
        return eOpInvalidInput;
    }
    return eOpSuccess;
}

int32_t ExtrudeTool::doWork()
{
    ShapeTarget target;
    if (!TakeShapeTarget(scene(), L"extrude", target))
        return eOpInvalidInput;
    const std::vector<uint32_t> faces = selectionSet()->faces(target.model);
    if (faces.empty()) {
        YgsLog(Core::eLogError, L"extrude: no face of the model is selected");
        return eOpInvalidInput;
    }
    const Values v = values();
    // The plane and the offset are in the world; the mesh in its model's
    // coordinates, where the offset is measured along the mapped direction.
    const Objects::Matrix4<double> world = WorldMatrixOf(*target.model);
    const Objects::Matrix4<double> toModel = world.inverted();
    const Objects::Vector3<double> point = toModel.TransformPoint(v.position.toDouble());
    const Objects::Vector3<double> n = v.direction.toDouble();
    OpenMesh::Vec3d normal;
    // A plane's normal maps by the transpose of the world matrix, not by the inverse as the point
    // does. If the world matrix doubles z, the plane x + z = c reads x + 2z = c in the model, so
    // (1, 0, 1) becomes (1, 0, 2).
    for (int i = 0; i < 3; ++i)
        normal[i] = world(0, i) * n.x + world(1, i) * n.y + world(2, i) * n.z;
    const Objects::Vector3<double> unit = n.normalized();
    const Objects::Vector3<double> step = toModel.TransformVector(unit * double(v.distance));
    ExtrudeSettings settings;
    settings.mode = v.mode == 1 ? EExtrudeMode::Offset : EExtrudeMode::FlushToPlane;
    settings.direction = normal;
    settings.planePoint = OpenMesh::Vec3d(point.x, point.y, point.z);
    // The offset is the part of the mapped step that lies along the mapped normal. For a model
    // scaled up by 2, 10 mm in the world is a step of 5, and so is the distance.
    const double along =
        normal.norm() > 0 ? (step.x * normal[0] + step.y * normal[1] + step.z * normal[2]) / normal.norm() : 0.0;
    settings.distance = along;
    settings.fill = v.fill;
    target.model->setBusy(true);
    MeshExtrudeResult result = ExtrudeBoundary(*target.geometry, faces, settings);
    // The busy mark is taken off before the result is checked, so the failure return leaves it
    // cleared too.
    target.model->setBusy(false);
    if (!result.edited) {
        YgsLog(Core::eLogError, L"extrude: " + std::wstring(result.error.begin(), result.error.end()));
        return eOpFailed;
    }
    // The step keeps the faces and vertices the extrusion added.
    std::shared_ptr<const UndoChange> change = FaceAddition::between(*target.geometry, *result.edited, {});
    // Without a change that holds just the additions, the undo step is made from the two whole
    // geometries instead.
    if (!change)
        change = WholeGeometryChange(target.geometry, result.edited);
    CommitShapeEdit(scene(), target, result.edited, std::move(change));
    if (m_selection != nullptr)
        m_selection->clearSelection();
    return eOpSuccess;
}

} // namespace Mavix::Graphics
