#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Core/EQvmStatus.h>
#include <Mavix/Graphics/EnumsAndTypes.h>
#include <Mavix/Graphics/IErrorHandler.h>
#include <Mavix/Graphics/IGraphicsSettings.h>
#include <Mavix/Graphics/IHardwareInfo.h>
#include <Mavix/Graphics/IWrapAroundFaceSelectionTool.h>

namespace Mavix::Core {
class IProfilerSource;
}

namespace Mavix::Graphics {

class IToolsController;
class IImageCapture;

// The graphics system's controller. Everything but drawing works headless.
class MVX_YGS_EXPORT IGraphicsSystem {
public:
    virtual ~IGraphicsSystem();
    // eQvmSuccess when a QGuiApplication exists (OpenGL is not required); a
    // second call does nothing more.
    virtual Core::EQvmStatus Initialize() = 0;
    virtual void Shutdown() = 0; // harmless twice
    virtual Core::IProfilerSource* profilerSource() = 0;
    virtual void setErrorHandler(IErrorHandler* handler) = 0; // not owned; null clears
    virtual IGraphicsSettings* settings() = 0;
    virtual IHardwareInfo* hardwareInfo() = 0;
    virtual IToolsController* toolsController() = 0;
    // The largest brush radius of the brush selection tool, in view pixels.
    int maxBrushSize() const { return int(IWrapAroundFaceSelectionTool::kMaxBrushSize); }
    virtual IImageCapture* createImageCapture(QvmScene* scene) = 0; // null when rendering is not available
    virtual void releaseImageCapture(IImageCapture* capture) = 0;
    IImageCapture* createOffscreenRenderer(QvmScene* s) { return createImageCapture(s); }
    void releaseOffscreenRenderer(IImageCapture* c) { releaseImageCapture(c); }
    virtual bool isRenderingAvailable() const = 0; // an OpenGL 3.3 context can be made
};

// Never null.
MVX_YGS_EXPORT IGraphicsSystem* GetYgsCtrl();

} // namespace Mavix::Graphics
