/*
 * Pins down the conversions between texts, colours and numbers with tables of cases, each run
 * through one parameterized test. The two colour parsers have tables of their own because they
 * treat bad parts differently. Unit and ExpectColor translate the 0 to 255 channels of the tables
 * into the 0 to 1 floats of the colour types. For number texts, the tables mainly fix the edges:
 * where a unit changes, what is cut off or rounded, and what is refused.
 */
#include <common_util/Conversion.h>

#include <gtest/gtest.h>

namespace Kvl::Utilities {
namespace {

// Maps 0 to 0.0 and 255 to 1.0; for example 51 becomes 0.2.
float Unit(int channel)
{
    return static_cast<float>(channel) / 255.0f;
}

// Compares with a tolerance of a few float steps, so the way the division is done does not matter.
void ExpectColor(const Mavix::Objects::Color4& actual, int r, int g, int b, int a)
{
    EXPECT_FLOAT_EQ(actual.r, Unit(r));
    EXPECT_FLOAT_EQ(actual.g, Unit(g));
    EXPECT_FLOAT_EQ(actual.b, Unit(b));
    EXPECT_FLOAT_EQ(actual.a, Unit(a));
}

struct ColorTextCase {
    const char* text;
    bool valid;
    int r, g, b, a; // opaque black when not valid
};

class ToColor4FromTextTest : public ::testing::TestWithParam<ColorTextCase> {};

TEST_P(ToColor4FromTextTest, ParsesOrFallsBackToOpaqueBlack)
{
    const ColorTextCase& c = GetParam();
    // Starts as the opposite of the expected result, so the test fails if ToColor4 does not write
    // to it.
    bool ok = !c.valid;
    const Mavix::Objects::Color4 color = Conversion::ToColor4(QString::fromUtf8(c.text), &ok);
    EXPECT_EQ(ok, c.valid);
    ExpectColor(color, c.r, c.g, c.b, c.a);
}

// Three numbers get alpha 255, and blanks around numbers are ignored. A wrong count of parts, an
// empty part, a fraction or a value outside 0 to 255 makes the whole text invalid, and the result
// is then opaque black instead of a partly read colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToColor4FromTextTest,
    ::testing::Values(ColorTextCase{"204, 204, 204, 255", true, 204, 204, 204, 255},
                      ColorTextCase{"149,196,228,180", true, 149, 196, 228, 180},
                      ColorTextCase{"10,20,30", true, 10, 20, 30, 255},
                      ColorTextCase{"  0 ,113 , 188 ,192  ", true, 0, 113, 188, 192},
                      ColorTextCase{"1,2", false, 0, 0, 0, 255}, ColorTextCase{"1,2,3,4,5", false, 0, 0, 0, 255},
                      ColorTextCase{"", false, 0, 0, 0, 255}, ColorTextCase{"red,green,blue", false, 0, 0, 0, 255},
                      ColorTextCase{"1,,3", false, 0, 0, 0, 255}, ColorTextCase{"256,0,0", false, 0, 0, 0, 255},
                      ColorTextCase{"-1,0,0", false, 0, 0, 0, 255}, ColorTextCase{"1.5,2,3", false, 0, 0, 0, 255}));

struct QColorTextCase {
    const char* text;
    bool valid;
    int r, g, b, a;
};

class ToQColorTest : public ::testing::TestWithParam<QColorTextCase> {};

TEST_P(ToQColorTest, SplitsAtCommasKeepingEmptyParts)
{
    const QColorTextCase& c = GetParam();
    const QColor color = Conversion::ToQColor(QString::fromUtf8(c.text));
    ASSERT_EQ(color.isValid(), c.valid);
    // An invalid QColor has no channels worth comparing, so the numbers in those rows are unused.
    if (c.valid) {
        EXPECT_EQ(color, QColor(c.r, c.g, c.b, c.a));
    }
}

// Laxer than ToColor4: a part that is no number reads as 0, so x,2,3 is valid with red 0. Empty
// parts count as well: "1,2,3," has four parts and gets alpha 0, while "1,2,3" has three and gets
// 255. A wrong count or a value such as 300 still gives an invalid colour.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToQColorTest,
    ::testing::Values(QColorTextCase{"255,0,0", true, 255, 0, 0, 255}, QColorTextCase{"1,2,3,4", true, 1, 2, 3, 4},
                      QColorTextCase{"204, 204, 204, 255", true, 204, 204, 204, 255},
                      QColorTextCase{"x,2,3", true, 0, 2, 3, 255}, QColorTextCase{"1,,3", true, 1, 0, 3, 255},
                      QColorTextCase{"1,2,3,", true, 1, 2, 3, 0}, QColorTextCase{"1,2", false, 0, 0, 0, 0},
                      QColorTextCase{"", false, 0, 0, 0, 0}, QColorTextCase{"1,2,3,4,5", false, 0, 0, 0, 0},
                      QColorTextCase{"300,0,0", false, 0, 0, 0, 0}));

struct QColorCase {
    QColor color;
    int r, g, b, a;
};

class ToColorFromQColorTest : public ::testing::TestWithParam<QColorCase> {};

TEST_P(ToColorFromQColorTest, DividesChannelsBy255)
{
    const QColorCase& c = GetParam();
    ExpectColor(Conversion::ToColor4(c.color), c.r, c.g, c.b, c.a);
    // Color3 has no alpha, so the colour's transparency is dropped here.
    const Mavix::Objects::Color3 rgb = Conversion::ToColor3(c.color);
    EXPECT_FLOAT_EQ(rgb.r, Unit(c.r));
    EXPECT_FLOAT_EQ(rgb.g, Unit(c.g));
    EXPECT_FLOAT_EQ(rgb.b, Unit(c.b));
}

INSTANTIATE_TEST_SUITE_P(Cases, ToColorFromQColorTest,
                         ::testing::Values(QColorCase{QColor(255, 0, 0), 255, 0, 0, 255},
                                           QColorCase{QColor(51, 102, 153, 204), 51, 102, 153, 204},
                                           QColorCase{QColor(Qt::transparent), 0, 0, 0, 0},
                                           QColorCase{QColor(102, 174, 195, 153), 102, 174, 195, 153}));

struct BytesCase {
    qint64 bytes;
    const char* text;
};

class BytesToStringTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(BytesToStringTest, UsesTheLargestUnitReached)
{
    EXPECT_EQ(Conversion::BytesToString(GetParam().bytes), QString::fromUtf8(GetParam().text));
}

// Typed as qint64 so that the products below are computed in 64 bits; the largest, 1024 to the
// sixth power, is 2 to the 60th and would overflow an int.
constexpr qint64 KiB = 1024;

INSTANTIATE_TEST_SUITE_P(Cases, BytesToStringTest,
                         ::testing::Values(BytesCase{0, "0.0 Byte"}, BytesCase{1023, "1023.0 Byte"},
                                           BytesCase{KiB, "1.0 KB"}, BytesCase{1536, "1.5 KB"},
                                           BytesCase{KiB * KiB, "1.0 MB"}, BytesCase{5 * KiB * KiB * KiB, "5.0 GB"},
                                           BytesCase{KiB * KiB * KiB * KiB, "1.0 TB"},
                                           BytesCase{KiB * KiB * KiB * KiB * KiB, "1.0 PB"},
                                           BytesCase{KiB * KiB * KiB * KiB * KiB * KiB, "1024.0 PB"},
                                           BytesCase{-5, "-5.0 Byte"}));

struct NumberTextCase {
    qint64 value;
    // Decimals for the M form; the k form and plain numbers show none whatever this says.
    int precision;
    const char* text;
};

class NumbersToStringTest : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumbersToStringTest, ShortensLargeCounts)
{
    const NumberTextCase& c = GetParam();
    EXPECT_EQ(Conversion::NumbersToString(c.value, c.precision), QString::fromUtf8(c.text));
}

// Thousands are cut off, not rounded: 999999 gives 999k. Precision is held between 0 and 4, so 9
// gives 1.2346M and -3 gives 1M. With no decimals the millions are cut as well, so 1500000 gives
// 1M. Negative numbers are not shortened.
INSTANTIATE_TEST_SUITE_P(Cases, NumbersToStringTest,
                         ::testing::Values(NumberTextCase{0, 2, "0"}, NumberTextCase{999, 1, "999"},
                                           NumberTextCase{-5000, 2, "-5000"}, NumberTextCase{1000, 0, "1k"},
                                           NumberTextCase{999999, 3, "999k"}, NumberTextCase{1500000, 1, "1.5M"},
                                           NumberTextCase{2000000, 1, "2.0M"}, NumberTextCase{1500000, 0, "1M"},
                                           NumberTextCase{1234567, 9, "1.2346M"}, NumberTextCase{1234567, -3, "1M"}));

struct NumberParseCase {
    const char* text;
    bool ok;
    qint64 count; // unused when not ok
};

class StringToNumberTest : public ::testing::TestWithParam<NumberParseCase> {};

TEST_P(StringToNumberTest, ReadsCountsAndLeavesOutputAloneOnFailure)
{
    const NumberParseCase& c = GetParam();
    // A value that no case expects as a result, so any write on failure shows.
    constexpr qint64 untouched = -77;
    qint64 count = untouched;
    EXPECT_EQ(Conversion::StringToNumber(QString::fromUtf8(c.text), count), c.ok);
    EXPECT_EQ(count, c.ok ? c.count : untouched);
}

// The suffix multiplies by 1000 or 1000000 in either case of k, and what is left below one is cut
// off: 12.9999K is 12999.9 and gives 12999. 1.001K must give 1001, where cutting an inexact
// floating-point product could give 1000. A fraction needs a suffix, and signs and exponents are
// refused. The largest qint64 is accepted and one more is refused, as is 10000000000000M, whose
// product of 10 to the 19th does not fit.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringToNumberTest,
    ::testing::Values(NumberParseCase{"42", true, 42}, NumberParseCase{"0", true, 0}, NumberParseCase{"2k", true, 2000},
                      NumberParseCase{"1.5M", true, 1500000}, NumberParseCase{"1.001K", true, 1001},
                      NumberParseCase{"12.9999K", true, 12999}, NumberParseCase{".5K", true, 500},
                      NumberParseCase{"0.0005k", true, 0},
                      NumberParseCase{"9223372036854775807", true, 9223372036854775807LL},
                      NumberParseCase{"", false, 0}, NumberParseCase{"-1", false, 0}, NumberParseCase{"-1K", false, 0},
                      NumberParseCase{"abc", false, 0}, NumberParseCase{"1.5", false, 0},
                      NumberParseCase{"K", false, 0}, NumberParseCase{"1e3K", false, 0},
                      NumberParseCase{"9223372036854775808", false, 0}, NumberParseCase{"10000000000000M", false, 0}));

} // namespace
} // namespace Kvl::Utilities
