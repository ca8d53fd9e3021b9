#pragma once

#include <Hwx/Graphics/ARenderNode.h>

#include <memory>
#include <vector>

// Geometry of the primitive nodes, in local coordinates. Solids are indexed
// triangles with outward unit normals, counter-clockwise seen from outside.
namespace Mavix::Graphics::PrimitiveGeometry {

using Geometry = Hwx::Graphics::ARenderNode::Geometry;

constexpr int kSegments = 32;
constexpr int kSphereStacks = 16;

// Base disc at z = 0 about the origin, tip at (0, 0, height).
std::shared_ptr<Geometry> Cone(float radius, float height, int segments = kSegments);
// From z = 0 to z = height, capped.
std::shared_ptr<Geometry> Cylinder(float radius, float height, int segments = kSegments);
// Ring of the major radius in the XY plane about the origin.
std::shared_ptr<Geometry> Torus(float majorRadius, float minorRadius, int segments = kSegments,
                                int tubeSegments = kSegments);
std::shared_ptr<Geometry> Sphere(float radius, int stacks = kSphereStacks, int slices = kSegments);
// A loop of `segments` points in the XY plane.
std::shared_ptr<Geometry> CircleOutline(float radius, int segments = kSegments);
// A disc facing +Z.
std::shared_ptr<Geometry> Disc(float radius, int segments = kSegments);

} // namespace Mavix::Graphics::PrimitiveGeometry
