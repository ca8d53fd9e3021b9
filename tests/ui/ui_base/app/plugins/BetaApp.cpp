// A test app that puts its command into the controller's action-panel group and
// returns that group, or a group of its own with the same id when the
// controller has none. It serves every controller.

#include <common_res/String.h>
#include <ui_base/IApp.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/view/CmdsViewController.h>

#include <QObject>

class BetaApp : public QObject, public Kvl::UiBase::IApp {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KVL_IAPP_IID)
    Q_INTERFACES(Kvl::UiBase::IApp)

public:
    Mavix::Core::EQvmStatus Initialize() override { return Mavix::Core::eQvmSuccess; }

    QList<Kvl::UiBase::CommandBase*> createCommands(Kvl::UiBase::CmdsViewController* controller) override;
};

namespace {

class BetaCommand : public Kvl::UiBase::CommandBase {
    Q_OBJECT
    COMMAND_ID

public:
    explicit BetaCommand(Kvl::UiBase::CmdsViewController* controller) : CommandBase(controller) {}
    bool onExecuteAsync(bool) override { return true; }
};

} // namespace

QList<Kvl::UiBase::CommandBase*> BetaApp::createCommands(Kvl::UiBase::CmdsViewController* controller)
{
    namespace Str = Kvl::Resource::String;
    Kvl::UiBase::CommandGroup* group = controller ? controller->ActionPanelGroup() : nullptr;
    if (group == nullptr)
        group = new Kvl::UiBase::CommandGroup(QString(), Str::ACTIONS_GROUP_TEXT, Str::COMMAND_ACTIONPANEL_GROUP_ID);
    group->addCommand(new BetaCommand(controller), 0);
    return {group};
}

#include "BetaApp.moc"
