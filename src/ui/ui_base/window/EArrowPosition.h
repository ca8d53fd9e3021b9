#pragma once

// Where a popup stands beside the point it refers to, and so where its arrow
// points. Values travel as plain integers (ring items store them).
namespace Kvl::UiBase {

enum EArrowPosition {
    EArrowPosition_None = 0,       // the popup chooses the side by itself
    EArrowPosition_Below = 1,      // below, horizontally centred
    EArrowPosition_Above = 2,      // above, horizontally centred
    EArrowPosition_Right = 3,      // right, vertically centred
    EArrowPosition_Left = 4,       // left, vertically centred
    EArrowPosition_BelowRight = 5, // the popup's top-left corner at the point
    EArrowPosition_BelowLeft = 6,  // top-right corner at the point
    EArrowPosition_AboveLeft = 7,  // bottom-right corner at the point
    EArrowPosition_AboveRight = 8  // bottom-left corner at the point
};

} // namespace Kvl::UiBase
