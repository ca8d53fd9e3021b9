#pragma once

#include <kvl_app_edit_export.h>

#include <QObject>
#include <QPoint>
#include <QScopedPointer>

namespace Kvl::UiToolkit {
class MinimizableRingMenu;
}

namespace Kvl::AppEdit {

class RingMenuManagerPrivate;

// The edit workspace's context ring: "Select", "Display" and "Actions"
// segments whose items stand for commands of the view controller's command
// manager, found by id (a command that is not registered yields no item).
// Built on first use and hosted in a floating overlay over the mesh view,
// which is the manager's Qt parent.
class KVL_APP_EDIT_EXPORT RingMenuManager : public QObject {
    Q_OBJECT

public:
    explicit RingMenuManager(QObject* parent);
    ~RingMenuManager() override;

    RingMenuManager(const RingMenuManager&) = delete;
    RingMenuManager& operator=(const RingMenuManager&) = delete;

    // The root ring, built with all its sub-rings on the first call; null
    // without a view or once the overlay is gone.
    Kvl::UiToolkit::MinimizableRingMenu* ringMenu();
    // Opens the root at a point of the view, kept clear of the view's edges;
    // nothing when it is open already.
    void showRingMenu(const QPoint& position);
    void setHudVisible(bool visible);

public slots:
    // Closes every ring.
    void onMenuItemValueSet();
    void onHudWidgetDestroyed();
    // Triggers the command named by the option radio button that sent it.
    void onCommandTriggered();

private:
    QScopedPointer<RingMenuManagerPrivate> d_ptr;
    Q_DECLARE_PRIVATE(RingMenuManager)
};

} // namespace Kvl::AppEdit
