#pragma once

#include <mvx_converter_algo_export.h>

#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Vector3.h>
#include <Ostrel/Veridane/Common/UnitType.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Mavix::Converter {

// One scan of a scan project: points in the scan's own frame, and the pose
// that places them in the project (scan to project, Matrix4 storage order).
struct ScanPointCloud {
    std::string name;
    std::vector<Objects::Vector3<float>> positions;
    std::vector<Objects::Vector3<float>> normals; // empty, or one per point
    std::vector<std::array<uint8_t, 3>> colors;   // empty, or one RGB per point
    Objects::Matrix4<double> pose;
};

// Content of a scan project (".qvp", version 1). Coordinates are millimetres;
// `unit` is the unit the project is shown in.
struct ScanProjectData {
    Ostrel::Veridane::Common::UnitType unit = Ostrel::Veridane::Common::UT_Millimeter;
    Objects::Vector3<float> ucsUp{0, 0, 1};
    Objects::Vector3<float> ucsFront{0, -1, 0};
    std::vector<ScanPointCloud> scans;
    // Writing: a mesh package to store in the project as "mesh.qvm"; empty for none.
    std::wstring meshPackagePath;
    // Reading: the project holds a mesh package.
    bool hasMesh = false;
};

// Reader and writer of scan projects: a zip holding "project.json", one binary
// PLY of points per scan under "scans/", and optionally "mesh.qvm".
class MVX_CONVERTER_ALGO_EXPORT ScanProject {
public:
    static constexpr int kVersion = 1;

    ScanProject() = delete;

    // Whether the path's suffix is that of a scan project (".qvp", any case).
    static bool isScanProjectPath(const std::wstring& path);

    // Replaces `path` atomically: an earlier file survives any failure.
    static bool write(const ScanProjectData& project, const std::wstring& path, std::string& error);
    // Reads the description, and the scans' points when `withPoints`.
    static bool read(const std::wstring& path, ScanProjectData& out, bool withPoints, std::string& error);
    // Copies the project's "mesh.qvm" to `packagePath` (replaced atomically).
    static bool extractMeshPackage(const std::wstring& projectPath, const std::wstring& packagePath,
                                   std::string& error);
};

} // namespace Mavix::Converter
