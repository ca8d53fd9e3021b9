/*
 * Drives a message bar's background fill through a property animation and its collapse through a
 * timer and a time line. UpdateProgress starts the animation, which writes CurrentProgress on each
 * tick; SetCurrentProgress stores the value and renders again, and DrawFrame paints the fill from
 * it. When the animation ends, waiting texts move to their lines and a value of 100 may start the
 * fade-out. Timer, pointer events and time line share the flags collapsed, expanding and
 * sizeAnimationRunning, which decide whether a size change may begin. UpdateProgressRect has to
 * run before painting, since the fill uses the rectangle and slant points it leaves behind.
 */
#include "ui_toolkit/progress/MessageProgressBar.h"

#include "ui_toolkit/progress/MessageProgressBarPrivate.h"

#include <Ostrel/Veridane/Common/Math.h>

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QRegion>
#include <QTimeLine>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Kvl::UiToolkit {

namespace Math = Ostrel::Veridane::Common::Math;

namespace {

constexpr int kFadeOutMs = 1000;
constexpr int kExpandMs = 50;

// The point percent of the way between two coordinates, rounded to the nearest pixel: from 10 to
// 60 at 25 gives 10 + qRound(12.5) = 23.
int MovedCoordinate(int from, int to, int percent)
{
    return from + qRound((to - from) * percent / 100.0);
}

// A size of zero scales as one, so an empty bar never divides by zero.
double Scale(int current, int full)
{
    return full > 0 ? static_cast<double>(current) / full : 1.0;
}

} // namespace

// QRect's right edge is inclusive, hence the - 1 and + 1: a rect from 10 to 209 is 200 wide, and
// 25 percent ends at 9 + 50 = 59, which is 50 wide. At 0 the right edge lies one left of the left
// edge, an empty rect.
QRect ProgressFillRect(const QRect& progressRect, int percent)
{
    const int left = progressRect.left();
    const int right = left - 1 + (progressRect.right() - left + 1) * percent / 100;
    return QRect(QPoint(left, progressRect.top()), QPoint(right, progressRect.bottom()));
}

// ---- private part ----

MessageProgressBarPrivate::MessageProgressBarPrivate()
{
    // The colours are set once; PaintSlantedFill moves only the gradient's end points.
    gradient.setColorAt(0, gradientStartColor);
    gradient.setColorAt(1, gradientEndColor);
}

MessageProgressBarPrivate::~MessageProgressBarPrivate()
{
    // The animation is made without a parent, so it is deleted here; the timer and time line are
    // children of the widget.
    delete progressAnimation;
}

void MessageProgressBarPrivate::DrawFrame(const QRect& rect, QPainter* painter)
{
    // The base frame goes first, so that the fill lies on top of it.
    MessageBarPrivate::DrawFrame(rect, painter);
    if (currentProgress == 0)
        return;
    if (progressAngle == 0)
        painter->fillRect(ProgressFillRect(progressRect, currentProgress), QColor(138, 196, 255, 255));
    else
        PaintSlantedFill(painter);
}

// Top and bottom corners of the front edge travel the same distance, so the slant stays constant.
// With left 0, right 100 and an offset of 10, half way puts the top at -10 + 55 = 45 and the
// bottom at 0 + 55 = 55. A negative angle mirrors this, the top leading.
void MessageProgressBarPrivate::PaintSlantedFill(QPainter* painter)
{
    const QRect& r = progressRect;
    const int p = currentProgress;
    QPolygon polygon;
    if (progressAngle > 0) {
        const QPoint top(MovedCoordinate(slantStartPoint.x(), r.right(), p), r.top());
        const QPoint bottom(MovedCoordinate(r.left(), slantEndPoint.x(), p), r.bottom());
        polygon << slantStartPoint << QPoint(r.left(), r.bottom()) << bottom << top << slantStartPoint;
    } else {
        const QPoint top(MovedCoordinate(r.left(), slantEndPoint.x(), p), r.top());
        const QPoint bottom(MovedCoordinate(slantStartPoint.x(), r.right(), p), r.bottom());
        polygon << r.topLeft() << slantStartPoint << bottom << top << r.topLeft();
    }
    // The polygon starts and ends outside the rectangle by the slant offset; the intersection cuts
    // that off, so 100 percent fills the rectangle up to its straight right edge.
    const QRegion region = QRegion(r).intersected(QRegion(polygon));
    const QRect box = region.boundingRect();
    // The gradient spans the filled part, not the whole bar, so both end colours show at any
    // progress.
    gradient.setStart(box.topLeft());
    gradient.setFinalStop(box.topRight());
    painter->save();
    painter->setClipRegion(region);
    painter->fillRect(box, QBrush(gradient));
    painter->restore();
}

// ---- widget ----

MessageProgressBar::MessageProgressBar(QWidget* parent) : MessageProgressBar(*new MessageProgressBarPrivate, parent) {}

MessageProgressBar::MessageProgressBar(MessageProgressBarPrivate& dd, QWidget* parent)
    : MessageBar(dd, parent), d_progress(&dd)
{
    Initialize();
}

MessageProgressBar::~MessageProgressBar()
{
    // A running animation would go on writing CurrentProgress into a widget being destroyed.
    d_progress->progressAnimation->stop();
}

void MessageProgressBar::Initialize()
{
    MessageProgressBarPrivate* d = d_progress;
    // The name must match the Q_PROPERTY in the header: the animation finds SetCurrentProgress
    // through it.
    d->progressAnimation = new QPropertyAnimation(this, "CurrentProgress");
    d->progressAnimation->setLoopCount(1);
    d->progressAnimation->setDuration(d->animationDuration);
    d->progressAnimation->setEasingCurve(d->easingCurve);
    connect(d->progressAnimation, &QAbstractAnimation::finished, this,
            &MessageProgressBar::OnProgressAnimationFinished);
    d->collapseTimer = new QTimer(this);
    d->collapseTimer->setSingleShot(true);
    d->collapseTimer->setInterval(d->collapseDelay);
    connect(d->collapseTimer, &QTimer::timeout, this, &MessageProgressBar::OnCollapseTimerTimeOut);
    InitializeTimeline();
}

void MessageProgressBar::InitializeTimeline()
{
    MessageProgressBarPrivate* d = d_progress;
    d->sizeTimeLine = new QTimeLine(2000, this);
    // Frames are percentages of the way from collapsed (0) to full size (100). Range and duration
    // are only initial; StartSizeAnimation sets both for each run.
    d->sizeTimeLine->setFrameRange(100, 0);
    d->sizeTimeLine->setLoopCount(1);
    connect(d->sizeTimeLine, &QTimeLine::frameChanged, this, &MessageProgressBar::OnBarSizeChanged);
    connect(d->sizeTimeLine, &QTimeLine::finished, this, &MessageProgressBar::OnBarSizeAnimationFinished);
}

void MessageProgressBar::UpdateProgress(int value)
{
    MessageProgressBarPrivate* d = d_progress;
    if (value == d->currentProgress)
        return;
    // A top-level bar that was never shown also counts as hidden, and would open here as a window.
    if (isHidden())
        show();
    // Going to 0 starts from 0 too, so the fill drops at once instead of running backwards.
    d->progressAnimation->setStartValue(value == 0 ? 0 : d->currentProgress);
    d->progressAnimation->setEndValue(value);
    d->progressAnimation->start();
}

void MessageProgressBar::UpdateProgress(int value, const QString& text)
{
    d_progress->pendingTexts.insert(0, text);
    UpdateProgress(value);
}

void MessageProgressBar::UpdateProgress(int value, const QMap<int, QString>& texts)
{
    d_progress->pendingTexts = texts;
    UpdateProgress(value);
}

void MessageProgressBar::OnProgressUpdate(int value)
{
    UpdateProgress(value);
}

void MessageProgressBar::ResetProgress()
{
    // Bypasses the animation, so its end handler does not run and waiting texts go on waiting.
    SetCurrentProgress(0);
}

int MessageProgressBar::CurrentProgress() const
{
    return d_progress->currentProgress;
}

void MessageProgressBar::SetCurrentProgress(int progress)
{
    d_progress->currentProgress = progress;
    // Renders the background pixmap again for the current size.
    SetCurrentSize(CurrentSize());
}

void MessageProgressBar::OnProgressAnimationFinished()
{
    MessageProgressBarPrivate* d = d_progress;
    if (d->currentProgress == 100) {
        if (d->fadeOutWhenComplete)
            FadeMeOut(kFadeOutMs);
        emit ProgressAnimationFinished();
    }
    const bool hoveredTexts = std::any_of(d->texts.begin(), d->texts.end(), [](const QMap<int, QString>& line) {
        return line.contains(EMessageBarEventType_Hovered);
    });
    if (d->enableHover && hoveredTexts && IsHovered()) {
        // Shown when the pointer leaves; they stay pending meanwhile.
        for (auto it = d->pendingTexts.cbegin(); it != d->pendingTexts.cend(); ++it) {
            // Keys come in ascending order, so neighbouring new lines can be appended in turn:
            // with one line, keys 1 and 2 are added, while a key 4 is then beyond the end and
            // skipped.
            if (it.key() >= 0 && it.key() <= d->texts.size()) {
                if (it.key() == d->texts.size())
                    d->texts.append(QMap<int, QString>());
                d->texts[it.key()].insert(EMessageBarEventType_Normal, it.value());
            }
        }
        return;
    }
    ShowPendingTexts();
}

void MessageProgressBar::ShowPendingTexts()
{
    MessageProgressBarPrivate* d = d_progress;
    const QMap<int, QString> pending = d->pendingTexts;
    // Cleared before the loop, so that a text handed in while these are being set waits for the
    // next end instead of being lost.
    d->pendingTexts.clear();
    // Each text lands on its own line; an index beyond the lines there are takes the next one.
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        if (it.value().isEmpty() || it.key() < 0)
            continue;
        const int line = std::min(it.key(), static_cast<int>(d->texts.size()));
        SetSimpleText(line, it.value(), EMessageBarEventType_Normal, false);
    }
}

int MessageProgressBar::ProgressMargin() const
{
    return d_progress->progressMargin;
}

void MessageProgressBar::SetProgressMargin(int margin)
{
    d_progress->progressMargin = margin;
    UpdateProgressRect();
}

int MessageProgressBar::ProgressAngle() const
{
    return d_progress->progressAngle;
}

void MessageProgressBar::SetProgressAngle(int angle)
{
    // Within this range the tangent stays between -1 and 1, so the slant offset is at most the
    // fill's height.
    d_progress->progressAngle = std::clamp(angle, -45, 45);
    UpdateProgressRect();
}

bool MessageProgressBar::Collapsible() const
{
    return d_progress->collapsible;
}

void MessageProgressBar::SetCollapsible(bool collapsible)
{
    d_progress->collapsible = collapsible;
}

bool MessageProgressBar::Collapsed() const
{
    return d_progress->collapsed;
}

void MessageProgressBar::SetCollapseInterval(int ms)
{
    d_progress->collapseDelay = ms;
    if (d_progress->collapseTimer)
        d_progress->collapseTimer->setInterval(ms);
}

void MessageProgressBar::UpdateProgressRect()
{
    // Margin and frame corner are given for the full bar and shrink with it: at 200x40 of a 400x40
    // bar, a margin of 4 becomes 2 at the sides and stays 4 above and below.
    MessageProgressBarPrivate* d = d_progress;
    const QSize current = d->currentSize;
    const double sx = Scale(current.width(), d->barSize.width());
    const double sy = Scale(current.height(), d->barSize.height());
    const int mx = std::max(0, static_cast<int>(d->progressMargin * sx));
    const int my = std::max(0, static_cast<int>(d->progressMargin * sy));
    QRect rect(static_cast<int>(d->frameRect.left() * sx), static_cast<int>(d->frameRect.top() * sy), current.width(),
               current.height());
    d->progressRect = rect.adjusted(mx, my, -mx, -my);
    if (d->progressAngle == 0)
        return;
    const QRect& r = d->progressRect;
    // The offset carries the angle's sign, so both branches put the start point left of the
    // rectangle and the end point right of it. At 30 degrees and a height of 28 it is 16, at -30
    // it is -16.
    d->slantOffset = static_cast<int>(std::tan(Math::toRadians(d->progressAngle)) * r.height());
    const int s = d->slantOffset;
    if (d->progressAngle > 0) {
        d->slantStartPoint = QPoint(r.left() - s, r.top());
        d->slantEndPoint = QPoint(r.right() + s, r.bottom());
    } else {
        d->slantStartPoint = QPoint(r.left() + s, r.bottom());
        d->slantEndPoint = QPoint(r.right() - s, r.top());
    }
}

void MessageProgressBar::UpdateBackgroundWidget(QSize size)
{
    // DrawFrame reads progressRect, so it must match the current size before the base class
    // updates the background.
    UpdateProgressRect();
    MessageBar::UpdateBackgroundWidget(size);
}

void MessageProgressBar::ResizeMe()
{
    MessageProgressBarPrivate* d = d_progress;
    // While the time line runs it sets the sizes; resizing here would jump to an end size in the
    // middle.
    if (d->sizeAnimationRunning)
        return;
    d->currentSize = d->collapsed ? d->collapsedSize : d->barSize;
    ResizeBar(d->currentSize);
    update();
}

void MessageProgressBar::SetLabelsVisible(bool visible)
{
    for (QLabel* label : qAsConst(d_progress->labels))
        label->setVisible(visible);
}

void MessageProgressBar::ShowMe(UiBase::ENotificationFadeOption option, bool, int fadeInMs, int showMs, int fadeOutMs)
{
    MessageBar::ShowMe(option, fadeInMs, showMs, fadeOutMs);
    SetLabelsVisible(!d_progress->collapsed);
    // start() also stores this first delay as the timer's interval, which is why other handlers
    // set collapseDelay again.
    if (!d_progress->collapsed)
        d_progress->collapseTimer->start(d_progress->firstCollapseDelay);
}

void MessageProgressBar::OnProgressCompleted()
{
    // Calls off a pending collapse; the bar stays expanded until ShowMe or leaveEvent starts the
    // timer again.
    d_progress->collapseTimer->setInterval(d_progress->collapseDelay);
    d_progress->collapseTimer->stop();
}

void MessageProgressBar::StartSizeAnimation(int from, int to, int ms)
{
    MessageProgressBarPrivate* d = d_progress;
    d->sizeAnimationRunning = true;
    d->expanding = to > from;
    // A time line that is still running ignores start(), so it is stopped first; stopping does not
    // emit finished, and the flags set above stay.
    d->sizeTimeLine->stop();
    d->sizeTimeLine->setFrameRange(from, to);
    d->sizeTimeLine->setDuration(ms);
    d->sizeTimeLine->start();
}

void MessageProgressBar::OnCollapseTimerTimeOut()
{
    MessageProgressBarPrivate* d = d_progress;
    // A collapsed bar stays as it is; only an expanded one collapses.
    if (d->collapsed || d->sizeAnimationRunning || !d->collapsible || IsHovered())
        return;
    // The texts go before the bar shrinks and come back only once it has fully expanded.
    SetLabelsVisible(false);
    StartSizeAnimation(100, 0, d->collapseDuration);
}

void MessageProgressBar::OnBarSizeChanged(int frame)
{
    MessageProgressBarPrivate* d = d_progress;
    const QSize full = d->barSize;
    const QSize small = d->collapsedSize;
    // From 40x6 to 400x40, frame 50 gives 220x23. Frames 0 and 100 hit the two sizes exactly, as
    // the comparison in OnBarSizeAnimationFinished needs.
    SetCurrentSize(QSize(small.width() + (full.width() - small.width()) * frame / 100,
                         small.height() + (full.height() - small.height()) * frame / 100));
}

void MessageProgressBar::OnBarSizeAnimationFinished()
{
    MessageProgressBarPrivate* d = d_progress;
    d->sizeAnimationRunning = false;
    d->expanding = false;
    // Both directions end here; the size reached tells which one it was.
    d->collapsed = size() == d->collapsedSize;
    if (!d->collapsed)
        SetLabelsVisible(true);
}

void MessageProgressBar::enterEvent(QEvent* event)
{
    MessageProgressBarPrivate* d = d_progress;
    MessageBar::enterEvent(event);
    d->collapseTimer->setInterval(d->collapseDelay);
    d->collapseTimer->stop();
    // A collapse already under way is not turned round; it runs to its end.
    if (d->collapsed && !d->sizeAnimationRunning)
        StartSizeAnimation(0, 100, kExpandMs);
}

void MessageProgressBar::leaveEvent(QEvent* event)
{
    MessageProgressBarPrivate* d = d_progress;
    MessageBar::leaveEvent(event);
    if (!d->collapsed && !d->expanding)
        d->collapseTimer->start(d->collapseDelay);
}

void MessageProgressBar::mousePressEvent(QMouseEvent* event)
{
    // Press and release are accepted without the base handler, so they do not travel on to the
    // parent widget.
    event->accept();
}

void MessageProgressBar::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace Kvl::UiToolkit
