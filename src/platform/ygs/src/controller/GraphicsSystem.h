/*
 * Declares the graphics controller, whose private constructor leaves instance() as the way to
 * reach it, and the profiler source it owns. Settings, hardware info and profiler source are held
 * by value, so pointers handed out to them stay valid as long as the controller lives.
 */
#pragma once

#include "GraphicsSettings.h"
#include "HardwareInfo.h"

#include <Mavix/Core/IProfilerSource.h>
#include <Mavix/Graphics/IGraphicsSystem.h>

#include <atomic>
#include <mutex>

namespace Mavix::Graphics {

// The state the profiler stores with every waypoint: live scenes and tools.
class YgsProfilerSource final : public Core::IProfilerSource {
public:
    std::wstring ProfilerSnapshot() const override;
};

// The one controller behind GetYgsCtrl().
class GraphicsSystem final : public IGraphicsSystem {
public:
    static GraphicsSystem& instance();

    Core::EQvmStatus Initialize() override;
    void Shutdown() override;
    Core::IProfilerSource* profilerSource() override;
    void setErrorHandler(IErrorHandler* handler) override;
    IGraphicsSettings* settings() override;
    IHardwareInfo* hardwareInfo() override;
    IToolsController* toolsController() override;
    IImageCapture* createImageCapture(QvmScene* scene) override;
    void releaseImageCapture(IImageCapture* capture) override;
    bool isRenderingAvailable() const override;

    IErrorHandler* errorHandler() const;
    GraphicsSettings& graphicsSettings();

private:
    GraphicsSystem() = default;

    // Mutable so that const members can lock it too.
    mutable std::mutex m_mutex;
    bool m_initialized = false;
    // A raw pointer that takes no ownership; null until a handler is set.
    IErrorHandler* m_errorHandler = nullptr;
    GraphicsSettings m_settings;
    HardwareInfo m_hardwareInfo;
    YgsProfilerSource m_profilerSource;
};

} // namespace Mavix::Graphics
