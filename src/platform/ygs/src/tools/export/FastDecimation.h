#pragma once

#include <Mavix/IO/ModelData.h>

#include <OpenMesh/Core/Geometry/QuadricT.hh>

#include <cstddef>
#include <functional>
#include <vector>

namespace Mavix::Graphics {

// Whole-mesh quadric decimation on an indexed copy of the mesh. Every vertex
// is split by the texture coordinate and texture of its corners, so a seam
// becomes a pair of coincident vertices that the simplifier only slides along
// the seam; collapses that flip a face are refused. The simplified faces are
// written back into `data.mesh` over the surviving original vertices (in their
// original order, with their colours). Where the simplifier pinched the
// surface (an edge of four faces), the small piece pinched off is dropped and
// larger pieces are separated, so a closed manifold mesh stays closed and
// manifold. Normals are not updated. Returns false, leaving the data untouched, when the mesh is too
// large for 32-bit indices.
// `cancelled`, when set, is asked between the steps; once it answers true the
// run returns false with the data untouched.
// `quadrics`, when given, receives per vertex of the result the error
// quadric of the original surface it stands for: the area-weighted planes of
// the original faces about the original vertices nearest to it along the
// mesh, so that collapses after this one still measure against the original
// rather than against its simplified copy.
using SurfaceQuadric = OpenMesh::Geometry::QuadricT<double>;
bool decimateWholeMesh(IO::ModelData& data, size_t targetFaces, const std::function<bool()>& cancelled = {},
                       std::vector<SurfaceQuadric>* quadrics = nullptr);

} // namespace Mavix::Graphics
