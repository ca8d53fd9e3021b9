#include "MeshDecimation.h"

#include "FastDecimation.h"
#include "LargestDeviation.h"
#include "ModOptimalQuadricT.h"
#include "ModUVSeamT.h"

#include <OpenMesh/Tools/Decimater/DecimaterT.hh>
#include <OpenMesh/Tools/Decimater/ModAspectRatioT.hh>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;
using Decimater = OpenMesh::Decimater::DecimaterT<Mesh>;

constexpr double kMaxNormalDeviationDegrees = 60.0;
constexpr double kFoldNormalDeviationDegrees = 120.0;
// On the whole mesh the indexed simplifier takes the faces down to this many
// times the target and the greedy decimater does the rest: its strict order
// of least error keeps the surface closer to the original than the
// simplifier's passes of independent collapses, at a fraction of the cost of
// running it from the start.
constexpr double kGreedyShareOfTarget = 1.5;
constexpr const char* kCancelled = "cancelled";

// Vertices the decimater must leave alone: boundary vertices when asked or
// when the simplifier has already placed them, and with a selection every
// vertex that touches an unselected face.
void lockVertices(Mesh& mesh, const DecimationOptions& options, bool boundariesPlaced)
{
    std::vector<bool> selected;
    if (options.selectedFaces) {
        selected.assign(mesh.n_faces(), false);
        for (uint32_t index : *options.selectedFaces) {
            if (index < selected.size())
                selected[index] = true;
        }
    }
    for (auto v : mesh.vertices()) {
        bool locked = (options.preserveBoundaries || boundariesPlaced) && mesh.is_boundary(v);
        if (!locked && options.selectedFaces) {
            for (auto face : mesh.vf_range(v)) {
                if (!selected[face.idx()]) {
                    locked = true;
                    break;
                }
            }
        }
        mesh.status(v).set_locked(locked);
    }
}

void unlockVertices(Mesh& mesh)
{
    for (auto v : mesh.vertices())
        mesh.status(v).set_locked(false);
}

// The whole of a closed mesh may change: the indexed simplifier does the
// work. Locked boundaries and selections need the general decimater's
// per-vertex locks, and on an open mesh the simplifier can change the
// topology at high reductions, which the general decimater never does.
bool wholeMeshMayChange(const Mesh& mesh, const DecimationOptions& options)
{
    if (options.preserveBoundaries || options.selectedFaces)
        return false;
    for (auto h : mesh.halfedges())
        if (mesh.is_boundary(h))
            return false;
    return true;
}

// Lets the decimater stop when the caller no longer wants its result.
class CancelObserver : public OpenMesh::Decimater::Observer {
public:
    explicit CancelObserver(const std::function<bool()>& cancelled)
        : Observer(kCollapsesBetweenChecks), m_cancelled(cancelled)
    {}
    void notify(size_t) override {}
    bool abort() const override { return m_cancelled && m_cancelled(); }

private:
    static constexpr size_t kCollapsesBetweenChecks = 256;
    const std::function<bool()>& m_cancelled;
};

// Removes the folds, in space (when asked) or in the texture, that the
// simplifier's passes of independent collapses or the greedy collapses left:
// an edge of each collapses where the modules allow it (the one of least
// error), seams sliding for it. The faces about a fold lean far, so the
// collapse may turn them further than a greedy one may; but no collapse
// here costs more than `maxError`, the largest the greedy collapses took,
// so that clearing a fold never moves the surface farther than the
// decimation itself did, and no more than `budget` faces go. Returns how
// many faces went.
size_t collapseFolds(Mesh& mesh, ModOptimalQuadricT<Mesh>& quadric, ModUVSeamT<Mesh>& seams, bool inSpace,
                     double maxError, size_t budget)
{
    using CollapseInfo = ModOptimalQuadricT<Mesh>::CollapseInfo;
    quadric.set_max_normal_deviation(kFoldNormalDeviationDegrees);
    quadric.set_turned_faces_may_turn(true);
    size_t collapsed = 0;
    for (int pass = 0; pass < 3 && collapsed + 2 <= budget; ++pass) {
        size_t before = collapsed;
        for (auto face : mesh.faces()) {
            if (collapsed + 2 > budget)
                break;
            if (mesh.status(face).deleted())
                continue;
            if (!(inSpace && quadric.isTurned(face)) && !seams.isTurnedInTexture(face))
                continue;
            Mesh::HalfedgeHandle best;
            float least = std::numeric_limits<float>::max();
            for (auto side : mesh.fh_range(face)) {
                const Mesh::HalfedgeHandle sides[2] = {side, mesh.opposite_halfedge_handle(side)};
                for (const Mesh::HalfedgeHandle h : sides) {
                    const auto v0 = mesh.from_vertex_handle(h);
                    if (mesh.status(v0).locked() || mesh.is_boundary(v0) || !mesh.is_collapse_ok(h))
                        continue;
                    const CollapseInfo ci(mesh, h);
                    if (seams.collapse_priority(ci) == ModUVSeamT<Mesh>::ILLEGAL_COLLAPSE)
                        continue;
                    const float error = quadric.collapse_priority(ci);
                    if (error != ModOptimalQuadricT<Mesh>::ILLEGAL_COLLAPSE && double(error) <= maxError
                        && error < least) {
                        least = error;
                        best = h;
                    }
                }
            }
            if (!best.is_valid())
                continue;
            const CollapseInfo ci(mesh, best);
            quadric.preprocess_collapse(ci);
            seams.preprocess_collapse(ci);
            mesh.collapse(best);
            quadric.postprocess_collapse(ci);
            seams.postprocess_collapse(ci);
            collapsed += (ci.fl.is_valid() ? 1 : 0) + (ci.fr.is_valid() ? 1 : 0);
        }
        if (collapsed == before)
            break;
    }
    quadric.set_max_normal_deviation(kMaxNormalDeviationDegrees);
    quadric.set_turned_faces_may_turn(false);
    return collapsed;
}

size_t deletedFaces(const Mesh& mesh)
{
    size_t deleted = 0;
    for (auto face : mesh.all_faces())
        deleted += mesh.status(face).deleted() ? 1 : 0;
    return deleted;
}

void collapseTo(IO::ModelData& data, size_t targetFaces, bool keepSeams, std::vector<SurfaceQuadric> quadrics,
                const std::vector<Mesh::Point>& original, const std::function<bool()>& cancelled)
{
    Mesh& mesh = data.mesh;
    Decimater decimater(mesh);
    ModOptimalQuadricT<Mesh>::Handle quadric;
    OpenMesh::Decimater::ModAspectRatioT<Mesh>::Handle aspect;
    ModUVSeamT<Mesh>::Handle seams;
    decimater.add(quadric);
    decimater.module(quadric).set_max_normal_deviation(kMaxNormalDeviationDegrees);
    decimater.module(quadric).set_placement(keepSeams ? ModOptimalQuadricT<Mesh>::EPlacement::AlongNormal
                                                      : ModOptimalQuadricT<Mesh>::EPlacement::Optimal);
    decimater.module(quadric).set_initial_quadrics(std::move(quadrics));
    decimater.add(aspect);
    if (keepSeams) {
        decimater.add(seams);
        auto& module = decimater.module(seams);
        auto& placing = decimater.module(quadric);
        // A vertex where seams only end, with one coordinate, may move along
        // its normal like one inside a chart; one on a seam only along it.
        placing.set_pinned(
            [&module](Mesh::VertexHandle v) { return module.isOnSeam(v) && !module.hasOneCoordinate(v); });
        placing.set_slides([&module](const auto& ci) { return module.slidesAlongSeam(ci); });
        module.set_placement([&placing](const auto& ci) { return placing.placeOf(ci); });
        // A junction is never removed, and locked the decimater rejects its
        // collapses without weighing them: at a pole of a few hundred faces
        // every collapse beside it would otherwise weigh them all again.
        for (auto v : mesh.vertices()) {
            if (module.isJunction(v))
                mesh.status(v).set_locked(true);
        }
    }
    CancelObserver observer(cancelled);
    if (cancelled)
        decimater.set_observer(&observer);
    decimater.initialize();
    if (!keepSeams) {
        decimater.decimate_to_faces(0, targetFaces);
    } else {
        // The greedy collapses stop a little above the target and leave a
        // few faces folded over, in space or in the texture, where a fold's
        // neighbours stopped them. Those go by collapses within the error
        // the greedy ones took and the faces left above the target; the
        // greedy collapses finish only what the folds left, since each run
        // of them weighs every edge afresh. The decimater counts the faces
        // that collapses outside it deleted as still there.
        const size_t slack = std::max<size_t>(16, targetFaces / 500);
        const size_t before = mesh.n_faces();
        collapseFolds(mesh, decimater.module(quadric), decimater.module(seams), false,
                      std::numeric_limits<double>::max(),
                      before > targetFaces + slack ? before - targetFaces - slack : 0);
        // The clean-up after the greedy collapses is bounded by their own
        // largest error, not by what clearing the simplifier's folds took.
        decimater.module(quadric).resetLargestError();
        decimater.decimate_to_faces(0, targetFaces + slack + deletedFaces(mesh));
        if (!(cancelled && cancelled())) {
            // Folds in the texture first: on a noisy scan many faces point
            // against their neighbours by the noise alone, and they must not
            // take up the faces the texture's folds need.
            const double bound = decimater.module(quadric).largestError();
            for (const bool inSpace : {false, true}) {
                const size_t left = mesh.n_faces() - deletedFaces(mesh);
                collapseFolds(mesh, decimater.module(quadric), decimater.module(seams), inSpace, bound,
                              left > targetFaces ? left - targetFaces : 0);
            }
            if (mesh.n_faces() - deletedFaces(mesh) > targetFaces)
                decimater.decimate_to_faces(0, targetFaces + deletedFaces(mesh));
        }
    }
    if (cancelled && cancelled())
        return;
    decimater.module(quadric).relocate();
    if (keepSeams) {
        auto& module = decimater.module(seams);
        decimater.module(quadric).relocateAlongSeams(
            [&module](Mesh::VertexHandle v, Mesh::VertexHandle& a, Mesh::VertexHandle& b) {
                return module.seamNeighbours(v, a, b);
            },
            [&module](Mesh::VertexHandle v, Mesh::VertexHandle towards, double t) {
                return module.slideCorners(v, towards, t);
            });
    }
    if (cancelled && cancelled())
        return;
    // A vertex on a seam stays on it: along its normal its corners' coordinates would no longer match.
    const ModUVSeamT<Mesh>* module = keepSeams ? &decimater.module(seams) : nullptr;
    const auto mayMove = [&mesh, module](Mesh::VertexHandle v) {
        return !mesh.status(v).locked() && !mesh.is_boundary(v)
               && !(module && module->isOnSeam(v) && !module->hasOneCoordinate(v));
    };
    reduceLargestDeviation(mesh, original, mayMove, std::cos(kMaxNormalDeviationDegrees * M_PI / 180.0));
}

bool isCancelled(const DecimationOptions& options)
{
    return options.cancelled && options.cancelled();
}

} // namespace

void dropTextures(IO::ModelData& data)
{
    data.hasUVs = false;
    data.textures.clear();
    IO::MatchAttributeStorage(data);
}

size_t decimationTargetFaces(size_t faces, float reduction)
{
    const double wanted = std::round(double(faces) * (1.0 - double(reduction)));
    return size_t(std::max(1.0, wanted));
}

DecimationResult decimateMesh(IO::ModelData& data, float reduction, const DecimationOptions& options)
{
    if (!(reduction >= 0.0f && reduction < 1.0f)) {
        DecimationResult result;
        result.error = "the reduction must lie in [0, 1)";
        return result;
    }
    const size_t faces = data.mesh.n_faces();
    if (reduction == 0.0f) {
        DecimationResult result;
        result.ok = true;
        result.facesBefore = result.facesAfter = faces;
        return result;
    }
    return decimateMeshToFaces(data, decimationTargetFaces(faces, reduction), options);
}

DecimationResult decimateMeshToFaces(IO::ModelData& data, size_t targetFaces, const DecimationOptions& options)
{
    DecimationResult result;
    Mesh& mesh = data.mesh;
    result.facesBefore = mesh.n_faces();
    if (result.facesBefore == 0) {
        result.error = "the mesh has no faces";
        return result;
    }
    if (!options.keepTextures)
        dropTextures(data);
    if (targetFaces < result.facesBefore) {
        // The simplifier has already placed the boundaries; the greedy
        // collapses that finish its work keep them, and move seam vertices
        // only along their seams.
        const size_t coarseFaces = size_t(std::ceil(double(targetFaces) * kGreedyShareOfTarget));
        // The collapses after the simplifier's go on measuring against the
        // original surface, and the kept vertices move towards it (on a
        // textured mesh along their normals or seams only).
        std::vector<SurfaceQuadric> quadrics;
        std::vector<Mesh::Point> original(mesh.points(), mesh.points() + mesh.n_vertices());
        const bool coarsened = wholeMeshMayChange(mesh, options) && coarseFaces < mesh.n_faces()
                               && !isCancelled(options)
                               && decimateWholeMesh(data, coarseFaces, options.cancelled, &quadrics);
        if (isCancelled(options)) {
            result.error = kCancelled;
            return result;
        }
        mesh.request_halfedge_status();
        {
            // The normal-flipping check compares face normals before and after a collapse.
            const IO::ScopedFaceNormals faceNormals(mesh);
            lockVertices(mesh, options, coarsened);
            collapseTo(data, targetFaces, data.hasUVs, std::move(quadrics), original, options.cancelled);
            unlockVertices(mesh);
            mesh.garbage_collection();
        }
        mesh.release_halfedge_status();
        if (isCancelled(options)) {
            result.error = kCancelled;
            return result;
        }
        IO::ComputeVertexNormals(data);
    }
    result.facesAfter = mesh.n_faces();
    result.ok = true;
    return result;
}

} // namespace Mavix::Graphics
