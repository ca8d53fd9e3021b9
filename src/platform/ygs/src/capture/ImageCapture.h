#pragma once

#include "capture/OffscreenRenderer.h"
#include "render/FrameSettings.h"
#include <mvx_ygs_export.h>

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/IImageCapture.h>
#include <Mavix/Graphics/QvmScene.h>

#include <QImage>
#include <QSize>

namespace Mavix::Graphics {

// An image of a scene from a given camera, drawn off screen. Any change of
// the options asks for a new drawing; save() draws first when needed.
class MVX_YGS_EXPORT ImageCapture final : public IImageCapture {
public:
    explicit ImageCapture(QvmScene* scene); // holds a reference on the scene

    void setMode(int mode) override;
    void setIncludeDisplayAids(bool include) override;
    void setCameraInfo(const Objects::CameraInfo& camera) override;
    void setSize(float width, float height) override;
    void setBackgroundColor(int slot, const Objects::Color3& color) override;
    void setDisplayMode(int mode) override;
    void setAmbientOcclusion(bool on) override;
    bool prepare() override;
    bool render() override;
    bool save(const std::wstring& path, int flags = 0) override;

    // The last drawn image; null before the first render().
    const QImage& image() const;
    // The frame prepare() built: the camera and the options.
    const FrameSettings& frameSettings() const;

private:
    void invalidate();
    void buildFrame();

    Hwx::Objects::AutoPtr<QvmScene> m_scene;
    int m_mode = 0;
    Objects::CameraInfo m_camera;
    float m_width = 0.0f;
    float m_height = 0.0f;
    FrameSettings m_frame;
    bool m_prepared = false;
    bool m_rendered = false;
    QImage m_image;
    OffscreenRenderer m_renderer;
};

} // namespace Mavix::Graphics
