/*
 * Checks the colour band's arithmetic and painting without the flyout around it: which colour a
 * deviation takes, how the range is split into sections, how tolerances are limited and drawn, and
 * how numbers are written. Setting the range fixes the section width, and from that follow the
 * cells, the ticks and the colour scale, so the tests set the range first and the tolerances after
 * it. FlyoutBand gives the horizontal form with ten sections a side; the upright form is built
 * directly and differs in its section count and number format.
 */
#include <ui_toolkit/commands/analysis/ColorBand.h>

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>

namespace {

using Kvl::UiToolkit::ColorBand;
using Mavix::Graphics::DeviationRgba;

QColor ToQColor(const DeviationRgba& c)
{
    return QColor(c.r, c.g, c.b, c.a);
}

// Gives the next representable double, the smallest possible step over an edge, so a case tells
// "on the edge" from "just past it" with no tolerance of its own.
double Above(double v)
{
    return std::nextafter(v, std::numeric_limits<double>::infinity());
}

double Below(double v)
{
    return std::nextafter(v, -std::numeric_limits<double>::infinity());
}

// The band of the flyout: horizontal, 300 pixels wide, its out-of-range colours set.
struct FlyoutBand {
    FlyoutBand() : band(nullptr)
    {
        band.resize(300, 65);
        band.SetPositiveOutOfRangeColor(QColor(128, 0, 128, 255));
        band.SetNegativeOutOfRangeColor(QColor(0, 128, 128, 255));
    }
    ColorBand band;
};

TEST(ColorBand, ToleranceAndRangeEdgesTakeTheColoursOfTheCellsTheyBound)
{
    FlyoutBand f;
    f.band.SetMaxDeviation(2.0); // sections of 0.2
    f.band.SetNegativeMaxTolerance(-0.3);
    f.band.SetPositiveMaxTolerance(0.5);
    const Mavix::Graphics::DeviationColorScale scale = f.band.ColorScale();
    const QColor green(0, 196, 0, 255);
    // With sections of 0.2, cell 2 covers 0.4 to 0.6. The positive tolerance 0.5 is still green,
    // the next double above it takes cell 2's colour, and 0.6 already belongs to cell 3. On the
    // negative side -0.3 lies in cell 1, from -0.2 to -0.4.
    const struct {
        double value;
        QColor color;
    } cases[] = {
        {0.5, green},
        {-0.3, green},
        {0.0, green},
        {Above(0.5), f.band.CellColor(true, 2)}, // the cell the tolerance edge lies in
        {Below(-0.3), f.band.CellColor(false, 1)},
        {0.6, f.band.CellColor(true, 3)},
        {2.0, f.band.CellColor(true, 9)}, // the range's edge is the last cell
        {-2.0, f.band.CellColor(false, 9)},
        {Above(2.0), QColor(128, 0, 128, 255)}, // beyond it the out-of-range boxes' colours
        {Below(-2.0), QColor(0, 128, 128, 255)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToQColor(scale.colorOf(c.value)), c.color) << "value " << c.value;
    EXPECT_EQ(f.band.CellColor(true, 0), QColor(Qt::yellow));
    EXPECT_EQ(f.band.CellColor(false, 0), QColor(0, 204, 255, 255));
}

TEST(ColorBand, MaxDeviationSetsSectionsRangesAndTicks)
{
    FlyoutBand f;
    f.band.SetMaxDeviation(2.0);
    EXPECT_DOUBLE_EQ(f.band.SectionUnit(), 0.2);
    EXPECT_DOUBLE_EQ(f.band.NegativeMaxROI(), -2.0);
    EXPECT_DOUBLE_EQ(f.band.PositiveMaxROI(), 2.0);
    EXPECT_DOUBLE_EQ(f.band.MaxDeviation(), 2.0);
    // Ticks stand on every second section edge: 2 x 0.2 = 0.4 up to 8 x 0.2 = 1.6. The edge at 2.0
    // is left to the end texts.
    EXPECT_EQ(f.band.TickTexts(true), (QStringList{"+0.4000mm", "+0.8000mm", "+1.2000mm", "+1.6000mm"}));
    EXPECT_EQ(f.band.TickTexts(false), (QStringList{"-0.4000mm", "-0.8000mm", "-1.2000mm", "-1.6000mm"}));
    EXPECT_EQ(f.band.EndTexts(), (QStringList{"0", "+2.0000mm", "-2.0000mm"})); // zero once

    // A range of zero or of no more than 1e-5 in size gives no usable section, so the width still
    // reads 0.2 after each of them.
    for (double nothing : {0.0, 5e-6, -1e-5}) {
        f.band.SetMaxDeviation(nothing);
        EXPECT_DOUBLE_EQ(f.band.SectionUnit(), 0.2) << nothing;
    }
}

TEST(ColorBand, NarrowRangePullsTheTolerancesIn)
{
    FlyoutBand f;
    // The tolerances are not set here, so the band's initial ones must lie outside 0.05 for this
    // to show that a smaller range moves them.
    f.band.SetMaxDeviation(0.05);
    EXPECT_DOUBLE_EQ(f.band.NegativeMaxTolerance(), -0.05);
    EXPECT_DOUBLE_EQ(f.band.PositiveMaxTolerance(), 0.05);
}

TEST(ColorBand, ToleranceBoxSpansTheToleranceAroundZero)
{
    FlyoutBand f;
    f.band.SetMaxDeviation(1.0);
    f.band.SetNegativeMaxTolerance(-0.2);
    f.band.SetPositiveMaxTolerance(0.5);
    // Sections are 0.1 wide, so +0.5 ends at the right edge of cell 4, the fifth from zero.
    // Negative cells grow to the left, hence the left edge of cell 1 for -0.2.
    const QRectF box = f.band.ToleranceBox();
    const double zero = f.band.CellRect(true, 0).left();
    EXPECT_NEAR(box.left(), f.band.CellRect(false, 1).left(), 1e-9); // two cells of 0.1 left of zero
    EXPECT_NEAR(box.right(), f.band.CellRect(true, 4).right(), 1e-9);
    EXPECT_LT(box.left(), zero);
    EXPECT_EQ(f.band.ToleranceTexts(), (QStringList{"-0.2000mm", "+0.5000mm"}));
}

TEST(ColorBand, UnitSuffixFollowsTheModelsUnit)
{
    using namespace Ostrel::Veridane::Common;
    const struct {
        UnitType unit;
        const char* text;
    } cases[] = {{UT_Inch, "+0.1000in"},       {UT_Micrometer, "+0.1000um"}, {UT_Meter, "+0.1000m"},
                 {UT_Centimeter, "+0.1000cm"}, {UT_Millimeter, "+0.1000mm"}, {UnitType(99), "+0.1000mm"}};
    FlyoutBand f;
    for (const auto& c : cases) {
        f.band.SetUnitType(c.unit);
        EXPECT_EQ(f.band.FormatValue(0.1), c.text);
    }
    // The upright form writes three decimals where the horizontal one writes four, and zero
    // carries no sign.
    ColorBand upright(nullptr, true);
    EXPECT_EQ(upright.FormatValue(-0.5), "-0.500mm");
    EXPECT_EQ(upright.FormatValue(0.0), "0.000mm");
}

TEST(ColorBand, UprightBandHasTwentySectionsASideAndClampsTolerances)
{
    ColorBand upright(nullptr, true);
    upright.resize(400, 2281);
    EXPECT_EQ(upright.PositiveSectionCount(), 20);
    EXPECT_DOUBLE_EQ(upright.MaxDeviation(), 2.0);
    // A tolerance beyond the range is cut to it: 5.0 becomes 2.0.
    upright.SetPositiveMaxTolerance(5.0);
    EXPECT_DOUBLE_EQ(upright.PositiveMaxTolerance(), 2.0);
    // Cells stack upwards from zero on the positive side.
    EXPECT_LT(upright.CellRect(true, 1).top(), upright.CellRect(true, 0).top());
    EXPECT_GT(upright.CellRect(false, 1).top(), upright.CellRect(false, 0).top());
}

TEST(ColorBand, ANewSectionCountRebuildsThatSide)
{
    FlyoutBand f;
    // Four sections leave cells 0 to 3, and asking for cell 4 gives an invalid rectangle. The
    // colours are spread anew over the four, so cell 3 now has the colour at the dark blue end.
    f.band.SetNegativeSectionCount(4);
    EXPECT_TRUE(f.band.CellRect(false, 3).isValid());
    EXPECT_FALSE(f.band.CellRect(false, 4).isValid());
    EXPECT_EQ(f.band.CellColor(false, 3),
              ToQColor(Mavix::Graphics::SectionColor({0, 204, 255, 255}, {0, 0, 128, 255}, 4, 3)));
}

TEST(ColorBand, DisabledBandPaintsInGreys)
{
    // Coloured input becomes Qt's qGray value, (11 red + 16 green + 5 blue) / 32: 255 x 11 / 32
    // gives 87 and 196 x 16 / 32 gives 98, with the alpha kept. White and black are special cases
    // that both become Qt::gray.
    const struct {
        QColor in, out;
    } cases[] = {{Qt::white, Qt::gray},
                 {Qt::black, Qt::gray},
                 {QColor(255, 0, 0), QColor(87, 87, 87)},
                 {QColor(0, 196, 0, 128), QColor(98, 98, 98, 128)}};
    for (const auto& c : cases)
        EXPECT_EQ(ColorBand::DisabledColor(c.in), c.out) << c.in.name().toStdString();

    FlyoutBand f;
    f.band.setEnabled(false);
    QImage picture(f.band.size(), QImage::Format_ARGB32);
    // Pixels the band does not paint keep alpha 0 and so pass the check below.
    picture.fill(Qt::transparent);
    f.band.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren); // the band alone, not the window behind
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Grey levels, or Qt::gray (160, 160, 164) where white or black stood.
            ASSERT_TRUE(c.alpha() == 0 || (c.red() == c.green() && c.blue() >= c.green() && c.blue() - c.green() <= 4))
                << x << "," << y << " " << c.red() << " " << c.green() << " " << c.blue() << " " << c.alpha();
        }
}

} // namespace
