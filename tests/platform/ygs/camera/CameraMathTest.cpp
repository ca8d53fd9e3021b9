/*
 * Checks the CameraMath functions on their own, without a controller or scene. A fixed oblique
 * view is combined with perspective and orthographic projections from a table; pixels are turned
 * into rays and points on those rays are projected back, either through the whole image or through
 * tiles of it. Since the functions are tested against each other, a convention such as the pixel
 * origin has to be the same in all of them. Two plain tests cover an up vector along the view and
 * a view of zero size.
 */
#include "camera/CameraMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Mavix::Graphics;
using Mavix::Objects::Ray3;
using Vec3f = Mavix::Objects::Vector3<float>;
using Vec3d = Mavix::Objects::Vector3<double>;

namespace {

// The kind of projection and the image size; the size also gives the aspect passed to the matrix.
struct Projection {
    const char* name;
    bool perspective;
    float width, height;
};

const Projection kProjections[] = {
    {"perspective_landscape", true, 640, 480},
    {"perspective_portrait", true, 300, 700},
    {"orthographic_landscape", false, 640, 480},
    {"orthographic_square", false, 512, 512},
};

// Oblique to all three axes, so mixed-up axes or signs do not cancel out as they could in a view
// along one axis.
CameraMath::Matrix4f View()
{
    return CameraMath::LookAt(Vec3f(3, -12, 5), Vec3f(0.5f, 1, -0.5f), Vec3f(0, 0, 1));
}

CameraMath::Matrix4f ProjectionOf(const Projection& p)
{
    // The orthographic near plane of -20 lies behind the eye, which parallel rays permit; the
    // perspective one has to be positive.
    return p.perspective ? CameraMath::Perspective(0.7f, p.width / p.height, 0.5f, 100.0f)
                         : CameraMath::Orthographic(9.0f, p.width / p.height, -20.0f, 60.0f);
}

class CameraMathProjection : public ::testing::TestWithParam<Projection> {};

// A pixel's ray, followed to a point and projected back, lands on the pixel.
TEST_P(CameraMathProjection, RayThroughPixelAndProjectToPixelRoundTrip)
{
    const Projection& p = GetParam();
    const CameraMath::Matrix4f view = View();
    const CameraMath::Matrix4f projection = ProjectionOf(p);
    // Places near the corners and the exact centre; unequal x and y offsets expose a swap or a
    // flipped axis.
    const float pixels[][2] = {{0.5f, 0.5f}, {p.width / 2, p.height / 2}, {p.width - 1, 3}, {17, p.height - 0.5f}};
    for (const auto& pixel : pixels) {
        Ray3<float> ray;
        ASSERT_TRUE(CameraMath::RayThroughPixel(view, projection, p.width, p.height, pixel[0], pixel[1], ray));
        EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-5f);
        // Several depths along one ray have to give the same pixel, since a ray is the set of
        // points seen there.
        for (float along : {1.0f, 7.5f, 30.0f}) {
            const Vec3d point = (ray.origin + ray.direction * along).toDouble();
            double x = -1;
            double y = -1;
            double depth = -1;
            ASSERT_TRUE(CameraMath::ProjectToPixel(view, projection, p.width, p.height, point, x, y, &depth));
            EXPECT_NEAR(x, pixel[0], 2e-2) << along;
            EXPECT_NEAR(y, pixel[1], 2e-2) << along;
            EXPECT_GT(depth, 0.0);
            EXPECT_LT(depth, 1.0);
        }
    }
}

TEST_P(CameraMathProjection, PerspectiveRaysStartAtTheEyeOrthographicOnesAreParallel)
{
    const Projection& p = GetParam();
    Ray3<float> a;
    Ray3<float> b;
    ASSERT_TRUE(CameraMath::RayThroughPixel(View(), ProjectionOf(p), p.width, p.height, 1, 1, a));
    ASSERT_TRUE(CameraMath::RayThroughPixel(View(), ProjectionOf(p), p.width, p.height, p.width - 1, p.height - 1, b));
    if (p.perspective) {
        EXPECT_NEAR((a.origin - Vec3f(3, -12, 5)).length(), 0.0f, 1e-4f);
        EXPECT_NEAR((b.origin - Vec3f(3, -12, 5)).length(), 0.0f, 1e-4f);
        // Rays from opposite corners spread out from the common eye, so their cosine stays clearly
        // below 1.
        EXPECT_LT(a.direction.dot(b.direction), 0.999f);
    } else {
        EXPECT_NEAR(a.direction.dot(b.direction), 1.0f, 1e-6f);
        // Parallel rays have to differ in their origins instead, or both corners would see the
        // same line.
        EXPECT_GT((a.origin - b.origin).length(), 1.0f);
    }
}

// Tiles of SubRegion, side by side, show every point at the pixel the whole image shows it at.
TEST_P(CameraMathProjection, SubRegionTilesCoverTheImageExactly)
{
    const Projection& p = GetParam();
    const CameraMath::Matrix4f view = View();
    const CameraMath::Matrix4f whole = ProjectionOf(p);
    const int columns = 3;
    const int rows = 2;
    const float tileWidth = p.width / columns;
    const float tileHeight = p.height / rows;
    // The last sample lies a quarter pixel right of a column border and a quarter pixel above the
    // row border: at 640 by 480 it is (213.58, 239.75), in column 1, row 0.
    const float samples[][2] = {{2, 2},
                                {p.width * 0.4f, p.height * 0.7f},
                                {p.width - 2, p.height - 2},
                                {p.width / 3 + 0.25f, p.height / 2 - 0.25f}};
    for (const auto& s : samples) {
        Ray3<float> ray;
        ASSERT_TRUE(CameraMath::RayThroughPixel(view, whole, p.width, p.height, s[0], s[1], ray));
        const Vec3d point = (ray.origin + ray.direction * 5.0f).toDouble();
        int hits = 0;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const float x0 = column * tileWidth;
                const float y0 = row * tileHeight;
                const CameraMath::Matrix4f tile =
                    CameraMath::SubRegion(whole, p.width, p.height, x0, y0, tileWidth, tileHeight);
                double x = 0;
                double y = 0;
                // Has to succeed for tiles that do not show the point too; its pixel then simply
                // falls outside the tile.
                ASSERT_TRUE(CameraMath::ProjectToPixel(view, tile, tileWidth, tileHeight, point, x, y));
                // The lower edges count as inside and the upper ones do not, so a point on a
                // border belongs to one tile.
                const bool inside = x >= 0 && x < tileWidth && y >= 0 && y < tileHeight;
                if (inside) {
                    ++hits;
                    // A tile counts pixels from its own corner, so adding the corner gives the
                    // position in the whole image.
                    EXPECT_NEAR(x0 + x, s[0], 2e-2);
                    EXPECT_NEAR(y0 + y, s[1], 2e-2);
                }
            }
        }
        // No hit would mean a gap between tiles, two an overlap.
        EXPECT_EQ(hits, 1) << s[0] << ", " << s[1];
    }
}

INSTANTIATE_TEST_SUITE_P(Projections, CameraMathProjection, ::testing::ValuesIn(kProjections),
                         [](const ::testing::TestParamInfo<Projection>& info) { return std::string(info.param.name); });

TEST(CameraMath, LookAtWithAnUpAlongTheViewStillMakesARotation)
{
    // View and up are parallel here, so their cross product is zero and gives no side vector;
    // LookAt has to choose another one.
    const CameraMath::Matrix4f view = CameraMath::LookAt(Vec3f(0, 0, 10), Vec3f(0, 0, 0), Vec3f(0, 0, 1));
    // The first two rows of the view matrix are the camera's side and up axes in world
    // coordinates.
    const Vec3f side(view(0, 0), view(0, 1), view(0, 2));
    const Vec3f up(view(1, 0), view(1, 1), view(1, 2));
    EXPECT_NEAR(side.length(), 1.0f, 1e-6f);
    EXPECT_NEAR(up.length(), 1.0f, 1e-6f);
    EXPECT_NEAR(side.dot(up), 0.0f, 1e-6f);
    // The camera looks along its own -Z, so a point 10 in front has z = -10.
    EXPECT_NEAR(view.TransformPoint(Vec3f(0, 0, 0)).z, -10.0f, 1e-5f);
}

TEST(CameraMath, AnEmptyViewHasNoRays)
{
    Ray3<float> ray;
    double x = 0;
    double y = 0;
    // Zero width here and zero height in the next call: both have to be reported as failure, since
    // a pixel position would mean a division by zero.
    EXPECT_FALSE(CameraMath::RayThroughPixel(View(), ProjectionOf(kProjections[0]), 0, 480, 1, 1, ray));
    EXPECT_FALSE(CameraMath::ProjectToPixel(View(), ProjectionOf(kProjections[0]), 640, 0, Vec3d(), x, y));
}

} // namespace
