/*
 * Builds the bridge panel from its form; setupUi() must run first, as it creates the two buttons
 * handed to the base class.
 */
#include "BridgeToolFlyout.h"

#include "ui_BridgeToolFlyout.h"

namespace Kvl::AppEdit {

BridgeToolFlyout::BridgeToolFlyout(QWidget* parent)
    : FillButtonsPanel(parent), m_form(std::make_unique<Ui::BridgeToolFlyout>())
{
    m_form->setupUi(this);
    useFillButtons(m_form->flat_button, m_form->smooth_button);
}

BridgeToolFlyout::~BridgeToolFlyout() = default;

} // namespace Kvl::AppEdit
