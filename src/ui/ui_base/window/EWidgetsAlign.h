#pragma once

namespace Kvl::UiBase {

// How a popup is aligned along the side of its reference that it was placed on.
enum EWidgetsAlign {
    eWidgetsAlignStart = 0,  // left or top edges together
    eWidgetsAlignCenter = 1, // centred on the reference
    eWidgetsAlignEnd = 2     // right or bottom edges together
};

} // namespace Kvl::UiBase
