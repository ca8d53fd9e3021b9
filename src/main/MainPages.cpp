#include "MainPages.h"

#include <ui_base/view/BaseView.h>
#include <ui_base/view/BaseViewController.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QPalette>

namespace Kvl {

UiBase::BaseViewController* MainPages::CreateDashboard()
{
    auto* dashboard = new UiBase::BaseViewController();
    dashboard->getView()->setObjectName(QStringLiteral("DashboardPage"));
    // Painted in the frame's colour until the dashboard has content.
    UiBase::BaseView* view = dashboard->getView();
    view->setAttribute(Qt::WA_StyledBackground, true);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(72, 72, 75));
    view->setPalette(palette);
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
