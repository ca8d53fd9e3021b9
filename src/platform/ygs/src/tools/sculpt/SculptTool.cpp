/*
 * Drives the sculpt brush: it turns cursor positions into dabs on the main model, shows their
 * effect at once, and draws a ring where the brush would act. A drag runs from strokeBegin()
 * through applyBrush() to strokeEnd(); each hit goes to dabAt(), which converts it to model
 * coordinates, applies it to m_stroke and lets m_preview show the outcome. Several drags gather in
 * the same m_stroke until commitStrokes() makes them one history step or discardStrokes() puts
 * m_original back. Picking works only between activate() and deactivate().
 */
#include "SculptTool.h"

#include "YgsLog.h"
#include "controller/GraphicsSettings.h"
#include "controller/GraphicsSystem.h"
#include "pick/PointSelectionTool.h"
#include "tools/ShapeTools.h"

#include <Hwx/Graphics/ARenderNode.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/Graphics/Viewport.h>

#include <algorithm>
#include <cmath>

namespace Mavix::Graphics {

namespace {

// With a tool strength of 1 a dab gets 0.25, which SculptStroke turns into 0.1 * 0.25 = 2.5% of
// the radius at the centre.
constexpr float kSculptShare = 0.25f; // of the strength, per dab
constexpr float kSmoothShare = 0.25f;
constexpr int kFootprintSegments = 48;
// The footprint lies this share of the model's size off the surface, so that
// it is not hidden in the faces it lies on.
constexpr float kFootprintLift = 1e-3f;
constexpr float kPi = 3.14159265358979f;

} // namespace

// A null viewport, or one whose scene is not a QvmScene, leaves the tool without a scene, which is
// why the methods test scene() before use.
SculptTool::SculptTool(Viewport* viewport)
    : ToolBase(EQvmToolKind::Sculpt, viewport != nullptr ? dynamic_cast<QvmScene*>(viewport->getScene()) : nullptr),
      m_viewport(viewport)
{}

SculptTool::~SculptTool()
{
    // The callback registered in activate() captures this object, so it has to be withdrawn before
    // the object goes.
    deactivate();
}

int32_t SculptTool::doWork()
{
    YgsLog(Core::eLogError, L"sculpt: the tool works by strokes, not by a run");
    return eOpNotSupported;
}

// While active, undo and redo first commit the pending strokes as one step:
// acting under them would let the next dab bring back the geometry the
// strokes started from, and with it an undone edit.
void SculptTool::activate()
{
    // Made only when there is none, so activating twice does not leak the first one.
    if (m_pick == nullptr && m_viewport != nullptr)
        m_pick = new PointSelectionTool(m_viewport, eSceneItemModel);
    if (scene() != nullptr)
        scene()->undoManager()->setPendingEdit(this, [this] {
            if (hasPendingStrokes())
                (void)commitStrokes();
        });
}

// Leaves m_stroke alone: strokes still pending can be committed or discarded after the tool is
// switched off.
void SculptTool::deactivate()
{
    if (scene() != nullptr)
        scene()->undoManager()->clearPendingEdit(this);
    hideFootprint();
    m_hovered = false;
    m_interactive.reset();
    delete m_pick;
    m_pick = nullptr;
}

// Asks the scene anew on each call, since the main model may have changed. Null when the main node
// is not a QvmModel.
QvmModel* SculptTool::model()
{
    if (scene() != nullptr)
        m_node = scene()->getMainModelInternal();
    return dynamic_cast<QvmModel*>(m_node.get());
}

void SculptTool::setBrushSize(float size)
{
    // A size that makes no sense is ignored and the previous one stays in force.
    if (!std::isfinite(size) || size <= 0.0f)
        return;
    m_size = size;
    if (m_footprint)
        showFootprint();
}

void SculptTool::setStrength(float strength)
{
    // Zero is accepted here; SculptStroke then moves nothing and dabAt() returns false.
    if (std::isfinite(strength) && strength >= 0.0f)
        m_strength = strength;
}

// The pending strokes start from the model's geometry now.
bool SculptTool::begin()
{
    // An earlier drag's stroke is carried on, so the starting geometry is taken once per commit or
    // discard, not once per drag.
    if (m_stroke)
        return true;
    ShapeTarget target;
    if (!TakeShapeTarget(scene(), L"sculpt", target))
        return false;
    // Kept for two uses: discardStrokes() puts it back, and the preview compares the model's data
    // with it on the first dab.
    m_original = target.geometry;
    m_stroke = std::make_unique<SculptStroke>(*m_original);
    OpenMesh::Vec3f low(1e30f, 1e30f, 1e30f), high(-1e30f, -1e30f, -1e30f);
    for (auto v : m_original->mesh.vertices()) {
        low.minimize(m_original->mesh.point(v));
        high.maximize(m_original->mesh.point(v));
    }
    // The diagonal of the bounding box, measured once so that the brush does not grow or shrink as
    // the strokes change the shape. An empty mesh would leave the 1e30 start values in place,
    // hence the explicit 0, with which apply() refuses the dab.
    m_modelSize = m_original->mesh.n_vertices() > 0 ? (high - low).norm() : 0.0f;
    return true;
}

void SculptTool::strokeBegin(float x, float y)
{
    if (!begin())
        return;
    // Lives for one drag: strokeEnd() drops it, as do commit, discard and deactivation.
    if (!m_interactive)
        if (QvmModel* target = model())
            m_interactive = std::make_unique<InteractiveEdit>(target->holder());
    applyBrush(x, y);
}

void SculptTool::applyBrush(float x, float y)
{
    if (m_pick == nullptr)
        return;
    Objects::Vector3<float> point, normal;
    if (!m_pick->pickPointAndNormal(x, y, point, normal, true))
        return;
    (void)dabAt({point.x, point.y, point.z}, {normal.x, normal.y, normal.z});
}

// Applies one dab given in world coordinates; true only when the stroke reports vertices in reach.
// It starts a stroke by itself if there is none, so it also works without strokeBegin().
bool SculptTool::dabAt(const OpenMesh::Vec3f& worldPoint, const OpenMesh::Vec3f& worldNormal)
{
    if (!begin())
        return false;
    QvmModel* target = model();
    if (target == nullptr)
        return false;
    const Objects::Matrix4<double> world = WorldMatrixOf(*target);
    const Objects::Vector3<double> p =
        world.inverted().TransformPoint(Objects::Vector3<double>(worldPoint[0], worldPoint[1], worldPoint[2]));
    OpenMesh::Vec3f n;
    // Normals go back to model space by the transposed world matrix, not by its inverse as points
    // do. With x scaled by 2, the world normal (1, 1, 0) becomes (2, 1, 0), still perpendicular to
    // the unscaled surface. Its length is not kept; apply() normalises it.
    for (int i = 0; i < 3; ++i)
        n[i] = float(world(0, i) * worldNormal[0] + world(1, i) * worldNormal[1] + world(2, i) * worldNormal[2]);
    BrushDab dab;
    dab.centre = OpenMesh::Vec3f(float(p.x), float(p.y), float(p.z));
    dab.normal = n;
    // The brush size is a percentage of the model's diagonal: 5 on a diagonal of 200 gives a
    // radius of 10.
    dab.radius = m_size / 100.0f * m_modelSize;
    dab.kind = m_kind;
    // Only smoothing is capped: a strength of 8 gives 2 for sculpting but 1 for smoothing, where
    // more would overshoot the neighbours' mean.
    dab.strength = m_kind == EBrushKind::Sculpt ? m_strength * kSculptShare : std::min(1.0f, m_strength * kSmoothShare);
    dab.push = m_push;
    dab.tip = m_tip;
    dab.iterations = m_iterations;
    const std::vector<uint32_t> moved = m_stroke->apply(dab);
    if (moved.empty())
        return false;
    // The model shows the pending strokes; the history only learns of them
    // on commit.
    m_preview.show(*target, *m_stroke, moved, m_original.get());
    return true;
}

void SculptTool::strokeEnd(float, float)
{
    // The strokes themselves stay pending; the end of a drag does not commit them.
    m_interactive.reset();
}

void SculptTool::hover(float x, float y)
{
    // After a miss the hover point may be out of date, but showFootprint() reads it only while
    // m_hovered is true.
    m_hovered = m_pick != nullptr && m_pick->pickPointAndNormal(x, y, m_hoverPoint, m_hoverNormal, true);
    showFootprint();
}

void SculptTool::showFootprint()
{
    QvmModel* target = m_hovered ? model() : nullptr;
    if (target == nullptr) {
        hideFootprint();
        return;
    }
    // The ring is built in model coordinates because its node is given the model's own world
    // matrix below.
    const Objects::Matrix4<double> world = WorldMatrixOf(*target);
    const Objects::Vector3<double> p =
        world.inverted().TransformPoint(Objects::Vector3<double>(m_hoverPoint.x, m_hoverPoint.y, m_hoverPoint.z));
    OpenMesh::Vec3f n;
    for (int i = 0; i < 3; ++i)
        n[i] = float(world(0, i) * m_hoverNormal.x + world(1, i) * m_hoverNormal.y + world(2, i) * m_hoverNormal.z);
    const Objects::Box<double> box = target->getBoundingBox();
    const float size = float((box.max - box.min).length());
    // A zero normal has no direction to normalise, and a model without extent gives the ring no
    // radius.
    if (n.norm() <= 0.0f || !std::isfinite(size) || size <= 0.0f) {
        hideFootprint();
        return;
    }
    n.normalize();
    // A frame of the tangent plane: the axis least along the normal, made
    // perpendicular to it.
    OpenMesh::Vec3f axis(0, 0, 0);
    // The smallest component keeps the cross product well away from zero. For n = (0, 0, 1) the
    // tie goes to x, giving u = (0, 1, 0) and v = (-1, 0, 0).
    int least = 0;
    for (int i = 1; i < 3; ++i)
        least = std::abs(n[i]) < std::abs(n[least]) ? i : least;
    axis[least] = 1.0f;
    const OpenMesh::Vec3f u = OpenMesh::cross(n, axis).normalized();
    // Already of unit length, as n and u are perpendicular unit vectors.
    const OpenMesh::Vec3f v = OpenMesh::cross(n, u);
    const float radius = m_size / 100.0f * size;
    const OpenMesh::Vec3f centre = OpenMesh::Vec3f(float(p.x), float(p.y), float(p.z)) + n * (kFootprintLift * size);
    auto loop = std::make_shared<Hwx::Graphics::ARenderNode::Geometry>();
    loop->primitive = Hwx::Graphics::ARenderNode::Geometry::LineLoop;
    loop->positions.reserve(kFootprintSegments);
    // 48 points 7.5 degrees apart; the first is not repeated because a line loop closes itself.
    for (int i = 0; i < kFootprintSegments; ++i) {
        const float angle = 2.0f * kPi * float(i) / float(kFootprintSegments);
        const OpenMesh::Vec3f q = centre + (u * std::cos(angle) + v * std::sin(angle)) * radius;
        loop->positions.push_back({q[0], q[1], q[2]});
    }
    const GraphicsSettings::Values settings = GraphicsSystem::instance().graphicsSettings().values();
    // The node is made on first use and then reused, with only its geometry and look replaced on
    // each hover. It is not pickable, so that the ring cannot catch the picks meant for the model.
    if (!m_footprint) {
        m_footprint = Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode>(new Hwx::Graphics::ARenderNode());
        m_footprint->setLit(false);
        m_footprint->setPickable(false);
        if (scene() == nullptr || !scene()->addSceneItem(m_footprint.get(), eSceneItemManipulator)) {
            // Dropped again so that the next hover makes a new attempt.
            m_footprint.reset();
            return;
        }
    }
    m_footprint->setWorldMatrix(target->sharedWorldMatrix());
    m_footprint->setColor(settings.brushCursorColor);
    m_footprint->setLineWidth(settings.brushCursorWidth);
    m_footprint->setGeometry(std::move(loop));
}

void SculptTool::hideFootprint()
{
    if (m_footprint && scene() != nullptr)
        scene()->removeSceneItem(m_footprint.get(), eSceneItemManipulator);
    m_footprint.reset();
}

// Turns all pending strokes into one history step. False when there was no stroke, when nothing
// moved in the end, or when there is no model to take the result.
bool SculptTool::commitStrokes()
{
    if (!m_stroke)
        return false;
    std::shared_ptr<const UndoChange> change;
    std::shared_ptr<IO::ModelData> edited = m_stroke->finish(change);
    // Cleared before the outcome is checked, so a commit that fails leaves no stroke behind
    // either. finish() has already handed over the mesh, so the stroke could not go on anyway.
    m_stroke.reset();
    m_original.reset();
    m_preview.reset();
    QvmModel* target = model();
    if (!edited || !change || target == nullptr) {
        m_interactive.reset();
        return false;
    }
    target->replaceData(edited);
    scene()->undoManager()->recordChange(target, std::move(change));
    m_interactive.reset(); // the derived work for the committed version
    return true;
}

void SculptTool::discardStrokes()
{
    // Asked before m_stroke is dropped, as the pending strokes live in it.
    const bool pending = hasPendingStrokes();
    m_stroke.reset();
    m_preview.reset();
    std::shared_ptr<IO::ModelData> original = std::move(m_original);
    QvmModel* target = model();
    // Restores the geometry from before the first dab without a history entry, as the history
    // never learned of these strokes. With nothing pending the model's data is left as it is.
    if (pending && original && target != nullptr)
        target->replaceData(original);
    m_interactive.reset();
}

} // namespace Mavix::Graphics
