#pragma once

#include <Mavix/IO/ModelData.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace Mavix::Graphics {

// The quadric places each kept vertex where the squared distances to the
// planes it stands for are least, which on a rough scan leaves a few of the
// original's points, the tips of its roughness, farther from the decimated
// surface than all others. This pass measures every original point against
// the decimated faces, and where the farthest lie moves the kept vertices of
// the faces they fall on along their normals, no farther than needed to
// bring those points to the distance most others keep (or as near as the
// vertex's place allows), so that no point the faces measure moves farther
// away. A vertex moves no farther than half its shortest edge, never farther
// from the original points about it than that distance or than it stood (the
// distance is measured both ways), and only when no face about it turns by
// more than the angle whose cosine is `minCos`.
// `mayMove` says which vertices may move (not those the caller holds in
// place). Deleted elements are skipped. Returns how many vertices moved.
std::size_t reduceLargestDeviation(IO::QvmTriMesh& mesh, const std::vector<IO::QvmTriMesh::Point>& original,
                                   const std::function<bool(IO::QvmTriMesh::VertexHandle)>& mayMove, double minCos);

} // namespace Mavix::Graphics
