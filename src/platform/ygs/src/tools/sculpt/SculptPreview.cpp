#include "SculptPreview.h"

#include "model/ModelHolder.h"

#include <Mavix/Graphics/QvmModel.h>

#include <mutex>

namespace Mavix::Graphics {

void SculptPreview::show(QvmModel& model, const SculptStroke& stroke, const std::vector<uint32_t>& moved,
                         const IO::ModelData* original)
{
    const std::shared_ptr<ModelHolder> holder = model.holder();
    const IO::QvmTriMesh& source = stroke.current().mesh;
    std::vector<uint32_t> changed = VerticesAround(source, moved);
    uint64_t before = 0;
    bool inPlace = false;
    bool onlyChanged = false;
    {
        std::unique_lock<std::shared_mutex> lock(holder->mutex);
        before = holder->version.load();
        // Anyone else's swap (undo, another tool) makes the copy stale.
        inPlace = m_copy && holder->data == m_copy && m_copy->mesh.n_vertices() == source.n_vertices();
        if (inPlace) {
            IO::QvmTriMesh& target = m_copy->mesh;
            const bool normals = m_copy->hasNormals && target.has_vertex_normals() && source.has_vertex_normals();
            for (uint32_t v : changed) {
                const IO::QvmTriMesh::VertexHandle handle{int(v)};
                target.set_point(handle, source.point(handle));
                if (normals)
                    target.set_normal(handle, source.normal(handle));
            }
        }
        // A fresh copy differs from the data shown only around this dab when
        // that data is the stroke's original and the dab is its first move.
        onlyChanged = inPlace || (holder->data.get() == original && stroke.movedCount() == moved.size());
    }
    if (!inPlace)
        m_copy = std::make_shared<IO::ModelData>(stroke.current());
    // Announces the change and moves the version on.
    model.replaceData(m_copy);
    if (!onlyChanged)
        return;
    std::unique_lock<std::shared_mutex> lock(holder->mutex);
    if (holder->data != m_copy || holder->version.load() != before + 1)
        return; // changed meanwhile: the renderer uploads the whole mesh
    holder->moved.fromVersion = before;
    holder->moved.toVersion = before + 1;
    holder->moved.vertices = std::move(changed);
}

} // namespace Mavix::Graphics
