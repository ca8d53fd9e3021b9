/*
 * Turns signed deviations into section colours and into summary numbers. The scale splits the
 * comparison range into equal sections, whose width both the colouring and the histogram take from
 * sectionUnit, so a value falls in the same section in both. Tolerance and range are separate
 * tests: a value inside the tolerance gets the tolerance colour, yet still counts in its histogram
 * section. Values that are not finite get their own colour and stay out of the statistics.
 */
#include <Mavix/Graphics/DeviationColors.h>

#include <algorithm>
#include <cmath>

namespace Mavix::Graphics {

double DeviationColorScale::sectionUnit() const
{
    // The range is shared out over both sides: range 0.8 with 3 negative and 5 positive sections
    // gives 1.6 / 8 = 0.2, so the scale runs from -0.6 to 1.0. Zero means there is no usable
    // scale, and callers test for it before dividing.
    const int sections = negativeSections + positiveSections;
    if (sections <= 0 || !(range > 0.0) || !std::isfinite(range))
        return 0.0;
    return 2.0 * range / sections;
}

DeviationRgba SectionColor(const DeviationRgba& start, const DeviationRgba& end, int count, int index)
{
    if (count <= 0)
        return start;
    // Channels step from the start colour without reaching the end one: 0 to 250 over 5 sections
    // gives 0, 50, 100, 150, 200. The clamp comes before the narrowing to a byte, which would
    // otherwise wrap.
    const auto channel = [count, index](uint8_t from, uint8_t to) {
        const double step = (double(to) - double(from)) / count;
        return uint8_t(std::clamp(int(double(from) + index * step), 0, 255));
    };
    return {channel(start.r, end.r), channel(start.g, end.g), channel(start.b, end.b), channel(start.a, end.a)};
}

namespace {

// The section of a value of magnitude m on a side of `count` sections of `unit`.
int SectionOf(double m, double unit, int count)
{
    // A value on a section edge (within rounding) starts the next section.
    return std::clamp(int(std::floor(m / unit * (1.0 + 1e-12))), 0, count - 1);
}

} // namespace

DeviationRgba DeviationColorScale::colorOf(double deviation) const
{
    // This test comes first because NaN fails every comparison below and would end up with the
    // negative out-of-range colour.
    if (!std::isfinite(deviation))
        return noValue;
    if (deviation >= negativeTolerance && deviation <= positiveTolerance)
        return inTolerance;
    const double unit = sectionUnit();
    if (deviation > 0.0) {
        // A value exactly on the outer edge is still in range; SectionOf clamps it into the last
        // section.
        if (unit <= 0.0 || positiveSections <= 0 || deviation > unit * positiveSections)
            return positiveOutOfRange;
        return SectionColor(positiveStart, positiveEnd, positiveSections, SectionOf(deviation, unit, positiveSections));
    }
    if (unit <= 0.0 || negativeSections <= 0 || -deviation > unit * negativeSections)
        return negativeOutOfRange;
    return SectionColor(negativeStart, negativeEnd, negativeSections, SectionOf(-deviation, unit, negativeSections));
}

DeviationStatistics SummariseDeviations(const std::vector<double>& deviations, const DeviationColorScale& scale)
{
    DeviationStatistics s;
    const int negative = std::max(0, scale.negativeSections), positive = std::max(0, scale.positiveSections);
    // Bins run from the most negative section to the most positive, so the negative ones fill the
    // front in reverse order.
    s.histogram.assign(size_t(negative + positive), 0);
    const double unit = scale.sectionUnit();
    double sum = 0.0, sumAbs = 0.0, sumSquares = 0.0;
    for (const double v : deviations) {
        if (!std::isfinite(v))
            continue;
        // The first finite value seeds both extremes, so no sentinel can leak into them.
        if (s.compared == 0) {
            s.minimum = v;
            s.maximum = v;
        }
        ++s.compared;
        s.minimum = std::min(s.minimum, v);
        s.maximum = std::max(s.maximum, v);
        sum += v;
        sumAbs += std::abs(v);
        sumSquares += v * v;
        if (v < scale.negativeTolerance)
            ++s.belowTolerance;
        else if (v > scale.positiveTolerance)
            ++s.aboveTolerance;
        else
            ++s.inTolerance;
        // Without a usable scale the tolerance counts and the sums still hold; the bins and
        // out-of-range counts stay at zero.
        if (unit <= 0.0)
            continue;
        if (v >= 0.0) {
            if (positive == 0 || v > unit * positive)
                ++s.aboveRange;
            else
                ++s.histogram[size_t(negative + SectionOf(v, unit, positive))];
        } else {
            // With 3 negative sections of 0.2, -0.25 is in section 1 counted from zero and goes to
            // bin 3 - 1 - 1 = 1.
            if (negative == 0 || -v > unit * negative)
                ++s.belowRange;
            else
                ++s.histogram[size_t(negative - 1 - SectionOf(-v, unit, negative))];
        }
    }
    if (s.compared > 0) {
        const double n = double(s.compared);
        s.mean = sum / n;
        s.meanAbsolute = sumAbs / n;
        s.rms = std::sqrt(sumSquares / n);
        // Rounding can make the difference slightly negative when all values are nearly equal; the
        // root would then be NaN.
        s.standardDeviation = std::sqrt(std::max(0.0, sumSquares / n - s.mean * s.mean));
    }
    return s;
}

} // namespace Mavix::Graphics
