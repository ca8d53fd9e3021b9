/*
 * Checks the arithmetic behind image capture: rounding a requested size, cutting an image into
 * tiles, counting its bytes, fitting a camera to a box and placing the clip planes. No scene is
 * built and nothing is drawn. The camera tests turn a CameraInfo into a frame with FrameFromCamera
 * and then project known points through its matrices, so pose, view and projection are judged
 * together by where a point lands in the image.
 */
#include "capture/CaptureGeometry.h"

#include "camera/CameraMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Mavix::Graphics;
using Capture::Vec3;

namespace {

// The expected size is compared for accepted rows; in refused rows the zeros are fillers.
struct SizeCase {
    float width;
    float height;
    bool accepted;
    int expectedWidth;
    int expectedHeight;
};

class RoundedSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(RoundedSizeTest, RoundsOrRefuses)
{
    const SizeCase c = GetParam();
    // Starts from a size that no row expects, so an accepted call that leaves the output unset
    // fails the comparison.
    QSize size(-7, -7);
    EXPECT_EQ(Capture::RoundedSize(c.width, c.height, size), c.accepted);
    if (c.accepted) {
        EXPECT_EQ(size, QSize(c.expectedWidth, c.expectedHeight));
    }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The rows sit on the edges of the rule: 0.5 rounds up to 1 and is accepted, 0.4 rounds to 0 and
// is refused, 1080.5 becomes 1081. A side of 65536 still passes, 70000 does not.
INSTANTIATE_TEST_SUITE_P(Sizes, RoundedSizeTest,
                         testing::Values(SizeCase{640, 480, true, 640, 480}, SizeCase{99.6f, 0.5f, true, 100, 1},
                                         SizeCase{1919.4f, 1080.5f, true, 1919, 1081}, SizeCase{0, 0, false, 0, 0},
                                         SizeCase{0.4f, 10, false, 0, 0}, SizeCase{-640, 480, false, 0, 0},
                                         SizeCase{640, -1, false, 0, 0}, SizeCase{kNaN, 480, false, 0, 0},
                                         SizeCase{640, kInf, false, 0, 0}, SizeCase{70000, 10, false, 0, 0},
                                         SizeCase{65536, 1, true, 65536, 1}));

// `tiles` is the expected count, columns times rows, each rounded up: 300 x 200 with tiles of 64
// needs 5 columns and 4 rows, so 20. An empty image or a zero tile size expects no tiles.
struct TileCase {
    int width;
    int height;
    int maxTile;
    size_t tiles;
};

class TileRectsTest : public testing::TestWithParam<TileCase> {};

TEST_P(TileRectsTest, CoverTheImageExactlyOnce)
{
    const TileCase c = GetParam();
    const QSize image(c.width, c.height);
    const auto tiles = Capture::TileRects(image, c.maxTile);
    ASSERT_EQ(tiles.size(), c.tiles);
    if (c.tiles == 0)
        return;
    // One counter per pixel, row by row; each tile raises the counters it covers.
    std::vector<int> cover(size_t(std::max(0, c.width * c.height)), 0);
    for (const QRect& tile : tiles) {
        EXPECT_LE(tile.width(), c.maxTile);
        EXPECT_LE(tile.height(), c.maxTile);
        // Fatal on purpose: a tile reaching outside the image would index past the end of `cover`.
        ASSERT_TRUE(QRect(QPoint(0, 0), image).contains(tile));
        // QRect's bottom() and right() name the last row and column inside the rectangle, hence
        // <=.
        for (int y = tile.top(); y <= tile.bottom(); ++y)
            for (int x = tile.left(); x <= tile.right(); ++x)
                ++cover[size_t(y * c.width + x)];
    }
    // A count of 0 is a gap between tiles, 2 or more an overlap.
    for (int count : cover)
        ASSERT_EQ(count, 1);
}

INSTANTIATE_TEST_SUITE_P(Images, TileRectsTest,
                         testing::Values(TileCase{640, 480, 4096, 1}, TileCase{64, 64, 64, 1}, TileCase{65, 64, 64, 2},
                                         TileCase{300, 200, 64, 20}, TileCase{1, 129, 64, 3}, TileCase{0, 10, 64, 0},
                                         TileCase{10, 10, 0, 0}));

TEST(ImageBytesTest, CountsFourBytesAPixelWithoutOverflow)
{
    // The product is 2^34, too large for 32 bits; the cast makes the expected value multiply in 64
    // bits as well.
    EXPECT_EQ(Capture::ImageBytes(QSize(65536, 65536)), uint64_t(65536) * 65536 * 4);
    EXPECT_GT(Capture::ImageBytes(QSize(65536, 65536)), Capture::kImageBudgetBytes);
    EXPECT_EQ(Capture::ImageBytes(QSize(0, 10)), 0u);
}

Hwx::Objects::SBox3 Box(double x0, double y0, double z0, double x1, double y1, double z1)
{
    return Hwx::Objects::SBox3(Hwx::vec3<double>(x0, y0, z0), Hwx::vec3<double>(x1, y1, z1));
}

std::vector<Mavix::Objects::Vector3<double>> Corners(const Hwx::Objects::SBox3& box)
{
    std::vector<Mavix::Objects::Vector3<double>> corners;
    // The three low bits of i choose Max or Min for x, y and z: i = 5 gives Max.x, Min.y, Max.z.
    for (int i = 0; i < 8; ++i)
        corners.emplace_back(i & 1 ? box.Max.x : box.Min.x, i & 2 ? box.Max.y : box.Min.y,
                             i & 4 ? box.Max.z : box.Min.z);
    return corners;
}

// `front` points from the model towards the viewer, so the fitted camera must look along its
// negative.
struct FitCase {
    bool perspective;
    int width;
    int height;
    Vec3 up;
    Vec3 front;
};

class FitFrontViewTest : public testing::TestWithParam<FitCase> {};

TEST_P(FitFrontViewTest, EveryBoundCornerLiesInsideTheImage)
{
    const FitCase c = GetParam();
    // Centred on (50, -10, 20) with sides of 80, 60 and 30, so a fit that assumes the origin or a
    // cube fails.
    const auto bounds = Box(10, -40, 5, 90, 20, 35);
    Mavix::Objects::CameraInfo camera;
    camera.setPerspective(c.perspective);
    camera.setFieldOfView(0.7f);
    const QSize image(c.width, c.height);
    const auto fitted = Capture::FitFrontView(camera, bounds, c.up, c.front, 0.9f, image);
    const auto frame = Capture::FrameFromCamera(fitted, image, bounds);

    // Looking along -front, centred on the box.
    EXPECT_NEAR(frame.viewDirection.dot(c.front.normalized()), -1.0f, 1e-4f);
    double x = 0, y = 0, depth = 0;
    ASSERT_TRUE(CameraMath::ProjectToPixel(frame.view, frame.projection, float(c.width), float(c.height),
                                           Mavix::Objects::Vector3<double>(50, -10, 20), x, y, &depth));
    EXPECT_NEAR(x, c.width / 2.0, 0.5);
    EXPECT_NEAR(y, c.height / 2.0, 0.5);
    // The box is convex, so when its eight corners land inside the image and between the clip
    // planes, so does all it holds.
    for (const auto& corner : Corners(bounds)) {
        ASSERT_TRUE(CameraMath::ProjectToPixel(frame.view, frame.projection, float(c.width), float(c.height), corner, x,
                                               y, &depth));
        EXPECT_GE(x, 0.0);
        EXPECT_LE(x, double(c.width));
        EXPECT_GE(y, 0.0);
        EXPECT_LE(y, double(c.height));
        EXPECT_GT(depth, 0.0) << "behind the near plane";
        EXPECT_LT(depth, 1.0) << "beyond the far plane";
    }
}

// Pairs wide, tall and square images with both projections and different up axes. In the 200 x 600
// rows the width is the tighter side, so fitting by height alone would cut corners off.
INSTANTIATE_TEST_SUITE_P(Cameras, FitFrontViewTest,
                         testing::Values(FitCase{true, 640, 480, Vec3(0, 0, 1), Vec3(0, -1, 0)},
                                         FitCase{true, 200, 600, Vec3(0, 0, 1), Vec3(0, -1, 0)},
                                         FitCase{false, 640, 480, Vec3(0, 0, 1), Vec3(0, -1, 0)},
                                         FitCase{false, 200, 600, Vec3(0, 1, 0), Vec3(0, 0, 1)},
                                         FitCase{true, 512, 512, Vec3(1, 0, 0), Vec3(0, 0, -1)}));

TEST(FrameFromCameraTest, ThePoseIsCameraToWorld)
{
    Mavix::Objects::CameraInfo camera;
    const Vec3 eye(0, -500, 100);
    // LookAt yields the world-to-camera matrix and a pose is its inverse, so the frame must give
    // back the eye (0, -500, 100) and the direction (0, 1, 0).
    camera.setPose(CameraMath::LookAt(eye, Vec3(0, 0, 100), Vec3(0, 0, 1)).inverted());
    camera.setClipPlanes(10, 2000);
    const auto frame = Capture::FrameFromCamera(camera, QSize(400, 300), Box(-1, -1, -1, 1, 1, 1));
    EXPECT_NEAR((frame.eye - eye).length(), 0.0f, 1e-3f);
    EXPECT_NEAR(frame.viewDirection.dot(Vec3(0, 1, 0)), 1.0f, 1e-5f);
    double x = 0, y = 0;
    ASSERT_TRUE(CameraMath::ProjectToPixel(frame.view, frame.projection, 400, 300,
                                           Mavix::Objects::Vector3<double>(0, 0, 100), x, y));
    // The camera looks straight at this point, so it lands in the middle of 400 x 300.
    EXPECT_NEAR(x, 200.0, 1e-2);
    EXPECT_NEAR(y, 150.0, 1e-2);
    // Up in the world is up in the image (y grows downwards).
    ASSERT_TRUE(CameraMath::ProjectToPixel(frame.view, frame.projection, 400, 300,
                                           Mavix::Objects::Vector3<double>(0, 0, 150), x, y));
    EXPECT_LT(y, 150.0);
}

TEST(ClipPlanesTest, HoldTheBoundingSphereAndStayOffTheEye)
{
    const auto bounds = Box(-10, -10, -10, 10, 10, 10);
    // Half the diagonal of the box: the square root of 3 * 10 * 10, about 17.32.
    const float radius = std::sqrt(300.0f);
    float nearPlane = 0, farPlane = 0;
    Capture::ClipPlanesForBounds(Vec3(0, -100, 0), Vec3(0, 1, 0), bounds, nearPlane, farPlane);
    // The eye is 100 from the centre, so the planes touch the sphere at about 117.32 and 82.68.
    EXPECT_NEAR(farPlane, 100 + radius, 1e-3f);
    EXPECT_NEAR(nearPlane, 100 - radius, 1e-3f);
    // From inside the box the near plane stays a small positive distance.
    Capture::ClipPlanesForBounds(Vec3(0, 0, 0), Vec3(0, 1, 0), bounds, nearPlane, farPlane);
    // Here distance minus radius would be about -17.32, which no perspective projection can use as
    // a near plane.
    EXPECT_GT(nearPlane, 0.0f);
    EXPECT_GT(farPlane, nearPlane);
}

} // namespace
