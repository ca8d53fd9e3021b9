/*
 * Plugs the redo stack into HistoryCommand: the stack's size decides whether the command is
 * enabled, takeStep redoes one edit and stepsLeft reports how many remain.
 */
#include "RedoCommand.h"

#include <Mavix/Graphics/UndoManager.h>
#include <common_res/String.h>

namespace Kvl::AppEdit {

RedoCommand::RedoCommand(EditableMeshVC* controller, const QString& baseGroupName)
    : HistoryCommand(controller, baseGroupName, QStringLiteral("tp_redo"), Kvl::Resource::String::REDO_BUTTON_TEXT,
                     Kvl::Resource::String::REDO_TOOLTIP, QKeySequence::Redo, Kvl::Resource::String::REDO_FAILED_TEXT)
{
    setObjectName(commandId());
}

RedoCommand::~RedoCommand() = default;

void RedoCommand::redoStackChanged(uint64_t, uint64_t after)
{
    // Only the new size counts: going from 1 to 0 passes false, from 0 to 1 passes true.
    followEnabled(after != 0);
}

bool RedoCommand::takeStep(Mavix::Graphics::UndoManager& manager)
{
    return manager.redo();
}

uint64_t RedoCommand::stepsLeft(const Mavix::Graphics::UndoManager& manager) const
{
    return manager.redoCount();
}

} // namespace Kvl::AppEdit
