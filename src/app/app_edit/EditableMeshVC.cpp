#include "EditableMeshVC.h"

#include <app_edit/export/ExportCommand.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/IConfigManager.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>

#include <QMouseEvent>

namespace Kvl::AppEdit {

namespace {

// Commands of other apps and panels, looked up by id only.
const QString kPrintCommandId = QStringLiteral("Kvl::App3dp::PrintApp");
const QString kModelExportCommandId = QStringLiteral("Kvl::AppEdit::ExportModelCommand");
constexpr int kExportGroupRank = 5;

} // namespace

EditableMeshVC::EditableMeshVC() = default;

EditableMeshVC::~EditableMeshVC() = default;

// Loaded once: the main program loads the workspace and so does the view on
// its first show; a second run would stack the camera tools again.
void EditableMeshVC::viewDidLoad()
{
    if (isLoaded())
        return;
    MeshViewController::viewDidLoad();
    initializeMeshAnalysisBar();
    initializeExportGroup();
    applyStartContext();
}

// Everything off and unchecked but Open; the base resets to the default
// states once a document has opened.
void EditableMeshVC::applyStartContext()
{
    using Kvl::UiBase::CommandState;
    using Kvl::UiBase::State;
    Kvl::UiBase::CommandContext start = disabledContext() | inactiveContext();
    start.overwrite(Kvl::UiToolkit::OpenMeshCommand::className(),
                    CommandState(State(State::On), State(State::Unchanged)));
    setContext(start);
}

// The export group: a consolidated model export by default, else the
// quick and the full model export apart.
void EditableMeshVC::initializeExportGroup()
{
    using Kvl::Services::IConfigManager;
    auto* group = new Kvl::UiBase::CommandGroup(QStringLiteral("ap_export"), Kvl::Resource::String::MESH_EXPORT_TOOLTIP,
                                                Kvl::Resource::String::COMMAND_ACTIONPANEL_GROUP_EXPORT);
    group->setBaseGroupName(Kvl::Resource::String::COMMAND_ACTIONPANEL_GROUP_SECTION2);
    const bool consolidated = Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetBoolValue(
        Kvl::Utilities::CFG_ELEM_EXPORT_MODEL_UI_IS_CONSOLIDATED_NAME,
        Kvl::Utilities::CFG_ELEM_EXPORT_MODEL_UI_IS_CONSOLIDATED_DEFAULT_VALUE, IConfigManager::eUISettings);
    QList<Kvl::UiBase::CommandBase*> commands;
    if (!consolidated)
        commands << new ExportTemplateCommand(this);
    commands << new ExportImageCommand(this) << new ExportVideoCommand(this);
    commands << (consolidated ? static_cast<Kvl::UiBase::CommandBase*>(new ExportOptionCommand(this))
                              : new ExportModelCommand(this));
    for (int rank = 0; rank < commands.size(); ++rank)
        group->addCommand(commands.at(rank), rank + 1);
    if (ActionPanelGroup() == nullptr || ActionPanelGroup()->addCommand(group, kExportGroupRank) == nullptr)
        delete group;
}

bool EditableMeshVC::mouseRelease(QMouseEvent* event)
{
    if (MeshViewController::mouseRelease(event))
        return true;
    if (event == nullptr || event->button() != Qt::RightButton || !isSelectionModeEnabled())
        return false;
    // The context menu's place: the release is the workspace's whether or
    // not a menu opens.
    return true;
}

void EditableMeshVC::onMenuPrintFile()
{
    triggerRegistered(kPrintCommandId);
}

void EditableMeshVC::onMenuExportFile()
{
    triggerRegistered(kModelExportCommandId);
}

void EditableMeshVC::triggerRegistered(const QString& id)
{
    if (Kvl::UiBase::CommandBase* command = findCommand(id))
        command->trigger();
}

bool EditableMeshVC::isSelectionModeEnabled() const
{
    for (const Kvl::UiBase::CommandBase* command : findCommands(Kvl::Resource::String::TAG_SELECTION)) {
        if (command->commandState().enabled == Kvl::UiBase::State::On)
            return true;
    }
    return false;
}

} // namespace Kvl::AppEdit
