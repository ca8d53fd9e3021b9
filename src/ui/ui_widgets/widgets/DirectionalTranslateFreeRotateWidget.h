#pragma once

#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <ui_widgets/widget3d/Widget3DGroup.h>

namespace Kvl::UiWidget {

class RingAxisTranslateWidget;

// The ring-shaped directional translate handle with a free-rotation sphere,
// whose own colours are fully transparent.
class KVL_UI_WIDGETS_EXPORT DirectionalTranslateFreeRotateWidget : public Widget3DGroup {
    Q_OBJECT
public:
    static DirectionalTranslateFreeRotateWidget* createWidget3D(Widget3DEventHandler* handler,
                                                                Mavix::Graphics::SceneItemType sceneItemType);
    ~DirectionalTranslateFreeRotateWidget() override;

    RingAxisTranslateWidget* translateHandle() const;

signals:
    void widgetDirectionalAxisTranslate(const Hwx::float3& translation);
    void widgetAxisRotate(float radians, Hwx::Objects::XLine<float> axis);

protected:
    DirectionalTranslateFreeRotateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    RingAxisTranslateWidget* m_translateHandle = nullptr; // a child: the group owns it
};

} // namespace Kvl::UiWidget
