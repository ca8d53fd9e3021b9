#pragma once

#include <QCursor>
#include <QMouseEvent>

#include <memory>

namespace Kvl::UiBase {

class BaseView;

class InteractiveToolPrivate {
public:
    enum EState { EState_Inactive = 0, EState_Active = 1, EState_Suspended = 2, EState_Operating = 3 };

    explicit InteractiveToolPrivate(BaseView* toolView) : pressEvent(emptyEvent()), view(toolView) {}

    static QMouseEvent emptyEvent()
    {
        return QMouseEvent(QEvent::None, QPointF(0, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    }

    std::unique_ptr<QCursor> idleCursor;
    QCursor operatingCursor{Qt::ArrowCursor};
    QMouseEvent pressEvent;
    BaseView* view;
    // Driven by one thread at a time (input on the GUI thread), so no lock.
    int state = EState_Inactive;
};

} // namespace Kvl::UiBase
