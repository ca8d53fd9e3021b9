/*
 * Builds the overlay controls and computes where each one sits. UpdateRect turns a control's
 * anchor, size, margin and offset into a rectangle inside the given area; the button and check box
 * types add only their icons and state and share that layout.
 */
#include "DashboardThumbnailControls.h"

#include <utility>

namespace Kvl::AppDashboard {

// The rectangle starts out null and contains no point until UpdateRect has run.
SThumbnailControlBase::SThumbnailControlBase(EThumbnailAction id_, QSize size_, int position_, QString tooltip_,
                                             bool alwaysVisible_, QPoint offset_)
    : id(id_), size(size_), position(position_), offset(offset_), alwaysVisible(alwaysVisible_),
      tooltip(std::move(tooltip_))
{}

// Virtual, so deleting through a base pointer also releases a derived control's icons.
SThumbnailControlBase::~SThumbnailControlBase() = default;

// QRect's right and bottom are the last pixels inside it. For a 200 by 100 area at the origin,
// right is 199, so a 20 by 20 control with margin 5 gets left 174 at TopRight, and left 89 at
// Center, since the middle rounds down to 99.
void SThumbnailControlBase::UpdateRect(const QRect& r)
{
    const int cx = (r.left() + r.right()) / 2;
    const int cy = (r.top() + r.bottom()) / 2;
    const int w = size.width();
    const int h = size.height();
    int left = 0;
    int top = 0;
    switch (position) {
    case Center:
        left = cx - w / 2;
        top = cy - h / 2;
        break;
    case TopLeft:
    case TopLeftAlias:
        left = r.left() + margin;
        top = r.top() + margin;
        break;
    case Top:
        left = cx - w / 2;
        top = r.top() + margin;
        break;
    case TopRight:
        left = r.right() - margin - w;
        top = r.top() + margin;
        break;
    case Right:
        left = r.right() - margin - w;
        top = cy - h / 2;
        break;
    case BottomRight:
        left = r.right() - margin - w;
        top = r.bottom() - margin - h;
        break;
    case Bottom:
        left = cx - w / 2;
        top = r.bottom() - margin - h;
        break;
    case BottomLeft:
        left = r.left() + margin;
        top = r.bottom() - margin - h;
        break;
    case Left:
        left = r.left() + margin;
        top = cy - h / 2;
        break;
    // Reached for values outside the enum, which the plain int field allows; size and margin play
    // no part here.
    default: rect.translate(offset); return;
    }
    // The offset is added after anchoring, so positive values move right and down at every anchor,
    // the right and bottom ones included.
    rect = QRect(left, top, w, h).translated(offset);
}

// The plain icon comes before the hover icon in the parameters, but the members are declared the
// other way round. Both are pixmaps, so swapped arguments still compile.
SThumbnailActionButton::SThumbnailActionButton(EThumbnailAction id_, QPixmap icon_, QPixmap hoverIcon_, QSize size_,
                                               int position_, QString tooltip_, bool alwaysVisible_, bool disabled_,
                                               QPoint offset_)
    : SThumbnailControlBase(id_, size_, position_, std::move(tooltip_), alwaysVisible_, offset_),
      hoverIcon(std::move(hoverIcon_)), icon(std::move(icon_)), disabled(disabled_)
{}

// The checked icon is passed first, though the unchecked one is declared first.
SThumbnailCheckBox::SThumbnailCheckBox(EThumbnailAction id_, QPixmap checkedIcon_, QPixmap uncheckedIcon_, QSize size_,
                                       int position_, QString tooltip_, bool alwaysVisible_, bool isChecked_,
                                       QPoint offset_)
    : SThumbnailControlBase(id_, size_, position_, std::move(tooltip_), alwaysVisible_, offset_),
      uncheckedIcon(std::move(uncheckedIcon_)), checkedIcon(std::move(checkedIcon_)), isChecked(isChecked_)
{}

} // namespace Kvl::AppDashboard
