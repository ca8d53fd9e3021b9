#pragma once

namespace Kvl::UiToolkit {

// The radii of one layer of a multi-layered ring menu, as ratios of the radius.
struct RingMenuLayerParams {
    double InnerRadiusRatio = 0.0;
    double OuterRadiusRatio = 0.0;
};

} // namespace Kvl::UiToolkit
