#pragma once

#include <OpenMesh/Core/Geometry/QuadricT.hh>
#include <OpenMesh/Tools/Decimater/ModBaseT.hh>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

namespace Mavix::Graphics {

// Quadric error decimation with optimal placement: a collapse's kept vertex
// goes to the point where the sum of both vertices' plane quadrics is least
// (the solution of its 3 x 3 system), not only to where one of them was. When
// the system is singular (a flat or straight neighbourhood) the best of the
// two end points and the midpoint is taken. Locked vertices and boundaries
// stay where they are. On a textured mesh a vertex moved across the surface
// would take its corners' texture coordinates with it, away from what they
// showed, so there the kept vertex moves only along its normal, to where the
// quadric is least on that line: the surface point it shows stays the same,
// and so do its corners' coordinates. Vertices the caller pins (there, those
// on a seam, whose place both sides' coordinates share) stay where they are,
// or, in the collapses the caller lets slide, move along the collapsed edge
// to where the quadric is least on it (a seam edge, along which both sides'
// coordinates can follow). A
// collapse that would turn a remaining face by more than the given angle at
// the new place is refused, since the general normal-flipping module only
// sees the kept vertex's old place.
template<class MeshT>
class ModOptimalQuadricT : public OpenMesh::Decimater::ModBaseT<MeshT> {
public:
    DECIMATING_MODULE(ModOptimalQuadricT, MeshT, OptimalQuadric);

    using Quadric = OpenMesh::Geometry::QuadricT<double>;
    using Point = typename MeshT::Point;

    explicit ModOptimalQuadricT(MeshT& mesh) : Base(mesh, false), m_mesh(mesh) { m_mesh.add_property(m_quadrics); }
    ~ModOptimalQuadricT() override { m_mesh.remove_property(m_quadrics); }

    void set_max_normal_deviation(double degrees) { m_minCos = std::cos(degrees * M_PI / 180.0); }
    // Lets a face that already points against the faces beside it turn by
    // any angle: the collapses that take a fold away turn it back.
    void set_turned_faces_may_turn(bool may) { m_turnedMayTurn = may; }
    enum class EPlacement {
        Optimal,     // anywhere: the quadric's minimum
        AlongNormal, // on the kept vertex's normal line
    };
    void set_placement(EPlacement placement) { m_placement = placement; }
    void set_pinned(std::function<bool(typename MeshT::VertexHandle)> pinned) { m_pinned = std::move(pinned); }
    // Collapses whose kept vertex slides along the collapsed edge, pinned or
    // not: on a seam the edge's line is the one place both sides'
    // coordinates can follow it to.
    void set_slides(std::function<bool(const CollapseInfo&)> slides) { m_slides = std::move(slides); }
    // Quadrics per vertex of the surface an earlier simplification let the
    // vertices stand for (area-weighted); the planes of the mesh's own faces
    // are then weighted by their areas too and added. The original's planes
    // pull the vertices back onto the original; the mesh's own keep them on
    // the surface where the original is rough, as at a fan of thin faces.
    // Ignored unless there is one per vertex.
    void set_initial_quadrics(std::vector<Quadric> quadrics) { m_initial = std::move(quadrics); }

    void initialize() override
    {
        const bool seeded = m_initial.size() == m_mesh.n_vertices();
        for (auto v : m_mesh.vertices())
            m_mesh.property(m_quadrics, v) = seeded ? m_initial[size_t(v.idx())] : Quadric();
        std::vector<Quadric>().swap(m_initial);
        for (auto f : m_mesh.faces()) {
            auto h = m_mesh.halfedge_handle(f);
            const Point p0 = m_mesh.point(m_mesh.to_vertex_handle(h));
            h = m_mesh.next_halfedge_handle(h);
            const Point p1 = m_mesh.point(m_mesh.to_vertex_handle(h));
            h = m_mesh.next_halfedge_handle(h);
            const Point p2 = m_mesh.point(m_mesh.to_vertex_handle(h));
            OpenMesh::Vec3d n = OpenMesh::vector_cast<OpenMesh::Vec3d>((p1 - p0) % (p2 - p0));
            const double length = n.norm();
            if (!(length > 0.0))
                continue;
            n /= length;
            const double d = -(n | OpenMesh::vector_cast<OpenMesh::Vec3d>(p0));
            Quadric q(n[0], n[1], n[2], d);
            if (seeded)
                q *= 0.5 * length;
            for (auto v : m_mesh.fv_range(f))
                m_mesh.property(m_quadrics, v) += q;
        }
    }

    float collapse_priority(const CollapseInfo& ci) override
    {
        Point placed;
        const double error = placement(ci, placed);
        if (!keepsNormals(ci, placed))
            return float(Base::ILLEGAL_COLLAPSE);
        return float(error);
    }

    // The place is found while both vertices are still there, and taken
    // once the collapse is done.
    void preprocess_collapse(const CollapseInfo& ci) override
    {
        m_largestError = std::max(m_largestError, placement(ci, m_pending));
    }

    // The largest error of the collapses done so far: what the quadric has
    // let the surface move by, which no later clean-up may go beyond.
    double largestError() const { return m_largestError; }

    // The error at x of the surface some vertices stand for together.
    double errorAt(std::initializer_list<typename MeshT::VertexHandle> vertices, const Point& x) const
    {
        Quadric q;
        for (const auto v : vertices)
            q += m_mesh.property(m_quadrics, v);
        return q(OpenMesh::vector_cast<OpenMesh::Vec3d>(x));
    }

    // Where a collapse would put the kept vertex.
    Point placeOf(const CollapseInfo& ci) const
    {
        Point placed;
        (void)placement(ci, placed);
        return placed;
    }

    void postprocess_collapse(const CollapseInfo& ci) override
    {
        m_mesh.property(m_quadrics, ci.v1) += m_mesh.property(m_quadrics, ci.v0);
        m_mesh.set_point(ci.v1, m_pending);
    }

    // Once the collapses are done, moves each vertex that may move to where
    // its quadric is least, when no face about it turns by more than the
    // allowed angle there: a vertex no collapse placed still stands where
    // the original had it, off the surface its quadric stands for by the
    // noise of the original. Returns how many moved.
    size_t relocate()
    {
        size_t moved = 0;
        for (auto v : m_mesh.vertices()) {
            if (m_mesh.status(v).deleted() || m_mesh.status(v).locked() || m_mesh.is_boundary(v) || isPinned(v))
                continue;
            const Quadric& q = m_mesh.property(m_quadrics, v);
            OpenMesh::Vec3d x;
            if (m_placement == EPlacement::AlongNormal ? !solveAlongNormal(q, v, x) : !solve(q, x))
                continue;
            const Point placed = OpenMesh::vector_cast<Point>(x);
            if (!withinRing(v, placed) || !keepsNormalsMoving(v, placed))
                continue;
            m_mesh.set_point(v, placed);
            ++moved;
        }
        return moved;
    }

    // Where each seam vertex moves along its seam: `neighbours` gives a
    // vertex's two neighbours along the seam (false where it may not slide:
    // a seam's end or junction), `slide` moves its corners' coordinates the
    // given share of the way towards one of them and says whether the
    // texture allowed it. The vertex goes to the point of either seam edge
    // where its quadric is least, no farther than half its shortest edge,
    // when no face about it turns by more than the allowed angle there.
    // Returns how many moved.
    using Vertex = typename MeshT::VertexHandle;
    size_t relocateAlongSeams(const std::function<bool(Vertex, Vertex&, Vertex&)>& neighbours,
                              const std::function<bool(Vertex, Vertex, double)>& slide)
    {
        size_t moved = 0;
        for (auto v : m_mesh.vertices()) {
            Vertex ends[2];
            if (m_mesh.status(v).deleted() || m_mesh.status(v).locked() || m_mesh.is_boundary(v)
                || !neighbours(v, ends[0], ends[1]))
                continue;
            const Quadric& q = m_mesh.property(m_quadrics, v);
            const Point p = m_mesh.point(v);
            double least = q(OpenMesh::vector_cast<OpenMesh::Vec3d>(p));
            Point best = p;
            Vertex towards;
            for (const Vertex end : ends) {
                const Point placed = leastOnEdge(q, p, m_mesh.point(end));
                const double error = q(OpenMesh::vector_cast<OpenMesh::Vec3d>(placed));
                if (error < least && withinRing(v, placed)) {
                    least = error;
                    best = placed;
                    towards = end;
                }
            }
            if (!towards.is_valid() || !keepsNormalsMoving(v, best))
                continue;
            const Point edge = m_mesh.point(towards) - p;
            const double t = double((best - p) | edge) / double(edge.sqrnorm());
            if (!(t > 0.0) || !slide(v, towards, t))
                continue;
            m_mesh.set_point(v, best);
            ++moved;
        }
        return moved;
    }

    static Point faceNormal(const MeshT& mesh, typename MeshT::FaceHandle f)
    {
        auto fv = mesh.cfv_iter(f);
        const Point p0 = mesh.point(*fv++);
        const Point p1 = mesh.point(*fv++);
        const Point p2 = mesh.point(*fv);
        return (p1 - p0) % (p2 - p0);
    }

    // Whether a face points against the faces beside it: a fold, as the
    // simplifier's passes of independent collapses let through.
    bool isTurned(typename MeshT::FaceHandle f) const
    {
        Point beside(0, 0, 0);
        for (auto next : m_mesh.ff_range(f))
            beside += faceNormal(m_mesh, next);
        return beside.sqrnorm() > 0 && (faceNormal(m_mesh, f) | beside) < 0;
    }

private:
    bool isPinned(typename MeshT::VertexHandle v) const { return m_pinned && m_pinned(v); }

    // Whether `placed` is no farther from v than half its shortest edge: a
    // minimiser beyond that is one of a nearly flat quadric, not a better place.
    bool withinRing(typename MeshT::VertexHandle v, const Point& placed) const
    {
        const Point p = m_mesh.point(v);
        double shortest = std::numeric_limits<double>::max();
        for (auto w : m_mesh.vv_range(v))
            shortest = std::min(shortest, double((m_mesh.point(w) - p).sqrnorm()));
        return double((placed - p).sqrnorm()) <= 0.25 * shortest;
    }

    // Whether every face about v keeps its orientation within the allowed
    // angle with v at `placed`.
    bool keepsNormalsMoving(typename MeshT::VertexHandle v, const Point& placed) const
    {
        for (auto f : m_mesh.vf_range(v)) {
            Point before[3], after[3];
            int k = 0;
            for (auto corner : m_mesh.fv_range(f)) {
                before[k] = m_mesh.point(corner);
                after[k] = corner == v ? placed : before[k];
                ++k;
            }
            const auto n0 = (before[1] - before[0]) % (before[2] - before[0]);
            const auto n1 = (after[1] - after[0]) % (after[2] - after[0]);
            const double l0 = n0.norm(), l1 = n1.norm();
            if (!(l1 > 0.0) || (l0 > 0.0 && double(n0 | n1) < m_minCos * l0 * l1))
                return false;
        }
        return true;
    }

    // The place of the kept vertex and the quadric error there.
    double placement(const CollapseInfo& ci, Point& placed) const
    {
        const Quadric& q0 = m_mesh.property(m_quadrics, ci.v0);
        const Quadric& q1 = m_mesh.property(m_quadrics, ci.v1);
        Quadric q = q0;
        q += q1;
        const bool locked = m_mesh.status(ci.v1).locked() || m_mesh.is_boundary(ci.v0) || m_mesh.is_boundary(ci.v1);
        const bool slides = !locked && m_slides && m_slides(ci);
        if (locked || (!slides && isPinned(ci.v1))) {
            placed = ci.p1;
            return q(OpenMesh::vector_cast<OpenMesh::Vec3d>(ci.p1));
        }
        if (slides) {
            placed = leastOnEdge(q, ci.p1, ci.p0);
            return std::max(0.0, q(OpenMesh::vector_cast<OpenMesh::Vec3d>(placed)));
        }
        OpenMesh::Vec3d x;
        if (m_placement == EPlacement::AlongNormal) {
            placed = solveAlongNormal(q, ci.v1, x) ? OpenMesh::vector_cast<Point>(x) : ci.p1;
            return std::max(0.0, q(OpenMesh::vector_cast<OpenMesh::Vec3d>(placed)));
        }
        if (solve(q, x)) {
            placed = OpenMesh::vector_cast<Point>(x);
            return std::max(0.0, q(x));
        }
        double best = std::numeric_limits<double>::max();
        for (const Point& candidate : {ci.p1, ci.p0, Point((ci.p0 + ci.p1) * 0.5f)}) {
            const double error = q(OpenMesh::vector_cast<OpenMesh::Vec3d>(candidate));
            if (error < best) {
                best = error;
                placed = candidate;
            }
        }
        return std::max(0.0, best);
    }

    // The point of the segment from `from` to `to` where q is least.
    static Point leastOnEdge(const Quadric& q, const Point& from, const Point& to)
    {
        const OpenMesh::Vec3d p = OpenMesh::vector_cast<OpenMesh::Vec3d>(from);
        const OpenMesh::Vec3d d = OpenMesh::vector_cast<OpenMesh::Vec3d>(to) - p;
        // q(p + t d) = q(p) + 2 t d.(A p + b) + t^2 d.A d
        const OpenMesh::Vec3d ad(q.xx() * d[0] + q.xy() * d[1] + q.xz() * d[2],
                                 q.xy() * d[0] + q.yy() * d[1] + q.yz() * d[2],
                                 q.xz() * d[0] + q.yz() * d[1] + q.zz() * d[2]);
        const double curvature = ad | d;
        const double slope = (ad | p) + d[0] * q.xw() + d[1] * q.yw() + d[2] * q.zw();
        if (!(curvature > 0.0))
            return q(p) <= q(p + d) ? from : to;
        const double t = std::clamp(-slope / curvature, 0.0, 1.0);
        if (!std::isfinite(t) || t == 0.0)
            return from;
        return t == 1.0 ? to : OpenMesh::vector_cast<Point>(p + d * t);
    }

    // The minimiser of the quadric, when its 3 x 3 block is well conditioned.
    static bool solve(const Quadric& q, OpenMesh::Vec3d& x)
    {
        const double a = q.xx(), b = q.xy(), c = q.xz(), e = q.yy(), f = q.yz(), h = q.zz();
        const double c00 = e * h - f * f, c01 = c * f - b * h, c02 = b * f - c * e;
        const double det = a * c00 + b * c01 + c * c02;
        const double scale = a + e + h;
        if (!(scale > 0.0) || std::abs(det) <= 1e-10 * scale * scale * scale)
            return false;
        const double c11 = a * h - c * c, c12 = b * c - a * f, c22 = a * e - b * b;
        const OpenMesh::Vec3d rhs(-q.xw(), -q.yw(), -q.zw());
        x = OpenMesh::Vec3d(c00 * rhs[0] + c01 * rhs[1] + c02 * rhs[2], c01 * rhs[0] + c11 * rhs[1] + c12 * rhs[2],
                            c02 * rhs[0] + c12 * rhs[1] + c22 * rhs[2])
            / det;
        return std::isfinite(x[0]) && std::isfinite(x[1]) && std::isfinite(x[2]);
    }

    // The point of v's normal line where q is least, no farther from v than
    // half its shortest edge. The normal is the area-weighted one of its faces.
    bool solveAlongNormal(const Quadric& q, typename MeshT::VertexHandle v, OpenMesh::Vec3d& x) const
    {
        const OpenMesh::Vec3d p = OpenMesh::vector_cast<OpenMesh::Vec3d>(m_mesh.point(v));
        OpenMesh::Vec3d n(0, 0, 0);
        double shortest = std::numeric_limits<double>::max();
        for (auto h : m_mesh.voh_range(v)) {
            const OpenMesh::Vec3d e =
                OpenMesh::vector_cast<OpenMesh::Vec3d>(m_mesh.point(m_mesh.to_vertex_handle(h))) - p;
            shortest = std::min(shortest, e.sqrnorm());
            const auto next = m_mesh.next_halfedge_handle(m_mesh.opposite_halfedge_handle(h));
            if (m_mesh.is_boundary(m_mesh.opposite_halfedge_handle(h)))
                continue;
            const OpenMesh::Vec3d f =
                OpenMesh::vector_cast<OpenMesh::Vec3d>(m_mesh.point(m_mesh.to_vertex_handle(next))) - p;
            n += f % e;
        }
        const double length = n.norm();
        if (!(length > 0.0) || !(shortest > 0.0) || shortest == std::numeric_limits<double>::max())
            return false;
        n /= length;
        // q(p + t n) = q(p) + 2 t n.(A p + b) + t^2 n.A n
        const OpenMesh::Vec3d an(q.xx() * n[0] + q.xy() * n[1] + q.xz() * n[2],
                                 q.xy() * n[0] + q.yy() * n[1] + q.yz() * n[2],
                                 q.xz() * n[0] + q.yz() * n[1] + q.zz() * n[2]);
        const double curvature = an | n;
        const double scale = q.xx() + q.yy() + q.zz();
        if (!(scale > 0.0) || !(curvature > 1e-6 * scale))
            return false;
        const double slope = (an | p) + n[0] * q.xw() + n[1] * q.yw() + n[2] * q.zw();
        const double t = -slope / curvature;
        if (!std::isfinite(t) || t * t > 0.25 * shortest)
            return false;
        x = p + n * t;
        return true;
    }

    // Every face that stays around either vertex keeps its orientation within
    // the allowed angle with the kept vertex at `placed`.
    bool keepsNormals(const CollapseInfo& ci, const Point& placed) const
    {
        for (const auto v : {ci.v0, ci.v1}) {
            for (auto f : m_mesh.vf_range(v)) {
                if (f == ci.fl || f == ci.fr)
                    continue;
                Point before[3], after[3];
                int k = 0;
                for (auto corner : m_mesh.fv_range(f)) {
                    before[k] = m_mesh.point(corner);
                    after[k] = corner == ci.v0 || corner == ci.v1 ? placed : before[k];
                    ++k;
                }
                const auto n0 = (before[1] - before[0]) % (before[2] - before[0]);
                const auto n1 = (after[1] - after[0]) % (after[2] - after[0]);
                const double l0 = n0.norm(), l1 = n1.norm();
                if (!(l1 > 0.0))
                    return false;
                if (l0 > 0.0 && double(n0 | n1) < m_minCos * l0 * l1 && !(m_turnedMayTurn && isTurned(f)))
                    return false;
            }
        }
        return true;
    }

    MeshT& m_mesh;
    OpenMesh::VPropHandleT<Quadric> m_quadrics;
    double m_minCos = 0.5; // 60 degrees
    bool m_turnedMayTurn = false;
    EPlacement m_placement = EPlacement::Optimal;
    std::function<bool(typename MeshT::VertexHandle)> m_pinned;
    std::function<bool(const CollapseInfo&)> m_slides;
    std::vector<Quadric> m_initial;
    Point m_pending; // the kept vertex's place in the collapse under way
    double m_largestError = 0.0;
};

} // namespace Mavix::Graphics
