#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QWidget>

namespace Kvl::UiToolkit {

// A widget that swallows every event while locked, but for deferred deletes
// and queued calls, which always go through. It follows its parent's
// Locked()/Unlocked() signals and re-emits them, so locking spreads down a
// chain of nested lockable widgets.
class KVL_UI_TOOLKIT_EXPORT LockableWidget : public QWidget {
    Q_OBJECT

public:
    explicit LockableWidget(QWidget* parent = nullptr);
    ~LockableWidget() override;

    bool IsLocked() const;

signals:
    void Locked();
    void Unlocked();

public slots:
    void OnLocked();
    void OnUnlocked();

protected:
    bool event(QEvent* event) override;

private:
    bool m_locked = false;
};

} // namespace Kvl::UiToolkit
