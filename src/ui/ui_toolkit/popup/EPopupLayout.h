#pragma once

namespace Kvl::UiToolkit {

// How a popup draws its outline around the content.
enum EPopupLayout {
    EPopupLayout_Plain = 0,   // the content's rectangle
    EPopupLayout_Arrow = 1,   // with margins and an arrow triangle at corner positions
    EPopupLayout_RingItem = 2 // with a circular cut-out next to a ring-menu item
};

} // namespace Kvl::UiToolkit
