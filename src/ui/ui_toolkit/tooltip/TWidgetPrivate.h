#pragma once

#include <ui_toolkit/tooltip/TooltipState.h>

namespace Kvl::UiToolkit {

class KVL_UI_TOOLKIT_EXPORT TWidgetPrivate : public TooltipState {
public:
    ~TWidgetPrivate() override;
};

} // namespace Kvl::UiToolkit
