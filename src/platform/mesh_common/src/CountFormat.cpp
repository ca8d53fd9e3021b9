/*
 * Converts between counts and their readable text. Reading trims the text, then tries digit
 * groups, then a number with a k, M or G suffix; writing gives either comma groups or one
 * truncated decimal with a suffix. Parsing accumulates in uint64_t but refuses anything above the
 * int64_t maximum, so the final signed cast cannot overflow.
 */
#include <Mavix/Objects/Util.h>

#include <cstddef>
#include <limits>

namespace Mavix::Objects::Util {

namespace {

constexpr uint64_t kMaxCount = uint64_t(std::numeric_limits<int64_t>::max());

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\u00A0' || c == L'\u202F';
}

// Unlike IsBlank, this leaves out tabs and line breaks: they may surround a number but not part
// its groups.
bool IsGroupSeparator(wchar_t c)
{
    return c == L',' || c == L'.' || c == L' ' || c == L'\'' || c == L'\u00A0' || c == L'\u202F';
}

// value = value * 10 + digit, refused past the largest int64_t.
bool AppendDigit(uint64_t& value, wchar_t digit)
{
    const uint64_t d = uint64_t(digit - L'0');
    // Tests before multiplying, since a check afterwards could miss a wrap-around. The
    // rounded-down quotient is the largest value for which value * 10 + d still fits.
    if (value > (kMaxCount - d) / 10)
        return false;
    value = value * 10 + d;
    return true;
}

std::wstring Trimmed(const std::wstring& text)
{
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Powers of ten of the suffixes; 0 for any other character.
int SuffixExponent(wchar_t c)
{
    switch (c) {
    case L'k':
    case L'K': return 3;
    case L'm':
    case L'M': return 6;
    case L'g':
    case L'G': return 9;
    default: return 0;
    }
}

// Plain digits, or digit groups of exactly three after a first group of one
// to three, all parted by the same separator.
bool ParseGrouped(const std::wstring& text, uint64_t& value)
{
    value = 0;
    wchar_t separator = 0;
    std::size_t groupLength = 0;
    bool grouped = false;
    for (wchar_t c : text) {
        if (IsDigit(c)) {
            if (!AppendDigit(value, c))
                return false;
            ++groupLength;
            if (grouped && groupLength > 3)
                return false;
            continue;
        }
        if (!IsGroupSeparator(c) || (separator != 0 && c != separator))
            return false;
        // Checks the group that the separator closes: the first may have one to three digits,
        // later ones need three. So "1234,567" fails at its comma, and so does a leading
        // separator.
        const bool groupComplete = grouped ? groupLength == 3 : (groupLength >= 1 && groupLength <= 3);
        if (!groupComplete)
            return false;
        separator = c;
        grouped = true;
        groupLength = 0;
    }
    // The last group has no separator after it and is checked here: "12," and "1,23" both fail.
    return groupLength > 0 && (!grouped || groupLength == 3);
}

// "<digits>[.<digits>][blanks]<k|M|G>", rounded toward zero.
bool ParseSuffixed(const std::wstring& text, uint64_t& value)
{
    std::size_t end = text.size();
    const int exponent = end > 0 ? SuffixExponent(text[end - 1]) : 0;
    if (exponent == 0)
        return false;
    --end;
    while (end > 0 && IsBlank(text[end - 1]))
        --end;

    std::size_t position = 0;
    uint64_t whole = 0;
    while (position < end && IsDigit(text[position])) {
        if (!AppendDigit(whole, text[position]))
            return false;
        ++position;
    }
    if (position == 0)
        return false;

    // Only the first `exponent` decimals can reach the whole count.
    uint64_t fraction = 0;
    int fractionDigits = 0;
    if (position < end && text[position] == L'.') {
        ++position;
        // A point needs at least one character after it, so "4.k" is refused.
        if (position == end)
            return false;
        for (; position < end && IsDigit(text[position]); ++position) {
            if (fractionDigits < exponent) {
                fraction = fraction * 10 + uint64_t(text[position] - L'0');
                ++fractionDigits;
            }
        }
    }
    // Anything left over fails, which rules out group separators before a suffix, as in "12,345k".
    if (position != end)
        return false;
    // Pads the decimals to the suffix's power of ten: for "1.5G" the 5 becomes 500000000, to be
    // added to 1 * 1000000000.
    for (; fractionDigits < exponent; ++fractionDigits)
        fraction *= 10;

    uint64_t multiplier = 1;
    for (int i = 0; i < exponent; ++i)
        multiplier *= 10;
    if (whole > (kMaxCount - fraction) / multiplier)
        return false;
    value = whole * multiplier + fraction;
    return true;
}

std::wstring WithGroupCommas(uint64_t count)
{
    const std::wstring digits = std::to_wstring(count);
    std::wstring result;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: in 12345 that
        // is before index 2, giving "12,345".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += L',';
        result += digits[i];
    }
    return result;
}

} // namespace

bool GetCountFromFormatString(const std::wstring& text, bool /*flag*/, int64_t& count)
{
    const std::wstring trimmed = Trimmed(text);
    if (trimmed.empty())
        return false;
    uint64_t value = 0;
    // The order settles what a point means: "1.234" is taken as groups and gives 1234, while
    // "1.234k" fails there on its k and gives 1234 as a decimal. count is written only on success.
    if (!ParseGrouped(trimmed, value) && !ParseSuffixed(trimmed, value))
        return false;
    count = int64_t(value);
    return true;
}

std::wstring FormatCount(uint64_t count, bool longForm)
{
    if (longForm)
        return WithGroupCommas(count);
    if (count < 1000)
        return std::to_wstring(count);
    struct Scale {
        uint64_t unit;
        wchar_t suffix;
    };
    const Scale scale = count < 1000000ULL      ? Scale{1000ULL, L'k'}
                        : count < 1000000000ULL ? Scale{1000000ULL, L'M'}
                                                : Scale{1000000000ULL, L'G'};
    // Truncated rather than rounded, so that 999 999 stays "999.9k".
    const uint64_t tenths = (count % scale.unit) / (scale.unit / 10);
    // For 12345 the quotient is 12 and the tenths are 345 / 100 = 3, giving "12.3k". G is the
    // largest unit, so 10^12 becomes "1000.0G".
    return std::to_wstring(count / scale.unit) + L'.' + std::to_wstring(tenths) + scale.suffix;
}

} // namespace Mavix::Objects::Util
