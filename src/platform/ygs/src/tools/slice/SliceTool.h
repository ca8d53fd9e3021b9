#pragma once

#include "tools/ToolBase.h"

#include <Mavix/Graphics/ISliceTool.h>

#include <atomic>
#include <mutex>

namespace Mavix::Graphics {

// Cuts the scene's main model by the plane set last (a copy taken when it is
// set, so a run never reads a plane that is being moved). The cut replaces
// the model's geometry and is recorded in the scene's undo history; a plane
// that misses the mesh, or one that would leave nothing, is refused with the
// mesh as it was.
class MVX_YGS_EXPORT SliceTool final : public ToolBase<ISliceTool> {
public:
    explicit SliceTool(QvmScene* scene);
    ~SliceTool() override;

    void setSlicePlane(const SlicePlane& plane) override;
    SlicePlane slicePlane() const override;
    void setShowPreview(bool show) override;
    bool showsPreview() const override;
    void setFillMode(const int32_t& mode) override;

protected:
    int32_t onStart() override;
    int32_t doWork() override;

private:
    mutable std::mutex m_mutex;
    SlicePlane m_plane;
    std::atomic<int32_t> m_fill{eSliceFillNone};
    std::atomic<bool> m_show{false};
};

} // namespace Mavix::Graphics
