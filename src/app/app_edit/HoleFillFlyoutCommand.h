#pragma once

#include "EditSelectionFlyoutCommand.h"
#include <kvl_app_edit_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>

#include <QPointer>

namespace Kvl::AppEdit {

class HoleFillFlyout;

// "Hole fill" of the edit group: while its panel is open the left button
// brushes boundaries, the panel lists the holes the selection touches, and
// "Flat" or "Smooth" fills them all; the panel stays open for more. Each fill
// is one undo step; a failure is shown and leaves the mesh as it was.
class KVL_APP_EDIT_EXPORT HoleFillFlyoutCommand : public EditSelectionFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit HoleFillFlyoutCommand(EditableMeshVC* controller);
    ~HoleFillFlyoutCommand() override;

    HoleFillFlyout* panel() const;

    void selectionModified(Mavix::Graphics::QvmSelectionManager* manager, bool hasSelection) override;

public slots:
    void onFlatFill();
    void onSmoothFill();
    // True when the holes were filled.
    bool onExecuteAsync(bool checked) override;

protected:
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    HoleFillFlyoutCommand(HoleFillFlyout* panel, EditableMeshVC* controller);
    void fill(Mavix::Graphics::EQvmFillType mode);
    void refreshHoles();

    QPointer<HoleFillFlyout> m_panel;
    // Written on the main thread just before a run is dispatched.
    Mavix::Graphics::EQvmFillType m_fillMode = Mavix::Graphics::eFillSmooth;
};

} // namespace Kvl::AppEdit
