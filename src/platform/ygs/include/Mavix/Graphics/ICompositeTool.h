#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ITool.h>

namespace Mavix::Graphics {

// Runs its sub-tools in the order added, all on one copy of the main model
// taken when it starts, so the scene is never changed. The first failing
// status stops the run and is returned.
class MVX_YGS_EXPORT ICompositeTool : public ITool {
public:
    ~ICompositeTool() override;
    virtual void addTool(ITool* subTool) = 0; // takes ownership; null ignored
};

} // namespace Mavix::Graphics
