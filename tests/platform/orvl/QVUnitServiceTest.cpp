/*
 * Checks unit conversion, scales, symbols and enum codes of the unit service. Conversions are
 * tested in two ways: a grid computes its expectations from a table of lengths in millimetres, and
 * a list of known facts states them outright, so a mistake in the table cannot hide in both.
 * Lengths, areas and volumes use dimensions 1, 2 and 3. Other dimensions count as a length and
 * unknown unit codes as millimetres, which the fact and symbol rows pin down.
 */
#include "Ostrel/Veridane/Common/QVUnitService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Veridane::Common::QVString;
using Veridane::Common::QVUnitService;
using Veridane::Common::UnitType;
namespace Common = Veridane::Common;

namespace {

struct LengthUnit {
    UnitType unit;
    double millimetres; // the defined length of one unit
};

const LengthUnit kLengthUnits[] = {
    {Common::UT_Micrometer, 0.001}, {Common::UT_Millimeter, 1.0}, {Common::UT_Centimeter, 10.0},
    {Common::UT_Meter, 1000.0},     {Common::UT_Inch, 25.4},      {Common::UT_Foot, 304.8},
};

// The tolerance scales with the expected value because the grid's results run from about 1e-18 to
// 1e18, where no fixed margin would suit both ends. An expected value of zero would allow no
// deviation at all.
void expectRelativelyNear(double actual, double expected, double relative)
{
    EXPECT_NEAR(actual, expected, std::fabs(expected) * relative);
}

struct ConversionCase {
    LengthUnit from;
    LengthUnit to;
    int dimension;
};

// Six source units, six target units and three dimensions make 108 cases. Pairs of the same unit
// are included and have a ratio of 1.
std::vector<ConversionCase> allConversions()
{
    std::vector<ConversionCase> cases;
    for (const LengthUnit& from : kLengthUnits)
        for (const LengthUnit& to : kLengthUnits)
            for (int dimension = 1; dimension <= 3; ++dimension)
                cases.push_back({from, to, dimension});
    return cases;
}

class ConversionGridTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionGridTest, FollowsTheLengthRatioToThePowerOfTheDimension)
{
    const ConversionCase& c = GetParam();
    // From foot to inch with dimension 2, the ratio is 304.8 / 25.4 = 12, so 2.5 becomes 2.5 * 144
    // = 360.
    const double expected = 2.5 * std::pow(c.from.millimetres / c.to.millimetres, c.dimension);
    expectRelativelyNear(QVUnitService::convertUnits(2.5, c.from.unit, c.to.unit, c.dimension), expected, 1e-12);
}

TEST_P(ConversionGridTest, RoundTripRestoresTheValue)
{
    const ConversionCase& c = GetParam();
    // A negative value, so the sign has to survive both directions as well.
    const double there = QVUnitService::convertUnits(-7.125, c.from.unit, c.to.unit, c.dimension);
    const double back = QVUnitService::convertUnits(there, c.to.unit, c.from.unit, c.dimension);
    expectRelativelyNear(back, -7.125, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(SixUnitsThreeDimensions, ConversionGridTest, ::testing::ValuesIn(allConversions()));

struct KnownFact {
    double value;
    UnitType from;
    UnitType to;
    int dimension;
    // Written by hand and not derived from kLengthUnits, which makes it an independent check of
    // that table.
    double expected;
};

class KnownConversionTest : public ::testing::TestWithParam<KnownFact> {};

TEST_P(KnownConversionTest, GivesTheTextbookFigure)
{
    const KnownFact& f = GetParam();
    expectRelativelyNear(QVUnitService::convertUnits(f.value, f.from, f.to, f.dimension), f.expected, 1e-12);
}

// The fallback rows are chosen so that a wrong rule shows: metre to millimetre with dimension 4
// gives 1000, not 1e12. An unknown target still follows the dimension, so 2 square metres become 2
// * 1000 * 1000 = 2e6.
INSTANTIATE_TEST_SUITE_P(Facts, KnownConversionTest,
                         ::testing::Values(KnownFact{1.0, Common::UT_Centimeter, Common::UT_Millimeter, 1, 10.0},
                                           KnownFact{1.0, Common::UT_Foot, Common::UT_Inch, 1, 12.0},
                                           KnownFact{1.0, Common::UT_Inch, Common::UT_Centimeter, 1, 2.54},
                                           KnownFact{1.0, Common::UT_Meter, Common::UT_Micrometer, 1, 1e6},
                                           KnownFact{1.0, Common::UT_Meter, Common::UT_Centimeter, 2, 1e4},
                                           KnownFact{1.0, Common::UT_Foot, Common::UT_Inch, 2, 144.0},
                                           KnownFact{1.0, Common::UT_Foot, Common::UT_Inch, 3, 1728.0},
                                           KnownFact{1.0, Common::UT_Meter, Common::UT_Millimeter, 3, 1e9},
                                           KnownFact{1e9, Common::UT_Millimeter, Common::UT_Meter, 3, 1.0},
                                           // A dimension outside 1..3 is a length.
                                           KnownFact{1.0, Common::UT_Meter, Common::UT_Millimeter, 0, 1000.0},
                                           KnownFact{1.0, Common::UT_Meter, Common::UT_Millimeter, 4, 1000.0},
                                           KnownFact{1.0, Common::UT_Meter, Common::UT_Millimeter, -2, 1000.0},
                                           // Unknown codes behave as millimetres, on either side.
                                           KnownFact{5.0, Common::UT_Unknown, Common::UT_Centimeter, 1, 0.5},
                                           KnownFact{5.0, static_cast<UnitType>(999), Common::UT_Millimeter, 2, 5.0},
                                           KnownFact{2.0, Common::UT_Meter, static_cast<UnitType>(-3), 2, 2e6}));

TEST(QVUnitServiceTest, KnowsExactlyTheSixLengthUnits)
{
    for (const LengthUnit& u : kLengthUnits)
        EXPECT_TRUE(QVUnitService::isKnownUnit(u.unit)) << u.unit;
    // The codes include direct neighbours of valid ones, such as 18 and 20 around millimetre's 19
    // and 50 and 52 around micrometre's 51. Code 0 is UT_Unknown: it converts like millimetres but
    // does not count as known.
    for (int code : {0, 2, 3, 5, 8, 18, 20, 50, 52, -1})
        EXPECT_FALSE(QVUnitService::isKnownUnit(static_cast<UnitType>(code))) << code;
}

TEST(QVUnitServiceTest, ScaleIsUnitsPerMetre)
{
    const struct {
        UnitType unit;
        double perMetre;
    } cases[] = {
        {Common::UT_Millimeter, 1000.0}, {Common::UT_Centimeter, 100.0}, {Common::UT_Meter, 1.0},
        {Common::UT_Inch, 39.3700787},   {Common::UT_Foot, 3.2808399},   {Common::UT_Micrometer, 1e6},
        {Common::UT_Unknown, 1000.0},
    };
    // Looser than the 1e-12 used for conversions because the inch and foot figures above are
    // rounded to seven decimals.
    for (const auto& c : cases)
        expectRelativelyNear(QVUnitService::getUnitScale(c.unit), c.perMetre, 1e-8);
}

struct DescriptionCase {
    UnitType unit;
    int dimension;
    std::wstring expected;
};

class DescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionTest, IsTheSymbolWithItsExponent)
{
    const DescriptionCase& c = GetParam();
    const QVString description = QVUnitService::getUnitDescription(c.unit, c.dimension);
    // Reads the text through the conversion to std::wstring and then through c_str(), as both have
    // to give the same characters. The result is kept in a named variable, so the pointer from
    // c_str() stays valid during the comparison.
    EXPECT_EQ(static_cast<const std::wstring&>(description), c.expected);
    EXPECT_EQ(std::wstring(description.c_str()), c.expected);
}

// Only dimensions 2 and 3 add an exponent, as U+00B2 or U+00B3; inch with 0 or 5 is plain "in".
// The micrometre symbol uses the micro sign U+00B5, not the Greek letter mu U+03BC, which looks
// alike but compares as different.
INSTANTIATE_TEST_SUITE_P(
    Symbols, DescriptionTest,
    ::testing::Values(
        DescriptionCase{Common::UT_Millimeter, 1, L"mm"}, DescriptionCase{Common::UT_Centimeter, 1, L"cm"},
        DescriptionCase{Common::UT_Meter, 1, L"m"}, DescriptionCase{Common::UT_Inch, 1, L"in"},
        DescriptionCase{Common::UT_Foot, 1, L"ft"}, DescriptionCase{Common::UT_Micrometer, 1, L"\u00B5m"},
        DescriptionCase{Common::UT_Millimeter, 2, L"mm\u00B2"}, DescriptionCase{Common::UT_Centimeter, 2, L"cm\u00B2"},
        DescriptionCase{Common::UT_Meter, 2, L"m\u00B2"}, DescriptionCase{Common::UT_Inch, 2, L"in\u00B2"},
        DescriptionCase{Common::UT_Foot, 2, L"ft\u00B2"}, DescriptionCase{Common::UT_Micrometer, 2, L"\u00B5m\u00B2"},
        DescriptionCase{Common::UT_Millimeter, 3, L"mm\u00B3"}, DescriptionCase{Common::UT_Centimeter, 3, L"cm\u00B3"},
        DescriptionCase{Common::UT_Meter, 3, L"m\u00B3"}, DescriptionCase{Common::UT_Inch, 3, L"in\u00B3"},
        DescriptionCase{Common::UT_Foot, 3, L"ft\u00B3"}, DescriptionCase{Common::UT_Micrometer, 3, L"\u00B5m\u00B3"},
        DescriptionCase{Common::UT_Unknown, 1, L"mm"}, DescriptionCase{static_cast<UnitType>(77), 3, L"mm\u00B3"},
        DescriptionCase{Common::UT_Inch, 0, L"in"}, DescriptionCase{Common::UT_Inch, 5, L"in"}));

TEST(QVStringTest, DefaultIsEmptyAndTextIsKept)
{
    EXPECT_TRUE(QVString().empty());
    // An empty string still has to give a valid pointer to a terminator, not null.
    EXPECT_STREQ(QVString().c_str(), L"");
    const QVString text(std::wstring(L"ft\u00B2"));
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(static_cast<const std::wstring&>(text), L"ft\u00B2");
}

// Fixes the number behind each enumerator, so reordering them or inserting one without an explicit
// value fails here. The raw codes in the isKnownUnit test above depend on the same numbers.
TEST(UnitTypeTest, CodesKeepTheirStoredValues)
{
    EXPECT_EQ(Common::UT_Unknown, 0);
    EXPECT_EQ(Common::UT_Meter, 1);
    EXPECT_EQ(Common::UT_Foot, 4);
    EXPECT_EQ(Common::UT_Inch, 6);
    EXPECT_EQ(Common::UT_Centimeter, 7);
    EXPECT_EQ(Common::UT_Millimeter, 19);
    EXPECT_EQ(Common::UT_Micrometer, 51);
}

} // namespace
