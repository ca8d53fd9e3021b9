// The ground shadow: a square of side 2 at height 1 over the plane z = 0,
// its outline filled where the light casts it, blurred at the edge, and the
// settings that cannot cast one refused with their reason.
#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <Mavix/Graphics/GroundShadow.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/IO/ModelData.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace Mavix::Graphics {
namespace {

using Vec3 = Objects::Vector3<float>;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// A flat square from (-1, -1) to (1, 1) at the height, facing up.
Hwx::Objects::AutoPtr<QvmModel> Square(float height)
{
    auto data = std::make_shared<IO::ModelData>();
    auto& mesh = data->mesh;
    const auto a = mesh.add_vertex({-1.0f, -1.0f, height});
    const auto b = mesh.add_vertex({1.0f, -1.0f, height});
    const auto c = mesh.add_vertex({1.0f, 1.0f, height});
    const auto d = mesh.add_vertex({-1.0f, 1.0f, height});
    mesh.add_face(a, b, c);
    mesh.add_face(a, c, d);
    return QvmModel::create(data);
}

// The opacity where the plane point (u, v) lies.
int AlphaAt(const GroundShadowImage& image, float u, float v)
{
    return image.alphaAt(int(std::floor((u - image.minU) / image.texel)),
                         int(std::floor((v - image.minV) / image.texel)));
}

TEST(GroundShadow, StraightDownTheShadowIsTheOutline)
{
    const auto model = Square(1.0f);
    GroundShadowSetup setup;
    setup.softness = 0.02f;
    GroundShadowImage image;
    std::string reason;
    ASSERT_TRUE(CastGroundShadow(*model, setup, image, &reason)) << reason;
    ASSERT_TRUE(image.rgba);
    EXPECT_EQ(image.rgba->size(), size_t(image.width) * size_t(image.height) * 4);
    EXPECT_LE(std::max(image.width, image.height), setup.resolution);
    const int full = int(std::lround(255 * setup.darkness));
    EXPECT_NEAR(AlphaAt(image, 0.0f, 0.0f), full, 1);
    EXPECT_NEAR(AlphaAt(image, 0.8f, -0.8f), full, 1);
    // Beside the square there is no shadow, and the image holds its blur.
    EXPECT_EQ(AlphaAt(image, 1.3f, 0.0f), 0);
    EXPECT_EQ(AlphaAt(image, 0.0f, -1.3f), 0);
    EXPECT_LT(image.minU, -1.0f);
    EXPECT_GT(image.maxU(), 1.0f);
    // The edge is soft: half dark on the outline itself.
    EXPECT_NEAR(AlphaAt(image, 1.0f, 0.0f), full / 2, full / 4);
}

TEST(GroundShadow, AnObliqueLightMovesTheShadowByTheHeight)
{
    const auto model = Square(2.0f);
    GroundShadowSetup setup;
    setup.softness = 0.0f;
    // 45 degrees towards +x: the square's shadow moves 2 along x.
    setup.lightDirection = Vec3(1.0f, 0.0f, -1.0f);
    GroundShadowImage image;
    ASSERT_TRUE(CastGroundShadow(*model, setup, image));
    EXPECT_GT(AlphaAt(image, 2.0f, 0.0f), 0);
    EXPECT_GT(AlphaAt(image, 2.9f, 0.9f), 0);
    EXPECT_EQ(AlphaAt(image, 0.5f, 0.0f), 0);
    EXPECT_NEAR(image.minU, 1.0f, 0.05f);
}

TEST(GroundShadow, FollowsThePlaneAndTheModelsPlace)
{
    const auto model = Square(0.0f);
    model->translate(Hwx::float3(Hwx::vec3<float>(0.0f, 5.0f, 0.0f)));
    // The ground is the plane y = -1 seen from +y; the light comes along -y.
    GroundShadowSetup setup;
    setup.origin = Vec3(0.0f, -1.0f, 0.0f);
    setup.xAxis = Vec3(0.0f, 0.0f, 1.0f);
    setup.yAxis = Vec3(1.0f, 0.0f, 0.0f);
    setup.lightDirection = Vec3(0.0f, -1.0f, 0.0f);
    GroundShadowImage image;
    // A square lying in a plane that holds the light casts a mere line: no shadow.
    ASSERT_TRUE(CastGroundShadow(*model, setup, image));
    EXPECT_EQ(AlphaAt(image, 0.0f, 0.0f), 0);
    // Turned to face the light, it casts its square.
    const auto standing = Square(0.0f);
    standing->rotate(float(M_PI / 2), Hwx::Objects::XLine<float>({0, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(CastGroundShadow(*standing, setup, image));
    EXPECT_GT(AlphaAt(image, 0.0f, 0.0f), 100); // u along z, v along x
    EXPECT_EQ(AlphaAt(image, 1.5f, 0.0f), 0);
}

struct Refusal {
    const char* name;
    void (*spoil)(GroundShadowSetup&);
};

TEST(GroundShadow, RefusesWhatCannotCastAShadowAndSaysWhy)
{
    const Refusal table[] = {
        {"light from below", [](GroundShadowSetup& s) { s.lightDirection = Vec3(0, 0, 1); }},
        {"grazing light", [](GroundShadowSetup& s) { s.lightDirection = Vec3(1, 0, -0.01f); }},
        {"no light", [](GroundShadowSetup& s) { s.lightDirection = Vec3(0, 0, 0); }},
        {"parallel axes", [](GroundShadowSetup& s) { s.yAxis = s.xAxis; }},
        {"zero axis", [](GroundShadowSetup& s) { s.xAxis = Vec3(0, 0, 0); }},
        {"not finite", [](GroundShadowSetup& s) { s.origin.x = kNan; }},
        {"too coarse", [](GroundShadowSetup& s) { s.resolution = 4; }},
        {"too fine", [](GroundShadowSetup& s) { s.resolution = 100000; }},
        {"too soft", [](GroundShadowSetup& s) { s.softness = 2.0f; }},
        {"too dark", [](GroundShadowSetup& s) { s.darkness = kNan; }},
    };
    const auto model = Square(1.0f);
    for (const Refusal& r : table) {
        SCOPED_TRACE(r.name);
        GroundShadowSetup setup;
        r.spoil(setup);
        GroundShadowImage image;
        std::string reason;
        EXPECT_FALSE(CastGroundShadow(*model, setup, image, &reason));
        EXPECT_FALSE(reason.empty());
        EXPECT_FALSE(image.rgba);
    }
    const auto empty = QvmModel::create(std::make_shared<IO::ModelData>());
    GroundShadowImage image;
    std::string reason;
    EXPECT_FALSE(CastGroundShadow(*empty, GroundShadowSetup(), image, &reason));
    EXPECT_NE(reason.find("no faces"), std::string::npos);
}

} // namespace
} // namespace Mavix::Graphics
