#pragma once

#include <Mavix/IO/ModelData.h>

#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace Mavix::IO::Formats {

// The faces a writer goes through, those of mesh.faces() in its order: every
// face index while none is deleted or hidden, else the list of the others.
class LiveFaces {
public:
    explicit LiveFaces(const QvmTriMesh& mesh);

    size_t size() const { return m_count; }
    OpenMesh::FaceHandle operator[](size_t i) const
    {
        return OpenMesh::FaceHandle(m_live.empty() ? int(i) : m_live[i]);
    }

private:
    size_t m_count = 0;
    std::vector<int> m_live; // empty while every face is written
};

// A triangle's vertices in winding order, from the corner its halfedge leads
// into, as the face's halfedge circulator gives them.
inline std::array<int, 3> triangleVertices(const QvmTriMesh& mesh, OpenMesh::FaceHandle face)
{
    const OpenMesh::HalfedgeHandle h0 = mesh.halfedge_handle(face);
    const OpenMesh::HalfedgeHandle h1 = mesh.next_halfedge_handle(h0);
    const OpenMesh::HalfedgeHandle h2 = mesh.next_halfedge_handle(h1);
    return {mesh.to_vertex_handle(h0).idx(), mesh.to_vertex_handle(h1).idx(), mesh.to_vertex_handle(h2).idx()};
}

// Little-endian stores into a buffer the writer has sized beforehand.
inline char* putLittle32(char* at, uint32_t value)
{
    qToLittleEndian<quint32>(value, at);
    return at + 4;
}
inline char* putFloat(char* at, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return putLittle32(at, bits);
}

// Runs body(begin, end) over slices of [0, count) on several threads; the
// slices are contiguous, so each can fill its own part of a buffer.
void ForEachSlice(size_t count, const std::function<void(size_t begin, size_t end)>& body);

} // namespace Mavix::IO::Formats
