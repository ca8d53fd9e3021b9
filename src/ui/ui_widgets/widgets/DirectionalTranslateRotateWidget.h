#pragma once

#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <ui_widgets/widget3d/Widget3DGroup.h>

namespace Kvl::UiWidget {

class RingAxisTranslateWidget;

// A ring-shaped handle that moves along the widget's direction, with a
// three-axis rotate widget whose Z ring is grey.
class KVL_UI_WIDGETS_EXPORT DirectionalTranslateRotateWidget : public Widget3DGroup {
    Q_OBJECT
public:
    static DirectionalTranslateRotateWidget* createWidget3D(Widget3DEventHandler* handler,
                                                            Mavix::Graphics::SceneItemType sceneItemType);
    ~DirectionalTranslateRotateWidget() override;

    RingAxisTranslateWidget* translateHandle() const;

signals:
    void widgetDirectionalAxisTranslate(const Hwx::float3& translation);
    void widgetAxisRotate(float radians, Hwx::Objects::XLine<float> axis);

protected:
    DirectionalTranslateRotateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    RingAxisTranslateWidget* m_translateHandle = nullptr; // a child: the group owns it
};

} // namespace Kvl::UiWidget
