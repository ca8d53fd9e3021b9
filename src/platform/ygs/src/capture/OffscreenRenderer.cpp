/*
 * Draws a scene frame into a QImage through an OpenGL context of its own. initialize() builds
 * surface, context and scene renderer once; render() checks size and memory, splits the image into
 * tiles and lets drawTile() draw, resolve, read back and copy each one. The pair of framebuffers
 * is kept between calls and remade when the tile size changes. ContextScope brackets the GL work
 * so that a caller's own current context comes back afterwards. GL objects are released on the
 * main thread, by a queued call if the owner dies elsewhere.
 */
#include "capture/OffscreenRenderer.h"

#include "capture/CaptureGeometry.h"
#include "controller/GraphicsSystem.h"
#include "render/SceneRenderer.h"

#include <Mavix/Graphics/IHardwareInfo.h>

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QSurfaceFormat>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Mavix::Graphics {
namespace {

constexpr int kSamples = 4;
// Multisampling is dropped for tiles whose sample buffers would pass this.
constexpr uint64_t kMultisampleBudgetBytes = uint64_t(256) << 20;

// Shared by all renderers of the process; 0 means no cap.
std::atomic<int> g_tileLimitForTesting{0};

void Fail(QString* error, const QString& why)
{
    if (error != nullptr)
        *error = why;
}

// Makes the capture's context current and puts back whatever was current before.
class ContextScope {
public:
    // The previous context and surface are read in the initialisers, before makeCurrent() replaces
    // them. m_previousSurface is computed from m_previous, so the members must stay declared in
    // this order.
    ContextScope(QOpenGLContext* context, QSurface* surface)
        : m_context(context), m_previous(QOpenGLContext::currentContext()),
          m_previousSurface(m_previous != nullptr ? m_previous->surface() : nullptr)
    {
        m_current = m_context->makeCurrent(surface);
    }
    ~ContextScope()
    {
        // Another context that was current is made current again; if there was none, ours is
        // released. If ours was current already it stays so, which lets scopes nest.
        if (m_previous != nullptr && m_previous != m_context && m_previousSurface != nullptr)
            m_previous->makeCurrent(m_previousSurface);
        else if (m_previous == nullptr)
            m_context->doneCurrent();
    }
    // Must be checked before any GL call, since making the context current can fail.
    bool isCurrent() const { return m_current; }

private:
    QOpenGLContext* m_context;
    QOpenGLContext* m_previous;
    QSurface* m_previousSurface;
    bool m_current = false;
};

} // namespace

// Holds the GL state apart from the public class, so that the destructor can hand it to another
// thread as one object. releaseGl() has to run before deletion, while the context can still be
// made current.
class OffscreenRendererPrivate {
public:
    bool ensureTargets(const QSize& tile, QString* error);
    bool drawTile(QvmScene* scene, const FrameSettings& frame, const QRect& tile, QImage& image, QString* error);
    void releaseGl();

    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<SceneRenderer> renderer;
    std::unique_ptr<QOpenGLFramebufferObject> drawTarget; // multisampled when affordable
    std::unique_ptr<QOpenGLFramebufferObject> resolved;
    int glLimit = 0;
};

bool OffscreenRendererPrivate::ensureTargets(const QSize& tile, QString* error)
{
    // Images with the same tile size reuse the targets. Otherwise the old pair goes first, so that
    // old and new do not take memory together.
    if (drawTarget && drawTarget->size() == tile)
        return true;
    drawTarget.reset();
    resolved.reset();
    // Counts 8 bytes per sample, colour plus depth-stencil, so 32 bytes per pixel at 4 samples. A
    // 4096 x 2048 tile needs exactly 256 MiB and keeps multisampling; 4096 x 4096 needs 512 MiB
    // and gets 0 samples.
    const uint64_t sampleBytes = uint64_t(tile.width()) * uint64_t(tile.height()) * 8u * uint64_t(kSamples);
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    format.setSamples(sampleBytes <= kMultisampleBudgetBytes ? kSamples : 0);
    drawTarget = std::make_unique<QOpenGLFramebufferObject>(tile, format);
    QOpenGLFramebufferObjectFormat plain;
    // Only colour is resolved into this target, so it needs no depth buffer.
    plain.setAttachment(QOpenGLFramebufferObject::NoAttachment);
    resolved = std::make_unique<QOpenGLFramebufferObject>(tile, plain);
    // Both are dropped even if one is valid; otherwise the size test above would accept a
    // half-made pair on the next call.
    if (!drawTarget->isValid() || !resolved->isValid()) {
        drawTarget.reset();
        resolved.reset();
        Fail(error, QStringLiteral("a %1 x %2 framebuffer could not be made").arg(tile.width()).arg(tile.height()));
        return false;
    }
    return true;
}

// Expects the context to be current and ensureTargets() to have succeeded. `tile` says where the
// pixels go in the whole image, while `frame` tells the renderer which part to draw.
bool OffscreenRendererPrivate::drawTile(QvmScene* scene, const FrameSettings& frame, const QRect& tile, QImage& image,
                                        QString* error)
{
    if (!drawTarget->bind()) {
        Fail(error, QStringLiteral("the framebuffer could not be bound"));
        return false;
    }
    const bool drawn = renderer->drawFrame(scene, frame);
    drawTarget->release();
    if (!drawn) {
        Fail(error, QStringLiteral("the renderer drew nothing"));
        return false;
    }
    // glReadPixels cannot read a multisampled framebuffer, so the samples are resolved by a blit
    // first. Both rectangles are equal because a multisample blit may not scale; a smaller edge
    // tile uses just a corner of the target.
    const QRect area(0, 0, tile.width(), tile.height());
    QOpenGLFramebufferObject::blitFramebuffer(resolved.get(), area, drawTarget.get(), area, GL_COLOR_BUFFER_BIT,
                                              GL_NEAREST);

    // The tile sits at the framebuffer's bottom left; GL rows run upwards.
    QImage pixels(tile.size(), QImage::Format_RGBA8888);
    if (pixels.isNull()) {
        Fail(error, QStringLiteral("no memory for a tile"));
        return false;
    }
    QOpenGLExtraFunctions* gl = context->extraFunctions();
    resolved->bind();
    // Rows of 4-byte pixels are multiples of 4, so with this alignment GL writes them exactly as
    // QImage lays out its scan lines.
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(0, 0, tile.width(), tile.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.bits());
    resolved->release();
    // glGetError() also returns errors recorded earlier, so one left over from drawing fails the
    // tile here.
    if (gl->glGetError() != GL_NO_ERROR) {
        Fail(error, QStringLiteral("reading the frame back failed"));
        return false;
    }
    const size_t rowBytes = size_t(tile.width()) * 4u;
    for (int row = 0; row < tile.height(); ++row) {
        // Flips the rows: for a tile at y = 200 that is 100 high, image row 200 takes read-back
        // row 99 and row 299 takes row 0. A tile at x = 4096 starts 16384 bytes into the line.
        const uchar* source = pixels.constScanLine(tile.height() - 1 - row);
        uchar* target = image.scanLine(tile.y() + row) + size_t(tile.x()) * 4u;
        std::memcpy(target, source, rowBytes);
        // RGBX8888 expects 255 in the fourth byte, while blending may have left any alpha there.
        for (size_t alpha = 3; alpha < rowBytes; alpha += 4)
            target[alpha] = 0xff;
    }
    return true;
}

void OffscreenRendererPrivate::releaseGl()
{
    if (!context)
        return;
    {
        // The inner block ends the scope before context.reset(), because the scope's destructor
        // still uses the context.
        ContextScope scope(context.get(), surface.get());
        if (scope.isCurrent()) {
            drawTarget.reset();
            resolved.reset();
            if (renderer)
                renderer->releaseResources();
        }
        renderer.reset();
    }
    context.reset();
}

OffscreenRenderer::OffscreenRenderer() : d(std::make_unique<OffscreenRendererPrivate>()) {}

OffscreenRenderer::~OffscreenRenderer()
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application object there is no event loop to post to, so the release happens in
    // place.
    if (OnMainThread() || application == nullptr) {
        d->releaseGl();
        return;
    }
    // Released from another thread: the GL objects go on the thread that owns them.
    OffscreenRendererPrivate* orphan = d.release();
    // The lambda now owns the state and deletes it once the main thread's event loop runs it.
    QMetaObject::invokeMethod(
        application,
        [orphan] {
            orphan->releaseGl();
            delete orphan;
        },
        Qt::QueuedConnection);
}

bool OffscreenRenderer::OnMainThread()
{
    // False as well when no application object exists, so drawing is refused then.
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

void OffscreenRenderer::SetTileLimitForTesting(int side)
{
    // A negative side counts as 0. The value is read at each render(), so it also affects
    // renderers already initialised.
    g_tileLimitForTesting = std::max(side, 0);
}

bool OffscreenRenderer::isInitialized() const
{
    // The renderer is stored as the last step of initialize(), so a non-null one means that the
    // surface, the context and glLimit are ready too.
    return d->renderer != nullptr;
}

bool OffscreenRenderer::initialize(QString* error)
{
    if (isInitialized())
        return true;
    if (!OnMainThread()) {
        Fail(error, QStringLiteral("off-screen drawing is refused off the main thread"));
        return false;
    }
    if (!GlContext::RenderingAvailable()) {
        Fail(error, QStringLiteral("no OpenGL 3.3 core context can be made here"));
        return false;
    }
    d->surface = std::make_unique<QOffscreenSurface>();
    d->surface->setFormat(GlContext::CoreFormat());
    d->surface->create();
    if (!d->surface->isValid()) {
        d->surface.reset();
        Fail(error, QStringLiteral("the off-screen surface could not be made"));
        return false;
    }
    QString why;
    d->context = GlContext::CreateCoreContext(d->surface.get(), &why);
    if (!d->context) {
        Fail(error, QStringLiteral("no OpenGL context: %1").arg(why));
        return false;
    }
    ContextScope scope(d->context.get(), d->surface.get());
    if (!scope.isCurrent()) {
        d->context.reset();
        Fail(error, QStringLiteral("the off-screen context could not be made current"));
        return false;
    }
    QOpenGLExtraFunctions* gl = d->context->extraFunctions();
    GLint renderbuffer = 0;
    GLint viewport[2] = {0, 0};
    gl->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    gl->glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    // A tile must fit all three: a renderbuffer limit of 16384 with a viewport limit of 32768 x
    // 32768 gives 16384.
    d->glLimit = std::min({int(renderbuffer), int(viewport[0]), int(viewport[1])});
    if (d->glLimit <= 0) {
        d->context.reset();
        Fail(error, QStringLiteral("the context reports no framebuffer size"));
        return false;
    }
    auto renderer = std::make_unique<SceneRenderer>();
    if (!renderer->initialize(&why)) {
        renderer->releaseResources();
        renderer.reset();
        Fail(error, QStringLiteral("the renderer could not start: %1").arg(why));
        return false;
    }
    d->renderer = std::move(renderer);
    return true;
}

int OffscreenRenderer::maxTileSide() const
{
    const int testLimit = g_tileLimitForTesting.load();
    // The cap can only lower the limit: with a limit of 16384, a cap of 256 gives 256 and a cap of
    // 20000 gives 16384.
    return testLimit > 0 && d->glLimit > 0 ? std::min(testLimit, d->glLimit) : d->glLimit;
}

bool OffscreenRenderer::render(QvmScene* scene, const FrameSettings& frame, QImage& image, QString* error)
{
    if (!OnMainThread()) {
        Fail(error, QStringLiteral("off-screen drawing is refused off the main thread"));
        return false;
    }
    // Has to come before maxTileSide(), which is 0 until the limits have been read.
    if (!initialize(error))
        return false;
    const QSize size(frame.width, frame.height);
    if (size.width() <= 0 || size.height() <= 0 || size.width() > Capture::kMaxImageSide
        || size.height() > Capture::kMaxImageSide) {
        Fail(error, QStringLiteral("the image size %1 x %2 is refused").arg(size.width()).arg(size.height()));
        return false;
    }
    const uint64_t bytes = Capture::ImageBytes(size);
    const uint64_t available = GraphicsSystem::instance().hardwareInfo()->availableMemory();
    // An available amount of 0 counts as unknown and skips the test. Otherwise the image may take
    // at most half: 8192 x 8192 is 256 MiB and needs 512 MiB available.
    if (bytes > Capture::kImageBudgetBytes || (available > 0 && bytes > available / 2)) {
        Fail(error, QStringLiteral("a %1 x %2 image needs %3 MiB, more than this capture may take")
                        .arg(size.width())
                        .arg(size.height())
                        .arg(bytes >> 20));
        return false;
    }
    QImage whole(size, QImage::Format_RGBX8888);
    if (whole.isNull()) {
        Fail(error, QStringLiteral("no memory for a %1 x %2 image").arg(size.width()).arg(size.height()));
        return false;
    }

    const std::vector<QRect> tiles = Capture::TileRects(size, maxTileSide());
    const bool tiled = tiles.size() > 1;
    // The first tile sizes the framebuffers for the whole run, so no later tile may be larger than
    // it.
    const QSize tileSize = tiled ? tiles.front().size() : size;

    ContextScope scope(d->context.get(), d->surface.get());
    if (!scope.isCurrent()) {
        Fail(error, QStringLiteral("the off-screen context could not be made current"));
        return false;
    }
    if (!d->ensureTargets(tileSize, error))
        return false;
    FrameSettings part = frame;
    for (const QRect& tile : tiles) {
        // A single tile leaves all four fields at 0; only a split image carries real tile
        // rectangles. The projection stays that of the whole image in both cases.
        part.tileX = tiled ? tile.x() : 0;
        part.tileY = tiled ? tile.y() : 0;
        part.tileWidth = tiled ? tile.width() : 0;
        part.tileHeight = tiled ? tile.height() : 0;
        if (!d->drawTile(scene, part, tile, whole, error))
            return false;
    }
    // Reached only when every tile succeeded, so a failed call leaves the caller's image as it
    // was.
    image = std::move(whole);
    return true;
}

} // namespace Mavix::Graphics
