#include "CreateApp.h"

#include "AState.h"
#include "CloudCreateViewController.h"
#include "CreateView.h"
#include "LocalCreateViewController.h"
#include "ReconstructionLocationFlyout.h"

#include <app_create/local/LocalCreationRun.h>
#include <app_create/reconstruction/GpuContext.h>
#include <app_create/reconstruction/MachineRequirements.h>
#include <app_dashboard/DashboardVC.h>
#include <app_dashboard/DashboardView.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>

#include <QRect>

namespace Kvl::AppCreate {

using Kvl::AppDashboard::DashboardVC;
using Kvl::AppDashboard::ReconstructionLocationFlyout;

CreateApp::CreateApp(Kvl::UiBase::CmdsViewController* controller) : CommandBase(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("db_photo")));
    setText(Kvl::Resource::String::DASHBOARD_PHOTOTOMESH_TEXT);
    setToolTip(Kvl::Resource::String::DASHBOARD_PHOTOTOMESH_TOOLTIP);
    setCheckable(false);
    setExecutionQoS(Mavix::Core::eQoSMain);
}

CreateApp::~CreateApp() = default;

// The local way hands its projects to the engine's programs on this machine.
Mavix::Core::EQvmStatus CreateApp::Initialize()
{
    if (!GetLocalCreation())
        SetLocalCreation(std::make_shared<LocalCreationRun>());
    return Mavix::Core::eQvmSuccess;
}

void CreateApp::Terminate()
{
    SetLocalCreation(nullptr);
}

QList<Kvl::UiBase::CommandBase*> CreateApp::createCommands(Kvl::UiBase::CmdsViewController* controller)
{
    QList<Kvl::UiBase::CommandBase*> commands;
    if (dynamic_cast<DashboardVC*>(controller) != nullptr)
        commands.append(new CreateApp(controller));
    return commands;
}

ReconstructionLocationFlyout* CreateApp::LocationFlyout() const
{
    return m_locationFlyout;
}

CreateViewController* CreateApp::LastCreatedController() const
{
    return qobject_cast<CreateViewController*>(m_lastController.data());
}

CreateViewController* CreateApp::CreateLocalViewController()
{
    return new LocalCreateViewController();
}

CreateViewController* CreateApp::CreateCloudViewController()
{
    return new CloudCreateViewController();
}

bool CreateApp::onExecuteAsync(bool)
{
    return false;
}

bool CreateApp::onExecute(bool)
{
    auto* dashboard = dynamic_cast<DashboardVC*>(getViewController());
    QWidget* dashboardView = dashboard != nullptr ? dashboard->getView() : nullptr;
    if (dashboardView == nullptr)
        return false;
    bool online = false;
    if (!AskLocation(dashboardView, online))
        return false;
    // The graphics probe starts here, when the user chose the local way,
    // rather than on the GUI thread when a run starts; its result is the
    // machine check's to judge.
    if (!online)
        (void)GpuContext::Instance().Initialize();
    // The local way is checked before any page exists; a machine that cannot
    // run the engine is told why and may choose the cloud instead.
    if (!online && !CheckMachineRequirements(this))
        return false;
    CreateViewController* controller = online ? CreateCloudViewController() : CreateLocalViewController();
    if (controller == nullptr)
        return false;
    return PresentPage(controller, dashboardView, online);
}

bool CreateApp::AskLocation(QWidget* dashboardView, bool& online)
{
    if (m_locationFlyout == nullptr)
        m_locationFlyout = new ReconstructionLocationFlyout(dashboardView, dashboardView);
    // Centred on the view, also when the flyout is the larger of the two.
    const QRect view = dashboardView->rect();
    const QPoint centre = dashboardView->mapToGlobal(QPoint(view.width() / 2, view.height() / 2));
    const QRect flyout = m_locationFlyout->frameGeometry();
    m_locationFlyout->move(centre - QPoint(flyout.width() / 2, flyout.height() / 2));
    if (m_locationFlyout->exec() != QDialog::Accepted)
        return false;
    const QVariant choice = m_locationFlyout->GetResult();
    if (!choice.canConvert<bool>())
        return false;
    online = choice.toBool();
    return true;
}

bool CreateApp::PresentPage(CreateViewController* controller, QWidget* dashboardView, bool online)
{
    auto* dashboard = dynamic_cast<DashboardVC*>(getViewController());
    auto* host = new Kvl::UiToolkit::ActionPanelVC(); // its view owns it
    CreateView* view = controller->GetCreateView();
    view->Initialize(dashboardView);
    controller->InitializeWorkflow();
    host->setMainViewController(controller);
    host->setBackButton(true);
    if (!dashboard->presentViewController(host, Kvl::UiBase::ETransitionDirection_None)) {
        delete host->getView();
        return false;
    }
    m_lastController = controller;
    if (AState* state = controller->GetCurrentState())
        state->Start(QVariant(online));
    return true;
}

} // namespace Kvl::AppCreate
