#pragma once

#include <Mavix/IO/ModelData.h>

#include <cstddef>
#include <vector>

namespace Kvl::Engine {

// Component index per face (faces joined by an edge), and the face count per
// component in `sizes`.
std::vector<int> FaceComponents(const Mavix::IO::QvmTriMesh& mesh, std::vector<size_t>& sizes);

// Deletes every piece but the largest that has fewer than `share` of the
// faces (stray blobs the meshing made of wrong depths), then the vertices left
// alone, and collects the garbage; the number of pieces deleted.
size_t RemoveStrayPieces(Mavix::IO::QvmTriMesh& mesh, double share);

} // namespace Kvl::Engine
