#include "MainPages.h"

#include <ui_base/view/BaseView.h>
#include <ui_base/view/BaseViewController.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

namespace Kvl {

UiBase::BaseViewController* MainPages::CreateDashboard()
{
    auto* dashboard = new UiBase::BaseViewController();
    dashboard->getView()->setObjectName(QStringLiteral("DashboardPage"));
    return dashboard;
}

bool MainPages::InitializeDashboard(UiBase::BaseViewController* dashboard, QStackedWidget*)
{
    return dashboard != nullptr && dashboard->getView() != nullptr;
}

EditorPage MainPages::CreateEditor()
{
    EditorPage page;
    page.host = new UiToolkit::ActionPanelVC();
    page.editor = new UiToolkit::MeshViewController();
    page.host->setMainViewController(page.editor);
    page.host->getView()->setObjectName(QStringLiteral("EditorPage"));
    page.host->viewDidLoad();
    page.editor->viewDidLoad();
    return page;
}

} // namespace Kvl
