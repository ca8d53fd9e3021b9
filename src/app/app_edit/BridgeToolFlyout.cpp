/*
 * Turns clicks on the two fill buttons into signals and switches both buttons together, so the
 * panel needs no knowledge of the command that does the filling.
 */
#include "BridgeToolFlyout.h"

#include "ButtonShadow.h"
#include "ui_BridgeToolFlyout.h"

namespace Kvl::AppEdit {

BridgeToolFlyout::BridgeToolFlyout(QWidget* parent) : QWidget(parent), m_form(std::make_unique<Ui::BridgeToolFlyout>())
{
    m_form->setupUi(this);
    AddButtonShadow(m_form->flat_button);
    AddButtonShadow(m_form->smooth_button);
}

BridgeToolFlyout::~BridgeToolFlyout() = default;

void BridgeToolFlyout::setFillEnabled(bool enabled)
{
    m_form->flat_button->setEnabled(enabled);
    m_form->smooth_button->setEnabled(enabled);
}

bool BridgeToolFlyout::fillEnabled() const
{
    return m_form->flat_button->isEnabled() && m_form->smooth_button->isEnabled();
}

// Connected by its name through setupUi, so renaming the button or this slot breaks the link.
void BridgeToolFlyout::on_flat_button_clicked()
{
    emit FlatFill();
}

void BridgeToolFlyout::on_smooth_button_clicked()
{
    emit SmoothFill();
}

} // namespace Kvl::AppEdit
