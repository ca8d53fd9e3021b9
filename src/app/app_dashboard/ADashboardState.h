#pragma once

#include <kvl_app_dashboard_export.h>

#include <QPointer>
#include <QState>

namespace Kvl::AppDashboard {

class DashboardView;

// A state of the dashboard's state machine, working in its view's page stack.
class KVL_APP_DASHBOARD_EXPORT ADashboardState : public QState {
    Q_OBJECT

public:
    explicit ADashboardState(DashboardView* view);
    ~ADashboardState() override;

    DashboardView* GetView() const;

    // After the view's syncing flag changed.
    virtual void OnSyncStatesChanged();
    // Asked as the program is about to close; false keeps it running. A state
    // that cannot tell whether cloud work would be lost asks the user.
    virtual bool CanCloseApp();
    // "Cancel mesh creation?" over the shown page; true only for Yes.
    bool ConfirmCancelMeshCreation();

private:
    QPointer<DashboardView> m_view;
};

} // namespace Kvl::AppDashboard
