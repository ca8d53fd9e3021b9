#pragma once

#include "HoleFillCommand.h"
#include <kvl_app_edit_export.h>

namespace Kvl::AppEdit {

// "Smooth" of the ring's "Fill..." choices: fills the touched openings with a patch refined to
// the density around it and faired into the surface.
class KVL_APP_EDIT_EXPORT SmoothHoleFillCommand : public HoleFillCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SmoothHoleFillCommand(EditableMeshVC* controller);
    ~SmoothHoleFillCommand() override;

protected:
    void applyFillMode(Mavix::Graphics::IFillTool& tool) const override;
};

} // namespace Kvl::AppEdit
