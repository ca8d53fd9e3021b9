#pragma once

#include "EngineRun.h"
#include "OcclusionRays.h"

#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace Kvl::Engine {

// A registered photo with its pose and intrinsics. Its image is decoded only
// while it is used (possibly at a reduced scale, the intrinsics scaled with
// it), with halved copies for sampling where a texel spans many pixels.
struct PhotoView {
    QString path;
    int width = 0, height = 0;        // of the decoded image
    std::vector<QImage> levels;       // Format_RGB32, each half the one before; empty until decoded
    std::array<double, 9> rotation{}; // world to camera, row major
    Vec3d translation{};
    Vec3d centre{};
    double focal = 0, cx = 0, cy = 0, k1 = 0; // in the decoded image's pixels
    std::array<double, 3> gain{1, 1, 1};      // exposure matching, per channel

    Vec3d ToCamera(const Vec3d& world) const;
    // The pixel position of a world point; false behind the camera or outside the image.
    bool Project(const Vec3d& world, double& u, double& v) const;
    // The colour at a pixel position (0..255 per channel), gain applied:
    // bilinear where a texel spans at most a pixel (`footprint`, in pixels),
    // else blended between the two halved copies whose pixels are nearest it
    // in size, so that a coarse texel takes the mean of what it covers.
    std::array<double, 3> Sample(double u, double v, double footprint = 1) const;
    // False with the reason when the photo cannot be decoded at its size.
    bool Decode(QString& error);
    void Release();
};

// Budget: a photo's declared size is checked before it is decoded.
constexpr qint64 kMaxPhotoPixels = qint64(100) * 1000 * 1000;

struct PhotoLoadOptions {
    QString camerasPath;
    QString photoFolder;  // looked in by file name when a photo's own path is missing
    int scaleDivisor = 1; // 8 decodes photos at 1/8 of their size
};

// The registered photos of a KSTITCH cameras file, their sizes read but none
// decoded (the texturing decodes one at a time). Returns eEngineSuccess, or
// prints why and returns eEngineUnreadable for a missing or malformed cameras
// file, an image naming no camera, a missing or unreadable photo or one whose
// size does not match its camera, and eEngineFailed when no photo is
// registered.
int LoadPhotoViews(const EngineRun& run, const PhotoLoadOptions& options, std::vector<PhotoView>& out);
// Calls `body` with each photo decoded in turn, the next one decoding
// meanwhile, and releases it after; stops at the first photo that cannot be
// decoded or body's first false, false with the reason.
bool ForEachDecodedPhoto(std::vector<PhotoView>& views, const std::function<bool(size_t)>& body, QString& error);

} // namespace Kvl::Engine
