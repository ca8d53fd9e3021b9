#pragma once

#include <kvl_app_create_export.h>

#include <ui_base/IApp.h>
#include <ui_base/command/CommandBase.h>

#include <QPointer>

namespace Kvl::AppDashboard {
class ReconstructionLocationFlyout;
}

namespace Kvl::AppCreate {

class CreateViewController;

// The creation app. As the plug-in object the app manager keeps it as an IApp
// and asks it for commands; it hands one new CreateApp command to every
// dashboard controller and none to others. As that command ("Photos") it asks
// where the model is made, checks this workstation for the local way, and
// presents a new creation page inside an action panel over the dashboard.
class KVL_APP_CREATE_EXPORT CreateApp : public Kvl::UiBase::CommandBase, public Kvl::UiBase::IApp {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KVL_IAPP_IID)
    Q_INTERFACES(Kvl::UiBase::IApp)
    COMMAND_ID

public:
    // Null for the plug-in object, which has no page to open.
    explicit CreateApp(Kvl::UiBase::CmdsViewController* controller = nullptr);
    ~CreateApp() override;

    CreateApp(const CreateApp&) = delete;
    CreateApp& operator=(const CreateApp&) = delete;

    Mavix::Core::EQvmStatus Initialize() override;
    void Terminate() override;
    QList<Kvl::UiBase::CommandBase*> createCommands(Kvl::UiBase::CmdsViewController* controller) override;

    // Null until the command first executed; the dashboard view owns it.
    Kvl::AppDashboard::ReconstructionLocationFlyout* LocationFlyout() const;
    // The page presented by the last execution that opened one.
    CreateViewController* LastCreatedController() const;

    virtual CreateViewController* CreateLocalViewController();
    virtual CreateViewController* CreateCloudViewController();

public slots:
    // Does nothing: the work is onExecute's, on the main thread.
    bool onExecuteAsync(bool checked) override;
    // True when a creation page was presented.
    bool onExecute(bool checked = false) override;

private:
    // Asks the choice; false when it was not accepted or is no bool.
    bool AskLocation(QWidget* dashboardView, bool& online);
    bool PresentPage(CreateViewController* controller, QWidget* dashboardView, bool online);

    QPointer<Kvl::AppDashboard::ReconstructionLocationFlyout> m_locationFlyout;
    QPointer<QObject> m_lastController;
};

} // namespace Kvl::AppCreate
