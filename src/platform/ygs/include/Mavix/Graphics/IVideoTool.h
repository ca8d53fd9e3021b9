#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Graphics/ITool.h>
#include <Mavix/Objects/Color.h>
#include <Mavix/Objects/Vector3.h>

#include <string>

namespace Mavix::Graphics {

// Renders a turntable or key-frame video of the scene (needs the renderer).
class MVX_YGS_EXPORT IVideoTool : public ITool {
public:
    ~IVideoTool() override;
    virtual void setWidth(int width) = 0;
    virtual void setHeight(int height) = 0;
    virtual void setRate(int fps) = 0;
    virtual void setDuration(int milliseconds) = 0;
    virtual void setBackgroundColor(const Objects::Color3& color) = 0;
    virtual void setTarget(const std::string& utf8Path) = 0;
    virtual void setWatermark(const std::wstring& imagePath) = 0;
    // Key frames in path order. A lone key frame of interval 0 starts a
    // turntable: its eye turns once about its up through its target.
    virtual void addKeyFrame(const Objects::Vector3<float>& eye, const Objects::Vector3<float>& target,
                             const Objects::Vector3<float>& up, int intervalMs, int displayMode) = 0;
    virtual int32_t StartSequence() = 0;
    virtual int32_t DoSequence() = 0;
    virtual int32_t EndSequence() = 0;
};

} // namespace Mavix::Graphics
