#pragma once

#include <Mavix/Converter/ScanProject.h>
#include <Mavix/IO/ModelData.h>

#include <atomic>
#include <chrono>
#include <string>

namespace Mavix::Converter {

// When a reconstruction gives up: on request, or when it takes too long.
struct ReconstructionLimits {
    const std::atomic<bool>* cancel = nullptr; // true stops it; null for none
    std::chrono::steady_clock::duration timeBound = std::chrono::minutes(30);
};

// Meshes a point cloud (project coordinates): repeated points are merged,
// normals are estimated and oriented where the cloud has none, the surface is
// reconstructed with CGAL's Poisson reconstruction, faces far from every point
// are trimmed away, and each vertex takes the colour of its nearest point.
class PoissonReconstruction {
public:
    static bool available();
    // False with a reason for too few distinct points, a cloud that spans no
    // volume, a cancel or an exceeded time bound, as for any other failure.
    static bool reconstruct(const ScanPointCloud& points, IO::ModelData& out, const ReconstructionLimits& limits,
                            std::string& error);
};

} // namespace Mavix::Converter
