/*
 * Supplies the redo step and count to the base command and decides when Redo is enabled. Stack
 * changes and pending edits arrive separately, so each handler stores its value and works out the
 * state from both.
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
    // With 3 steps and a pending edit Redo is disabled; it returns once the edit is no longer
    // pending.
    m_steps = after;
    followEnabled(m_steps != 0 && !m_pendingEdit);
}

void RedoCommand::setPendingEdit(bool pending)
{
    m_pendingEdit = pending;
    followEnabled(m_steps != 0 && !m_pendingEdit);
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
