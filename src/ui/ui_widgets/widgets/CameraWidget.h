#pragma once

#include <ui_widgets/widgets/MouseTrackingWidget.h>

namespace Kvl::UiWidget {

// A camera symbol that highlights under the mouse and reports a left click.
// It never moves: a left press is taken only so that the release comes back
// here (a press left to the view would start a camera tool, and the tool would
// keep the release), and a release still over the symbol is the click.
class KVL_UI_WIDGETS_EXPORT CameraWidget : public MouseTrackingWidget {
    Q_OBJECT
public:
    static CameraWidget* createWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    ~CameraWidget() override;

    bool mouseEnter(const Widget3DMouseEvent& event) override;
    bool mouseLeave(const Widget3DMouseEvent& event) override;
    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;

    // False when the symbol fell back to a plain cone.
    bool hasCameraMesh() const;

signals:
    void cameraClicked(const QMouseEvent& event);

protected:
    CameraWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    bool m_hasCameraMesh = false;
};

} // namespace Kvl::UiWidget
