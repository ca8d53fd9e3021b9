#pragma once

#include "render/FrameSettings.h"

#include <QDeadlineTimer>
#include <QString>

#include <memory>

class QOpenGLContext;
class QSurface;
class QSurfaceFormat;

namespace Mavix::Graphics {

class QvmScene;
class SceneRendererPrivate;

// Draws a scene into the framebuffer bound in the current OpenGL 3.3 core
// context. One renderer per context; use it only while that context is
// current. Vertex, index and texture data live in the shared resource context
// and are uploaded once per mesh version, whichever renderer needs them first.
class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer(); // call with the context current, or after releaseResources()

    // Compiles the programs; false with the reason when the context is unfit.
    bool initialize(QString* error);
    bool isInitialized() const;
    // Draws every pass into the bound framebuffer at frame.width x frame.height
    // (the tile size when tiled) and sets the GL viewport itself. False, with the
    // reason in the log, when nothing could be drawn.
    bool drawFrame(QvmScene* scene, const FrameSettings& frame);
    // An interactive frame over several calls, so that a frame of big meshes
    // does not hold the GUI thread for its whole drawing: each call draws (and
    // copies buffers) into the same framebuffer until `turnEnd` has passed,
    // at least one piece, and sets `complete` once the frame is whole; show
    // the framebuffer only then. `restart` starts the frame over (the camera
    // or settings changed); a frame also starts over by itself when its
    // meshes changed between calls.
    bool drawFramePart(QvmScene* scene, const FrameSettings& frame, const QDeadlineTimer& turnEnd, bool restart,
                       bool* complete);
    // False when the last frame drew a model's previous upload, or nothing,
    // because its current mesh was still being prepared on a worker.
    bool lastFrameShowsCurrentMeshes() const;
    // Drops this context's objects (vertex arrays, programs); the context must be current.
    void releaseResources();

private:
    std::unique_ptr<SceneRendererPrivate> d;
};

// How long an interactive frame draws in one turn of the GUI event loop
// before the rest follows in the next; tests shrink it to split small frames,
// 0 restores the default.
double FrameTurnBudgetMs();
void SetFrameTurnBudgetMs(double milliseconds);

namespace GlContext {

// OpenGL 3.3 core with a 24-bit depth and an 8-bit stencil buffer: the
// format of every context and drawing surface.
QSurfaceFormat CoreFormat();
// True when an OpenGL 3.3 core context can be made here; probed once on the
// GUI thread and cached. Every drawing path checks it first.
bool RenderingAvailable();
// A new 3.3 core context sharing the resource context, made current on
// `surface` on success; null with the reason otherwise.
std::unique_ptr<QOpenGLContext> CreateCoreContext(QSurface* surface, QString* error);
// Frees the shared resources; called once by the graphics system at shut-down.
void ReleaseSharedResources();

} // namespace GlContext

} // namespace Mavix::Graphics
