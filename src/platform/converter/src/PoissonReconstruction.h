#pragma once

#include <Mavix/Converter/ScanProject.h>
#include <Mavix/IO/ModelData.h>

#include <string>

namespace Mavix::Converter {

// Meshes a point cloud (project coordinates): normals are estimated and
// oriented where the cloud has none, the surface is reconstructed with CGAL's
// Poisson reconstruction, faces far from every point are trimmed away, and each
// vertex takes the colour of its nearest point.
class PoissonReconstruction {
public:
    static bool available();
    static bool reconstruct(const ScanPointCloud& points, IO::ModelData& out, std::string& error);
};

} // namespace Mavix::Converter
