#pragma once

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace Mavix::IO::PackageTest {

// The content of a 1.x package: per-vertex texture coordinates and colours,
// one texture image, and the settings of its manifest.xml.
struct LegacyModel {
    std::vector<OpenMesh::Vec3f> positions;
    std::vector<OpenMesh::Vec2f> uvs;
    std::vector<OpenMesh::Vec3uc> colors;
    std::vector<std::array<int, 3>> faces;
    QByteArray texturePng; // may be empty
    int unit = 6;
    OpenMesh::Vec3f up{0, 1, 0};
    OpenMesh::Vec3f front{0, 0, 1};
};

LegacyModel MakeLegacyGrid(int cells);
// Writes the 1.x layout: manifest.xml, mesh.ply (binary), textures/texture_0.png.
bool WriteLegacyPackage(const QString& path, const LegacyModel& model);

} // namespace Mavix::IO::PackageTest
