// The dense step's free-space test: nine photos in a row (read from a file)
// look at a wall with a nearer step on its left, and a fused point goes when
// enough other photos, and more than see it where it is, see the wall
// through it.

#include "FreeSpace.h"

#include "StereoCameras.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Kvl::Engine;

constexpr double kWall = 4, kStep = 3;

// The depth a photo sees along its pixel: the step (z = 3, x < 0), its side
// (x = 0) or the wall (z = 4).
float SceneDepth(const StereoCamera& camera, int column)
{
    const double u = (column - camera.cx) / camera.focal;
    const double centre = camera.centre.x();
    if (centre + kStep * u < 0)
        return float(kStep);
    if (centre + kWall * u >= 0)
        return float(kWall);
    return float(-centre / u);
}

enum class EMap { eScene, eMismatched, eEmpty };

// Each photo's maps: the scene, a mismatch farther than everything, or nothing.
std::vector<SeenDepths> Photos(const std::vector<StereoCamera>& cameras, const std::set<int>& mismatched,
                               const std::set<int>& empty)
{
    std::vector<SeenDepths> photos;
    for (const StereoCamera& camera : cameras) {
        std::vector<float> depths(size_t(camera.width) * size_t(camera.height));
        for (int row = 0; row < camera.height; ++row)
            for (int column = 0; column < camera.width; ++column)
                depths[size_t(row * camera.width + column)] = empty.count(camera.id) ? 0.0f
                                                              : mismatched.count(camera.id)
                                                                  ? 6.0f
                                                                  : SceneDepth(camera, column);
        photos.push_back(NearestDepths(camera, 1, depths, depths, camera.width, camera.height));
    }
    return photos;
}

struct FreeSpaceCase {
    const char* name;
    Eigen::Vector3d point;
    std::vector<int> own;
    std::set<int> mismatched, empty;
    bool inFreeSpace;
};

TEST(FreeSpaceTest, APointGoesWhereMorePhotosSeeThroughItThanSeeItThere)
{
    std::vector<StereoCamera> cameras;
    QString error;
    ASSERT_TRUE(ReadStereoCameras(QStringLiteral(KVL_TEST_DATA_DIR "/engine/free_space_cameras.txt"), cameras, error))
        << qPrintable(error);
    ASSERT_EQ(cameras.size(), 9u);
    const FreeSpaceCase cases[] = {
        {"on the wall", {0.5, 0, 4}, {5}, {}, {}, false},
        {"in front of the wall", {0.5, 0, 3.7}, {5}, {}, {}, true},
        {"behind the wall", {0.5, 0, 4.5}, {5}, {}, {}, false},
        {"in front by less than two matches agree within", {0.5, 0, 3.97}, {5}, {}, {}, false},
        {"in front, but too few other photos look", {0.5, 0, 3.7}, {1, 2, 3, 4, 5, 6}, {}, {}, false},
        {"on the step's rim, the wall beside it", {-0.004, 0, 3}, {1}, {}, {}, false},
        {"on the wall, four mismatches and five that see it", {0.5, 0, 4}, {1, 2}, {3, 4, 5, 6}, {}, false},
        {"on the wall, four mismatches and two that see it", {0.5, 0, 4}, {1, 2}, {3, 4, 5, 6}, {7, 8, 9}, true},
    };
    for (const FreeSpaceCase& c : cases)
        EXPECT_EQ(InFreeSpace(Photos(cameras, c.mismatched, c.empty), c.own, c.point), c.inFreeSpace) << c.name;
}

TEST(FreeSpaceTest, AMapOfTheWrongSizeSaysNothing)
{
    std::vector<StereoCamera> cameras;
    QString error;
    ASSERT_TRUE(ReadStereoCameras(QStringLiteral(KVL_TEST_DATA_DIR "/engine/free_space_cameras.txt"), cameras, error));
    std::vector<SeenDepths> photos;
    for (const StereoCamera& camera : cameras)
        photos.push_back(NearestDepths(camera, 1, std::vector<float>(10, 4.0f), std::vector<float>(10, 4.0f),
                                       camera.width, camera.height));
    EXPECT_FALSE(InFreeSpace(photos, {5}, {0.5, 0, 3.7}));
}

} // namespace
