/*
 * Keeps a mesh's OpenMesh property storage in step with the flags of its ModelData.
 * MatchAttributeStorage requests or releases storage, the two predicates only compare, and
 * ComputeVertexNormals raises a flag and fills its storage with the help of a ScopedFaceNormals.
 * Set the flags and the texture list before matching, since both decide what is kept.
 */
#include "package/ParallelFor.h"

#include <Mavix/IO/ModelData.h>

#include <algorithm>

namespace Mavix::IO {
namespace {

// Requests are counted; a flag that says absent means no holder is left.
template<class Has, class Release>
void ReleaseAll(Has has, Release release)
{
    // A property requested twice stays present after one release, so a single call would not be
    // enough.
    while (has())
        release();
}

// In slices: a large mesh's arrays fill at the speed of its threads.
template<class Handle, class T>
void Fill(QvmTriMesh& mesh, Handle handle, const T& value)
{
    // The slices cover disjoint ranges of a vector whose size is already fixed, so the threads
    // need no lock.
    auto& values = mesh.property(handle).data_vector();
    Package::ParallelFor(values.size(), uint64_t(1) << 16, [&](uint64_t begin, uint64_t end, unsigned) {
        std::fill(values.begin() + ptrdiff_t(begin), values.begin() + ptrdiff_t(end), value);
    });
}

} // namespace

bool WantsTextureIndices(const ModelData& data)
{
    return data.hasUVs || !data.textures.empty();
}

void MatchAttributeStorage(ModelData& data)
{
    QvmTriMesh& mesh = data.mesh;
    // Only a fresh request is filled, because its vectors start uninitialised; storage that was
    // already there keeps its values.
    if (data.hasNormals && !mesh.has_vertex_normals()) {
        mesh.request_vertex_normals();
        Fill(mesh, mesh.vertex_normals_pph(), OpenMesh::Vec3f(0, 0, 0));
    } else if (!data.hasNormals) {
        ReleaseAll([&] { return mesh.has_vertex_normals(); }, [&] { mesh.release_vertex_normals(); });
    }
    if (data.hasColors && !mesh.has_vertex_colors()) {
        mesh.request_vertex_colors();
        Fill(mesh, mesh.vertex_colors_pph(), OpenMesh::Vec4uc(255, 255, 255, 255));
    } else if (!data.hasColors) {
        ReleaseAll([&] { return mesh.has_vertex_colors(); }, [&] { mesh.release_vertex_colors(); });
    }
    if (data.hasUVs && !mesh.has_halfedge_texcoords2D()) {
        mesh.request_halfedge_texcoords2D();
        Fill(mesh, mesh.halfedge_texcoords2D_pph(), OpenMesh::Vec2f(0, 0));
    } else if (!data.hasUVs) {
        ReleaseAll([&] { return mesh.has_halfedge_texcoords2D(); }, [&] { mesh.release_halfedge_texcoords2D(); });
    }
    if (WantsTextureIndices(data) && !mesh.has_face_texture_index()) {
        mesh.request_face_texture_index();
        Fill(mesh, mesh.face_texture_index_pph(), -1);
    } else if (!WantsTextureIndices(data)) {
        ReleaseAll([&] { return mesh.has_face_texture_index(); }, [&] { mesh.release_face_texture_index(); });
    }
    // This drops outstanding requests too, so call it outside the lifetime of any
    // ScopedFaceNormals on the same mesh.
    ReleaseAll([&] { return mesh.has_face_normals(); }, [&] { mesh.release_face_normals(); });
}

bool AttributeStorageMatches(const ModelData& data)
{
    const QvmTriMesh& mesh = data.mesh;
    return mesh.has_vertex_normals() == data.hasNormals && mesh.has_vertex_colors() == data.hasColors
           && mesh.has_halfedge_texcoords2D() == data.hasUVs
           && mesh.has_face_texture_index() == WantsTextureIndices(data) && !mesh.has_face_normals();
}

bool AttributesReadable(const ModelData& data)
{
    const QvmTriMesh& mesh = data.mesh;
    // Each pair reads as "flag implies storage"; unlike AttributeStorageMatches, a cleared flag
    // accepts either state.
    return (!data.hasNormals || mesh.has_vertex_normals()) && (!data.hasColors || mesh.has_vertex_colors())
           && (!data.hasUVs || mesh.has_halfedge_texcoords2D())
           && (!WantsTextureIndices(data) || mesh.has_face_texture_index());
}

void ComputeVertexNormals(ModelData& data)
{
    data.hasNormals = true;
    // Requesting only when absent keeps the request count from growing with each call.
    if (!data.mesh.has_vertex_normals())
        data.mesh.request_vertex_normals();
    // Must come before the update below, which averages the face normals held here.
    const ScopedFaceNormals faceNormals(data.mesh);
    data.mesh.update_vertex_normals();
}

ScopedFaceNormals::ScopedFaceNormals(QvmTriMesh& mesh) : m_mesh(mesh)
{
    m_mesh.request_face_normals();
    m_mesh.update_face_normals();
}

ScopedFaceNormals::~ScopedFaceNormals()
{
    m_mesh.release_face_normals();
}

} // namespace Mavix::IO
