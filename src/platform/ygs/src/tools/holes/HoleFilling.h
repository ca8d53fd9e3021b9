#pragma once

// Closing one boundary loop of a mesh in place, shared by the defect repair
// and the hole tools.

#include "tools/holes/MeshEditor.h"
#include <mvx_ygs_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>

#include <cstdint>
#include <vector>

namespace Mavix::Graphics {

// A loop is the sequence of vertices met walking the boundary halfedges of
// an opening, the way the new faces walk it (opposite to the faces beside
// it). Each fill adds faces (and vertices) only; it returns false when it
// found no filling, with the mesh as it was.

// A fan about the loop's centroid: one vertex, as many faces as edges.
// Refused when a fan face would turn against the opening's mean normal.
MVX_YGS_EXPORT bool FillHoleFan(IO::QvmTriMesh& mesh, const std::vector<VertexHandle>& loop);
// The triangulation of least area on the loop's own vertices.
MVX_YGS_EXPORT bool FillHoleMinimal(IO::QvmTriMesh& mesh, const std::vector<VertexHandle>& loop);
// Triangulated, refined to the density of the edges around it and faired
// into the surrounding surface.
MVX_YGS_EXPORT bool FillHoleSmooth(IO::QvmTriMesh& mesh, const std::vector<VertexHandle>& loop);

// The boundary loops of the mesh, each as FillHole* takes it.
MVX_YGS_EXPORT std::vector<std::vector<VertexHandle>> OpeningLoops(const IO::QvmTriMesh& mesh);

// Boundary halfedges of the mesh (0 for a closed mesh).
MVX_YGS_EXPORT size_t BoundaryHalfedgeCount(const IO::QvmTriMesh& mesh);

} // namespace Mavix::Graphics
