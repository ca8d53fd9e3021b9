/*
 * Declares the option store: one struct with the defaults, one mutex over it, and values() to hand
 * out a copy of the whole.
 */
#pragma once

#include <Mavix/Graphics/IGraphicsSettings.h>

#include <mutex>

namespace Mavix::Graphics {

// The stored option values; the renderer and the tools read them.
class GraphicsSettings final : public IGraphicsSettings {
public:
    struct Values {
        bool continuousRendering = false;
        Objects::Color4 widgetColor{0.2f, 0.6f, 1.0f, 1.0f};
        bool widgetEffects = true;
        int maxBrushSelectionRings = 8;
        Objects::Color4 selectionPolygonFillColor{1.0f, 0.5f, 0.0f, 0.25f};
        // Anything above 0 turns interactiveCameraOperations() on.
        float minFrameRate = 0.0f;
        bool fixedMaxTextureSize = false;
        // Back to 0 whenever the fixed size is switched off, so read it together with
        // fixedMaxTextureSize.
        int maxTextureSize = 0;
        // Has no setter here, so maxBrushSize() reports this default.
        int maxBrushSize = 200;
        Objects::Color4 brushCursorColor{1.0f, 1.0f, 1.0f, 1.0f};
        float brushCursorWidth = 1.0f;
    };

    void setContinuousRendering(bool on) override;
    void set3DWidgetColor(const Objects::Color4& color) override;
    void setWidgetEffects(bool on) override;
    void setMaxBrushSelectionRings(int rings) override;
    void setSelectionPolygonFillColor(const Objects::Color4& color) override;
    void setMinFrameRate(float fps) override;
    void setFixedMaxTextureSize(bool enabled, int size = 0) override;
    bool interactiveCameraOperations() const override;
    int maxBrushSize() const override;
    void setBrushCursorColor(const Objects::Color4& color) override;
    void setBrushCursorWidth(float pixels) override;

    Values values() const;

private:
    // Mutable so that const getters can lock it. It is not recursive: a method holding it must not
    // call another one that locks.
    mutable std::mutex m_mutex;
    Values m_values;
};

} // namespace Mavix::Graphics
