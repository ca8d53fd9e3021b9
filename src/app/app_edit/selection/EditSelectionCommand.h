#pragma once

#include <kvl_app_edit_export.h>

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>
#include <app_edit/commands/EditCommand.h>

namespace Mavix::Graphics {
class QvmSelectionSet;
}

namespace Kvl::AppEdit {

// A one-click edit of the current selection: tagged "selectionbased", needs a
// loaded model, enabled exactly while something is selected. The selection
// is taken on the main thread when the command starts, so the worker never
// reads a selection the user is still changing.
class KVL_APP_EDIT_EXPORT EditSelectionCommand : public EditCommand,
                                                 public Mavix::Graphics::SelectionIsolationProtocol {
public:
    explicit EditSelectionCommand(EditableMeshVC* controller);
    ~EditSelectionCommand() override;

    QStringList commandTags() const override;

    void selectionModified(Mavix::Graphics::QvmSelectionManager* manager, bool hasSelection) override;

protected:
    void prepareExecution() override;
    // The selection taken when this execution started; null without one.
    Mavix::Graphics::QvmSelectionSet* takenSelection() const;
    // Lets the taken selection (and the model it holds) go once the run is done.
    void releaseSelection();

private:
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> m_selection;
};

} // namespace Kvl::AppEdit
