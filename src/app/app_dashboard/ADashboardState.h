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
    // Whether the dashboard may close now. Nothing of the dashboard's own can
    // be lost while it tracks no cloud work.
    virtual bool ConfirmClose();

private:
    QPointer<DashboardView> m_view;
};

} // namespace Kvl::AppDashboard
