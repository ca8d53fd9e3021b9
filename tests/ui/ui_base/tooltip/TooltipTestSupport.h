/*
 * Reaches the timers and shown window of tooltip objects for tests, and drives widgets with
 * synthetic events or the real cursor. The helpers use sendEvent, so the target has handled an
 * event by the time they return.
 */
#pragma once

#include <ui_base/tooltip/ATooltipObjectPrivate.h>
#include <ui_base/tooltip/TooltipObject.h>
#include <ui_base/tooltip/TooltipWrapper.h>
#include <ui_base/view/BaseView.h>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>

namespace Kvl::UiBase::Test {

// Opens the timers to the tests, which fire them by hand instead of waiting.
template<class Base>
class Probe : public Base {
public:
    using Base::Base;
    // The this-> is required: Base is a template parameter, so d_ptr can only be looked up once
    // the template is instantiated.
    QTimer* ShowUpTimer() const { return this->d_ptr->showUpTimer; }
    QTimer* DismissTimer() const { return this->d_ptr->dismissTimer; }
    QTimer* CheckTimer() const { return this->d_ptr->checkTimer; }
    QWidget* Shown() const { return this->ShownWindow(); }
};

using TooltipProbe = Probe<TooltipObject>;
using WrapperProbe = Probe<TooltipWrapper>;

inline bool Send(QObject* target, QEvent::Type type)
{
    QEvent event(type);
    return QApplication::sendEvent(target, &event);
}

inline void MouseMoveOn(QWidget* target)
{
    const QPoint local = target->rect().center();
    QMouseEvent event(QEvent::MouseMove, local, target->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void PressOn(QWidget* target)
{
    const QPoint local = target->rect().center();
    // The left button is given twice, as the cause of the event and as a button now held, which is
    // how Qt reports a real press.
    QMouseEvent event(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void CursorOver(const QWidget* widget)
{
    QCursor::setPos(widget->mapToGlobal(widget->rect().center()));
}

inline void CursorAway()
{
    QCursor::setPos(QPoint(5000, 5000));
}

} // namespace Kvl::UiBase::Test
