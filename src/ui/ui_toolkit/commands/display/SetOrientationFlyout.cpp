/*
 * Turns three button clicks into one signal that carries an axis number, and hiding into a close
 * signal. The form knows no camera or command; whoever connects to its signals does the turning.
 * The on_..._clicked slots are tied to their buttons by name in setupUi, so renaming a button or a
 * slot breaks the link without a compile error.
 */
#include "ui_SetOrientationFlyout.h"

#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/SetOrientationFlyout.h>

namespace Kvl::UiToolkit {

namespace {

constexpr int kVerticalAxis = 0;
constexpr int kHorizontalAxis = 1;
constexpr int kViewAxis = 2;

} // namespace

SetOrientationFlyout::SetOrientationFlyout() : m_form(std::make_unique<Ui::SetOrientationFlyout>())
{
    // Creates the buttons; the icon lines below need them.
    m_form->setupUi(this);
    Kvl::UiBase::QtUiToolkit& toolkit = Kvl::UiBase::QtUiToolkit::Instance();
    m_form->rotateAlongUp_button->setIcon(toolkit.CreateIcon(QStringLiteral("tp_quadrel_rotateaxis")));
    m_form->rotateAlongRight_button->setIcon(toolkit.CreateIcon(QStringLiteral("tp_quadrel_rotatehorizontal")));
    m_form->rotateAlongFront_button->setIcon(toolkit.CreateIcon(QStringLiteral("tp_quadrel_viewaxis")));
}

SetOrientationFlyout::~SetOrientationFlyout() = default;

void SetOrientationFlyout::on_rotateAlongUp_button_clicked()
{
    emit RotateAlongAxis(kVerticalAxis);
}

void SetOrientationFlyout::on_rotateAlongRight_button_clicked()
{
    emit RotateAlongAxis(kHorizontalAxis);
}

void SetOrientationFlyout::on_rotateAlongFront_button_clicked()
{
    emit RotateAlongAxis(kViewAxis);
}

void SetOrientationFlyout::hideEvent(QHideEvent* event)
{
    emit CloseFlyout();
    QWidget::hideEvent(event);
}

} // namespace Kvl::UiToolkit
