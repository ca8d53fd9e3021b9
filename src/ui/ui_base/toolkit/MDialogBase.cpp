/*
 * Wraps a flyout made by QtUiToolkit in a frameless dialog. The constructors create the flyout,
 * and Initialize() puts it under the dialog, finds the parts of its title row and installs the
 * dialog as event filter. From then on eventFilter() keeps the dialog at the flyout's size and
 * sends mouse events to HandleMouseEvent(), which moves the window when a drag began on the area
 * measured by ComputeTitleBar(). The remaining methods pass calls on to the flyout or connect
 * buttons and receivers to the dialog's and the flyout's signals and slots.
 */
#include "MDialogBase.h"

#include <common_res/Styles.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include <memory>

namespace Kvl::UiBase {

class MDialogBasePrivate {
public:
    // Guarded: the flyout is a child of the dialog, but its owner may still
    // delete it first.
    QPointer<FlyoutBase> flyout;
    // Global cursor position last handled in a drag; it has a meaning only while dragging is true.
    QPoint dragOrigin;
    bool dragging = false;
    // The flyout's draggable area, in flyout coordinates; null until computed.
    QRect titleBar;
    // The parts of the flyout's title row the dialog watches.
    QPointer<QLabel> titleLabel;
    QPointer<QToolButton> closeButton;
    QPointer<QToolButton> resetButton;
};

namespace {

// Serves as the dialog's object name and as the argument of its style sheet, so both have to come
// from this one constant.
const QString kDialogName = QStringLiteral("mdialog");
const QString kFlyoutName = QStringLiteral("mdialogflyout");

bool isInside(const QWidget* widget, const QWidget* container)
{
    // The container counts as inside itself. A null container holds nothing, so a flyout without
    // an advanced panel rules out no candidate.
    return container && (widget == container || container->isAncestorOf(widget));
}

// A part of the flyout's own frame by its form name, passing over widgets of
// the caller's panels that happen to carry the same name.
template<typename T>
T* flyoutPart(FlyoutBase* flyout, const char* name)
{
    // The search covers all levels below the flyout, since parts may sit in nested frames. The
    // null answer for a missing part is accepted by WatchChild() and ComputeTitleBar().
    const QList<T*> candidates = flyout->findChildren<T*>(QString::fromLatin1(name));
    for (T* candidate : candidates) {
        if (!isInside(candidate, flyout->MainPanel()) && !isInside(candidate, flyout->AdvancedPanel()))
            return candidate;
    }
    return nullptr;
}

// The geometry of a part of the flyout in the flyout's own coordinates (the
// part may sit inside nested frames).
QRect geometryInFlyout(FlyoutBase* flyout, const QWidget* part)
{
    return QRect(part->mapTo(flyout, QPoint(0, 0)), part->size());
}

} // namespace

MDialogBase::MDialogBase(const QString& title, QWidget* mainPanel, QWidget* advancedPanel, bool showClose,
                         bool showCancel, bool showApply, bool showReset, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), d(std::make_unique<MDialogBasePrivate>())
{
    // The flyout is first handed the dialog's parent; Initialize() then moves it under the dialog.
    // If none is made, the pointer stays null and the dialog remains an empty shell.
    d->flyout = QtUiToolkit::Instance().CreateFlyout(title, mainPanel, advancedPanel, showClose, showCancel, showApply,
                                                     showReset, parent);
    if (d->flyout)
        Initialize();
}

MDialogBase::MDialogBase(QWidget* parent, const QString& title, QWidget* mainPanel, const QString& informationText,
                         bool showClose, bool showCancel, bool showApply, bool showReset, QWidget* advancedPanel)
    : QDialog(parent, Qt::FramelessWindowHint), d(std::make_unique<MDialogBasePrivate>())
{
    d->flyout = QtUiToolkit::Instance().CreateFlyout(parent, title, mainPanel, informationText, showClose, showCancel,
                                                     showApply, showReset, advancedPanel);
    if (d->flyout)
        Initialize();
}

// Defaulted here because unique_ptr needs the complete MDialogBasePrivate to delete it.
MDialogBase::~MDialogBase() = default;

void MDialogBase::Initialize()
{
    FlyoutBase* flyout = d->flyout;
    // The dialog now owns the flyout and deletes it with its other children. Changing the parent
    // also hides a widget, which is why showEvent() has to show it.
    flyout->setParent(this);
    flyout->move(0, 0);
    d->titleLabel = flyoutPart<QLabel>(flyout, "title");
    d->closeButton = flyoutPart<QToolButton>(flyout, "close_button");
    d->resetButton = flyoutPart<QToolButton>(flyout, "reset_button");
    WatchChild(flyout);
    if (flyout->IsCloseButtonVisible())
        WatchChild(d->closeButton);
    if (flyout->IsResetButtonVisible())
        WatchChild(d->resetButton);
    if (!flyout->Title().isEmpty())
        WatchChild(d->titleLabel);
    // Made before any connection from BindCloseButton(), so the dialog is rejected before the
    // caller's handlers run.
    connect(flyout, &FlyoutBase::CloseFlyout, this, &QDialog::reject);
    flyout->setObjectName(kFlyoutName);
    setObjectName(kDialogName);
    setStyleSheet(Kvl::Resource::Styles::Instance().DialogGeneral().arg(kDialogName));
}

void MDialogBase::WatchChild(QWidget* widget)
{
    if (!widget)
        return;
    // Without tracking, move events arrive only while a button is held, and the cursor could not
    // change on mere hovering.
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
}

bool MDialogBase::HasFlyout() const
{
    // The guarded pointer also becomes null when the flyout is deleted later, so the same test
    // covers a failed creation and an early deletion.
    return !d->flyout.isNull();
}

QString MDialogBase::Title() const
{
    return d->flyout ? d->flyout->Title() : QString();
}

void MDialogBase::SetTitle(const QString& title)
{
    if (d->flyout)
        d->flyout->SetTitle(title);
}

QWidget* MDialogBase::MainPanel() const
{
    return d->flyout ? d->flyout->MainPanel() : nullptr;
}

QWidget* MDialogBase::AdvancedPanel() const
{
    return d->flyout ? d->flyout->AdvancedPanel() : nullptr;
}

QWidget* MDialogBase::InfoDialog() const
{
    return d->flyout ? d->flyout->InfoDialog() : nullptr;
}

void MDialogBase::SetCloseButtonVisible(bool visible)
{
    if (d->flyout)
        d->flyout->SetCloseButtonVisible(visible);
}

void MDialogBase::SetCancelButtonText(QString text)
{
    if (d->flyout)
        d->flyout->SetCancelButtonText(text);
}

void MDialogBase::SetApplyButtonText(QString text)
{
    if (d->flyout)
        d->flyout->SetApplyButtonText(text);
}

void MDialogBase::SetCancelButtonVisible(bool visible)
{
    if (d->flyout)
        d->flyout->SetCancelButtonVisible(visible);
}

void MDialogBase::SetApplyButtonVisible(bool visible)
{
    if (d->flyout)
        d->flyout->SetApplyButtonVisible(visible);
}

void MDialogBase::SetApplyButtonEnabled(bool enabled)
{
    if (d->flyout)
        d->flyout->SetApplyButtonEnabled(enabled);
}

void MDialogBase::SetToggleApplyButtonEnabled(bool enabled)
{
    if (d->flyout)
        d->flyout->SetToggleApplyButtonEnabled(enabled);
}

void MDialogBase::EnableInfoButton(bool enable, QWidget* widget)
{
    if (d->flyout)
        d->flyout->EnableInfoButton(enable, widget);
}

void MDialogBase::SetBounds(const QRect& flyoutRect, const QRect& subRect)
{
    // If this changes the flyout's size, the dialog follows through eventFilter().
    if (d->flyout)
        d->flyout->SetBounds(flyoutRect, subRect);
}

void MDialogBase::AddSubWidget(QWidget* widget, EDirection direction)
{
    if (d->flyout)
        d->flyout->AddSubWidget(widget, direction);
}

void MDialogBase::RemoveSubWidget(QWidget* widget)
{
    if (d->flyout)
        d->flyout->RemoveSubWidget(widget);
}

QToolButton* MDialogBase::ToolButton() const
{
    return d->flyout ? d->flyout->ToolButton() : nullptr;
}

void MDialogBase::SetToolButton(QToolButton* button)
{
    if (d->flyout)
        d->flyout->SetToolButton(button);
}

void MDialogBase::SetReferencePoint(const QPoint& point, const QPoint& offset)
{
    // The parent is read at the time of the call and is null for a dialog without one.
    if (d->flyout)
        d->flyout->SetReferencePoint(point, parentWidget(), offset);
}

void MDialogBase::SetOKButton(QAbstractButton* button)
{
    // Each call adds a connection: earlier buttons keep working, and a button passed twice calls
    // accept() twice per click.
    if (d->flyout && button)
        connect(button, &QAbstractButton::clicked, this, &QDialog::accept);
}

void MDialogBase::SetCancelButton(QAbstractButton* button)
{
    if (d->flyout && button)
        connect(button, &QAbstractButton::clicked, this, &QDialog::reject);
}

void MDialogBase::BindCloseButton(QAbstractButton* button)
{
    // The link runs from the flyout to the button: closing the flyout clicks the caller's button.
    // click() does nothing on a disabled button.
    if (d->flyout && button)
        connect(d->flyout.data(), &FlyoutBase::CloseFlyout, button, &QAbstractButton::click);
}

void MDialogBase::BindCloseButton(QObject* receiver, const char* member)
{
    // The member must be wrapped in SLOT() or SIGNAL(). Such a connection is checked only at run
    // time, and a signature that does not match gives a warning and no connection.
    if (d->flyout && receiver && member)
        connect(d->flyout.data(), SIGNAL(CloseFlyout()), receiver, member);
}

void MDialogBase::BindResetButton(QObject* receiver, const char* member)
{
    if (d->flyout && receiver && member)
        connect(d->flyout.data(), SIGNAL(ResetValues()), receiver, member);
}

void MDialogBase::ComputeTitleBar()
{
    FlyoutBase* flyout = d->flyout;
    // A label at y 8 with height 24 has its bottom at 31, so the area covers rows 0 to 30. Without
    // a label the height is 0, no point lies inside and nothing can be dragged.
    const int height = d->titleLabel ? geometryInFlyout(flyout, d->titleLabel).bottom() : 0;
    int width = flyout->width();
    // The area ends just before the first button: with the reset button at x 340 it covers columns
    // 0 to 339. When both buttons are shown, the reset button sets the limit.
    if (flyout->IsResetButtonVisible() && d->resetButton)
        width = geometryInFlyout(flyout, d->resetButton).left();
    else if (flyout->IsCloseButtonVisible() && d->closeButton)
        width = geometryInFlyout(flyout, d->closeButton).left();
    d->titleBar = QRect(QPoint(0, 0), QPoint(width - 1, height - 1));
}

bool MDialogBase::IsMouseOnTitleBar(const QPoint& pos)
{
    // Covers a mouse event that comes before the first measurement in showEvent(). The flyout must
    // exist, which eventFilter() checks before it gets here.
    if (d->titleBar.isNull())
        ComputeTitleBar();
    return d->titleBar.contains(pos);
}

void MDialogBase::showEvent(QShowEvent* /*event*/)
{
    if (!d->flyout)
        return;
    // Showing comes first, so that the flyout's layout has settled before the title row is
    // measured.
    d->flyout->show();
    ComputeTitleBar();
}

void MDialogBase::HandleMouseEvent(QWidget* watched, QMouseEvent* event)
{
    FlyoutBase* flyout = d->flyout;
    // Events of the title label carry label coordinates, while the title bar is kept in flyout
    // coordinates.
    const QPoint position = watched->mapTo(flyout, event->pos());
    const bool onTitleBar = IsMouseOnTitleBar(position);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (event->button() == Qt::LeftButton && onTitleBar) {
            d->dragging = true;
            // Global coordinates are needed because the dialog moves under the cursor, which would
            // shift local ones during the drag.
            d->dragOrigin = event->globalPos();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (event->button() == Qt::LeftButton) {
            d->dragging = false;
            flyout->setCursor(onTitleBar ? Qt::ArrowCursor : Qt::SizeAllCursor);
        }
        break;
    case QEvent::MouseMove:
        // A running drag keeps its cursor even when the pointer gets outside the title bar.
        flyout->setCursor(d->dragging || onTitleBar ? Qt::SizeAllCursor : Qt::ArrowCursor);
        if (!d->dragging)
            break;
        // The test is for the left button alone. It also ends a drag whose release was never seen,
        // as no button is then down.
        if (event->buttons() == Qt::LeftButton) {
            move(pos() + (event->globalPos() - d->dragOrigin));
            // With the origin at (500, 300) and the cursor at (512, 305) the dialog moves by (12,
            // 5), and the origin becomes (512, 305). The label may pass the same event on to the
            // flyout, which brings it here again; the offset is then (0, 0) and the dialog does
            // not move twice.
            d->dragOrigin = event->globalPos();
        } else {
            // Another button joined the drag: it stops here.
            d->dragging = false;
            flyout->setCursor(Qt::ArrowCursor);
        }
        break;
    default: break;
    }
}

bool MDialogBase::eventFilter(QObject* watched, QEvent* event)
{
    FlyoutBase* flyout = d->flyout;
    const QWidget* title = d->titleLabel;
    // Only the flyout and its title label steer the dialog; events of the watched buttons go
    // straight to the base class.
    if (flyout && (watched == flyout || (title && watched == title))) {
        switch (event->type()) {
        case QEvent::Resize:
            if (watched == flyout)
                resize(flyout->size());
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            HandleMouseEvent(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
            break;
        default: break;
        }
    }
    // Handled events are not swallowed here, so the flyout and the label still get them.
    return QDialog::eventFilter(watched, event);
}

} // namespace Kvl::UiBase
