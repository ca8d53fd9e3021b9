#pragma once

#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <functional>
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

    // Whether build would accept the faces, without making the mesh: no
    // directed edge repeats and the edges fit OpenMesh's handles. Requires valid faces.
    static bool formsMesh(const unsigned char* corners, uint64_t faceCount, uint64_t vertexCount);

    // For salvage: faces that cannot join after the faces before them, because
    // one of their directed edges is taken already (a third face on an edge, or
    // a flipped neighbour). Requires valid faces.
    static std::vector<bool> conflictingFaces(const unsigned char* corners, uint64_t faceCount, uint64_t vertexCount);

    // `mesh` holds vertexCount vertices and faceCount faces and no edges;
    // corners are 3 x faceCount little-endian uint32. False when a directed edge repeats or
    // the mesh is too large for OpenMesh's handles; the mesh is then unusable.
    static bool build(QvmTriMesh& mesh, const unsigned char* corners, uint64_t faceCount, uint64_t vertexCount);

    // The structure build makes, for a caller whose corner list may go: the
    // corners move into the mesh's face and edge arrays before the edges are
    // numbered and the outgoing index lives in its halfedges, so nothing as
    // large as the corner list is left beside the finished mesh. `mesh` holds
    // vertexCount vertices, corners.size() / 3 faces and no edges; `corners`
    // is emptied, and handed back unchanged when a directed edge repeats (false;
    // the mesh is then unusable). False without handing back when the mesh is
    // too large for OpenMesh's handles or a boundary loop does not close.
    static bool buildReleasingCorners(QvmTriMesh& mesh, std::vector<uint32_t>& corners, uint64_t vertexCount);

    // The corners of every face of a built mesh, face by face, each face from
    // the corner its halfedge leads into: the list build was given.
    static std::vector<uint32_t> faceCorners(const QvmTriMesh& mesh);

    // Per corner of faceCorners the corner on the other side of its edge (the
    // edge from it to its face's next corner), or kNoTwin on the boundary.
    static std::vector<uint32_t> cornerTwins(const QvmTriMesh& mesh);

    // The structure build makes, for corners whose twins are known, as for
    // faces kept from a built mesh with their cornerTwins renumbered (and
    // kNoTwin where the other side went): no search for twins, which is most
    // of a build. False when the twins do not pair up with the corners or a
    // face has a corner out of range or twice. `twins` serves as scratch and
    // may come back emptied.
    static bool buildWithTwins(QvmTriMesh& mesh, const std::vector<uint32_t>& corners, std::vector<uint32_t>& twins,
                               uint64_t vertexCount);
    // The same for 3 x faceCount little-endian corners and as many twins, as
    // a package stores them. `twins` is spent; releaseTwins frees it before
    // the last passes allocate.
    static bool buildWithTwins(QvmTriMesh& mesh, const unsigned char* corners, uint32_t* twins, uint64_t faceCount,
                               uint64_t vertexCount, const std::function<void()>& releaseTwins);
    // Whether buildWithTwins would accept the twins: each names a corner of
    // another face that names it back, across the same edge the other way.
    static bool twinsPairUp(const unsigned char* corners, const unsigned char* twins, uint64_t faceCount,
                            uint64_t vertexCount);

    static constexpr uint32_t kNoTwin = 0xffffffffu;
};

} // namespace Mavix::IO::Package
