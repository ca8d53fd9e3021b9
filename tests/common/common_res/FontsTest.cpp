/*
 * Checks how Fonts turns a nominal pixel size and a stored offset into a size between 10 and 32,
 * as a number or as style text. The offset belongs to each Fonts object, is set first and takes
 * effect when a getter is called with its flag true. Refused offsets, copying and the main family
 * name are covered too, all without an application object.
 */
#include <common_res/Fonts.h>

#include <gtest/gtest.h>

#include <QString>

#include <limits>

namespace {

using Kvl::Resource::Fonts;

using SizeGetter = int (Fonts::*)(bool, const QString&) const;
using TextGetter = QString (Fonts::*)(bool, const QString&) const;

struct SizeCase {
    const char* name;
    // A pointer to member lets one test body call whichever size getter the row names.
    SizeGetter getter;
    double offset;
    bool applyOffset;
    int expected;
};

// Prints the getter's size, the offset and the flag, since several rows share the same size and
// differ only in the other two.
std::ostream& operator<<(std::ostream& out, const SizeCase& sizeCase)
{
    return out << sizeCase.name << " offset " << sizeCase.offset << (sizeCase.applyOffset ? " applied" : " ignored");
}

class FontPixelSizeTest : public ::testing::TestWithParam<SizeCase> {};

// The fraction is lost from the sum, not cut from the offset towards zero: 12 - 1.5 is 10.5 and
// gives 10, where cutting the offset to -1 first would give 11. Likewise 12 + 2.9 is 14.9 and
// gives 14.
TEST_P(FontPixelSizeTest, AddsTruncatedOffsetWithinLimits)
{
    const SizeCase& sizeCase = GetParam();
    Fonts fonts;
    // Any finite offset is accepted, even 1e300; the limits show only in what the getters return.
    ASSERT_TRUE(fonts.SetFontSizeOffset(sizeCase.offset));
    EXPECT_EQ((fonts.*sizeCase.getter)(sizeCase.applyOffset, QString()), sizeCase.expected);
    // The text argument never changes the result.
    EXPECT_EQ((fonts.*sizeCase.getter)(sizeCase.applyOffset, QStringLiteral("Arial")), sizeCase.expected);
}

// The 1e300 rows need the limits applied while the sum is still a double, because converting a
// double outside the range of int is undefined behaviour in C++.
const SizeCase SizeCases[] = {
    {"10", &Fonts::FontPixelSize10Value, 0.0, true, 10},
    {"11", &Fonts::FontPixelSize11Value, 0.0, true, 11},
    {"11", &Fonts::FontPixelSize11Value, 2.0, true, 13},
    {"11", &Fonts::FontPixelSize11Value, -2.0, true, 10},
    {"12", &Fonts::FontPixelSize12Value, 0.0, true, 12},
    {"16", &Fonts::FontPixelSize16Value, 0.0, true, 16},
    {"20", &Fonts::FontPixelSize20Value, 0.0, true, 20},
    {"10", &Fonts::FontPixelSize10Value, 3.0, true, 13},
    {"16", &Fonts::FontPixelSize16Value, 3.0, true, 19},
    {"12", &Fonts::FontPixelSize12Value, 2.9, true, 14},
    {"12", &Fonts::FontPixelSize12Value, -1.5, true, 10},
    {"20", &Fonts::FontPixelSize20Value, -4.5, true, 15},
    // Pushed below the minimum.
    {"10", &Fonts::FontPixelSize10Value, -0.5, true, 10},
    {"12", &Fonts::FontPixelSize12Value, -5.0, true, 10},
    {"16", &Fonts::FontPixelSize16Value, -1e300, true, 10},
    // Pushed above the maximum.
    {"20", &Fonts::FontPixelSize20Value, 12.0, true, 32},
    {"20", &Fonts::FontPixelSize20Value, 20.0, true, 32},
    {"12", &Fonts::FontPixelSize12Value, 1e300, true, 32},
    // Flag false: the nominal size whatever the offset.
    {"12", &Fonts::FontPixelSize12Value, -5.0, false, 12},
    {"20", &Fonts::FontPixelSize20Value, 20.0, false, 20},
    {"10", &Fonts::FontPixelSize10Value, 3.0, false, 10},
};
INSTANTIATE_TEST_SUITE_P(Sizes, FontPixelSizeTest, ::testing::ValuesIn(SizeCases));

struct TextCase {
    TextGetter getter;
    double offset;
    bool applyOffset;
    const char* expected;
};

// The text getters follow the same arithmetic as the numeric ones and append "px": 14 + 2.5 is
// 16.5 and gives "16px", while 20 + 40 stops at "32px".
TEST(FontPixelSizeTextTest, WritesTheSizeAsStyleValue)
{
    const TextCase cases[] = {
        {&Fonts::FontPixelSize12Text, 0.0, true, "12px"},  {&Fonts::FontPixelSize14Text, 0.0, true, "14px"},
        {&Fonts::FontPixelSize20Text, 0.0, true, "20px"},  {&Fonts::FontPixelSize14Text, 2.5, true, "16px"},
        {&Fonts::FontPixelSize14Text, 2.5, false, "14px"}, {&Fonts::FontPixelSize12Text, -8.0, true, "10px"},
        {&Fonts::FontPixelSize20Text, 40.0, true, "32px"},
    };
    for (const TextCase& textCase : cases) {
        SCOPED_TRACE(textCase.expected);
        // A new object for each row, so no offset carries over from the row before.
        Fonts fonts;
        ASSERT_TRUE(fonts.SetFontSizeOffset(textCase.offset));
        EXPECT_EQ((fonts.*textCase.getter)(textCase.applyOffset, QStringLiteral("ignored")),
                  QLatin1String(textCase.expected));
    }
}

TEST(FontsTest, RefusesNonFiniteOffsetAndKeepsTheOldOne)
{
    Fonts fonts;
    ASSERT_TRUE(fonts.SetFontSizeOffset(2.0));
    // NaN compares false with every limit, so a clamp built on comparisons could let it through;
    // it has to be turned away here.
    EXPECT_FALSE(fonts.SetFontSizeOffset(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(fonts.SetFontSizeOffset(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(fonts.SetFontSizeOffset(-std::numeric_limits<double>::infinity()));
    EXPECT_EQ(fonts.FontSizeOffset(), 2.0);
    // The getter still works with the earlier offset: 12 + 2 is 14.
    EXPECT_EQ(fonts.FontPixelSize12Value(true, QString()), 14);
}

// Each object keeps its own offset: after the copy is changed, the original gives 12 + 4 = 16 and
// the copy 12 - 1 = 11.
TEST(FontsTest, CopiesAreIndependent)
{
    Fonts original;
    ASSERT_TRUE(original.SetFontSizeOffset(4.0));
    Fonts copy(original);
    ASSERT_TRUE(copy.SetFontSizeOffset(-1.0));
    EXPECT_EQ(original.FontPixelSize12Value(true, QString()), 16);
    EXPECT_EQ(copy.FontPixelSize12Value(true, QString()), 11);
    // Covers assignment as well as copy construction; the copy's -1 must be replaced by 4.
    copy = original;
    EXPECT_EQ(copy.FontPixelSize12Value(true, QString()), 16);
}

TEST(FontsTest, MainFamilyAndItsStyleForm)
{
    const Fonts fonts;
    EXPECT_EQ(fonts.MainFontFamily(), QStringLiteral("Lato"));
    // The style form puts the name in single quotes, ready to be placed in a style sheet.
    EXPECT_EQ(fonts.MainFontFamilyInStyle(), QStringLiteral("'Lato'"));
}

// This executable creates no application object.
TEST(FontsTest, RegistrationRefusedWithoutGuiApplication)
{
    // Qt's font database cannot be used without a QGuiApplication, so the call has to report
    // failure instead of touching it.
    EXPECT_FALSE(Fonts::RegisterApplicationFonts());
}

} // namespace
