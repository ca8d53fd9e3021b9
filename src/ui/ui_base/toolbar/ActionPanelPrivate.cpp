/*
 * Defines the state class's members; Reset is a do-nothing default for subclasses.
 */
#include <ui_base/toolbar/ActionPanelPrivate.h>

namespace Kvl::UiBase {

ActionPanelPrivate::ActionPanelPrivate() = default;

ActionPanelPrivate::~ActionPanelPrivate() = default;

void ActionPanelPrivate::Reset() {}

} // namespace Kvl::UiBase
