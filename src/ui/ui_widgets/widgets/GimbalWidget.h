#pragma once

#include <Hwx/Objects/XLine.h>
#include <ui_widgets/widget3d/Widget3DGroup.h>

namespace Kvl::UiWidget {

// Three rings turning together inside a larger fourth ring about -Y; only the
// dragged handle moves: an inner ring turns the three inner rings, the outer
// ring turns alone.
class KVL_UI_WIDGETS_EXPORT GimbalWidget : public Widget3DGroup {
    Q_OBJECT
public:
    static GimbalWidget* createWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    // Public: the caller of createWidget3D owns the gimbal and must be able to delete it.
    ~GimbalWidget() override;

signals:
    void widgetAxisRotate(float radians, Hwx::Objects::XLine<float> axis);

protected:
    GimbalWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;
};

} // namespace Kvl::UiWidget
