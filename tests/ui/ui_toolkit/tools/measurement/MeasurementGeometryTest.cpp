// The measurement tool's pure arithmetic, without a view.
#include <ui_toolkit/tools/MeasurementTool.h>

#include <gtest/gtest.h>

namespace {

using Kvl::UiToolkit::MeasurementTool;

// The result is cut, not rounded: 640 x 480 gives 1120 / 200 = 5.6, so 5. A sum of 199 gives 0, a
// sum of 200 gives 1.
TEST(MeasurementMarkerSize, IsAHundredthOfTheViewsMeanSide)
{
    const struct {
        int width, height, size;
    } cases[] = {{1000, 800, 9}, {640, 480, 5}, {1920, 1080, 15}, {120, 79, 0}, {100, 100, 1}, {0, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MeasurementTool::MarkerSize(c.width, c.height), c.size) << c.width << " x " << c.height;
}

} // namespace
