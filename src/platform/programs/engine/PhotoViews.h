#pragma once

#include "EngineRun.h"
#include "OcclusionRays.h"

#include <QImage>
#include <QString>

#include <array>
#include <vector>

namespace Kvl::Engine {

// A registered photo with its pose and intrinsics, the image decoded (possibly
// at a reduced scale, the intrinsics scaled with it).
struct PhotoView {
    QString path;
    QImage image;                     // Format_RGB32
    std::array<double, 9> rotation{}; // world to camera, row major
    Vec3d translation{};
    Vec3d centre{};
    double focal = 0, cx = 0, cy = 0, k1 = 0; // in `image`'s pixels
    std::array<double, 3> gain{1, 1, 1};      // exposure matching, per channel

    Vec3d ToCamera(const Vec3d& world) const;
    // The pixel position of a world point; false behind the camera or outside the image.
    bool Project(const Vec3d& world, double& u, double& v) const;
    // Bilinear colour at a pixel position (0..255 per channel), gain applied.
    std::array<double, 3> Sample(double u, double v) const;
};

// Budgets: a photo's declared size is checked before it is decoded.
constexpr qint64 kMaxPhotoPixels = qint64(100) * 1000 * 1000;
constexpr qint64 kMaxDecodedPhotoBytes = qint64(4) * 1024 * 1024 * 1024;

struct PhotoLoadOptions {
    QString camerasPath;
    QString photoFolder;  // looked in by file name when a photo's own path is missing
    int scaleDivisor = 1; // 8 decodes photos at 1/8 of their size
};

// The registered photos of a KSTITCH cameras file, decoded. Returns
// eEngineSuccess, or prints why and returns eEngineUnreadable for a missing or
// malformed cameras file, an image naming no camera, a missing or undecodable
// photo or one whose size does not match its camera, and eEngineFailed when no
// photo is registered.
int LoadPhotoViews(const EngineRun& run, const PhotoLoadOptions& options, std::vector<PhotoView>& out);

} // namespace Kvl::Engine
