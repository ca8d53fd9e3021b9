#include "LockableWidget.h"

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

bool LockableWidget::event(QEvent* event)
{
    if (m_locked) {
        return true;
    }
    return QWidget::event(event);
}

} // namespace Kvl::UiToolkit
