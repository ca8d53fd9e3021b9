/*
 * Builds the dialog from a generated form, keeps the form's widgets in the private object and
 * paints its own rounded frame. SetParams stores the width settings before it installs the pages
 * and adjusts the size last. Closing only hides the dialog, so it can be shown again, and both
 * changes are announced by VisibilityChanged.
 */
#include "ui_InfoDialogForm.h"

#include <ui_base/tooltip/InfoDialog.h>
#include <ui_base/tooltip/InfoDialogPrivate.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Kvl::UiBase {

// The overrides dereference pointers that SetupForm fills, so it has to run before Initialize.
InfoDialog::InfoDialog(QWidget* parent) : ATooltipEx(*new InfoDialogPrivate, parent)
{
    SetupForm();
    Initialize();
}

InfoDialog::~InfoDialog() = default;

InfoDialogPrivate* InfoDialog::d_func() const
{
    // The unchecked cast holds because the constructor hands the base an InfoDialogPrivate.
    return static_cast<InfoDialogPrivate*>(d_ptr);
}

void InfoDialog::SetupForm()
{
    // As in the help tooltip, the width rule and not the layout sizes the frame.
    Ui::InfoDialogForm form;
    // The form is only a set of pointers. The widgets are children of the dialog and outlive this
    // local.
    form.setupUi(this);
    InfoDialogPrivate* d = d_func();
    d->gridLayout = form.gridLayout;
    d->vlayoutAll = form.vlayout_all;
    d->vlayoutTop = form.vlayout_top;
    d->vlayoutExtended = form.vlayout_extended;
    d->titleLabel = form.label;
    d->closeButton = form.close_button;
    d->container = form.widget;
    d->containerLayout = form.gridLayout_2;
    d->verticalLayout = form.verticalLayout;
}

QLabel* InfoDialog::TitleLabel() const
{
    return d_func()->titleLabel;
}

QToolButton* InfoDialog::CloseButton() const
{
    return d_func()->closeButton;
}

// The name follows Qt's on_object_signal pattern, by which setupUi connects slots, so it must
// match the button's object name.
void InfoDialog::on_close_button_clicked()
{
    hide();
}

void InfoDialog::SetParams(const QString& title, const QString&, QStackedWidget* advanced, bool fixedMaxWidth,
                           int maxWidth, EWidgetExVisibility)
{
    InfoDialogPrivate* d = d_func();
    d->fixedMaxWidth = fixedMaxWidth;
    d->maxWidth = maxWidth;
    d->visibility = eWidgetExAlwaysShown;
    // The header would otherwise keep its placeholder text.
    d->titleLabel->setText(title);
    SetAdvancedWidget(advanced);
    if (AdvancedWidgets()) {
        // Comes before the sizing because a layout leaves hidden widgets out of its size hint.
        OnAdvancedWidgetVisibilityChange(true);
        adjustSize();
        SetWidth();
    }
    adjustSize();
}

bool InfoDialog::IsAdvancedWidgetVisible() const
{
    // Reports the fixed mode, not the container's state.
    return true;
}

void InfoDialog::SetHeightOnAdvancedWidgetHidden(int) {}

void InfoDialog::OnAdvancedWidgetVisibilityChange(bool visible)
{
    InfoDialogPrivate* d = d_func();
    d->vlayoutExtended->setEnabled(visible);
    d->container->setVisible(visible);
    if (!visible)
        return;
    ShowCurrentAdvancedPage(d->container, d->containerLayout);
}

int InfoDialog::GetAdvancedWidgetMargins() const
{
    const InfoDialogPrivate* d = d_func();
    return HorizontalMargins(d->gridLayout, d->containerLayout);
}

void InfoDialog::AddWidgetToLayout(QWidget* widget)
{
    d_func()->verticalLayout->addWidget(widget);
}

void InfoDialog::showEvent(QShowEvent* event)
{
    emit VisibilityChanged(true);
    QWidget::showEvent(event);
}

void InfoDialog::hideEvent(QHideEvent* event)
{
    emit VisibilityChanged(false);
    QWidget::hideEvent(event);
}

void InfoDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    QPainterPath path;
    // One pixel less each way keeps the outline inside: at 200 by 100 it runs along column 199 and
    // row 99.
    path.addRoundedRect(QRectF(rect().adjusted(0, 0, -1, -1)), 3, 3);
    painter.fillPath(path, Qt::white);
    painter.setPen(Qt::gray);
    painter.drawPath(path);
    painter.restore();
}

} // namespace Kvl::UiBase
