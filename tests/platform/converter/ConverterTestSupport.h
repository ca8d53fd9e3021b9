#pragma once

#include <Mavix/IO/ModelData.h>

#include <QString>

#include <string>

namespace ConverterTest {

struct Bounds {
    OpenMesh::Vec3f min{0, 0, 0};
    OpenMesh::Vec3f max{0, 0, 0};
};

Bounds BoundsOf(const Mavix::IO::QvmTriMesh& mesh);
// Empty when every corner of b is within `tolerance` (relative to the size) of factor x a.
std::string CompareScaledBounds(const Bounds& a, double factor, const Bounds& b, double tolerance = 1e-4);

// eMeshLoaded expected; false when the package does not read.
bool ReadPackage(const QString& path, Mavix::IO::ModelData& out);
bool WriteText(const QString& path, const QByteArray& text);
bool WriteMesh(const Mavix::IO::ModelData& model, const QString& path, bool binary = true);

// Converts with the arguments the documents layer passes (millimetres, scale 1, Z up).
bool ConvertDefault(const QString& source, QString& target);

} // namespace ConverterTest
