#pragma once

#include <Mavix/IO/Formats.h>

#include <QTemporaryDir>

#include <array>
#include <string>
#include <vector>

namespace Mavix::IO::FormatsTest {

enum EModelAttribute {
    eWithNormals = 1,
    eWithColors = 2,
    eWithUVs = 4,
    eWithTextures = 8,
    eWithAll = 15,
    eWithoutSeams = 16
};

// A small wavy grid of triangles. With UVs, every other face carries its own
// offset coordinates, so that vertices sit on texture seams (unless
// eWithoutSeams); with textures,
// faces cycle through none, a PNG and a JPEG texture.
ModelData makeGridModel(int attributes, int cells = 4);

QByteArray makeImage(const char* format, int width, int height, QRgb seed);

// One triangle with its corners rotated to a canonical start, so that models
// compare whatever the face order and the first corner.
struct CornerTriangle {
    std::array<OpenMesh::Vec3f, 3> positions;
    std::array<OpenMesh::Vec3f, 3> normals;
    std::array<OpenMesh::Vec4uc, 3> colors;
    std::array<OpenMesh::Vec2f, 3> uvs;
    int texture = -1;
};
std::vector<CornerTriangle> cornerTriangles(const ModelData& model);

struct CompareOptions {
    bool normals = false;
    bool colors = false;
    bool uvs = false;
    bool textureIndices = false;
    float tolerance = 0.0f;
};
// Empty when the triangles agree, else the first difference.
std::string compareTriangles(const ModelData& expected, const ModelData& actual, const CompareOptions& options);

std::wstring tempPath(const QTemporaryDir& dir, const std::string& name);
bool writeBytes(const std::wstring& path, const std::string& bytes);
std::string readBytes(const std::wstring& path);
std::vector<std::string> folderEntries(const QTemporaryDir& dir);

} // namespace Mavix::IO::FormatsTest
