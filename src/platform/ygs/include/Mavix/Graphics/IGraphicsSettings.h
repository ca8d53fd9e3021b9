#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Objects/Color.h>

namespace Mavix::Graphics {

// The graphics system's options set by the application.
class MVX_YGS_EXPORT IGraphicsSettings {
public:
    virtual ~IGraphicsSettings();
    virtual void setContinuousRendering(bool on) = 0; // off: redraw on demand
    virtual void set3DWidgetColor(const Objects::Color4& color) = 0;
    virtual void setWidgetEffects(bool on) = 0;
    virtual void setMaxBrushSelectionRings(int rings) = 0;
    virtual void setSelectionPolygonFillColor(const Objects::Color4& color) = 0;
    virtual void setMinFrameRate(float fps) = 0;
    virtual void setFixedMaxTextureSize(bool enabled, int size = 0) = 0; // size ignored when disabled
    virtual bool interactiveCameraOperations() const = 0;                // true while the minimum frame rate is above 0
    virtual int maxBrushSize() const = 0;                                // pixels (radius)
    virtual void setBrushCursorColor(const Objects::Color4& color) = 0;
    virtual void setBrushCursorWidth(float pixels) = 0;
};

} // namespace Mavix::Graphics
