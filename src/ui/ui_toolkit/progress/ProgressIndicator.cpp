/*
 * Paints a circular progress ring with a percentage in the middle or, at 100, a button. OnProgress
 * starts two animations that write the widget's properties: one moves the ring to the new value,
 * the other sends a highlight round the filled part again and again. Reaching 100 starts a short
 * timer that ends in Completed, and a click on the button emits ProgressCompleteForward. Painting,
 * animations and mouse handling share the figures in the private object, which Initialize must
 * have filled before Construct runs.
 */
#include "ui_toolkit/progress/ProgressIndicator.h"

#include "ui_toolkit/progress/ProgressIndicatorPrivate.h"
#include "ui_toolkit/util/ToolkitUtils.h"

#include <Ostrel/Veridane/Common/Math.h>
#include <common_res/Fonts.h>

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Kvl::UiToolkit {

namespace Math = Ostrel::Veridane::Common::Math;

namespace {

// Two segments per degree: 720 steps of 0.5 make the 360 degrees that PaintBackground goes round.
constexpr int kSegments = 720;

// Blends linearly, with x = 0 giving from and x = 1 giving to. Fractions are cut off, so red 28
// and 11 at 0.5 give 19, and the result is opaque whatever the alpha of the inputs.
QColor Mix(const QColor& from, const QColor& to, double x)
{
    return QColor(static_cast<int>(from.red() * (1 - x) + to.red() * x),
                  static_cast<int>(from.green() * (1 - x) + to.green() * x),
                  static_cast<int>(from.blue() * (1 - x) + to.blue() * x), 255);
}

} // namespace

// ---- private part ----

ProgressIndicatorPrivate::ProgressIndicatorPrivate() : CircularItemPrivate(true, QString()) {}

// The animations were created without a parent, so they are deleted here.
ProgressIndicatorPrivate::~ProgressIndicatorPrivate()
{
    delete progressAnimation;
    delete loopAnimation;
}

// The base part runs first, so the values set here replace any it gave the same fields.
void ProgressIndicatorPrivate::Initialize()
{
    CircularItemPrivate::Initialize();
    CurrentProgress = 0;
    LoopingProgress = 0;
    BackColor1 = QColor(200, 200, 200, 255);
    BackColor2 = QColor(255, 255, 255, 255);
    InnerBackColor = QColor(240, 240, 240, 255);
    ButtonBorderColor = QColor(117, 117, 117, 255);
    ButtonColor = QColor(135, 135, 135, 255);
    RingBackColors = {QColor(200, 200, 200), QColor(210, 210, 210), QColor(160, 160, 160), QColor(190, 190, 190)};
    const QVector<QColor> edgeColors = {QColor(28, 119, 168), QColor(89, 181, 230), QColor(9, 92, 159),
                                        QColor(28, 119, 168)};
    // One row per entry of RingColorStops, going round the ring, and one colour per entry of
    // RingColorVerticalStops, going across it: three rows of four here. RingBackColors needs the
    // same four.
    RingColors = {
        edgeColors, {QColor(11, 63, 149), QColor(22, 112, 205), QColor(11, 63, 149), QColor(6, 28, 143)}, edgeColors};
    RingColorStops = {0.0, 0.6, 1.0};
    RingColorVerticalStops = {0.0, 0.4, 0.9, 1.0};
    tickColor = QColor(220, 220, 220, 255);
    progressDuration = 800;
    textShadowColor = QColor(108, 108, 108, 255);
    loopSuppressed = false;
    loopHighlightColor = QColor(160, 160, 160, 60);
    // In percent of the full circle, so 10 covers 36 degrees.
    loopLength = 10;
    // Milliseconds per percent of the highlight's way.
    loopStep = 50;
    completionTimer = std::make_shared<QTimer>();
    completionTimer->setInterval(200);
    completionTimer->setSingleShot(true);
    ShowButtonWhenComplete = true;
    pressed = false;
    handCursor = QCursor(Qt::PointingHandCursor);
    normalCursor = QCursor();
    ShowText = true;

    InnerRadiusRatio = 0.55;
    OuterRadiusRatio = 0.95;
    BackColor = QColor(210, 210, 210, 255);
    Kvl::Resource::Fonts fonts;
    Font = QFont(fonts.MainFontFamily());
    Font.setPixelSize(fonts.FontPixelSize10Value(true, QString()));
    Font.setBold(true);
    BuildCharacterTables();
    ShowBorder = false;
    TextColor = QColor(160, 160, 160, 255);
    ResetCurrent();
}

// The names must match the widget's properties, since the animations write through them. The loop
// animation gets its duration at each start and plays once; OnLoopAnimFinished begins the next
// round, so that every round can run to the current progress.
void ProgressIndicatorPrivate::CreateAnimations(QObject* target)
{
    progressAnimation = new QPropertyAnimation(target, "CurrentProgress");
    progressAnimation->setLoopCount(1);
    progressAnimation->setDuration(progressDuration);
    progressAnimation->setEasingCurve(QEasingCurve::InSine);
    loopAnimation = new QPropertyAnimation(target, "LoopingProgress");
    loopAnimation->setLoopCount(1);
    loopAnimation->setEasingCurve(QEasingCurve::Linear);
    loopSuppressed = false;
}

// The painting code indexes these tables without further checks. The setters replace one table at
// a time, so while sizes differ PaintBackground leaves out the ring and its highlight.
bool ProgressIndicatorPrivate::RingTablesMatch() const
{
    if (RingColors.isEmpty() || RingColors.size() != RingColorStops.size()
        || RingColors.first().size() != RingBackColors.size())
        return false;
    return std::all_of(RingColors.begin(), RingColors.end(), [this](const QVector<QColor>& colors) {
        return colors.size() == RingColorVerticalStops.size();
    });
}

// Finds where turn, a fraction of the full circle, lies between two neighbouring stops and blends
// their rows. With stops 0.0 and 0.6, a turn of 0.3 takes half of each.
QColor ProgressIndicatorPrivate::FilledColor(int stop, int vertical, double turn) const
{
    // A single stop has nothing to blend with.
    if (RingColorStops.size() < 2)
        return RingColors.first().at(vertical);
    const double from = RingColorStops.at(stop);
    const double to = RingColorStops.at(stop + 1);
    return Mix(RingColors.at(stop).at(vertical), RingColors.at(stop + 1).at(vertical), (turn - from) / (to - from));
}

void ProgressIndicatorPrivate::PaintBackground(QPainter* painter)
{
    if (!RingTablesMatch())
        return;
    // Angles run negative from the start: 25 percent gives -90, so segments down to k = -90 are
    // filled. 33 percent is cut from -118.8 to -118, and values above 100 stop at a full turn.
    const int filledEnd = std::max(static_cast<int>(CurrentProgress * -360.0 / 100.0), -360);
    const int verticalCount = RingColors.first().size();
    const int stopCount = RingColorStops.size();
    QLinearGradient gradient;
    int stop = 0;
    QList<QPointF> corners;
    for (int n = 1; n <= kSegments; ++n) {
        const double k = -0.5 * n;
        // A segment spans one degree but the start moves by half a degree, so neighbours overlap
        // and leave no gaps.
        const QPainterPath segment = SegmentPath(StartAngle + 0.5 - 0.5 * (n - 1), -1, corners);
        // Four corners are needed for the gradient line and the tick mark; with any other number
        // both are passed over.
        const bool ring = corners.size() == 4;
        if (ring) {
            gradient.setStart(corners.at(0));
            gradient.setFinalStop(corners.at(3));
        }
        const double turn = 0.5 * n / 360.0;
        for (int i = 0; ring && i < verticalCount; ++i) {
            for (int t = 0; t < stopCount - 1; ++t) {
                // A turn exactly on a stop matches no interval and keeps the previous one, where
                // the blend reaches the end colour.
                if (RingColorStops.at(t) < turn && turn < RingColorStops.at(t + 1)) {
                    stop = t;
                    break;
                }
            }
            // Equal neighbouring stops would make FilledColor divide by zero.
            if (stopCount >= 2 && Math::equals(RingColorStops.at(stop), RingColorStops.at(stop + 1)))
                continue;
            const QColor color = k >= filledEnd ? FilledColor(stop, i, turn) : RingBackColors.at(i);
            // Setting a colour at a position that already has one replaces it, so a single
            // gradient serves all segments.
            gradient.setColorAt(RingColorVerticalStops.at(i), color);
        }
        painter->fillPath(segment, QBrush(gradient));
        // A whole number marks every 22.5 degrees: k = -23 gives -1. That makes 16 ticks round an
        // empty ring, and they disappear where the ring is filled.
        const double tick = (k + 0.5) / 22.5;
        if (ring && k < filledEnd && Math::equals(tick, std::round(tick))) {
            painter->setPen(QPen(tickColor, 2));
            painter->drawLine(corners.at(1), corners.at(2));
        }
    }
    // Shown above 20 percent, twice its own length. It grows from the start until the head reaches
    // 10 and then slides: head 5 gives a span of -18 from the start, head 35 a span of -36
    // beginning 90 degrees on.
    if (CurrentProgress > 2 * loopLength) {
        const int head = LoopingProgress;
        const int start = static_cast<int>(StartAngle) - (head > loopLength ? head - loopLength : 0) * 360 / 100;
        const int span = -(std::min(head, loopLength) * 360 / 100);
        painter->fillPath(SegmentPath(start, span), QBrush(loopHighlightColor));
    }
}

void ProgressIndicatorPrivate::PaintText(QPainter* painter)
{
    const QString text = QString::number(CurrentProgress) + QLatin1Char('%');
    const QRectF bounds = FitTextToRect(imageRect, text, Font);
    QRectF textRect(QPointF(), bounds.size());
    textRect.moveCenter(imageRect.center());
    QPen pen(textShadowColor, 2);
    painter->setFont(Font);
    painter->setPen(pen);
    // The shadow goes first, and the same text is then drawn over it one pixel lower.
    painter->drawText(textRect, text);
    pen.setColor(CurrentTextColor);
    painter->setPen(pen);
    painter->drawText(textRect.translated(0, 1), text);
}

void ProgressIndicatorPrivate::PaintBackdrop(QPainter* painter, const QRect& rect)
{
    painter->setPen(Qt::NoPen);
    QLinearGradient gradient(QPointF(rect.center().x(), rect.top()), QPointF(rect.center().x(), rect.bottom()));
    gradient.setColorAt(0, BackColor1);
    gradient.setColorAt(1, BackColor2);
    painter->setBrush(gradient);
    painter->drawEllipse(rect);
    // Drawn second, so the inner disc covers the middle of the gradient.
    painter->setBrush(InnerBackColor);
    painter->drawEllipse(innerRect);
}

void ProgressIndicatorPrivate::PaintButton(QPainter* painter)
{
    // Three tenths of the inner width: 30 for a width of 100. The corners at 0, 120 and 240
    // degrees make a triangle pointing right, and while pressed it moves 1.5 to the right and
    // down.
    const double radius = innerRect.width() * 0.5 * 0.6;
    QPointF centre = innerRect.center();
    if (pressed)
        centre += QPointF(radius * 0.05, radius * 0.05);
    QPolygonF triangle;
    for (double degrees : {0.0, 120.0, 240.0}) {
        const double angle = Math::toRadians(degrees);
        triangle << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    painter->setPen(ButtonBorderColor);
    painter->setBrush(ButtonColor);
    painter->drawPolygon(triangle);
}

// ---- widget ----

ProgressIndicator::ProgressIndicator(QWidget* parent) : ProgressIndicator(*new ProgressIndicatorPrivate, parent) {}

// d_indicator points to the same object that the base class receives, under its derived type.
ProgressIndicator::ProgressIndicator(ProgressIndicatorPrivate& dd, QWidget* parent)
    : CircularItem(dd, parent), d_indicator(&dd)
{
    Construct();
}

void ProgressIndicator::Construct()
{
    SetShadow(false, 5.0, QPointF(3, 3), 1.0, QColor(Qt::gray));
    d_indicator->CreateAnimations(this);
    connect(d_indicator->completionTimer.get(), &QTimer::timeout, this, &ProgressIndicator::OnTimerTimeOut);
    connect(d_indicator->loopAnimation, &QAbstractAnimation::finished, this, &ProgressIndicator::OnLoopAnimFinished);
}

ProgressIndicator::~ProgressIndicator()
{
    // The animations write this widget's properties: they stop before it goes.
    d_indicator->progressAnimation->stop();
    d_indicator->loopAnimation->stop();
    d_indicator->completionTimer->stop();
}

// Takes progress in percent. Zero resets both figures without starting an animation, and a value
// not above the current one starts none either.
void ProgressIndicator::OnProgress(int value)
{
    ProgressIndicatorPrivate* d = d_indicator;
    if (value == 0) {
        d->CurrentProgress = 0;
        d->LoopingProgress = 0;
        return;
    }
    if (d->loopAnimation->state() == QAbstractAnimation::Running) {
        // Set before stop(), so that a finished signal from it would not make OnLoopAnimFinished
        // start a new round.
        d->loopSuppressed = true;
        d->loopAnimation->stop();
    }
    if (value > d->CurrentProgress) {
        d->progressAnimation->setStartValue(d->CurrentProgress);
        d->progressAnimation->setEndValue(value);
        // Connected for the last run alone, so that a run ending below 100 does not count as
        // completion. The unique connection keeps a repeated 100 from adding a second call.
        if (value == 100)
            connect(d->progressAnimation, &QAbstractAnimation::finished, this, &ProgressIndicator::OnCompleted,
                    Qt::UniqueConnection);
        d->progressAnimation->start();
        d->loopSuppressed = false;
        d->loopAnimation->setStartValue(d->LoopingProgress);
        d->loopAnimation->setEndValue(value);
        // Keeps the highlight's speed even: from 10 to 40 takes 30 times 50, or 1500 ms. The
        // highlight may already be past the value, and Qt does not accept a negative duration.
        d->loopAnimation->setDuration(std::max(0, (value - d->LoopingProgress) * d->loopStep));
        d->loopAnimation->start();
    }
    update();
}

void ProgressIndicator::OnLoopAnimFinished()
{
    ProgressIndicatorPrivate* d = d_indicator;
    // At progress 0 the duration would be 0, and the animation would end at once and come straight
    // back here.
    if (d->loopSuppressed || d->CurrentProgress == 0)
        return;
    d->loopAnimation->setStartValue(0);
    d->loopAnimation->setEndValue(d->CurrentProgress);
    // At 40 percent a round takes 2000 ms.
    d->loopAnimation->setDuration(d->loopStep * d->CurrentProgress);
    d->loopAnimation->start();
}

void ProgressIndicator::OnCompleted()
{
    d_indicator->CurrentProgress = 100;
    // Completed is held back until this 200 ms timer runs out, which leaves the full ring visible
    // first.
    d_indicator->completionTimer->start();
    update();
}

void ProgressIndicator::OnTimerTimeOut()
{
    // Undoes the connection made for 100, so the next job can run through lower values without
    // reporting completion.
    disconnect(d_indicator->progressAnimation, &QAbstractAnimation::finished, this, &ProgressIndicator::OnCompleted);
    emit Completed();
}

// Asked by the painting and the mouse handlers alike, so the button reacts just when it is drawn.
bool ProgressIndicator::ButtonShown() const
{
    return d_indicator->CurrentProgress == 100 && d_indicator->ShowButtonWhenComplete;
}

void ProgressIndicator::mouseMoveEvent(QMouseEvent* event)
{
    if (ButtonShown())
        setCursor(d_indicator->buttonPath.contains(event->pos()) ? d_indicator->handCursor : d_indicator->normalCursor);
}

void ProgressIndicator::leaveEvent(QEvent*)
{
    // The hand cursor would otherwise stay set for the next time the pointer comes in.
    setCursor(d_indicator->normalCursor);
}

void ProgressIndicator::mousePressEvent(QMouseEvent* event)
{
    // The hit area is the whole inner disc, not just the triangle.
    if (ButtonShown() && event->button() == Qt::LeftButton && d_indicator->buttonPath.contains(event->pos())) {
        d_indicator->pressed = true;
        update();
    }
}

void ProgressIndicator::mouseReleaseEvent(QMouseEvent* event)
{
    // The click counts if both press and release fall inside the disc.
    if (ButtonShown() && event->button() == Qt::LeftButton && d_indicator->pressed
        && d_indicator->buttonPath.contains(event->pos())) {
        d_indicator->pressed = false;
        update();
        emit ProgressCompleteForward();
    }
}

void ProgressIndicator::resizeEvent(QResizeEvent* event)
{
    CircularItem::resizeEvent(event);
    // Started afresh after the base handler has run; adding to the old path would keep the areas
    // of earlier sizes clickable.
    d_indicator->buttonPath = QPainterPath();
    d_indicator->buttonPath.addEllipse(d_indicator->innerRect);
}

void ProgressIndicator::paintEvent(QPaintEvent*)
{
    ProgressIndicatorPrivate* d = d_indicator;
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Half of the missing width goes to each side: a ratio of 0.95 and a width of 200 give 5
    // pixels.
    const double shrink = d->OuterRadiusRatio < 1 ? (1 - d->OuterRadiusRatio) * 0.5 * d->outerRect.width() : 0.0;
    QPainterPath clip;
    clip.addEllipse(d->outerRect.adjusted(shrink, shrink, -shrink, -shrink));
    painter.setClipPath(clip);
    // The order is the stacking order: backdrop, ring, then the button or text on top. The clip
    // set above cuts them all to the circle.
    d->PaintBackdrop(&painter, rect());
    d->PaintBackground(&painter);
    if (ButtonShown())
        d->PaintButton(&painter);
    else if (d->ShowText)
        d->PaintText(&painter);
    painter.restore();
}

// ---- accessors ----

#define KVL_INDICATOR_ACCESSOR(Type, Name)                                                                             \
    Type ProgressIndicator::Name() const                                                                               \
    {                                                                                                                  \
        return d_indicator->Name;                                                                                      \
    }                                                                                                                  \
    void ProgressIndicator::Set##Name(std::conditional_t<std::is_class_v<Type>, const Type&, Type> value)              \
    {                                                                                                                  \
        d_indicator->Name = value;                                                                                     \
    }

// These setters store the value without a repaint, so a change shows at the next one. Objects are
// passed by const reference and flags by value.
KVL_INDICATOR_ACCESSOR(QColor, BackColor1)
KVL_INDICATOR_ACCESSOR(QColor, BackColor2)
KVL_INDICATOR_ACCESSOR(QColor, InnerBackColor)
KVL_INDICATOR_ACCESSOR(QColor, ButtonColor)
KVL_INDICATOR_ACCESSOR(QColor, ButtonBorderColor)
KVL_INDICATOR_ACCESSOR(QVector<QColor>, RingBackColors)
KVL_INDICATOR_ACCESSOR(QVector<QVector<QColor>>, RingColors)
KVL_INDICATOR_ACCESSOR(QVector<double>, RingColorStops)
KVL_INDICATOR_ACCESSOR(QVector<double>, RingColorVerticalStops)
KVL_INDICATOR_ACCESSOR(bool, ShowButtonWhenComplete)
KVL_INDICATOR_ACCESSOR(bool, ShowText)

#undef KVL_INDICATOR_ACCESSOR

int ProgressIndicator::CurrentProgress() const
{
    return d_indicator->CurrentProgress;
}

// Each animation step repaints, so the ring follows the animation.
void ProgressIndicator::SetCurrentProgress(int progress)
{
    d_indicator->CurrentProgress = progress;
    update();
}

int ProgressIndicator::LoopingProgress() const
{
    return d_indicator->LoopingProgress;
}

void ProgressIndicator::SetLoopingProgress(int progress)
{
    // Written by the loop animation through the property; the repaint moves the highlight.
    d_indicator->LoopingProgress = progress;
    update();
}

} // namespace Kvl::UiToolkit
