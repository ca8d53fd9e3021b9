#include "formats/MeshTriangles.h"

#include "package/ParallelFor.h"

namespace Mavix::IO::Formats {

namespace {

// Below this many items a thread costs more than it saves.
constexpr uint64_t kItemsPerSlice = 1 << 14;

} // namespace

LiveFaces::LiveFaces(const QvmTriMesh& mesh)
{
    // The range skips deleted and hidden faces; most meshes have none.
    bool anySkipped = false;
    if (mesh.has_face_status())
        for (size_t f = 0; f < mesh.n_faces() && !anySkipped; ++f) {
            const OpenMesh::Attributes::StatusInfo& status = mesh.status(OpenMesh::FaceHandle(int(f)));
            anySkipped = status.deleted() || status.hidden();
        }
    if (!anySkipped) {
        m_count = mesh.n_faces();
        return;
    }
    m_live.reserve(mesh.n_faces());
    for (const OpenMesh::FaceHandle f : mesh.faces())
        m_live.push_back(f.idx());
    m_count = m_live.size();
}

void ForEachSlice(size_t count, const std::function<void(size_t begin, size_t end)>& body)
{
    Package::ParallelFor(count, kItemsPerSlice,
                         [&body](uint64_t begin, uint64_t end, unsigned) { body(size_t(begin), size_t(end)); });
}

} // namespace Mavix::IO::Formats
