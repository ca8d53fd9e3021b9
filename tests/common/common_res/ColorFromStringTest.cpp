/*
 * Runs Styles::ColorFromString over two tables of texts with one shared test body and compares the
 * four channels of the colour it returns. The first table holds texts that parse, the second texts
 * that must fall back to opaque black. Black is also a legitimate result, as "rgb(0,0,0)" shows,
 * so the returned colour alone does not tell a refusal from a parsed black.
 */
#include <common_res/Styles.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QString>

namespace {

using Kvl::Resource::Styles;

struct ColorCase {
    const char* text;
    int red;
    int green;
    int blue;
    // On the 0 to 255 scale, even where the text gives a percentage.
    int alpha;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter;
// the quotes keep blank and padded texts visible.
std::ostream& operator<<(std::ostream& out, const ColorCase& colorCase)
{
    return out << '"' << colorCase.text << '"';
}

class ColorFromStringTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorFromStringTest, ParsesOrGivesOpaqueBlack)
{
    const ColorCase& expected = GetParam();
    const QColor color = Styles::ColorFromString(QString::fromLatin1(expected.text));
    // An invalid QColor also reads as 0, 0, 0, 255, so without this check the refused rows would
    // pass on one.
    ASSERT_TRUE(color.isValid());
    EXPECT_EQ(color.red(), expected.red);
    EXPECT_EQ(color.green(), expected.green);
    EXPECT_EQ(color.blue(), expected.blue);
    EXPECT_EQ(color.alpha(), expected.alpha);
}

const ColorCase ParsedCases[] = {
    {"rgb(160, 160, 160)", 160, 160, 160, 255},
    {"rgb(0,0,0)", 0, 0, 0, 255},
    {"rgb(255,255,255)", 255, 255, 255, 255},
    {"  rgb(81, 138, 155)\t", 81, 138, 155, 255},
    {"rgb(  1 ,2 ,  3  )", 1, 2, 3, 255},
    {"rgb(1,,2,3,)", 1, 2, 3, 255},
    {"rgba(102,174,195,10%)", 102, 174, 195, 25},
    {"rgba(102,174,195,30%)", 102, 174, 195, 76},
    {"rgba(102,174,195,60%)", 102, 174, 195, 153},
    {"rgba(255, 136, 26, 90%)", 255, 136, 26, 229},
    {"rgba(128, 128, 128, 100%)", 128, 128, 128, 255},
    {"rgba(220, 220, 220, 60 %)", 220, 220, 220, 153},
    {"rgba(10, 20, 30, 0%)", 10, 20, 30, 0},
    {"rgba(1, 2, 3, 128)", 1, 2, 3, 128},
    {"rgba(1, 2, 3, 0)", 1, 2, 3, 0},
};
INSTANTIATE_TEST_SUITE_P(Parsed, ColorFromStringTest, ::testing::ValuesIn(ParsedCases));

// The lower-case prefix fixes the count: three numbers for rgb, four for rgba. Values out of range
// are refused as a whole, not clamped, so 256 does not become 255.
const ColorCase RefusedCases[] = {
    {"", 0, 0, 0, 255},
    {"   ", 0, 0, 0, 255},
    {"#ff0000", 0, 0, 0, 255},
    {"red", 0, 0, 0, 255},
    {"RGB(1, 2, 3)", 0, 0, 0, 255},
    {"Rgba(1, 2, 3, 50%)", 0, 0, 0, 255},
    {"rgb 1, 2, 3)", 0, 0, 0, 255},
    {"rgb(1, 2, 3", 0, 0, 0, 255},
    {"rgb)1, 2, 3(", 0, 0, 0, 255},
    {"rgb(1, 2)", 0, 0, 0, 255},
    {"rgb(1, 2, 3, 4)", 0, 0, 0, 255},
    {"rgba(1, 2, 3)", 0, 0, 0, 255},
    {"rgba(1, 2, 3, 4, 5)", 0, 0, 0, 255},
    {"rgb()", 0, 0, 0, 255},
    {"rgb(a, 2, 3)", 0, 0, 0, 255},
    {"rgb(1.5, 2, 3)", 0, 0, 0, 255},
    {"rgb(0x10, 2, 3)", 0, 0, 0, 255},
    {"rgb(1, 2 3, 4)", 0, 0, 0, 255},
    {"rgb(1, , 3)", 0, 0, 0, 255},
    {"rgba(1, 2, 3, x%)", 0, 0, 0, 255},
    {"rgba(1, 2, 3, half)", 0, 0, 0, 255},
    // Out of range: QColor would otherwise hold an invalid colour.
    {"rgb(256, 0, 0)", 0, 0, 0, 255},
    {"rgb(0, -1, 0)", 0, 0, 0, 255},
    {"rgba(1, 2, 3, 300)", 0, 0, 0, 255},
    {"rgba(1, 2, 3, 150%)", 0, 0, 0, 255},
    {"rgba(1, 2, 3, -10%)", 0, 0, 0, 255},
};
INSTANTIATE_TEST_SUITE_P(Refused, ColorFromStringTest, ::testing::ValuesIn(RefusedCases));

} // namespace
