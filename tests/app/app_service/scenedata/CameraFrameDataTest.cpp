// Camera poses read from "CFRM" elements.
#include <app_service/scenexml/CpelxCameraFrame.h>
#include <app_service/scenexml/CpelxRotation.h>
#include <app_service/scenexml/CpelxTranslation.h>
#include <app_service/service/scenedata/CameraFrameData.h>

#include <gtest/gtest.h>

#include <QtMath>

#include <optional>

namespace Kvl::Data {
namespace {

using Vector = ICameraFrameData::Vector;

struct Triple {
    double x, y, z;
};

struct PoseCase {
    const char* name;
    std::optional<Triple> rotation; // degrees
    std::optional<Triple> translation;
    double rotationRows[3][3];
    Vector expectedTranslation;
};

class CameraFramePoseTest : public ::testing::TestWithParam<PoseCase> {};

std::unique_ptr<CpelxCameraFrame> MakeFrame(const std::optional<Triple>& rotation,
                                            const std::optional<Triple>& translation)
{
    auto frame = std::make_unique<CpelxCameraFrame>();
    if (rotation) {
        CpelxRotation* r = frame->addRotation();
        r->setX(rotation->x);
        r->setY(rotation->y);
        r->setZ(rotation->z);
    }
    if (translation) {
        CpelxTranslation* t = frame->addTranslation();
        t->setX(translation->x);
        t->setY(translation->y);
        t->setZ(translation->z);
    }
    return frame;
}

void ExpectNear(const Vector& actual, const Vector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

TEST_P(CameraFramePoseTest, RotationAndTranslation)
{
    const PoseCase& c = GetParam();
    const auto frame = MakeFrame(c.rotation, c.translation);
    const CameraFrameData data(frame.get());

    const QMatrix4x4 view = data.GetViewMatrix();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The view matrix holds R transposed: storage order becomes row order.
            EXPECT_NEAR(view(column, row), c.rotationRows[row][column], 1e-6) << row << "," << column;
        }
    }
    ExpectNear(data.GetAxisY(), Vector(c.rotationRows[0][1], c.rotationRows[1][1], c.rotationRows[2][1]));
    ExpectNear(data.GetAxisZ(), Vector(c.rotationRows[0][2], c.rotationRows[1][2], c.rotationRows[2][2]));
    ExpectNear(data.GetTranslation(), c.expectedTranslation);
    const Vector position = c.translation ? Vector(c.translation->x, c.translation->y, c.translation->z) : Vector();
    ExpectNear(data.GetPosition(), position);
    // The translation sits in the fourth row.
    EXPECT_NEAR(view(3, 0), c.expectedTranslation.x, 1e-6);
    EXPECT_NEAR(view(3, 1), c.expectedTranslation.y, 1e-6);
    EXPECT_NEAR(view(3, 2), c.expectedTranslation.z, 1e-6);
    EXPECT_FLOAT_EQ(view(3, 3), 1.0f);
    const QMatrix4x4 product = view * data.GetInverseViewMatrix();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(product(row, column), row == column ? 1.0 : 0.0, 1e-5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Poses, CameraFramePoseTest,
    ::testing::Values(
        PoseCase{
            "NoRotationNoTranslation", std::nullopt, std::nullopt, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Vector(0, 0, 0)},
        PoseCase{
            "TranslationOnly", std::nullopt, Triple{1, 2, 3}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, Vector(-1, -2, -3)},
        PoseCase{"ZeroRotationTurnsXAndY",
                 Triple{0, 0, 0},
                 std::nullopt,
                 {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                 Vector(0, 0, 0)},
        PoseCase{"ZeroRotationWithTranslation",
                 Triple{0, 0, 0},
                 Triple{1, 2, 3},
                 {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
                 Vector(1, 2, -3)},
        PoseCase{
            "HalfTurnAboutX", Triple{180, 0, 0}, std::nullopt, {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, Vector(0, 0, 0)},
        PoseCase{"QuarterTurnAboutY",
                 Triple{0, 90, 0},
                 Triple{0, 0, 5},
                 {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
                 Vector(-5, 0, 0)},
        PoseCase{"QuarterTurnAboutZKeepsTheViewingAxis",
                 Triple{0, 0, 90},
                 std::nullopt,
                 {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
                 Vector(0, 0, 0)}),
    [](const ::testing::TestParamInfo<PoseCase>& info) { return std::string(info.param.name); });

TEST(CameraFrameDataTest, FieldOfViewInRadiansAndPixelRatioUnchanged)
{
    auto frame = std::make_unique<CpelxCameraFrame>();
    frame->setFovx(90.0);
    frame->setPr(1.25);
    frame->setCf(true);
    frame->setPpx(0.25);
    frame->setPpy(0.75);
    frame->setRd(0.01);
    frame->setRd2(-0.02);
    const CameraFrameData data(frame.get());

    EXPECT_DOUBLE_EQ(data.GetFovX(), M_PI / 2.0);
    EXPECT_DOUBLE_EQ(data.GetPr(), 1.25);
    EXPECT_TRUE(data.GetCf());
    EXPECT_EQ(data.GetPrincipalPoint(), std::make_pair(0.25, 0.75));
    EXPECT_DOUBLE_EQ(data.GetRd(), 0.01);
    EXPECT_DOUBLE_EQ(data.GetRd2(), -0.02);
}

TEST(CameraFrameDataTest, FrameDefaultsAreTheFormatsDefaults)
{
    const CpelxCameraFrame frame;
    const CameraFrameData data(&frame);
    EXPECT_DOUBLE_EQ(data.GetPr(), 1.0);
    EXPECT_EQ(data.GetPrincipalPoint(), std::make_pair(0.5, 0.5));
    EXPECT_FALSE(data.GetCf());
}

TEST(CameraFrameDataTest, MissingFrameAnswersZeros)
{
    const CameraFrameData data(nullptr);
    EXPECT_FALSE(data.GetCf());
    EXPECT_EQ(data.GetPrincipalPoint(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(data.GetRd(), 0.0);
    EXPECT_EQ(data.GetRd2(), 0.0);
    EXPECT_EQ(data.GetFovX(), 0.0);
    ExpectNear(data.GetPosition(), Vector());
    ExpectNear(data.GetTranslation(), Vector());
    EXPECT_TRUE(data.GetViewMatrix().isIdentity());
}

} // namespace
} // namespace Kvl::Data
