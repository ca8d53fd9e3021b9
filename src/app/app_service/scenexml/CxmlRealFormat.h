#pragma once

// Internal to the scene-description library: the writer's double notation.

#include <cstddef>

namespace CxmlRealFormat {

// Room formatSeventeenDigits needs in out.
constexpr std::size_t kMaxLength = 32;

// printf's "%.17g" of value in the C locale, written to out; returns the
// length, or 0 for a value it leaves to the general formatter (zero, nan,
// infinities, magnitudes outside about 1e-6..1e38, or no 128-bit integers).
// The writer formats millions of doubles, and the standard formatter takes
// this precision through a slow path; this one computes the 17 digits
// exactly with integer arithmetic (rounding half to even, as printf does).
std::size_t formatSeventeenDigits(double value, char* out);

} // namespace CxmlRealFormat
