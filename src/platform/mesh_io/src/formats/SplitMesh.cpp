/*
 * Turns a mesh with texture coordinates per corner into flat arrays with one coordinate per
 * vertex. splitByCornerUVs walks the faces, reads each one through triangleCorners and looks its
 * corners up in a hash map from vertex and coordinate to output index.
 */
#include "formats/SplitMesh.h"

#include <cstring>
#include <unordered_map>

namespace Mavix::IO::Formats {

void triangleCorners(const QvmTriMesh& mesh, OpenMesh::FaceHandle face, std::array<int, 3>& vertices,
                     std::array<OpenMesh::Vec2f, 3>& uvs)
{
    size_t i = 0;
    const bool withUVs = mesh.has_halfedge_texcoords2D();
    for (const OpenMesh::HalfedgeHandle h : mesh.fh_range(face)) {
        // Corners past the third are ignored; a face with fewer would leave the remaining entries
        // as the caller passed them.
        if (i == 3)
            break;
        vertices[i] = mesh.to_vertex_handle(h).idx();
        uvs[i] = withUVs ? mesh.texcoord2D(h) : OpenMesh::Vec2f(0, 0);
        ++i;
    }
}

namespace {

struct CornerKey {
    int vertex;
    uint32_t u, v;
    // Coordinates compare by their bits, so 0 and -0 count as different, while a NaN matches
    // itself and does not add a vertex each time it is met.
    bool operator==(const CornerKey& o) const { return vertex == o.vertex && u == o.u && v == o.v; }
};

struct CornerKeyHash {
    size_t operator()(const CornerKey& k) const
    {
        uint64_t h = uint64_t(uint32_t(k.vertex)) * 0x9E3779B97F4A7C15ull;
        h ^= (uint64_t(k.u) << 32 | k.v) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        return size_t(h);
    }
};

} // namespace

SplitMesh splitByCornerUVs(const ModelData& model)
{
    const QvmTriMesh& mesh = model.mesh;
    SplitMesh split;
    split.triangles.reserve(mesh.n_faces());
    split.faceTextures.reserve(mesh.n_faces());
    std::unordered_map<CornerKey, int, CornerKeyHash> written;
    if (model.hasUVs)
        written.reserve(mesh.n_vertices() * 2);
    else {
        // Without UVs the indices stay the model's own, and vertices no face uses are kept; with
        // UVs only vertices met in a face are written.
        split.sourceVertex.resize(mesh.n_vertices());
        for (size_t v = 0; v < mesh.n_vertices(); ++v)
            split.sourceVertex[v] = int(v);
    }
    std::array<int, 3> vertices{};
    std::array<OpenMesh::Vec2f, 3> uvs;
    const bool withTextures = mesh.has_face_texture_index();
    for (const OpenMesh::FaceHandle f : mesh.faces()) {
        triangleCorners(mesh, f, vertices, uvs);
        std::array<int, 3> triangle = vertices;
        if (model.hasUVs) {
            for (size_t c = 0; c < 3; ++c) {
                CornerKey key{vertices[c], 0, 0};
                std::memcpy(&key.u, &uvs[c][0], 4);
                std::memcpy(&key.v, &uvs[c][1], 4);
                // The size is the next free index and is stored only for a new key. If vertex 5
                // comes with (0, 0), (1, 0) and (0, 0) again, it gets two entries, and the third
                // corner reuses the first.
                const auto inserted = written.emplace(key, int(split.sourceVertex.size()));
                if (inserted.second) {
                    split.sourceVertex.push_back(vertices[c]);
                    split.uvs.push_back(uvs[c]);
                }
                triangle[c] = inserted.first->second;
            }
        }
        split.triangles.push_back(triangle);
        split.faceTextures.push_back(withTextures ? mesh.texture_index(f) : -1);
    }
    return split;
}

} // namespace Mavix::IO::Formats
