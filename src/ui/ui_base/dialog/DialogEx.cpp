/*
 * Turns mouse input into moving and resizing a dialog that has no system title bar. A press
 * chooses the mode by where it lands, each mouse move applies the distance since the last one, and
 * a release ends it. The move band and the grip rectangles are cached in the private object, so
 * they are rebuilt whenever the dialog is resized or shown.
 */
#include "ui_base/dialog/DialogEx.h"

#include "ui_base/dialog/DialogExPrivate.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace Kvl {
namespace UiToolkit {

namespace {

const int kMinimumSide = 300;
// The band starts below the top edge, leaving room for the dialog's border.
const int kMoveBandTop = 10;

bool IsDismissKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

Qt::WindowFlags FlagsFor(bool frameless)
{
    return frameless ? Qt::FramelessWindowHint : Qt::CustomizeWindowHint;
}

} // namespace

DialogExPrivate::DialogExPrivate(bool isFrameless) : frameless(isFrameless) {}

DialogExPrivate::~DialogExPrivate() = default;

DialogEx::DialogEx(QWidget* parent, bool frameless) : DialogEx(*new DialogExPrivate(frameless), parent) {}

// Takes ownership of dd. The base class is built before d, so the window flags have to be read
// from dd.
DialogEx::DialogEx(DialogExPrivate& dd, QWidget* parent) : QDialog(parent, FlagsFor(dd.frameless)), d(&dd)
{
    Initialize();
}

DialogEx::~DialogEx() = default;

void DialogEx::Initialize()
{
    // Without tracking, moves arrive only while a button is down and the cursor could not change
    // on hover.
    setMouseTracking(true);
    setAutoFillBackground(true);
    setMinimumSize(kMinimumSide, kMinimumSide);
}

void DialogEx::SetDismissByDefaultEvents(bool dismiss)
{
    d->dismissByDefaultEvents = dismiss;
}

bool DialogEx::DismissByDefaultEvents() const
{
    return d->dismissByDefaultEvents;
}

void DialogEx::SetMoveBarHeight(int height)
{
    d->moveBarHeight = height;
    UpdateMoveArea();
}

int DialogEx::MoveBarHeight() const
{
    return d->moveBarHeight;
}

void DialogEx::EnableMouseTracking(bool on)
{
    if (!on)
        return;
    // Children added later, and grandchildren, are not reached.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->setMouseTracking(true);
}

QRect DialogEx::MoveArea() const
{
    return d->moveArea;
}

void DialogEx::UpdateMoveArea()
{
    QRect area = rect();
    area.setTop(kMoveBandTop);
    // A QRect's bottom row is inclusive: a bar height of 32 gives the rows 10 to 31.
    area.setBottom(d->moveBarHeight - 1);
    d->moveArea = area;
}

void DialogEx::UpdateGripAreas()
{
    const QRect area = rect();
    const int r = area.right();
    const int b = area.bottom();
    // Two rectangles form the grip. In a 300 by 300 dialog right and bottom are 299, so they cover
    // 269 to 288 both ways, and below that the rows 289 to 298 from column 269 to 298.
    d->gripAreas = {QRect(r - 30, b - 30, 20, 20), QRect(r - 30, b - 10, 30, 10)};
}

int DialogEx::HitTest(const QPoint& pos)
{
    if (d->gripAreas.isEmpty())
        UpdateGripAreas();
    for (const QRect& grip : d->gripAreas) {
        if (grip.contains(pos))
            return EHitArea_Grip;
    }
    return EHitArea_None;
}

void DialogEx::SetCursor()
{
    setCursor(d->hitArea == EHitArea_Grip ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
}

bool DialogEx::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return) {
            event->ignore();
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DialogEx::keyPressEvent(QKeyEvent* event)
{
    // QDialog's handler is what rejects on Escape and clicks the default button on Return or
    // Enter, so these keys must not get there.
    if (!d->dismissByDefaultEvents && IsDismissKey(event->key())) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogEx::mousePressEvent(QMouseEvent* event)
{
    // The move band is tested first, so a press there never starts a resize.
    if (d->moveArea.contains(event->pos())) {
        d->moving = true;
        d->lastDragPos = event->globalPos();
    } else if (d->frameless) {
        d->hitArea = HitTest(event->pos());
        if (d->hitArea == EHitArea_Grip) {
            d->resizing = true;
            d->lastDragPos = event->globalPos();
        }
    }
    QWidget::mousePressEvent(event);
}

void DialogEx::mouseReleaseEvent(QMouseEvent* event)
{
    d->moving = false;
    if (d->frameless)
        d->resizing = false;
    QWidget::mouseReleaseEvent(event);
}

void DialogEx::mouseMoveEvent(QMouseEvent* event)
{
    // During a resize the hit area stays as the press set it, since the pointer may leave the
    // cached grip.
    if (d->frameless && !d->resizing) {
        d->hitArea = HitTest(event->pos());
        SetCursor();
    }
    if (d->moving) {
        // A move without any button down means the release went elsewhere; the drag ends here.
        if (event->buttons() != Qt::NoButton) {
            // Global positions are used because local ones shift with the dialog. A pointer going
            // from (100, 100) to (104, 98) moves it by (4, -2).
            move(pos() + event->globalPos() - d->lastDragPos);
            d->lastDragPos = event->globalPos();
        } else {
            d->moving = false;
        }
        return;
    }
    if (d->resizing && d->frameless && d->hitArea == EHitArea_Grip) {
        const QPoint delta = event->globalPos() - d->lastDragPos;
        resize(width() + delta.x(), height() + delta.y());
        d->lastDragPos = event->globalPos();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void DialogEx::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    UpdateMoveArea();
    if (d->frameless)
        UpdateGripAreas();
}

void DialogEx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    UpdateMoveArea();
    if (d->frameless)
        UpdateGripAreas();
}

} // namespace UiToolkit
} // namespace Kvl
