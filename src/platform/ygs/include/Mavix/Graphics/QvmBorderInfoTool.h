#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ITool.h>

namespace Mavix::Graphics {

// Fills the main model's border information (its boundary loops).
class MVX_YGS_EXPORT QvmBorderInfoTool : public ITool {
public:
    ~QvmBorderInfoTool() override;
};

} // namespace Mavix::Graphics
