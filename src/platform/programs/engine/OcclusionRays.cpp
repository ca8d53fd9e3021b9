/*
 * Tells whether other surface blocks the straight line from a mesh point to a camera, by one
 * Embree occlusion query per call. Build copies the vertices and triangles into Embree's own
 * buffers, so later changes to the mesh do not reach the scene. It must have returned true before
 * Visible is called.
 */
#include "OcclusionRays.h"

#include <embree3/rtcore.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace Kvl::Engine {

OcclusionRays::OcclusionRays() = default;

OcclusionRays::~OcclusionRays()
{
    // The scene goes before the device it was made on; either is null if Build stopped early.
    if (m_scene)
        rtcReleaseScene(static_cast<RTCScene>(m_scene));
    if (m_device)
        rtcReleaseDevice(static_cast<RTCDevice>(m_device));
}

bool OcclusionRays::Build(const Mavix::IO::QvmTriMesh& mesh)
{
    // Refuses from 2147483647 vertices or 1073741823 faces on, before any Embree object exists.
    if (mesh.n_vertices() >= std::numeric_limits<uint32_t>::max() / 2
        || mesh.n_faces() >= std::numeric_limits<uint32_t>::max() / 4)
        return false;
    RTCDevice device = rtcNewDevice(nullptr);
    if (!device)
        return false;
    m_device = device;
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                                 3 * sizeof(float), mesh.n_vertices()));
    auto* indices = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                                   3 * sizeof(uint32_t), mesh.n_faces()));
    if (!vertices || !indices) {
        // Not yet attached to a scene, the geometry has no other owner. The device is left to the
        // destructor.
        rtcReleaseGeometry(geometry);
        return false;
    }
    for (auto vertex : mesh.vertices()) {
        const auto& p = mesh.point(vertex);
        for (int k = 0; k < 3; ++k)
            vertices[3 * size_t(vertex.idx()) + size_t(k)] = p[k];
    }
    size_t face = 0;
    for (auto f : mesh.faces()) {
        // Deleted faces stay as points, which no ray hits.
        int k = 0;
        for (auto vertex : mesh.fv_range(f))
            indices[3 * face + size_t(k++)] = uint32_t(vertex.idx());
        if (mesh.status(f).deleted())
            indices[3 * face + 1] = indices[3 * face + 2] = indices[3 * face];
        ++face;
    }
    // Should the loop have passed over some faces, the unused slots at the end are collapsed onto
    // vertex 0 instead of holding undefined indices.
    for (; face < mesh.n_faces(); ++face)
        indices[3 * face] = indices[3 * face + 1] = indices[3 * face + 2] = 0;
    // Embree needs the filled buffers committed before the scene, whose own commit builds the
    // search structure.
    rtcCommitGeometry(geometry);
    RTCScene scene = rtcNewScene(device);
    m_scene = scene;
    rtcAttachGeometry(scene, geometry);
    // The scene holds its own reference once attached, so only the local one is dropped.
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    // Embree keeps the first error until it is asked for, so this one check covers the unchecked
    // calls above.
    return rtcGetDeviceError(device) == RTC_ERROR_NONE;
}

bool OcclusionRays::Visible(const Vec3d& surface, const Vec3d& camera, double clearance) const
{
    const Vec3d d{camera[0] - surface[0], camera[1] - surface[1], camera[2] - surface[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Written as a negation so that a NaN length is turned away as well; a camera within the
    // clearance counts as not visible.
    if (!(length > clearance))
        return false;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRay ray{};
    ray.org_x = float(surface[0]);
    ray.org_y = float(surface[1]);
    ray.org_z = float(surface[2]);
    ray.dir_x = float(d[0] / length);
    ray.dir_y = float(d[1] / length);
    ray.dir_z = float(d[2] / length);
    // The direction has unit length, so both limits are distances in mesh units: for a camera 10
    // away and a clearance of 0.1, only hits between 0.1 and 10 block, and surface behind the
    // camera does not.
    ray.tnear = float(clearance);
    ray.tfar = float(length);
    ray.mask = 0xFFFFFFFFu;
    rtcOccluded1(static_cast<RTCScene>(m_scene), &context, &ray);
    // Embree marks a blocked ray with a tfar of minus infinity.
    return ray.tfar >= 0;
}

} // namespace Kvl::Engine
