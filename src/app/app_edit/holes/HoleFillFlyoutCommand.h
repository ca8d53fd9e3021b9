#pragma once

#include "FillFlyoutCommand.h"
#include <kvl_app_edit_export.h>

#include <QPointer>

namespace Kvl::AppEdit {

class HoleFillFlyout;

// "Hole fill" of the edit group: while its panel is open the left button
// brushes boundaries, the panel lists the holes the selection touches, and
// "Flat" or "Smooth" fills them all; the panel stays open for more. Each fill
// is one undo step; a failure is shown and leaves the mesh as it was.
class KVL_APP_EDIT_EXPORT HoleFillFlyoutCommand : public FillFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit HoleFillFlyoutCommand(EditableMeshVC* controller);
    ~HoleFillFlyoutCommand() override;

    HoleFillFlyout* panel() const;

    void selectionModified(Mavix::Graphics::QvmSelectionManager* manager, bool hasSelection) override;

protected:
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    HoleFillFlyoutCommand(HoleFillFlyout* panel, EditableMeshVC* controller);
    void refreshHoles();

    QPointer<HoleFillFlyout> m_panel;
};

} // namespace Kvl::AppEdit
