#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/selection/EditSelectionCommand.h>

namespace Kvl::AppEdit {

// "Smooth" of the "topo" group. Re-triangulates the selected faces: each is split into four at its edge midpoints, its
// neighbours as far as needed to stay conforming; the surface stays where it is. Undone by Undo; a failure is shown and
// leaves the mesh as it was.
class KVL_APP_EDIT_EXPORT SmoothCommand : public EditSelectionCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SmoothCommand(EditableMeshVC* controller);
    ~SmoothCommand() override;

    Kvl::UiBase::CommandState defaultCommandState() const override;

public slots:
    // True when the tool succeeded.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::AppEdit
