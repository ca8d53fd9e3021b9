#pragma once

#include "render/FrameSettings.h"
#include "tools/ToolBase.h"
#include "tools/video/VideoTimeline.h"

#include <Mavix/Graphics/IVideoTool.h>

#include <QImage>

#include <string>
#include <vector>

namespace Mavix::Graphics {

class Viewport;
class OffscreenRenderer;

// A video of the viewport's scene: a turntable (about the UCS up axis from
// the view's camera without key frames, or from a lone key frame without an
// interval about its up), or a path through key frames, drawn off screen
// without the view's handles and aids and encoded by the file's suffix.
// The viewport must outlive the tool. Drawing needs the main thread, so the
// run is refused in asynchronous mode.
class VideoTool final : public ToolBase<IVideoTool> {
public:
    explicit VideoTool(Viewport* viewport);
    ~VideoTool() override;

    void setWidth(int width) override;
    void setHeight(int height) override;
    void setRate(int fps) override;
    void setDuration(int milliseconds) override;
    void setBackgroundColor(const Objects::Color3& color) override;
    void setTarget(const std::string& utf8Path) override;
    void setWatermark(const std::wstring& imagePath) override;
    void addKeyFrame(const Objects::Vector3<float>& eye, const Objects::Vector3<float>& target,
                     const Objects::Vector3<float>& up, int intervalMs, int displayMode) override;
    int32_t StartSequence() override;
    int32_t DoSequence() override;
    int32_t EndSequence() override;

protected:
    int32_t onStart() override;
    int32_t doWork() override;

private:
    int32_t checkSettings() const;
    void takeViewState();
    void loadWatermark();
    FrameSettings frameAt(int64_t index, int64_t frames) const;
    int32_t encode(OffscreenRenderer& renderer, int64_t frames);

    Viewport* m_viewport;
    int m_width = 1280;
    int m_height = 720;
    int m_rate = 30;
    int m_durationMs = 0;
    bool m_hasBackground = false;
    Objects::Color3 m_background;
    std::string m_target;
    std::wstring m_watermarkPath;
    std::vector<Video::CameraKey> m_keys;

    // Taken from the viewport when the run starts.
    FrameSettings m_viewFrame;
    Video::Turntable m_turntable;
    bool m_perspective = true;
    float m_fieldOfView = 0.6981317f;
    float m_orthoHeight = 1.0f;
    QImage m_watermark;
};

} // namespace Mavix::Graphics
