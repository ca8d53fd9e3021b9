#pragma once

#include <Eigen/Core>

#include <array>
#include <string>
#include <vector>

namespace Kvl::Engine {

// A surface through oriented points by screened Poisson reconstruction, with
// each vertex's density: how many points the octree found near it, low where
// the surface was made up to close it.
struct PoissonMesh {
    std::vector<Eigen::Vector3d> vertices;
    std::vector<std::array<int, 3>> faces;
    std::vector<double> density;
};

// The octree depth whose finest cells are about `cellSpacings` point spacings
// wide over the points' extent, within [shallowest, deepest].
int PoissonDepth(double extent, double spacing, double cellSpacings, int shallowest, int deepest);

// False with a reason when the reconstruction gives no surface. Runs on all cores.
bool ScreenedPoisson(const std::vector<Eigen::Vector3d>& positions, const std::vector<Eigen::Vector3d>& normals,
                     int depth, PoissonMesh& out, std::string& error);

} // namespace Kvl::Engine
