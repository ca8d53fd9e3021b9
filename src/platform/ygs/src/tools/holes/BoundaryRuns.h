#pragma once

// The boundary edges a face selection picks, as runs along the openings:
// what the bridge and the boundary smoothing work on.

#include "tools/holes/MeshEditor.h"

#include <cstdint>
#include <vector>

namespace Mavix::Graphics {

struct BoundaryRun {
    // The vertices in the direction the boundary halfedges run; a closed run
    // (the whole opening) does not repeat its first vertex.
    std::vector<VertexHandle> vertices;
    bool closed = false;
    size_t loop = 0; // index among the mesh's openings
};

// The runs of boundary edges that belong to the selected faces, one or more
// per opening; an opening whose every edge is picked gives one closed run.
std::vector<BoundaryRun> PickedBoundaryRuns(const IO::QvmTriMesh& mesh, const std::vector<uint32_t>& faces);

} // namespace Mavix::Graphics
