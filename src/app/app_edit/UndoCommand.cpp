#include "UndoCommand.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/UndoManager.h>
#include <common_res/String.h>
#include <ui_base/command/State.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QKeySequence>

namespace Kvl::AppEdit {

UndoCommand::UndoCommand(EditableMeshVC* controller, const QString& baseGroupName) : EditCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_undo")));
    setText(Kvl::Resource::String::UNDO_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::UNDO_TOOLTIP);
    setShortcuts(QKeySequence::Undo);
    setCheckable(false);
    setBaseGroupName(baseGroupName);
    setExecutionQoS(Mavix::Core::eQoSMain);
    enableExecutionNotification(false);
    setEnabled(false);
}

UndoCommand::~UndoCommand() = default;

Kvl::UiBase::CommandState UndoCommand::defaultCommandState() const
{
    using Kvl::UiBase::State;
    return Kvl::UiBase::CommandState(State(State::Off), State(State::Off));
}

void UndoCommand::undoStackChanged(uint64_t, uint64_t after)
{
    followEnabled(after != 0);
}

bool UndoCommand::onExecuteAsync(bool)
{
    Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager();
    if (selection != nullptr)
        selection->endIsolation();
    Kvl::UiToolkit::MeshView* view = getView();
    Mavix::Graphics::QvmScene* scene = view != nullptr ? view->getScene3D() : nullptr;
    if (scene == nullptr)
        return true;
    // The selected face indices belong to the mesh before the step.
    if (scene->undoManager()->undo() && selection != nullptr)
        selection->clearSelection();
    return true;
}

} // namespace Kvl::AppEdit
