#pragma once

#include <Qt>

#include <cstdint>

namespace Kvl::UiBase {

// The mouse button whose input a tool stack's tools receive. The values are
// Qt's mouse-button values, so an event's button converts directly.
enum EToolActivationButton : std::int32_t {
    EToolActivationButton_Wheel = Qt::NoButton,
    EToolActivationButton_Left = Qt::LeftButton,
    EToolActivationButton_Right = Qt::RightButton,
    EToolActivationButton_Middle = Qt::MiddleButton
};

} // namespace Kvl::UiBase
