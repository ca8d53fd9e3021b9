#pragma once

#include <ui_widgets/widget3d/Widget3DGroup.h>

namespace Kvl::UiWidget {

class PlaneRotateWidget;

// The parts both plane translate-rotate composites share: the ring, the fill
// disc and the composite's own colours, and the disc shown only on request.
namespace PlaneRotateParts {

// Adds the plane rotate ring as the composite's child; the caller connects it.
PlaneRotateWidget* AddRing(Widget3DGroup* composite);
// Adds the fill disc, hidden, as the composite's own node, and gives the composite its colours.
void AddFillDiscAndColors(Widget3DGroup* composite);
// Shows the composite's own nodes (only the fill disc) when fillable and the
// composite is visible, and keeps them out of picking.
void ShowFill(Widget3DGroup* composite, bool fillable);

} // namespace PlaneRotateParts

} // namespace Kvl::UiWidget
