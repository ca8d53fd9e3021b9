#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/selection/EditSelectionCommand.h>

namespace Mavix::Graphics {
class IFillTool;
}

namespace Kvl::AppEdit {

// The one-click hole fill of the context ring: closes the openings the
// selected faces touch, flat or smooth as the concrete command says. Enabled
// while something is selected; undone by Undo; a failure is shown and leaves
// the mesh as it was.
class KVL_APP_EDIT_EXPORT HoleFillCommand : public EditSelectionCommand {
    Q_OBJECT
    COMMAND_ID

public:
    ~HoleFillCommand() override;

    Kvl::UiBase::CommandState defaultCommandState() const override;

public slots:
    // True when the openings were closed.
    bool onExecuteAsync(bool checked) override;

protected:
    explicit HoleFillCommand(EditableMeshVC* controller);
    // Gives the tool this command's fill mode.
    virtual void applyFillMode(Mavix::Graphics::IFillTool& tool) const = 0;
};

} // namespace Kvl::AppEdit
