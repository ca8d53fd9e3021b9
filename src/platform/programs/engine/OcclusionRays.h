#pragma once

#include <Mavix/IO/ModelData.h>

#include <array>

namespace Kvl::Engine {

using Vec3d = std::array<double, 3>;

// The mesh as an Embree scene for visibility: whether the straight segment
// between a surface point and a camera centre is free of other surface.
// Safe to query from many threads at once.
class OcclusionRays {
public:
    OcclusionRays();
    ~OcclusionRays();
    OcclusionRays(const OcclusionRays&) = delete;
    OcclusionRays& operator=(const OcclusionRays&) = delete;

    // False when Embree cannot start or the mesh is beyond its 32-bit indices.
    bool Build(const Mavix::IO::QvmTriMesh& mesh);
    // `surface` lies on the mesh; the segment's first `clearance` is skipped
    // so that the point's own face does not hide it.
    bool Visible(const Vec3d& surface, const Vec3d& camera, double clearance) const;

private:
    void* m_device = nullptr;
    void* m_scene = nullptr;
};

} // namespace Kvl::Engine
