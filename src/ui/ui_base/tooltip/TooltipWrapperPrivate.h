/*
 * Adds the auto-hide delay to the base controller's data.
 */
#pragma once

#include <ui_base/tooltip/ATooltipObjectPrivate.h>

namespace Kvl::UiBase {

class KVL_UI_BASE_EXPORT TooltipWrapperPrivate : public ATooltipObjectPrivate {
public:
    // In milliseconds, so 20000 is 20 seconds.
    int autoHideTime = 20000;
};

} // namespace Kvl::UiBase
