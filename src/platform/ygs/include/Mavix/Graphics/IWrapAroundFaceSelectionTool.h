#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ISelectionTool.h>
#include <Mavix/Objects/Vector3.h>

namespace Mavix::Graphics {

// The brush: a disc of brushSize() view pixels in radius at the pointer. A
// dab (paintAt) selects the faces of the surface under the pointer that are
// connected to the face hit, within the crease threshold of it, and whose
// centres are seen inside the disc; the boundary brush (eBrushBoundary)
// paints only those of them that lie on a mesh boundary. The brush
// remembers what it last hit.
class MVX_YGS_EXPORT IWrapAroundFaceSelectionTool : public ISelectionTool {
public:
    static constexpr float kMinBrushSize = 1.0f;
    static constexpr float kMaxBrushSize = 100.0f;

    ~IWrapAroundFaceSelectionTool() override;
    virtual void setBrushSize(float size) = 0; // clamped to [kMinBrushSize, kMaxBrushSize]; NaN ignored
    virtual float brushSize() const = 0;
    virtual void setBrushType(EQvmBrushType type) = 0;
    virtual EQvmBrushType brushType() const = 0;
    // The crease threshold is the cosine of the largest angle between the hit
    // face's normal and a painted face's normal, kept within [-1, 1].
    virtual void adjustCreaseThreshold(float delta) = 0;
    virtual float creaseThreshold() const = 0;
    // The point and unit normal last hit by hoverAt or paintAt, in scene
    // coordinates; false (outputs untouched) while nothing was hit.
    virtual bool lastHit(Objects::Vector3<float>& point, Objects::Vector3<float>& normal) const = 0;
};

} // namespace Mavix::Graphics
