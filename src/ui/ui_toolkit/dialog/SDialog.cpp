/*
 * A dialog base with an optional shadow, its own outline and a popup tooltip. State is held in
 * SDialogPrivate. Each resize rebuilds the outline through GetShapePath; a Qt tooltip event goes
 * through event and Hovered to ShowTooltip, which places the popup from that outline. The tooltip
 * needs both EnableTooltip, which creates the popup, and SetTooltipControl, which supplies its
 * content.
 */
#include "ui_toolkit/dialog/SDialog.h"

#include "ui_toolkit/dialog/SDialogPrivate.h"
#include "ui_toolkit/popup/PopUpWidget.h"

#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QResizeEvent>

namespace Kvl::UiToolkit {

namespace {

// Qt reports the main Return key and the keypad's Enter as different keys, so both are listed.
bool IsDismissKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

const char* const SDialog::OBJECT_NAME = "shadowdialog";

SDialogPrivate::~SDialogPrivate() = default;

SDialog::SDialog(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint), d_ptr(new SDialogPrivate)
{
    Initialize();
}

// Takes ownership of d: it must come from new, because d_ptr deletes it.
SDialog::SDialog(SDialogPrivate& d, QWidget* parent) : QDialog(parent), d_ptr(&d)
{
    Initialize();
}

SDialog::~SDialog()
{
    // A control that never went into the popup has no Qt owner but us.
    QWidget* control = d_ptr->tooltipControl;
    // A control with a parent is deleted by Qt along with that parent.
    if (control && !control->parent()) {
        delete control;
    }
}

// Called from the constructors, where a virtual call reaches this version and not a subclass's
// override.
void SDialog::Initialize()
{
    setObjectName(QString::fromLatin1(OBJECT_NAME));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);
}

void SDialog::SetShadow(bool enabled, double blurRadius, QPointF offset, double alpha, const QColor& /*color*/)
{
    SDialogPrivate* d = d_func();
    d->shadow = enabled;
    if (!d->shadowEffect) {
        // Only the flag is recorded here; blur, offset and alpha are dropped, and ShadowColor
        // stays as it was.
        if (!enabled) {
            return;
        }
        d->shadowEffect = new QGraphicsDropShadowEffect(this);
        // The widget takes ownership of the effect, which is then reused: switching the shadow off
        // only disables it.
        setGraphicsEffect(d->shadowEffect);
    }
    d->shadowEffect->setEnabled(enabled);
    d->shadowEffect->setBlurRadius(blurRadius);
    d->shadowEffect->setOffset(offset);
    QColor shade = d->shadowEffect->color();
    // Out-of-range values are clamped, so 1.5 becomes 1.0.
    shade.setAlphaF(qBound(0.0, alpha, 1.0));
    d->shadowEffect->setColor(shade);
    d->shadowColor = shade;
}

bool SDialog::Shadow() const
{
    return d_func()->shadow;
}

QColor SDialog::ShadowColor() const
{
    return d_func()->shadowColor;
}

void SDialog::SetDismissByDefaultEvents(bool dismiss)
{
    d_func()->dismissByDefaultEvents = dismiss;
}

bool SDialog::DismissByDefaultEvents() const
{
    return d_func()->dismissByDefaultEvents;
}

void SDialog::EnableTooltip(bool enable)
{
    SDialogPrivate* d = d_func();
    d->tooltipEnabled = enable;
    // Created once as a child of the dialog and kept when the tooltip is disabled; the flag alone
    // decides whether it may show.
    if (enable && !d->tooltipPopup) {
        d->tooltipPopup = new PopUpWidget(this);
    }
}

bool SDialog::IsTooltipEnabled() const
{
    return d_func()->tooltipEnabled;
}

void SDialog::SetTooltipControl(QWidget* control)
{
    SDialogPrivate* d = d_func();
    // Setting the same control again must not delete it. Null deletes the current control and
    // leaves none.
    if (d->tooltipControl && d->tooltipControl != control) {
        delete d->tooltipControl.data();
    }
    d->tooltipControl = control;
}

QWidget* SDialog::TooltipControl() const
{
    return d_func()->tooltipControl;
}

void SDialog::SetPreferredTooltipArrowPosition(UiBase::EArrowPosition position)
{
    d_func()->preferredTooltipArrowPosition = position;
}

UiBase::EArrowPosition SDialog::PreferredTooltipArrowPosition() const
{
    return d_func()->preferredTooltipArrowPosition;
}

PopUpWidget* SDialog::TooltipPopup() const
{
    return d_func()->tooltipPopup;
}

QString SDialog::GetWindowTitle() const
{
    return d_func()->title;
}

void SDialog::SetWindowTitle(const QString& title)
{
    d_func()->title = title;
}

QPainterPath SDialog::ShapePath() const
{
    return d_func()->shapePath;
}

void SDialog::SetShapePath(const QPainterPath& path)
{
    // Holds until the next resize, when GetShapePath computes the outline afresh; a lasting shape
    // needs an override of that method.
    d_func()->shapePath = path;
}

bool SDialog::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip) {
        return QDialog::event(event);
    }
    // Qt's text tooltip never shows on these dialogs, enabled or not.
    if (!d_func()->tooltipEnabled) {
        return true;
    }
    // Checks the cursor's present position, which may have changed since Qt raised the event.
    if (Hovered()) {
        ShowTooltip(this, QCursor::pos(), d_func()->shapePath);
        setFocus();
    } else {
        HideTooltip();
        event->ignore();
    }
    return true;
}

bool SDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return) {
            event->ignore();
            // False lets the key go on to the watched object; only QDialog's own filter is
            // skipped.
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog rejects on Escape and clicks the default button on Return or Enter, so these keys
    // must not reach it while dismissal is off.
    if (!d_func()->dismissByDefaultEvents && IsDismissKey(event->key())) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SDialog::leaveEvent(QEvent* event)
{
    QDialog::leaveEvent(event);
    if (d_func()->tooltipEnabled && d_func()->tooltipControl) {
        HideTooltip();
    }
}

void SDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Runs after the base class and through the virtual call, so a subclass's outline follows the
    // new size as well.
    GetShapePath();
}

bool SDialog::Hovered() const
{
    // Tests the rectangle, not the outline. For a 200 by 100 dialog at screen position (100, 50),
    // a cursor at (150, 80) maps to (50, 30) and is inside.
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void SDialog::GetShapePath()
{
    QPainterPath path;
    path.addRect(QRectF(rect()));
    d_func()->shapePath = path;
}

void SDialog::ShowTooltip(QObject* /*sender*/, QPoint /*cursor*/, const QPainterPath& /*path*/)
{
    SDialogPrivate* d = d_func();
    // If one of these is missing, a popup still open from before is hidden too.
    if (!d->tooltipEnabled || !isVisible() || !d->tooltipControl || !d->tooltipPopup) {
        HideTooltip();
        return;
    }
    // The outline is in widget coordinates and the popup is placed on the screen. With a 200 by
    // 100 rectangle at (100, 50), the centre (100, 50) becomes the anchor (200, 100).
    const QPainterPath global = d->shapePath.translated(QPointF(mapToGlobal(QPoint(0, 0))));
    const QPoint anchor = global.boundingRect().center().toPoint();
    d->tooltipPopup->Show(this, anchor, global, global, d->tooltipControl, d->preferredTooltipArrowPosition,
                          QPoint(0, 0));
}

void SDialog::HideTooltip()
{
    // There is no popup before the first EnableTooltip(true), yet event and ShowTooltip may call
    // this at any time.
    if (d_func()->tooltipPopup) {
        d_func()->tooltipPopup->Hide();
    }
}

} // namespace Kvl::UiToolkit
