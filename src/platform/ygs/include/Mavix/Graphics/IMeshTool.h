#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ITool.h>

namespace Mavix::Graphics {

// A tool that acts on the scene's main model (or, inside a composite tool, on
// the composite's working copy of it).
class MVX_YGS_EXPORT IMeshTool : public ITool {
public:
    ~IMeshTool() override;
};

} // namespace Mavix::Graphics
