#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ITool.h>
#include <Mavix/Objects/Vector3.h>

#include <cstdint>

namespace Mavix::Graphics {

// Extends the open boundary along the selected faces out to a plane or by a
// distance (world coordinates, millimetres), optionally closing each
// extruded loop. The values are copied when set.
class MVX_YGS_EXPORT IExtrudeTool : public ITool {
public:
    ~IExtrudeTool() override;
    virtual void setFillExtrusion(bool fill) = 0;
    virtual void setExtrudeMode(int32_t mode) = 0; // 0 flush to the plane, 1 offset from the boundary
    virtual void setDirection(const Objects::Vector3<float>& direction) = 0; // the plane's normal
    virtual void setPosition(const Objects::Vector3<float>& position) = 0;   // a point of the plane
    virtual void setOffsetDistance(float millimetres) = 0;
};

} // namespace Mavix::Graphics
