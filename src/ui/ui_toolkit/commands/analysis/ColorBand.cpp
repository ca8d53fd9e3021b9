/*
 * Draws a colour scale for signed deviations: coloured sections on both sides of zero, a box for
 * the tolerance range, blocks for values beyond the ends, and labels. Setters change the private
 * state; update() turns that state and the widget's size into rectangles, colours and texts;
 * paintEvent only draws the stored result. Some setters lay out at once, others wait for the next
 * Update() or resize. Section counts should be set before the section unit or maximum deviation,
 * because the end values are recomputed only there. ColorScale() hands the same settings out as
 * plain data.
 */
#include <common_res/Fonts.h>
#include <common_res/String.h>
#include <ui_toolkit/commands/analysis/ColorBand.h>

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kvl::UiToolkit {
namespace {

using Mavix::Graphics::DeviationRgba;

// Values this close to zero are written as zero, and SetMaxDeviation refuses them as a range.
constexpr double kZero = 1e-5;

// One half of the scale. endValue carries the sign, so the negative half ends at -1.0 when the
// positive one ends at 1.0. Sections run from the start colour beside zero to the end colour at
// the far end.
struct BandSide {
    bool positive = false;
    double endValue = 0.0;
    int count = 10;
    int divisions = 5;
    QColor start;
    QColor end;
};

struct BandCell {
    QRectF rect;
    QColor color = Qt::transparent;
};

// A horizontal strip of the widget. Its height is its weight's share of the three rows' total; the
// offset is a pixel distance that the layout applies in its own way for each row.
struct BandRow {
    QRectF rect;
    int weight = 1;
    int offset = 0;
};

struct BandLabel {
    QPointF position;
    double value = 0.0;
    QString text;
    QColor color = Qt::black;
};

// A tolerance limit: its value, its text and the point where its arrow is drawn. The value in the
// label is the setting itself, not a copy for display.
struct BandMarker {
    BandLabel label;
    QPointF arrow;
};

DeviationRgba ToRgba(const QColor& c)
{
    return {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()), uint8_t(c.alpha())};
}

QColor ToQColor(const DeviationRgba& c)
{
    return QColor(c.r, c.g, c.b, c.a);
}

// The list must hold at least one point, since the first is read unconditionally.
QPainterPath Triangle(std::initializer_list<QPoint> points)
{
    QPainterPath path;
    const QPoint* p = points.begin();
    path.moveTo(*p);
    for (++p; p != points.end(); ++p)
        path.lineTo(*p);
    path.closeSubpath();
    return path;
}

} // namespace

// Holds both the settings and the layout made from them. Index 0 of either cell list is the
// section touching zero, and indices grow outwards.
class ColorBandPrivate {
public:
    ColorBandPrivate(ColorBand* band, bool horizontal, bool twoArguments);

    BandSide& side(bool positive) { return positive ? positiveSide : negativeSide; }
    std::vector<BandCell>& cellsOf(bool positive) { return positive ? positiveCells : negativeCells; }
    QSize textSize(const QString& text) const { return QFontMetrics(font).boundingRect(text).size(); }
    QString format(double value) const;
    QPointF place(const QString& text, const QRectF& region, double coordinate, int gap, bool before) const;
    void update();
    void layoutSide(bool positive);
    void layoutEnds();

    bool horizontal = true;
    int decimals = 4;
    BandSide negativeSide, positiveSide;
    std::vector<BandCell> negativeCells, positiveCells; // empty until built
    std::vector<BandLabel> positiveTicks, negativeTicks, endLabels;
    BandMarker negativeMarker, positiveMarker;
    double negativeRoi = -1.0, positiveRoi = 1.0;
    QRectF negativeOutBox, positiveOutBox;
    QColor negativeOutColor, positiveOutColor;
    BandRow labelRow, bandRow, tickRow;
    int marginLeft = 0, marginTop = 5, marginRight = 0, marginBottom = 5;
    // Pixels kept free at each end of the band's length. In the horizontal band the out-of-range
    // blocks fill exactly this space.
    int inset = 15;
    // Points back to the widget that owns and deletes this object.
    ColorBand* owner;
    QRectF toleranceBox;
    QColor inToleranceColor{0, 196, 0, 255};
    // Spans the sections of both sides, without the out-of-range blocks; the horizontal label
    // check measures against it.
    QRectF extent;
    double zero = 0.0;
    double unit = 0.1;
    // Both arrows are drawn around the origin, so painting only has to shift them to a marker's
    // point.
    QPainterPath arrowDown = Triangle({{-4, -4}, {0, 4}, {4, -4}, {-4, -4}});
    QPainterPath arrowRight = Triangle({{-4, -4}, {-4, 4}, {4, 0}, {-4, -4}});
    bool labelsFit = true;
    QFont font;
    Ostrel::Veridane::Common::UnitType unitType = Ostrel::Veridane::Common::UT_Unknown;
};

// The choice of constructor, more than the orientation, picks the proportions: the two-argument
// form gets three decimals, its own row weights and larger text even when horizontal. Only the 20
// sections a side also require the upright form.
ColorBandPrivate::ColorBandPrivate(ColorBand* band, bool isHorizontal, bool twoArguments)
    : horizontal(isHorizontal), owner(band)
{
    decimals = twoArguments ? 3 : 4;
    const int sections = twoArguments && !horizontal ? 20 : 10;
    const int divisions = twoArguments ? 15 : 5;
    for (bool positive : {false, true}) {
        BandSide& s = side(positive);
        s.positive = positive;
        s.count = sections;
        s.divisions = divisions;
        // With the initial unit of 0.1, ten sections end at -1.0 and 1.0, and twenty at -2.0 and
        // 2.0.
        s.endValue = (positive ? 1 : -1) * sections * unit;
    }
    negativeSide.start = QColor(0, 204, 255, 255);
    negativeSide.end = QColor(Qt::darkBlue);
    positiveSide.start = QColor(Qt::yellow);
    positiveSide.end = QColor(Qt::red);
    // Copied once. A later change of an end colour leaves the out-of-range colour as it is, so the
    // two are set separately.
    negativeOutColor = negativeSide.end;
    positiveOutColor = positiveSide.end;
    negativeMarker.label.value = -0.1;
    positiveMarker.label.value = 0.1;
    if (twoArguments) {
        labelRow = {QRectF(), 2, 0};
        bandRow = {QRectF(), 14, 1};
        tickRow = {QRectF(), 1, 20};
        marginLeft = 150;
        marginTop = marginRight = marginBottom = 0;
    } else {
        labelRow = {QRectF(), 4, 3};
        bandRow = {QRectF(), 3, 0};
        tickRow = {QRectF(), 2, 15};
    }
    const Kvl::Resource::Fonts fonts;
    // Grey-scale smoothing: coloured fringes would break a disabled band's greys.
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    font.setPixelSize(twoArguments ? fonts.FontPixelSize20Value(true, QString())
                                   : fonts.FontPixelSize12Value(true, QString()));
}

QString ColorBandPrivate::format(double value) const
{
    namespace Str = Kvl::Resource::String;
    QString suffix;
    switch (unitType) {
    case Ostrel::Veridane::Common::UT_Meter: suffix = Str::UNIT_METER_SHORT_TEXT; break;
    case Ostrel::Veridane::Common::UT_Inch: suffix = Str::UNIT_INCH_SHORT_TEXT; break;
    case Ostrel::Veridane::Common::UT_Centimeter: suffix = Str::UNIT_CENTIMETER_SHORT_TEXT; break;
    case Ostrel::Veridane::Common::UT_Micrometer: suffix = Str::UNIT_MICRON_TEXT; break;
    default: suffix = Str::UNIT_MILLIMETER_SHORT_TEXT; break;
    }
    // Zero carries no sign. The horizontal band writes a bare "0", the upright one keeps its
    // decimals and unit.
    if (std::abs(value) <= kZero)
        return horizontal ? QStringLiteral("0") : QString::number(0.0, 'f', decimals) + suffix;
    return (value > 0.0 ? QStringLiteral("+") : QString()) + QString::number(value, 'f', decimals) + suffix;
}

// Centres a text on coordinate c along the band, then pushes it back to stay two pixels inside the
// region. Across the band it sits gap pixels before or after the region. For a text 40 wide and a
// region starting at 0, c = 5 gives x = 5 - 21 = -16, which becomes 2.
QPointF ColorBandPrivate::place(const QString& text, const QRectF& r, double c, int gap, bool before) const
{
    const QSize size = textSize(text);
    const double right = r.left() + r.width(), bottom = r.top() + r.height();
    if (horizontal) {
        double x = c - (size.width() / 2 + 1);
        if (x < r.left() + 2)
            x = r.left() + 2;
        else if (x + size.width() > right - 2)
            x = right - 2 - size.width();
        double y = before ? r.top() - gap - size.height() : bottom + gap;
        if (y < 0)
            y = 0;
        return {x, y};
    }
    double y = c - (size.height() / 2 + 1);
    if (y < r.top() + 2)
        y = r.top() + 2;
    else if (y + size.height() > bottom - 2)
        y = bottom - 2 - size.height();
    if (y < 0)
        y = 0;
    // Added after the clamping, so an upright label's y is never less than 17.
    y += 17;
    const double x = before ? r.left() - gap - size.width() : right + gap;
    return {x, y};
}

// Colours and places the sections of one side, then rebuilds its tick labels. Labels for zero and
// for the side's end go to the shared endLabels list, which is why update() empties that list
// before calling this for both sides.
void ColorBandPrivate::layoutSide(bool positive)
{
    BandSide& s = side(positive);
    std::vector<BandCell>& cells = cellsOf(positive);
    // An empty list means the count has changed or nothing was built yet. The section-count
    // setters clear it for this reason.
    if (cells.empty())
        cells.assign(size_t(std::max(0, s.count)), BandCell());
    if (int(cells.size()) != s.count || s.count == 0)
        return;
    for (int i = 0; i < s.count; ++i)
        cells[size_t(i)].color = ToQColor(Mavix::Graphics::SectionColor(ToRgba(s.start), ToRgba(s.end), s.count, i));

    // A horizontal band 230 wide leaves 230 - 30 = 200 pixels for sections, 100 a side, so ten
    // sections are 10 pixels wide each.
    const double length = (horizontal ? bandRow.rect.width() : bandRow.rect.height()) - 2.0 * inset;
    const double half = length / 2.0, t = half / s.count;
    for (int i = 0; i < s.count; ++i) {
        QRectF& rect = cells[size_t(i)].rect;
        if (horizontal) {
            const double negativeStart = bandRow.rect.left() + inset, positiveStart = negativeStart + half;
            // Both sides start at the middle. With the numbers above, the first positive section
            // begins 115 pixels from the band's left edge and the first negative one at 105,
            // ending where the other begins.
            const double x = positive ? positiveStart + i * t : negativeStart + half - (i + 1) * t;
            rect = QRectF(x, bandRow.rect.top() + bandRow.offset, t, bandRow.rect.height() - bandRow.offset);
        } else {
            const double positiveStart = bandRow.rect.top() + bandRow.offset, negativeStart = positiveStart + half;
            // Upright, positive sections stack upwards from the middle and negative ones
            // downwards.
            const double y = positive ? positiveStart + half - (i + 1) * t : negativeStart + i * t;
            rect = QRectF(bandRow.rect.left() + inset, y, bandRow.rect.width() - bandRow.offset, t);
        }
    }

    std::vector<BandLabel>& ticks = positive ? positiveTicks : negativeTicks;
    ticks.clear();
    if (s.divisions == 0)
        return;
    // At least one section a tick, also when a side has fewer sections than divisions.
    const int step = std::max(1, s.count / s.divisions);
    const QRectF region = horizontal ? bandRow.rect : bandRow.rect.adjusted(0, 0, 3, 0);
    // The negative side starts at 1, so zero is labelled once, by the positive side.
    for (int i = positive ? 0 : 1; i <= s.count; ++i) {
        if (i % step != 0)
            continue;
        BandLabel label;
        label.value = i * s.endValue / s.count;
        label.text = format(label.value);
        label.color = i == 0 || i == s.count ? QColor(Qt::black) : QColor(Qt::gray);
        // Tick i sits on the edge of section i that faces zero. The last tick has no section of
        // its own and takes the outer edge of the final one; the two conditions below pick the
        // matching edge for each side and orientation.
        const QRectF& cell = cells[size_t(i < s.count ? i : s.count - 1)].rect;
        double c = 0.0;
        if (horizontal)
            c = cell.left() + ((!positive && i < s.count) || (positive && i == s.count) ? cell.width() : 0.0);
        else
            c = cell.top() + ((positive && i < s.count) || (!positive && i == s.count) ? cell.height() : 0.0);
        label.position = place(label.text, region, c, tickRow.offset, false);
        // The upright end labels move outwards after placement: up for the positive end, down for
        // the negative.
        if (!horizontal && i == s.count)
            label.position.ry() += positive ? -20 : 10;
        (i == 0 || i == s.count ? endLabels : ticks).push_back(label);
    }
}

// Places what depends on both sides together: out-of-range blocks, tolerance box, markers and the
// label check. Both cell lists must be filled, since their first and last elements are read
// without a test; update() sees to that.
void ColorBandPrivate::layoutEnds()
{
    const BandCell& n = negativeCells.back();
    const BandCell& p = positiveCells.back();
    const QRectF& band = bandRow.rect;
    if (horizontal) {
        negativeOutBox = QRectF(QPointF(band.left(), n.rect.top()), QPointF(n.rect.left(), n.rect.bottom()));
        positiveOutBox = QRectF(QPointF(p.rect.right(), p.rect.top()), QPointF(band.right(), p.rect.bottom()));
    } else {
        // The sections begin one offset below the band's top, so the space left at the bottom is
        // twice the inset less that offset: 30 - 1 = 29 pixels in the two-argument layout. The
        // positive block gets the same height and stands above the band.
        const double gap = band.bottom() - n.rect.bottom();
        negativeOutBox = QRectF(n.rect.left(), band.bottom() - gap, n.rect.width(), gap);
        positiveOutBox = QRectF(p.rect.left(), band.top() - gap, p.rect.width(), gap);
    }

    const BandCell& zeroCell = positiveCells.front();
    // References into the markers, so the upright clamping below also changes what
    // NegativeMaxTolerance and PositiveMaxTolerance return.
    double& negativeTolerance = negativeMarker.label.value;
    double& positiveTolerance = positiveMarker.label.value;
    if (horizontal) {
        zero = zeroCell.rect.left();
        // The limit's share of the side's end value becomes the same share of its pixels. A
        // tolerance of -0.1 on a side ending at -1.0 and 100 pixels long puts the edge 10 pixels
        // left of zero. The two negative signs cancel out.
        const double left = zero - (zero - n.rect.left()) * negativeTolerance / negativeSide.endValue;
        const double right = zero + (p.rect.right() - zero) * positiveTolerance / positiveSide.endValue;
        toleranceBox = QRectF(QPointF(left, zeroCell.rect.top() - 1), QPointF(right, zeroCell.rect.bottom() + 1));
        extent = QRectF(n.rect.left(), n.rect.top(), p.rect.right() - n.rect.left(), n.rect.height());
    } else {
        zero = zeroCell.rect.bottom();
        const double low = zero + (n.rect.bottom() - zero) * negativeTolerance / negativeSide.endValue;
        const double high = zero - (zero - p.rect.top()) * positiveTolerance / positiveSide.endValue;
        toleranceBox = QRectF(QPointF(zeroCell.rect.left() - 1, high), QPointF(zeroCell.rect.right() + 1, low));
        extent = QRectF(p.rect.left(), p.rect.top(), p.rect.width(), n.rect.bottom() - p.rect.top());
        negativeTolerance = std::max(negativeTolerance, negativeSide.endValue);
        positiveTolerance = std::min(positiveTolerance, positiveSide.endValue);
    }

    negativeMarker.label.text = format(negativeTolerance);
    positiveMarker.label.text = format(positiveTolerance);
    if (horizontal) {
        // Each marker label is confined to its own side of zero, which keeps the two texts apart
        // even when the tolerance range is narrow.
        const QRectF leftPart(QPointF(band.left(), band.top()), QPointF(zero, band.bottom()));
        const QRectF rightPart(QPointF(zero, band.top()), QPointF(band.right(), band.bottom()));
        negativeMarker.label.position =
            place(negativeMarker.label.text, leftPart, toleranceBox.left(), labelRow.offset, true);
        positiveMarker.label.position =
            place(positiveMarker.label.text, rightPart, toleranceBox.right(), labelRow.offset, true);
        negativeMarker.arrow = QPointF(toleranceBox.left(), negativeMarker.label.position.y() + 10);
        // Takes the height of the negative arrow, so both stand on one line.
        positiveMarker.arrow = QPointF(toleranceBox.right(), negativeMarker.arrow.y());
    } else {
        const int g = int(zeroCell.rect.height() * 0.5 + 4);
        negativeMarker.arrow = QPointF(toleranceBox.left() - 3, toleranceBox.top());
        positiveMarker.arrow = QPointF(toleranceBox.left() - 3, toleranceBox.bottom());
        const QRectF upper(QPointF(band.left(), band.top()), QPointF(band.right(), toleranceBox.top() + g));
        positiveMarker.label.position = place(positiveMarker.label.text, upper, toleranceBox.top(), 3, true);
        const double top = toleranceBox.bottom() - (g - 2);
        const QRectF lower(band.left(), top, band.width(), zero - top);
        negativeMarker.label.position = place(negativeMarker.label.text, lower, zero - top, 3, true);
    }

    if (horizontal) {
        int widths = 0;
        for (const auto* list : {&endLabels, &positiveTicks, &negativeTicks})
            for (const BandLabel& label : *list)
                widths += textSize(label.text).width();
        // Compares the summed widths of all tick and end labels with 92 percent of the sections'
        // length: 200 pixels allow a sum below 184. When it fails, paintEvent leaves out the ticks
        // in between and keeps the end labels.
        labelsFit = widths < int(extent.width() * 0.92);
    } else {
        labelsFit = true;
    }
}

// Recomputes the whole layout from the current settings and widget size, then asks for a repaint.
// Positive goes before negative, and layoutEnds comes last because it reads the sections of both.
void ColorBandPrivate::update()
{
    const QRect r = owner->rect();
    endLabels.clear();
    const int left = r.left() + marginLeft, top = r.top() + marginTop;
    const int right = r.right() - marginRight, bottom = r.bottom() - marginBottom;
    // QRect's right() and bottom() name the last pixel inside, hence the added 1. An upright band
    // is 100 pixels wide whatever the widget's width.
    const int height = bottom - top + 1, width = horizontal ? right - left + 1 : 100;
    const int weights = std::max(1, labelRow.weight + bandRow.weight + tickRow.weight);
    const int bandHeight = height * bandRow.weight / weights, tickHeight = height * tickRow.weight / weights;
    // The label row takes what integer division leaves over, so the rows fill the height exactly.
    // A height of 90 with weights 4, 3 and 2 gives 40, 30 and 20.
    const int labelHeight = height - bandHeight - tickHeight;
    labelRow.rect = QRectF(left, top, width, labelHeight);
    bandRow.rect = QRectF(left, top + labelHeight, width, bandHeight);
    tickRow.rect = QRectF(left, top + labelHeight + bandHeight, width, tickHeight);
    layoutSide(true);
    layoutSide(false);
    // With a side of no sections the ends can't be placed, so layoutEnds is skipped.
    if (!negativeCells.empty() && !positiveCells.empty() && int(negativeCells.size()) == negativeSide.count
        && int(positiveCells.size()) == positiveSide.count)
        layoutEnds();
    // Only schedules a paint event; Qt merges several requests, so a run of setters doesn't paint
    // once for each.
    owner->QWidget::update();
}

ColorBand::ColorBand(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), d(new ColorBandPrivate(this, true, false))
{
    d->update();
}

ColorBand::ColorBand(QWidget* parent, bool upright)
    : QWidget(parent, Qt::FramelessWindowHint), d(new ColorBandPrivate(this, !upright, true))
{
    d->update();
}

ColorBand::~ColorBand()
{
    delete d;
}

bool ColorBand::IsHorizontal() const
{
    return d->horizontal;
}

// Changes the flag alone. Margins, row weights and section counts stay as the constructor chose
// them, and the new direction shows after the next Update().
void ColorBand::SetHorizontal(bool horizontal)
{
    d->horizontal = horizontal;
}

double ColorBand::NegativeMaxROI() const
{
    return d->negativeRoi;
}

void ColorBand::SetNegativeMaxROI(double value)
{
    d->negativeRoi = value;
    Update();
}

double ColorBand::PositiveMaxROI() const
{
    return d->positiveRoi;
}

void ColorBand::SetPositiveMaxROI(double value)
{
    d->positiveRoi = value;
    Update();
}

double ColorBand::NegativeMaxTolerance() const
{
    return d->negativeMarker.label.value;
}

void ColorBand::SetNegativeMaxTolerance(double value)
{
    d->negativeMarker.label.value = value;
    Update();
}

double ColorBand::PositiveMaxTolerance() const
{
    return d->positiveMarker.label.value;
}

void ColorBand::SetPositiveMaxTolerance(double value)
{
    d->positiveMarker.label.value = value;
    Update();
}

int ColorBand::NegativeSectionCount() const
{
    return d->negativeSide.count;
}

// A changed count discards the sections so that the next layout builds new ones; a negative count
// is stored as 0. The side's end value isn't touched here, so SetSectionUnit or SetMaxDeviation
// has to follow for the labels to match the new count.
void ColorBand::SetNegativeSectionCount(int count)
{
    if (count != d->negativeSide.count) {
        d->negativeSide.count = std::max(0, count);
        d->negativeCells.clear();
    }
    Update();
}

int ColorBand::PositiveSectionCount() const
{
    return d->positiveSide.count;
}

void ColorBand::SetPositiveSectionCount(int count)
{
    if (count != d->positiveSide.count) {
        d->positiveSide.count = std::max(0, count);
        d->positiveCells.clear();
    }
    Update();
}

QColor ColorBand::NegativeStartColor() const
{
    return d->negativeSide.start;
}

// Section colours are computed during layout, so a new start or end colour is painted only after
// Update(). ColorScale() reports it at once.
void ColorBand::SetNegativeStartColor(QColor color)
{
    d->negativeSide.start = color;
}

QColor ColorBand::NegativeEndColor() const
{
    return d->negativeSide.end;
}

void ColorBand::SetNegativeEndColor(QColor color)
{
    d->negativeSide.end = color;
}

QColor ColorBand::PositiveStartColor() const
{
    return d->positiveSide.start;
}

void ColorBand::SetPositiveStartColor(QColor color)
{
    d->positiveSide.start = color;
}

QColor ColorBand::PositiveEndColor() const
{
    return d->positiveSide.end;
}

void ColorBand::SetPositiveEndColor(QColor color)
{
    d->positiveSide.end = color;
}

double ColorBand::SectionUnit() const
{
    return d->unit;
}

// Makes the section size the master value and derives the rest: the ROI limits become the full
// range, and each side ends at its own count times the unit. Tolerances are only pulled inwards.
// With 20 sections in all, a unit of 0.05 gives a maximum of 0.5 and cuts a tolerance of 0.8 to
// 0.5; a larger unit later doesn't bring 0.8 back.
void ColorBand::SetSectionUnit(double unit)
{
    d->unit = unit;
    const double maxDeviation = MaxDeviation();
    d->negativeRoi = -maxDeviation;
    d->positiveRoi = maxDeviation;
    d->negativeMarker.label.value = std::max(d->negativeMarker.label.value, -maxDeviation);
    d->positiveMarker.label.value = std::min(d->positiveMarker.label.value, maxDeviation);
    d->negativeSide.endValue = -d->negativeSide.count * unit;
    d->positiveSide.endValue = d->positiveSide.count * unit;
    Update();
}

// The mean length of the two sides, which equals either end's distance from zero when both have
// the same number of sections.
double ColorBand::MaxDeviation() const
{
    return (d->negativeSide.count + d->positiveSide.count) * d->unit * 0.5;
}

// The inverse of MaxDeviation: 2.0 over 20 sections gives a unit of 0.2. A value near zero, a
// non-finite one or a band without sections is ignored, which avoids a division by zero and keeps
// the old scale.
void ColorBand::SetMaxDeviation(double value)
{
    const int sections = d->negativeSide.count + d->positiveSide.count;
    if (std::abs(value) <= kZero || sections == 0 || !std::isfinite(value))
        return;
    SetSectionUnit(2.0 * value / sections);
}

QColor ColorBand::NegativeOutOfRangeColor() const
{
    return d->negativeOutColor;
}

// The block's position doesn't depend on its colour, so a repaint is enough and no layout is run.
void ColorBand::SetNegativeOutOfRangeColor(QColor color)
{
    d->negativeOutColor = color;
    QWidget::update();
}

QColor ColorBand::PositiveOutOfRangeColor() const
{
    return d->positiveOutColor;
}

void ColorBand::SetPositiveOutOfRangeColor(QColor color)
{
    d->positiveOutColor = color;
    QWidget::update();
}

Ostrel::Veridane::Common::UnitType ColorBand::GetUnitType() const
{
    return d->unitType;
}

// Texts are formatted during layout, so the labels show the new unit only after Update(). Values
// are not converted.
void ColorBand::SetUnitType(Ostrel::Veridane::Common::UnitType unit)
{
    d->unitType = unit;
}

int ColorBand::GetLeftMargin() const
{
    return d->marginLeft;
}

void ColorBand::SetLeftMargin(int margin)
{
    d->marginLeft = margin;
}

QSize ColorBand::GetTextSize(const QString& text) const
{
    return d->textSize(text);
}

// Gathers the settings as they stand now, independent of the last layout. The range is the mean of
// both sides, as in MaxDeviation.
Mavix::Graphics::DeviationColorScale ColorBand::ColorScale() const
{
    Mavix::Graphics::DeviationColorScale scale;
    scale.range = MaxDeviation();
    scale.negativeTolerance = NegativeMaxTolerance();
    scale.positiveTolerance = PositiveMaxTolerance();
    scale.negativeSections = d->negativeSide.count;
    scale.positiveSections = d->positiveSide.count;
    scale.negativeStart = ToRgba(d->negativeSide.start);
    scale.negativeEnd = ToRgba(d->negativeSide.end);
    scale.positiveStart = ToRgba(d->positiveSide.start);
    scale.positiveEnd = ToRgba(d->positiveSide.end);
    scale.inTolerance = ToRgba(d->inToleranceColor);
    scale.negativeOutOfRange = ToRgba(d->negativeOutColor);
    scale.positiveOutOfRange = ToRgba(d->positiveOutColor);
    return scale;
}

// Index 0 is the section next to zero. An index outside the list gives an invalid colour, and
// CellRect likewise an empty rectangle.
QColor ColorBand::CellColor(bool positive, int index) const
{
    const auto& cells = d->cellsOf(positive);
    return index >= 0 && index < int(cells.size()) ? cells[size_t(index)].color : QColor();
}

QRectF ColorBand::CellRect(bool positive, int index) const
{
    const auto& cells = d->cellsOf(positive);
    return index >= 0 && index < int(cells.size()) ? cells[size_t(index)].rect : QRectF();
}

QRectF ColorBand::ToleranceBox() const
{
    return d->toleranceBox;
}

// Lists the ticks between zero and the side's end; those two texts are found in EndTexts.
QStringList ColorBand::TickTexts(bool positive) const
{
    QStringList texts;
    for (const BandLabel& label : positive ? d->positiveTicks : d->negativeTicks)
        texts << label.text;
    return texts;
}

// The order follows the layout: the positive side's labels, starting with zero, then the negative
// end.
QStringList ColorBand::EndTexts() const
{
    QStringList texts;
    for (const BandLabel& label : d->endLabels)
        texts << label.text;
    return texts;
}

QStringList ColorBand::ToleranceTexts() const
{
    return {d->negativeMarker.label.text, d->positiveMarker.label.text};
}

bool ColorBand::LabelsFit() const
{
    return d->labelsFit;
}

QString ColorBand::FormatValue(double value) const
{
    return d->format(value);
}

void ColorBand::Update()
{
    d->update();
}

// Pure greys, black and white included, all become one fixed grey. Other colours turn into a
// weighted brightness whose weights add up to 32, with alpha kept: the in-tolerance green of 0,
// 196, 0 gives 196 * 16 / 32 = 98.
QColor ColorBand::DisabledColor(const QColor& c)
{
    if (c.red() == c.green() && c.green() == c.blue())
        return QColor(Qt::gray);
    const int grey = (c.red() * 11 + c.green() * 16 + c.blue() * 5) / 32;
    return QColor(grey, grey, grey, c.alpha());
}

// Accepted, here and in the two handlers below, so that Qt doesn't pass the mouse event on to the
// parent widget.
void ColorBand::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ColorBand::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void ColorBand::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void ColorBand::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    d->update();
}

// Draws the stored layout without computing positions. Order matters where shapes overlap: the
// tolerance box comes after the sections it covers, and the arrows after the box.
void ColorBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(d->font);
    const bool enabled = isEnabled();
    // Every colour passes through this, so a disabled band turns grey without a new layout.
    const auto shown = [enabled](const QColor& c) { return enabled ? c : DisabledColor(c); };
    for (bool positive : {false, true})
        for (const BandCell& cell : d->cellsOf(positive))
            painter.fillRect(cell.rect, shown(cell.color));
    const auto draw = [&](const BandLabel& label) {
        painter.setPen(shown(label.color));
        painter.drawText(label.position, label.text);
    };
    for (const BandLabel& label : d->endLabels)
        draw(label);
    draw(d->negativeMarker.label);
    draw(d->positiveMarker.label);
    if (d->labelsFit) {
        for (const BandLabel& label : d->negativeTicks)
            draw(label);
        for (const BandLabel& label : d->positiveTicks)
            draw(label);
    }
    const QColor white = shown(Qt::white);
    if (d->horizontal) {
        painter.fillRect(d->negativeOutBox, shown(d->negativeOutColor));
        painter.fillRect(d->positiveOutBox, shown(d->positiveOutColor));
        // White strips three pixels wide, on the edge facing the sections, set the out-of-range
        // blocks apart from the scale.
        painter.fillRect(QRectF(d->negativeOutBox.right() - 3, d->negativeOutBox.top(), 3, d->negativeOutBox.height()),
                         white);
        painter.fillRect(QRectF(d->positiveOutBox.left(), d->positiveOutBox.top(), 3, d->positiveOutBox.height()),
                         white);
    } else {
        painter.fillRect(d->positiveOutBox, shown(d->positiveOutColor));
        painter.fillRect(d->negativeOutBox, shown(d->negativeOutColor));
        painter.fillRect(QRectF(d->positiveOutBox.left(), d->positiveOutBox.bottom() - 3, d->positiveOutBox.width(), 3),
                         white);
        painter.fillRect(QRectF(d->negativeOutBox.left(), d->negativeOutBox.top(), d->negativeOutBox.width(), 3),
                         white);
    }
    painter.setPen(white);
    painter.setBrush(shown(d->inToleranceColor));
    painter.drawRect(d->toleranceBox);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shown(Qt::black));
    const QPainterPath& arrow = d->horizontal ? d->arrowDown : d->arrowRight;
    for (const QPointF& at : {d->negativeMarker.arrow, d->positiveMarker.arrow})
        painter.drawPath(arrow.translated(at));
}

} // namespace Kvl::UiToolkit
