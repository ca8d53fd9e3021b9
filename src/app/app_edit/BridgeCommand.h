#pragma once

#include "EditSelectionFlyoutCommand.h"
#include <kvl_app_edit_export.h>

#include <Mavix/Graphics/EnumsAndTypes.h>

#include <QPointer>

namespace Kvl::AppEdit {

class BridgeToolFlyout;

// "Bridge" of the edit group: while its panel is open the left button adds
// to the selection with a brush; "Flat" or "Smooth" joins the two boundaries
// (or the two stretches of boundary) the selection picks by a strip of faces.
// The panel stays open for more; each bridge is one undo step; a failure is
// shown and leaves the mesh as it was.
class KVL_APP_EDIT_EXPORT BridgeCommand : public EditSelectionFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit BridgeCommand(EditableMeshVC* controller);
    ~BridgeCommand() override;

    BridgeToolFlyout* panel() const;

    void selectionModified(Mavix::Graphics::QvmSelectionManager* manager, bool hasSelection) override;

public slots:
    void onFlatFill();
    void onSmoothFill();
    // True when the bridge was built.
    bool onExecuteAsync(bool checked) override;

protected:
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    BridgeCommand(BridgeToolFlyout* panel, EditableMeshVC* controller);
    void bridge(Mavix::Graphics::EQvmFillType mode);

    QPointer<BridgeToolFlyout> m_panel;
    // Written on the main thread just before a run is dispatched.
    Mavix::Graphics::EQvmFillType m_fillMode = Mavix::Graphics::eFillFlat;
};

} // namespace Kvl::AppEdit
