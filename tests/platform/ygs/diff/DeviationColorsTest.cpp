/*
 * Checks how a signed deviation becomes a colour and how a set of deviations is summed up. The
 * scale cuts the range into equal sections on each side of zero, tests tolerance and range first,
 * and leaves the rest to SectionColor, which steps from a start colour towards an end colour. The
 * statistics use the same scale, so their histogram bins are the colour sections. PrintTo has to
 * stand in the colour's own namespace, because gtest finds it by argument-dependent lookup.
 */
#include <Mavix/Graphics/DeviationColors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Mavix::Graphics {
// How gtest prints a colour that differs.
void PrintTo(const DeviationRgba& c, std::ostream* out)
{
    *out << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
}
} // namespace Mavix::Graphics

namespace {

using namespace Mavix::Graphics;

// The very next double, so a test can step just past an edge and show which side the edge itself
// belongs to.
double Above(double v)
{
    return std::nextafter(v, std::numeric_limits<double>::infinity());
}

double Below(double v)
{
    return std::nextafter(v, -std::numeric_limits<double>::infinity());
}

TEST(DeviationColors, EdgesOfTolerancesSectionsAndRangeTakeTheirColours)
{
    DeviationColorScale scale; // range 1, tolerances -0.1 and 0.1, ten sections of 0.1 a side
    scale.negativeOutOfRange = {0, 128, 128, 255};
    scale.positiveOutOfRange = {128, 0, 128, 255};
    const DeviationRgba green{0, 196, 0, 255};
    // The section is the value divided by 0.1 and rounded down: 0.55 gives 5, and green is 255 -
    // 127.5, cut to 127. At 1.0 the division gives 10, which must be held at section 9.
    const struct {
        double value;
        DeviationRgba color;
    } cases[] = {
        {0.0, green},
        {0.1, green}, // tolerance edges belong to the tolerance
        {-0.1, green},
        {Above(0.1), {255, 229, 0, 255}},  // positive section 1
        {Below(-0.1), {0, 183, 242, 255}}, // negative section 1
        {0.55, {255, 127, 0, 255}},        // section 5
        {0.19, {255, 229, 0, 255}},        // still section 1
        {0.2, {255, 204, 0, 255}},         // section 2 starts at its edge
        {1.0, {255, 25, 0, 255}},          // the range's edge is the last section
        {-1.0, {0, 20, 140, 255}},
        {Above(1.0), {128, 0, 128, 255}}, // beyond the range
        {Below(-1.0), {0, 128, 128, 255}},
        {1e300, {128, 0, 128, 255}},
        {std::nan(""), {128, 128, 128, 255}}, // no deviation
    };
    for (const auto& c : cases)
        EXPECT_EQ(scale.colorOf(c.value), c.color) << "value " << c.value;
}

TEST(DeviationColors, WideTolerancesCoverWholeSections)
{
    DeviationColorScale scale;
    scale.range = 2.0; // sections of 0.2
    scale.negativeTolerance = -0.5;
    scale.positiveTolerance = 0.5;
    EXPECT_EQ(scale.colorOf(0.5), scale.inTolerance);
    EXPECT_EQ(scale.colorOf(-0.5), scale.inTolerance);
    // 0.5 lies in the middle of section 2, which runs from 0.4 to 0.6. Sections keep counting from
    // zero, not from the tolerance, so just past it the colour is that of section 2; 0 and 1 never
    // show.
    EXPECT_EQ(scale.colorOf(Above(0.5)), SectionColor(scale.positiveStart, scale.positiveEnd, 10, 2));
    EXPECT_EQ(scale.colorOf(Below(-0.5)), SectionColor(scale.negativeStart, scale.negativeEnd, 10, 2));
}

TEST(DeviationColors, SectionsStepTowardsTheEndColourAndStopOneShort)
{
    const DeviationRgba start{255, 255, 0, 255}, end{255, 0, 0, 255};
    EXPECT_EQ(SectionColor(start, end, 10, 0), start);
    // 255 - 255 * 9 / 10 is 25.5, cut to 25.
    EXPECT_EQ(SectionColor(start, end, 10, 9), (DeviationRgba{255, 25, 0, 255}));
    EXPECT_EQ(SectionColor(start, end, 0, 3), start); // no sections: no step
}

TEST(DeviationColors, StatisticsAndHistogramOfAKnownSet)
{
    DeviationColorScale scale; // sections of 0.1 from -1 to 1
    const double nan = std::nan("");
    const std::vector<double> values = {0.05, -0.05, 0.15, -0.35, 0.95, 1.5, -2.0, nan};
    const DeviationStatistics s = SummariseDeviations(values, scale);
    EXPECT_EQ(s.compared, 7u);
    EXPECT_DOUBLE_EQ(s.minimum, -2.0);
    EXPECT_DOUBLE_EQ(s.maximum, 1.5);
    EXPECT_NEAR(s.mean, (0.05 - 0.05 + 0.15 - 0.35 + 0.95 + 1.5 - 2.0) / 7.0, 1e-12);
    EXPECT_NEAR(s.rms, std::sqrt((0.0025 * 2 + 0.0225 + 0.1225 + 0.9025 + 2.25 + 4.0) / 7.0), 1e-12);
    // The three counts add up to the 7 compared values: 1.5 and -2.0 count as outside the
    // tolerance and again as outside the range. They enter the mean and rms too, but not the
    // histogram, which holds five values.
    EXPECT_EQ(s.inTolerance, 2u);
    EXPECT_EQ(s.aboveTolerance, 3u);
    EXPECT_EQ(s.belowTolerance, 2u);
    EXPECT_EQ(s.aboveRange, 1u);
    EXPECT_EQ(s.belowRange, 1u);
    ASSERT_EQ(s.histogram.size(), 20u);
    // Bins run from -1 to 1. A value at or above zero goes to 10 + section, a negative one to 9 -
    // section, so -0.35 in section 3 lands in bin 6.
    std::vector<size_t> want(20, 0);
    want[9] = 1;  // -0.05: the negative section next to zero
    want[6] = 1;  // -0.35
    want[10] = 1; // 0.05
    want[11] = 1; // 0.15
    want[19] = 1; // 0.95
    EXPECT_EQ(s.histogram, want);
}

TEST(DeviationColors, NothingToSummarise)
{
    // With just a NaN there is nothing to divide by, and the mean must come out as 0 instead of 0
    // / 0.
    const DeviationStatistics s = SummariseDeviations({std::nan("")}, DeviationColorScale());
    EXPECT_EQ(s.compared, 0u);
    EXPECT_EQ(s.mean, 0.0);
}

} // namespace
