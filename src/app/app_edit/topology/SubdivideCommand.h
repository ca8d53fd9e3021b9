#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/selection/EditSelectionCommand.h>

namespace Kvl::AppEdit {

// "Subdivide" of the "topo" group. Subdivides the selected faces by Loop's scheme: four faces each, the inner vertices
// smoothed, the mesh outside the selection left in place. Undone by Undo; a failure is shown and leaves the mesh as it
// was.
class KVL_APP_EDIT_EXPORT SubdivideCommand : public EditSelectionCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SubdivideCommand(EditableMeshVC* controller);
    ~SubdivideCommand() override;

    Kvl::UiBase::CommandState defaultCommandState() const override;

public slots:
    // True when the tool succeeded.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::AppEdit
