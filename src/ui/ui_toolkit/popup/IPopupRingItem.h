#pragma once

#include <QRect>
#include <QRectF>

namespace Kvl::UiToolkit {

// What a popup in the ring layout needs of the ring-menu item it stands
// beside; the ring-menu item widget implements it.
class IPopupRingItem {
public:
    virtual ~IPopupRingItem() = default;

    // Its width is the ring's diameter.
    virtual QRect VirtualBounds() const = 0;
    // In the item's own coordinates; its centre is the ring's centre.
    virtual QRectF ActualBounds() const = 0;
};

} // namespace Kvl::UiToolkit
