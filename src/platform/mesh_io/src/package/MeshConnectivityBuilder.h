#pragma once

#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <vector>

namespace Mavix::IO::Package {

// Builds OpenMesh's halfedge connectivity for a triangle list in one pass
// over a vertex-to-outgoing-halfedge index, instead of add_face per triangle:
// the same structure add_face would make (face halfedge = the one into the
// first corner, boundary loops linked fan by fan, boundary halfedges as the
// vertices' outgoing ones), at a fraction of the cost and without a heap
// allocation per element.
class MeshConnectivityBuilder {
public:
    // Every index below the vertex count and the three corners of a face different.
    static bool facesAreValid(const unsigned char* corners, uint64_t faceCount, uint64_t vertexCount);

    // For salvage: faces that cannot join after the faces before them, because
    // one of their directed edges is taken already (a third face on an edge, or
    // a flipped neighbour). Requires valid faces.
    static std::vector<bool> conflictingFaces(const unsigned char* corners, uint64_t faceCount, uint64_t vertexCount);

    // `mesh` holds vertexCount vertices and faceCount faces and no edges;
    // corners are 3 x faceCount little-endian uint32. False when a directed edge repeats or
    // the mesh is too large for OpenMesh's handles; the mesh is then unusable.
    static bool build(QvmTriMesh& mesh, const unsigned char* corners, uint64_t faceCount, uint64_t vertexCount);
};

} // namespace Mavix::IO::Package
