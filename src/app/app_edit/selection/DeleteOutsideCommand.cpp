/*
 * Reuses the whole delete run and changes only its two hooks: updateSelection remembers the user's
 * selection and inverts the live one, and finishSelection restores it if the tool failed.
 */
#include "DeleteOutsideCommand.h"

#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <common_res/String.h>

#include <QKeySequence>

namespace Kvl::AppEdit {

DeleteOutsideCommand::DeleteOutsideCommand(EditableMeshVC* controller) : DeleteCommand(controller)
{
    setObjectName(commandId());
    setText(Kvl::Resource::String::MESH_DELETE_OUTSIDE_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_DELETE_OUTSIDE_TOOLTIP);
    // Replaces the plain Delete key set by the base constructor, so the two commands do not
    // compete for it.
    setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
}

DeleteOutsideCommand::~DeleteOutsideCommand() = default;

void DeleteOutsideCommand::updateSelection()
{
    Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager();
    if (selection == nullptr)
        return;
    // Has to be read before the inversion, since this is what a failed run gives back.
    m_userSelection = selection->getSelectionSet();
    selection->invertSelection();
}

void DeleteOutsideCommand::finishSelection(bool succeeded)
{
    Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager();
    if (!succeeded && selection != nullptr)
        selection->setSelection(m_userSelection);
    m_userSelection = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>();
}

} // namespace Kvl::AppEdit
