/*
 * Smooths the stretches of mesh boundary picked by a face selection and hands the result back as
 * one undoable edit. edit() checks that the selection picks a boundary at all, copies the model,
 * and runs SmoothPickedBoundary() on the copy, so the original stays as it was for undo. Each run
 * of boundary vertices goes through kPasses passes of two Step() calls, and each Step() works out
 * its targets first and then moves vertices one by one through MoveKeepingFaces(). The set of
 * moved indices collected on the way decides between success and failure.
 */
#include "tools/holes/SmoothBoundaryTool.h"

#include "YgsLog.h"
#include "tools/holes/BoundaryRuns.h"

#include <set>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;
using Vec3f = OpenMesh::Vec3f;

// Taubin's pair: a shrinking step, then a slightly larger inflating one.
constexpr float kShrink = 0.5f;
// On an open run of three vertices only the middle one moves: an offset of 1 from its neighbours'
// mean becomes 0.5 after the shrinking step and 0.5 * 1.53 = 0.765 after this one.
constexpr float kInflate = -0.53f;

// The cross product is left unnormalised: its length is twice the face's area, so a collapsed face
// gives zero.
Vec3f FaceNormal(const Mesh& mesh, FaceHandle f)
{
    std::array<Vec3f, 3> p;
    int i = 0;
    for (const auto v : mesh.fv_range(f))
        p[size_t(i++)] = mesh.point(v);
    return OpenMesh::cross(p[1] - p[0], p[2] - p[0]);
}

// Moves v to `to` unless a face around it would turn over or vanish.
bool MoveKeepingFaces(Mesh& mesh, VertexHandle v, const Vec3f& to)
{
    std::vector<std::pair<FaceHandle, Vec3f>> before;
    for (const auto f : mesh.vf_range(v))
        before.emplace_back(f, FaceNormal(mesh, f));
    const Vec3f from = mesh.point(v);
    mesh.set_point(v, to);
    // Written as a negated "greater than" so that a zero or NaN product also takes the move back.
    // A face that had no area beforehand therefore holds its vertices in place.
    for (const auto& [f, normal] : before)
        if (!(OpenMesh::dot(FaceNormal(mesh, f), normal) > 0.0f)) {
            mesh.set_point(v, from);
            return false;
        }
    return true;
}

void Step(Mesh& mesh, const BoundaryRun& run, float factor, std::set<int>& moved)
{
    const size_t n = run.vertices.size();
    // An open run keeps its two ends: with 5 vertices, indices 1 to 3 move. A closed run moves
    // them all, the modulo below joining the last vertex to the first.
    const size_t first = run.closed ? 0 : 1, last = run.closed ? n : n - 1;
    std::vector<Vec3f> target(n);
    for (size_t i = first; i < last; ++i) {
        const Vec3f p = mesh.point(run.vertices[i]);
        const Vec3f mean = 0.5f * (mesh.point(run.vertices[(i + n - 1) % n]) + mesh.point(run.vertices[(i + 1) % n]));
        target[i] = p + factor * (mean - p);
    }
    // Moving starts only once all targets are known, so no target depends on a neighbour already
    // moved in this step.
    for (size_t i = first; i < last; ++i)
        if (MoveKeepingFaces(mesh, run.vertices[i], target[i]))
            moved.insert(run.vertices[i].idx());
}

} // namespace

SmoothBoundaryTool::SmoothBoundaryTool(QvmScene* scene, QvmSelectionManager* selection)
    : MeshEditTool(EQvmToolKind::SmoothBoundary, scene, selection)
{}

SmoothBoundaryTool::~SmoothBoundaryTool()
{
    waitForIdle();
}

size_t SmoothBoundaryTool::SmoothPickedBoundary(Mesh& mesh, const std::vector<uint32_t>& faces)
{
    std::set<int> moved;
    for (const BoundaryRun& run : PickedBoundaryRuns(mesh, faces)) {
        // An open run of two vertices has only its fixed ends, so there is nothing to move.
        if (run.vertices.size() < 3)
            continue;
        for (int pass = 0; pass < kPasses; ++pass) {
            Step(mesh, run, kShrink, moved);
            Step(mesh, run, kInflate, moved);
        }
    }
    return moved.size();
}

int32_t SmoothBoundaryTool::edit(const std::shared_ptr<IO::ModelData>& original, const std::vector<uint32_t>& selected,
                                 std::shared_ptr<IO::ModelData>& edited, std::shared_ptr<const UndoChange>& change)
{
    if (PickedBoundaryRuns(original->mesh, selected).empty()) {
        YgsLog(Core::eLogError, L"smooth boundary: the selection picks no boundary edge");
        return eOpInvalidInput;
    }
    auto smoothed = std::make_shared<IO::ModelData>(*original);
    if (SmoothPickedBoundary(smoothed->mesh, selected) == 0) {
        YgsLog(Core::eLogError, L"smooth boundary: no boundary vertex could move without folding a face");
        return eOpFailed;
    }
    // Normals follow the final positions, so they are computed once, after all passes.
    if (smoothed->hasNormals)
        IO::ComputeVertexNormals(*smoothed);
    change = WholeGeometryChange(original, smoothed);
    edited = std::move(smoothed);
    return eOpSuccess;
}

} // namespace Mavix::Graphics
