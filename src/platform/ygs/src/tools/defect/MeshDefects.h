#pragma once

// Defect analysis of a triangle mesh. Faults are judged on the mesh welded by
// position: a loader keeps a non-manifold or inconsistently oriented face on
// vertices of its own, so the halfedge structure alone cannot see them.

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/IDefectTool.h>
#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/Defect.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace Mavix::Graphics {

// The mesh with coincident vertices merged: one welded index per position.
struct WeldedMesh {
    std::vector<uint32_t> weldOf;               // per mesh vertex: its welded index
    std::vector<uint32_t> representative;       // per welded index: its first mesh vertex
    std::vector<OpenMesh::Vec3f> points;        // per welded index
    std::vector<std::array<uint32_t, 3>> faces; // per mesh face, welded indices
};

MVX_YGS_EXPORT WeldedMesh WeldMesh(const IO::QvmTriMesh& mesh);

// Progress 0..100; answering false cancels.
using DefectProgress = std::function<bool(int percent)>;

struct DefectAnalysis {
    bool completed = false; // false when cancelled
    Objects::DefectList defects;
    uint32_t parts = 0;   // connected parts, particles included
    uint32_t tunnels = 0; // handles of the measured parts; the list holds at most 64 of them
};

// Finds every defect type the settings do not skip; ids count from firstId.
MVX_YGS_EXPORT DefectAnalysis AnalyzeMesh(const IO::QvmTriMesh& mesh, const DefectDetectionSettings& settings,
                                          const DefectProgress& progress = {}, uint32_t firstId = 1);

// The pass every analysis starts with, timed alone by the benchmark: the
// sorted map of the welded mesh's undirected edges. Returns the edge count.
MVX_YGS_EXPORT size_t BuildEdgeMap(const IO::QvmTriMesh& mesh);

} // namespace Mavix::Graphics
