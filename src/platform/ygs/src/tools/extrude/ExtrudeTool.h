#pragma once

#include "tools/ToolBase.h"

#include <Mavix/Graphics/IExtrudeTool.h>

#include <mutex>

namespace Mavix::Graphics {

class QvmSelectionManager;

// Extrudes the boundary along the selected faces of the main model (see
// ExtrudeBoundary) and records it in the scene's undo history; clears the
// selection, whose face indices no longer fit, after a success. A selection
// without open boundary, a zero offset or a non-finite value is refused with
// the mesh as it was.
class MVX_YGS_EXPORT ExtrudeTool final : public ToolBase<IExtrudeTool> {
public:
    ExtrudeTool(QvmScene* scene, QvmSelectionManager* selection);
    ~ExtrudeTool() override;

    void setFillExtrusion(bool fill) override;
    void setExtrudeMode(int32_t mode) override;
    void setDirection(const Objects::Vector3<float>& direction) override;
    void setPosition(const Objects::Vector3<float>& position) override;
    void setOffsetDistance(float millimetres) override;

protected:
    int32_t onStart() override;
    int32_t doWork() override;

private:
    struct Values {
        bool fill = false;
        int32_t mode = 0;
        Objects::Vector3<float> direction{0, 0, 1};
        Objects::Vector3<float> position;
        float distance = 0.0f;
    };
    Values values() const;

    QvmSelectionManager* m_selection;
    mutable std::mutex m_mutex;
    Values m_values;
};

} // namespace Mavix::Graphics
