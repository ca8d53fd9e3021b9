/*
 * Checks the printf-style formatter that takes a wide format with a va_list and returns UTF-8.
 * Most checks are rows of one table: each row holds a callable that formats something and the
 * exact bytes expected, and a single parameterised test runs them all. The expected texts are
 * narrow literals with non-ASCII characters, so the compiler has to treat both source and narrow
 * literals as UTF-8. A separate test formats twice from one va_list.
 */
#include "../../../src/platform/mesh_kernel/src/WideFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

using Mavix::Core::FormatWide;
using Mavix::Core::WideToUtf8;

// FormatWide takes a va_list, so this wrapper turns a plain call into one. The compiler does not
// check the arguments against the format here, so a new row has to match its types by hand.
std::string Format(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = FormatWide(format, args);
    va_end(args);
    return out;
}

// Has to stay above kCases, whose rows join it into their expected strings during static
// initialisation, which runs from top to bottom within a file. Bytes that can never be part of a
// valid sequence give one mark each, so C0 AF gives two and ED A0 80 three, while the well-begun
// but cut-off E6 97 gives a single mark.
const std::string kReplacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8

struct FormatCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    // A callable rather than a finished string, so that the formatting happens inside the test and
    // not while the table is being built.
    std::function<std::string()> produce;
    std::string expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name instead of
// the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

class WideFormatterTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WideFormatterTest, ProducesExpectedUtf8)
{
    EXPECT_EQ(GetParam().produce(), GetParam().expected);
}

// Rows for refused conversions mostly end in a valid %d: in "a%nb%d" with the one argument 7, the
// result "a%nb7" shows that %n was copied out and took no argument. Length modifiers cut the value
// down, so %hhd of 300 gives 300 - 256 = 44 and %hd of 70000 gives 70000 - 65536 = 4464. A
// negative '*' width means left-aligned, and a negative '*' precision means none.
// WideCharOutsideBmp needs a 32-bit wchar_t, as 0x1F600 does not fit in 16 bits.
const FormatCase kCases[] = {
    // Text: %s is wide and %S narrow, the Windows way round.
    {"WideS", [] { return Format(L"<%s>", L"wide"); }, "<wide>"},
    {"WideLs", [] { return Format(L"<%ls>", L"wide"); }, "<wide>"},
    {"WideWs", [] { return Format(L"<%ws>", L"wide"); }, "<wide>"},
    {"NarrowUpperS", [] { return Format(L"<%S>", "narrow"); }, "<narrow>"},
    {"NarrowHs", [] { return Format(L"<%hs>", "narrow"); }, "<narrow>"},
    {"MixedOrder", [] { return Format(L"%s=%d (%S)", L"key", 5, "n"); }, "key=5 (n)"},
    {"NullWide", [] { return Format(L"[%s]", static_cast<const wchar_t*>(nullptr)); }, "[(null)]"},
    {"NullNarrow", [] { return Format(L"[%S]", static_cast<const char*>(nullptr)); }, "[(null)]"},
    {"NonAsciiEverywhere", [] { return Format(L"Größe: %s / %S", L"日本語 😀", "Ærø"); }, "Größe: 日本語 😀 / Ærø"},
    {"InvalidUtf8Byte",
     [] {
         // The literal is split because 'b' is a hex digit: written as one piece, the escape would
         // run on and read \xFFb.
         return Format(L"%S", "a\xFF"
                              "b");
     },
     "a" + kReplacement + "b"},
    {"OverlongUtf8", [] { return Format(L"%S", "\xC0\xAF"); }, kReplacement + kReplacement},
    {"TruncatedUtf8", [] { return Format(L"%S|", "x\xE6\x97"); }, "x" + kReplacement + "|"},
    {"EncodedSurrogateUtf8", [] { return Format(L"%S", "\xED\xA0\x80"); }, kReplacement + kReplacement + kReplacement},
    {"LoneSurrogateWide",
     [] {
         // 0xD800 is a high surrogate with no low one after it. It alone is replaced, and the 'b'
         // that follows is kept.
         const wchar_t text[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
         return Format(L"%s", text);
     },
     "a" + kReplacement + "b"},

    // Characters: %c wide, %C and %hc narrow.
    {"WideChar", [] { return Format(L"%c", L'é'); }, "é"},
    {"WideCharOutsideBmp", [] { return Format(L"%lc", static_cast<wchar_t>(0x1F600)); }, "😀"},
    {"NarrowChar", [] { return Format(L"%C%hc", 'A', 'z'); }, "Az"},
    {"NarrowCharNotAscii", [] { return Format(L"%C", '\xE9'); }, kReplacement},
    {"PaddedChar", [] { return Format(L"[%3c]", L'ß'); }, "[  ß]"},

    // Integers with their length modifiers.
    {"Int", [] { return Format(L"%d %i", -42, 17); }, "-42 17"},
    {"Long", [] { return Format(L"%ld", -1234567890L); }, "-1234567890"},
    {"LongLong", [] { return Format(L"%lld", std::numeric_limits<long long>::min()); }, "-9223372036854775808"},
    {"I64",
     [] { return Format(L"%I64d %I64u", std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max()); },
     "9223372036854775807 18446744073709551615"},
    {"I32", [] { return Format(L"%I32d %I32x", int32_t{-7}, uint32_t{0xBEEF}); }, "-7 beef"},
    {"PointerSizedI", [] { return Format(L"%Iu", std::size_t{99}); }, "99"},
    {"Unsigned", [] { return Format(L"%u", 4294967295u); }, "4294967295"},
    {"Hex", [] { return Format(L"%x %X %#x", 255, 0xABCDEF, 255); }, "ff ABCDEF 0xff"},
    {"Octal", [] { return Format(L"%o %#o", 8, 8); }, "10 010"},
    {"CharLength", [] { return Format(L"%hhd %hhu", 300, 511); }, "44 255"},
    {"ShortLength", [] { return Format(L"%hd %hu", 70000, 70000); }, "4464 4464"},
    {"SizeLengths", [] { return Format(L"%zu %td %jd", std::size_t{123}, std::ptrdiff_t{-5}, std::intmax_t{-6}); },
     "123 -5 -6"},

    // Floating point.
    {"FixedTwoPlaces", [] { return Format(L"%.2lf", 3.14159); }, "3.14"},
    {"Exponent", [] { return Format(L"%e %E", 12345.678, 0.5); }, "1.234568e+04 5.000000E-01"},
    {"General", [] { return Format(L"%g %G", 0.0001, 0.00001); }, "0.0001 1E-05"},
    {"HexFloat", [] { return Format(L"%a", 1.0); }, "0x1p+0"},
    {"LongDouble", [] { return Format(L"%.1Lf", static_cast<long double>(2.5)); }, "2.5"},
    {"UpperInfinity", [] { return Format(L"%F", HUGE_VAL); }, "INF"},

    // Flags, width and precision, '*' included.
    {"WidthRight", [] { return Format(L"[%5d]", 42); }, "[   42]"},
    {"WidthLeft", [] { return Format(L"[%-5d]", 42); }, "[42   ]"},
    {"ZeroPad", [] { return Format(L"[%05d]", 42); }, "[00042]"},
    {"Signs", [] { return Format(L"[%+d] [% d]", 5, 5); }, "[+5] [ 5]"},
    {"IntPrecision", [] { return Format(L"[%.3d]", 7); }, "[007]"},
    {"FloatWidthPrecision", [] { return Format(L"[%8.3f]", 3.14159); }, "[   3.142]"},
    {"StarWidth", [] { return Format(L"[%*d]", 6, 42); }, "[    42]"},
    {"NegativeStarWidth", [] { return Format(L"[%*d]", -4, 7); }, "[7   ]"},
    {"StarPrecision", [] { return Format(L"[%.*f]", 1, 2.26); }, "[2.3]"},
    {"StarWidthAndPrecision", [] { return Format(L"[%*.*s]", 5, 2, L"abc"); }, "[   ab]"},
    {"NegativeStarPrecisionIsNone", [] { return Format(L"[%.*s]", -1, L"abc"); }, "[abc]"},

    // String widths and precisions count characters, not bytes.
    {"WideWidthCountsCharacters", [] { return Format(L"[%4s]", L"é"); }, "[   é]"},
    {"NarrowWidthCountsCharacters", [] { return Format(L"[%-3S]", "ä"); }, "[ä  ]"},
    {"NarrowPrecisionCountsCharacters", [] { return Format(L"[%.2S]", "äöü"); }, "[äö]"},
    {"WidePrecisionAndWidth", [] { return Format(L"[%6.2s]", L"日本語"); }, "[    日本]"},
    {"PrecisionCutsNull", [] { return Format(L"[%.3s]", static_cast<const wchar_t*>(nullptr)); }, "[(nu]"},

    // Percent, refused and unknown conversions, broken formats.
    {"Percent", [] { return Format(L"100%% %d%%", 5); }, "100% 5%"},
    {"PercentNRefused", [] { return Format(L"a%nb%d", 7); }, "a%nb7"},
    {"PercentLnRefused", [] { return Format(L"%ln|%d", 8); }, "%ln|8"},
    {"UnknownConversion", [] { return Format(L"%y|%d", 3); }, "%y|3"},
    {"UnknownWithFields", [] { return Format(L"%-5.2k|%d", 3); }, "%-5.2k|3"},
    {"UnknownWithStarConsumesNothing", [] { return Format(L"%*k|%d", 9); }, "%*k|9"},
    {"LengthNotForConversion", [] { return Format(L"%hf|%Ld|%d", 4); }, "%hf|%Ld|4"},
    {"TrailingPercent", [] { return Format(L"end%"); }, "end%"},
    {"CutOffConversion", [] { return Format(L"end%-08"); }, "end%-08"},
    {"AbsurdWidthRefused", [] { return Format(L"%99999999d|%d", 1); }, "%99999999d|1"},
    {"NullFormat", [] { return Format(nullptr); }, "(null)"},

    // Pointers print the same on every platform.
    {"NullPointer", [] { return Format(L"%p", static_cast<void*>(nullptr)); }, "0x0"},
    {"Pointer", [] { return Format(L"[%8p]", reinterpret_cast<void*>(std::uintptr_t{0x12ab})); }, "[  0x12ab]"},

    // The plain conversion used for text logged as data.
    {"WideToUtf8", [] { return WideToUtf8(std::wstring(L"100% %s ünïcödé 😀")); }, "100% %s ünïcödé 😀"},
    {"WideToUtf8EmbeddedNul", [] { return WideToUtf8(std::wstring(L"a\0b", 3)); }, std::string("a\0b", 3)},
};

// Without this name function the tests would be numbered, and inserting a row would shift the
// names of those after it.
INSTANTIATE_TEST_SUITE_P(Conversions, WideFormatterTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// The caller's va_list stays usable: the formatter works on its own copy.
std::string FormatTwice(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string first = FormatWide(format, args);
    // Reads the same list again without a new va_start. Had the first call used up the list, this
    // one would fetch whatever lies beyond the two arguments.
    std::string second = FormatWide(format, args);
    va_end(args);
    return first + "|" + second;
}

TEST(WideFormatterArgs, LeavesCallersListUntouched)
{
    EXPECT_EQ(FormatTwice(L"%d %s", 1, L"x"), "1 x|1 x");
}

} // namespace
