#include <Hwx/float3.h>
#include <Hwx/mat4.h>
#include <Hwx/vec3.h>

#include <gtest/gtest.h>

using Hwx::vec3;

TEST(Vec3Test, Arithmetic)
{
    const vec3<float> a(1, 2, 3), b(4, 5, 6);
    EXPECT_EQ(a + b, vec3<float>(5, 7, 9));
    EXPECT_EQ(b - a, vec3<float>(3, 3, 3));
    EXPECT_EQ(-a, vec3<float>(-1, -2, -3));
    EXPECT_EQ(a * 2.0f, vec3<float>(2, 4, 6));
    EXPECT_EQ(2.0f * a, vec3<float>(2, 4, 6));
    EXPECT_EQ(b / 2.0f, vec3<float>(2, 2.5f, 3));
    EXPECT_FLOAT_EQ(a.dot(b), 32);
    EXPECT_EQ(a.cross(b), vec3<float>(-3, 6, -3));
    EXPECT_EQ(vec3<float>(1, 0, 0).cross(vec3<float>(0, 1, 0)), vec3<float>(0, 0, 1)); // right-handed
    EXPECT_FLOAT_EQ(vec3<float>(2, 3, 6).length(), 7);
}

TEST(Vec3Test, Float3ConvertsFromVec3AndDefaultsToZero)
{
    const Hwx::float3 f = vec3<float>(1, 2, 3) * 2.0f;
    EXPECT_EQ(f, vec3<float>(2, 4, 6));
    EXPECT_EQ(Hwx::float3(), vec3<float>(0, 0, 0));
}

TEST(Vec3Test, Mat4StartsAsIdentity)
{
    const Hwx::mat4<double> m;
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(m.m[k], k % 5 == 0 ? 1.0 : 0.0);
}
