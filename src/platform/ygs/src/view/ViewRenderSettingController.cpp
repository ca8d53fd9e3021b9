/*
 * Keeps one viewport's render settings and joins them with the camera's state into the
 * FrameSettings that the renderer draws from. A change stores its value first and then calls
 * requestRedraw(), so the next snapshot already holds it; rejected input changes nothing and asks
 * for no redraw. Drawing itself happens in the viewport, reached through callbacks that must be
 * set before render() or requestRedraw() has an effect. The viewport calls frameSettings() when a
 * frame begins and keeps the result for all parts of that frame, so a setting changed meanwhile
 * shows in the frame after it.
 */
#include "view/ViewRenderSettingController.h"

#include "YgsLog.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/Viewport.h>

#include <algorithm>
#include <cmath>

namespace Mavix::Graphics {

namespace {

constexpr int kFirstBackgroundSlot = 3; // slots 3, 4, 5: gradient top, middle, bottom
constexpr int kBackgroundSlots = 3;

} // namespace

IRenderSettingController::~IRenderSettingController() = default;

// The camera must not be null: frameSettings() and pickRay() use it unchecked. ViewportPrivate
// declares the camera and the selection before this controller, so both are built earlier and
// destroyed later.
ViewRenderSettingController::ViewRenderSettingController(CameraController* camera, const QvmSelectionManager* selection)
    : m_camera(camera), m_selection(selection)
{}

ViewRenderSettingController::~ViewRenderSettingController() = default;

void ViewRenderSettingController::setRenderCallbacks(std::function<void()> renderNow,
                                                     std::function<void()> scheduleRedraw)
{
    m_renderNow = std::move(renderNow);
    m_scheduleRedraw = std::move(scheduleRedraw);
}

FrameSettings ViewRenderSettingController::frameSettings() const
{
    FrameSettings frame;
    frame.width = m_camera->viewWidth();
    frame.height = m_camera->viewHeight();
    frame.view = m_camera->getViewMatrix();
    frame.projection = m_camera->getProjectionMatrix();
    frame.eye = m_camera->getEyePosition();
    frame.viewDirection = m_camera->getViewDirection();
    frame.displayMode = int(displayMode());
    frame.ambientOcclusion = m_ambientOcclusion;
    frame.ambientLight = m_ambientLight;
    frame.solidMaterial = m_solidMaterial;
    std::copy(std::begin(m_background), std::end(m_background), std::begin(frame.background));
    frame.seeThrough = m_seeThrough;
    frame.occludedDepth = m_occludedDepth;
    frame.highlightClippingBorder = m_highlightClippingBorder;
    // A pointer to the live selection manager, not a copy of its state; the viewport therefore
    // starts a frame in progress over when the selection changes.
    frame.selection = m_selection;
    frame.faceHighlight = m_faceHighlight;
    frame.preferProxy = m_cameraOperation;
    frame.waitForMeshes = false; // interactive: the GUI thread never waits for a big mesh
    // The pivot needs both the setting and a running camera operation, so it disappears when the
    // operation ends.
    frame.showPivot = m_showPivot && m_cameraOperation;
    frame.pivot = m_camera->getPivotPoint();
    frame.pivotCore = m_pivotCore;
    frame.pivotSeam = m_pivotSeam;
    return frame;
}

void ViewRenderSettingController::render()
{
    if (m_renderNow)
        m_renderNow();
}

void ViewRenderSettingController::requestRedraw()
{
    if (m_scheduleRedraw)
        m_scheduleRedraw();
}

void ViewRenderSettingController::setDisplayMode(DisplayMode mode)
{
    m_displayMode = mode;
    requestRedraw();
}

IRenderSettingController::DisplayMode ViewRenderSettingController::displayMode() const
{
    // A stored mode of 0 reads as eSolid, and frameSettings() goes through here, so the renderer
    // gets the same substitute.
    return m_displayMode == 0 ? eSolid : m_displayMode;
}

void ViewRenderSettingController::setOcclusionOffCallback(std::function<void()> occlusionOff)
{
    m_occlusionOff = std::move(occlusionOff);
}

void ViewRenderSettingController::setAmbientOcclusion(bool on)
{
    // Runs only on the change from on to off, so switching off twice cancels the computation once.
    if (!on && m_ambientOcclusion && m_occlusionOff)
        m_occlusionOff();
    m_ambientOcclusion = on;
    requestRedraw();
}

bool ViewRenderSettingController::isAmbientOcclusion() const
{
    return m_ambientOcclusion;
}

// Neither value goes into FrameSettings; the viewport passes this controller to its overlays when
// a frame begins, and the getters give them out.
void ViewRenderSettingController::showStatusMessage(bool show, int corner)
{
    m_statusShown = show;
    m_statusCorner = corner;
    requestRedraw();
}

void ViewRenderSettingController::setSeeThrough(bool on)
{
    m_seeThrough = on;
    requestRedraw();
}

bool ViewRenderSettingController::isSeeThrough() const
{
    return m_seeThrough;
}

void ViewRenderSettingController::stepOccludedDepth(float delta)
{
    // A NaN would pass through std::clamp and stay in every later sum, so such a step is dropped.
    if (!std::isfinite(delta))
        return;
    // From 0.8 a step of 0.3 stops at 0.9; from 0.2 a step of -0.5 stops at 0.
    m_occludedDepth = std::clamp(m_occludedDepth + delta, 0.0f, kMaxOccludedDepth);
    requestRedraw();
}

void ViewRenderSettingController::resetOccludedDepth()
{
    m_occludedDepth = 0.0f;
    requestRedraw();
}

void ViewRenderSettingController::setBackgroundColor(int slot, const Objects::Color3& color)
{
    // Slot 4 becomes index 1; slot 2 becomes -1 and is refused before the array is touched.
    const int index = slot - kFirstBackgroundSlot;
    if (index < 0 || index >= kBackgroundSlots) {
        YgsLog(Core::eLogWarning, L"setBackgroundColor: slot " + std::to_wstring(slot) + L" is not 3, 4 or 5");
        return;
    }
    m_background[index] = color;
    requestRedraw();
}

Objects::Color3 ViewRenderSettingController::backgroundColor(int slot) const
{
    const int index = slot - kFirstBackgroundSlot;
    return index >= 0 && index < kBackgroundSlots ? m_background[index] : Objects::Color3();
}

void ViewRenderSettingController::setHighlightClippingBorder(bool on)
{
    m_highlightClippingBorder = on;
    requestRedraw();
}

void ViewRenderSettingController::setSolidMaterial(const Objects::RawMaterial& material)
{
    m_solidMaterial = material;
    requestRedraw();
}

void ViewRenderSettingController::setShowPivotWidget(bool on)
{
    m_showPivot = on;
    requestRedraw();
}

void ViewRenderSettingController::setPivotWidgetColors(const Objects::Color4& core, const Objects::Color4& seam)
{
    m_pivotCore = core;
    m_pivotSeam = seam;
    requestRedraw();
}

// The end of an operation must be reported too: until then frames keep preferring proxies, and the
// redraw asked for here replaces the last of them.
void ViewRenderSettingController::setCameraOperationInProgress(bool on)
{
    m_cameraOperation = on;
    requestRedraw();
}

bool ViewRenderSettingController::pickRay(float x, float y, Objects::Ray3<float>& ray) const
{
    return m_camera->rayThroughPixel(x, y, ray);
}

void ViewRenderSettingController::setShowStartupLogo(bool on)
{
    m_startupLogo = on;
    requestRedraw();
}

void ViewRenderSettingController::setAmbientLight(float level)
{
    if (!std::isfinite(level))
        return;
    m_ambientLight = std::clamp(level, 0.0f, 1.0f);
    requestRedraw();
}

void ViewRenderSettingController::finishModelLoad(int modelId)
{
    // Only -1 resets see-through and its depth; another id keeps both and just redraws.
    if (modelId == -1) {
        m_seeThrough = false;
        m_occludedDepth = 0.0f;
    }
    requestRedraw();
}

void ViewRenderSettingController::setFaceHighlight(std::shared_ptr<const FaceHighlight> highlight)
{
    // Clearing an absent highlight costs no frame; setting one redraws even if it is the same
    // object.
    if (!highlight && !m_faceHighlight)
        return;
    m_faceHighlight = std::move(highlight);
    requestRedraw();
}

FrameSettings ViewportFrameSettings(const Viewport& viewport)
{
    // The cast is unchecked and holds because ViewportPrivate creates its settings as this class.
    // The result is a new snapshot, which may differ from the one a frame in progress is drawn
    // with.
    return static_cast<const ViewRenderSettingController*>(viewport.renderSettingController())->frameSettings();
}

} // namespace Mavix::Graphics
