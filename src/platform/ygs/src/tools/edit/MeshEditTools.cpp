/*
 * Runs a mesh edit from the scene's main model to its undo history. The shared run takes the
 * current geometry and the selected faces, lets the concrete tool produce a new geometry and an
 * undo step, then swaps the geometry in, records the step and clears the selection. The tools work
 * on shared, unmodified originals, so a failed edit leaves the model's geometry as it was.
 * Deletion stores a compact step, while subdivision keeps both geometries whole and checks
 * equality before handing one back. A factory picks the tool for a kind.
 */
#include "MeshEditTools.h"

#include "YgsLog.h"
#include "model/ModelHolder.h"
#include "pick/Parallel.h"
#include "tools/edit/FaceRemoval.h"
#include "tools/holes/BridgeTool.h"
#include "tools/holes/HoleFillTool.h"
#include "tools/holes/SmoothBoundaryTool.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/Graphics/Viewport.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <shared_mutex>

namespace Mavix::Graphics {

namespace {

// Faces per piece of parallel work, 65536, so that small meshes are compared in a single piece.
constexpr size_t kFacesPerCompare = 1 << 16;

// Whether both meshes have the same points and the same faces on them, in
// the same order. A later step that is undone rebuilds the geometry this step
// made as a new copy of the same arrays, so identity alone is not enough.
bool SameGeometry(const IO::ModelData& a, const IO::ModelData& b)
{
    if (&a == &b)
        return true;
    const IO::QvmTriMesh& x = a.mesh;
    const IO::QvmTriMesh& y = b.mesh;
    if (x.n_vertices() != y.n_vertices() || x.n_faces() != y.n_faces())
        return false;
    // The points are compared as raw bytes, so two values that are numerically equal but stored
    // differently, such as 0 and -0, count as different. The count test keeps memcmp away from the
    // pointer of an empty array.
    if (x.n_vertices() > 0 && std::memcmp(x.points(), y.points(), x.n_vertices() * sizeof(IO::QvmTriMesh::Point)) != 0)
        return false;
    // Shared by the parallel pieces. It only ever goes from true to false, so a relaxed read is
    // enough to stop early: a late read costs some extra faces, not a wrong answer.
    std::atomic<bool> same{true};
    ParallelFor(x.n_faces(), kFacesPerCompare, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end && same.load(std::memory_order_relaxed); ++i) {
            const IO::QvmTriMesh::FaceHandle face{int(i)};
            auto hx = x.halfedge_handle(face);
            auto hy = y.halfedge_handle(face);
            // The walk starts at each face's own first halfedge, so the same triangle stored from
            // another corner, (1, 2, 3) against (2, 3, 1), counts as a difference.
            for (int corner = 0; corner < 3; ++corner) {
                if (x.to_vertex_handle(hx) != y.to_vertex_handle(hy)) {
                    same = false;
                    // Leaves the corner loop only; the flag then ends the face loop through its
                    // condition.
                    break;
                }
                hx = x.next_halfedge_handle(hx);
                hy = y.next_halfedge_handle(hy);
            }
        }
    });
    return same;
}

// Both geometries kept whole: reverting hands back the original, reapplying
// the edited one, each only to a geometry equal to the one it was made
// against.
class WholeGeometry final : public UndoChange {
public:
    WholeGeometry(std::shared_ptr<IO::ModelData> original, std::shared_ptr<IO::ModelData> edited)
        : m_original(std::move(original)), m_edited(std::move(edited))
    {}
    uint64_t bytes() const override
    {
        // One of the two is always the model's own geometry.
        return std::max(UndoManager::EstimatedSize(*m_original), UndoManager::EstimatedSize(*m_edited));
    }
    std::shared_ptr<IO::ModelData> revert(const IO::ModelData& edited) const override
    {
        // The stored geometry is shared with the caller rather than copied, so it must not be
        // changed in place afterwards.
        return SameGeometry(edited, *m_edited) ? m_original : nullptr;
    }
    std::shared_ptr<IO::ModelData> reapply(const IO::ModelData& original) const override
    {
        return SameGeometry(original, *m_original) ? m_edited : nullptr;
    }

private:
    std::shared_ptr<IO::ModelData> m_original;
    std::shared_ptr<IO::ModelData> m_edited;
};

// The returned pointer is borrowed from `keep`, which must live as long as the model is used. A
// main model of another type gives null.
QvmModel* mainModelOf(QvmScene* scene, Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode>& keep)
{
    if (scene == nullptr)
        return nullptr;
    keep = scene->getMainModelInternal();
    return dynamic_cast<QvmModel*>(keep.get());
}

// The model's geometry now; held, not copied: geometry in a holder is never
// changed in place by an edit, only replaced.
std::shared_ptr<IO::ModelData> currentGeometry(QvmModel& model)
{
    // The local holder pointer keeps the mutex alive, and the lock, declared after it, is released
    // first. The lock covers just the copying of the pointer; the data stays valid later through
    // the shared count.
    std::shared_ptr<ModelHolder> holder = model.holder();
    std::shared_lock<std::shared_mutex> lock(holder->mutex);
    return holder->data;
}

// Freeing a big mesh takes a while: the replaced geometry goes on a worker
// when nobody else holds it, unless no worker takes it.
void releaseLater(std::shared_ptr<IO::ModelData> data)
{
    // With another holder left, dropping this reference frees nothing big, so a worker would gain
    // nothing.
    if (!data || data.use_count() > 1)
        return;
    // The pointer is boxed so that copies of the lambda share one reference: a single reset frees
    // the mesh, however many copies exist.
    auto holder = std::make_shared<std::shared_ptr<IO::ModelData>>(std::move(data));
    if (!Core::dispatchAsync([holder] { holder->reset(); }, Core::eQoSBackground))
        holder->reset();
}

} // namespace

std::shared_ptr<const UndoChange> WholeGeometryChange(std::shared_ptr<IO::ModelData> original,
                                                      std::shared_ptr<IO::ModelData> edited)
{
    // Both are required, because the step dereferences both for its size and its comparisons.
    if (!original || !edited)
        return nullptr;
    return std::make_shared<WholeGeometry>(std::move(original), std::move(edited));
}

MeshEditTool::MeshEditTool(EQvmToolKind kind, QvmScene* scene, QvmSelectionManager* selection)
    : ToolBase(kind, scene), m_selection(selection)
{}

MeshEditTool::~MeshEditTool() = default;

int32_t MeshEditTool::doWork()
{
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node;
    QvmModel* model = mainModelOf(scene(), node);
    if (model == nullptr) {
        YgsLog(Core::eLogError, L"edit: the scene has no model to edit");
        return eOpInvalidInput;
    }
    std::vector<uint32_t> selected;
    // Without a selection set the list stays empty, and the concrete tool decides what that means:
    // deletion refuses, subdivision takes the whole mesh.
    if (QvmSelectionSet* set = selectionSet())
        selected = set->faces(model);
    std::shared_ptr<IO::ModelData> original = currentGeometry(*model);
    std::shared_ptr<IO::ModelData> edited;
    std::shared_ptr<const UndoChange> change;
    // The busy mark is cleared before the status is looked at, so the early returns below do not
    // leave the model busy.
    model->setBusy(true);
    const int32_t status = edit(original, selected, edited, change);
    model->setBusy(false);
    if (status != eOpSuccess)
        return status;
    if (!edited || !change) {
        YgsLog(Core::eLogError, L"edit: the tool made no result");
        return eOpFailed;
    }
    // Swapped in before the step is recorded, so the history does not hold a step for an edit the
    // model has not received.
    model->replaceData(edited);
    scene()->undoManager()->recordChange(model, std::move(change));
    if (m_selection != nullptr)
        m_selection->clearSelection();
    // When the undo step holds the original too, as after a subdivision, the use count is above
    // one and this simply drops the reference.
    releaseLater(std::move(original));
    return eOpSuccess;
}

DeleteTool::DeleteTool(QvmScene* scene, QvmSelectionManager* selection)
    : MeshEditTool(EQvmToolKind::Delete, scene, selection)
{}

DeleteTool::~DeleteTool()
{
    // Waits here rather than in the base class: a run calls the virtual edit(), which must not
    // happen once this part of the object is destroyed.
    waitForIdle();
}

int32_t DeleteTool::edit(const std::shared_ptr<IO::ModelData>& original, const std::vector<uint32_t>& selected,
                         std::shared_ptr<IO::ModelData>& edited, std::shared_ptr<const UndoChange>& change)
{
    if (selected.empty()) {
        YgsLog(Core::eLogError, L"delete: nothing is selected");
        return eOpInvalidInput;
    }
    // Indices beyond the mesh are ignored, so a non-empty selection can still remove nothing and
    // end in the failure below.
    std::shared_ptr<FaceRemoval> removal = FaceRemoval::remove(*original, selected, edited);
    if (!removal) {
        YgsLog(Core::eLogError, L"delete: the selected faces could not be removed");
        return eOpFailed;
    }
    change = std::move(removal);
    return eOpSuccess;
}

SubdivideTool::SubdivideTool(ESubdivision subdivision, QvmScene* scene, QvmSelectionManager* selection)
    : MeshEditTool(subdivision == ESubdivision::Loop ? EQvmToolKind::Subdivide : EQvmToolKind::Refine, scene,
                   selection),
      m_subdivision(subdivision)
{}

SubdivideTool::~SubdivideTool()
{
    // A run reads m_subdivision, so it has to end before this object's members go.
    waitForIdle();
}

int32_t SubdivideTool::edit(const std::shared_ptr<IO::ModelData>& original, const std::vector<uint32_t>& selected,
                            std::shared_ptr<IO::ModelData>& edited, std::shared_ptr<const UndoChange>& change)
{
    edited = Subdivide(*original, selected, m_subdivision);
    if (!edited) {
        YgsLog(Core::eLogError, L"subdivide: the mesh could not be subdivided");
        return eOpFailed;
    }
    // Every face may have moved: the step keeps the original whole, shared
    // with the holder until the edit is swapped in.
    change = WholeGeometryChange(original, edited);
    return eOpSuccess;
}

ITool* CreateMeshEditTool(EQvmToolKind kind, Viewport* viewport)
{
    if (viewport == nullptr)
        return nullptr;
    // A scene of another type becomes null here; the tool is still created, and its run then
    // refuses with eOpInvalidInput. The caller receives a tool made with new.
    auto* scene = dynamic_cast<QvmScene*>(viewport->getScene());
    QvmSelectionManager* selection = viewport->selectionManager();
    switch (kind) {
    case EQvmToolKind::Delete: return new DeleteTool(scene, selection);
    case EQvmToolKind::Refine: return new SubdivideTool(ESubdivision::Midpoint, scene, selection);
    case EQvmToolKind::Subdivide: return new SubdivideTool(ESubdivision::Loop, scene, selection);
    case EQvmToolKind::HoleFill: return new HoleFillTool(scene, selection);
    case EQvmToolKind::Bridge: return new BridgeTool(scene, selection);
    case EQvmToolKind::SmoothBoundary: return new SmoothBoundaryTool(scene, selection);
    default: return nullptr;
    }
}

} // namespace Mavix::Graphics
