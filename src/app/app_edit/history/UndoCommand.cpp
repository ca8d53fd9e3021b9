/*
 * Supplies the undo step and count to the base command and decides when Undo is enabled. Either a
 * recorded step or a pending edit is enough, so both are remembered and combined whenever one
 * changes.
 */
#include "UndoCommand.h"

#include <Mavix/Graphics/UndoManager.h>
#include <common_res/String.h>

namespace Kvl::AppEdit {

UndoCommand::UndoCommand(EditableMeshVC* controller, const QString& baseGroupName)
    : HistoryCommand(controller, baseGroupName, QStringLiteral("tp_undo"), Kvl::Resource::String::UNDO_BUTTON_TEXT,
                     Kvl::Resource::String::UNDO_TOOLTIP, QKeySequence::Undo, Kvl::Resource::String::UNDO_FAILED_TEXT)
{
    setObjectName(commandId());
}

UndoCommand::~UndoCommand() = default;

void UndoCommand::undoStackChanged(uint64_t, uint64_t after)
{
    m_steps = after;
    followEnabled(m_steps != 0 || m_pendingEdit);
}

void UndoCommand::setPendingEdit(bool pending)
{
    // With 0 steps a pending edit alone enables Undo; when it ends, Undo is disabled again.
    m_pendingEdit = pending;
    followEnabled(m_steps != 0 || m_pendingEdit);
}

bool UndoCommand::takeStep(Mavix::Graphics::UndoManager& manager)
{
    return manager.undo();
}

uint64_t UndoCommand::stepsLeft(const Mavix::Graphics::UndoManager& manager) const
{
    return manager.undoCount();
}

} // namespace Kvl::AppEdit
