/*
 * Checks how CxmlTranscoder turns attribute text into integers, booleans, reals and lists of them.
 * The readers are lenient: malformed or oversized input gives a defined value, and the one failure
 * reported here is an integer list that exceeds its cap. Tables of text and expected value fix
 * those rules first. Later tests compare two routes to the same result, UTF-16 against wide input
 * and plain decimals against std::from_chars.
 */
#include <app_service/scenexml/CxmlTranscoder.h>

#include <gtest/gtest.h>

#include <QString>

#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <list>
#include <random>
#include <string>
#include <vector>

namespace {

// The readers fill lists while the tables hold vectors, and the two do not compare directly.
template<class T>
std::vector<T> toVector(const std::list<T>& values)
{
    return std::vector<T>(values.begin(), values.end());
}

struct IntegerListCase {
    const wchar_t* text;
    std::vector<int> expected;
};

// Prints the text itself when a case fails, since the struct would otherwise show up as raw bytes.
void PrintTo(const IntegerListCase& testCase, std::ostream* out)
{
    *out << testing::PrintToString(std::wstring(testCase.text));
}

class IntegerListTest : public testing::TestWithParam<IntegerListCase> {};

TEST_P(IntegerListTest, ExpandsRangesAndSeparates)
{
    CxmlTranscoder transcoder;
    std::list<int> values;
    EXPECT_TRUE(transcoder.readIntegerList(GetParam().text, values));
    EXPECT_EQ(toVector(values), GetParam().expected)
        << "text: " << testing::PrintToString(std::wstring(GetParam().text));
}

// A hyphen extends the previous value upwards, so "1-3-5" goes on from 3 without repeating it. An
// end that is not above the start is dropped, as in "5-3" and "4-4", and after a zero the hyphen
// merely separates. A leading hyphen is no minus sign, other characters such as letters and "+"
// separate numbers, and a value too large for int becomes INT_MAX.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerListTest,
                         testing::Values(IntegerListCase{L"1-4", {1, 2, 3, 4}}, IntegerListCase{L"2-4,7", {2, 3, 4, 7}},
                                         IntegerListCase{L"1-3-5", {1, 2, 3, 4, 5}}, IntegerListCase{L"5-3", {5}},
                                         IntegerListCase{L"4-4", {4}}, IntegerListCase{L"0-3", {0, 3}},
                                         IntegerListCase{L"12a34", {12, 34}}, IntegerListCase{L"", {}},
                                         IntegerListCase{L"-", {}}, IntegerListCase{L"-3", {3}},
                                         IntegerListCase{L" 7;+8 ,9", {7, 8, 9}},
                                         IntegerListCase{L"99999999999", {INT_MAX}}));

TEST(CxmlTranscoderTest, ListsThroughOneTranscoderDoNotInfluenceEachOther)
{
    CxmlTranscoder transcoder;
    std::list<int> first;
    std::list<int> second;
    EXPECT_TRUE(transcoder.readIntegerList(L"1", first));
    // If the 1 from the first call were remembered, "-3" would continue it as a range and give 2
    // and 3.
    EXPECT_TRUE(transcoder.readIntegerList(L"-3", second));
    EXPECT_EQ(toVector(second), std::vector<int>({3}));
}

TEST(CxmlTranscoderTest, IntegerListAppendsAfterExistingValues)
{
    CxmlTranscoder transcoder;
    // The 9 already in the list must be kept and must not be taken as the start of a range.
    std::list<int> values{9};
    EXPECT_TRUE(transcoder.readIntegerList(L"3-5 7", values));
    EXPECT_EQ(toVector(values), std::vector<int>({9, 3, 4, 5, 7}));
}

TEST(CxmlTranscoderTest, HugeRangeIsCappedAndReported)
{
    CxmlTranscoder transcoder;
    std::list<int> values;
    EXPECT_FALSE(transcoder.readIntegerList(L"1-4000000000 5", values));
    ASSERT_EQ(values.size(), CxmlTranscoder::kMaxIntegerListValues);
    EXPECT_EQ(values.front(), 1);
    // The range starts at 1, so its last kept value equals the cap. The 5 after the range is not
    // added once the list is full.
    EXPECT_EQ(values.back(), static_cast<int>(CxmlTranscoder::kMaxIntegerListValues));
}

struct RealListCase {
    const wchar_t* text;
    std::vector<double> expected;
};

TEST(CxmlTranscoderTest, RealListReadsRunsOfDigitsHyphensAndStops)
{
    // The text is first cut into runs of digits, hyphens and stops, then each run is read as one
    // number up to where it stops making sense. An "e" therefore splits "1e-5" into 1 and -5,
    // while "1.2.3" is a single run read as 1.2. A run without a number, such as "-", still adds
    // 0.
    const RealListCase cases[] = {{L"1.5, -2.25", {1.5, -2.25}},
                                  {L"1e-5", {1.0, -5.0}},
                                  {L"1.2.3", {1.2}},
                                  {L"1-2", {1.0}},
                                  {L"-", {0.0}},
                                  {L"", {}}};
    for (const RealListCase& testCase : cases) {
        std::list<double> values;
        CxmlTranscoder::readRealList(testCase.text, values);
        EXPECT_EQ(toVector(values), testCase.expected) << testing::PrintToString(std::wstring(testCase.text));
    }
}

TEST(CxmlTranscoderTest, ByteListKeepsLowEightBits)
{
    std::list<unsigned char> values;
    CxmlTranscoder::readByteList(L"255 256,300 x7", values);
    // Just the low eight bits remain: 256 becomes 0, and 300 becomes 300 - 256 = 44.
    EXPECT_EQ(toVector(values), std::vector<unsigned char>({255, 0, 44, 7}));
}

struct IntCase {
    const wchar_t* text;
    int expected;
};

TEST(CxmlTranscoderTest, ToIntReadsLikeTheCLibraryAndSaturates)
{
    // Leading blanks are skipped and reading stops at the first character that does not fit; text
    // without a number gives 0. Values past either end are clamped instead of wrapping, so
    // 2147483648 gives INT_MAX.
    const IntCase cases[] = {{L"", 0},
                             {L"42", 42},
                             {L"  42x", 42},
                             {L"-17", -17},
                             {L"+5", 5},
                             {L"12.7", 12},
                             {L"x42", 0},
                             {L"-", 0},
                             {L"2147483647", INT_MAX},
                             {L"2147483648", INT_MAX},
                             {L"-2147483648", INT_MIN},
                             {L"-99999999999999999999", INT_MIN}};
    for (const IntCase& testCase : cases) {
        EXPECT_EQ(CxmlTranscoder::toInt(testCase.text), testCase.expected)
            << testing::PrintToString(std::wstring(testCase.text));
    }
}

TEST(CxmlTranscoderTest, ToBoolIsTheIntegerNotZero)
{
    // Words have no digits and read as 0, so "true" and "yes" are false, while any nonzero
    // integer, -1 included, is true.
    const std::pair<const wchar_t*, bool> cases[] = {{L"1", true},  {L"2", true},     {L"-1", true},   {L"7", true},
                                                     {L"0", false}, {L"true", false}, {L"yes", false}, {L"", false}};
    for (const auto& testCase : cases) {
        EXPECT_EQ(CxmlTranscoder::toBool(testCase.first), testCase.second)
            << testing::PrintToString(std::wstring(testCase.first));
    }
}

struct DoubleCase {
    const wchar_t* text;
    double expected;
};

TEST(CxmlTranscoderTest, ToDoubleReadsTheLongestNumberPrefix)
{
    // Unlike the real list, a single number accepts an exponent. Underflow such as 1e-400 ends at
    // 0.
    const DoubleCase cases[] = {{L"3.5abc", 3.5}, {L"1e3", 1000.0}, {L"  -2.5", -2.5}, {L"+0.25", 0.25},
                                {L"abc", 0.0},    {L"", 0.0},       {L"1e-400", 0.0},  {L".5", 0.5}};
    for (const DoubleCase& testCase : cases) {
        EXPECT_EQ(CxmlTranscoder::toDouble(testCase.text), testCase.expected)
            << testing::PrintToString(std::wstring(testCase.text));
    }
    EXPECT_TRUE(std::isinf(CxmlTranscoder::toDouble(L"1e400")));
    // NaN differs from itself, so it cannot be a row in the equality table above.
    EXPECT_TRUE(std::isnan(CxmlTranscoder::toDouble(L"nan")));
}

TEST(CxmlTranscoderTest, ToDoubleIgnoresTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because later setlocale calls may overwrite the string the pointer refers to.
    const std::string saved = previous != nullptr ? previous : "C";
    // Any locale with a decimal comma will do; without one the test still
    // checks the C locale.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"}) {
        // A null result means the locale is not installed and leaves the current one in place, so
        // the loop moves on to the next name.
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            break;
        }
    }
    EXPECT_EQ(CxmlTranscoder::toDouble(L"1.5"), 1.5);
    // The locale belongs to the whole process, so leaving it changed would affect tests that run
    // later.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// The readers over the XML reader's UTF-16 give what the wide ones give for
// the same characters, also for literals too long for a stack copy and for
// text beyond the basic plane.
TEST(CxmlTranscoderTest, Utf16ReadersAgreeWithTheWideOnes)
{
    // This literal is 109 characters long, yet its hundred zeros and the exponent cancel out to a
    // value of 0.15. Cutting it short would lose the digits or the exponent.
    const std::wstring longLiteral = L"0." + std::wstring(100, L'0') + L"15e+100";
    // \U takes exactly eight hex digits, so the case with the 7 holds 7, one emoji and then 8-9.
    const std::wstring cases[] = {
        L"",     L"42",         L"  -17.25e3x", L"+5",          L"1e400",        L"-1e-400",        L"nan",
        L"-inf", L"2147483648", longLiteral,    L"1-4 9,12-10", L"\U0001F600 3", L"7\U0001F6008-9", L"\u3000 12"};
    for (const std::wstring& text : cases) {
        const std::u16string units = QString::fromStdWString(text).toStdU16String();
        const double wide = CxmlTranscoder::toDouble(text);
        const double utf16 = CxmlTranscoder::toDouble(units.data(), units.size());
        EXPECT_TRUE(wide == utf16 || (std::isnan(wide) && std::isnan(utf16))) << testing::PrintToString(text);
        EXPECT_EQ(CxmlTranscoder::toInt(units.data(), units.size()), CxmlTranscoder::toInt(text));
        EXPECT_EQ(CxmlTranscoder::toBool(units.data(), units.size()), CxmlTranscoder::toBool(text));
        CxmlTranscoder transcoder;
        std::list<int> wideList;
        std::vector<int> utf16List;
        // Both calls share one transcoder, so the comparison also relies on one list leaving
        // nothing behind for the next.
        EXPECT_EQ(transcoder.readIntegerList(units.data(), units.size(), utf16List),
                  transcoder.readIntegerList(text, wideList));
        EXPECT_EQ(utf16List, std::vector<int>(wideList.begin(), wideList.end())) << testing::PrintToString(text);
    }
}

// Plain decimals (the bulk of a scene's numbers) read exactly as the general
// reader reads them, whatever their digit count and point position.
TEST(CxmlTranscoderTest, PlainDecimalsReadAsTheGeneralReaderReadsThem)
{
    std::mt19937_64 engine(20261219u);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = engine();
        // Gives at most 18 digits; the next line keeps a leading part of between one digit and all
        // of them.
        std::string text = std::to_string(bits % 1000000000000000000ull);
        text.resize(1 + bits % text.size());
        // The position may be at either end, so "123" can become ".123" or "123.". About a quarter
        // of the numbers get no point at all.
        const std::size_t point = (bits >> 40) % (text.size() + 1);
        if ((bits >> 50) % 4 != 0) {
            text.insert(point, ".");
        }
        if ((bits >> 60) % 2 != 0) {
            text.insert(0, "-");
        }
        double expected = 0.0;
        // from_chars ignores the locale and rounds correctly, so exact equality is the right
        // comparison, without a tolerance.
        std::from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::general);
        const std::wstring wide(text.begin(), text.end());
        EXPECT_EQ(CxmlTranscoder::toDouble(wide), expected) << text;
    }
}

} // namespace
