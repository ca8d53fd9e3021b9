#pragma once

#include <Mavix/IO/ModelData.h>

#include <cstddef>
#include <limits>

namespace Kvl::Engine {

// What a decimation may do. Collapses never turn a face over.
struct DecimationOptions {
    // How far a removed point of the input may lie from the result; infinite
    // for no bound.
    double tolerance = std::numeric_limits<double>::infinity();
    // The most neighbours a kept vertex may have; 0 for no limit.
    unsigned maxValence = 0;
    // Boundary vertices stay where they are.
    bool holdBoundary = false;
    // Stop at this many faces; 0 to go on while the bounds allow.
    size_t targetFaces = 0;
};

// Decimates the model's mesh in order of the quadric error. A large mesh is
// cut into pieces that are decimated side by side, their shared vertices
// held; a last pass over the joined mesh then takes what the cuts held. Every
// pass checks against the input's own removed points, which the pieces hand
// on to the joined mesh, so the tolerance holds as if the mesh had been
// decimated whole. Returns the number of pieces (1 for a small mesh).
int DecimateMesh(Mavix::IO::ModelData& model, const DecimationOptions& options);

} // namespace Kvl::Engine
