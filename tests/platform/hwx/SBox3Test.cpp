#include <Hwx/Objects/SBox3.h>

#include <gtest/gtest.h>

using Hwx::vec3;
using Hwx::Objects::SBox3;

TEST(SBox3Test, MeasuresARegularBox)
{
    const SBox3 box({-1, 0, 2}, {3, 2, 8});
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_EQ(box.Center(), vec3<double>(1, 1, 5));
    EXPECT_DOUBLE_EQ(box.LengthByAxis(0), 4);
    EXPECT_DOUBLE_EQ(box.LengthByAxis(1), 2);
    EXPECT_DOUBLE_EQ(box.LengthByAxis(2), 6);
    EXPECT_DOUBLE_EQ(box.LengthByAxis(3), 0);
}

TEST(SBox3Test, DefaultAndInvertedBoxesAreEmptyAndMeasureZero)
{
    for (const SBox3& box : {SBox3(), SBox3({0, 0, 0}, {1, -1, 1})}) {
        EXPECT_TRUE(box.IsEmpty());
        EXPECT_EQ(box.Center(), vec3<double>());
        EXPECT_DOUBLE_EQ(box.LengthByAxis(0), 0);
    }
    EXPECT_FALSE(SBox3({1, 1, 1}, {1, 1, 1}).IsEmpty()); // a single point is a box
}
