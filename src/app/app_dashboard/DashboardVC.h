#pragma once

#include <kvl_app_dashboard_export.h>

#include <ui_base/command/CmdMgrProtocol.h>
#include <ui_base/view/CmdsViewController.h>

#include <QPointer>

class QDragEnterEvent;
class QDropEvent;

namespace Kvl::AppDashboard {

class DashboardMenu;
class DashboardView;

// The home page's controller. The main program puts its view into the main
// window's page stack (Initialize) as page 0. It shows each command an app
// contributes as a create button, votes in the shutdown through its view and
// opens one supported file dropped onto the page. Its menu bar is made when
// the view has loaded and becomes the application's each time the page appears.
class KVL_APP_DASHBOARD_EXPORT DashboardVC : public Kvl::UiBase::CmdsViewController,
                                             public Kvl::UiBase::CmdMgrProtocol {
    Q_OBJECT

public:
    DashboardVC();
    ~DashboardVC() override;

    DashboardVC(const DashboardVC&) = delete;
    DashboardVC& operator=(const DashboardVC&) = delete;

    void viewDidLoad() override;
    void viewWillAppear() override;
    bool viewWillClose() override;
    virtual DashboardView* getView() const;
    // The application service's answer: the main window opens the file in the editor.
    virtual bool openFile(const QString& path);
    // Null until the view has loaded.
    DashboardMenu* GetMenu() const;

    bool canShutdown() override;

    void commandAdded(Kvl::UiBase::CmdMgr* manager, Kvl::UiBase::CommandBase* command) override;

    // Only a single local file of a supported type is taken.
    bool mouseDragEnter(QDragEnterEvent* event) override;
    bool mouseDrop(QDropEvent* event) override;

private:
    QPointer<DashboardMenu> m_menu;
};

} // namespace Kvl::AppDashboard
