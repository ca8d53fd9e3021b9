#pragma once

#include <Mavix/IO/MeshIOService.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Mavix::IO::PackageTest {

enum EModelPart { eNormals = 1, eColors = 2, eUVs = 4, eTextures = 8, eSettings = 16, eEverything = 31 };

// A wavy grid of cells x cells squares (two triangles each). With UVs every
// face has its own offset, so every vertex sits on a seam; with textures the
// faces cycle through none, a PNG and a JPEG.
ModelData MakeGridModel(int cells, int parts);
// Two triangles that share one vertex only (a vertex with two fans).
ModelData MakeBowtieModel();
QByteArray MakeImage(const char* format, int width, int height, unsigned seed);

// Empty when a and b agree bit for bit in everything a package stores, else
// the first difference.
std::string CompareModels(const ModelData& a, const ModelData& b);
// Empty when OpenMesh's own consistency check passes.
std::string CheckConnectivity(const QvmTriMesh& mesh);

QByteArray ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);
std::wstring W(const QString& path);

// The entries of a zip with their uncompressed bytes, in file order.
struct ZipContent {
    std::vector<std::string> names;
    std::map<std::string, QByteArray> data;
    std::map<std::string, uint64_t> dataOffset; // first byte of each entry's data in the file
    std::set<std::string> deflated;             // entries WriteZip deflates besides the manifests
};
bool ReadZip(const QString& path, ZipContent& out);
// Writes the entries (manifests and `deflated` deflated, the rest stored) in the given order.
bool WriteZip(const QString& path, const ZipContent& content);
// Rewrites a package after `change` and brings the manifest's sizes and CRCs
// in line, so that only the change itself is a fault.
bool RewritePackage(const QString& path, const std::function<void(ZipContent&)>& change);

// The files in a folder, sorted.
std::vector<std::string> FolderEntries(const QString& folder);

} // namespace Mavix::IO::PackageTest
