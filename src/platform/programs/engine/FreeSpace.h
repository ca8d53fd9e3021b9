#pragma once

#include "StereoCameras.h"

#include <Eigen/Core>

#include <vector>

namespace Kvl::Engine {

// What one photo's depth maps say, per block of a few pixels, over the block
// and one pixel round it (so that an outline's offset by a pixel or two is no
// evidence; 0 where there is no depth): the nearest depth the matching found,
// outline rims included (nothing nearer is there), and the range of the
// depths the photo keeps (what it sees there).
struct SeenDepths {
    const StereoCamera* camera = nullptr;
    double sampling = 1; // the maps are at 1/sampling of the photo
    int columns = 0, rows = 0;
    std::vector<float> nearestFound, nearest, farthest; // rows x columns
};

// From the depth maps found and kept, each `width` x `height` at 1/`sampling`
// of the photo, row by row, camera-frame z (0 or less where there is none).
SeenDepths NearestDepths(const StereoCamera& camera, double sampling, const std::vector<float>& found,
                         const std::vector<float>& kept, int width, int height);

// Whether enough photos besides the point's own, and more than see it where
// it is, see something farther where the point falls: the point then lies in
// the free space in front of the surface they see, as a depth that a
// matcher's error puts in the same place on a few photos does.
bool InFreeSpace(const std::vector<SeenDepths>& photos, const std::vector<int>& ownPhotos,
                 const Eigen::Vector3d& point);

} // namespace Kvl::Engine
