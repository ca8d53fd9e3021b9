#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Objects/Color.h>
#include <Mavix/Objects/Ray3.h>

#include <cstdint>

namespace Mavix::Graphics {

// How a viewport draws. Main thread; every change takes effect from the next frame.
class MVX_YGS_EXPORT IRenderSettingController {
public:
    // Flags; used values are 2 solid, 10 solid + wireframe, 4 textured,
    // 12 textured + wireframe and 16 x-ray. Any int is accepted, 0 counts as 2.
    enum DisplayMode : int32_t { ePoints = 1, eSolid = 2, eTextured = 4, eWireframe = 8, eXRay = 16 };

    virtual ~IRenderSettingController();
    // One frame now; a frame of big meshes is begun now and finished in the
    // next turns of the event loop (Viewport::grabFrame finishes it at once).
    virtual void render() = 0;
    virtual void requestRedraw() = 0; // at most one frame per display frame
    virtual void setDisplayMode(DisplayMode mode) = 0;
    virtual DisplayMode displayMode() const = 0;
    virtual void setAmbientOcclusion(bool on) = 0;
    virtual bool isAmbientOcclusion() const = 0;               // the switch, not whether the occlusion is ready
    virtual void showStatusMessage(bool show, int corner) = 0; // corner 0 = top left
    virtual void setSeeThrough(bool on) = 0;
    virtual bool isSeeThrough() const = 0;
    virtual void stepOccludedDepth(float delta) = 0; // the see-through depth, kept within 0 .. 0.9
    virtual void resetOccludedDepth() = 0;
    virtual void setBackgroundColor(int slot, const Objects::Color3& color) = 0; // 3 top, 4 middle, 5 bottom
    virtual void setHighlightClippingBorder(bool on) = 0;
    virtual void setSolidMaterial(const Objects::RawMaterial& material) = 0;
    virtual void setShowPivotWidget(bool on) = 0;
    virtual void setPivotWidgetColors(const Objects::Color4& core, const Objects::Color4& seam) = 0;
    virtual void setCameraOperationInProgress(bool on) = 0;
    // The world ray through view pixel (x, y), top-left origin; false only for an empty view.
    virtual bool pickRay(float x, float y, Objects::Ray3<float>& ray) const = 0;
    virtual void setShowStartupLogo(bool on) = 0;
    virtual void setAmbientLight(float level) = 0;
    virtual void finishModelLoad(int modelId) = 0; // -1: every model
};

} // namespace Mavix::Graphics
