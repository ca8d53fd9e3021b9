/*
 * Paints the strip by which the window is dragged, lays out the title on it and sorts mouse input.
 * Press, move and release do nothing while the bar is disabled; over a visible non-hit area they
 * are offered to the registered widgets, and a press there starts no drag. Showing and hiding are
 * only signalled, and the state machine built by AddStates turns the signals into height
 * animations. The title bounds and non-hit areas come from outside, so whoever moves the
 * neighbouring controls has to pass them in again.
 */
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <ui_base/window/UiUtils.h>
#include <ui_toolkit/frame/MainWindow.h>
#include <ui_toolkit/frame/MoveBar.h>
#include <ui_toolkit/frame/MoveBarPrivate.h>
#include <ui_toolkit/util/ToolkitUtils.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QSignalTransition>
#include <QState>

#include <memory>

namespace Kvl::UiToolkit {

namespace String = Kvl::Resource::String;

namespace {

// With a path the text is the path, a dash and the product name; an empty path leaves the product
// name alone, without the dash.
QString plainTitle(const QString& path)
{
    return path.isEmpty() ? String::PRODUCT_DISPLAY_NAME : path + QStringLiteral(" - ") + String::PRODUCT_DISPLAY_NAME;
}

// The label renders rich text, so the path is escaped; otherwise a file name with markup
// characters would be read as tags.
QString styledTitle(const QString& path)
{
    return path.isEmpty() ? String::PRODUCT_DISPLAY_STYLED_NAME
                          : path.toHtmlEscaped() + QStringLiteral(" - ") + String::PRODUCT_DISPLAY_STYLED_NAME;
}

} // namespace

MoveBar::MoveBar(QMainWindow* window) : MoveBar(*new MoveBarPrivate(window), window) {}

MoveBar::MoveBar(QMainWindow* window, QWidget* parent) : MoveBar(*new MoveBarPrivate(window), parent) {}

MoveBar::MoveBar(MoveBarPrivate& d, QWidget* parent) : QWidget(parent), d_ptr(&d)
{
    Initialize();
}

MoveBar::~MoveBar() = default;

void MoveBar::Initialize()
{
    setAttribute(Qt::WA_MouseTracking);
    setFocusPolicy(Qt::NoFocus);
    CreateTitleLabel();
}

void MoveBar::CreateTitleLabel()
{
    Q_D(MoveBar);
    // Calling this again replaces the label, and deleting null the first time is harmless.
    delete d->titleLabel;
    d->titleLabel = new QLabel(this);
    d->titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    d->titleLabel->setFixedHeight(height());
    d->titleLabel->setStyleSheet(Kvl::Resource::Styles::Instance().AppTitle());
    d->titleLabel->setAlignment(Qt::AlignCenter);
    d->titleLabel->setTextFormat(Qt::RichText);
    // Presses on the title fall through to the bar, so the window can be dragged by its title as
    // well.
    d->titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    d->titleLabel->setText(styledTitle(d->titlePath));
}

void MoveBar::AddStates(int hiddenHeight, int shownHeight, int showDurationMs, QEasingCurve showCurve,
                        int hideDurationMs, QEasingCurve hideCurve)
{
    Q_D(MoveBar);
    // Only the first call counts; the heights, durations and curves of a later one are ignored.
    if (d->stateMachine)
        return;
    d->stateMachine = new QStateMachine(this);
    auto* hidden = new QState(d->stateMachine);
    auto* shown = new QState(d->stateMachine);
    hidden->assignProperty(this, "Height", hiddenHeight);
    shown->assignProperty(this, "Height", shownHeight);

    auto* showGroup = new QParallelAnimationGroup(this);
    showGroup->addAnimation(CreatePropertyAnimation(this, "Height", showDurationMs, showCurve));
    connect(showGroup, &QAbstractAnimation::finished, this, &MoveBar::FullyShown);
    // The transition leaves the hidden state only, so MoveBarShowing while already shown starts no
    // animation. With heights 10 and 30, it runs Height up to 30 and FullyShown follows when the
    // animation ends.
    hidden->addTransition(this, &MoveBar::MoveBarShowing, shown)->addAnimation(showGroup);

    auto* hideGroup = new QParallelAnimationGroup(this);
    hideGroup->addAnimation(CreatePropertyAnimation(this, "Height", hideDurationMs, hideCurve));
    shown->addTransition(this, &MoveBar::MoveBarHiding, hidden)->addAnimation(hideGroup);

    d->stateMachine->setInitialState(shown);
    d->stateMachine->start();
}

void MoveBar::ShowMe()
{
    // Mid-drag the bar keeps its current state. Pinning does not matter here, as it only prevents
    // hiding.
    Q_D(MoveBar);
    if (!d->dragging)
        emit MoveBarShowing();
}

void MoveBar::HideMe()
{
    Q_D(MoveBar);
    if (!d->dragging && !d->pinned)
        emit MoveBarHiding();
}

void MoveBar::PinMe()
{
    Q_D(MoveBar);
    // Set before ShowMe, so that anything reacting to the signal already finds the bar pinned.
    d->pinned = true;
    ShowMe();
}

void MoveBar::UnpinMe()
{
    Q_D(MoveBar);
    // Must be cleared first, because HideMe refuses while the bar is pinned.
    d->pinned = false;
    HideMe();
}

bool MoveBar::IsPinned() const
{
    Q_D(const MoveBar);
    return d->pinned;
}

bool MoveBar::IsDragging() const
{
    Q_D(const MoveBar);
    return d->dragging;
}

bool MoveBar::IsEnabled() const
{
    Q_D(const MoveBar);
    return d->enabled;
}

void MoveBar::SetEnabled(bool enabled)
{
    Q_D(MoveBar);
    // This flag is separate from QWidget's own enabled state: it is tested by the press, move and
    // release handlers, while enter and leave events still work.
    d->enabled = enabled;
}

QString MoveBar::TitlePath() const
{
    Q_D(const MoveBar);
    return d->titlePath;
}

void MoveBar::SetTitlePath(const QString& path)
{
    Q_D(MoveBar);
    d->titlePath = path;
    // The window title gets the full plain text, even when the label below has to shorten it.
    if (d->mainWindow)
        d->mainWindow->setWindowTitle(plainTitle(path));
    LayoutTitle();
    update();
}

void MoveBar::SetMaximumTitleBounds(const QRect& bounds)
{
    Q_D(MoveBar);
    d->maximumTitleBounds = bounds;
    LayoutTitle();
}

QRect MoveBar::MaximumTitleBounds() const
{
    Q_D(const MoveBar);
    return d->maximumTitleBounds;
}

// The styled title is rich text, which cannot be elided by characters: the
// plain title is measured, and only a title too wide for the bounds is shown
// as its elided plain text.
void MoveBar::LayoutTitle()
{
    Q_D(MoveBar);
    if (!d->titleLabel)
        return;
    const QRect bounds = d->maximumTitleBounds;
    const QFontMetrics metrics(d->titleLabel->font());
    const QString plain = plainTitle(d->titlePath);
    // A negative width, which occurs when the neighbouring controls overlap, is measured as zero.
    const QString elided = metrics.elidedText(plain, Qt::ElideRight, qMax(0, bounds.width()));
    // Elided text is escaped too, since the label still reads it as rich text.
    d->titleLabel->setText(elided == plain ? styledTitle(d->titlePath) : elided.toHtmlEscaped());
    d->titleLabel->adjustSize();
    // The styled title can come out wider than the plain one that was measured, so the label is
    // cut to the bounds to keep it off the neighbouring controls.
    if (d->titleLabel->width() > bounds.width())
        d->titleLabel->resize(qMax(0, bounds.width()), d->titleLabel->height());
    // Centres the label: bounds starting at 204 and 573 wide with a label of 173 give 204 + 400 /
    // 2 = 404. A label as wide as the bounds starts at their left edge.
    d->titleLabel->move(bounds.left() + (bounds.width() - d->titleLabel->width()) / 2, bounds.top());
}

int MoveBar::Height() const
{
    Q_D(const MoveBar);
    return d->height;
}

void MoveBar::SetHeight(int height)
{
    Q_D(MoveBar);
    // Stores the value and repaints; the widget's real size is not touched.
    d->height = height;
    update();
}

void MoveBar::SetFixedHeight(int height)
{
    // Unlike QWidget::setFixedHeight, this sets no minimum or maximum, so a layout pass can still
    // change the height.
    resize(width(), height);
}

QColor MoveBar::MinimizedColor() const
{
    Q_D(const MoveBar);
    return d->minimizedColor;
}

void MoveBar::SetMinimizedColor(QColor color)
{
    Q_D(MoveBar);
    d->minimizedColor = color;
}

QVector<QColor> MoveBar::Colors() const
{
    Q_D(const MoveBar);
    return d->colors;
}

void MoveBar::SetColors(QVector<QColor> colors)
{
    Q_D(MoveBar);
    d->colors = std::move(colors);
}

QVector<double> MoveBar::ColorStops() const
{
    Q_D(const MoveBar);
    return d->colorStops;
}

void MoveBar::SetColorStops(QVector<double> stops)
{
    Q_D(MoveBar);
    d->colorStops = std::move(stops);
}

void MoveBar::OnSetNonHitArea(QWidget* widget, const QRect& rect)
{
    Q_D(MoveBar);
    if (!widget)
        return;
    const int left = parentWidget() ? mapFromParent(rect.topLeft()).x() : rect.left();
    // Only the horizontal position and width are taken from rect; the area spans the bar's full
    // height at this moment, so it has to be set again after the height changes. With the bar at x
    // = 10 in its parent, a left edge of 880 becomes 870.
    const QRect area(left, 0, rect.width(), height());
    for (auto& entry : d->nonHitAreas) {
        if (entry.widget == widget) {
            entry.rect = area;
            return;
        }
    }
    d->nonHitAreas.append({widget, area});
}

QRect MoveBar::NonHitArea(const QWidget* widget) const
{
    Q_D(const MoveBar);
    for (const auto& entry : d->nonHitAreas) {
        if (entry.widget == widget)
            return entry.rect;
    }
    return QRect();
}

void MoveBar::OnRegisterMouseEvents(QWidget* widget, bool add)
{
    Q_D(MoveBar);
    if (!widget)
        return;
    // Each widget is kept once, however often it is added, and removing an unknown one does
    // nothing. The list order decides which of several overlapping widgets gets an event.
    const int index = d->registeredWidgets.indexOf(widget);
    if (add && index < 0)
        d->registeredWidgets.append(widget);
    else if (!add && index >= 0)
        d->registeredWidgets.removeAt(index);
}

namespace {

bool onVisibleNonHitArea(const QList<MoveBarPrivate::NonHitArea>& areas, const QPoint& pos)
{
    for (const auto& entry : areas) {
        // A hidden widget's area does not count, so that part of the bar can be dragged again
        // while the widget is hidden.
        if (entry.widget && entry.widget->isVisible() && entry.rect.contains(pos))
            return true;
    }
    return false;
}

} // namespace

bool MoveBar::Hovered() const
{
    Q_D(const MoveBar);
    // Reads the live cursor position rather than an event's, so it can also be used where the
    // event carries no position.
    const QPoint pos = mapFromGlobal(QCursor::pos());
    return rect().contains(pos) && !onVisibleNonHitArea(d->nonHitAreas, pos);
}

bool MoveBar::MouseOnNonHitAreas(QMouseEvent* event) const
{
    Q_D(const MoveBar);
    return event && onVisibleNonHitArea(d->nonHitAreas, event->pos());
}

void MoveBar::PassMouseEventsToRegisteredWidgets(QMouseEvent* event)
{
    Q_D(MoveBar);
    for (const QPointer<QWidget>& widget : d->registeredWidgets) {
        if (!widget || !widget->isVisible())
            continue;
        // Compared in global coordinates, because a registered widget need not share the bar's
        // parent.
        const QRect globalRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        if (!globalRect.contains(event->globalPos()))
            continue;
        // The copy is owned here and may be freed after sendEvent, which delivers it before
        // returning.
        std::unique_ptr<QMouseEvent> mapped(Kvl::UiBase::createMappedMouseEvent(event, widget));
        QApplication::sendEvent(widget, mapped.get());
        // Only the first match gets the event. Leaving at once also means that a handler which
        // changes the registrations does not disturb this loop.
        return;
    }
}

void MoveBar::UpdateCursor(bool hovered)
{
    setCursor(hovered ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void MoveBar::enterEvent(QEvent* event)
{
    Q_D(MoveBar);
    const bool hovered = Hovered();
    UpdateCursor(hovered);
    // Entering directly over a control's area does not ask the bar to show.
    if (hovered && !d->dragging)
        emit MoveBarShowing();
    QWidget::enterEvent(event);
}

void MoveBar::leaveEvent(QEvent* event)
{
    Q_D(MoveBar);
    // During a drag the cursor can slip off the bar before the window catches up, which must not
    // hide it.
    if (!d->dragging && !d->pinned)
        emit MoveBarHiding();
    QWidget::leaveEvent(event);
}

void MoveBar::mousePressEvent(QMouseEvent* event)
{
    Q_D(MoveBar);
    if (!d->enabled)
        return;
    // Tested before the double-click, so double-clicking a control in such an area never emits
    // DoubleClicked.
    if (MouseOnNonHitAreas(event)) {
        PassMouseEventsToRegisteredWidgets(event);
        return;
    }
    // QWidget's default double-click handler calls mousePressEvent, which is how this event type
    // arrives here. It returns before a drag starts.
    if (event->type() == QEvent::MouseButtonDblClick) {
        emit DoubleClicked();
        return;
    }
    d->dragging = true;
    d->pressPosition = event->globalPos();
}

void MoveBar::mouseMoveEvent(QMouseEvent* event)
{
    Q_D(MoveBar);
    if (!d->enabled)
        return;
    if (MouseOnNonHitAreas(event))
        PassMouseEventsToRegisteredWidgets(event);
    // A drag under way continues even when the cursor crosses a non-hit area, and hover tracking
    // is suspended until it ends.
    if (d->dragging) {
        DragTo(event->globalPos());
        return;
    }
    const bool hovered = Hovered();
    UpdateCursor(hovered);
    // Signals go out only when the hover state flips, not on every mouse move.
    if (hovered == d->hovered)
        return;
    d->hovered = hovered;
    if (!hovered)
        HideMe();
    else
        emit MoveBarShowing();
}

// A maximised or full-screen window is restored under the cursor: the cursor
// keeps its relative place across the narrower window, whose top comes to
// the cursor.
void MoveBar::DragTo(const QPoint& globalPos)
{
    Q_D(MoveBar);
    // The press position moves along with the cursor, so the offset is the step since the last
    // event: from (500, 10) to (520, 15) the window moves by (20, 5).
    const QPoint offset = globalPos - d->pressPosition;
    d->pressPosition = globalPos;
    QMainWindow* window = d->mainWindow;
    if (!window)
        return;
    if (window->isMaximized() || window->isFullScreen()) {
        const int oldWidth = window->width();
        // A window of no width has no relative place to keep: its left edge
        // comes to the cursor.
        const float fraction = oldWidth > 0 ? float(globalPos.x() - window->x()) / float(oldWidth) : 0.0f;
        // The window system applies the restored size later, so width()
        // would still be the maximised one: take the width it returns to.
        auto* mainWindow = qobject_cast<MainWindow*>(window);
        // Read before ShowNormal, which clears the saved geometry.
        const QRect saved = mainWindow ? mainWindow->SavedNormalGeometry() : QRect();
        const int newWidth = saved.isValid() ? saved.width() : window->normalGeometry().width();
        // The drag chooses the new normal place: a main window also forgets
        // the geometry its maximise kept, or its next restore would go back
        // to where the window was before.
        if (mainWindow)
            mainWindow->ShowNormal();
        else
            window->showNormal();
        // With a maximised window at x = 0 and 1920 wide and the cursor at 960, the fraction is
        // 0.5; returning to a width of 800 puts the left edge at 960 - 400 = 560. If no normal
        // width is known, the window's current width is used.
        window->move(globalPos.x() - int(fraction * float(newWidth > 0 ? newWidth : window->width())), globalPos.y());
        return;
    }
    window->move(window->pos() + offset);
}

void MoveBar::mouseReleaseEvent(QMouseEvent* event)
{
    Q_D(MoveBar);
    if (!d->enabled)
        return;
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared before the release is passed on, so a widget reacting to it no longer finds the bar
    // dragging.
    d->dragging = false;
    if (MouseOnNonHitAreas(event))
        PassMouseEventsToRegisteredWidgets(event);
}

void MoveBar::paintEvent(QPaintEvent*)
{
    Q_D(MoveBar);
    // The areas of the registered controls are cut out so that the translucent fill does not tint
    // them. Unlike hit testing, this does not depend on the control being visible.
    QRegion region(rect());
    for (const auto& entry : d->nonHitAreas) {
        if (entry.widget)
            region -= entry.rect;
    }
    QPainter painter(this);
    painter.setClipRegion(region);
    painter.fillRect(rect(), QBrush(QColor(255, 255, 255, d->fillAlpha), Qt::SolidPattern));
}

} // namespace Kvl::UiToolkit
