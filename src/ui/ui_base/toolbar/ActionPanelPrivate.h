#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/toolbar/ToolBarPrivate.h>

namespace Kvl::UiBase {

// State of an ActionPanel beyond the toolbar's: none yet. Subclasses of the
// panel derive their own state from it.
class KVL_UI_BASE_EXPORT ActionPanelPrivate : public ToolBarPrivate {
public:
    ActionPanelPrivate();
    ~ActionPanelPrivate() override;

    ActionPanelPrivate(const ActionPanelPrivate&) = delete;
    ActionPanelPrivate& operator=(const ActionPanelPrivate&) = delete;

    // Returns the panel's own state to its defaults.
    virtual void Reset();
};

} // namespace Kvl::UiBase
