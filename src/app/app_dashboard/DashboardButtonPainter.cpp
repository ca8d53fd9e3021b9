/*
 * Paints a thumbnail's action buttons and hands mouse events to the shared control handler, adding
 * the rule that a disabled button takes no click.
 */
#include "DashboardButtonPainter.h"

#include "DashboardControlEvent.h"
#include "DashboardThumbnailControls.h"

#include <QPainter>

namespace Kvl::AppDashboard {

DashboardButtonPainter::~DashboardButtonPainter() = default;

bool DashboardButtonPainter::editorEvent(QEvent* event, QList<SThumbnailActionButton*>& buttons, QString& tooltip,
                                         EThumbnailAction& action)
{
    if (event == nullptr)
        return true;
    // A disabled button still gets its hover flag and tooltip; a release on it leaves action as
    // the caller set it.
    ControlEvent::Handle(event, buttons, tooltip, action,
                         [](const SThumbnailActionButton& button) { return !button.disabled; });
    // True whether or not a button was hit, so the outcome has to be read from action.
    return true;
}

void DashboardButtonPainter::paint(QPainter* painter, const QList<SThumbnailActionButton*>& buttons,
                                   bool thumbnailHovered) const
{
    for (const SThumbnailActionButton* button : buttons) {
        if (button == nullptr || !button->visible || !(button->alwaysVisible || thumbnailHovered))
            continue;
        painter->drawPixmap(button->rect, button->icon);
    }
}

} // namespace Kvl::AppDashboard
