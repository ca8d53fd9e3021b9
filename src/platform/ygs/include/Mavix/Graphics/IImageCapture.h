#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Objects/CameraInfo.h>
#include <Mavix/Objects/Color.h>

#include <string>

namespace Mavix::Graphics {

// Off-screen rendering of a scene to an image; main thread; needs the renderer.
class MVX_YGS_EXPORT IImageCapture {
public:
    virtual ~IImageCapture();
    virtual void setMode(int mode) = 0;                   // 0 the given camera, 1 fit the main model first
    virtual void setIncludeDisplayAids(bool include) = 0; // off by default
    virtual void setCameraInfo(const Objects::CameraInfo& camera) = 0;
    virtual void setSize(float width, float height) = 0;
    virtual void setBackgroundColor(int slot, const Objects::Color3& color) = 0; // slots 0, 1, 2
    virtual void setDisplayMode(int mode) = 0;                                   // 4 textured
    virtual void setAmbientOcclusion(bool on) = 0;
    virtual bool prepare() = 0;
    virtual bool render() = 0;
    virtual bool save(const std::wstring& path, int flags = 0) = 0; // renders first when needed
};

} // namespace Mavix::Graphics
