#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/selection/EditSelectionFlyoutCommand.h>

#include <QPointer>

namespace Kvl::AppEdit {

class SmoothBoundaryFlyout;

// "Smooth boundary" of the edit group: while its panel is open the left
// button brushes boundaries, and Apply evens out the boundary edges the
// selection picks. Each Apply is one undo step; a failure is shown and leaves
// the mesh as it was.
class KVL_APP_EDIT_EXPORT SmoothBoundaryCommand : public EditSelectionFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SmoothBoundaryCommand(EditableMeshVC* controller);
    ~SmoothBoundaryCommand() override;

    SmoothBoundaryFlyout* panel() const;

public slots:
    // True when the boundary was smoothed.
    bool onExecuteAsync(bool checked) override;

protected:
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    SmoothBoundaryCommand(SmoothBoundaryFlyout* panel, EditableMeshVC* controller);

    QPointer<SmoothBoundaryFlyout> m_panel;
};

} // namespace Kvl::AppEdit
