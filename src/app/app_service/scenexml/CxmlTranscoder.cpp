/*
 * Reads numbers out of wide and UTF-16 text through shared templates, so both overloads of a
 * reader give the same result. Doubles first try an exact short path and otherwise go to
 * from_chars through a narrow copy; integers are accumulated digit by digit and saturate. The list
 * readers cut the text into runs and hand each run to these readers. Integer lists can expand
 * ranges, so they are also held to the object's expansion budget. Their range state lives in
 * members that are reset for each list, so one transcoder must not read two lists at the same
 * time.
 */
#include "CxmlTranscoder.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cwctype>
#include <limits>

namespace {

// Numbers longer than this (rare: long digit runs) are copied to the heap.
constexpr std::size_t kStackLiteralSize = 64;

// ASCII digits only: digits of other scripts end a number or separate list values.
template<class Char>
bool isDecimalDigit(Char character)
{
    return character >= Char('0') && character <= Char('9');
}

bool isRealRunCharacter(wchar_t character)
{
    return isDecimalDigit(character) || character == L'-' || character == L'.';
}

template<class Char>
bool isSpace(Char character)
{
    return std::iswspace(static_cast<wint_t>(character)) != 0;
}

// Digits read as an int; a run outside the 32-bit range saturates.
template<class Char>
int digitsToInt(const Char* text, std::size_t begin, std::size_t end, bool negative)
{
    long long value = 0;
    // INT_MIN is widened before it is negated, because 2147483648 does not fit an int.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : static_cast<long long>(INT_MAX);
    for (std::size_t index = begin; index < end; ++index) {
        value = value * 10 + (text[index] - Char('0'));
        // Returning as soon as the limit is reached keeps value far from overflow however long the
        // run is: "99999999999" stops at its tenth digit. Equality may return too, since the limit
        // is itself the saturated result.
        if (value >= limit) {
            return negative ? INT_MIN : INT_MAX;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

// from_chars reports only that the number is out of range, not in which direction, so the sign of
// the exponent decides: "1e-400" gives 0.0 and "-1e400" gives -infinity.
double outOfRangeValue(const char* first, const char* last)
{
    const std::string literal(first, last);
    const bool negative = !literal.empty() && literal[0] == '-';
    const std::size_t exponent = literal.find_first_of("eE");
    const bool tiny = exponent != std::string::npos && exponent + 1 < literal.size() && literal[exponent + 1] == '-';
    const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
}

// Text that holds no number sets another error code and gives 0.0. For a number out of range,
// result.ptr marks where it ends, so trailing text is not examined.
double parseLiteral(const char* first, const char* last)
{
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        return outOfRangeValue(first, result.ptr);
    }
    return result.ec == std::errc() ? value : 0.0;
}

// Exactly representable powers of ten: a mantissa below 2^53 scaled by one
// of them is a single correctly rounded operation.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Up to 2^53 a double holds every integer exactly.
constexpr std::uint64_t kExactMantissaLimit = std::uint64_t(1) << 53;

// The common plain decimal ("-123.456789": sign, digits, point, digits,
// then no exponent) read directly, with the same result from_chars gives;
// false for anything else, which takes the general path.
template<class Char>
bool readPlainDecimal(const Char* text, std::size_t length, double& value)
{
    std::size_t index = 0;
    const bool negative = index < length && text[index] == Char('-');
    if (negative) {
        ++index;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fractionDigits = 0;
    bool point = false;
    for (; index < length; ++index) {
        const Char character = text[index];
        if (isDecimalDigit(character)) {
            // Tested before the digit is added: the largest mantissa let through is
            // 900719925474098, and ten times that plus 9 is still below 2^53.
            if (mantissa >= kExactMantissaLimit / 10) {
                return false; // too many digits for one exact operation
            }
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(character - Char('0'));
            ++digits;
            fractionDigits += point ? 1 : 0;
        } else if (character == Char('.') && !point) {
            point = true;
        } else if (character == Char('e') || character == Char('E')) {
            return false; // exponents take the general path
        } else {
            // Any other character, or a second point, ends the number: "12px" reads as 12 and
            // "1.2.3" as 1.2.
            break;
        }
    }
    // Without digits the text may still be "inf" or "nan", which the general path reads. More than
    // 22 fraction digits, possible with leading zeros, would index past the table.
    if (digits == 0 || fractionDigits > 22) {
        return false;
    }
    // Both operands are exact, so the division rounds once: "-123.456789" is 123456789 / 1e6, then
    // negated. Negating last also keeps the sign of "-0".
    const double magnitude = static_cast<double>(mantissa) / kExactPowersOfTen[fractionDigits];
    value = negative ? -magnitude : magnitude;
    return true;
}

// Takes the short path when it can; otherwise narrows the text to char, on the stack up to
// kStackLiteralSize characters, because from_chars reads only char.
template<class Char>
double toDoubleOf(const Char* text, std::size_t length)
{
    std::size_t index = 0;
    while (index < length && isSpace(text[index])) {
        ++index;
    }
    if (index < length && text[index] == Char('+')) {
        ++index; // from_chars takes no plus sign
    }
    double plain = 0.0;
    if (readPlainDecimal(text + index, length - index, plain)) {
        return plain;
    }
    // Numbers are ASCII: the longest ASCII prefix holds every readable number.
    std::size_t end = index;
    // The bounds make the later narrowing to char lossless. The test against 0 also stops at a
    // zero character and at negative values where wchar_t is signed.
    while (end < length && text[end] > 0 && text[end] < 0x80) {
        ++end;
    }
    const std::size_t size = end - index;
    if (size <= kStackLiteralSize) {
        char literal[kStackLiteralSize];
        for (std::size_t offset = 0; offset < size; ++offset) {
            literal[offset] = static_cast<char>(text[index + offset]);
        }
        return parseLiteral(literal, literal + size);
    }
    const std::string literal(text + index, text + end);
    return parseLiteral(literal.data(), literal.data() + literal.size());
}

// Moves past leading white space and one sign; true when the sign was a minus.
template<class Char>
bool skipSpaceAndSign(const Char* text, std::size_t length, std::size_t& index)
{
    while (index < length && isSpace(text[index])) {
        ++index;
    }
    if (index < length && (text[index] == Char('+') || text[index] == Char('-'))) {
        // Steps past the sign whichever it is; the comparison uses the character before the step.
        return text[index++] == Char('-');
    }
    return false;
}

// Without digits the run is empty and digitsToInt returns 0.
template<class Char>
int toIntOf(const Char* text, std::size_t length)
{
    std::size_t index = 0;
    const bool negative = skipSpaceAndSign(text, length, index);
    std::size_t end = index;
    while (end < length && isDecimalDigit(text[end])) {
        ++end;
    }
    return digitsToInt(text, index, end, negative);
}

template<class Char>
bool toUIntOf(const Char* text, std::size_t length, std::uint32_t& value)
{
    std::size_t index = 0;
    const bool negative = skipSpaceAndSign(text, length, index);
    constexpr std::uint64_t kLargest = UINT32_MAX;
    std::uint64_t magnitude = 0;
    for (; index < length && isDecimalDigit(text[index]); ++index) {
        // Clamping at every step keeps the product within 64 bits, and a clamped magnitude stays
        // at the maximum for the digits that follow.
        magnitude = std::min(kLargest, magnitude * 10 + static_cast<std::uint64_t>(text[index] - Char('0')));
    }
    // "-0" is accepted as 0, while "-5" returns before value is touched.
    if (negative && magnitude != 0) {
        return false;
    }
    value = static_cast<std::uint32_t>(magnitude);
    return true;
}

} // namespace

CxmlTranscoder::CxmlTranscoder() : rangeStart(0), lastValue(0) {}

CxmlTranscoder::~CxmlTranscoder() = default;

double CxmlTranscoder::toDouble(const std::wstring& text)
{
    return toDoubleOf(text.data(), text.size());
}

double CxmlTranscoder::toDouble(const char16_t* text, std::size_t length)
{
    return toDoubleOf(text, length);
}

int CxmlTranscoder::toInt(const std::wstring& text)
{
    return toIntOf(text.data(), text.size());
}

int CxmlTranscoder::toInt(const char16_t* text, std::size_t length)
{
    return toIntOf(text, length);
}

bool CxmlTranscoder::toUInt(const std::wstring& text, std::uint32_t& value)
{
    return toUIntOf(text.data(), text.size(), value);
}

bool CxmlTranscoder::toUInt(const char16_t* text, std::size_t length, std::uint32_t& value)
{
    return toUIntOf(text, length, value);
}

bool CxmlTranscoder::toBool(const std::wstring& text)
{
    return toInt(text) != 0;
}

bool CxmlTranscoder::toBool(const char16_t* text, std::size_t length)
{
    return toInt(text, length) != 0;
}

bool CxmlTranscoder::readIntegerList(const std::wstring& text, std::list<int>& values)
{
    return readIntegerRuns(text.data(), text.size(), values);
}

bool CxmlTranscoder::readIntegerList(const char16_t* text, std::size_t length, std::vector<int>& values)
{
    return readIntegerRuns(text, length, values);
}

// The size of the budget and refusalCount are kept across the reset.
void CxmlTranscoder::resetExpansion()
{
    expansionUsed = 0;
    truncationCount = 0;
}

// Compares with what is left instead of adding first, so a huge request cannot wrap the sum. After
// a refusal the rest is forfeited: with 90 of 100 used, a charge of 20 fails and so does a later
// charge of 5.
bool CxmlTranscoder::chargeExpansion(std::size_t bytes)
{
    if (bytes > getExpansionLeft()) {
        expansionUsed = expansionBudget;
        return false;
    }
    expansionUsed += bytes;
    return true;
}

void CxmlTranscoder::reportTruncation(const std::wstring& /*what*/)
{
    ++truncationCount;
}

void CxmlTranscoder::reportRefusedValue(const std::wstring& /*what*/, const std::wstring& /*text*/)
{
    ++refusalCount;
}

// Walks the text once, passing each digit run to handleListValue and letting a hyphen open a range
// at the last value. In "3-6" the 3 is appended, the hyphen sets rangeStart to 3, and the 6 adds
// 4, 5 and 6. Other separators leave an open range open, so "3 - 6" reads the same.
template<class Char, class Values>
bool CxmlTranscoder::readIntegerRuns(const Char* text, std::size_t length, Values& values)
{
    rangeStart = 0;
    lastValue = 0; // each list stands alone: a leading hyphen opens no range
    // Whichever is smaller, the list's own cap or the whole ints the remaining budget can pay for.
    const std::size_t allowed = std::min(kMaxIntegerListValues, getExpansionLeft() / sizeof(int));
    std::size_t appended = 0;
    bool complete = true;
    std::size_t index = 0;
    while (index < length && complete) {
        if (isDecimalDigit(text[index])) {
            std::size_t end = index;
            while (end < length && isDecimalDigit(text[end])) {
                ++end;
            }
            handleListValue(static_cast<std::uint32_t>(digitsToInt(text, index, end, false)), values, allowed, appended,
                            complete);
            index = end;
            continue;
        }
        if (text[index] == Char('-')) {
            // After "0" this stores 0, which means no range, so "0-3" gives just 0 and 3.
            rangeStart = lastValue;
        }
        ++index;
    }
    expansionUsed += appended * sizeof(int); // within what was left: allowed saw to it
    // Marks the budget as spent even if a few bytes too small for one int were left, as
    // chargeExpansion does on a refusal. A list stopped by its own cap is charged only for what it
    // appended.
    if (!complete && allowed < kMaxIntegerListValues) {
        expansionUsed = expansionBudget; // the budget, not the list's own cap, cut it
    }
    return complete;
}

// Appends one value, or the rest of an open range, and clears complete once allowed is reached,
// which ends the caller's loop. Values arrive saturated at INT_MAX, so neither the counting nor
// the casts to int overflow.
template<class Values>
void CxmlTranscoder::handleListValue(std::uint32_t value, Values& values, std::size_t allowed, std::size_t& appended,
                                     bool& complete)
{
    lastValue = value;
    if (rangeStart == 0) {
        if (appended >= allowed) {
            complete = false;
            return;
        }
        values.push_back(static_cast<int>(value));
        ++appended;
        return;
    }
    // The start was appended when it was read, so counting begins one above it. For "5-2" the loop
    // does not run and 2 is not appended.
    while (rangeStart < value) {
        if (appended >= allowed) {
            complete = false;
            break;
        }
        ++rangeStart;
        values.push_back(static_cast<int>(rangeStart));
        ++appended;
    }
    // Closes the range, but lastValue stays, so "3-6-8" goes on from 6 with 7 and 8.
    rangeStart = 0;
}

// Exponent letters and plus signs are not run characters, so they split a number in two. Each run
// gives exactly one value, and a lone "-" gives 0.0. The list cannot outgrow its text, and nothing
// is charged to the budget.
void CxmlTranscoder::readRealList(const std::wstring& text, std::list<double>& values)
{
    std::size_t index = 0;
    while (index < text.size()) {
        if (!isRealRunCharacter(text[index])) {
            ++index;
            continue;
        }
        std::size_t end = index;
        while (end < text.size() && isRealRunCharacter(text[end])) {
            ++end;
        }
        values.push_back(toDoubleOf(text.data() + index, end - index));
        index = end;
    }
}

void CxmlTranscoder::readByteList(const std::wstring& text, std::list<unsigned char>& values)
{
    std::size_t index = 0;
    while (index < text.size()) {
        if (!isDecimalDigit(text[index])) {
            ++index;
            continue;
        }
        std::size_t end = index;
        while (end < text.size() && isDecimalDigit(text[end])) {
            ++end;
        }
        const unsigned int value = static_cast<unsigned int>(digitsToInt(text.data(), index, end, false));
        // 300 becomes 44. A run too large for an int has already saturated to INT_MAX, whose low
        // byte is 255.
        values.push_back(static_cast<unsigned char>(value & 0xFFu));
        index = end;
    }
}
