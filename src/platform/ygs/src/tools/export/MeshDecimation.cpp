#include "MeshDecimation.h"

#include "FastDecimation.h"
#include "GreedyDecimaterT.h"
#include "LargestDeviation.h"
#include "ModOptimalQuadricT.h"
#include "ModUVSeamT.h"

#include <OpenMesh/Tools/Decimater/ModAspectRatioT.hh>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;
using Decimater = GreedyDecimaterT<Mesh>;

constexpr double kMaxNormalDeviationDegrees = 60.0;
constexpr double kFoldNormalDeviationDegrees = 120.0;
// On the whole mesh the indexed simplifier takes the faces down to this many
// times the target and the greedy decimater does the rest: its strict order
// of least error keeps the surface closer to the original than the
// simplifier's passes of independent collapses, at a fraction of the cost of
// running it from the start.
constexpr double kGreedyShareOfTarget = 1.5;
constexpr const char* kCancelled = "cancelled";
// Faces kept back from the greedy collapses for each face turned over in the
// texture, to clear it by: a fold takes a collapse or two of two faces.
constexpr size_t kFacesPerFold = 4;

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

double textureArea(const Mesh::TexCoord2D& a, const Mesh::TexCoord2D& b, const Mesh::TexCoord2D& c)
{
    const Mesh::TexCoord2D u = b - a, v = c - a;
    return double(u[0]) * double(v[1]) - double(u[1]) * double(v[0]);
}

bool sameUV(const Mesh::TexCoord2D& a, const Mesh::TexCoord2D& b)
{
    const float tolerance = 1e-6f;
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance;
}

// The point of segment pq nearest to segment ab.
Mesh::Point nearestOnSegment(const Mesh::Point& p, const Mesh::Point& q, const Mesh::Point& a, const Mesh::Point& b)
{
    const OpenMesh::Vec3d d1 = OpenMesh::vector_cast<OpenMesh::Vec3d>(q - p);
    const OpenMesh::Vec3d d2 = OpenMesh::vector_cast<OpenMesh::Vec3d>(b - a);
    const OpenMesh::Vec3d r = OpenMesh::vector_cast<OpenMesh::Vec3d>(p - a);
    const double aa = d1 | d1, bb = d1 | d2, cc = d2 | d2, dd = d1 | r, ee = d2 | r;
    const double denominator = aa * cc - bb * bb;
    double s = denominator > 1e-12 * aa * cc ? (bb * ee - cc * dd) / denominator : 0.5;
    s = std::clamp(std::isfinite(s) ? s : 0.5, 0.0, 1.0);
    return p + (q - p) * float(s);
}

// A face turned over or without area in the texture whose chart lets one of
// its edges flip: the two faces across the edge become the two across the
// other diagonal of their quad, the same four corners keeping their
// coordinates, so that both face the chart's way. Three corners on one line
// of the map, as a row of the original's vertices is on a longitude and
// latitude map, make a face without area that no collapse within the bound
// may take away. The flip moves no vertex, only the surface between the
// four, most where the new diagonal passes the old: its error is how much
// more the four corners' quadrics weigh the new diagonal's point nearest the
// old one than the old one's nearest the new, and must be within
// `maxError`. Returns whether an edge flipped; `largestTaken` grows to its
// error.
bool flipTextureFold(Mesh& mesh, ModOptimalQuadricT<Mesh>& quadric, Mesh::FaceHandle face, double minCos,
                     double maxError, double& largestTaken, Decimater& decimater)
{
    Mesh::HalfedgeHandle best;
    double least = std::numeric_limits<double>::max();
    for (auto h : mesh.fh_range(face)) {
        const auto edge = mesh.edge_handle(h);
        const auto o = mesh.opposite_halfedge_handle(h);
        if (mesh.is_boundary(edge) || !mesh.is_flip_ok(edge))
            continue;
        const auto other = mesh.face_handle(o);
        const auto a = mesh.from_vertex_handle(h), b = mesh.to_vertex_handle(h);
        const auto m = mesh.to_vertex_handle(mesh.next_halfedge_handle(h));
        const auto c = mesh.to_vertex_handle(mesh.next_halfedge_handle(o));
        if (mesh.status(a).locked() || mesh.status(b).locked() || mesh.status(m).locked() || mesh.status(c).locked())
            continue;
        // No seam between the two: both give a and b the same coordinates.
        const auto uvA = mesh.texcoord2D(mesh.prev_halfedge_handle(h)), uvB = mesh.texcoord2D(h);
        const auto uvM = mesh.texcoord2D(mesh.next_halfedge_handle(h)),
                   uvC = mesh.texcoord2D(mesh.next_halfedge_handle(o));
        if (mesh.texture_index(face) != mesh.texture_index(other) || !sameUV(uvA, mesh.texcoord2D(o))
            || !sameUV(uvB, mesh.texcoord2D(mesh.prev_halfedge_handle(o))))
            continue;
        // The face across faces the chart's way; both new faces must too,
        // within the chart (not reaching across a wrap).
        const double facing = textureArea(uvB, uvA, uvC);
        const double first = textureArea(uvA, uvC, uvM), second = textureArea(uvC, uvB, uvM);
        const auto far = [](const Mesh::TexCoord2D& p, const Mesh::TexCoord2D& q) {
            return std::abs(p[0] - q[0]) > 0.5f || std::abs(p[1] - q[1]) > 0.5f;
        };
        if (!(facing > 0.0 ? first > 0.0 && second > 0.0 : facing < 0.0 && first < 0.0 && second < 0.0) || far(uvM, uvC)
            || far(uvA, uvC) || far(uvB, uvC) || far(uvA, uvM) || far(uvB, uvM))
            continue;
        // Neither new face turns far from the one across.
        const auto pa = mesh.point(a), pb = mesh.point(b), pm = mesh.point(m), pc = mesh.point(c);
        const auto n = (pa - pb) % (pc - pb);
        const auto n1 = (pc - pa) % (pm - pa), n2 = (pb - pc) % (pm - pc);
        const double l = n.norm(), l1 = n1.norm(), l2 = n2.norm();
        if (!(l > 0.0 && l1 > 0.0 && l2 > 0.0) || double(n | n1) < minCos * l * l1 || double(n | n2) < minCos * l * l2)
            continue;
        const double error = quadric.errorAt({a, b, m, c}, nearestOnSegment(pm, pc, pa, pb))
                             - quadric.errorAt({a, b, m, c}, nearestOnSegment(pa, pb, pm, pc));
        if (error <= maxError && error < least) {
            least = error;
            best = h;
        }
    }
    if (!best.is_valid())
        return false;
    // The flip hands the halfedges to other corners: each takes its vertex's coordinate again.
    const auto o = mesh.opposite_halfedge_handle(best);
    const std::pair<Mesh::VertexHandle, Mesh::TexCoord2D> corners[4] = {
        {mesh.from_vertex_handle(best), mesh.texcoord2D(mesh.prev_halfedge_handle(best))},
        {mesh.to_vertex_handle(best), mesh.texcoord2D(best)},
        {mesh.to_vertex_handle(mesh.next_halfedge_handle(best)), mesh.texcoord2D(mesh.next_halfedge_handle(best))},
        {mesh.to_vertex_handle(mesh.next_halfedge_handle(o)), mesh.texcoord2D(mesh.next_halfedge_handle(o))}};
    const auto other = mesh.face_handle(o);
    for (const auto& corner : corners)
        decimater.reweigh(corner.first);
    mesh.flip(mesh.edge_handle(best));
    for (const auto f : {face, other}) {
        for (auto h : mesh.fh_range(f)) {
            for (const auto& [v, uv] : corners) {
                if (mesh.to_vertex_handle(h) == v)
                    mesh.set_texcoord2D(h, uv);
            }
        }
        if (mesh.has_face_normals())
            mesh.set_normal(f, mesh.calc_face_normal(f));
    }
    largestTaken = std::max(largestTaken, least);
    return true;
}

// Removes the folds, in space (when asked) or in the texture, that the
// simplifier's passes of independent collapses or the greedy collapses left:
// an edge of each collapses where the modules allow it (the one of least
// error; where none of its own may, one about its corners), seams sliding
// for it, or else, in the texture, one of its edges flips. The faces about a fold lean far, so the
// collapse may turn them further than a greedy one may; but no collapse
// here costs more than `maxError`, the largest the greedy collapses took,
// so that clearing a fold never moves the surface farther than the
// decimation itself did, and no more than `budget` faces go. Returns how
// many faces went; `largestTaken` grows to the largest error taken.
size_t collapseFolds(Mesh& mesh, Decimater& decimater, ModOptimalQuadricT<Mesh>& quadric, ModUVSeamT<Mesh>& seams,
                     bool inSpace, double maxError, size_t budget, double& largestTaken)
{
    using CollapseInfo = ModOptimalQuadricT<Mesh>::CollapseInfo;
    quadric.set_max_normal_deviation(kFoldNormalDeviationDegrees);
    quadric.set_turned_faces_may_turn(true);
    size_t collapsed = 0, flipped = 0;
    for (int pass = 0; pass < 3; ++pass) {
        const size_t before = collapsed + flipped;
        for (auto face : mesh.faces()) {
            if (mesh.status(face).deleted())
                continue;
            if (!(inSpace && quadric.isTurned(face)) && !seams.isTurnedInTexture(face))
                continue;
            Mesh::HalfedgeHandle best;
            float least = std::numeric_limits<float>::max();
            const auto weigh = [&](Mesh::HalfedgeHandle h) {
                const auto v0 = mesh.from_vertex_handle(h);
                if (mesh.status(v0).locked() || mesh.is_boundary(v0) || !decimater.isCollapseOk(h))
                    return;
                const CollapseInfo ci(mesh, h);
                if (seams.collapse_priority(ci) == ModUVSeamT<Mesh>::ILLEGAL_COLLAPSE)
                    return;
                const float error = quadric.collapse_priority(ci);
                if (error != ModOptimalQuadricT<Mesh>::ILLEGAL_COLLAPSE && double(error) <= maxError && error < least) {
                    least = error;
                    best = h;
                }
            };
            const bool mayCollapse = collapsed + 2 <= budget;
            for (auto side : mesh.fh_range(face)) {
                if (!mayCollapse)
                    break;
                weigh(side);
                weigh(mesh.opposite_halfedge_handle(side));
            }
            if (mayCollapse && !best.is_valid()) {
                for (auto corner : mesh.fv_range(face))
                    for (auto h : mesh.voh_range(corner))
                        weigh(h);
            }
            if (!best.is_valid() && !inSpace
                && flipTextureFold(mesh, quadric, face, std::cos(kMaxNormalDeviationDegrees * M_PI / 180.0), maxError,
                                   largestTaken, decimater)) {
                ++flipped;
                continue;
            }
            if (!best.is_valid())
                continue;
            const CollapseInfo ci(mesh, best);
            largestTaken = std::max(largestTaken, double(least));
            decimater.reweigh(ci.v0);
            for (auto v : mesh.vv_range(ci.v0))
                decimater.reweigh(v);
            quadric.preprocess_collapse(ci);
            seams.preprocess_collapse(ci);
            mesh.collapse(best);
            quadric.postprocess_collapse(ci);
            seams.postprocess_collapse(ci);
            collapsed += (ci.fl.is_valid() ? 1 : 0) + (ci.fr.is_valid() ? 1 : 0);
        }
        if (collapsed + flipped == before)
            break;
    }
    quadric.set_max_normal_deviation(kMaxNormalDeviationDegrees);
    quadric.set_turned_faces_may_turn(false);
    return collapsed;
}

// The last remedy for a texture fold that neither a collapse nor a flip
// within the decimation's error takes away: a corner's coordinate moves a
// little into its chart, and no vertex moves. Returns how many folds went so.
size_t unfoldCoordinates(Mesh& mesh, ModUVSeamT<Mesh>& seams)
{
    size_t unfolded = 0;
    for (auto face : mesh.faces()) {
        if (!seams.isTurnedInTexture(face))
            continue;
        for (auto corner : mesh.fv_range(face)) {
            if (seams.unfoldCorner(face, corner)) {
                ++unfolded;
                break;
            }
        }
    }
    return unfolded;
}

size_t deletedFaces(const Mesh& mesh)
{
    size_t deleted = 0;
    for (auto face : mesh.all_faces())
        deleted += mesh.status(face).deleted() ? 1 : 0;
    return deleted;
}

// The largest quadric errors the collapses took: the greedy ones, and the
// collapses and flips that cleared folds.
struct CollapseErrors {
    double collapses = 0.0;
    double folds = 0.0;
};

size_t facesTurnedInTexture(const Mesh& mesh, const ModUVSeamT<Mesh>& seams)
{
    size_t turned = 0;
    for (auto face : mesh.faces())
        turned += seams.isTurnedInTexture(face) ? 1 : 0;
    return turned;
}

CollapseErrors collapseTo(IO::ModelData& data, size_t targetFaces, bool keepSeams, std::vector<SurfaceQuadric> quadrics,
                          const std::vector<Mesh::Point>& original, const std::function<bool()>& cancelled)
{
    CollapseErrors errors;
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
        decimater.decimateToFaces(targetFaces);
        errors.collapses = decimater.module(quadric).largestError();
    } else {
        // The whole-mesh simplifier knows nothing of the texture and leaves
        // some of its triangles turned over, and the greedy collapses leave
        // a few more where a fold's neighbours stopped them. The greedy
        // collapses go first, stopping a little above the target and as many
        // faces more as clearing those folds may take; the folds then go by
        // collapses (the one of least error about each) within the largest
        // error the greedy ones took, so that texture care never moves the
        // surface farther than the decimation itself does. A fold that
        // cannot go within that stays for the greedy collapses that finish,
        // which may turn it back, and the passes after them.
        const size_t slack = std::max<size_t>(16, targetFaces / 500);
        const size_t before = mesh.n_faces();
        const size_t above = before > targetFaces + slack ? before - targetFaces - slack : 0;
        // At most half the way, so that the greedy collapses have taken the
        // measure of the error before the folds go.
        const size_t reserve = std::min(above / 2, kFacesPerFold * facesTurnedInTexture(mesh, decimater.module(seams)));
        decimater.decimateToFaces(targetFaces + slack + reserve);
        if (!(cancelled && cancelled())) {
            // Folds in the texture first: on a noisy scan many faces point
            // against their neighbours by the noise alone, and they must not
            // take up the faces the texture's folds need.
            const double bound = decimater.module(quadric).largestError();
            for (const bool inSpace : {false, true}) {
                const size_t left = mesh.n_faces() - deletedFaces(mesh);
                const size_t budget = left > targetFaces ? left - targetFaces : 0;
                collapseFolds(mesh, decimater, decimater.module(quadric), decimater.module(seams), inSpace, bound,
                              inSpace ? std::min(budget, slack) : budget, errors.folds);
            }
            if (mesh.n_faces() - deletedFaces(mesh) > targetFaces)
                decimater.decimateToFaces(targetFaces);
            errors.collapses = decimater.module(quadric).largestError();
            // The greedy collapses that finish may leave a fold where its
            // neighbours stopped them: it goes within their error too, taking
            // the result a few faces below the target at most.
            collapseFolds(mesh, decimater, decimater.module(quadric), decimater.module(seams), false, errors.collapses,
                          std::min(slack, std::max<size_t>(2, targetFaces / 200)), errors.folds);
            // What no collapse took away within the bound may still go by a
            // flip within it, which moves no vertex and turns no face far;
            // what no flip took away either, by a corner's coordinate moving
            // a little into its chart, which moves no vertex at all. A fold
            // that none of these clears stays: the texture never costs the
            // surface more than the decimation does.
            collapseFolds(mesh, decimater, decimater.module(quadric), decimater.module(seams), false, errors.collapses,
                          0, errors.folds);
            unfoldCoordinates(mesh, decimater.module(seams));
        }
    }
    if (cancelled && cancelled())
        return errors;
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
        return errors;
    // A vertex on a seam stays on it: along its normal its corners' coordinates would no longer match.
    const ModUVSeamT<Mesh>* module = keepSeams ? &decimater.module(seams) : nullptr;
    const auto mayMove = [&mesh, module](Mesh::VertexHandle v) {
        return !mesh.status(v).locked() && !mesh.is_boundary(v)
               && !(module && module->isOnSeam(v) && !module->hasOneCoordinate(v));
    };
    reduceLargestDeviation(mesh, original, mayMove, std::cos(kMaxNormalDeviationDegrees * M_PI / 180.0));
    return errors;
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
            const CollapseErrors errors =
                collapseTo(data, targetFaces, data.hasUVs, std::move(quadrics), original, options.cancelled);
            result.collapseError = errors.collapses;
            result.foldError = errors.folds;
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
