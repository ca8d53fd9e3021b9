#pragma once

#include <kvl_app_dashboard_export.h>

#include <ui_base/menu/MenuBuilder.h>

namespace Kvl::AppDashboard {

class DashboardVC;

// The dashboard's menu bar: "File" with the open-file action, the "Create 3D
// using" sub-menu of the apps' commands and Quit; "Help" with the main
// window's help entries and the update check; then the two workspace buttons,
// the highlighted "Dashboard" and "Editor". Built once, for the controller.
class KVL_APP_DASHBOARD_EXPORT DashboardMenu : public Kvl::UiBase::MenuBuilder {
    Q_OBJECT

public:
    explicit DashboardMenu(DashboardVC* controller);
    ~DashboardMenu() override;

    DashboardMenu(const DashboardMenu&) = delete;
    DashboardMenu& operator=(const DashboardMenu&) = delete;

    // Builds the items again on the existing bar (a taken name changes nothing).
    virtual void BuildMenu();

public slots:
    // The update check of the dashboard's state current at the click.
    void OnCheckForUpdates();
    // Asks the application window for the editor; without an open mesh it stays.
    void OnShowEditor();

private:
    void AddFileMenu();
    void AddHelpMenu();
    void AddWorkspaceItems();

    DashboardVC* m_controller;
};

} // namespace Kvl::AppDashboard
