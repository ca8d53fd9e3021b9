#pragma once

#include <kvl_app_edit_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>
#include <app_edit/selection/EditSelectionFlyoutCommand.h>
#include <common_res/String.h>

namespace Kvl::AppEdit {

class FillButtonsPanel;

// The base of the panel commands whose "Flat" and "Smooth" run one fill tool
// on the selection: the panel stays open for more, each run is one undo step,
// and a failure is shown and leaves the mesh as it was. The mesh is shown
// solid with its wireframe while the panel is open.
class KVL_APP_EDIT_EXPORT FillFlyoutCommand : public EditSelectionFlyoutCommand {
    Q_OBJECT

public:
    ~FillFlyoutCommand() override;

public slots:
    void onFlatFill();
    void onSmoothFill();
    // True when the tool changed the mesh.
    bool onExecuteAsync(bool checked) override;

protected:
    // panel: the content of the flyout of the title; failureText: the end
    // notice of a failed run; mode: the fill of a run not started by a button.
    FillFlyoutCommand(FillButtonsPanel* panel, const QString& title, Mavix::Graphics::EQvmToolKind tool,
                      const Kvl::Resource::Text& failureText, Mavix::Graphics::EQvmFillType mode,
                      EditableMeshVC* controller);

    Kvl::UiBase::CommandContext getBeginCommandContext() const override;

private:
    void fill(Mavix::Graphics::EQvmFillType mode);

    const Mavix::Graphics::EQvmToolKind m_tool;
    const Kvl::Resource::Text m_failureText;
    // Written on the main thread just before a run is dispatched.
    Mavix::Graphics::EQvmFillType m_fillMode;
};

} // namespace Kvl::AppEdit
