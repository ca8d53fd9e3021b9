/*
 * Assembles a flyout from a title row, a main panel, an optional advanced panel, an Apply/Cancel
 * row and optional info parts, and runs its show, hide, busy and placement behaviour. Both
 * constructors end up in BuildCommon, which records the designed spacer sizes and margins before
 * anything is folded away; later visibility changes rely on those records and then call
 * adjustSize(). Button clicks mostly become signals, and the receiver does the actual work. A
 * position stored by SetReferencePoint takes effect when the flyout is next shown.
 */
#include "ui_FlyoutBaseForm.h"

#include <common_res/String.h>
#include <common_res/Styles.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/flyout/FlyoutBasePrivate.h>
#include <ui_base/panel/InfoPanel.h>
#include <ui_base/tool/CursorImage.h>
#include <ui_base/tooltip/InfoDialog.h>
#include <ui_base/window/UiUtils.h>

#include <QDialog>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebView>
#include <QtDebug>

#include <memory>

namespace Kvl::UiBase {

namespace {

// Position in the form's mainLayout at which the advanced panel is inserted. It depends on the
// order of the items in the form, so adding or removing an item ahead of it means changing this
// number.
const int kAdvancedPanelIndex = 10;
const int kInfoWidgetGap = 5;
const qreal kShadowBlurRadius = 5.0;

// setProperty() wants a char pointer. The temporary byte array behind it lives until the end of
// the full statement, so the pointer is valid during the call.
void markAsFlyout(QWidget* widget)
{
    widget->setProperty(Kvl::Resource::String::WIDGET_PROPERTY_ISFLYOUT.toLatin1().constData(), true);
}

// Answers true when the panel is missing, which tells the factory to stop and return null.
bool warnOnNullPanel(QWidget* mainPanel)
{
    if (mainPanel)
        return false;
    qWarning("A flyout cannot be made without a main panel.");
    return true;
}

// A placeholder keeps the flyout usable when it is built without a panel.
QWidget* panelOrPlaceholder(QWidget* mainPanel, QWidget* flyout)
{
    if (mainPanel)
        return mainPanel;
    qWarning("main panel cannot be null.");
    // Reached when a constructor runs without a main panel, since the factories return before
    // that. The flyout is the parent and deletes the placeholder.
    return new QWidget(flyout);
}

} // namespace

// Returns null, after a warning, when there is no main panel. In that case the advanced panel has
// not been touched and still belongs to the caller.
FlyoutBase* FlyoutBase::Create(const QString& title, QWidget* mainPanel, QWidget* advancedPanel, bool closeVisible,
                               bool cancelVisible, bool applyVisible, bool resetVisible, QWidget* parent)
{
    if (warnOnNullPanel(mainPanel))
        return nullptr;
    return new FlyoutBase(title, mainPanel, advancedPanel, closeVisible, cancelVisible, applyVisible, resetVisible,
                          parent);
}

FlyoutBase* FlyoutBase::CreateWithInfo(QWidget* parent, const QString& title, QWidget* mainPanel,
                                       const QString& infoText, bool closeVisible, bool cancelVisible,
                                       bool applyVisible, bool resetVisible, QWidget* advancedPanel)
{
    if (warnOnNullPanel(mainPanel))
        return nullptr;
    return new FlyoutBase(parent, title, mainPanel, infoText, closeVisible, cancelVisible, applyVisible, resetVisible,
                          advancedPanel);
}

FlyoutBase::FlyoutBase(const QString& title, QWidget* mainPanel, QWidget* advancedPanel, bool closeVisible,
                       bool cancelVisible, bool applyVisible, bool resetVisible, QWidget* parent)
    : QWidget(parent), d(std::make_unique<FlyoutBasePrivate>())
{
    setFocusPolicy(Qt::StrongFocus);
    markAsFlyout(this);
    d->ui->setupUi(this);
    const Kvl::Resource::Styles& styles = Kvl::Resource::Styles::Instance();
    // The first arg() fills the lowest numbered place marker of the style text and the second the
    // next one, so the normal picture has to come before the hover picture.
    d->ui->close_button->setStyleSheet(styles.ToolButtonSystemClose()
                                           .arg(QStringLiteral(":/resources/images/sys_close_18.png"))
                                           .arg(QStringLiteral(":/resources/images/sys_close_hover_18.png")));
    if (resetVisible) {
        d->ui->reset_button->setStyleSheet(styles.ToolButtonSystem()
                                               .arg(QStringLiteral(":/resources/images/sys_reset.png"))
                                               .arg(QStringLiteral(":/resources/images/sys_reset_hover.png")));
    }
    BuildCommon(title, panelOrPlaceholder(mainPanel, this), advancedPanel, closeVisible, cancelVisible, applyVisible,
                resetVisible);
}

FlyoutBase::FlyoutBase(QWidget* parent, const QString& title, QWidget* mainPanel, const QString& infoText,
                       bool closeVisible, bool cancelVisible, bool applyVisible, bool resetVisible,
                       QWidget* advancedPanel)
    : QWidget(parent), d(std::make_unique<FlyoutBasePrivate>())
{
    d->ui->setupUi(this);
    d->ui->close_button->setStyleSheet(Kvl::Resource::Styles::Instance()
                                           .ToolButtonSystemClose()
                                           .arg(QStringLiteral(":/resources/images/sys_close_18.png"))
                                           .arg(QStringLiteral(":/resources/images/sys_close_hover_18.png")));
    BuildCommon(title, panelOrPlaceholder(mainPanel, this), advancedPanel, closeVisible, cancelVisible, applyVisible,
                resetVisible);
    // With an empty text no info panel is made and ipanel stays hidden, as BuildCommon left it.
    if (!infoText.isEmpty()) {
        d->ui->ipanel->show();
        // The strip has no heading of its own; the flyout's title names it.
        CreateInfoPanel(title, infoText);
        // The argument means "collapse": the info panel starts closed and on_ibutton_clicked opens
        // it.
        SetInfoPanel(true);
    }
    // Comes last because the walk marks just the widgets that exist at that moment, and the panels
    // and the info panel have to be among them.
    SetFlyoutPropertyForAllChildWidgets(this);
}

// Defined in this file, where FlyoutBasePrivate is a complete type, as the unique_ptr needs in
// order to delete it.
FlyoutBase::~FlyoutBase() = default;

// Shared part of both constructors, to be run after setupUi(). Its order matters: sizes and
// margins are saved first, then the button flags are set, then the buttons are shown or hidden,
// and the panels go in after that.
void FlyoutBase::BuildCommon(const QString& title, QWidget* mainPanel, QWidget* advancedPanel, bool closeVisible,
                             bool cancelVisible, bool applyVisible, bool resetVisible)
{
    Ui::FlyoutBaseForm& ui = *d->ui;
    // Must run before the first SetButtonVisible call. That call can fold spacers to 0 x 0, and
    // the map would then record zero as their designed size.
    PrepareSpacerItemGeometryMap();
    ui.info_button->hide();
    ui.ipanel->hide();
    // ApplyButtonRule works out the bottom margin from these saved values, so they have to be read
    // before it changes the layout's margins.
    layout()->getContentsMargins(&d->savedLeft, &d->savedTop, &d->savedRight, &d->savedBottom);
    d->collapsePixmap = CursorImage::pixmap(QStringLiteral(":/resources/images/sys_panel_collapse.png"));
    d->expandPixmap = CursorImage::pixmap(QStringLiteral(":/resources/images/sys_panel_expand.png"));

    d->mainPanel = mainPanel;
    d->advancedPanel = advancedPanel;
    // Both flags are set before either button is touched, because SetButtonVisible ends in
    // ApplyButtonRule, which looks at the two together.
    d->cancelVisible = cancelVisible;
    d->applyVisible = applyVisible;
    SetButtonVisible(ui.cancel_button, cancelVisible);
    SetButtonVisible(ui.apply_button, applyVisible);
    SetCloseButtonVisible(closeVisible);
    SetResetButtonVisible(resetVisible);

    // Adding the panel to the layout makes it a child within the flyout, which then deletes it.
    ui.mainPanelHolderLayout->addWidget(mainPanel);
    mainPanel->adjustSize();
    if (advancedPanel) {
        advancedPanel->setParent(this);
        ui.mainLayout->insertWidget(kAdvancedPanelIndex, advancedPanel);
    }
    SetTitle(title);

    if (advancedPanel) {
        // An explicit hide is what isHidden() reports later, so the first click on the advanced
        // button opens the panel.
        advancedPanel->hide();
    } else {
        // Without an advanced panel its button, label and spacer go away too, so no empty row
        // remains.
        ui.advanced_button->hide();
        ui.advancedLabel->hide();
        SetSpacerVirtualVisibility(ui.afterAdvancedSpacer, false);
        adjustSize();
    }
    ui.advanced_button->setIcon(QIcon(d->expandPixmap));
    // Needed even without an advanced panel: it folds the spacers around the panel's place and
    // hides the line above the buttons.
    SetAdvancedPanel(false);
}

QString FlyoutBase::Title() const
{
    return d->ui->title->text();
}

void FlyoutBase::SetTitle(const QString& title)
{
    d->ui->title->setText(title);
    setWindowTitle(title);
}

QWidget* FlyoutBase::MainPanel() const
{
    return d->mainPanel;
}

QWidget* FlyoutBase::AdvancedPanel() const
{
    return d->advancedPanel;
}

// Returns the widget last given to EnableInfoButton. It need not be an InfoDialog, which is why
// SetBounds checks its type.
QWidget* FlyoutBase::InfoDialog() const
{
    return d->infoWidget.data();
}

QToolButton* FlyoutBase::ToolButton() const
{
    return d->toolButton.data();
}

void FlyoutBase::SetToolButton(QToolButton* button)
{
    d->toolButton = button;
}

void FlyoutBase::SetCloseButtonVisible(bool visible)
{
    // The wish is kept in a flag because isVisible() on the button answers false while the flyout
    // itself is not shown. OnEnterBusyMode reads this flag as well.
    d->closeVisible = visible;
    d->ui->close_button->setVisible(visible);
}

bool FlyoutBase::IsCloseButtonVisible() const
{
    return d->closeVisible;
}

void FlyoutBase::SetResetButtonVisible(bool visible)
{
    d->resetVisible = visible;
    d->ui->reset_button->setVisible(visible);
}

bool FlyoutBase::IsResetButtonVisible() const
{
    return d->resetVisible;
}

void FlyoutBase::SetCancelButtonVisible(bool visible)
{
    // Set the flag before the call: ApplyButtonRule, run at its end, decides from the flags
    // whether the button row is there.
    d->cancelVisible = visible;
    SetButtonVisible(d->ui->cancel_button, visible);
}

void FlyoutBase::SetApplyButtonVisible(bool visible)
{
    d->applyVisible = visible;
    SetButtonVisible(d->ui->apply_button, visible);
}

void FlyoutBase::SetCancelButtonText(const QString& text)
{
    d->ui->cancel_button->setText(text);
}

void FlyoutBase::SetApplyButtonText(const QString& text)
{
    d->ui->apply_button->setText(text);
}

void FlyoutBase::SetApplyButtonEnabled(bool enabled)
{
    d->ui->apply_button->setEnabled(enabled);
}

// In toggle mode the Apply button also serves as Cancel while a command runs. The separate Cancel
// button is hidden, but its text is still used as the label Apply takes on.
void FlyoutBase::SetToggleApplyButtonEnabled(bool enabled)
{
    d->toggleApply = enabled;
    SetCancelButtonVisible(false);
}

void FlyoutBase::on_close_button_clicked()
{
    CloseMe();
}

// Visibility is read before hide(), as it would be false afterwards. CloseFlyout is thus sent only
// when a visible flyout closes, and a repeated call sends nothing.
void FlyoutBase::CloseMe()
{
    const bool wasVisible = isVisible();
    hide();
    if (wasVisible)
        emit CloseFlyout();
}

void FlyoutBase::on_reset_button_clicked()
{
    emit ResetValues();
}

// Hides the flyout before telling the listeners and sends CancelChanges, not CloseFlyout.
void FlyoutBase::on_cancel_button_clicked()
{
    hide();
    emit CancelChanges();
}

void FlyoutBase::on_apply_button_clicked()
{
    QPushButton* apply = d->ui->apply_button;
    // The label tells which role the button has. With the texts "Apply" and "Cancel", a click
    // while it reads "Cancel" cancels and a click while it reads "Apply" applies. The two texts
    // must therefore differ, and neither should be changed during busy mode.
    if (d->toggleApply && apply->text() == d->ui->cancel_button->text()) {
        // Blocks a second cancel request until OnExitBusyMode enables the button again. The flyout
        // stays open here, unlike after a click on the real Cancel button.
        apply->setEnabled(false);
        emit CancelChanges();
        return;
    }
    emit ApplyChanges();
}

void FlyoutBase::on_advanced_button_clicked()
{
    // isHidden() reports the panel's own state, even while the flyout is not on screen;
    // isVisible() would not.
    if (d->advancedPanel)
        SetAdvancedPanel(d->advancedPanel->isHidden());
}

void FlyoutBase::SetAdvancedPanel(bool visible)
{
    Ui::FlyoutBaseForm& ui = *d->ui;
    // The line and the lower spacer separate the panel from the button row, so they need both.
    // With the panel open but neither Apply nor Cancel wanted, just the spacer above the panel is
    // unfolded.
    const bool buttons = ApplyOrCancelVisible();
    ui.advanced_button->setIcon(QIcon(visible ? d->collapsePixmap : d->expandPixmap));
    if (d->advancedPanel)
        d->advancedPanel->setVisible(visible);
    ui.aboveButtonLine->setVisible(visible && buttons);
    SetSpacerVirtualVisibility(ui.aboveAdvancedPanelSpacer, visible);
    SetSpacerVirtualVisibility(ui.belowAdvancedPanelSpacer, visible && buttons);
    adjustSize();
}

void FlyoutBase::on_info_button_clicked()
{
    if (d->infoWidget)
        d->infoWidget->setVisible(d->infoWidget->isHidden());
}

void FlyoutBase::on_ibutton_clicked()
{
    // SetInfoPanel takes "collapse", so a panel that is showing passes true and gets closed.
    if (d->infoPanel)
        SetInfoPanel(!d->infoPanel->isHidden());
}

// Locks the wanted buttons while a command runs; in toggle mode Apply stays enabled and becomes
// the way to cancel. Pair each call with OnExitBusyMode: a second entry in a row would save the
// Cancel label as the Apply text.
void FlyoutBase::OnEnterBusyMode()
{
    Ui::FlyoutBaseForm& ui = *d->ui;
    if (d->closeVisible)
        ui.close_button->setEnabled(false);
    // Resetting the inputs a command is working on would pull them from under it.
    if (d->resetVisible)
        ui.reset_button->setEnabled(false);
    if (d->cancelVisible)
        ui.cancel_button->setEnabled(false);
    if (d->applyVisible) {
        if (d->toggleApply) {
            d->savedApplyText = ui.apply_button->text();
            ui.apply_button->setText(ui.cancel_button->text());
        } else {
            ui.apply_button->setEnabled(false);
        }
    }
    emit EnterBusyMode();
}

// Enables the buttons without regard to their state before busy mode. An owner that wants Apply
// disabled has to say so again, for example on ExitBusyMode, which is sent last.
void FlyoutBase::OnExitBusyMode()
{
    Ui::FlyoutBaseForm& ui = *d->ui;
    ui.close_button->setEnabled(true);
    ui.reset_button->setEnabled(true);
    ui.cancel_button->setEnabled(true);
    // The saved text is put back only if the button still carries the Cancel label, so an Apply
    // text set in the meantime survives.
    if (d->toggleApply && ui.apply_button->text() == ui.cancel_button->text())
        ui.apply_button->setText(d->savedApplyText);
    ui.apply_button->setEnabled(true);
    emit ExitBusyMode();
}

bool FlyoutBase::ApplyOrCancelVisible() const
{
    return d->applyVisible || d->cancelVisible;
}

void FlyoutBase::SetButtonVisible(QPushButton* button, bool visible)
{
    if (visible) {
        // The cast gives null when the button has no effect yet. An existing shadow is reused, so
        // showing a button twice does not build a second one.
        auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(button->graphicsEffect());
        if (!shadow) {
            SetShadow(shadow);
            button->setGraphicsEffect(shadow);
        }
        button->show();
    } else {
        // The button owns its effect and Qt deletes it here. No pointer to the shadow may be kept;
        // the next show creates a new one.
        button->setGraphicsEffect(nullptr);
        button->hide();
    }
    ApplyButtonRule();
}

// Fits the frame to the presence of the button row: with at least one of Apply and Cancel wanted,
// the line and both spacers are there, otherwise they are folded.
void FlyoutBase::ApplyButtonRule()
{
    Ui::FlyoutBaseForm& ui = *d->ui;
    const bool buttons = ApplyOrCancelVisible();
    ui.advancedLine->setVisible(buttons);
    SetSpacerVirtualVisibility(ui.aboveButtonsSpacer, buttons);
    SetSpacerVirtualVisibility(ui.belowButtonsSpacer, buttons);
    // Without buttons one row spacing is taken off the bottom margin. A saved margin of 9 and a
    // spacing of 6 give 3; a margin of 4 would give -2 and is held at 0. Starting from the saved
    // margin keeps repeated calls from shrinking it further.
    const int bottomCut = buttons ? 0 : ui.gridLayout->verticalSpacing();
    layout()->setContentsMargins(d->savedLeft, d->savedTop, d->savedRight, qMax(0, d->savedBottom - bottomCut));
    adjustSize();
}

// Takes the pointer by reference and fills it if it is null, so the caller can hand the new effect
// to a button, which then owns it. The zero offset spreads the shadow evenly on all sides.
void FlyoutBase::SetShadow(QGraphicsDropShadowEffect*& effect)
{
    if (!effect)
        effect = new QGraphicsDropShadowEffect(this);
    effect->setEnabled(true);
    effect->setBlurRadius(kShadowBlurRadius);
    effect->setOffset(0);
}

void FlyoutBase::PrepareSpacerItemGeometryMap()
{
    AddSpacerItemToGeometryMap(d->ui->aboveAdvancedPanelSpacer);
    AddSpacerItemToGeometryMap(d->ui->belowAdvancedPanelSpacer);
    AddSpacerItemToGeometryMap(d->ui->aboveButtonsSpacer);
    AddSpacerItemToGeometryMap(d->ui->belowButtonsSpacer);
    // Folded with the advanced row when there is no advanced panel; restoring
    // it needs its designed size as well.
    AddSpacerItemToGeometryMap(d->ui->afterAdvancedSpacer);
}

// Records the spacer's present size as its designed one. A later call for a folded spacer would
// overwrite the entry with 0 x 0, and it could not be unfolded again.
void FlyoutBase::AddSpacerItemToGeometryMap(QSpacerItem* spacer)
{
    if (spacer)
        d->spacerSizes.insert(spacer, spacer->sizeHint());
}

// A spacer has no visibility of its own, so hiding means size 0 x 0 and showing means the recorded
// size. One designed as 20 x 9 goes to 0 x 0 and back to 20 x 9. A spacer that was not recorded
// keeps its current size when shown.
void FlyoutBase::SetSpacerVirtualVisibility(QSpacerItem* spacer, bool visible)
{
    if (!spacer)
        return;
    const QSize size = visible ? d->spacerSizes.value(spacer, spacer->sizeHint()) : QSize(0, 0);
    spacer->changeSize(size.width(), size.height(), QSizePolicy::Fixed, QSizePolicy::Fixed);
    // changeSize() does not tell the layout; without this the old geometry would stay in use.
    d->ui->mainLayout->invalidate();
}

// Compares item pointers among the direct entries of mainLayout. Items inside nested layouts are
// not found and give -1.
int FlyoutBase::FindItemIndexInLayout(QLayoutItem* item) const
{
    QVBoxLayout* mainLayout = d->ui->mainLayout;
    for (int i = 0; i < mainLayout->count(); ++i) {
        if (mainLayout->itemAt(i) == item)
            return i;
    }
    return -1;
}

QLabel* FlyoutBase::GetTitleLabel() const
{
    return d->ui->title;
}

QToolButton* FlyoutBase::GetResetButton() const
{
    return d->ui->reset_button;
}

QToolButton* FlyoutBase::GetCloseButton() const
{
    return d->ui->close_button;
}

// The drag area runs from the top left corner to the leftmost button considered: the reset button
// if shown, else the close button, else the full width.
QRect FlyoutBase::GetTitleRegionForMoving() const
{
    const Ui::FlyoutBaseForm& ui = *d->ui;
    int right = width();
    if (!ui.reset_button->isHidden())
        right = ui.reset_button->geometry().left();
    else if (!ui.close_button->isHidden())
        right = ui.close_button->geometry().left();
    const int bottom = ui.title->geometry().bottom() - 1;
    // A QRect made from two points includes both corners, hence right - 1. With the reset button
    // starting at x = 250 the area covers x 0 to 249 and leaves the button clickable.
    return QRect(QPoint(0, 0), QPoint(right - 1, bottom));
}

void FlyoutBase::CreateInfoPanel(const QString& title, const QString& text)
{
    // The panel is made once; later calls only refresh its width and contents. Whether it shows is
    // up to SetInfoPanel.
    if (!d->infoPanel) {
        d->infoPanel = new InfoPanel(this);
        d->infoPanel->setFocusPolicy(Qt::NoFocus);
        d->ui->mainLayout->addWidget(d->infoPanel);
    }
    // The width left for the panel is the flyout's less the side margins of both layouts: 300 with
    // outer margins of 9 and inner ones of 0 gives 282. It uses the current width, so the flyout
    // should have been sized before.
    int outerLeft = 0, outerRight = 0, innerLeft = 0, innerRight = 0, unused = 0;
    layout()->getContentsMargins(&outerLeft, &unused, &outerRight, &unused);
    d->ui->mainLayout->getContentsMargins(&innerLeft, &unused, &innerRight, &unused);
    // SetWidth fixes the panel and its content view alike.
    d->infoPanel->SetWidth(width() - outerLeft - outerRight - innerLeft - innerRight);
    d->infoPanel->SetContents(title, text);
}

void FlyoutBase::SetInfoPanel(bool collapse)
{
    if (!d->infoPanel)
        return;
    d->infoPanel->setVisible(!collapse);
    if (!collapse)
        d->infoPanel->SetContentHeight(0);
    // Has to precede the area computation, which reads the view's position and the flyout's width.
    adjustSize();
    QWebView& view = d->infoPanel->WebView();
    QRect area(view.mapTo(this, QPoint(0, 0)), view.size());
    // Stretches the view's area into a band across the whole flyout. The right edge of a QRect is
    // inclusive, so a width of 300 ends at 299.
    area.setLeft(0);
    area.setRight(width() - 1);
    emit SetPartialBackgroundColor(!collapse, area, QColor(Qt::white));
}

// Shows or hides the info button and, if a widget is given, makes it the info widget. A null
// widget leaves the earlier one in place. The new widget is hidden first, so the first click on
// the button opens it.
void FlyoutBase::EnableInfoButton(bool enable, QWidget* widget)
{
    d->ui->info_button->setVisible(enable);
    adjustSize();
    if (!widget)
        return;
    d->infoWidget = widget;
    widget->hide();
    AddSubWidget(widget, eDirectionBelow);
    if (auto* dialog = qobject_cast<Kvl::UiBase::InfoDialog*>(widget)) {
        if (enable) {
            // The unique connection keeps repeated enabling from delivering the signal several
            // times. Other widget types lack VisibilityChanged and are not connected.
            connect(dialog, &Kvl::UiBase::InfoDialog::VisibilityChanged, this, &FlyoutBase::SubWidgetVisibilityChanged,
                    Qt::UniqueConnection);
        } else {
            disconnect(dialog, &Kvl::UiBase::InfoDialog::VisibilityChanged, this,
                       &FlyoutBase::SubWidgetVisibilityChanged);
        }
    }
}

void FlyoutBase::SetBounds(const QRect& flyoutRect, const QRect& subRect)
{
    auto* dialog = qobject_cast<Kvl::UiBase::InfoDialog*>(d->infoWidget.data());
    if (!dialog)
        return;
    // subRect is relative to the flyout's bottom left corner. With the flyout's left at 100 and
    // bottom at 399, a subRect at (0, 5) puts the dialog at (100, 404).
    dialog->move(flyoutRect.left() + subRect.left(), flyoutRect.bottom() + subRect.top());
    dialog->SetMaxWidthForAllAdvancedWidgets(subRect.width());
}

void FlyoutBase::SetInfoWidgetPos()
{
    QWidget* info = d->infoWidget.data();
    if (!info)
        return;
    // The place is just under the flyout: at a height of 200 it is local y = 205. It goes through
    // global coordinates because the info widget may have a different parent, or none, in which
    // case the global point is used directly.
    QPoint position = mapToGlobal(QPoint(0, height() + kInfoWidgetGap));
    if (QWidget* parent = info->parentWidget())
        position = parent->mapFromGlobal(position);
    info->move(position);
}

void FlyoutBase::AddSubWidget(QWidget* widget, EDirection direction)
{
    if (!widget)
        return;
    // Set before the duplicate check, so adding a listed widget again still updates its direction.
    setDirectionTo(widget, direction);
    QList<QWidget*> subWidgets = getSubWidgets(this);
    if (subWidgets.contains(widget))
        return;
    // The list is a local copy and has no effect until it is written back with setSubWidgets.
    subWidgets.append(widget);
    setSubWidgets(this, subWidgets);
}

void FlyoutBase::RemoveSubWidget(QWidget* widget)
{
    if (!widget)
        return;
    QList<QWidget*> subWidgets = getSubWidgets(this);
    if (subWidgets.removeAll(widget) > 0)
        setSubWidgets(this, subWidgets);
}

// Remembers where the flyout should appear. The point is stored in the reference widget's
// coordinates, so it follows that widget if it moves. Without a widget the parent is used; with
// neither, GetPositionOnReferencePoint finds no position and showEvent moves nothing.
void FlyoutBase::SetReferencePoint(const QPoint& globalPoint, QWidget* widget, const QPoint& offset)
{
    QWidget* reference = widget ? widget : parentWidget();
    d->referenceWidget = reference;
    d->referencePoint = reference ? reference->mapFromGlobal(globalPoint) : globalPoint;
    d->referenceOffset = offset;
    d->hasReferencePoint = true;
}

// Works out the top left corner in the reference widget's coordinates from the flyout's current
// size. On false the output argument is left as it was.
bool FlyoutBase::GetPositionOnReferencePoint(QPoint& position) const
{
    QWidget* reference = d->referenceWidget.data();
    if (!d->hasReferencePoint || !reference)
        return false;
    const QPoint& point = d->referencePoint;
    const QPoint& offset = d->referenceOffset;
    int x = point.x() + offset.x();
    // Flips to the other side of the point when the flyout would reach the reference's right edge.
    // With a point at 600, offset 10, width 300 and a reference 800 wide, 610 + 300 is too far, so
    // x becomes 600 - 10 - 300 = 290. The vertical case works the same way.
    if (x + width() >= reference->width())
        x = point.x() - offset.x() - width();
    int y = point.y() + offset.y();
    if (y + height() >= reference->height())
        y = point.y() - offset.y() - height();
    position = QPoint(x, y);
    return true;
}

// Walks down through direct children and marks each widget after its descendants. Widgets added
// later are not marked until it is called again.
void FlyoutBase::SetFlyoutPropertyForAllChildWidgets(QWidget* widget)
{
    if (!widget)
        return;
    for (QWidget* child : widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        SetFlyoutPropertyForAllChildWidgets(child);
    markAsFlyout(widget);
}

void FlyoutBase::keyReleaseEvent(QKeyEvent* event)
{
    QWidget::keyReleaseEvent(event);
}

void FlyoutBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit FlyoutResized();
}

void FlyoutBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    d->mainPanel->show();
    // The size must be final before the position is computed, since the flip at the reference's
    // edges depends on width and height.
    adjustSize();
    QPoint position;
    if (GetPositionOnReferencePoint(position)) {
        QWidget* parent = parentWidget();
        // With a parent, it is the parent that moves and the flyout travels inside it. A dialog is
        // placed in screen coordinates, so the position is mapped from the reference widget first;
        // that pointer is set, or no position would have been found.
        if (!parent)
            move(position);
        else if (qobject_cast<QDialog*>(parent))
            parent->move(d->referenceWidget->mapToGlobal(position));
        else
            parent->move(position);
    }
    // A field its content focused as it showed keeps the keyboard; else the
    // frame takes it, away from the view's shortcuts.
    QWidget* field = focusWidget();
    // focusWidget() also names a child that asked for focus before the window became active.
    // isAncestorOf() is false for the flyout itself, so that case ends in the else branch.
    if (field != nullptr && isAncestorOf(field))
        field->setFocus();
    else
        setFocus();
}

void FlyoutBase::hideEvent(QHideEvent* event)
{
    // The info widget need not be a child of the flyout, so it would not reliably disappear along
    // with it.
    if (d->infoWidget && d->infoWidget->isVisible())
        d->infoWidget->hide();
    QWidget::hideEvent(event);
}

} // namespace Kvl::UiBase
