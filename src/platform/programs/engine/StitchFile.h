#pragma once

#include <QString>

#include <array>
#include <vector>

namespace Kvl::Engine {

// The text format "KSTITCH 1" of stitch.txt, the chain's "pose" and
// pkfile.cams (which holds no point lines):
//   camera <id> SIMPLE_RADIAL <w> <h> <f> <cx> <cy> <k1>
//   image <id> <camera> <qw qx qy qz tx ty tz> <registered 0|1> <path>
//   point <x y z> <r g b> <error> <track length> <image ids...>
// The pose maps world to camera coordinates (x_cam = R(q) x + t).
// Budgets of what a stitch result may hold: a point's track lists each image
// once, so pair counts grow with the square of its length.
constexpr int kMaxTrackLength = 100000;
constexpr int kMaxStitchImages = 1000;

struct StitchCamera {
    int id = 0;
    int width = 0, height = 0;
    double focal = 0, cx = 0, cy = 0, k1 = 0;

    // A lens the later steps can project through: a positive focal length,
    // the principal point inside the photo and a distortion below one (beyond
    // it the radial term folds the picture over itself).
    bool IsUsable() const;
};

struct StitchImage {
    int id = 0;
    int camera = 0;
    std::array<double, 4> rotation{1, 0, 0, 0}; // qw qx qy qz
    std::array<double, 3> translation{0, 0, 0};
    bool registered = false;
    QString path; // may hold spaces: the rest of the line

    std::array<double, 3> Centre() const; // -R^T t
};

struct StitchPoint {
    std::array<double, 3> position{0, 0, 0};
    std::array<int, 3> colour{0, 0, 0};
    double error = 0;
    std::vector<int> images;
};

// A quaternion that can be normalised into a rotation (finite, not zero).
bool IsRotation(const std::array<double, 4>& q);

struct StitchScene {
    std::vector<StitchCamera> cameras;
    std::vector<StitchImage> images;
    std::vector<StitchPoint> points;

    const StitchImage* Image(int id) const;
};

// False with the line and reason for anything malformed, non-finite or beyond
// the budgets (file size, counts).
bool ReadStitchFile(const QString& path, StitchScene& out, QString& error);
// Written in place: the caller picks a temporary path.
bool WriteStitchFile(const QString& path, const StitchScene& scene, QString& error);

} // namespace Kvl::Engine
