#include "CreaseSharpening.h"

#include "ParallelFor.h"

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace Kvl::Engine {
namespace {

using Mesh = Mavix::IO::QvmTriMesh;

// The planes fitted at a crease face each other at more than this: a machined
// rim is 90°; a gentle bend is the surface's own shape.
constexpr double kLeastCreaseCosine = 0.64; // 50°
// A face belongs to a patch's flat core when its (filtered) normal is within
// this of the patch's.
constexpr double kCoreCosine = 0.966; // 15°
// Each core holds at least this share of the neighbourhood's area, and the
// band between them at most this: a surface that bends evenly (a finger, a
// sphere) spreads its normals over the whole neighbourhood.
constexpr double kLeastCoreShare = 0.15;
constexpr double kMostBandShare = 0.75;
// The cores lie flat: the root mean square distance of their faces' centres
// from their planes is within this share of the reach.
constexpr double kMostCoreSpread = 0.04;
// Faces around a vertex bent apart by more than this mark it, and the
// vertices two edges around, worth a fit; flat stretches are passed over.
constexpr double kBentCosine = 0.985; // 10°
// In cells: the neighbourhood the planes are fitted in reaches past the band
// where a surface fitted to noisy points bends round a rim (about a cell
// deep, its normals spread over a few cells either side); no vertex moves
// farther than a few cells; one put this near the planes' line goes onto it.
constexpr double kReachCells = 8;
constexpr double kMostMoveCells = 3;
constexpr double kSnapCells = 0.3;
constexpr int kClusterRounds = 6;
// The normals' bilateral filter: rounds, and the angle over which a
// neighbour's weight falls off.
constexpr int kFilterRounds = 3;
constexpr double kFilterRadians = 20 * M_PI / 180;
// A line this close to parallel to a plane meets it nowhere useful.
constexpr double kLeastGrazing = 0.05;
// A moved face keeps at least this share of its area.
constexpr double kLeastAreaKept = 1e-3;
// The candidates are fitted in this many slices side by side, each with its own marks.
constexpr size_t kSlices = 64;

struct Faces {
    std::vector<Eigen::Vector3d> normals, centres;
    std::vector<double> areas;
};

Eigen::Vector3d Point(const Mesh& mesh, Mesh::VertexHandle v)
{
    const auto& p = mesh.point(v);
    return {double(p[0]), double(p[1]), double(p[2])};
}

Eigen::Vector3d FaceCross(const Mesh& mesh, Mesh::FaceHandle f, const std::vector<Eigen::Vector3d>& points)
{
    std::array<Eigen::Vector3d, 3> c;
    int k = 0;
    for (auto v : mesh.fv_range(f))
        if (k < 3)
            c[size_t(k++)] = points[size_t(v.idx())];
    return (c[1] - c[0]).cross(c[2] - c[0]);
}

Faces FaceGeometry(const Mesh& mesh, const std::vector<Eigen::Vector3d>& points)
{
    Faces faces;
    faces.normals.resize(mesh.n_faces(), Eigen::Vector3d::Zero());
    faces.centres.resize(mesh.n_faces(), Eigen::Vector3d::Zero());
    faces.areas.resize(mesh.n_faces(), 0);
    for (auto f : mesh.faces()) {
        const size_t i = size_t(f.idx());
        const Eigen::Vector3d cross = FaceCross(mesh, f, points);
        faces.areas[i] = 0.5 * cross.norm();
        if (faces.areas[i] > 0)
            faces.normals[i] = cross.normalized();
        for (auto v : mesh.fv_range(f))
            faces.centres[i] += points[size_t(v.idx())] / 3.0;
    }
    return faces;
}

// The face normals of a surface fitted to noisy points scatter by tens of
// degrees on a flat stretch. A few rounds of a bilateral filter average each
// with its neighbours' (those sharing a corner) that lean its way, and less
// with those that lean away, which evens out the noise and leaves a crease's
// two sides apart.
void FilterNormals(const Mesh& mesh, Faces& faces)
{
    const double weightSpread = 2 * kFilterRadians * kFilterRadians;
    for (int round = 0; round < kFilterRounds; ++round) {
        std::vector<Eigen::Vector3d> filtered(faces.normals.size(), Eigen::Vector3d::Zero());
        ParallelFor(mesh.n_faces(), [&](size_t i) {
            const Eigen::Vector3d& n = faces.normals[i];
            Eigen::Vector3d sum = faces.areas[i] * n;
            for (auto v : mesh.fv_range(Mesh::FaceHandle(int(i))))
                for (auto g : mesh.vf_range(v)) {
                    const size_t j = size_t(g.idx());
                    if (j == i)
                        continue;
                    const double angle = std::acos(std::clamp(n.dot(faces.normals[j]), -1.0, 1.0));
                    sum += faces.areas[j] * std::exp(-angle * angle / weightSpread) * faces.normals[j];
                }
            filtered[i] = sum.norm() > 0 ? Eigen::Vector3d(sum.normalized()) : n;
        });
        faces.normals.swap(filtered);
    }
}

// Vertices where two of the faces around bend apart.
std::vector<bool> BentVertices(const Mesh& mesh, const Faces& faces)
{
    std::vector<bool> bent(mesh.n_vertices(), false);
    for (auto v : mesh.vertices()) {
        std::vector<size_t> around;
        for (auto f : mesh.vf_range(v))
            around.push_back(size_t(f.idx()));
        for (size_t i = 0; i < around.size() && !bent[size_t(v.idx())]; ++i)
            for (size_t j = i + 1; j < around.size(); ++j)
                if (faces.normals[around[i]].dot(faces.normals[around[j]]) < kBentCosine) {
                    bent[size_t(v.idx())] = true;
                    break;
                }
    }
    return bent;
}

// The faces whose centres lie within `reach` of `at`, grown across edges from the vertex's own.
void Neighbourhood(const Mesh& mesh, const Faces& faces, Mesh::VertexHandle vertex, const Eigen::Vector3d& at,
                   double reach, std::vector<int>& out, std::vector<int>& mark, int stamp)
{
    out.clear();
    for (auto f : mesh.vf_range(vertex)) {
        mark[size_t(f.idx())] = stamp;
        out.push_back(f.idx());
    }
    const double reach2 = reach * reach;
    for (size_t next = 0; next < out.size(); ++next) {
        for (auto g : mesh.ff_range(Mesh::FaceHandle(out[next]))) {
            const size_t i = size_t(g.idx());
            if (mark[i] == stamp)
                continue;
            mark[i] = stamp;
            if ((faces.centres[i] - at).squaredNorm() <= reach2)
                out.push_back(g.idx());
        }
    }
}

struct Plane {
    Eigen::Vector3d normal = Eigen::Vector3d::Zero();
    double offset = 0;
    double area = 0;
    Eigen::Vector3d centre = Eigen::Vector3d::Zero();
    double spread = 0;
};

// The plane of the faces whose normals lie within the core angle of `direction`.
Plane Core(const Faces& faces, const std::vector<int>& patch, const Eigen::Vector3d& direction)
{
    Plane plane;
    Eigen::Vector3d sum = Eigen::Vector3d::Zero();
    for (int f : patch) {
        const size_t i = size_t(f);
        if (faces.normals[i].dot(direction) < kCoreCosine)
            continue;
        sum += faces.areas[i] * faces.normals[i];
        plane.centre += faces.areas[i] * faces.centres[i];
        plane.area += faces.areas[i];
    }
    if (!(plane.area > 0) || !(sum.norm() > 0))
        return plane;
    plane.normal = sum.normalized();
    plane.centre /= plane.area;
    plane.offset = plane.normal.dot(plane.centre);
    double squares = 0;
    for (int f : patch) {
        const size_t i = size_t(f);
        if (faces.normals[i].dot(direction) < kCoreCosine)
            continue;
        const double off = plane.normal.dot(faces.centres[i]) - plane.offset;
        squares += faces.areas[i] * off * off;
    }
    plane.spread = std::sqrt(squares / plane.area);
    return plane;
}

// Two patches' normals by two-means on the sphere, seeded by the normal
// farthest from the mean and the one farthest from that.
bool TwoDirections(const Faces& faces, const std::vector<int>& patch, Eigen::Vector3d& a, Eigen::Vector3d& b)
{
    Eigen::Vector3d mean = Eigen::Vector3d::Zero();
    for (int f : patch)
        mean += faces.areas[size_t(f)] * faces.normals[size_t(f)];
    if (!(mean.norm() > 0))
        return false;
    const auto farthest = [&](const Eigen::Vector3d& from) {
        double least = 2;
        Eigen::Vector3d found = from;
        for (int f : patch) {
            const double c = faces.normals[size_t(f)].dot(from);
            if (faces.areas[size_t(f)] > 0 && c < least)
                least = c, found = faces.normals[size_t(f)];
        }
        return found;
    };
    a = farthest(mean.normalized());
    b = farthest(a);
    for (int round = 0; round < kClusterRounds; ++round) {
        Eigen::Vector3d sa = Eigen::Vector3d::Zero(), sb = Eigen::Vector3d::Zero();
        for (int f : patch) {
            const Eigen::Vector3d& n = faces.normals[size_t(f)];
            (n.dot(a) >= n.dot(b) ? sa : sb) += faces.areas[size_t(f)] * n;
        }
        if (!(sa.norm() > 0) || !(sb.norm() > 0))
            return false;
        a = sa.normalized();
        b = sb.normalized();
    }
    return true;
}

// The point of the planes' line nearest p: p - [n1 n2] G^-1 [d1 d2], G the
// normals' Gram matrix.
Eigen::Vector3d OnLine(const Eigen::Vector3d& p, const Plane& one, const Plane& two)
{
    const double d1 = one.normal.dot(p) - one.offset, d2 = two.normal.dot(p) - two.offset;
    const double c = one.normal.dot(two.normal);
    const double det = 1 - c * c;
    return p - ((d1 - c * d2) / det) * one.normal - ((d2 - c * d1) / det) * two.normal;
}

// Where the line through `p` along `direction` meets the crease's surface:
// on either plane where the other bounds it, the nearer hit; the nearest
// point of the surface when the line meets neither part. Along the surface's
// own normal, the rounded band spreads over both planes up to their line, as
// it was before the cells rounded it (a plain projection would leave the
// line's neighbourhood bare). `convex` says the solid lies below both planes
// (a rim) rather than below either (a groove).
Eigen::Vector3d OnCrease(const Eigen::Vector3d& p, const Eigen::Vector3d& direction, const Plane& one, const Plane& two,
                         bool convex)
{
    const double side = convex ? 1.0 : -1.0;
    const auto onBoundary = [side](const Eigen::Vector3d& q, const Plane& other) {
        return side * (other.normal.dot(q) - other.offset) <= 0;
    };
    std::optional<Eigen::Vector3d> best;
    double bestT = 0;
    for (const auto& [plane, other] : {std::pair<const Plane*, const Plane*>{&one, &two}, {&two, &one}}) {
        const double along = plane->normal.dot(direction);
        if (std::abs(along) < kLeastGrazing)
            continue;
        const double t = -(plane->normal.dot(p) - plane->offset) / along;
        const Eigen::Vector3d q = p + t * direction;
        if (onBoundary(q, *other) && (!best || std::abs(t) < std::abs(bestT)))
            best = q, bestT = t;
    }
    return best ? *best : OnLine(p, one, two);
}

// Where the vertex belongs if it lies at a crease.
std::optional<Eigen::Vector3d> CreasePosition(const Faces& faces, const std::vector<int>& patch,
                                              const Eigen::Vector3d& at, const Eigen::Vector3d& normal,
                                              const CreaseOptions& options)
{
    Eigen::Vector3d a, b;
    if (!TwoDirections(faces, patch, a, b) || a.dot(b) > kLeastCreaseCosine)
        return std::nullopt;
    Plane one = Core(faces, patch, a), two = Core(faces, patch, b);
    if (!(one.area > 0) || !(two.area > 0))
        return std::nullopt;
    one = Core(faces, patch, one.normal);
    two = Core(faces, patch, two.normal);
    double total = 0;
    for (int f : patch)
        total += faces.areas[size_t(f)];
    const double band = total - one.area - two.area;
    if (!(one.area >= kLeastCoreShare * total) || !(two.area >= kLeastCoreShare * total)
        || !(band <= kMostBandShare * total) || one.normal.dot(two.normal) > kLeastCreaseCosine)
        return std::nullopt;
    const double mostSpread = kMostCoreSpread * options.reach;
    if (!(one.spread <= mostSpread) || !(two.spread <= mostSpread))
        return std::nullopt;
    const bool convex = one.normal.dot(two.centre) - one.offset < 0;
    Eigen::Vector3d target = OnCrease(at, normal, one, two, convex);
    // The vertices nearest the line go onto it, so that the mesh has an edge
    // there rather than faces across it.
    if (const Eigen::Vector3d line = OnLine(target, one, two); (line - target).norm() <= options.snap)
        target = line;
    if (!target.allFinite() || !((target - at).norm() <= options.mostMove))
        return std::nullopt;
    return target;
}

// Puts back the moved vertices of faces the moves turned over or flattened,
// until none is; each round puts back at least one, so it ends.
void RevertTurnedFaces(Mesh& mesh, const std::vector<Eigen::Vector3d>& before, std::vector<Eigen::Vector3d>& after,
                       std::vector<bool>& moved)
{
    for (;;) {
        std::vector<int> revert;
        for (auto f : mesh.faces()) {
            bool touched = false;
            for (auto v : mesh.fv_range(f))
                touched = touched || moved[size_t(v.idx())];
            if (!touched)
                continue;
            const Eigen::Vector3d was = FaceCross(mesh, f, before), is = FaceCross(mesh, f, after);
            if (is.dot(was) > 0 && is.norm() > kLeastAreaKept * was.norm())
                continue;
            for (auto v : mesh.fv_range(f))
                if (moved[size_t(v.idx())])
                    revert.push_back(v.idx());
        }
        if (revert.empty())
            return;
        for (int v : revert) {
            after[size_t(v)] = before[size_t(v)];
            moved[size_t(v)] = false;
        }
    }
}

} // namespace

CreaseOptions CreaseOptionsForCell(double cell)
{
    return {kReachCells * cell, kMostMoveCells * cell, kSnapCells * cell};
}

size_t SharpenCreases(Mesh& mesh, const CreaseOptions& options)
{
    if (!(options.reach > 0) || !(options.mostMove > 0) || mesh.n_faces() == 0)
        return 0;
    std::vector<Eigen::Vector3d> points(mesh.n_vertices());
    for (auto v : mesh.vertices())
        points[size_t(v.idx())] = Point(mesh, v);
    Faces faces = FaceGeometry(mesh, points);
    FilterNormals(mesh, faces);
    const std::vector<bool> bent = BentVertices(mesh, faces);
    // A vertex a little off a bend may still lie off its plane: every vertex
    // within two edges of a bent one is tried.
    std::vector<int> candidates;
    {
        std::vector<bool> near(mesh.n_vertices(), false);
        for (auto v : mesh.vertices()) {
            if (!bent[size_t(v.idx())])
                continue;
            for (auto w : mesh.vv_range(v)) {
                near[size_t(w.idx())] = true;
                for (auto u : mesh.vv_range(w))
                    near[size_t(u.idx())] = true;
            }
        }
        for (size_t i = 0; i < near.size(); ++i)
            if (near[i] && !mesh.is_boundary(Mesh::VertexHandle(int(i))))
                candidates.push_back(int(i));
    }
    std::vector<Eigen::Vector3d> after = points;
    std::vector<bool> moved(mesh.n_vertices(), false);
    const size_t slices = std::min<size_t>(kSlices, candidates.size());
    ParallelFor(slices, [&](size_t slice) {
        std::vector<int> patch, mark(mesh.n_faces(), -1);
        for (size_t k = slice; k < candidates.size(); k += slices) {
            const size_t i = size_t(candidates[k]);
            const Mesh::VertexHandle vertex{int(i)};
            Eigen::Vector3d normal = Eigen::Vector3d::Zero();
            for (auto f : mesh.vf_range(vertex))
                normal += faces.areas[size_t(f.idx())] * faces.normals[size_t(f.idx())];
            if (!(normal.norm() > 0))
                continue;
            Neighbourhood(mesh, faces, vertex, points[i], options.reach, patch, mark, int(k));
            if (const auto target = CreasePosition(faces, patch, points[i], normal.normalized(), options)) {
                after[i] = *target;
                moved[i] = true;
            }
        }
    });
    RevertTurnedFaces(mesh, points, after, moved);
    size_t count = 0;
    for (auto v : mesh.vertices()) {
        if (!moved[size_t(v.idx())])
            continue;
        const Eigen::Vector3d& p = after[size_t(v.idx())];
        mesh.set_point(v, Mesh::Point(float(p.x()), float(p.y()), float(p.z())));
        ++count;
    }
    return count;
}

} // namespace Kvl::Engine
