#pragma once

#include "EditSelectionCommand.h"
#include <kvl_app_edit_export.h>

namespace Kvl::AppEdit {

// "Delete selection" (Delete): removes the selected faces, and the vertices
// only they used, through the graphics system's delete tool; undone by Undo.
// A failure is shown and leaves the mesh as it was.
class KVL_APP_EDIT_EXPORT DeleteCommand : public EditSelectionCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit DeleteCommand(EditableMeshVC* controller);
    ~DeleteCommand() override;

    Kvl::UiBase::CommandState defaultCommandState() const override;

public slots:
    // True when the tool removed the faces.
    bool onExecuteAsync(bool checked) override;

protected:
    void prepareExecution() override;
    // Makes the selection what is to be removed, on the main thread before the
    // selection is taken; nothing here.
    virtual void updateSelection();
    // After the run: a failed one undoes what updateSelection did.
    virtual void finishSelection(bool succeeded);
};

} // namespace Kvl::AppEdit
