#pragma once

// Tunnels (handles) of a mesh part: a closed orientable surface of genus g
// has g of them; holes are capped first, so they do not count.

#include "tools/defect/MeshTopology.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Mavix::Graphics {

struct Tunnel {
    std::vector<uint32_t> faces; // mesh faces along the loop around the handle
    std::vector<uint32_t> loop;  // welded vertices of that loop, in order
};

struct PartTunnels {
    uint32_t genus = 0;          // every tunnel of the part, localised or not
    std::vector<Tunnel> tunnels; // at most `mostLoops`, one per handle
    std::string skipped;         // why the part was not measured; empty when it was
};

// The tunnels of the given active faces, which must form one connected part.
// Each tunnel is a short loop that does not cut the part in two; cutting along
// it and capping both sides removes that handle before the next is sought, so
// two loops never go round the same handle. Parts with non-manifold edges or
// vertices, or that cannot be oriented, are skipped with the reason.
PartTunnels FindPartTunnels(const WeldedMesh& welded, const std::vector<uint32_t>& partFaces, const EdgeMap& edges,
                            size_t mostLoops);

} // namespace Mavix::Graphics
