#pragma once

#include <OpenMesh/Tools/Decimater/ModBaseT.hh>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace Mavix::Graphics {

// Decimation constraint that keeps texture charts intact.
//
// Texture coordinates live on the corners (halfedges), so a vertex on a UV seam
// has one coordinate per chart. A collapse may only move a seam vertex along
// its seam (the collapsed edge is itself a seam edge and the vertex is an
// ordinary seam point, not a seam corner or junction); a vertex inside a chart
// may go anywhere. The surviving vertex keeps its coordinates (inside a chart
// it moves, if at all, only along its normal), so after the collapse every
// corner that now refers to it takes that vertex's coordinate in the corner's
// own chart. A surviving seam vertex that slides along the collapsed seam
// edge takes, on each side, the coordinate the same share of the way along
// that side's copy of the edge. A collapse that would turn a texture triangle
// over or leave it without area is refused, unless the triangle was so
// already. Mesh boundaries and changes of texture count as seams.
//
// Coordinates given per vertex that wrap around the model (the picture's
// right edge continuing at its left one, with no vertex doubled there) make
// a strip of faces that reach across the whole texture. Such a face shows
// the picture smeared however it is turned: it is no fold, and its
// orientation in the texture says nothing. An edge across the wrap is not
// collapsed, so no face beside the strip joins it.
template<class MeshT>
class ModUVSeamT : public OpenMesh::Decimater::ModBaseT<MeshT> {
public:
    DECIMATING_MODULE(ModUVSeamT, MeshT, UVSeam);

    using HalfedgeHandle = typename MeshT::HalfedgeHandle;
    using FaceHandle = typename MeshT::FaceHandle;
    using TexCoord = typename MeshT::TexCoord2D;
    using Point = typename MeshT::Point;

    explicit ModUVSeamT(MeshT& mesh) : Base(mesh, true), m_mesh(mesh) {}

    // Where the kept vertex of a collapse goes (by default where it is). A
    // seam vertex that slides along the collapsed seam edge takes each
    // side's coordinate from the same place along that side's edge.
    void set_placement(std::function<Point(const CollapseInfo&)> placement) { m_placement = std::move(placement); }

    float collapse_priority(const CollapseInfo& ci) override
    {
        if (wrapsAcross(ci))
            return Base::ILLEGAL_COLLAPSE;
        const int degree = seamDegree(ci.v0);
        const bool slides = degree == 2 && isSeam(m_mesh.edge_handle(ci.v0v1));
        if (degree != 0 && !slides && !endsSeamInsideChart(ci, degree))
            return Base::ILLEGAL_COLLAPSE;
        return keepsTextureOrientation(ci, slideOf(ci)) ? Base::LEGAL_COLLAPSE : Base::ILLEGAL_COLLAPSE;
    }

    // Whether the kept vertex of a collapse may move along the collapsed
    // edge: both ends are ordinary points of one seam inside the mesh, and
    // the kept one has one coordinate on each side, so that both sides'
    // coordinates can follow it there.
    bool slidesAlongSeam(const CollapseInfo& ci) const
    {
        if (!ci.fl.is_valid() || !ci.fr.is_valid() || !isSeam(m_mesh.edge_handle(ci.v0v1)))
            return false;
        if (m_mesh.is_boundary(ci.v0) || m_mesh.is_boundary(ci.v1) || seamDegree(ci.v0) != 2 || seamDegree(ci.v1) != 2)
            return false;
        const HalfedgeHandle left = ci.v0v1, right = m_mesh.prev_halfedge_handle(ci.v1v0);
        return !sameUV(m_mesh.texcoord2D(left), m_mesh.texcoord2D(right))
               && m_mesh.texture_index(ci.fl) == m_mesh.texture_index(ci.fr);
    }

    // The two neighbours along its seam of a vertex the seam only passes
    // through, inside the mesh, with one coordinate on each side of the seam.
    bool seamNeighbours(typename MeshT::VertexHandle v, typename MeshT::VertexHandle& a,
                        typename MeshT::VertexHandle& b) const
    {
        if (m_mesh.is_boundary(v))
            return false;
        int found = 0;
        for (auto h : m_mesh.voh_range(v)) {
            if (!isSeam(m_mesh.edge_handle(h)))
                continue;
            if (++found > 2)
                return false;
            (found == 1 ? a : b) = m_mesh.to_vertex_handle(h);
        }
        return found == 2;
    }

    // Moves each side's coordinates of v's corners the share t of the way
    // along that side's copy of its seam edge to `towards`, as v moves along
    // the edge itself, unless a texture triangle about v would turn over or
    // lose its area. Returns whether they moved.
    bool slideCorners(typename MeshT::VertexHandle v, typename MeshT::VertexHandle towards, double t)
    {
        // Towards a seam's end or junction the two sides' copies of the edge
        // need not show the same points: at a pole each face has its own
        // coordinate for the one point.
        const HalfedgeHandle out = m_mesh.find_halfedge(v, towards);
        if (!out.is_valid() || m_mesh.is_boundary(m_mesh.edge_handle(out)) || !isSeam(m_mesh.edge_handle(out))
            || m_mesh.is_boundary(towards) || seamDegree(towards) != 2)
            return false;
        const HalfedgeHandle in = m_mesh.opposite_halfedge_handle(out);
        Slide slide;
        slide.moves = true;
        slide.fromLeft = m_mesh.texcoord2D(m_mesh.prev_halfedge_handle(out));
        slide.toLeft = along(slide.fromLeft, m_mesh.texcoord2D(out), t);
        slide.fromRight = m_mesh.texcoord2D(in);
        slide.toRight = along(slide.fromRight, m_mesh.texcoord2D(m_mesh.prev_halfedge_handle(in)), t);
        if (sameUV(slide.fromLeft, slide.fromRight))
            return false;
        for (auto h : m_mesh.vih_range(v)) {
            const TexCoord& uv = m_mesh.texcoord2D(h);
            if (!sameUV(uv, slide.fromLeft) && !sameUV(uv, slide.fromRight))
                return false;
            if (!keepsOrientation(m_mesh.face_handle(h), v, slide.map(uv)))
                return false;
        }
        for (auto h : m_mesh.vih_range(v))
            m_mesh.set_texcoord2D(h, slide.map(m_mesh.texcoord2D(h)));
        return true;
    }

    // Whether a seam, a boundary or a change of texture passes through or
    // ends at a vertex.
    bool isOnSeam(typename MeshT::VertexHandle v) const { return seamDegree(v) > 0; }

    // Whether three or more seams meet at v, or end there, as at a pole
    // whose faces each give it their own coordinate: no collapse ever
    // removes such a vertex.
    bool isJunction(typename MeshT::VertexHandle v) const { return seamDegree(v) > 2; }

    // Whether every corner at v has the same coordinate on the same texture
    // and v lies on no boundary: its place is shown by one point of one
    // chart, even where seams end at it.
    bool hasOneCoordinate(typename MeshT::VertexHandle v) const
    {
        if (m_mesh.is_boundary(v))
            return false;
        const HalfedgeHandle first = m_mesh.opposite_halfedge_handle(m_mesh.halfedge_handle(v));
        const TexCoord own = m_mesh.texcoord2D(first);
        const int texture = m_mesh.texture_index(m_mesh.face_handle(first));
        for (auto h : m_mesh.vih_range(v)) {
            if (!sameUV(m_mesh.texcoord2D(h), own) || m_mesh.texture_index(m_mesh.face_handle(h)) != texture)
                return false;
        }
        return true;
    }

    // Whether a face's texture triangle is turned over or has no area, as
    // against the faces beside it in its chart: it shows its picture mirrored
    // or smeared to a line. A face with no neighbour in its chart is taken
    // as it is.
    bool isTurnedInTexture(FaceHandle face) const
    {
        TexCoord corners[3];
        cornersOf(face, corners);
        if (spans(corners))
            return false;
        const double own = area(corners);
        double beside = 0.0;
        for (auto h : m_mesh.fh_range(face)) {
            const HalfedgeHandle across = m_mesh.opposite_halfedge_handle(h);
            if (m_mesh.is_boundary(across) || isSeam(m_mesh.edge_handle(h)))
                continue;
            TexCoord other[3];
            cornersOf(m_mesh.face_handle(across), other);
            if (!spans(other))
                beside += area(other);
        }
        if (beside == 0.0)
            return false;
        return beside > 0.0 ? !(own > 0.0) : !(own < 0.0);
    }

    // Moves the coordinate a face gives a corner, and with it that of every
    // corner at the vertex showing the same point of the same texture, the
    // least share of the way towards the mean of their neighbours'
    // coordinates (a sixteenth, an eighth or a quarter of the way) that leaves
    // none of those faces turned over or without area in the texture and
    // fewer about them so than before. The surface does not move: a fold
    // that no collapse or flip within the decimation's error takes away goes
    // by a small change of the picture about one vertex (on a seam, on one
    // side of it). Returns whether the coordinate moved.
    bool unfoldCorner(FaceHandle fold, typename MeshT::VertexHandle v)
    {
        if (m_mesh.is_boundary(v))
            return false;
        const TexCoord own = cornerUV(fold, v);
        const int texture = m_mesh.texture_index(fold);
        std::vector<HalfedgeHandle> fan;
        std::vector<FaceHandle> about;
        double u = 0.0, w = 0.0;
        int neighbours = 0;
        for (auto h : m_mesh.vih_range(v)) {
            const FaceHandle face = m_mesh.face_handle(h);
            if (!sameUV(m_mesh.texcoord2D(h), own) || m_mesh.texture_index(face) != texture)
                continue;
            fan.push_back(h);
            about.push_back(face);
            if (wraps(face))
                continue; // its corners lie across the picture
            const TexCoord& next = m_mesh.texcoord2D(m_mesh.next_halfedge_handle(h));
            u += double(next[0]);
            w += double(next[1]);
            ++neighbours;
        }
        if (neighbours == 0)
            return false;
        const TexCoord mean(float(u / neighbours), float(w / neighbours));
        std::vector<FaceHandle> near = about;
        for (const FaceHandle face : about) {
            for (auto across : m_mesh.ff_range(face)) {
                if (std::find(near.begin(), near.end(), across) == near.end())
                    near.push_back(across);
            }
        }
        const auto turned = [this](const std::vector<FaceHandle>& faces) {
            size_t count = 0;
            for (const FaceHandle face : faces)
                count += isTurnedInTexture(face) ? 1 : 0;
            return count;
        };
        const size_t before = turned(near);
        const auto setFan = [this, &fan](const TexCoord& uv) {
            for (const HalfedgeHandle h : fan)
                m_mesh.set_texcoord2D(h, uv);
        };
        for (double share = 1.0 / 16.0; share <= kLargestUnfold; share *= 2.0) {
            const TexCoord uv = along(own, mean, share);
            bool reaches = false;
            for (const FaceHandle face : about)
                reaches = reaches || (!wraps(face) && wraps(face, v, uv));
            if (reaches)
                continue;
            setFan(uv);
            if (turned(about) == 0 && turned(near) < before)
                return true;
            setFan(own);
        }
        return false;
    }

    void preprocess_collapse(const CollapseInfo& ci) override
    {
        m_pending.clear();
        recordFacesAroundKeptVertex(ci);
        recordFacesAroundRemovedVertex(ci, m_pending);
        const Slide slide = slideOf(ci);
        for (auto& entry : m_pending)
            entry.second = slide.map(entry.second);
        recordCornerHandedAcross(ci);
    }

    void postprocess_collapse(const CollapseInfo& ci) override
    {
        for (const auto& [face, uv] : m_pending) {
            if (m_mesh.status(face).deleted())
                continue;
            for (auto h : m_mesh.fh_range(face)) {
                if (m_mesh.to_vertex_handle(h) == ci.v1)
                    m_mesh.set_texcoord2D(h, uv);
            }
        }
        m_pending.clear();
        if (m_handedAcross.is_valid() && !m_mesh.status(m_mesh.face_handle(m_handedAcross)).deleted())
            m_mesh.set_texcoord2D(m_handedAcross, m_handedAcrossUV);
        m_handedAcross = HalfedgeHandle();
    }

private:
    // The coordinates the kept vertex's corners on each side of a seam take
    // when it slides along the collapsed edge; others keep theirs.
    struct Slide {
        bool moves = false;
        TexCoord fromLeft{0, 0}, toLeft{0, 0}, fromRight{0, 0}, toRight{0, 0};

        TexCoord map(const TexCoord& uv) const
        {
            if (!moves)
                return uv;
            if (sameUV(uv, fromLeft))
                return toLeft;
            return sameUV(uv, fromRight) ? toRight : uv;
        }
    };

    // Both sides' corners at the kept vertex go the same share of the way
    // along their own side's copy of the edge as the vertex goes along the
    // edge, so both still show the one point of the surface it moved to.
    Slide slideOf(const CollapseInfo& ci) const
    {
        Slide slide;
        if (!m_placement || !slidesAlongSeam(ci))
            return slide;
        const Point edge = ci.p0 - ci.p1;
        const double length = double(edge.sqrnorm());
        if (!(length > 0.0))
            return slide;
        const double t = std::clamp(double((m_placement(ci) - ci.p1) | edge) / length, 0.0, 1.0);
        if (!(t > 0.0))
            return slide;
        slide.moves = true;
        slide.fromLeft = m_mesh.texcoord2D(ci.v0v1);
        slide.toLeft = along(slide.fromLeft, m_mesh.texcoord2D(m_mesh.prev_halfedge_handle(ci.v0v1)), t);
        slide.fromRight = m_mesh.texcoord2D(m_mesh.prev_halfedge_handle(ci.v1v0));
        slide.toRight = along(slide.fromRight, m_mesh.texcoord2D(ci.v1v0), t);
        return slide;
    }

    // Whether two coordinates lie more than half the picture apart, in u or
    // in v: the corners of a face across a wrap.
    static bool farApart(const TexCoord& a, const TexCoord& b)
    {
        return std::abs(a[0] - b[0]) > kWrapSpan || std::abs(a[1] - b[1]) > kWrapSpan;
    }

    // Whether a face's texture triangle reaches across the wrap, with its
    // corner at `moved` taking `uv`.
    bool wraps(FaceHandle face, typename MeshT::VertexHandle moved, const TexCoord& uv) const
    {
        TexCoord corners[3];
        int k = 0;
        for (auto h : m_mesh.fh_range(face)) {
            corners[k] = m_mesh.to_vertex_handle(h) == moved ? uv : m_mesh.texcoord2D(h);
            if (++k == 3)
                break;
        }
        return farApart(corners[0], corners[1]) || farApart(corners[1], corners[2]) || farApart(corners[0], corners[2]);
    }
    bool wraps(FaceHandle face) const { return wraps(face, typename MeshT::VertexHandle(), TexCoord(0, 0)); }

    // Whether the collapsed edge reaches across the wrap on either side.
    bool wrapsAcross(const CollapseInfo& ci) const
    {
        if (ci.fl.is_valid()
            && farApart(m_mesh.texcoord2D(ci.v0v1), m_mesh.texcoord2D(m_mesh.prev_halfedge_handle(ci.v0v1))))
            return true;
        return ci.fr.is_valid()
               && farApart(m_mesh.texcoord2D(ci.v1v0), m_mesh.texcoord2D(m_mesh.prev_halfedge_handle(ci.v1v0)));
    }

    static TexCoord along(const TexCoord& from, const TexCoord& to, double t)
    {
        return TexCoord(float(double(from[0]) + t * double(to[0] - from[0])),
                        float(double(from[1]) + t * double(to[1] - from[1])));
    }

    static bool sameUV(const TexCoord& a, const TexCoord& b)
    {
        const float tolerance = 1e-6f;
        return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance;
    }

    bool isSeam(typename MeshT::EdgeHandle edge) const
    {
        if (m_mesh.is_boundary(edge))
            return true;
        const HalfedgeHandle h = m_mesh.halfedge_handle(edge, 0);
        const HalfedgeHandle o = m_mesh.halfedge_handle(edge, 1);
        if (m_mesh.texture_index(m_mesh.face_handle(h)) != m_mesh.texture_index(m_mesh.face_handle(o)))
            return true;
        // h ends where o starts and vice versa; the corner coordinates of both
        // ends must agree on the two sides.
        return !sameUV(m_mesh.texcoord2D(h), m_mesh.texcoord2D(m_mesh.prev_halfedge_handle(o)))
               || !sameUV(m_mesh.texcoord2D(o), m_mesh.texcoord2D(m_mesh.prev_halfedge_handle(h)));
    }

    int seamDegree(typename MeshT::VertexHandle v) const
    {
        int degree = 0;
        for (auto e : m_mesh.ve_range(v))
            degree += isSeam(e) ? 1 : 0;
        return degree;
    }

    // Whether v0 is where a seam ends inside a chart, as at the first ring
    // about a pole whose faces each give the pole its own coordinate: its one
    // seam edge has different coordinates on its two sides only at the far
    // end, every corner at v0 has the same one and the collapsed edge is not
    // a seam. Removing v0 then only moves the seam's end to v1, and every
    // corner at v0 takes v1's coordinate in that chart; without it the ring
    // keeps every vertex and the faces beyond it must be the longer.
    bool endsSeamInsideChart(const CollapseInfo& ci, int degree) const
    {
        return degree == 1 && !isSeam(m_mesh.edge_handle(ci.v0v1)) && hasOneCoordinate(ci.v0);
    }

    TexCoord cornerUV(FaceHandle face, typename MeshT::VertexHandle v) const
    {
        for (auto h : m_mesh.fh_range(face)) {
            if (m_mesh.to_vertex_handle(h) == v)
                return m_mesh.texcoord2D(h);
        }
        return TexCoord(0, 0);
    }

    void recordFacesAroundKeptVertex(const CollapseInfo& ci)
    {
        // The collapse may move halfedges from one face to another, so every
        // face at v1 is told its own coordinate again afterwards.
        for (auto face : m_mesh.vf_range(ci.v1)) {
            if (face != ci.fl && face != ci.fr)
                m_pending.emplace_back(face, cornerUV(face, ci.v1));
        }
    }

    // Twice the signed area of a face's texture triangle, with the corner at
    // `moved` taking `uv` instead of its own.
    double textureArea(FaceHandle face, typename MeshT::VertexHandle moved, const TexCoord& uv) const
    {
        TexCoord corners[3];
        int k = 0;
        for (auto h : m_mesh.fh_range(face)) {
            corners[k] = m_mesh.to_vertex_handle(h) == moved ? uv : m_mesh.texcoord2D(h);
            if (++k == 3)
                break;
        }
        const TexCoord a = corners[1] - corners[0], b = corners[2] - corners[0];
        return double(a[0]) * double(b[1]) - double(a[1]) * double(b[0]);
    }

    // Whether every face that keeps its corner at the removed vertex, now
    // with the kept vertex's coordinate, keeps its texture triangle's
    // orientation: a triangle turned over in the texture shows its picture
    // mirrored and overlaps its neighbours there, though the surface itself
    // may not fold.
    // When the kept vertex slides, the faces about it are checked with its
    // corners' new coordinates too.
    bool keepsTextureOrientation(const CollapseInfo& ci, const Slide& slide)
    {
        m_checked.clear();
        recordFacesAroundRemovedVertex(ci, m_checked);
        for (const auto& [face, uv] : m_checked) {
            if (!keepsOrientation(face, ci.v0, slide.map(uv)))
                return false;
        }
        if (!slide.moves)
            return true;
        for (auto face : m_mesh.vf_range(ci.v1)) {
            if (face != ci.fl && face != ci.fr && !keepsOrientation(face, ci.v1, slide.map(cornerUV(face, ci.v1))))
                return false;
        }
        return true;
    }

    // Whether a face's texture triangle keeps its orientation and some area
    // with the corner at `moved` taking `uv`. One already turned over or
    // without area against its chart's faces beside it may change: the
    // collapses that take such faces away change those about them too.
    bool keepsOrientation(FaceHandle face, typename MeshT::VertexHandle moved, const TexCoord& uv) const
    {
        // One walk about the face: this is asked of every face about every
        // collapse the decimater weighs.
        TexCoord before[3], after[3];
        int k = 0;
        for (auto h : m_mesh.fh_range(face)) {
            before[k] = m_mesh.texcoord2D(h);
            after[k] = m_mesh.to_vertex_handle(h) == moved ? uv : before[k];
            if (++k == 3)
                break;
        }
        if (spans(before))
            return true;
        if (spans(after))
            return false;
        const double own = area(before), changed = area(after);
        return (own > 0.0 ? changed > 0.0 : own < 0.0 ? changed < 0.0 : true) || isTurnedInTexture(face);
    }

    // The coordinates of a face's three corners.
    void cornersOf(FaceHandle face, TexCoord (&corners)[3]) const
    {
        int k = 0;
        for (auto h : m_mesh.fh_range(face)) {
            corners[k] = m_mesh.texcoord2D(h);
            if (++k == 3)
                break;
        }
    }

    // Whether a texture triangle reaches across the wrap.
    static bool spans(const TexCoord (&corners)[3])
    {
        return farApart(corners[0], corners[1]) || farApart(corners[1], corners[2]) || farApart(corners[0], corners[2]);
    }

    // Twice a texture triangle's signed area.
    static double area(const TexCoord (&corners)[3])
    {
        const TexCoord a = corners[1] - corners[0], b = corners[2] - corners[0];
        return double(a[0]) * double(b[1]) - double(a[1]) * double(b[0]);
    }

    void recordFacesAroundRemovedVertex(const CollapseInfo& ci, std::vector<std::pair<FaceHandle, TexCoord>>& pending)
    {
        const bool hasLeft = ci.fl.is_valid();
        const bool hasRight = ci.fr.is_valid();
        const TexCoord leftUV =
            hasLeft ? m_mesh.texcoord2D(ci.v0v1) : m_mesh.texcoord2D(m_mesh.prev_halfedge_handle(ci.v1v0));
        const TexCoord rightUV = hasRight ? m_mesh.texcoord2D(m_mesh.prev_halfedge_handle(ci.v1v0)) : leftUV;
        // Walk away from the collapsed edge on each side until a seam: the faces
        // passed lie in that side's chart.
        if (hasLeft) {
            HalfedgeHandle out = ci.v0v1;
            while (true) {
                const HalfedgeHandle incoming = m_mesh.prev_halfedge_handle(out);
                if (isSeam(m_mesh.edge_handle(incoming)))
                    break;
                out = m_mesh.opposite_halfedge_handle(incoming);
                if (out == ci.v0v1 || m_mesh.face_handle(out) == ci.fr)
                    break;
                pending.emplace_back(m_mesh.face_handle(out), leftUV);
            }
        }
        if (hasRight) {
            HalfedgeHandle out = m_mesh.next_halfedge_handle(ci.v1v0);
            while (true) {
                if (isSeam(m_mesh.edge_handle(out)))
                    break;
                out = m_mesh.next_halfedge_handle(m_mesh.opposite_halfedge_handle(out));
                const FaceHandle face = m_mesh.face_handle(out);
                if (face == ci.fr || face == ci.fl)
                    break;
                pending.emplace_back(face, rightUV);
            }
        }
    }

    // The collapse removes the left face's edge from vl to v0 and hands that
    // face's halfedge v1 -> vl to the face across the removed edge. Its corner
    // at vl must then be that face's own: across a seam the left face's
    // coordinate belongs to the other chart.
    void recordCornerHandedAcross(const CollapseInfo& ci)
    {
        m_handedAcross = HalfedgeHandle();
        if (!ci.fl.is_valid())
            return;
        const HalfedgeHandle across = m_mesh.opposite_halfedge_handle(m_mesh.prev_halfedge_handle(ci.v0v1));
        if (m_mesh.is_boundary(across))
            return;
        m_handedAcross = m_mesh.next_halfedge_handle(ci.v0v1);
        m_handedAcrossUV = m_mesh.texcoord2D(across);
    }

    // The largest share of the way to its neighbours' mean that a corner's
    // coordinate moves to clear a fold: a quarter of an edge or so, no more
    // than a collapse's kept vertex moves along its normal, so that the
    // picture about it shifts by less than the faces' own size.
    static constexpr double kLargestUnfold = 0.25;

    // More than half the picture: no face of a chart spans so much.
    static constexpr float kWrapSpan = 0.5f;

    MeshT& m_mesh;
    std::function<Point(const CollapseInfo&)> m_placement;
    std::vector<std::pair<FaceHandle, TexCoord>> m_pending;
    std::vector<std::pair<FaceHandle, TexCoord>> m_checked; // scratch of the orientation test
    HalfedgeHandle m_handedAcross;
    TexCoord m_handedAcrossUV{0, 0};
};

} // namespace Mavix::Graphics
