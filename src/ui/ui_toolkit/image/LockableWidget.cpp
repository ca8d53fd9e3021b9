#include "LockableWidget.h"

#include <QEvent>

namespace Kvl::UiToolkit {

LockableWidget::LockableWidget(QWidget* parent) : QWidget(parent)
{
    // Connected by name: a parent without these signals simply stays unheard.
    if (parent && parent->metaObject()->indexOfSignal("Locked()") >= 0) {
        connect(parent, SIGNAL(Locked()), this, SLOT(OnLocked()));
    }
    if (parent && parent->metaObject()->indexOfSignal("Unlocked()") >= 0) {
        connect(parent, SIGNAL(Unlocked()), this, SLOT(OnUnlocked()));
    }
}

LockableWidget::~LockableWidget() = default;

bool LockableWidget::IsLocked() const
{
    return m_locked;
}

void LockableWidget::OnLocked()
{
    m_locked = true;
    emit Locked();
}

void LockableWidget::OnUnlocked()
{
    m_locked = false;
    emit Unlocked();
}

// Deferred deletes and queued calls are the program's own work, not input:
// swallowed, the widget would never go and its queued slots never run.
bool LockableWidget::event(QEvent* event)
{
    const bool passes = event->type() == QEvent::DeferredDelete || event->type() == QEvent::MetaCall;
    if (m_locked && !passes) {
        return true;
    }
    return QWidget::event(event);
}

} // namespace Kvl::UiToolkit
