/*
 * Holds the selection one run works on. prepareExecution takes it, takenSelection lends it to the
 * run as a raw pointer, and releaseSelection drops it, after which that pointer must not be used.
 * Apart from a run, selectionModified ties the enabled state to the selection.
 */
#include "EditSelectionCommand.h"

#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <common_res/String.h>

namespace Kvl::AppEdit {

EditSelectionCommand::EditSelectionCommand(EditableMeshVC* controller) : EditCommand(controller)
{
    requiresMainModel = true;
}

EditSelectionCommand::~EditSelectionCommand() = default;

QStringList EditSelectionCommand::commandTags() const
{
    return EditCommand::commandTags() << Kvl::Resource::String::TAG_SELECTION_BASED;
}

void EditSelectionCommand::selectionModified(Mavix::Graphics::QvmSelectionManager*, bool hasSelection)
{
    followEnabled(hasSelection);
}

void EditSelectionCommand::prepareExecution()
{
    Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    // Without a manager the previous run's selection is still replaced by an empty one, so
    // takenSelection returns null.
    m_selection =
        manager != nullptr ? manager->getSelectionSet() : Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>();
}

Mavix::Graphics::QvmSelectionSet* EditSelectionCommand::takenSelection() const
{
    return m_selection.get();
}

void EditSelectionCommand::releaseSelection()
{
    m_selection = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>();
}

} // namespace Kvl::AppEdit
