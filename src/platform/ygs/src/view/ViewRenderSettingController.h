#pragma once

#include "render/FrameSettings.h"

#include <Mavix/Graphics/IRenderSettingController.h>

#include <functional>

namespace Mavix::Graphics {

class CameraController;
class QvmSelectionManager;
class Viewport;

// The render settings of one viewport (the concrete class behind the
// public name RenderSettingController). It draws through the callbacks its
// viewport gives it and turns the settings and the camera into the frame
// description the renderer takes. Main thread.
class ViewRenderSettingController : public IRenderSettingController {
public:
    // Neither is owned; both outlive the controller.
    ViewRenderSettingController(CameraController* camera, const QvmSelectionManager* selection);
    ~ViewRenderSettingController() override;

    // What render() and requestRedraw() do; unset, they do nothing.
    void setRenderCallbacks(std::function<void()> renderNow, std::function<void()> scheduleRedraw);
    // Called when ambient occlusion is switched off, to stop computing it.
    void setOcclusionOffCallback(std::function<void()> occlusionOff);

    // The frame at the camera's view size, from the camera and the settings.
    FrameSettings frameSettings() const;

    static constexpr float kMaxOccludedDepth = 0.9f;

    // The faces drawn over the model in their own colours from the next
    // frame on; null draws none.
    void setFaceHighlight(std::shared_ptr<const FaceHighlight> highlight);
    std::shared_ptr<const FaceHighlight> faceHighlight() const { return m_faceHighlight; }

    // IRenderSettingController
    void render() override;
    void requestRedraw() override;
    void setDisplayMode(DisplayMode mode) override;
    DisplayMode displayMode() const override;
    void setAmbientOcclusion(bool on) override;
    bool isAmbientOcclusion() const override;
    void showStatusMessage(bool show, int corner) override;
    void setSeeThrough(bool on) override;
    bool isSeeThrough() const override;
    void stepOccludedDepth(float delta) override;
    void resetOccludedDepth() override;
    void setBackgroundColor(int slot, const Objects::Color3& color) override;
    void setHighlightClippingBorder(bool on) override;
    void setSolidMaterial(const Objects::RawMaterial& material) override;
    void setShowPivotWidget(bool on) override;
    void setPivotWidgetColors(const Objects::Color4& core, const Objects::Color4& seam) override;
    void setCameraOperationInProgress(bool on) override;
    bool pickRay(float x, float y, Objects::Ray3<float>& ray) const override;
    void setShowStartupLogo(bool on) override;
    void setAmbientLight(float level) override;
    void finishModelLoad(int modelId) override;

    // Read back for the frame and the tests.
    float occludedDepth() const { return m_occludedDepth; }
    bool isStatusMessageShown() const { return m_statusShown; }
    int statusMessageCorner() const { return m_statusCorner; }
    bool isHighlightClippingBorder() const { return m_highlightClippingBorder; }
    bool isPivotWidgetShown() const { return m_showPivot; }
    bool isCameraOperationInProgress() const { return m_cameraOperation; }
    bool isStartupLogoShown() const { return m_startupLogo; }
    float ambientLight() const { return m_ambientLight; }
    Objects::Color3 backgroundColor(int slot) const; // slots 3, 4, 5; black otherwise

private:
    CameraController* m_camera;
    const QvmSelectionManager* m_selection;
    std::function<void()> m_renderNow;
    std::function<void()> m_scheduleRedraw;
    std::function<void()> m_occlusionOff;

    DisplayMode m_displayMode = eSolid;
    bool m_ambientOcclusion = false;
    bool m_statusShown = false;
    int m_statusCorner = 0;
    bool m_seeThrough = false;
    float m_occludedDepth = 0.0f;
    Objects::Color3 m_background[3] = {{0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}, {0.3f, 0.3f, 0.3f}};
    bool m_highlightClippingBorder = false;
    Objects::RawMaterial m_solidMaterial;
    bool m_showPivot = false;
    Objects::Color4 m_pivotCore{1, 1, 1, 1};
    Objects::Color4 m_pivotSeam{0, 0, 0, 1};
    bool m_cameraOperation = false;
    bool m_startupLogo = false;
    float m_ambientLight = 0.5f;
    std::shared_ptr<const FaceHighlight> m_faceHighlight;
};

// The frame a viewport would draw now: its camera and render settings.
FrameSettings ViewportFrameSettings(const Viewport& viewport);

} // namespace Mavix::Graphics
