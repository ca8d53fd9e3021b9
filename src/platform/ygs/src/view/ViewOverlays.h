#pragma once

#include "render/FrameSettings.h"

#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Objects/AutoPtr.h>

#include <QString>

#include <memory>

namespace Mavix::Graphics {

class CameraController;
class QvmScene;
class ViewRenderSettingController;

// What a view draws over its scene, in pixels: the window-zoom rectangle
// while one is dragged, the status message in its corner, the progress of the
// ambient occlusion while it is computed, and the faint product mark of an
// empty view. Each is a screen-space render node kept
// between frames, so its buffers are uploaded only when its content changes.
// Main thread.
class ViewOverlays {
public:
    ViewOverlays();

    // Adds the overlays to show now to frame.overlays; lastFrameMs is the
    // drawing time of the previous frame, shown in the status message.
    void collect(FrameSettings& frame, const ViewRenderSettingController& settings, const CameraController& camera,
                 QvmScene* scene, double lastFrameMs);

    // The text the status message shows for a scene; empty without a model.
    // Empty too, with `busy` set, while a writer holds the main model's mesh:
    // the counts are read under its lock, which the GUI thread only tries.
    static QString statusText(QvmScene* scene, double lastFrameMs, bool* busy = nullptr);

private:
    void updateZoomRectangle(int left, int top, int right, int bottom);
    // Rasterises text into a node at the corner (0 top left, 1 top right,
    // 2 bottom right, 3 bottom left) of a width x height view, or centred
    // when corner is -1; only when text, corner or view size changed.
    static void updateLabel(Hwx::Graphics::ARenderNode& node, QString& shown, const QString& text, int corner,
                            int pixelSize, float alpha, int width, int height);

    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> m_zoomRectangle;
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> m_status;
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> m_logo;
    Hwx::Objects::AutoPtr<Hwx::Graphics::ARenderNode> m_progress;
    QString m_progressShown;
    // A frame that shows the occlusion's progress anew is asked for; shared
    // with the timer that asks, which may outlive the overlays.
    std::shared_ptr<bool> m_progressFramePending = std::make_shared<bool>(false);
    QString m_statusShown; // the text, corner and size last rasterised
    QString m_statusText;  // the text last shown, kept while the model is being written
    QString m_logoShown;
};

} // namespace Mavix::Graphics
