#pragma once

#include <QMetaType>

namespace Kvl::UiBase {

// A side of a popup's reference: where the popup lies relative to it.
enum EDirection {
    eDirectionLeft = 0,
    eDirectionAbove = 1,
    eDirectionRight = 2,
    eDirectionBelow = 3,
    eDirectionNone = 4 // no side; placement priority lists never keep it
};

} // namespace Kvl::UiBase

// Registered under "Kvl::UiBase::EDirection" so that it travels in variants and
// dynamic properties ("direction_to" of docked panels).
Q_DECLARE_METATYPE(Kvl::UiBase::EDirection)
