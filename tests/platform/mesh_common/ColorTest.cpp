/*
 * Checks that Color4 keeps its component order as a vec4, loses alpha as a Color3 and takes alpha
 * 1 when given three values, and that RawMaterial starts opaque and grey.
 */
#include <Hwx/vec4.h>
#include <Mavix/Objects/Color.h>

#include <gtest/gtest.h>

using namespace Mavix::Objects;

TEST(ColorTest, Color4ConvertsToVec4AndColor3)
{
    const Color4 colour{0.1f, 0.2f, 0.3f, 0.4f};
    const Hwx::vec4<float> v = colour;
    EXPECT_EQ(v, (Hwx::vec4<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(colour.toColor3(), (Color3{0.1f, 0.2f, 0.3f}));
    const Hwx::vec4<float> opaque = Color4{1, 0, 0};
    EXPECT_EQ(opaque.w, 1.0f);
}

TEST(ColorTest, RawMaterialDefaultsToOpaqueLightGrey)
{
    const RawMaterial material;
    EXPECT_EQ(material.color, (Color3{0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(material.alpha, 1.0f);
}
