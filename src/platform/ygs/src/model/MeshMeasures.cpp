#include "model/ModelHolder.h"
#include "tools/defect/MeshTopology.h"

#include <Mavix/Graphics/MeshMeasures.h>
#include <Mavix/Graphics/QvmModel.h>

#include <algorithm>
#include <limits>
#include <shared_mutex>

namespace Mavix::Graphics {

MeshMeasures MeasureModel(const QvmModel* model)
{
    MeshMeasures m;
    if (model == nullptr)
        return m;
    // In the scene: a scale given through the placement counts in the size.
    const Hwx::Objects::ADevMatrix placement = model->worldMatrix();
    const std::shared_ptr<ModelHolder> holder = model->holder();
    std::shared_lock<std::shared_mutex> lock(holder->mutex);
    const IO::QvmTriMesh& mesh = holder->data->mesh;
    const auto placed = [&](IO::QvmTriMesh::VertexHandle v) {
        const IO::QvmTriMesh::Point& p = mesh.point(v);
        const Hwx::vec3<float> w = placement.TransformPoint(Hwx::vec3<float>(p[0], p[1], p[2]));
        return OpenMesh::Vec3d(w.x, w.y, w.z);
    };
    m.vertices = mesh.n_vertices();
    m.faces = mesh.n_faces();
    OpenMesh::Vec3d lo(std::numeric_limits<double>::max()), hi(-std::numeric_limits<double>::max());
    for (const auto v : mesh.vertices()) {
        const OpenMesh::Vec3d p = placed(v);
        lo.minimize(p);
        hi.maximize(p);
    }
    double volume = 0;
    for (const auto f : mesh.faces()) {
        auto h = mesh.halfedge_handle(f);
        const OpenMesh::Vec3d a = placed(mesh.from_vertex_handle(h));
        const OpenMesh::Vec3d b = placed(mesh.to_vertex_handle(h));
        const OpenMesh::Vec3d c = placed(mesh.to_vertex_handle(mesh.next_halfedge_handle(h)));
        m.area += ((b - a) % (c - a)).norm() * 0.5;
        volume += (a | (b % c)) / 6.0;
    }
    m.volume = std::abs(volume);
    // Judged on the mesh welded by position, as the defect analysis judges
    // it: a loader (and so a repaired flipped patch) keeps some faces on
    // corners of their own, whose halfedges are boundary without a gap.
    if (m.faces > 0) {
        const WeldedMesh welded = WeldMesh(mesh);
        const EdgeMap edges = BuildEdges(welded, std::vector<uint8_t>(welded.faces.size(), 1));
        m.closed = std::none_of(edges.boundary.begin(), edges.boundary.end(), [](uint8_t b) { return b != 0; });
    }
    if (m.vertices > 0)
        m.bounds = Objects::Box<double>({lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]});
    return m;
}

} // namespace Mavix::Graphics
