#pragma once

#include <OpenMesh/Tools/Decimater/ModBaseT.hh>

#include <cmath>
#include <utility>
#include <vector>

namespace Mavix::Graphics {

// Decimation constraint that keeps texture charts intact.
//
// Texture coordinates live on the corners (halfedges), so a vertex on a UV seam
// has one coordinate per chart. A collapse may only move a seam vertex along
// its seam (the collapsed edge is itself a seam edge and the vertex is an
// ordinary seam point, not a seam corner or junction); a vertex inside a chart
// may go anywhere. The surviving vertex keeps its place, so after the collapse
// every corner that now refers to it takes that vertex's coordinate in the
// corner's own chart. Mesh boundaries and changes of texture count as seams.
template<class MeshT>
class ModUVSeamT : public OpenMesh::Decimater::ModBaseT<MeshT> {
public:
    DECIMATING_MODULE(ModUVSeamT, MeshT, UVSeam);

    explicit ModUVSeamT(MeshT& mesh) : Base(mesh, true), m_mesh(mesh) {}

    // Seam vertices stay where they are; only vertices inside a chart go.
    void set_seams_fixed(bool fixed) { m_seamsFixed = fixed; }

    float collapse_priority(const CollapseInfo& ci) override
    {
        const int degree = seamDegree(ci.v0);
        if (degree == 0)
            return Base::LEGAL_COLLAPSE;
        if (!m_seamsFixed && degree == 2 && isSeam(m_mesh.edge_handle(ci.v0v1)))
            return Base::LEGAL_COLLAPSE;
        return Base::ILLEGAL_COLLAPSE;
    }

    void preprocess_collapse(const CollapseInfo& ci) override
    {
        m_pending.clear();
        recordFacesAroundKeptVertex(ci);
        recordFacesAroundRemovedVertex(ci);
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
    using HalfedgeHandle = typename MeshT::HalfedgeHandle;
    using FaceHandle = typename MeshT::FaceHandle;
    using TexCoord = typename MeshT::TexCoord2D;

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

    void recordFacesAroundRemovedVertex(const CollapseInfo& ci)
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
                m_pending.emplace_back(m_mesh.face_handle(out), leftUV);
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
                m_pending.emplace_back(face, rightUV);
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

    MeshT& m_mesh;
    bool m_seamsFixed = false;
    std::vector<std::pair<FaceHandle, TexCoord>> m_pending;
    HalfedgeHandle m_handedAcross;
    TexCoord m_handedAcrossUV{0, 0};
};

} // namespace Mavix::Graphics
