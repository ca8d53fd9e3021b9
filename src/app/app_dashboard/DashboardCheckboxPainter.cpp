/*
 * Paints a thumbnail's check boxes with their checked or unchecked icon and hands mouse events to
 * the shared control handler, where no visible box refuses a click.
 */
#include "DashboardCheckboxPainter.h"

#include "DashboardControlEvent.h"
#include "DashboardThumbnailControls.h"

#include <QPainter>

namespace Kvl::AppDashboard {

DashboardCheckboxPainter::~DashboardCheckboxPainter() = default;

bool DashboardCheckboxPainter::editorEvent(QEvent* event, QList<SThumbnailCheckBox*>& boxes, QString& tooltip,
                                           EThumbnailAction& action)
{
    if (event == nullptr)
        return true;
    // A release over a box puts its id in action and leaves isChecked alone. Boxes later in the
    // list are then not visited and keep their earlier hover flag.
    ControlEvent::Handle(event, boxes, tooltip, action, [](const SThumbnailCheckBox&) { return true; });
    return true;
}

void DashboardCheckboxPainter::paint(QPainter* painter, const QList<SThumbnailCheckBox*>& boxes,
                                     bool thumbnailHovered) const
{
    for (const SThumbnailCheckBox* box : boxes) {
        if (box == nullptr || !box->visible || !(box->alwaysVisible || thumbnailHovered))
            continue;
        painter->drawPixmap(box->rect, box->isChecked ? box->checkedIcon : box->uncheckedIcon);
    }
}

} // namespace Kvl::AppDashboard
