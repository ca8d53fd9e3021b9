/*
 * Flattens a model's half-edge mesh into plain arrays for vertex and index buffers, and sorts its
 * faces into runs of one texture. BuildMeshArrays first copies the vertex attributes, so that
 * drawn vertex i is mesh vertex i, then walks the faces to record three corners each. With texture
 * coordinates, CornerVertices appends copies behind the mesh's own vertices, so the attributes
 * must be filled before the walk. GroupFacesByTexture reads only faceCorners and faceTexture and
 * can run again on the same arrays with another filter.
 */
#include "render/MeshArrays.h"

#include "model/VertexNormals.h"
#include "pick/Parallel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace Mavix::Graphics {

namespace {

using IO::QvmTriMesh;

// Differs from -1, which is a drawn face without texture. A face keeps this value when the walk
// finds fewer than three corners.
constexpr int32_t kFaceNotDrawn = -2;

// Splits a vertex once per distinct corner UV; alternates[v] chains the copies.
class CornerVertices {
public:
    CornerVertices(const QvmTriMesh& mesh, MeshArrays& out) : m_out(out)
    {
        m_next.assign(mesh.n_vertices(), kNone);
        m_assigned.assign(mesh.n_vertices(), false);
    }

    // The first UV takes the mesh vertex itself; another UV walks the chain and goes at its end.
    // For vertex 5 of 10, the UVs A, B, A, C give 5, 10, 5, 11, and the chain runs 5, 10, 11.
    uint32_t vertexFor(QvmTriMesh::VertexHandle v, const OpenMesh::Vec2f& uv)
    {
        const uint32_t first = uint32_t(v.idx());
        // The flag tells a UV that was set from the zeros uvs starts with. By comparison alone, a
        // first UV other than (0, 0) would split the vertex for nothing.
        if (!m_assigned[first]) {
            m_assigned[first] = true;
            setUV(first, uv);
            return first;
        }
        uint32_t at = first;
        while (true) {
            if (sameUV(at, uv))
                return at;
            // m_next grows only when a copy gets a successor, so an index past its end is the last
            // of its chain.
            const uint32_t next = at < m_next.size() ? m_next[at] : kNone;
            if (next == kNone)
                break;
            at = next;
        }
        const uint32_t copy = appendCopy(first);
        setUV(copy, uv);
        if (at >= m_next.size())
            m_next.resize(size_t(at) + 1, kNone);
        m_next[at] = copy;
        return copy;
    }

private:
    static constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

    bool sameUV(uint32_t vertex, const OpenMesh::Vec2f& uv) const
    {
        return m_out.uvs[2 * size_t(vertex)] == uv[0] && m_out.uvs[2 * size_t(vertex) + 1] == uv[1];
    }
    void setUV(uint32_t vertex, const OpenMesh::Vec2f& uv)
    {
        m_out.uvs[2 * size_t(vertex)] = uv[0];
        m_out.uvs[2 * size_t(vertex) + 1] = uv[1];
    }
    uint32_t appendCopy(uint32_t source)
    {
        // Taken before the pushes below, because vertexCount follows the size of positions.
        const uint32_t copy = uint32_t(m_out.vertexCount());
        auto duplicate = [source](auto& values, size_t stride) {
            for (size_t k = 0; k < stride; ++k)
                values.push_back(values[source * stride + k]);
        };
        duplicate(m_out.positions, 3);
        duplicate(m_out.normals, 3);
        if (!m_out.colors.empty())
            duplicate(m_out.colors, 4);
        m_out.uvs.push_back(0.0f);
        m_out.uvs.push_back(0.0f);
        // Copies the source's entry, so a split vertex still leads back to its mesh vertex.
        m_out.meshVertex.push_back(m_out.meshVertex[source]);
        return copy;
    }

    MeshArrays& m_out;
    std::vector<uint32_t> m_next;
    std::vector<bool> m_assigned;
};

void FillVertexAttributes(const IO::ModelData& data, MeshArrays& out)
{
    const QvmTriMesh& mesh = data.mesh;
    const size_t count = mesh.n_vertices();
    out.positions.resize(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const auto& p = mesh.point(QvmTriMesh::VertexHandle(int(i)));
        std::copy(p.data(), p.data() + 3, out.positions.begin() + std::ptrdiff_t(3 * i));
    }
    out.hasMeshNormals = data.hasNormals && mesh.has_vertex_normals();
    if (out.hasMeshNormals) {
        out.normals.resize(count * 3);
        for (size_t i = 0; i < count; ++i) {
            const auto& n = mesh.normal(QvmTriMesh::VertexHandle(int(i)));
            std::copy(n.data(), n.data() + 3, out.normals.begin() + std::ptrdiff_t(3 * i));
        }
    } else {
        // appendCopy copies three normals without a test, so the array has to be filled in this
        // case too.
        AreaWeightedVertexNormals(mesh, out.normals);
    }
    if (data.hasColors && mesh.has_vertex_colors()) {
        out.colors.resize(count * 4);
        for (size_t i = 0; i < count; ++i) {
            const auto& c = mesh.color(QvmTriMesh::VertexHandle(int(i)));
            std::copy(c.data(), c.data() + 4, out.colors.begin() + std::ptrdiff_t(4 * i));
        }
    }
    out.meshVertex.resize(count);
    for (size_t i = 0; i < count; ++i)
        out.meshVertex[i] = uint32_t(i);
}

} // namespace

bool BuildMeshArrays(const IO::ModelData& data, MeshArrays& out)
{
    out = MeshArrays();
    const QvmTriMesh& mesh = data.mesh;
    // Corner splitting can at most triple the vertices; all must fit 32-bit indices.
    constexpr size_t kMaxElements = std::numeric_limits<uint32_t>::max() / 4;
    // The limit n also bounds the indices: n vertices and one copy for each of 3n corners make at
    // most 4 * 1,073,741,823 = 4,294,967,292, below kNone.
    if (mesh.n_vertices() > kMaxElements || mesh.n_faces() > kMaxElements)
        return false;

    FillVertexAttributes(data, out);
    const bool withUVs = data.hasUVs && mesh.has_halfedge_texcoords2D();
    if (withUVs)
        out.uvs.assign(mesh.n_vertices() * 2, 0.0f);
    CornerVertices corners(mesh, out);

    const size_t faceCount = mesh.n_faces();
    out.faceCorners.assign(faceCount * 3, 0);
    out.faceTexture.assign(faceCount, kFaceNotDrawn);
    const bool withTextureIndex = mesh.has_face_texture_index();
    // Returns false for a face of more than three corners.
    auto fillFace = [&](QvmTriMesh::FaceHandle f, auto&& cornerVertex) {
        const size_t face = size_t(f.idx());
        uint32_t corner[3];
        int k = 0;
        for (auto h : mesh.fh_range(f)) {
            if (k == 3)
                return false;
            corner[k++] = cornerVertex(h);
        }
        // Too few corners is no failure: the face keeps kFaceNotDrawn and its zero corners.
        if (k != 3)
            return true;
        std::copy(corner, corner + 3, out.faceCorners.begin() + std::ptrdiff_t(3 * face));
        const int texture = withTextureIndex ? mesh.texture_index(f) : -1;
        // A texture index past the model's list counts as untextured, so a value of 0 or more in
        // faceTexture is a valid index into data.textures.
        const bool textured = withUVs && texture >= 0 && size_t(texture) < data.textures.size();
        out.faceTexture[face] = textured ? texture : -1;
        return true;
    };
    std::atomic<bool> triangular{true};
    if (withUVs) {
        // Splitting vertices at UV seams appends copies: one face after the other.
        for (auto f : mesh.faces())
            if (!fillFace(f, [&](QvmTriMesh::HalfedgeHandle h) {
                    return corners.vertexFor(mesh.to_vertex_handle(h), mesh.texcoord2D(h));
                })) {
                triangular = false;
                break;
            }
    } else {
        // Here no array grows and a face writes only its own entries, so blocks of faces can run
        // side by side. They share just the flag, which makes the others stop at their next face.
        ParallelFor(faceCount, 8192, [&](size_t begin, size_t end) {
            for (size_t face = begin; face != end && triangular; ++face)
                if (!fillFace(QvmTriMesh::FaceHandle(int(face)), [&mesh](QvmTriMesh::HalfedgeHandle h) {
                        return uint32_t(mesh.to_vertex_handle(h).idx());
                    }))
                    triangular = false;
        });
    }
    if (!triangular) {
        out = MeshArrays();
        return false;
    }
    return true;
}

void GroupFacesByTexture(const MeshArrays& arrays, const std::vector<bool>& keep, std::vector<uint32_t>& indices,
                         std::vector<TextureRange>& ranges)
{
    indices.clear();
    ranges.clear();
    const size_t faceCount = arrays.faceCount();
    const bool filtered = !keep.empty();
    // Faces in texture order, each texture's faces in mesh order: a counting
    // sort over the texture indices (-1 for untextured), linear in the faces.
    auto drawn = [&](size_t face) {
        // A keep shorter than the mesh hides the faces past its end.
        return arrays.faceTexture[face] != kFaceNotDrawn && (!filtered || (face < keep.size() && keep[face]));
    };
    int32_t maxTexture = -1;
    for (size_t face = 0; face < faceCount; ++face)
        if (drawn(face))
            maxTexture = std::max(maxTexture, arrays.faceTexture[face]);
    std::vector<size_t> start(size_t(maxTexture) + 3, 0); // bucket t + 1 holds texture t
    // Counted one slot above the bucket, so that after the running sum start[t + 1] is where
    // texture t begins. Textures 0, -1, 0 give the counts 0, 1, 2, the sums 0, 1, 3 and the face
    // order 1, 0, 2.
    for (size_t face = 0; face < faceCount; ++face)
        if (drawn(face))
            ++start[size_t(arrays.faceTexture[face] + 2)];
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    std::vector<uint32_t> order(start.back());
    for (size_t face = 0; face < faceCount; ++face)
        if (drawn(face))
            order[start[size_t(arrays.faceTexture[face] + 1)]++] = uint32_t(face);
    indices.reserve(order.size() * 3);
    // Sorted faces open one range per texture: the example above gives {-1, 0, 3} and {0, 3, 6}.
    for (uint32_t face : order) {
        const int32_t texture = arrays.faceTexture[face];
        if (ranges.empty() || ranges.back().texture != texture)
            ranges.push_back({texture, uint32_t(indices.size()), 0});
        for (int k = 0; k < 3; ++k)
            indices.push_back(arrays.faceCorners[3 * size_t(face) + size_t(k)]);
        ranges.back().indexCount += 3;
    }
}

} // namespace Mavix::Graphics
