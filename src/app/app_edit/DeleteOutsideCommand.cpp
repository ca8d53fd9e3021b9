/*
 * Reuses DeleteCommand on an inverted selection, so that what the user did not select is what
 * goes.
 */
#include "DeleteOutsideCommand.h"

#include <Mavix/Graphics/QvmSelectionManager.h>
#include <common_res/String.h>

#include <QKeySequence>

namespace Kvl::AppEdit {

DeleteOutsideCommand::DeleteOutsideCommand(EditableMeshVC* controller) : DeleteCommand(controller)
{
    setObjectName(commandId());
    setText(Kvl::Resource::String::MESH_DELETE_OUTSIDE_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_DELETE_OUTSIDE_TOOLTIP);
    setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
}

DeleteOutsideCommand::~DeleteOutsideCommand() = default;

void DeleteOutsideCommand::updateSelection()
{
    if (Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager())
        selection->invertSelection();
}

void DeleteOutsideCommand::restoreSelection()
{
    // Inverting a second time brings back the first selection without a stored copy, provided
    // nothing else changed it in between.
    updateSelection();
}

} // namespace Kvl::AppEdit
