#include "EditableMeshVC.h"

#include <common_res/String.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>

#include <QMouseEvent>

namespace Kvl::AppEdit {

namespace {

// Commands of other apps and panels, looked up by id only.
const QString kPrintCommandId = QStringLiteral("Kvl::App3dp::PrintApp");
const QString kModelExportCommandId = QStringLiteral("Kvl::AppEdit::ExportModelCommand");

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
