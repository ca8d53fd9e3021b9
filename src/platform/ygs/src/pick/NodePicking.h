#pragma once

#include "pick/NodePlacement.h"

#include <Mavix/Objects/Ray3.h>
#include <Mavix/Objects/Vector3.h>

namespace Hwx::Graphics {
class ARenderNode;
}

namespace Mavix::Graphics {

// How close to a line or point the pointer must be.
constexpr double kPickTolerancePixels = 6.0;

// The pointer: its view pixel, the world ray through it and the view.
struct PickPointer {
    float x = 0, y = 0;
    Objects::Ray3<float> ray;
    ViewState view;
};

struct NodeHit {
    float distance = 0.0f; // along the pointer's ray, world units
    Objects::Vector3<float> point;
};

// Hits the geometry of a non-model render node as drawn (EffectiveNodeMatrix):
// triangles by the ray (both sides), billboard triangles by their screen
// rectangle, lines and points within kPickTolerancePixels; screen-space
// geometry in pixels. Ignores visibility and pickability; the caller decides.
bool PickNodeGeometry(const Hwx::Graphics::ARenderNode& node, const PickPointer& pointer, NodeHit& hit);

} // namespace Mavix::Graphics
