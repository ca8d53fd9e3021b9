#pragma once

#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <memory>

// Meshes the export tests build for themselves.
namespace TestMeshes {

// Axis-aligned cube centred at the origin, 12 triangles.
Mavix::IO::ModelData cube(float edge);
// Flat n x n grid of quads (2 n^2 triangles) in z = 0, from (0, 0) to (size, size).
Mavix::IO::ModelData gridPlane(int n, float size);
// Sphere of the given radius at the origin with `slices` x `stacks` cells.
// UVs are the longitude/latitude map (one seam at longitude 0, on the +X
// side) and refer to a generated texture whose red is u and green is v.
Mavix::IO::ModelData uvSphere(float radius, int slices, int stacks);

// The texture coordinate of a point on the sphere by the same map; u is 0 on
// the seam (1 seen from the other side).
OpenMesh::Vec2f sphereUV(const OpenMesh::Vec3f& p, float radius);

// Order-independent digest of the vertex positions and face count.
uint64_t geometryHash(const Mavix::IO::ModelData& data);

} // namespace TestMeshes
