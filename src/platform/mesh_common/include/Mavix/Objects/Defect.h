#pragma once

#include <Mavix/Objects/Vector3.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Mavix::Objects {

// Defect types, one bit each, shared by the graphics system and the panels.
// Topology gathers the faults that no panel tab shows but that still keep a
// mesh from printing: non-manifold edges and vertices, degenerate, duplicate
// and flipped faces.
enum EDefectType : uint32_t {
    eDefectTopology = 0x01,
    eDefectHole = 0x02,
    eDefectSpike = 0x04,
    eDefectSelfIntersection = 0x08,
    eDefectTunnel = 0x10,
    eDefectParticle = 0x20,
    eDefectDebug = 0x40,
    eDefectAllTypes = 0x7f,
    // Every type that makes a mesh unprintable: topology, hole, self-intersection, particle.
    eDefectUnprintable = 0x2b
};

// What exactly a defect is; its type bit follows from it (DefectTypeOf).
enum class EDefectKind : uint32_t {
    Hole,
    SelfIntersection,
    Particle,
    NonManifoldEdge,
    NonManifoldVertex,
    DegenerateFace,
    DuplicateFace,
    FlippedFace,
    Spike,
    Tunnel // a handle: a loop round it does not cut its part in two
};

inline uint32_t DefectTypeOf(EDefectKind kind)
{
    switch (kind) {
    case EDefectKind::Hole: return eDefectHole;
    case EDefectKind::SelfIntersection: return eDefectSelfIntersection;
    case EDefectKind::Particle: return eDefectParticle;
    case EDefectKind::Spike: return eDefectSpike;
    case EDefectKind::Tunnel: return eDefectTunnel;
    default: return eDefectTopology;
    }
}

// States of a listed defect; the second mask of a count selects among them.
enum EDefectState : uint32_t {
    eDefectOpen = 0x01,
    eDefectReportedFixed = 0x02, // told fixed, not yet confirmed by an analysis
    eDefectAllStates = 0x0f
};

struct Defect {
    uint32_t type = 0; // one EDefectType bit
    uint32_t id = 0;
    EDefectKind kind = EDefectKind::Hole;
    uint32_t state = eDefectOpen;
    std::vector<uint32_t> faces;    // face indices of the main model, sorted
    std::vector<uint32_t> vertices; // holes and tunnels: the loop in order; non-manifold vertices: the vertex
    uint32_t edgeCount = 0;         // holes and tunnels: edges of the loop
    Vector3<float> center;          // model coordinates
    float radius = 0;               // of the sphere about center holding the defect
    Vector3<float> normal;          // unit, the faces' area-weighted mean; zero when they cancel
};

using DefectPtr = std::shared_ptr<const Defect>;
using DefectPtrList = std::vector<DefectPtr>;
using DefectIdList = std::vector<uint32_t>;
using DefectList = std::vector<Defect>;

// Where a pick landed: the model and, inside it, the element index.
struct OctreeNodeAddress {
    int32_t modelId = -1;
    int32_t node = -1;
};

} // namespace Mavix::Objects
