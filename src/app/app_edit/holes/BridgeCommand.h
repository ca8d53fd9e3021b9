#pragma once

#include "FillFlyoutCommand.h"
#include <kvl_app_edit_export.h>

#include <QPointer>

namespace Kvl::AppEdit {

class BridgeToolFlyout;

// "Bridge" of the edit group: while its panel is open the left button adds
// to the selection with a brush; "Flat" or "Smooth" joins the two boundaries
// (or the two stretches of boundary) the selection picks by a strip of faces.
// The panel stays open for more; each bridge is one undo step; a failure is
// shown and leaves the mesh as it was.
class KVL_APP_EDIT_EXPORT BridgeCommand : public FillFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit BridgeCommand(EditableMeshVC* controller);
    ~BridgeCommand() override;

    BridgeToolFlyout* panel() const;

    void selectionModified(Mavix::Graphics::QvmSelectionManager* manager, bool hasSelection) override;

protected:
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    BridgeCommand(BridgeToolFlyout* panel, EditableMeshVC* controller);

    QPointer<BridgeToolFlyout> m_panel;
};

} // namespace Kvl::AppEdit
