/*
 * Plugs the undo stack into HistoryCommand, with takeStep undoing one edit; unlike RedoCommand it
 * passes no failure text to the base.
 */
#include "UndoCommand.h"

#include <Mavix/Graphics/UndoManager.h>
#include <common_res/String.h>

namespace Kvl::AppEdit {

UndoCommand::UndoCommand(EditableMeshVC* controller, const QString& baseGroupName)
    : HistoryCommand(controller, baseGroupName, QStringLiteral("tp_undo"), Kvl::Resource::String::UNDO_BUTTON_TEXT,
                     Kvl::Resource::String::UNDO_TOOLTIP, QKeySequence::Undo)
{
    setObjectName(commandId());
}

UndoCommand::~UndoCommand() = default;

void UndoCommand::undoStackChanged(uint64_t, uint64_t after)
{
    // Going from 3 to 2 steps keeps the command enabled, from 1 to 0 disables it.
    followEnabled(after != 0);
}

bool UndoCommand::takeStep(Mavix::Graphics::UndoManager& manager)
{
    return manager.undo();
}

} // namespace Kvl::AppEdit
