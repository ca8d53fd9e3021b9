#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/animation/ATransitAnim.h>

namespace Kvl::UiToolkit {

// Reveals the new picture from the item's top-left corner: the revealed
// rectangle grows with the elapsed time until it covers the item.
class KVL_UI_TOOLKIT_EXPORT LeftTopAnim : public ATransitAnim {
    Q_OBJECT

public:
    LeftTopAnim();

protected:
    void CreateMask() override;
};

} // namespace Kvl::UiToolkit
