#include "HardwareInfo.h"

#include "YgsLog.h"
#include "render/SceneRenderer.h"

#include <Kvl/Platform/SystemInfo.h>

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>

#include <memory>
#include <mutex>

namespace Mavix::Graphics {

namespace {

// Extension enums, as the extensions define them.
constexpr GLenum kNvxTotalAvailableMemoryKb = 0x9048; // GL_GPU_MEMORY_INFO_TOTAL_AVAILABLE_MEMORY_NVX
constexpr GLenum kAtiTextureFreeMemory = 0x87FC;      // GL_TEXTURE_FREE_MEMORY_ATI
constexpr int kMesaRendererVideoMemory = 0x8187;      // GLX_RENDERER_VIDEO_MEMORY_MESA

using QueryRendererInteger = int (*)(int attribute, unsigned int* value);

uint64_t QueryCurrentContext(QOpenGLContext& context)
{
    QOpenGLFunctions* gl = context.functions();
    while (gl->glGetError() != GL_NO_ERROR) {
    }
    if (context.hasExtension("GL_NVX_gpu_memory_info")) {
        GLint kb = 0;
        gl->glGetIntegerv(kNvxTotalAvailableMemoryKb, &kb);
        if (gl->glGetError() == GL_NO_ERROR && kb > 0)
            return uint64_t(kb) * 1024;
    }
    if (context.hasExtension("GL_ATI_meminfo")) {
        GLint freeKb[4] = {0, 0, 0, 0}; // total free, largest block, auxiliary total, auxiliary largest (kB)
        gl->glGetIntegerv(kAtiTextureFreeMemory, freeKb);
        if (gl->glGetError() == GL_NO_ERROR && freeKb[0] > 0)
            return uint64_t(freeKb[0]) * 1024;
    }
    // Mesa names the renderer's memory through GLX; the entry point resolves only there.
    auto query = reinterpret_cast<QueryRendererInteger>(context.getProcAddress("glXQueryCurrentRendererIntegerMESA"));
    if (query) {
        unsigned int mb = 0;
        if (query(kMesaRendererVideoMemory, &mb) && mb > 0)
            return uint64_t(mb) * 1024 * 1024;
    }
    return 0;
}

// On a private hidden context, so that no view's context is disturbed.
uint64_t ProbeVideoMemory()
{
    if (!GlContext::RenderingAvailable())
        return 0;
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface)) {
        YgsLog(Core::eLogWarning, L"video memory: no context to ask");
        return 0;
    }
    const uint64_t bytes = QueryCurrentContext(context);
    context.doneCurrent();
    return bytes;
}

} // namespace

uint64_t HardwareInfo::videoMemory(int) const
{
    static std::mutex mutex;
    static bool probed = false;
    static uint64_t bytes = 0;
    std::lock_guard<std::mutex> lock(mutex);
    if (probed)
        return bytes;
    // Contexts are made on the GUI thread; elsewhere the answer waits for a call from there.
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return 0;
    bytes = ProbeVideoMemory();
    probed = true;
    return bytes;
}

uint64_t HardwareInfo::physicalMemory() const
{
    return Kvl::Platform::PhysicalMemoryBytes();
}

uint64_t HardwareInfo::availableMemory() const
{
    return Kvl::Platform::AvailableMemoryBytes();
}

} // namespace Mavix::Graphics
