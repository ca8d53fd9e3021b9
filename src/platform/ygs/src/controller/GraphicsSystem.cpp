/*
 * Gives the process its one graphics system, from which callers reach the settings, the hardware
 * information, the tools controller and image captures. Initialize() and Shutdown() switch a flag
 * under the mutex, and repeating either does nothing more. Parts returned by pointer stay owned by
 * the library, except a capture, which the caller gives back through releaseImageCapture().
 */
#include "GraphicsSystem.h"

#include "YgsLog.h"
#include "capture/ImageCapture.h"
#include "render/SceneRenderer.h"
#include "scene/SceneRegistry.h"
#include "tools/ToolsController.h"

#include <Mavix/Graphics/IImageCapture.h>
#include <Mavix/Graphics/ITool.h>

#include <QCoreApplication>
#include <QGuiApplication>

namespace Mavix::Graphics {
namespace {

// The warning in Shutdown() spells this number out, so change both together.
constexpr int kShutdownToolWaitMs = 5000;

// Queued connections look argument types up by name, hence the fully qualified strings.
// Registering the same type again is harmless.
void RegisterMetaTypes()
{
    qRegisterMetaType<QvmOperationState>("Mavix::Graphics::QvmOperationState");
    qRegisterMetaType<ITool*>("Mavix::Graphics::ITool*");
}

// Registered at library load as well, so queued signals work before Initialize.
const struct MetaTypeRegistration {
    MetaTypeRegistration() { RegisterMetaTypes(); }
} registration;

} // namespace

std::wstring YgsProfilerSource::ProfilerSnapshot() const
{
    // Gives text such as "ygsScenes=2 ygsTools=5 ygsRunningTools=1"; the counters are read one
    // after another, not as one snapshot.
    return L"ygsScenes=" + std::to_wstring(SceneRegistry::liveScenes()) + L" ygsTools="
           + std::to_wstring(ToolsController::instance().liveTools()) + L" ygsRunningTools="
           + std::to_wstring(ToolsController::instance().runningTools());
}

GraphicsSystem& GraphicsSystem::instance()
{
    // Never deleted, so no destructor runs during static teardown, when the application object may
    // be gone.
    static GraphicsSystem* system = new GraphicsSystem(); // lives until the process ends
    return *system;
}

Core::EQvmStatus GraphicsSystem::Initialize()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_initialized)
        return Core::eQvmSuccess;
    // The cast gives null both without an application and with a non-GUI one. The flag stays
    // unset, so a later call can still succeed.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        YgsLog(Core::eLogError, L"Initialize: the graphics system needs a QGuiApplication");
        return Core::eQvmError;
    }
    RegisterMetaTypes();
    m_initialized = true;
    YgsLog(Core::eLogInfo, L"initialised");
    return Core::eQvmSuccess;
}

void GraphicsSystem::Shutdown()
{
    {
        // The lock covers the flag only. Holding it through the wait would block errorHandler()
        // and the other locking calls for up to five seconds.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_initialized)
            return;
        m_initialized = false;
    }
    // Tools are waited for before the shared GL resources go; after the timeout the release
    // proceeds anyway.
    if (!ToolsController::instance().waitForRunningTools(kShutdownToolWaitMs))
        YgsLog(Core::eLogWarning, L"Shutdown: tools still running after 5000 ms");
    GlContext::ReleaseSharedResources();
    YgsLog(Core::eLogInfo, L"shut down");
}

Core::IProfilerSource* GraphicsSystem::profilerSource()
{
    return &m_profilerSource;
}

void GraphicsSystem::setErrorHandler(IErrorHandler* handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the pointer is kept and it is not deleted here, so the handler must stay alive until
    // another one or null is set.
    m_errorHandler = handler;
}

IErrorHandler* GraphicsSystem::errorHandler() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errorHandler;
}

IGraphicsSettings* GraphicsSystem::settings()
{
    return &m_settings;
}

GraphicsSettings& GraphicsSystem::graphicsSettings()
{
    return m_settings;
}

IHardwareInfo* GraphicsSystem::hardwareInfo()
{
    return &m_hardwareInfo;
}

IToolsController* GraphicsSystem::toolsController()
{
    return &ToolsController::instance();
}

// Null means no scene or no usable OpenGL, so the caller has to test the result.
IImageCapture* GraphicsSystem::createImageCapture(QvmScene* scene)
{
    if (scene == nullptr) {
        YgsLog(Core::eLogError, L"createImageCapture: no scene given");
        return nullptr;
    }
    if (!GlContext::RenderingAvailable()) {
        YgsLog(Core::eLogError, L"createImageCapture: no OpenGL 3.3 core context can be made here, so nothing can be "
                                L"drawn off screen");
        return nullptr;
    }
    return new ImageCapture(scene);
}

void GraphicsSystem::releaseImageCapture(IImageCapture* capture)
{
    // Null is allowed. Off the main thread the capture's renderer queues its GL cleanup to the
    // main thread.
    delete capture;
}

bool GraphicsSystem::isRenderingAvailable() const
{
    return GlContext::RenderingAvailable();
}

IGraphicsSystem* GetYgsCtrl()
{
    return &GraphicsSystem::instance();
}

} // namespace Mavix::Graphics
