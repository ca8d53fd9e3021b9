/*
 * Builds the controllers of the main window's two pages and returns them as raw pointers. The
 * dashboard is made in one call and set up in a second that takes the container, while the editor
 * comes back with both its controllers already loaded.
 */
#include "MainPages.h"

#include <app_dashboard/DashboardVC.h>
#include <app_dashboard/DashboardView.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>

#include <QStackedWidget>

namespace Kvl {

UiBase::BaseViewController* MainPages::CreateDashboard()
{
    auto* dashboard = new AppDashboard::DashboardVC();
    dashboard->getView()->setObjectName(QStringLiteral("DashboardPage"));
    return dashboard;
}

bool MainPages::InitializeDashboard(UiBase::BaseViewController* dashboard, QStackedWidget* container)
{
    // A null controller and a view of another class both end as a null view, so either gives false
    // without Initialize being called.
    auto* view = dashboard != nullptr ? qobject_cast<AppDashboard::DashboardView*>(dashboard->getView()) : nullptr;
    return view != nullptr && view->Initialize(container);
}

EditorPage MainPages::CreateEditor()
{
    EditorPage page;
    page.host = new UiToolkit::ActionPanelVC();
    page.editor = new AppEdit::EditableMeshVC();
    page.host->setMainViewController(page.editor);
    page.host->getView()->setObjectName(QStringLiteral("EditorPage"));
    // The host already holds the editor when it is loaded, and it is loaded before the editor.
    page.host->viewDidLoad();
    page.editor->viewDidLoad();
    return page;
}

} // namespace Kvl
