#pragma once

#include <mvx_ygs_export.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Mavix::Graphics {

struct DeviationRgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const DeviationRgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const DeviationRgba& o) const { return !(*this == o); }
};

// How signed deviations become colours, shared by the colour band that the
// user reads and the colours laid on the compared mesh, so that both agree.
// Values are in the model's length unit. The range [-range, range] is cut
// into sections of 2 range / (negative + positive sections); deviations inside
// the tolerances (edges included) take the in-tolerance colour, the others
// the colour of their section, and those beyond the range (its edges
// included in it) the out-of-range colours.
struct MVX_YGS_EXPORT DeviationColorScale {
    double range = 1.0;
    double negativeTolerance = -0.1; // zero or below
    double positiveTolerance = 0.1;
    int negativeSections = 10;
    int positiveSections = 10;
    DeviationRgba negativeStart{0, 204, 255, 255}; // next to zero
    DeviationRgba negativeEnd{0, 0, 128, 255};     // at -range
    DeviationRgba positiveStart{255, 255, 0, 255};
    DeviationRgba positiveEnd{255, 0, 0, 255};
    DeviationRgba inTolerance{0, 196, 0, 255};
    DeviationRgba negativeOutOfRange{0, 0, 128, 255};
    DeviationRgba positiveOutOfRange{255, 0, 0, 255};
    DeviationRgba noValue{128, 128, 128, 255}; // a vertex without a deviation

    double sectionUnit() const; // 0 when the scale has no sections or no range
    DeviationRgba colorOf(double deviation) const;
};

// The colour of section `index` (0 next to zero) of `count` sections running
// from `start` to `end`: per channel start + index (end - start) / count,
// truncated, so the last section stops one step short of `end`.
MVX_YGS_EXPORT DeviationRgba SectionColor(const DeviationRgba& start, const DeviationRgba& end, int count, int index);

// What a comparison found. Deviations are in the model's length unit.
struct DeviationStatistics {
    size_t compared = 0; // vertices with a deviation
    double minimum = 0.0;
    double maximum = 0.0;
    double mean = 0.0;
    double meanAbsolute = 0.0;
    double rms = 0.0;
    double standardDeviation = 0.0;
    size_t inTolerance = 0; // within [negativeTolerance, positiveTolerance]
    size_t belowTolerance = 0;
    size_t aboveTolerance = 0;
    size_t belowRange = 0; // below -range
    size_t aboveRange = 0; // above +range
    // One count per section of the scale inside the range: the negative
    // sections from -range up to zero, then the positive ones up to +range.
    std::vector<size_t> histogram;
};

// Statistics of the finite values; NaN marks a vertex without a deviation.
MVX_YGS_EXPORT DeviationStatistics SummariseDeviations(const std::vector<double>& deviations,
                                                       const DeviationColorScale& scale);

} // namespace Mavix::Graphics
