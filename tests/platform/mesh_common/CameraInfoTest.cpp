/*
 * Checks that camera records behave as values: a copy held in a list keeps its fields when the
 * source changes, and a moved-from camera can be filled again. It also pins the defaults of
 * ShotParameters.
 */
#include <Mavix/Objects/CameraInfo.h>
#include <Mavix/Objects/ShotParameters.h>

#include <gtest/gtest.h>

#include <utility>

using namespace Mavix::Objects;

TEST(CameraInfoTest, CopiesAreIndependent)
{
    CameraInfo original;
    original.setPose(Matrix4<float>::Translation({1, 2, 3}));
    original.setName(QvmWString(L"IMG_0001"));
    original.setFieldOfView(0.5f);
    original.setImageWidth(4000);
    original.setImageHeight(3000);
    original.setAspectRatio(4.0f / 3.0f);
    original.setPerspective(false);
    original.setOrthoHeight(250);
    original.setTargetDistance(800);
    original.setClipPlanes(2, 9000);

    // The initializer list copies the camera, so the two setters that follow must not reach the
    // list's element.
    CameraInfoList list{original};
    original.setName(QvmWString(L"changed"));
    original.setImageWidth(10);

    const CameraInfo& copy = list.front();
    EXPECT_EQ(copy.getName(), L"IMG_0001");
    // Entry 13 is the y part of the translation (1, 2, 3), as the matrix is stored column by
    // column.
    EXPECT_EQ(copy.getPose().data()[13], 2.0f);
    EXPECT_EQ(copy.getFieldOfView(), 0.5f);
    EXPECT_EQ(copy.getImageWidth(), 4000.0f);
    EXPECT_EQ(copy.getImageHeight(), 3000.0f);
    EXPECT_FLOAT_EQ(copy.getAspectRatio(), 4.0f / 3.0f);
    EXPECT_FALSE(copy.isPerspective());
    EXPECT_EQ(copy.getOrthoHeight(), 250.0f);
    EXPECT_EQ(copy.getTargetDistance(), 800.0f);
    EXPECT_EQ(copy.getNear(), 2.0f);
    EXPECT_EQ(copy.getFar(), 9000.0f);
}

TEST(CameraInfoTest, MovedFromCameraStaysUsable)
{
    CameraInfo source;
    source.setName(QvmWString(L"a"));
    CameraInfo target(std::move(source));
    EXPECT_EQ(target.getName(), L"a");
    source.setName(QvmWString(L"b")); // NOLINT: reuse after move is defined for this class
    EXPECT_EQ(source.getName(), L"b");
}

TEST(CameraInfoTest, ShotParametersDefaults)
{
    const ShotParameters shot;
    // A default matrix is the identity, and tolerance 0 demands an exact match.
    EXPECT_TRUE(shot.matrix.IsEqual(Matrix4<float>(), 0.0f));
    EXPECT_EQ(shot.duration, 0.2f);
}
