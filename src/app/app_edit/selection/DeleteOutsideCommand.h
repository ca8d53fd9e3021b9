#pragma once

#include "DeleteCommand.h"
#include <kvl_app_edit_export.h>

#include <Hwx/Objects/AutoPtr.h>

namespace Kvl::AppEdit {

// "Delete unselected mesh" (Shift+Delete): inverts the selection, then
// deletes, so what the user had selected is what remains. After a failure
// the selection is given back as it was (an inversion that left nothing
// selected cannot be inverted back).
class KVL_APP_EDIT_EXPORT DeleteOutsideCommand : public DeleteCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit DeleteOutsideCommand(EditableMeshVC* controller);
    ~DeleteOutsideCommand() override;

protected:
    void updateSelection() override;
    void finishSelection(bool succeeded) override;

private:
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> m_userSelection; // before the inversion
};

} // namespace Kvl::AppEdit
