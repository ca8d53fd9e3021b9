/*
 * Cuts the scene's model by a plane and, while the preview is on, keeps two nodes in the scene
 * that show the part to go and the line of the cut. The plane is stored in world coordinates under
 * a mutex; the preview and the run each take a copy and carry it into the model's coordinates
 * before they hand it to SliceOutlineOf or SliceMesh. A run passes through onStart, which refuses
 * bad settings, and then doWork, which cuts, commits the result with its undo step and clears the
 * selection. The preview is never patched: refreshPreview drops both nodes and builds them anew.
 */
#include "SliceTool.h"

#include "YgsLog.h"
#include "tools/ShapeTools.h"
#include "tools/slice/MeshSlice.h"

#include <Hwx/Graphics/ARenderNode.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Objects/Matrix4.h>

#include <cmath>
#include <string>

namespace Mavix::Graphics {

namespace {

// What goes, a translucent red over the model; the cut line, a bright yellow
// drawn over everything so that it shows behind the model too.
constexpr Hwx::vec4<float> kRemovedColor{0.86f, 0.16f, 0.12f, 0.55f};
constexpr Hwx::vec4<float> kCutLineColor{1.0f, 0.85f, 0.1f, 1.0f};
constexpr float kCutLineWidth = 3.0f;
// The tint lies this share of the model's size off its faces, so that it is
// drawn over them instead of fighting them for the depth.
constexpr float kTintLift = 1e-3f;

// The node shares the model's world matrix, so its geometry can stay in model coordinates, just as
// SliceOutlineOf returns it. It is not pickable, so a click goes to the model and not to the tint.
Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> PreviewNode(const Hwx::vec4<float>& color, QvmModel& model)
{
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> node(new Hwx::Graphics::ARenderNode());
    node->setColor(color);
    node->setLit(false);
    node->setPickable(false);
    node->setWorldMatrix(model.sharedWorldMatrix());
    return node;
}

} // namespace

SliceTool::SliceTool(QvmScene* scene, QvmSelectionManager* selection)
    : ToolBase(EQvmToolKind::Slice, scene), m_selection(selection)
{}

SliceTool::~SliceTool()
{
    // A run still in flight uses the members, so it has to end before any of them goes.
    waitForIdle();
    dropPreview();
}

void SliceTool::setSlicePlane(const SlicePlane& plane)
{
    {
        // The lock covers the copy alone. refreshPreview takes the same mutex again through
        // slicePlane, and std::mutex is not recursive, so holding it any longer would deadlock.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_plane = plane;
    }
    if (m_show)
        refreshPreview();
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
    // The exchange yields the earlier state, so showing a preview that is already shown does not
    // build it a second time.
    const bool was = m_show.exchange(show);
    if (!show)
        dropPreview();
    else if (!was)
        refreshPreview();
}

void SliceTool::dropPreview()
{
    QvmScene* scene = this->scene();
    for (Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode>* node : {&m_removedNode, &m_cutNode}) {
        // An item is removed under the kind it was added with in refreshPreview: the cut line as a
        // manipulator, the tint as a display aid. Change the two places together.
        if (*node && scene != nullptr)
            scene->removeSceneItem(node->get(), *node == m_cutNode ? eSceneItemManipulator : eSceneItemDisplayAid);
        node->reset();
    }
}

void SliceTool::refreshPreview()
{
    // Dropping comes first, so that each early return below leaves no preview rather than an
    // outdated one.
    dropPreview();
    const SlicePlane plane = slicePlane();
    ShapeTarget target;
    if (!m_show || plane.isZero() || scene() == nullptr || !TakeShapeTarget(scene(), L"slice preview", target))
        return;
    const Objects::Matrix4<double> world = WorldMatrixOf(*target.model);
    const Objects::Vector3<double> point = world.inverted().TransformPoint(plane.point.toDouble());
    const Objects::Vector3<double> n = plane.normal.toDouble();
    // A normal goes from world to model by the transpose of the world matrix, not by its inverse
    // as the point does. With a scale of 2 along x, the world plane x + z = 0 is 2x + z = 0 in the
    // model, and (1, 0, 1) duly becomes (2, 0, 1). The length may change, so the result is not a
    // unit vector.
    OpenMesh::Vec3d normal;
    for (int i = 0; i < 3; ++i)
        normal[i] = world(0, i) * n.x + world(1, i) * n.y + world(2, i) * n.z;
    Hwx::Objects::AutoPtr<QvmSelectionSet> selected = m_previewFaces;
    std::vector<uint32_t> faces;
    if (!selected && m_selection != nullptr)
        selected = m_selection->getSelectionSet();
    // The list stays empty without a set or without faces of this model in it; the call below then
    // passes null, which means the whole model.
    if (selected)
        faces = selected->faces(target.model);
    const SliceOutline outline = SliceOutlineOf(*target.geometry, OpenMesh::Vec3d(point.x, point.y, point.z), normal,
                                                faces.empty() ? nullptr : &faces);
    const Objects::Box<double> box = target.model->getBoundingBox();
    // The lift follows the diagonal of the box: a diagonal of 200 gives 0.2.
    const float lift = kTintLift * float((box.max - box.min).length());

    auto removed = std::make_shared<Hwx::Graphics::ARenderNode::Geometry>();
    removed->primitive = Hwx::Graphics::ARenderNode::Geometry::Triangles;
    removed->positions.reserve(outline.removed.size());
    for (size_t i = 0; i + 2 < outline.removed.size(); i += 3) {
        const OpenMesh::Vec3f& a = outline.removed[i];
        // The corners keep the turn of their face, so the cross product points to the face's own
        // front and the tint rises on that side. A triangle without area has no direction; it
        // stays where it is instead of being divided by a zero length.
        OpenMesh::Vec3f up = OpenMesh::cross(outline.removed[i + 1] - a, outline.removed[i + 2] - a);
        const float length = up.norm();
        up = length > 0.0f ? up * (lift / length) : OpenMesh::Vec3f(0, 0, 0);
        for (size_t k = 0; k < 3; ++k) {
            const OpenMesh::Vec3f p = outline.removed[i + k] + up;
            removed->positions.push_back({p[0], p[1], p[2]});
        }
    }
    auto cut = std::make_shared<Hwx::Graphics::ARenderNode::Geometry>();
    cut->primitive = Hwx::Graphics::ARenderNode::Geometry::Lines;
    cut->positions.reserve(outline.cut.size());
    for (const OpenMesh::Vec3f& p : outline.cut)
        cut->positions.push_back({p[0], p[1], p[2]});

    m_removedNode = PreviewNode(kRemovedColor, *target.model);
    m_removedNode->setGeometry(std::move(removed));
    m_cutNode = PreviewNode(kCutLineColor, *target.model);
    m_cutNode->setLineWidth(kCutLineWidth);
    m_cutNode->setGeometry(std::move(cut));
    scene()->addSceneItem(m_removedNode.get(), eSceneItemDisplayAid);
    scene()->addSceneItem(m_cutNode.get(), eSceneItemManipulator);
}

bool SliceTool::showsPreview() const
{
    return m_show;
}

void SliceTool::setPreviewFaces(QvmSelectionSet* faces)
{
    // Null hands the choice back to the current selection. A preview already shown changes with
    // the next refreshPreview.
    m_previewFaces = Hwx::Objects::AutoPtr<QvmSelectionSet>(faces);
}

void SliceTool::setFillMode(const int32_t& mode)
{
    // Any value is accepted here; onStart refuses the unknown ones.
    m_fill = mode;
}

int32_t SliceTool::onStart()
{
    const SlicePlane plane = slicePlane();
    const float values[] = {plane.point.x,  plane.point.y,  plane.point.z,
                            plane.normal.x, plane.normal.y, plane.normal.z};
    // All six numbers are checked before isZero, since a NaN compares unequal to zero and would
    // pass for a real plane.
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
    std::vector<uint32_t> faces;
    if (QvmSelectionSet* set = selectionSet()) {
        faces = set->faces(target.model);
        // An empty list would mean the whole model to SliceMesh. When the set holds the model but
        // none of its faces, the run is therefore refused; a set without the model leads to a cut
        // of the whole.
        if (faces.empty() && set->contains(target.model)) {
            YgsLog(Core::eLogError, L"slice: no face of the model is selected");
            return eOpInvalidInput;
        }
    }
    target.model->setBusy(true);
    MeshSliceResult result = SliceMesh(*target.geometry, OpenMesh::Vec3d(point.x, point.y, point.z), normal,
                                       m_fill == eSliceFillClosed, faces.empty() ? nullptr : &faces);
    // The busy mark is taken back before the result is looked at, so a refused cut does not leave
    // the model busy.
    target.model->setBusy(false);
    if (!result.edited) {
        YgsLog(Core::eLogError, L"slice: " + std::wstring(result.error.begin(), result.error.end()));
        return eOpFailed;
    }
    CommitShapeEdit(scene(), target, result.edited, result.change);
    // The selection's face indices no longer fit the cut mesh.
    if (m_selection != nullptr)
        m_selection->clearSelection();
    return eOpSuccess;
}

} // namespace Mavix::Graphics
