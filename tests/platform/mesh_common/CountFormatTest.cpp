/*
 * Pins down the text form of counts in both directions. One set of tables feeds
 * GetCountFromFormatString with text to accept or refuse; another formats a count in short and
 * long form and reads both back, so the two functions must agree on separators and suffixes. The
 * short form drops digits and therefore has its own read-back value, while the long form must
 * return the exact count.
 */
#include <Mavix/Objects/Util.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace Mavix::Objects::Util;

namespace {

struct ParseCase {
    std::wstring text;
    bool accepted;
    // Not looked at for refused rows, which carry 0 as a filler.
    int64_t expected;
};

class GetCountFromFormatStringTest : public testing::TestWithParam<ParseCase> {};

TEST_P(GetCountFromFormatStringTest, AcceptsCountsAndRefusesOtherText)
{
    const ParseCase& c = GetParam();
    // No accepted row expects this start value, so a write on refusal would show.
    int64_t count = -77;
    EXPECT_EQ(GetCountFromFormatString(c.text, false, count), c.accepted);
    EXPECT_EQ(count, c.accepted ? c.expected : -77) << "a refused text leaves the count alone";
    int64_t flagged = -77;
    EXPECT_EQ(GetCountFromFormatString(c.text, true, flagged), c.accepted) << "the flag is not used";
}

// Without a suffix, a point separates groups of three digits; with one, it is the decimal mark.
// Digits below one whole count are cut: 1.23456k is 1234.56 and reads as 1234.
INSTANTIATE_TEST_SUITE_P(Accepted, GetCountFromFormatStringTest,
                         testing::Values(ParseCase{L"0", true, 0}, ParseCase{L"12345", true, 12345},
                                         ParseCase{L"007", true, 7}, ParseCase{L"  42\t", true, 42},
                                         ParseCase{L"\u00A042\u00A0", true, 42}, ParseCase{L"12,345", true, 12345},
                                         ParseCase{L"1.234.567", true, 1234567}, ParseCase{L"12 345", true, 12345},
                                         ParseCase{L"1'000'000", true, 1000000}, ParseCase{L"12\u00A0345", true, 12345},
                                         ParseCase{L"12\u202F345", true, 12345}, ParseCase{L"12k", true, 12000},
                                         ParseCase{L"12.3k", true, 12300}, ParseCase{L"12.39K", true, 12390},
                                         ParseCase{L"1.23456k", true, 1234}, ParseCase{L"4M", true, 4000000},
                                         ParseCase{L"2.5 M", true, 2500000}, ParseCase{L"1.5G", true, 1500000000},
                                         ParseCase{L"9223372036854775807", true, INT64_MAX},
                                         ParseCase{L"9,223,372,036,854,775,807", true, INT64_MAX}));

// 1.5 fails because, without a suffix, the point must be followed by a full group of three. Mixed
// separators (1,234.567) and an overlong first group (1234,567) fail too. The last three rows
// exceed int64_t; 9223372036.9G, for example, would be 9223372036900000000.
INSTANTIATE_TEST_SUITE_P(
    Refused, GetCountFromFormatStringTest,
    testing::Values(ParseCase{L"", false, 0}, ParseCase{L"   ", false, 0}, ParseCase{L"-5", false, 0},
                    ParseCase{L"-1k", false, 0}, ParseCase{L"+5", false, 0}, ParseCase{L"abc", false, 0},
                    ParseCase{L"12a", false, 0}, ParseCase{L"1.5", false, 0}, ParseCase{L"12,34", false, 0},
                    ParseCase{L"1234,567", false, 0}, ParseCase{L",123", false, 0}, ParseCase{L"123,", false, 0},
                    ParseCase{L"1,234.567", false, 0}, ParseCase{L"1,,234", false, 0}, ParseCase{L"k", false, 0},
                    ParseCase{L".5k", false, 0}, ParseCase{L"5.k", false, 0}, ParseCase{L"5kk", false, 0},
                    ParseCase{L"5T", false, 0}, ParseCase{L"9223372036854775808", false, 0},
                    ParseCase{L"9223372036.9G", false, 0}, ParseCase{L"99999999999G", false, 0}));

struct FormatCase {
    uint64_t count;
    std::wstring shortForm;
    int64_t shortParsed; // what the short form reads back as
    std::wstring longForm;
};

class FormatCountTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatCountTest, FormatsAndParsesBack)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatCount(c.count, false), c.shortForm);
    EXPECT_EQ(FormatCount(c.count, true), c.longForm);
    int64_t parsed = -1;
    // ASSERT ends the test on a refusal, as the comparison below would then look at a stale value.
    ASSERT_TRUE(GetCountFromFormatString(c.shortForm, false, parsed));
    EXPECT_EQ(parsed, c.shortParsed);
    ASSERT_TRUE(GetCountFromFormatString(c.longForm, false, parsed));
    EXPECT_EQ(uint64_t(parsed), c.count);
}

// The short form cuts after one decimal and does not round, so 999999 gives 999.9k. Cutting also
// keeps the largest int64_t readable: 9223372036.8G fits, while a rounded 9223372036.9G would be
// refused.
INSTANTIATE_TEST_SUITE_P(Table, FormatCountTest,
                         testing::Values(FormatCase{0, L"0", 0, L"0"}, FormatCase{999, L"999", 999, L"999"},
                                         FormatCase{1000, L"1.0k", 1000, L"1,000"},
                                         FormatCase{12345, L"12.3k", 12300, L"12,345"},
                                         FormatCase{999999, L"999.9k", 999900, L"999,999"},
                                         FormatCase{1000000000, L"1.0G", 1000000000, L"1,000,000,000"},
                                         FormatCase{uint64_t(INT64_MAX), L"9223372036.8G", 9223372036800000000,
                                                    L"9,223,372,036,854,775,807"}));

TEST(FormatCountTest, CountsBeyondInt64AreFormattedButCannotBeRead)
{
    const uint64_t largest = std::numeric_limits<uint64_t>::max();
    EXPECT_EQ(FormatCount(largest, true), L"18,446,744,073,709,551,615");
    int64_t parsed = 0;
    EXPECT_FALSE(GetCountFromFormatString(FormatCount(largest, true), false, parsed));
}

} // namespace
