/*
 * Decides whether OpenGL 3.3 core can be used here and makes the contexts the renderers draw with.
 * The first question asked on the GUI thread builds a hidden context on an off-screen surface, and
 * the verdict is kept for the rest of the process. Each context handed out afterwards shares
 * resources with that hidden one, so buffers and textures outlive the context that uploaded them.
 * Making and releasing contexts is refused off the GUI thread. At application shut-down the stored
 * GPU objects are deleted first, with the hidden context current, and then the context and its
 * surface go.
 */
#include "YgsLog.h"
#include "render/GpuStore.h"
#include "render/SceneRenderer.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>

#include <QOpenGLFunctions_3_3_Core>
#include <memory>

namespace Mavix::Graphics::GlContext {

namespace {

// eUnavailable is final: a failed probe is not tried again.
enum EProbe { eNotProbed, eAvailable, eUnavailable };

struct Shared {
    EProbe probe = eNotProbed;
    // Keeps the off-thread warning to one log line, however often a worker asks.
    bool offGuiThreadLogged = false;
    // The hidden context every renderer context shares; owns buffers and textures.
    std::unique_ptr<QOffscreenSurface> surface;
    // Declared after the surface, so that it is destroyed before the surface it was made current
    // on.
    std::unique_ptr<QOpenGLContext> context;
};

Shared& State()
{
    static Shared state;
    return state;
}

bool OnGuiThread()
{
    // The cast gives null without an application or with a console-only one; both count as not
    // being on the GUI thread.
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return application && QThread::currentThread() == application->thread();
}

bool VersionAtLeast33(const QSurfaceFormat& format)
{
    // 3.3 and 4.0 pass, 3.2 does not; the minor version matters only when the major one is 3.
    return format.majorVersion() > 3 || (format.majorVersion() == 3 && format.minorVersion() >= 3);
}

// Makes the hidden resource context; the reason in `error` on failure.
bool MakeResourceContext(Shared& state, QString& error)
{
    // The offscreen platform is the headless one: whether it could reach a GL
    // driver depends on the environment, so it never draws, the same everywhere.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        error = QStringLiteral("the offscreen platform has no OpenGL");
        return false;
    }
    auto surface = std::make_unique<QOffscreenSurface>();
    // The format has to be set before create(), which is when it takes effect.
    surface->setFormat(CoreFormat());
    surface->create();
    if (!surface->isValid()) {
        error = QStringLiteral("no off-screen surface");
        return false;
    }
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(CoreFormat());
    if (!context->create()) {
        error = QStringLiteral("no OpenGL context can be made");
        return false;
    }
    // A driver may return another format than the one asked for, so the created context is
    // measured, not the request: 4.6 core passes, 4.6 compatibility and 3.2 core do not.
    if (!VersionAtLeast33(context->format()) || context->format().profile() != QSurfaceFormat::CoreProfile) {
        error = QStringLiteral("OpenGL %1.%2 core is below 3.3 core")
                    .arg(context->format().majorVersion())
                    .arg(context->format().minorVersion());
        return false;
    }
    if (!context->makeCurrent(surface.get())) {
        error = QStringLiteral("the OpenGL context cannot be made current");
        return false;
    }
    // The functions are resolved while the context is current. It is released before the result is
    // looked at, so neither outcome leaves it current.
    const bool functions = context->versionFunctions<QOpenGLFunctions_3_3_Core>() != nullptr;
    context->doneCurrent();
    if (!functions) {
        error = QStringLiteral("the OpenGL 3.3 core functions cannot be resolved");
        return false;
    }
    // Stored only after the last check, so a failure leaves the shared state as it was and the
    // locals free what was made.
    state.surface = std::move(surface);
    state.context = std::move(context);
    // The contexts must go while the platform still exists, not with the statics.
    static bool cleanupRegistered = false;
    // The function runs again when a context is asked for after a release; the flag keeps the
    // routine from being registered twice.
    if (!cleanupRegistered)
        qAddPostRoutine(ReleaseSharedResources);
    cleanupRegistered = true;
    return true;
}

} // namespace

void ReleaseSharedResources();

QSurfaceFormat CoreFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    return format;
}

bool RenderingAvailable()
{
    Shared& state = State();
    if (state.probe != eNotProbed)
        return state.probe == eAvailable;
    // The verdict stays open here: a later call from the GUI thread still probes.
    if (!OnGuiThread()) {
        if (!state.offGuiThreadLogged)
            YgsLog(Core::eLogWarning, L"renderer: OpenGL is probed on the GUI thread only");
        state.offGuiThreadLogged = true;
        return false;
    }
    QString error;
    const bool available = MakeResourceContext(state, error);
    state.probe = available ? eAvailable : eUnavailable;
    if (available)
        YgsLog(Core::eLogInfo, L"renderer: OpenGL 3.3 core available");
    else
        YgsLog(Core::eLogWarning, L"renderer: rendering is not available: " + error.toStdWString());
    return available;
}

// Null on failure, with the reason logged and, if wanted, in `error`. On success the context comes
// back current on `surface`, and whatever was current before is not restored.
std::unique_ptr<QOpenGLContext> CreateCoreContext(QSurface* surface, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        YgsLog(Core::eLogError, L"renderer: " + reason.toStdWString());
        return std::unique_ptr<QOpenGLContext>();
    };
    if (!surface)
        return fail(QStringLiteral("no surface to draw on"));
    if (!OnGuiThread())
        return fail(QStringLiteral("OpenGL contexts are made on the GUI thread only"));
    if (!RenderingAvailable())
        return fail(QStringLiteral("OpenGL 3.3 core is not available"));
    Shared& state = State();
    // The probe's verdict survives a release, so the context itself has to be looked at.
    if (!state.context) {
        // Released at shut-down and asked for again: make a fresh one.
        QString reason;
        if (!MakeResourceContext(state, reason))
            return fail(reason);
    }
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(CoreFormat());
    context->setShareContext(state.context.get());
    if (!context->create())
        return fail(QStringLiteral("the OpenGL context cannot be made"));
    // create() can succeed without the sharing asked for; Qt then reports no share context. Such a
    // context could not see the stored buffers and textures.
    if (!context->shareContext())
        return fail(QStringLiteral("the OpenGL context does not share resources"));
    if (!VersionAtLeast33(context->format()))
        return fail(QStringLiteral("the OpenGL context is below 3.3"));
    if (!context->makeCurrent(surface))
        return fail(QStringLiteral("the OpenGL context cannot be made current on the surface"));
    return context;
}

void ReleaseSharedResources()
{
    Shared& state = State();
    if (!state.context)
        return;
    if (!OnGuiThread()) {
        YgsLog(Core::eLogWarning, L"renderer: shared resources are released on the GUI thread only");
        return;
    }
    // Remembered because deleting the GL objects needs the hidden context current; the caller's
    // context is put back at the end.
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    QSurface* previousSurface = previous ? previous->surface() : nullptr;
    // The hidden context is about to be destroyed and must not be made current again.
    if (previous == state.context.get())
        previous = nullptr;
    if (state.context->makeCurrent(state.surface.get())) {
        if (auto* gl = state.context->versionFunctions<QOpenGLFunctions_3_3_Core>())
            GpuStore::instance().releaseAll(*gl);
        state.context->doneCurrent();
    }
    // The context goes before the surface it was used with.
    state.context.reset();
    state.surface.reset();
    if (previous && previousSurface)
        previous->makeCurrent(previousSurface);
}

} // namespace Mavix::Graphics::GlContext
