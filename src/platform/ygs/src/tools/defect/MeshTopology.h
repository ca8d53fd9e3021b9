#pragma once

// The welded mesh's edge map and what the analysis and the repair share of it.

#include "tools/defect/MeshDefects.h"

#include <cstdint>
#include <vector>

namespace Mavix::Graphics {

// One face side: the undirected edge (low << 32 | high), the face and the side
// index 0..2 (side i runs from corner i to corner i + 1); `forward` is set when
// the face walks the edge from low to high.
struct EdgeSide {
    uint64_t key = 0;
    uint32_t face = 0;
    uint8_t side = 0;
    uint8_t forward = 0;
};

constexpr uint32_t kNoFace = 0xffffffffu;

struct EdgeMap {
    std::vector<EdgeSide> sides;     // sorted by key
    std::vector<uint32_t> neighbour; // 3 per face: the face across a two-face edge, or kNoFace
    std::vector<uint8_t> sameWay;    // 3 per face: 1 when that neighbour walks the edge the same way
    std::vector<uint8_t> boundary;   // 3 per face: 1 when the side is a one-face edge
    std::vector<size_t> nonManifold; // start offsets into sides of edges with more than two faces
};

inline uint64_t EdgeKey(uint32_t a, uint32_t b)
{
    return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}

// Faces with a repeated welded corner or no area.
bool IsDegenerate(const WeldedMesh& welded, uint32_t face);

// The edge map of the faces marked active.
EdgeMap BuildEdges(const WeldedMesh& welded, const std::vector<uint8_t>& active);

// Closed boundary loops of the active faces as welded vertex sequences, each
// walked the way the faces walk their boundary edges where they agree.
std::vector<std::vector<uint32_t>> BoundaryLoops(const WeldedMesh& welded, const EdgeMap& edges);

} // namespace Mavix::Graphics
