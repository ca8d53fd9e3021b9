#pragma once

#include <kvl_app_dashboard_export.h>

#include <QWidget>

class QAction;
class QBoxLayout;
class QListView;
class QToolButton;

namespace Kvl::AppDashboard {

// The dashboard's project page: the create panel with one large button per
// creation command, and "My Computer", a browse button and the recently used
// model files. The browse button runs the application's open-file action.
// The page owns no data: the main state gives the list its model and delegate.
class KVL_APP_DASHBOARD_EXPORT DashboardWidget : public QWidget {
    Q_OBJECT

public:
    explicit DashboardWidget(QWidget* parent = nullptr);
    ~DashboardWidget() override;

    DashboardWidget(const DashboardWidget&) = delete;
    DashboardWidget& operator=(const DashboardWidget&) = delete;

    // A large button that triggers the action; null actions are ignored.
    void AddCreateButton(QAction* action);
    int CreateButtonCount() const;

    QListView* LocalListView() const;
    QToolButton* BrowseButton() const;

private:
    QBoxLayout* m_createButtons = nullptr;
    QListView* m_localList = nullptr;
    QToolButton* m_browseButton = nullptr;
};

} // namespace Kvl::AppDashboard
