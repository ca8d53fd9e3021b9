/*
 * Builds the form from its generated layout, which it owns until the widget goes.
 */
#include "ui_TurntableFlyout.h"

#include <ui_toolkit/commands/display/TurntableFlyout.h>

namespace Kvl::UiToolkit {

TurntableFlyout::TurntableFlyout() : m_form(std::make_unique<Ui::TurntableFlyout>())
{
    m_form->setupUi(this);
}

TurntableFlyout::~TurntableFlyout() = default;

} // namespace Kvl::UiToolkit
