// Kept apart from Qt: the reconstruction library's headers come with their
// own copies of common names.

#include "ScreenedPoisson.h"

#include <open3d/geometry/PointCloud.h>
#include <open3d/geometry/TriangleMesh.h>
#include <open3d/utility/Logging.h>

#include <algorithm>
#include <cmath>
#include <omp.h>
#include <thread>

namespace Kvl::Engine {
namespace {

// The octree's cube is this much larger than the points' bounding box.
constexpr float kCubeScale = 1.1f;

// The library's threads wait by spinning: more of them than there are free
// cores slow it down a hundredfold on a busy machine (minutes instead of
// seconds beside other runs). It gets half the cores, at most eight, and the
// OpenMP runtime takes away those the load average says are busy.
constexpr unsigned kMostThreads = 8;

int Threads()
{
    return int(std::clamp(std::thread::hardware_concurrency() / 2, 1u, kMostThreads));
}

} // namespace

int PoissonDepth(double extent, double spacing, double cellSpacings, int shallowest, int deepest)
{
    if (!(extent > 0) || !(spacing > 0) || !(cellSpacings > 0))
        return shallowest;
    const double cells = kCubeScale * extent / (cellSpacings * spacing);
    return std::clamp(int(std::lround(std::log2(std::max(cells, 1.0)))), shallowest, deepest);
}

bool ScreenedPoisson(const std::vector<Eigen::Vector3d>& positions, const std::vector<Eigen::Vector3d>& normals,
                     int depth, PoissonMesh& out, std::string& error)
{
    if (positions.size() != normals.size() || positions.empty()) {
        error = "no oriented points to reconstruct from";
        return false;
    }
    omp_set_dynamic(1);
    open3d::utility::SetVerbosityLevel(open3d::utility::VerbosityLevel::Error);
    open3d::geometry::PointCloud cloud;
    cloud.points_ = positions;
    cloud.normals_ = normals;
    auto [mesh, density] = open3d::geometry::TriangleMesh::CreateFromPointCloudPoisson(cloud, size_t(depth), 0.0f,
                                                                                       kCubeScale, false, Threads());
    if (!mesh || mesh->triangles_.empty() || density.size() != mesh->vertices_.size()) {
        error = "the Poisson reconstruction gave no surface";
        return false;
    }
    out.vertices = std::move(mesh->vertices_);
    out.faces.clear();
    out.faces.reserve(mesh->triangles_.size());
    for (const Eigen::Vector3i& face : mesh->triangles_)
        out.faces.push_back({face[0], face[1], face[2]});
    out.density = std::move(density);
    return true;
}

} // namespace Kvl::Engine
