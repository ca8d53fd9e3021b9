#pragma once

#include <Mavix/IO/ModelData.h>

#include <vector>

namespace Mavix::Graphics {

// Unit area-weighted normals of the faces around each vertex, three floats a
// vertex, for meshes that carry none; a vertex without faces, or whose faces
// have no area, gets the zero vector. Gathered per vertex, in parallel.
void AreaWeightedVertexNormals(const IO::QvmTriMesh& mesh, std::vector<float>& normals);
// The same for one vertex.
OpenMesh::Vec3f AreaWeightedVertexNormal(const IO::QvmTriMesh& mesh, IO::QvmTriMesh::VertexHandle vertex);

} // namespace Mavix::Graphics
