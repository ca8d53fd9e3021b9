#include "PackageSampler.h"

#include <Mavix/IO/SurfaceSampling.h>

#include <algorithm>

namespace {

using Vec3f = Mavix::Objects::Vector3<float>;

Vec3f toVec(const OpenMesh::Vec3f& v)
{
    return Vec3f(v[0], v[1], v[2]);
}

} // namespace

Mavix::Converter::ScanPointCloud PackageSampler::sample(Mavix::IO::ModelData& model, size_t maxPoints)
{
    // The scan wants a normal at every point; the model gets them for good.
    if (!model.hasNormals)
        Mavix::IO::ComputeVertexNormals(model);
    // Asking for at least the vertex count keeps every vertex in the scan.
    const std::vector<Mavix::IO::SurfacePoint> points =
        Mavix::IO::sampleSurface(model, std::max(maxPoints, model.mesh.n_vertices()));
    Mavix::Converter::ScanPointCloud scan;
    scan.name = "scan0";
    scan.pose = model.transform; // the scan sits where the model does
    scan.positions.reserve(points.size());
    scan.normals.reserve(points.size());
    scan.colors.reserve(points.size());
    for (const Mavix::IO::SurfacePoint& point : points) {
        scan.positions.push_back(toVec(point.position));
        scan.normals.push_back(toVec(point.normal));
        scan.colors.push_back(point.color);
    }
    return scan;
}
