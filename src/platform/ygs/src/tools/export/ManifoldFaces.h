#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Mavix::Graphics {

// Indexed triangles made fit for a halfedge mesh. Vertex ids at or above the
// input's vertex count are copies of the vertex `copies[id - vertexCount]`.
struct ManifoldFaces {
    std::vector<uint32_t> faces;   // which input faces are kept, ascending
    std::vector<uint32_t> corners; // three per kept face
    std::vector<uint32_t> copies;
    size_t pocketFaces = 0; // faces dropped with pinched-off pockets
};

// A simplifier that does not test the link condition may collapse an edge of
// a triangle of edges that bounds no face; the surface inside the triangle
// then hangs on one edge shared by four faces. Such pockets (small closed
// pieces that touch the rest only along edges of more than two faces or of
// one winding) are dropped, the larger side staying. What still meets at one
// edge or vertex afterwards (a pinch between two large pieces) is separated:
// each fan of faces around a vertex gets a vertex of its own, so the pieces
// stay whole and closed. `corners` holds three vertex ids below `vertexCount`
// per face.
ManifoldFaces makeManifold(const std::vector<uint32_t>& corners, size_t vertexCount);

} // namespace Mavix::Graphics
