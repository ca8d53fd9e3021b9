#pragma once

#include <Mavix/IO/ModelData.h>

#include <cstddef>

namespace Kvl::Engine {

// A surface fitted to points rounds the object's edges by about one of its
// cells: where two plane patches meet at a crease, each vertex of the rounded
// band between them moves along its normal onto the nearer of the two planes
// (the part of it the crease bounds), never farther than `mostMove`. A
// vertex is at a crease when the faces within `reach` of it fall into two
// flat patches that meet at a large angle; a smooth curved surface, which
// bends evenly, is no such pair and stays where it is.
struct CreaseOptions {
    double reach = 0;
    double mostMove = 0;
    // A vertex put this near the planes' line goes onto it.
    double snap = 0;
};

// The options for a surface whose cells are `cell` wide.
CreaseOptions CreaseOptionsForCell(double cell);

// Moves the vertices at creases; the number moved.
size_t SharpenCreases(Mavix::IO::QvmTriMesh& mesh, const CreaseOptions& options);

} // namespace Kvl::Engine
