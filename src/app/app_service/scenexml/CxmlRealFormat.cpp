/*
 * Writes a double as up to 17 significant decimal digits using only integer arithmetic. The value
 * is split into m * 2^e, its decimal exponent x is estimated, and scaleRounded turns it into a
 * 17-digit integer, with x corrected until the integer has the right length. The digits are then
 * laid out in plain or exponent form. Whatever does not fit 128 bits makes the helper return false
 * and the formatter return 0, before anything is written to out.
 */
#include "CxmlRealFormat.h"

#include <cstdint>
#include <cstring>

namespace CxmlRealFormat {

#ifdef __SIZEOF_INT128__

namespace {

using Wide = unsigned __int128;

constexpr int kDigits = 17;

// Ends at 10^38, the largest power of ten below 2^128. The last pass still multiplies once more,
// but that unsigned product just wraps and is not stored.
struct PowersOfTen {
    Wide values[39];
    constexpr PowersOfTen() : values()
    {
        Wide value = 1;
        for (int n = 0; n < 39; ++n) {
            values[n] = value;
            value *= 10;
        }
    }
};
constexpr PowersOfTen kPowersOfTen;

// 10^n for n in 0..38.
Wide powerOfTen(int n)
{
    return kPowersOfTen.values[n];
}

// The zero tests are needed because __builtin_clzll is undefined for 0.
int bitLength(Wide value)
{
    const std::uint64_t high = std::uint64_t(value >> 64);
    if (high != 0)
        return 128 - __builtin_clzll(high);
    const std::uint64_t low = std::uint64_t(value);
    return low != 0 ? 64 - __builtin_clzll(low) : 0;
}

// floor(m * 2^e * 10^k) rounded half to even to an integer; false when the
// exact product does not fit the 128-bit arithmetic.
bool scaleRounded(std::uint64_t m, int e, int k, std::uint64_t& result)
{
    Wide q = 0;
    if (k >= 0) {
        // m is below 2^53 and 10^22 below 2^74, so the product stays below 2^127; a larger power
        // could overflow.
        if (k > 22)
            return false;
        const Wide n = Wide(m) * powerOfTen(k);
        if (e >= 0) {
            if (bitLength(n) + e > 127)
                return false;
            q = n << e;
            if (q >> 64 != 0)
                return false;
            result = std::uint64_t(q);
            return true;
        }
        const int s = -e;
        if (s > 126)
            return false;
        q = n >> s;
        const Wide remainder = n & ((Wide(1) << s) - 1);
        const Wide half = Wide(1) << (s - 1);
        // Rounds up above half, and at exactly half only when q is odd, which makes it even.
        if (remainder > half || (remainder == half && (q & 1) != 0))
            ++q;
    } else {
        const int j = -k;
        // With e up to 70 the shifted m stays below 2^123, and twice a remainder below 10^38 still
        // fits 128 bits.
        if (j > 38 || e < 0 || e > 70)
            return false;
        const Wide n = Wide(m) << e;
        const Wide divisor = powerOfTen(j);
        q = n / divisor;
        const Wide remainder = n % divisor;
        const Wide twice = remainder * 2;
        if (twice > divisor || (twice == divisor && (q & 1) != 0))
            ++q;
    }
    if (q >> 64 != 0)
        return false;
    result = std::uint64_t(q);
    return true;
}

} // namespace

// No terminating zero is written; the caller must use the returned length.
std::size_t formatSeventeenDigits(double value, char* out)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = int((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t(1) << 52) - 1);
    if (biased == 0x7FF || (biased == 0 && m == 0))
        return 0;
    int e = 0;
    if (biased == 0) {
        // Subnormals have no implicit top bit. They pass here but are far too small for
        // scaleRounded, which refuses them.
        e = -1074;
    } else {
        m |= std::uint64_t(1) << 52;
        e = biased - 1075;
    }
    const int topBit = 63 - __builtin_clzll(m);
    // Decimal exponent estimate from the binary one, corrected below.
    int x = int((topBit + e) * 0.30102999566398120);
    // The cast truncates toward zero, so negative exponents need one less to act as a floor: 0.5
    // has binary exponent -1, giving 0 and then -1.
    if (topBit + e < 0)
        --x;
    const std::uint64_t low = 10000000000000000ull;   // 10^16
    const std::uint64_t high = 100000000000000000ull; // 10^17
    std::uint64_t digits = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (!scaleRounded(m, e, kDigits - 1 - x, digits))
            return 0;
        if (digits >= high) {
            // Either the estimate was low or rounding carried into a new digit.
            std::uint64_t check = 0;
            // Scales the exact value again instead of dividing digits, so it is rounded only once.
            // For 12.0 the estimate x = 0 gives 120000000000000000, one digit too many; this call
            // gives 12000000000000000 and x becomes 1.
            if (!scaleRounded(m, e, kDigits - 2 - x, check))
                return 0;
            if (check >= low) {
                ++x;
                digits = check;
                if (digits >= high)
                    continue;
                break;
            }
            digits = low; // carried: 10^17 is 1 followed by zeros one place up
            ++x;
            break;
        }
        if (digits < low) {
            --x;
            continue;
        }
        break;
    }
    if (digits < low || digits >= high)
        return 0;
    char digitText[kDigits];
    // Two 32-bit halves: the divisions by ten stay cheap.
    std::uint32_t upper = std::uint32_t(digits / 100000000u);
    std::uint32_t lower = std::uint32_t(digits % 100000000u);
    for (int i = kDigits - 1; i >= kDigits - 8; --i) {
        digitText[i] = char('0' + lower % 10);
        lower /= 10;
    }
    // upper is below 10^9 and fills the first nine places; lower filled the last eight, leading
    // zeros included.
    for (int i = kDigits - 9; i >= 0; --i) {
        digitText[i] = char('0' + upper % 10);
        upper /= 10;
    }
    // %g drops trailing zeros, but the first digit has to stay.
    int significant = kDigits;
    while (significant > 1 && digitText[significant - 1] == '0')
        --significant;
    std::size_t length = 0;
    if (negative)
        out[length++] = '-';
    // The %g rule: exponent form when x is below -4 or not below the precision, so 1e20 becomes
    // "1e+20".
    if (x < -4 || x >= kDigits) {
        out[length++] = digitText[0];
        if (significant > 1) {
            out[length++] = '.';
            for (int i = 1; i < significant; ++i)
                out[length++] = digitText[i];
        }
        out[length++] = 'e';
        out[length++] = x < 0 ? '-' : '+';
        const int magnitude = x < 0 ? -x : x;
        if (magnitude >= 100)
            out[length++] = char('0' + magnitude / 100);
        out[length++] = char('0' + magnitude / 10 % 10);
        out[length++] = char('0' + magnitude % 10);
        return length;
    }
    if (x < 0) {
        out[length++] = '0';
        out[length++] = '.';
        // 0.0625 has x = -2, so one zero goes between the point and "625".
        for (int i = 0; i < -x - 1; ++i)
            out[length++] = '0';
        for (int i = 0; i < significant; ++i)
            out[length++] = digitText[i];
        return length;
    }
    // Zeros dropped from significant are still in digitText, so 1200 (x = 3, two significant
    // digits) comes out whole, without a point.
    for (int i = 0; i <= x; ++i)
        out[length++] = digitText[i];
    if (significant > x + 1) {
        out[length++] = '.';
        for (int i = x + 1; i < significant; ++i)
            out[length++] = digitText[i];
    }
    return length;
}

#else

std::size_t formatSeventeenDigits(double, char*)
{
    return 0;
}

#endif

} // namespace CxmlRealFormat
