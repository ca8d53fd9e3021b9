/*
 * Hosts a content widget in a frameless popup and runs it from placement to dismissal. Show()
 * adopts the content and calls CalcGeometry(), which has the PopupPlacement functions choose the
 * side, anchor and outline, then stores the outline for paintEvent() and sizes the window.
 * Dismissal goes through Hide(), reached from a right click or from the collapse timer that
 * leaveEvent() starts. The settings, the outline and the timer live in the private object, which
 * the base class holds and d_func() casts back.
 */
#include "ui_toolkit/popup/PopUpWidget.h"

#include "ui_toolkit/frame/MainWindow.h"
#include "ui_toolkit/popup/IPopupRingItem.h"
#include "ui_toolkit/popup/PopUpWidgetPrivate.h"
#include "ui_toolkit/popup/PopupPlacement.h"

#include <ui_base/panel/FloatingWidget.h>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QScreen>

namespace Kvl::UiToolkit {

namespace {

const char* const kWindowTitle = "popup widget";
// The popup window is larger than its content by this much in each direction.
const int kFrameExtra = 4;

// The application window; the active window while there is none.
QWidget* FindAppWindow()
{
    if (QWidget* window = MainWindow::FindMainWindow(nullptr)) {
        return window;
    }
    return QApplication::activeWindow();
}

// The rectangles are in global coordinates, like the points they are compared with.
QList<QRect> ScreenGeometries()
{
    QList<QRect> geometries;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        geometries << screen->geometry();
    }
    return geometries;
}

// Without a window the result is a null rectangle; the placement code tests isValid() and then
// falls back to the screen alone.
QRect AppWindowGeometry()
{
    const QWidget* window = FindAppWindow();
    return window ? window->geometry() : QRect();
}

} // namespace

PopUpWidgetPrivate::~PopUpWidgetPrivate() = default;

PopUpWidget::PopUpWidget(QWidget* parent) : PopUpWidget(*new PopUpWidgetPrivate, parent) {}

// During construction the virtual call resolves to this class's Initialize(), so a subclass
// override is not reached from here and the subclass has to run its own setup.
PopUpWidget::PopUpWidget(PopUpWidgetPrivate& d, QWidget* parent) : SDialog(d, parent)
{
    Initialize();
}

PopUpWidget::~PopUpWidget() = default;

// The cast is unchecked. It holds because both constructors hand the base a PopUpWidgetPrivate or
// a type derived from it.
PopUpWidgetPrivate* PopUpWidget::d_func()
{
    return static_cast<PopUpWidgetPrivate*>(SDialog::d_func());
}

const PopUpWidgetPrivate* PopUpWidget::d_func() const
{
    return static_cast<const PopUpWidgetPrivate*>(SDialog::d_func());
}

void PopUpWidget::Initialize()
{
    SDialog::Initialize();
    SetWindowTitle(QString::fromLatin1(kWindowTitle));
    SetShadow(false, 20.0, QPointF(1.0, 1.0), 0.5, Qt::darkGray);
    setModal(false);
    // Adds to the flags the base has set instead of replacing them. Qt hides a visible widget when
    // its window flags change, so doing this later would need another show().
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    InitializeCollapseTimer();
}

// Brings the timer in line with useCollapseTimer and can be called repeatedly: an existing timer
// is kept, not doubled. The interval is read only on creation, so a changed collapseInterval needs
// the timer switched off and on again.
void PopUpWidget::InitializeCollapseTimer()
{
    PopUpWidgetPrivate* d = d_func();
    if (!d->useCollapseTimer) {
        // The QPointer turns null with the deletion, which lets a later call create a new timer.
        // Deleting null does nothing.
        delete d->collapseTimer.data();
        return;
    }
    if (d->collapseTimer) {
        return;
    }
    d->collapseTimer = new QTimer(this);
    d->collapseTimer->setInterval(d->collapseInterval);
    d->collapseTimer->setSingleShot(true);
    connect(d->collapseTimer, &QTimer::timeout, this, &PopUpWidget::OnCollapseTimerTimeOut);
}

void PopUpWidget::Show(QWidget* anchor, const QPoint& point, const QPainterPath& anchorShape,
                       const QPainterPath& areaShape, QWidget* content, UiBase::EArrowPosition position, QPoint offset)
{
    if (!content) {
        return;
    }
    d_func()->content = content;
    content->setParent(this);
    // setParent() leaves a widget hidden, so the content has to be shown again even if it was
    // visible before.
    content->show();
    // Moved before show(), so a popup that was hidden first appears at its final place.
    move(CalcGeometry(anchor, point, anchorShape, areaShape, content, position, offset));
    if (!isVisible()) {
        updateGeometry();
        show();
    }
    // A popup that was already visible gets no show event, yet its outline may have changed and
    // must be repainted.
    update();
    AfterShowTooltip(anchor);
    emit PopupShown();
}

// Runs in a fixed order: side, anchor, outline, ring cut-out, mask, then offset and clamping. The
// mask needs the finished outline, and the clamp comes after the offset so that the offset cannot
// push the popup back out of the window.
QPoint PopUpWidget::CalcGeometry(QWidget* anchor, const QPoint& point, const QPainterPath& anchorShape,
                                 const QPainterPath& areaShape, QWidget* content, UiBase::EArrowPosition position,
                                 QPoint offset)
{
    PopUpWidgetPrivate* d = d_func();
    const QSize size = content ? content->size() : QSize(0, 0);
    const QRect appWindow = AppWindowGeometry();
    // Only an unspecified side is chosen and fitted to the frame; a side given by the caller is
    // used even if the popup then passes the screen edge.
    if (position == UiBase::EArrowPosition_None) {
        const QRect frame = PopupPlacement::FrameFor(point, ScreenGeometries(), appWindow);
        position = PopupPlacement::FitToFrame(PopupPlacement::ChooseByArea(point, areaShape.boundingRect()), point,
                                              size, frame);
    }
    const QPoint anchorPoint = PopupPlacement::AnchorOnPath(point, position, anchorShape);
    PopupPlacement::SPopupShape placed = PopupPlacement::BuildShape(anchorPoint, size, position, d->popupLayout,
                                                                    d->arrowBaseOffset, d->marginX, d->marginY);
    if (position == UiBase::EArrowPosition_BelowRight || position == UiBase::EArrowPosition_BelowLeft) {
        SetWidgetAlignment(this, Qt::AlignRight);
    }
    if (d->popupLayout == EPopupLayout_RingItem) {
        // A null anchor, or one that is no ring item, fails the cast and keeps the plain
        // rectangle. So does a false result from FitToRingItem(), which then leaves both outputs
        // as they were.
        if (const auto* item = dynamic_cast<const IPopupRingItem*>(anchor)) {
            const QPoint centre = anchor->mapToGlobal(item->ActualBounds().center().toPoint());
            PopupPlacement::FitToRingItem(position, centre, item->VirtualBounds().width(), d->ringInset, size,
                                          placed.topLeft, placed.shape);
        }
    }
    d->shape = placed.shape;
    // Uncomposited, the window's transparent pixels would show as they are:
    // it is shaped to the outline it paints, border included.
    if (UiBase::FloatingWidget::WindowsAreComposited())
        clearMask();
    else
        setMask(QRegion(QPainterPathStroker(QPen(Qt::black, 2))
                            .createStroke(d->shape)
                            .united(d->shape)
                            .toFillPolygon()
                            .toPolygon()));
    QPoint topLeft = placed.topLeft + offset;
    if (d->forceWithinAppFrame && appWindow.isValid()) {
        topLeft = PopupPlacement::ClampIntoWindow(topLeft, size, appWindow);
    }
    // Content of 200 by 100 gives a window of 204 by 104, which leaves room for the border on the
    // right and bottom edges.
    resize(size.width() + kFrameExtra, size.height() + kFrameExtra);
    return topLeft;
}

void PopUpWidget::Hide()
{
    close();
    emit PopupHidden();
}

// Showing a top-level window may take activation away from the anchor's window; this hands it
// back.
void PopUpWidget::AfterShowTooltip(QWidget* anchor)
{
    if (anchor) {
        anchor->activateWindow();
    }
}

// Covers only the direct entries of the layout. Spacers and nested layouts have no widget and are
// passed over. A label also gets its text aligned, since the layout alignment only moves the
// label's box.
void PopUpWidget::SetWidgetAlignment(QWidget* widget, Qt::Alignment alignment)
{
    QLayout* layout = widget ? widget->layout() : nullptr;
    if (!layout) {
        return;
    }
    for (int i = 0; i < layout->count(); ++i) {
        QWidget* item = layout->itemAt(i)->widget();
        if (!item) {
            continue;
        }
        layout->setAlignment(item, alignment);
        if (auto* label = qobject_cast<QLabel*>(item)) {
            label->setAlignment(alignment);
        }
    }
}

QColor PopUpWidget::BackColor() const
{
    return d_func()->backColor;
}

// Requests no repaint; the colour shows from the next paint on.
void PopUpWidget::SetBackColor(const QColor& color)
{
    d_func()->backColor = color;
}

QColor PopUpWidget::BorderColor() const
{
    return d_func()->borderColor;
}

void PopUpWidget::SetBorderColor(const QColor& color)
{
    d_func()->borderColor = color;
}

void PopUpWidget::SetArrowBaseOffset(int offset)
{
    d_func()->arrowBaseOffset = offset;
}

// Read by CalcGeometry(), so a visible popup keeps its outline until it is placed again.
void PopUpWidget::SetPopupLayout(EPopupLayout layout)
{
    d_func()->popupLayout = layout;
}

void PopUpWidget::SetRightClickToDismiss(bool dismiss)
{
    d_func()->rightClickToDismiss = dismiss;
}

bool PopUpWidget::ActivateByParent() const
{
    return d_func()->activateByParent;
}

void PopUpWidget::SetActivateByParent(bool activate)
{
    d_func()->activateByParent = activate;
}

void PopUpWidget::SetForceWithinAppFrame(bool force)
{
    d_func()->forceWithinAppFrame = force;
}

bool PopUpWidget::LeaveToDismiss() const
{
    return d_func()->leaveToDismiss;
}

void PopUpWidget::SetLeaveToDismiss(bool dismiss)
{
    d_func()->leaveToDismiss = dismiss;
}

// Takes effect at once: switching off deletes a running timer, and with it a pending collapse.
void PopUpWidget::SetUseCollapseTimer(bool use)
{
    d_func()->useCollapseTimer = use;
    InitializeCollapseTimer();
}

QWidget* PopUpWidget::ContentWidget() const
{
    return d_func()->content;
}

QPainterPath PopUpWidget::Shape() const
{
    return d_func()->shape;
}

QTimer* PopUpWidget::CollapseTimer() const
{
    return d_func()->collapseTimer;
}

void PopUpWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (d_func()->rightClickToDismiss && event->button() == Qt::RightButton) {
        Hide();
    }
}

// Starting a running timer begins its interval anew, so the countdown runs from the latest leave.
void PopUpWidget::leaveEvent(QEvent* /*event*/)
{
    const PopUpWidgetPrivate* d = d_func();
    if (d->leaveToDismiss && d->useCollapseTimer && d->collapseTimer) {
        d->collapseTimer->start();
    }
}

void PopUpWidget::hideEvent(QHideEvent* event)
{
    // A hidden popup has nothing left to collapse; a late timeout would
    // report it hidden a second time.
    if (d_func()->collapseTimer) {
        d_func()->collapseTimer->stop();
    }
    SDialog::hideEvent(event);
}

void PopUpWidget::paintEvent(QPaintEvent* /*event*/)
{
    const PopUpWidgetPrivate* d = d_func();
    // The outline is empty until the first placement, and after one whose side has no outline.
    if (d->shape.isEmpty()) {
        return;
    }
    QPainter painter(this);
    if (!painter.isActive()) {
        return;
    }
    painter.save();
    // Qt 5 antialiases at high quality under Antialiasing alone.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipPath(d->shape);
    painter.fillPath(d->shape, QBrush(d->backColor, Qt::SolidPattern));
    QPen pen(d->borderColor);
    // A cosmetic pen keeps its width in pixels whatever transform the painter has.
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.drawPath(d->shape);
    painter.restore();
}

// Leaving the popup is not enough to close it: a cursor back over the popup, or over its parent
// widget, keeps it open. The timer is single-shot and not restarted here, so the next chance to
// collapse comes with the next leave event.
void PopUpWidget::OnCollapseTimerTimeOut()
{
    if (d_func()->collapseTimer) {
        d_func()->collapseTimer->stop();
    }
    const QPoint cursor = QCursor::pos();
    // Tests the whole window rectangle, so a transparent part outside the outline still counts as
    // the popup.
    if (rect().contains(mapFromGlobal(cursor))) {
        return;
    }
    const QWidget* parent = parentWidget();
    if (parent && parent->rect().contains(parent->mapFromGlobal(cursor))) {
        return;
    }
    Hide();
}

} // namespace Kvl::UiToolkit
