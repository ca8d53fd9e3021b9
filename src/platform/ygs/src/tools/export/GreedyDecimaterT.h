#pragma once

#include <OpenMesh/Tools/Decimater/BaseDecimaterT.hh>
#include <OpenMesh/Tools/Decimater/DecimaterT.hh>
#include <OpenMesh/Tools/Utils/HeapT.hh>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

namespace Mavix::Graphics {

// The greedy decimater: collapses the edge of least error first, one at a
// time, and weighs again the collapses about each vertex a collapse moved.
// Its order and its tests are the general decimater's; two things differ.
// The heap of candidate collapses outlives a run, so that a run may stop at a
// face count, other code may change the mesh about a few vertices (which it
// names with `reweigh`), and the next run goes on from there without weighing
// the whole mesh again. And the topological test of a collapse compares the
// two one-rings directly, where the mesh's own looks up a property by name
// on every call, which cost half the time of weighing a collapse.
template<class MeshT>
class GreedyDecimaterT : public OpenMesh::Decimater::BaseDecimaterT<MeshT> {
public:
    using Base = OpenMesh::Decimater::BaseDecimaterT<MeshT>;
    using CollapseInfo = typename Base::CollapseInfo;
    using VertexHandle = typename MeshT::VertexHandle;
    using HalfedgeHandle = typename MeshT::HalfedgeHandle;

    explicit GreedyDecimaterT(MeshT& mesh) : Base(mesh), m_mesh(mesh)
    {
        m_mesh.add_property(m_target);
        m_mesh.add_property(m_priority);
        m_mesh.add_property(m_position);
    }
    ~GreedyDecimaterT() override
    {
        m_heap.reset();
        m_mesh.remove_property(m_target);
        m_mesh.remove_property(m_priority);
        m_mesh.remove_property(m_position);
    }

    // Collapses until no more than `faces` faces are left or no collapse is
    // allowed. The first run weighs every vertex; later ones only those
    // named since. Returns the number of collapses.
    size_t decimateToFaces(size_t faces)
    {
        if (!this->is_initialized())
            return 0;
        size_t left = 0;
        for (auto face : m_mesh.faces()) {
            (void)face;
            ++left;
        }
        if (left <= faces)
            return 0;
        prepareHeap();
        const bool updateNormals = m_mesh.has_face_normals();
        std::vector<VertexHandle> support;
        size_t collapses = 0;
        while (!m_heap->empty() && left > faces) {
            const VertexHandle vertex = m_heap->front();
            const HalfedgeHandle v0v1 = m_mesh.property(m_target, vertex);
            m_heap->pop_front();
            CollapseInfo ci(m_mesh, v0v1);
            if (!isLegal(ci))
                continue;
            support.clear();
            for (auto v : m_mesh.vv_range(ci.v0))
                support.push_back(v);
            ++collapses;
            left -= (m_mesh.is_boundary(ci.v0v1) || m_mesh.is_boundary(ci.v1v0)) ? 1 : 2;
            this->preprocess_collapse(ci);
            m_mesh.collapse(v0v1);
            if (updateNormals) {
                for (auto f : m_mesh.vf_range(ci.v1))
                    m_mesh.set_normal(f, m_mesh.calc_face_normal(f));
            }
            this->postprocess_collapse(ci);
            for (const VertexHandle v : support)
                heapVertex(v);
            if (!this->notify_observer(collapses))
                break;
        }
        return collapses;
    }

    // v, or the mesh about it, changed outside the decimater: its collapses
    // are weighed again before the next run (and dropped if v is gone).
    void reweigh(VertexHandle v) { m_stale.push_back(v); }

    // Whether the collapse keeps the mesh a manifold and the vertex may go:
    // the general decimater's test of legality.
    bool isLegal(const CollapseInfo& ci) const
    {
        if (m_mesh.status(ci.v0).locked() || !isCollapseOk(ci.v0v1))
            return false;
        if (ci.vl.is_valid() && ci.vr.is_valid() && m_mesh.find_halfedge(ci.vl, ci.vr).is_valid()
            && m_mesh.valence(ci.vl) == 3 && m_mesh.valence(ci.vr) == 3)
            return false;
        if (m_mesh.status(ci.v0).feature() && !m_mesh.status(m_mesh.edge_handle(ci.v0v1)).feature())
            return false;
        if (m_mesh.is_boundary(ci.v0) && (!m_mesh.is_boundary(ci.v1) || (ci.vl.is_valid() && ci.vr.is_valid())))
            return false;
        // At least two faces at v0.
        return m_mesh.cw_rotated_halfedge_handle(m_mesh.cw_rotated_halfedge_handle(ci.v0v1)) != ci.v0v1;
    }

    // The mesh's topological test of an edge collapse: nothing about it is
    // deleted, neither side face has two boundary edges, the two one-rings
    // share no vertex but the two across the edge, and an edge between two
    // boundary vertices is itself a boundary.
    bool isCollapseOk(HalfedgeHandle v0v1) const
    {
        if (m_mesh.status(m_mesh.edge_handle(v0v1)).deleted())
            return false;
        const HalfedgeHandle v1v0 = m_mesh.opposite_halfedge_handle(v0v1);
        const VertexHandle v0 = m_mesh.to_vertex_handle(v1v0), v1 = m_mesh.to_vertex_handle(v0v1);
        if (m_mesh.status(v0).deleted() || m_mesh.status(v1).deleted())
            return false;
        VertexHandle vl, vr;
        if (!m_mesh.is_boundary(v0v1)) {
            const HalfedgeHandle h1 = m_mesh.next_halfedge_handle(v0v1), h2 = m_mesh.next_halfedge_handle(h1);
            vl = m_mesh.to_vertex_handle(h1);
            if (m_mesh.is_boundary(m_mesh.opposite_halfedge_handle(h1))
                && m_mesh.is_boundary(m_mesh.opposite_halfedge_handle(h2)))
                return false;
        }
        if (!m_mesh.is_boundary(v1v0)) {
            const HalfedgeHandle h1 = m_mesh.next_halfedge_handle(v1v0), h2 = m_mesh.next_halfedge_handle(h1);
            vr = m_mesh.to_vertex_handle(h1);
            if (m_mesh.is_boundary(m_mesh.opposite_halfedge_handle(h1))
                && m_mesh.is_boundary(m_mesh.opposite_halfedge_handle(h2)))
                return false;
        }
        if (vl == vr)
            return false;
        std::array<VertexHandle, kRingOnStack> ring;
        std::vector<VertexHandle> longRing;
        size_t n = 0;
        for (auto v : m_mesh.vv_range(v1)) {
            if (n < ring.size())
                ring[n] = v;
            else
                longRing.push_back(v);
            ++n;
        }
        const auto inRing = [&](VertexHandle v) {
            const auto end = ring.begin() + std::min(n, ring.size());
            return std::find(ring.begin(), end, v) != end
                   || std::find(longRing.begin(), longRing.end(), v) != longRing.end();
        };
        for (auto v : m_mesh.vv_range(v0)) {
            if (v != vl && v != vr && inRing(v))
                return false;
        }
        return !(m_mesh.is_boundary(v0) && m_mesh.is_boundary(v1) && !m_mesh.is_boundary(v0v1)
                 && !m_mesh.is_boundary(v1v0));
    }

private:
    using HeapInterface = typename OpenMesh::Decimater::DecimaterT<MeshT>::HeapInterface;
    using Heap = OpenMesh::Utils::HeapT<VertexHandle, HeapInterface>;
    static constexpr size_t kRingOnStack = 32;

    void prepareHeap()
    {
        if (!m_heap) {
            m_heap = std::make_unique<Heap>(HeapInterface(m_mesh, m_priority, m_position));
            m_heap->reserve(m_mesh.n_vertices());
            for (auto v : m_mesh.all_vertices()) {
                m_heap->reset_heap_position(v);
                if (!m_mesh.status(v).deleted())
                    heapVertex(v);
            }
            m_stale.clear();
            return;
        }
        for (const VertexHandle v : m_stale) {
            if (!m_mesh.status(v).deleted())
                heapVertex(v);
            else if (m_heap->is_stored(v))
                m_heap->remove(v);
        }
        m_stale.clear();
    }

    // Puts v on the heap with its collapse of least error, or takes it off
    // when none is allowed.
    void heapVertex(VertexHandle v)
    {
        float best = std::numeric_limits<float>::max();
        HalfedgeHandle target;
        for (auto h : m_mesh.voh_range(v)) {
            const CollapseInfo ci(m_mesh, h);
            if (!isLegal(ci))
                continue;
            const float priority = this->collapse_priority(ci);
            if (priority >= 0.0f && priority < best) {
                best = priority;
                target = h;
            }
        }
        m_mesh.property(m_target, v) = target;
        if (target.is_valid()) {
            m_mesh.property(m_priority, v) = best;
            if (m_heap->is_stored(v))
                m_heap->update(v);
            else
                m_heap->insert(v);
        } else {
            if (m_heap->is_stored(v))
                m_heap->remove(v);
            m_mesh.property(m_priority, v) = -1.0f;
        }
    }

    MeshT& m_mesh;
    OpenMesh::VPropHandleT<HalfedgeHandle> m_target;
    OpenMesh::VPropHandleT<float> m_priority;
    OpenMesh::VPropHandleT<int> m_position;
    std::unique_ptr<Heap> m_heap;
    std::vector<VertexHandle> m_stale;
};

} // namespace Mavix::Graphics
