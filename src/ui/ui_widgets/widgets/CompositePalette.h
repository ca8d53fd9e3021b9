#pragma once

#include <Hwx/vec4.h>

namespace Kvl::UiWidget {

class IWidget3D;

// The colours the composite manipulators give their parts.
namespace CompositePalette {

// The inactive and highlight colour of the three-axis handles, per axis 0 (X) to 2 (Z).
Hwx::vec4<float> AxisInactive(int axis);
Hwx::vec4<float> AxisHighlight(int axis);

// Gives the widget both colours and shows it in the inactive one at once.
void Paint(IWidget3D* widget, const Hwx::vec4<float>& inactive, const Hwx::vec4<float>& highlight);
void PaintAxis(IWidget3D* widget, int axis);
// The ring-shaped directional translate handle's greys.
void PaintDirectionalHandle(IWidget3D* handle);

} // namespace CompositePalette

} // namespace Kvl::UiWidget
