#include "LargestDeviation.h"

#include "pick/Parallel.h"

#include <Mavix/IO/TriangleDistance.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;
using Point = Mesh::Point;

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
// The share of the original's points that keep their distance: the pass
// works only on the farthest of the rest, and on a small mesh on a few at least.
constexpr double kQuantile = 0.999;
constexpr size_t kFewestWorkedOn = 16;
constexpr int kRounds = 3;
constexpr int kSearchSteps = 24;
// How far, in mean edges, the faces nearest the farthest points are looked for.
constexpr int kFaceSearchCells = 4;

float squaredDistanceToFace(const Mesh& mesh, Mesh::FaceHandle f, const Point& p)
{
    auto fv = mesh.cfv_iter(f);
    const Point& a = mesh.point(*fv++);
    const Point& b = mesh.point(*fv++);
    const Point& c = mesh.point(*fv);
    return IO::SquaredDistanceToTriangle(p, a, b, c);
}

// The cells of a uniform grid hashed into a table of buckets, a power of two
// of at least twice as many as the entries to hold; a collision only adds
// entries to measure.
class CellHash {
public:
    CellHash(float cell, size_t entries) : m_cell(cell)
    {
        size_t buckets = 1;
        while (buckets < 2 * entries + 1)
            buckets <<= 1;
        m_mask = buckets - 1;
    }

    size_t buckets() const { return m_mask + 1; }
    float cell() const { return m_cell; }
    int cellOf(float value) const { return int(std::floor(value / m_cell)); }
    size_t bucketOf(int i, int j, int k) const
    {
        const uint64_t key = (uint64_t(uint32_t(i)) * 73856093ull) ^ (uint64_t(uint32_t(j)) * 19349663ull)
                             ^ (uint64_t(uint32_t(k)) * 83492791ull);
        return size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & m_mask;
    }
    size_t bucketOf(const Point& p) const { return bucketOf(cellOf(p[0]), cellOf(p[1]), cellOf(p[2])); }

private:
    float m_cell;
    size_t m_mask = 0;
};

// The kept vertices in the cells of a uniform grid, hashed into a table of
// buckets; a collision only adds vertices to measure.
class VertexGrid {
public:
    VertexGrid(const Mesh& mesh, float cell) : m_mesh(mesh), m_hash(cell, mesh.n_vertices())
    {
        m_start.assign(m_hash.buckets() + 1, 0);
        for (auto v : mesh.vertices())
            if (!mesh.is_isolated(v))
                ++m_start[m_hash.bucketOf(mesh.point(v)) + 1];
        std::partial_sum(m_start.begin(), m_start.end(), m_start.begin());
        m_vertices.resize(m_start.back());
        std::vector<uint32_t> fill(m_start.begin(), m_start.end() - 1);
        for (auto v : mesh.vertices())
            if (!mesh.is_isolated(v))
                m_vertices[fill[m_hash.bucketOf(mesh.point(v))]++] = uint32_t(v.idx());
    }

    // The face nearest to p among those about the vertex nearest to it
    // within two cells, with its squared distance; kNone when no vertex lies there.
    uint32_t nearestFace(const Point& p, float& squared) const
    {
        uint32_t vertex = kNone;
        float least = std::numeric_limits<float>::max();
        const int x = m_hash.cellOf(p[0]), y = m_hash.cellOf(p[1]), z = m_hash.cellOf(p[2]);
        for (int reach = 1; reach <= 2 && vertex == kNone; ++reach) {
            for (int i = x - reach; i <= x + reach; ++i)
                for (int j = y - reach; j <= y + reach; ++j)
                    for (int k = z - reach; k <= z + reach; ++k) {
                        const size_t bucket = m_hash.bucketOf(i, j, k);
                        for (uint32_t n = m_start[bucket]; n < m_start[bucket + 1]; ++n) {
                            const float d = (m_mesh.point(Mesh::VertexHandle(int(m_vertices[n]))) - p).sqrnorm();
                            if (d < least) {
                                least = d;
                                vertex = m_vertices[n];
                            }
                        }
                    }
        }
        squared = std::numeric_limits<float>::max();
        if (vertex == kNone)
            return kNone;
        uint32_t face = kNone;
        for (auto f : m_mesh.vf_range(Mesh::VertexHandle(int(vertex)))) {
            const float d = squaredDistanceToFace(m_mesh, f, p);
            if (d < squared) {
                squared = d;
                face = uint32_t(f.idx());
            }
        }
        return face;
    }

private:
    const Mesh& m_mesh;
    CellHash m_hash;
    std::vector<uint32_t> m_start;
    std::vector<uint32_t> m_vertices;
};

// The faces in the cells of a uniform grid their bounding boxes touch,
// hashed into a table of buckets: the face nearest a point, wherever the
// faces about the nearest vertex miss it (about a vertex of many long faces,
// as at a pole).
class FaceGrid {
public:
    // A face's box touches a few cells: room for about two entries a face.
    FaceGrid(const Mesh& mesh, float cell) : m_mesh(mesh), m_hash(cell, 2 * mesh.n_faces())
    {
        m_start.assign(m_hash.buckets() + 1, 0);
        for (auto f : mesh.faces())
            if (cellsOf(f) > kMostCellsOfAFace)
                m_large.push_back(uint32_t(f.idx()));
        forEachCell([this](size_t bucket, uint32_t) { ++m_start[bucket + 1]; });
        std::partial_sum(m_start.begin(), m_start.end(), m_start.begin());
        m_faces.resize(m_start.back());
        std::vector<uint32_t> fill(m_start.begin(), m_start.end() - 1);
        forEachCell([this, &fill](size_t bucket, uint32_t face) { m_faces[fill[bucket]++] = face; });
    }

    // The face nearest to p, with its squared distance, when one lies within
    // `reach` cells; kNone otherwise.
    uint32_t nearest(const Point& p, int reach, float& squared) const
    {
        squared = std::numeric_limits<float>::max();
        uint32_t best = kNone;
        for (uint32_t face : m_large) {
            const float d = squaredDistanceToFace(m_mesh, Mesh::FaceHandle(int(face)), p);
            if (d < squared) {
                squared = d;
                best = face;
            }
        }
        const int x = m_hash.cellOf(p[0]), y = m_hash.cellOf(p[1]), z = m_hash.cellOf(p[2]);
        for (int r = 1; r <= reach; ++r) {
            for (int i = x - r; i <= x + r; ++i)
                for (int j = y - r; j <= y + r; ++j)
                    for (int k = z - r; k <= z + r; ++k) {
                        const size_t bucket = m_hash.bucketOf(i, j, k);
                        for (uint32_t n = m_start[bucket]; n < m_start[bucket + 1]; ++n) {
                            const float d = squaredDistanceToFace(m_mesh, Mesh::FaceHandle(int(m_faces[n])), p);
                            if (d < squared) {
                                squared = d;
                                best = m_faces[n];
                            }
                        }
                    }
            // Every face nearer than r cells touches the cells searched.
            const float searched = float(r) * m_hash.cell();
            if (best != kNone && squared <= searched * searched)
                return best;
        }
        return kNone;
    }

private:
    // A face whose box spans more cells than this is measured for every
    // point instead: a few large faces among many small ones would fill the table.
    static constexpr int64_t kMostCellsOfAFace = 64;

    void boxOf(Mesh::FaceHandle f, Point& lo, Point& hi) const
    {
        lo = Point(std::numeric_limits<float>::max());
        hi = Point(-std::numeric_limits<float>::max());
        for (auto v : m_mesh.fv_range(f)) {
            lo.minimize(m_mesh.point(v));
            hi.maximize(m_mesh.point(v));
        }
    }

    int64_t cellsOf(Mesh::FaceHandle f) const
    {
        Point lo, hi;
        boxOf(f, lo, hi);
        int64_t cells = 1;
        for (int axis = 0; axis < 3; ++axis)
            cells *= int64_t(m_hash.cellOf(hi[axis])) - int64_t(m_hash.cellOf(lo[axis])) + 1;
        return cells;
    }

    template<class Visit>
    void forEachCell(Visit visit) const
    {
        for (auto f : m_mesh.faces()) {
            if (cellsOf(f) > kMostCellsOfAFace)
                continue;
            Point lo, hi;
            boxOf(f, lo, hi);
            for (int i = m_hash.cellOf(lo[0]); i <= m_hash.cellOf(hi[0]); ++i)
                for (int j = m_hash.cellOf(lo[1]); j <= m_hash.cellOf(hi[1]); ++j)
                    for (int k = m_hash.cellOf(lo[2]); k <= m_hash.cellOf(hi[2]); ++k)
                        visit(m_hash.bucketOf(i, j, k), uint32_t(f.idx()));
        }
    }
    const Mesh& m_mesh;
    CellHash m_hash;
    std::vector<uint32_t> m_start;
    std::vector<uint32_t> m_faces;
    std::vector<uint32_t> m_large;
};

// The face nearest to p among those about the vertices of face `near`'s
// corners and their neighbours, with its squared distance.
uint32_t nearestAbout(const Mesh& mesh, uint32_t near, const Point& p, float& squared)
{
    uint32_t face = near;
    squared = squaredDistanceToFace(mesh, Mesh::FaceHandle(int(near)), p);
    for (auto corner : mesh.fv_range(Mesh::FaceHandle(int(near))))
        for (auto w : mesh.vv_range(corner))
            for (auto f : mesh.vf_range(w)) {
                const float d = squaredDistanceToFace(mesh, f, p);
                if (d < squared) {
                    squared = d;
                    face = uint32_t(f.idx());
                }
            }
    return face;
}

// One kept vertex and the original points that fall on its faces.
class VertexMove {
public:
    VertexMove(Mesh& mesh, Mesh::VertexHandle v, const std::vector<Point>& original,
               const std::vector<uint32_t>& pointStart, const std::vector<uint32_t>& points)
        : m_p(mesh.point(v))
    {
        for (auto f : mesh.vf_range(v)) {
            // The corners in the face's order from v, so that the normal keeps its sign.
            auto h = mesh.halfedge_handle(f);
            while (mesh.to_vertex_handle(h) != v)
                h = mesh.next_halfedge_handle(h);
            const Point b = mesh.point(mesh.to_vertex_handle(mesh.next_halfedge_handle(h)));
            const Point c = mesh.point(mesh.from_vertex_handle(h));
            const uint32_t face = uint32_t(f.idx());
            m_faces.push_back({b, c, uint32_t(m_points.size()), 0});
            for (uint32_t n = pointStart[face]; n < pointStart[face + 1]; ++n)
                m_points.push_back(original[points[n]]);
            m_faces.back().end = uint32_t(m_points.size());
            m_normal += (b - m_p) % (c - m_p);
            m_shortest = std::min({m_shortest, (b - m_p).sqrnorm(), (c - m_p).sqrnorm()});
        }
        const float length = m_normal.norm();
        m_normal = length > 0 ? m_normal / length : Point(0, 0, 0);
    }

    bool movable() const { return m_normal.sqrnorm() > 0 && !m_points.empty() && m_shortest > 0; }
    float reach() const { return 0.5f * std::sqrt(m_shortest); }
    Point along(float t) const { return m_p + m_normal * t; }

    // The largest distance of the points to their faces with the vertex at q.
    float largest(const Point& q) const
    {
        float most = 0;
        for (const Face& face : m_faces)
            for (uint32_t n = face.begin; n < face.end; ++n)
                most = std::max(most, IO::SquaredDistanceToTriangle(m_points[n], q, face.b, face.c));
        return std::sqrt(most);
    }

    // The distance from q to the nearest of the points: the surface the
    // vertex stands for lies no farther.
    float nearestPoint(const Point& q) const
    {
        float least = std::numeric_limits<float>::max();
        for (const Point& x : m_points)
            least = std::min(least, (x - q).sqrnorm());
        return std::sqrt(least);
    }

    // Whether every face keeps its orientation within the angle with the vertex at q.
    bool keepsNormals(const Point& q, double minCos) const
    {
        for (const Face& face : m_faces) {
            const Point n0 = (face.b - m_p) % (face.c - m_p);
            const Point n1 = (face.b - q) % (face.c - q);
            const double l0 = n0.norm(), l1 = n1.norm();
            if (!(l1 > 0.0) || (l0 > 0.0 && double(n0 | n1) < minCos * l0 * l1))
                return false;
        }
        return true;
    }

private:
    struct Face {
        Point b, c;
        uint32_t begin, end; // into m_points
    };
    Point m_p;
    Point m_normal{0, 0, 0};
    float m_shortest = std::numeric_limits<float>::max();
    std::vector<Face> m_faces;
    std::vector<Point> m_points;
};

// Moves v along its normal to where the points on its faces come no farther
// than `bound`, or as near to it as the reach allows. Returns whether it moved.
bool moveVertex(Mesh& mesh, Mesh::VertexHandle v, const std::vector<Point>& original,
                const std::vector<uint32_t>& pointStart, const std::vector<uint32_t>& points, float bound,
                double minCos)
{
    const VertexMove move(mesh, v, original, pointStart, points);
    if (!move.movable())
        return false;
    const float now = move.largest(mesh.point(v));
    if (now <= bound)
        return false;
    // The largest distance is convex along the normal: a ternary search
    // finds its least, then a bisection the shortest move that reaches the bound.
    float low = -move.reach(), high = move.reach();
    for (int step = 0; step < kSearchSteps; ++step) {
        const float a = low + (high - low) / 3, b = high - (high - low) / 3;
        if (move.largest(move.along(a)) <= move.largest(move.along(b)))
            high = b;
        else
            low = a;
    }
    float t = 0.5f * (low + high);
    const float least = move.largest(move.along(t));
    if (!(least < now))
        return false;
    const float wanted = std::max(least, bound);
    float near = 0, far = t;
    for (int step = 0; step < kSearchSteps; ++step) {
        const float mid = 0.5f * (near + far);
        if (move.largest(move.along(mid)) <= wanted)
            far = mid;
        else
            near = mid;
    }
    t = far;
    // Nor may the vertex itself go farther from the original than the bound
    // or than it stood: the distance is measured both ways.
    const float away = std::max(bound, move.nearestPoint(mesh.point(v)));
    for (int halving = 0; halving < 6; ++halving, t *= 0.5f) {
        const Point q = move.along(t);
        if (move.largest(q) < now && move.nearestPoint(q) <= away && move.keepsNormals(q, minCos)) {
            mesh.set_point(v, q);
            return true;
        }
    }
    return false;
}

} // namespace

size_t reduceLargestDeviation(Mesh& mesh, const std::vector<Point>& original,
                              const std::function<bool(Mesh::VertexHandle)>& mayMove, double minCos)
{
    if (original.empty() || mesh.n_faces() == 0)
        return 0;
    double edges = 0;
    size_t count = 0;
    for (auto e : mesh.edges()) {
        edges += double(mesh.calc_edge_length(e));
        ++count;
    }
    if (count == 0 || !(edges > 0))
        return 0;
    const VertexGrid grid(mesh, float(edges / double(count)));
    const FaceGrid faces(mesh, float(edges / double(count)));
    std::vector<uint32_t> nearest(original.size(), kNone);
    std::vector<float> distance(original.size(), 0.0f);
    ParallelFor(original.size(), 1 << 12, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            float squared = 0;
            nearest[i] = grid.nearestFace(original[i], squared);
            distance[i] = std::sqrt(squared);
        }
    });
    // The faces about the nearest vertex may miss the nearest face, as about
    // a vertex of many long faces: the points beyond the bound measure the
    // faces about its neighbours and every face near them too, until the
    // bound is one of such points. A point measured against the wrong faces
    // would pull the vertices towards it and the faces away from the original.
    std::vector<bool> refined(original.size(), false);
    std::vector<float> sorted;
    float bound = 0;
    for (int pass = 0; pass < 8; ++pass) {
        sorted.clear();
        for (size_t i = 0; i < nearest.size(); ++i)
            if (nearest[i] != kNone)
                sorted.push_back(distance[i]);
        if (sorted.empty())
            return 0;
        const size_t above = std::max(kFewestWorkedOn, size_t(double(sorted.size()) * (1.0 - kQuantile)));
        const size_t at = sorted.size() > above ? sorted.size() - above : 0;
        std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(at), sorted.end());
        bound = sorted[at];
        size_t refinedNow = 0;
        for (size_t i = 0; i < nearest.size(); ++i) {
            if (nearest[i] == kNone || refined[i] || distance[i] < bound)
                continue;
            float squared = 0;
            nearest[i] = nearestAbout(mesh, nearest[i], original[i], squared);
            float anywhere = 0;
            const uint32_t face = faces.nearest(original[i], kFaceSearchCells, anywhere);
            if (face != kNone && anywhere < squared) {
                nearest[i] = face;
                squared = anywhere;
            }
            distance[i] = std::sqrt(squared);
            refined[i] = true;
            ++refinedNow;
        }
        if (refinedNow == 0)
            break;
    }
    // The points per face they fall on.
    std::vector<uint32_t> pointStart(mesh.n_faces() + 1, 0);
    for (uint32_t f : nearest)
        if (f != kNone)
            ++pointStart[f + 1];
    std::partial_sum(pointStart.begin(), pointStart.end(), pointStart.begin());
    std::vector<uint32_t> points(pointStart.back());
    {
        std::vector<uint32_t> fill(pointStart.begin(), pointStart.end() - 1);
        for (size_t i = 0; i < nearest.size(); ++i)
            if (nearest[i] != kNone)
                points[fill[nearest[i]]++] = uint32_t(i);
    }
    size_t moved = 0;
    std::vector<bool> done(mesh.n_vertices(), false);
    for (int round = 0; round < kRounds; ++round) {
        // The vertices of the faces the farthest points fall on, farthest first.
        std::vector<std::pair<float, int>> candidates;
        for (size_t i = 0; i < nearest.size(); ++i) {
            if (nearest[i] == kNone || distance[i] <= bound)
                continue;
            const Mesh::FaceHandle f(static_cast<int>(nearest[i]));
            distance[i] = std::sqrt(squaredDistanceToFace(mesh, f, original[i]));
            if (distance[i] <= bound)
                continue;
            for (auto v : mesh.fv_range(f))
                candidates.emplace_back(distance[i], v.idx());
        }
        std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        size_t movedThisRound = 0;
        std::fill(done.begin(), done.end(), false);
        for (const auto& [d, index] : candidates) {
            const Mesh::VertexHandle v(index);
            if (done[size_t(index)] || !mayMove(v))
                continue;
            done[size_t(index)] = true;
            if (moveVertex(mesh, v, original, pointStart, points, bound, minCos))
                ++movedThisRound;
        }
        moved += movedThisRound;
        if (movedThisRound == 0)
            break;
    }
    return moved;
}

} // namespace Mavix::Graphics
