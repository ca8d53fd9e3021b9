#pragma once

#include <Mavix/IO/ModelData.h>

#include <array>
#include <vector>

namespace Mavix::IO::Formats {

// The three corners of a triangle in winding order: vertices and their
// texture coordinates.
void triangleCorners(const QvmTriMesh& mesh, OpenMesh::FaceHandle face, std::array<int, 3>& vertices,
                     std::array<OpenMesh::Vec2f, 3>& uvs);

// The mesh laid out for formats that keep texture coordinates per vertex: a
// vertex whose corners carry different coordinates is written once per
// coordinate.
struct SplitMesh {
    std::vector<int> sourceVertex;    // per written vertex: the model's vertex
    std::vector<OpenMesh::Vec2f> uvs; // per written vertex; empty without UVs
    std::vector<std::array<int, 3>> triangles;
    std::vector<int> faceTextures; // per triangle
};

SplitMesh splitByCornerUVs(const ModelData& model);

} // namespace Mavix::IO::Formats
