/*
 * Cleans plain mesh arrays in place, then turns them into a half-edge mesh. dropBadFaces compacts
 * the vertices, then filters the faces by their own corners and after that by conflicts with
 * earlier faces. assemble sizes the mesh, has MeshConnectivityBuilder link it and copies the
 * attributes in. The builder uses corner values as array indices without a range check, so the
 * range filter must precede both the conflict search and assemble.
 */
#include "package/MeshAssembler.h"

#include "package/MeshConnectivityBuilder.h"
#include "package/MeshStorage.h"

#include <cmath>

namespace Mavix::IO::Package {
namespace {

bool IsFinite(const OpenMesh::Vec3f& p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Removes non-finite vertices; faces are renumbered, and those using a removed vertex get an out-of-range index.
void RemoveNonFiniteVertices(MeshArrays& arrays)
{
    const uint32_t removed = UINT32_MAX;
    std::vector<uint32_t> renumber(arrays.positions.size());
    uint32_t kept = 0;
    for (size_t v = 0; v < arrays.positions.size(); ++v) {
        // kept never runs ahead of v, so values move down without overwriting any still to be
        // read: finite, NaN, finite gives 0, removed, 1, and vertex 2 moves to slot 1.
        renumber[v] = IsFinite(arrays.positions[v]) ? kept++ : removed;
        if (renumber[v] == removed)
            continue;
        arrays.positions[renumber[v]] = arrays.positions[v];
        if (!arrays.normals.empty())
            arrays.normals[renumber[v]] = arrays.normals[v];
        if (!arrays.colors.empty())
            arrays.colors[renumber[v]] = arrays.colors[v];
    }
    if (kept == arrays.positions.size())
        return;
    arrays.positions.resize(kept);
    if (!arrays.normals.empty())
        arrays.normals.resize(kept);
    if (!arrays.colors.empty())
        arrays.colors.resize(kept);
    for (uint32_t& corner : arrays.faces)
        corner = corner < renumber.size() ? renumber[corner] : removed;
}

template<class T>
void KeepFaces(std::vector<T>& values, const std::vector<bool>& keep, size_t perFace)
{
    if (values.empty())
        return;
    size_t out = 0;
    for (size_t f = 0; f < keep.size(); ++f) {
        if (!keep[f])
            continue;
        // With keep = {true, false, true} and perFace 3, values 6 to 8 move to 3 to 5 and the size
        // becomes 6.
        for (size_t k = 0; k < perFace; ++k)
            values[out * perFace + k] = values[f * perFace + k];
        ++out;
    }
    values.resize(out * perFace);
}

void KeepFaces(MeshArrays& arrays, const std::vector<bool>& keep)
{
    KeepFaces(arrays.faces, keep, 3);
    KeepFaces(arrays.uvs, keep, 3);
    KeepFaces(arrays.faceTextures, keep, 1);
}

} // namespace

uint64_t MeshAssembler::dropBadFaces(MeshArrays& arrays)
{
    RemoveNonFiniteVertices(arrays);
    // Removing vertices only renumbers corners, so the faces lost through them still count as
    // dropped.
    const uint64_t before = arrays.faces.size() / 3;
    const uint64_t vertices = arrays.positions.size();
    std::vector<bool> keep(before, true);
    for (uint64_t f = 0; f < before; ++f) {
        const uint32_t* c = &arrays.faces[3 * f];
        keep[f] = c[0] < vertices && c[1] < vertices && c[2] < vertices && c[0] != c[1] && c[1] != c[2] && c[0] != c[2];
    }
    KeepFaces(arrays, keep);
    const auto* corners = reinterpret_cast<const unsigned char*>(arrays.faces.data());
    // A face conflicts when it runs an edge in the same direction as an earlier face that stays:
    // of 0 1 2 and 0 1 3 the second goes. Counts too large for OpenMesh's int handles mark every
    // face.
    const std::vector<bool> conflicting =
        MeshConnectivityBuilder::conflictingFaces(corners, arrays.faces.size() / 3, vertices);
    std::vector<bool> joinable(conflicting.size());
    for (size_t f = 0; f < conflicting.size(); ++f)
        joinable[f] = !conflicting[f];
    KeepFaces(arrays, joinable);
    return before - arrays.faces.size() / 3;
}

bool MeshAssembler::assemble(const MeshArrays& arrays, ModelData& out)
{
    QvmTriMesh& mesh = out.mesh;
    MeshStorage::empty(mesh);
    const uint64_t vertices = arrays.positions.size();
    const uint64_t faces = arrays.faces.size() / 3;
    // No edges yet: the builder insists on these vertex and face counts and adds the edges once it
    // has counted them.
    mesh.resize(vertices, 0, faces);
    const auto* corners = reinterpret_cast<const unsigned char*>(arrays.faces.data());
    if (!MeshConnectivityBuilder::build(mesh, corners, faces, vertices))
        return false;
    mesh.property(mesh.points_pph()).data_vector() = arrays.positions;
    // An attribute array of any other length is treated as absent, and an empty mesh claims no
    // attributes.
    out.hasNormals = arrays.normals.size() == vertices && vertices > 0;
    out.hasColors = arrays.colors.size() == vertices && vertices > 0;
    out.hasUVs = arrays.uvs.size() == 3 * faces && faces > 0;
    MatchAttributeStorage(out);
    if (out.hasNormals)
        mesh.property(mesh.vertex_normals_pph()).data_vector() = arrays.normals;
    if (out.hasColors)
        mesh.property(mesh.vertex_colors_pph()).data_vector() = arrays.colors;
    const bool withTextures = arrays.faceTextures.size() == faces && mesh.has_face_texture_index();
    for (uint64_t f = 0; f < faces && (out.hasUVs || withTextures); ++f) {
        const OpenMesh::FaceHandle fh(static_cast<int>(f));
        // The builder stores the side from corner 2 to corner 0 as the face's halfedge, so the
        // walk reaches corners 0, 1, 2 in the order of uvs.
        OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(fh);
        for (uint64_t k = 0; k < 3 && out.hasUVs; ++k) {
            mesh.set_texcoord2D(h, arrays.uvs[3 * f + k]);
            h = mesh.next_halfedge_handle(h);
        }
        if (withTextures)
            mesh.set_texture_index(fh, arrays.faceTextures[f]);
    }
    return true;
}

} // namespace Mavix::IO::Package
