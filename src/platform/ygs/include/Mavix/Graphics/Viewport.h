#pragma once

#include <mvx_ygs_export.h>

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>
#include <qwindowdefs.h>

namespace Mavix::Graphics {

class CameraController;
class IRenderSettingController;
class IScene;
class QvmScene;
class QvmSelectionManager;
class ViewportPrivate;

// A 3D view bound to a native window: its camera, render settings and
// selection over one scene. Without a native window (WId 0, or the offscreen
// platform) it draws into an off-screen framebuffer only. Main thread.
class MVX_YGS_EXPORT Viewport {
public:
    // Takes a reference on the scene; a null scene gets an empty one.
    Viewport(int width, int height, WId window, QvmScene* scene);
    ~Viewport();

    void resize(int width, int height);
    int width() const;
    int height() const;
    CameraController* cameraController() const;                // never null
    IRenderSettingController* renderSettingController() const; // never null
    QvmSelectionManager* selectionManager() const;             // never null
    IScene* getScene() const;                                  // a QvmScene; never null
    void setScene(QvmScene* scene);                            // adds the new reference, then releases the old
    void setWinID(WId window);                                 // after the window's id changed
    QImage grabFrame();                                        // the last rendered frame; null before the first
    // The part of the last rendered frame inside area (view pixels, clipped to
    // the frame): what a window laid over the view shows beneath it where the
    // window system cannot blend. Null before the first frame.
    QImage grabFrame(const QRect& area);
    // Called after each complete frame has been drawn, on the main thread;
    // an empty function removes the handler.
    void setFrameShownHandler(std::function<void()> handler);
    // False before the first frame, and while the last one lacked a model's
    // current mesh, still being prepared on a worker: a frame follows once it is ready.
    bool lastFrameShowsCurrentMeshes() const;

    Viewport(const Viewport&) = delete;
    Viewport& operator=(const Viewport&) = delete;

private:
    friend class ViewportAccess; // test hooks
    std::unique_ptr<ViewportPrivate> d;
};

} // namespace Mavix::Graphics
