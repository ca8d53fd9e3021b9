#pragma once

#include <mvx_ygs_export.h>

namespace Mavix::Graphics {

// Interactive tools that can pause (reached by a cross cast from ITool).
class MVX_YGS_EXPORT ISuspendResumeTool {
public:
    virtual ~ISuspendResumeTool();
    virtual void suspend() = 0;
    virtual void resume() = 0;
};

} // namespace Mavix::Graphics
