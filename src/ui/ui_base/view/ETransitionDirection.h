#pragma once

#include <cstdint>

namespace Kvl::UiBase {

// How a presented page enters. The numbers cross library boundaries (sliding
// containers read them), so they are fixed and 32 bits wide.
enum ETransitionDirection : std::int32_t {
    ETransitionDirection_FromLeft = 0,
    ETransitionDirection_FromRight = 1,
    ETransitionDirection_FromTop = 2,
    ETransitionDirection_FromBottom = 3,
    // No transition: the value of a controller that is not presented.
    ETransitionDirection_None = 4
};

} // namespace Kvl::UiBase
