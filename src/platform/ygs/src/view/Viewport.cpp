#include "YgsLog.h"
#include "pick/ScenePicking.h"
#include "render/DerivedGeometry.h"
#include "render/GpuStore.h"
#include "render/SceneRenderer.h"
#include "view/ViewOverlays.h"
#include "view/ViewRenderSettingController.h"
#include "view/ViewportAccess.h"

#include <Mavix/Graphics/CameraChangeProtocol.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/SceneModifiedProtocol.h>
#include <Mavix/Graphics/SelectionIsolationProtocol.h>
#include <Mavix/Graphics/Viewport.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <set>

namespace Mavix::Graphics {

using Hwx::Objects::AutoPtr;

namespace {

// A child window can be put into the native window only on X11; elsewhere
// (the offscreen platform) frames go into a framebuffer object only.
bool NativeWindowsAvailable()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

class ViewportPrivate;

namespace {

// Every viewport of the process, so that an ambient occlusion or a proxy
// finished on a worker gets drawn in the views showing it. Main thread.
std::set<ViewportPrivate*>& LiveViewports()
{
    static std::set<ViewportPrivate*> live;
    return live;
}

} // namespace

class ViewportPrivate {
public:
    explicit ViewportPrivate(Viewport* owner);
    ~ViewportPrivate();

    void attachScene(QvmScene* scene);
    // Stops the occlusion of the scene's models; another view that draws it asks again.
    void cancelOcclusion();
    void detachScene();
    void wireSurfacePicker();

    void requestRedraw();
    // What the frame shows changed (not just the camera or the settings): a
    // frame in progress starts over.
    void contentChanged();
    void scheduleFrame();
    void continueFrame();
    // A frame asked for at once (a widget's repaint): drawn, or its next part.
    void renderNow();
    // `inParts`: over turns of the event loop, each drawing as much as fits in
    // FrameTurnBudgetMs(); otherwise the frame (or the rest of the one begun)
    // is drawn whole now.
    // `queued`: asked for by the event loop (the next part, an update
    // request), not by a caller that wants the frame now.
    void drawFrame(bool inParts, bool queued = false);
    bool ensureTarget();
    bool makeCurrent();
    bool ensureFramebuffer();
    void releaseGl();
    void resizeWindow();

    Viewport* q;
    int width = 0;
    int height = 0;
    WId window = 0;
    AutoPtr<QvmScene> scene;
    std::unique_ptr<CameraController> camera;
    std::unique_ptr<QvmSelectionManager> selection;
    std::unique_ptr<ViewRenderSettingController> settings;
    ViewOverlays overlays;
    double lastFrameMs = 0.0;
    double partsMs = 0.0; // the drawing so far of the frame in progress

    // Observers that turn changes into redraws.
    std::shared_ptr<CameraChangeProtocol> cameraObserver;
    std::shared_ptr<SceneModifiedProtocol> sceneObserver;
    std::shared_ptr<SelectionIsolationProtocol> selectionObserver;

    // The drawing target: a child of the native window, or an offscreen surface.
    std::unique_ptr<QWindow> foreignWindow;
    std::unique_ptr<QWindow> childWindow;
    std::unique_ptr<QObject> updateFilter;
    std::unique_ptr<QOffscreenSurface> offscreenSurface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> framebuffer;
    std::unique_ptr<SceneRenderer> renderer;
    bool targetFailed = false; // logged once; no retry until the target changes
    bool unavailableLogged = false;

    std::unique_ptr<QObject> timerGuard; // the single-shot redraws die with the viewport
    // The next part of a frame: a timer, not a posted call, so that the event
    // loop's other timers get their turn between two parts.
    std::unique_ptr<QTimer> partTimer;
    bool redrawPending = false;
    // A turn of the event loop already holds a long part of a frame drawn in
    // parts: a repaint or update request in the same turn waits for the next,
    // so two parts never double a turn. The timer fires in the next turn.
    std::unique_ptr<QTimer> turnTimer;
    bool turnSpent = false;
    uint64_t parts = 0;
    // A frame drawn in parts is drawn with the settings it began with, so that
    // every part shows the same camera; a redraw asked for meanwhile follows it.
    bool frameInProgress = false; // the framebuffer holds a part of a frame, not yet shown
    bool restartFrame = false;    // the scene changed since the frame in progress began
    bool redrawAfterFrame = false;
    FrameSettings frameBegun;
    bool hasFrame = false;
    bool frameShowsCurrentMeshes = false;
    std::function<void()> frameShown;
    uint64_t frames = 0;
    uint64_t redrawRequests = 0;
};

namespace {

class CameraRedraw : public CameraChangeProtocol {
public:
    explicit CameraRedraw(ViewportPrivate* viewport) : m_viewport(viewport) {}
    void cameraParametersChanged(const Vistrel::CameraParameters&, const Vistrel::CameraParameters&) override
    {
        m_viewport->requestRedraw();
    }

private:
    ViewportPrivate* m_viewport;
};

class SceneRedraw : public SceneModifiedProtocol {
public:
    explicit SceneRedraw(ViewportPrivate* viewport) : m_viewport(viewport) {}
    void modelModified(QvmScene*, Hwx::Graphics::QVMRenderNode*) override
    {
        m_viewport->selection->refresh(); // an edit may have removed selected faces
        m_viewport->contentChanged();
    }
    void sceneModified(QvmScene*) override { m_viewport->contentChanged(); }
    void sceneUCSChanged(Objects::Vector3<float>&, Objects::Vector3<float>&, Objects::Vector3<float>&,
                         Objects::Vector3<float>&) override
    {
        m_viewport->requestRedraw();
    }

private:
    ViewportPrivate* m_viewport;
};

class SelectionRedraw : public SelectionIsolationProtocol {
public:
    explicit SelectionRedraw(ViewportPrivate* viewport) : m_viewport(viewport) {}
    void selectionModified(QvmSelectionManager*, bool) override { m_viewport->contentChanged(); }
    void isolationModified(QvmSelectionManager*, bool) override { m_viewport->contentChanged(); }

private:
    ViewportPrivate* m_viewport;
};

// Draws when the child window asks for the update that requestUpdate scheduled.
class UpdateRequestFilter : public QObject {
public:
    explicit UpdateRequestFilter(ViewportPrivate* viewport) : m_viewport(viewport) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest) {
            m_viewport->redrawPending = false;
            m_viewport->drawFrame(true, true);
            return true;
        }
        if (event->type() == QEvent::Expose) {
            m_viewport->requestRedraw();
            return false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    ViewportPrivate* m_viewport;
};

} // namespace

void ViewportPrivate::cancelOcclusion()
{
    if (!scene)
        return;
    for (const AutoPtr<Hwx::Graphics::ARenderNode>& item : scene->items(eSceneItemModel))
        if (auto* model = dynamic_cast<QvmModel*>(item.get()))
            DerivedGeometry::instance().cancelOcclusion(model->holder());
}

ViewportPrivate::ViewportPrivate(Viewport* owner)
    : q(owner), camera(std::make_unique<CameraController>()), selection(std::make_unique<QvmSelectionManager>()),
      settings(std::make_unique<ViewRenderSettingController>(camera.get(), selection.get())),
      cameraObserver(std::make_shared<CameraRedraw>(this)), sceneObserver(std::make_shared<SceneRedraw>(this)),
      selectionObserver(std::make_shared<SelectionRedraw>(this)), timerGuard(std::make_unique<QObject>())
{
    // Drawn now, yet a frame of big meshes in parts too: widgets ask for frames
    // when they repaint, and must not hold the GUI thread for a whole one.
    settings->setRenderCallbacks([this] { renderNow(); }, [this] { requestRedraw(); });
    settings->setOcclusionOffCallback([this] { cancelOcclusion(); });
    partTimer = std::make_unique<QTimer>();
    partTimer->setSingleShot(true);
    partTimer->setInterval(0);
    QObject::connect(partTimer.get(), &QTimer::timeout, [this] {
        redrawPending = false;
        drawFrame(true, true);
    });
    turnTimer = std::make_unique<QTimer>();
    turnTimer->setSingleShot(true);
    turnTimer->setInterval(0);
    QObject::connect(turnTimer.get(), &QTimer::timeout, [this] { turnSpent = false; });
    if (LiveViewports().empty())
        SetDerivedGeometryReadyHandler([] {
            for (ViewportPrivate* viewport : LiveViewports())
                viewport->requestRedraw();
        });
    LiveViewports().insert(this);
    camera->addObserver(cameraObserver, false); // inside the change, on the main thread
    selection->addObserver(selectionObserver, true);
}

ViewportPrivate::~ViewportPrivate()
{
    LiveViewports().erase(this);
    releaseGl();
    detachScene();
}

void ViewportPrivate::attachScene(QvmScene* newScene)
{
    scene = newScene;
    camera->setScene(newScene);
    selection->setScene(newScene);
    newScene->addObserver(sceneObserver, true);
    wireSurfacePicker();
}

void ViewportPrivate::detachScene()
{
    if (scene)
        scene->removeObserver(sceneObserver);
}

void ViewportPrivate::wireSurfacePicker()
{
    QvmScene* picked = scene.get();
    const QvmSelectionManager* isolation = selection.get();
    camera->setSurfacePicker([picked, isolation](const Objects::Ray3<float>& ray, Objects::Vector3<float>& point) {
        // Navigation never waits for a large mesh's ray scene: until it is
        // built the camera takes the pivot plane instead.
        SurfaceHit hit;
        if (!PickModelSurface(picked, ray, true, hit, isolation, false))
            return false;
        point = hit.point;
        return true;
    });
}

void ViewportPrivate::requestRedraw()
{
    ++redrawRequests;
    if (frameInProgress) {
        redrawAfterFrame = true; // its next part is on its way
        return;
    }
    scheduleFrame();
}

void ViewportPrivate::contentChanged()
{
    restartFrame = restartFrame || frameInProgress;
    requestRedraw();
}

void ViewportPrivate::scheduleFrame()
{
    if (redrawPending)
        return;
    redrawPending = true;
    // A window that is not shown may never get its update request; its
    // frame then goes into the framebuffer, and the expose asks again.
    if (childWindow && childWindow->isExposed()) {
        childWindow->requestUpdate();
        return;
    }
    QTimer::singleShot(0, timerGuard.get(), [this] {
        redrawPending = false;
        drawFrame(true, true);
    });
}

void ViewportPrivate::continueFrame()
{
    // The next part in the next turn of the event loop: nothing is shown
    // before the frame is whole, so it need not wait for a display frame. A
    // change meanwhile starts the frame over there.
    if (redrawPending)
        return;
    redrawPending = true;
    partTimer->start();
}

void ViewportPrivate::renderNow()
{
    // The next part of a frame in parts is already on its way: a second part
    // in the same turn of the event loop would double the turn.
    if (frameInProgress && redrawPending)
        return;
    drawFrame(true);
}

void ViewportPrivate::drawFrame(bool inParts, bool queued)
{
    // The turn's time counts from here: making the context current is part of it.
    QDeadlineTimer turnEnd(QDeadlineTimer::Forever);
    if (inParts && turnSpent) {
        continueFrame();
        return;
    }
    if (inParts)
        turnEnd.setPreciseRemainingTime(0, qint64(FrameTurnBudgetMs() * 1e6), Qt::PreciseTimer);
    if (!GlContext::RenderingAvailable()) {
        if (!unavailableLogged)
            YgsLog(Core::eLogWarning, L"viewport: OpenGL 3.3 is not available; nothing is drawn");
        unavailableLogged = true;
        return;
    }
    if (width <= 0 || height <= 0 || !ensureTarget() || !makeCurrent() || !ensureFramebuffer())
        return;
    if (!renderer) {
        auto created = std::make_unique<SceneRenderer>();
        QString error;
        if (!created->initialize(&error)) {
            YgsLog(Core::eLogError, L"viewport: the renderer does not start: " + error.toStdWString());
            targetFailed = true;
            created->releaseResources();
            return;
        }
        renderer = std::move(created);
    }
    const bool restart = restartFrame || !frameInProgress;
    restartFrame = false;
    if (restart) {
        frameBegun = settings->frameSettings();
        overlays.collect(frameBegun, *settings, *camera, scene.get(), lastFrameMs); // nodes the overlays own
    }
    const FrameSettings& frame = frameBegun;
    const uint64_t uploadSteps = GpuStore::instance().uploadSteps();
    QElapsedTimer clock;
    clock.start();
    framebuffer->bind();
    bool complete = true;
    const bool drawn = renderer->drawFramePart(scene.get(), frame, turnEnd, restart, &complete);
    framebuffer->release();
    const double partMs = double(clock.nsecsElapsed()) / 1e6;
    partsMs = (restart ? 0.0 : partsMs) + partMs;
    ++parts;
    // Only a part the event loop asked for, of a frame drawn in parts, spends
    // the turn: a frame asked for at once is still begun at once.
    const bool inSeveralParts = drawn && (!complete || !restart);
    if (queued && inSeveralParts && partMs >= 0.5 * FrameTurnBudgetMs()) {
        turnSpent = true;
        turnTimer->start();
    }
    frameInProgress = drawn && !complete;
    if (frameInProgress) {
        continueFrame();
        return;
    }
    frameShowsCurrentMeshes = drawn && renderer->lastFrameShowsCurrentMeshes();
    lastFrameMs = partsMs;
    if (redrawAfterFrame) {
        redrawAfterFrame = false;
        scheduleFrame();
    }
    // A frame that copied a part of a mesh's buffers shows nothing new: the
    // next copy need not wait for a display frame either.
    if (GpuStore::instance().uploadSteps() != uploadSteps)
        continueFrame();
    if (childWindow && childWindow->isExposed()) {
        const QRect area(0, 0, width, height);
        QOpenGLFramebufferObject::blitFramebuffer(nullptr, area, framebuffer.get(), area);
        context->swapBuffers(childWindow.get());
    }
    hasFrame = true;
    ++frames;
    if (frameShown)
        frameShown();
}

bool ViewportPrivate::ensureTarget()
{
    if (context)
        return true;
    if (targetFailed)
        return false;
    QSurface* surface = nullptr;
    if (window != 0 && NativeWindowsAvailable()) {
        foreignWindow.reset(QWindow::fromWinId(window));
        childWindow = std::make_unique<QWindow>(foreignWindow.get());
        childWindow->setSurfaceType(QSurface::OpenGLSurface);
        childWindow->setFlags(Qt::WindowTransparentForInput);
        childWindow->setFormat(GlContext::CoreFormat());
        childWindow->setGeometry(0, 0, width, height);
        updateFilter = std::make_unique<UpdateRequestFilter>(this);
        childWindow->installEventFilter(updateFilter.get());
        childWindow->show();
        surface = childWindow.get();
    } else {
        offscreenSurface = std::make_unique<QOffscreenSurface>();
        offscreenSurface->setFormat(GlContext::CoreFormat());
        offscreenSurface->create();
        surface = offscreenSurface.get();
    }
    QString error;
    context = GlContext::CreateCoreContext(surface, &error);
    if (!context) {
        YgsLog(Core::eLogError, L"viewport: no OpenGL context: " + error.toStdWString());
        targetFailed = true;
        return false;
    }
    return true;
}

bool ViewportPrivate::makeCurrent()
{
    QSurface* surface = childWindow ? static_cast<QSurface*>(childWindow.get()) : offscreenSurface.get();
    // Still current from the last part of a frame: the platform call is not free.
    if (context && surface && QOpenGLContext::currentContext() == context.get() && context->surface() == surface)
        return true;
    if (context && surface && context->makeCurrent(surface))
        return true;
    YgsLog(Core::eLogError, L"viewport: the OpenGL context cannot be made current");
    return false;
}

bool ViewportPrivate::ensureFramebuffer()
{
    if (framebuffer && framebuffer->size() == QSize(width, height))
        return true;
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    framebuffer = std::make_unique<QOpenGLFramebufferObject>(QSize(width, height), format);
    hasFrame = false;
    restartFrame = restartFrame || frameInProgress; // a part drawn into the old one is gone
    if (framebuffer->isValid())
        return true;
    YgsLog(Core::eLogError,
           L"viewport: no framebuffer of " + std::to_wstring(width) + L" x " + std::to_wstring(height));
    framebuffer.reset();
    return false;
}

void ViewportPrivate::releaseGl()
{
    if (context && makeCurrent()) {
        if (renderer)
            renderer->releaseResources();
        renderer.reset();
        framebuffer.reset();
        context->doneCurrent();
    }
    renderer.reset();
    framebuffer.reset();
    context.reset();
    if (childWindow)
        childWindow->removeEventFilter(updateFilter.get());
    updateFilter.reset();
    childWindow.reset();
    foreignWindow.reset();
    offscreenSurface.reset();
    hasFrame = false;
    frameInProgress = false;
    restartFrame = false;
    targetFailed = false;
}

void ViewportPrivate::resizeWindow()
{
    if (childWindow)
        childWindow->resize(width, height);
}

Viewport::Viewport(int width, int height, WId window, QvmScene* scene) : d(std::make_unique<ViewportPrivate>(this))
{
    d->window = window;
    d->camera->setWindowId(window);
    d->attachScene(scene != nullptr ? scene : new QvmScene());
    resize(width, height);
}

Viewport::~Viewport() = default;

void Viewport::resize(int width, int height)
{
    d->width = std::max(0, width);
    d->height = std::max(0, height);
    d->camera->setViewSize(d->width, d->height);
    d->resizeWindow();
    d->requestRedraw();
}

int Viewport::width() const
{
    return d->width;
}

int Viewport::height() const
{
    return d->height;
}

CameraController* Viewport::cameraController() const
{
    return d->camera.get();
}

IRenderSettingController* Viewport::renderSettingController() const
{
    return d->settings.get();
}

QvmSelectionManager* Viewport::selectionManager() const
{
    return d->selection.get();
}

IScene* Viewport::getScene() const
{
    return d->scene.get();
}

void Viewport::setScene(QvmScene* scene)
{
    AutoPtr<QvmScene> next(scene != nullptr ? scene : new QvmScene()); // the new reference first
    if (next.get() == d->scene.get())
        return;
    d->detachScene();
    AutoPtr<QvmScene> previous = d->scene;
    d->attachScene(next.get());
    previous.reset(); // then the old one goes
    d->requestRedraw();
}

void Viewport::setWinID(WId window)
{
    if (window == d->window)
        return;
    d->releaseGl();
    d->redrawPending = false;
    d->window = window;
    d->camera->setWindowId(window);
    d->requestRedraw();
}

QImage Viewport::grabFrame()
{
    if (d->frameInProgress)
        d->drawFrame(false); // the framebuffer holds a part: complete it
    if (!d->hasFrame || !d->framebuffer || !d->makeCurrent())
        return QImage();
    return d->framebuffer->toImage();
}

QImage Viewport::grabFrame(const QRect& area)
{
    if (d->frameInProgress)
        d->drawFrame(false);
    if (!d->hasFrame || !d->framebuffer || !d->makeCurrent())
        return QImage();
    const QSize size = d->framebuffer->size();
    const QRect part = area.intersected(QRect(QPoint(0, 0), size));
    if (part.isEmpty())
        return QImage();
    // Rows of 4-byte pixels need no padding; the framebuffer's rows run bottom up.
    QImage picture(part.size(), QImage::Format_RGBA8888);
    QOpenGLFunctions* gl = d->context->functions();
    d->framebuffer->bind();
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(part.x(), size.height() - part.bottom() - 1, part.width(), part.height(), GL_RGBA,
                     GL_UNSIGNED_BYTE, picture.bits());
    d->framebuffer->release();
    return picture.mirrored().convertToFormat(QImage::Format_RGB32);
}

void Viewport::setFrameShownHandler(std::function<void()> handler)
{
    d->frameShown = std::move(handler);
}

bool Viewport::lastFrameShowsCurrentMeshes() const
{
    return d->hasFrame && d->frameShowsCurrentMeshes;
}

uint64_t ViewportAccess::framesDrawn(const Viewport& viewport)
{
    return viewport.d->frames;
}

uint64_t ViewportAccess::redrawsRequested(const Viewport& viewport)
{
    return viewport.d->redrawRequests;
}

uint64_t ViewportAccess::partsDrawn(const Viewport& viewport)
{
    return viewport.d->parts;
}

bool ViewportAccess::drawsIntoWindow(const Viewport& viewport)
{
    return viewport.d->childWindow != nullptr;
}

bool ViewportAccess::framePending(const Viewport& viewport)
{
    return viewport.d->redrawPending || viewport.d->frameInProgress;
}

} // namespace Mavix::Graphics
