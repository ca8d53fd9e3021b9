#pragma once

#include "HoleFillCommand.h"
#include <kvl_app_edit_export.h>

namespace Kvl::AppEdit {

// "Flat" of the ring's "Fill..." choices: fills the touched openings flat: a fan, or the least-area
// triangulation where a fan would fold.
class KVL_APP_EDIT_EXPORT FlatHoleFillCommand : public HoleFillCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit FlatHoleFillCommand(EditableMeshVC* controller);
    ~FlatHoleFillCommand() override;

protected:
    void applyFillMode(Mavix::Graphics::IFillTool& tool) const override;
};

} // namespace Kvl::AppEdit
