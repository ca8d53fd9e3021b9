#pragma once

#include <ui_widgets/widgets/PlaneScaleWidget.h>

namespace Kvl::UiWidget {

class PlaneRotateWidget;

// A plane scale widget with a plane rotate ring whose size follows the circle.
class KVL_UI_WIDGETS_EXPORT PlaneScaleRotateWidget : public PlaneScaleWidget {
    Q_OBJECT
public:
    static PlaneScaleRotateWidget* createWidget3D(Widget3DEventHandler* handler,
                                                  Mavix::Graphics::SceneItemType sceneItemType);
    ~PlaneScaleRotateWidget() override;

    void setGrabberPosition(const Hwx::vec3<float>& position) override;
    PlaneRotateWidget* ring() const;

signals:
    void widgetScalePlaneRotate(float radians, Hwx::Objects::XLine<float> axis);

public slots:
    void OnWidgetAxisScale(const Hwx::float3& translation) override;

protected:
    PlaneScaleRotateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    void fitRingToCircle();

    PlaneRotateWidget* m_ring = nullptr; // a child: the group owns it
};

} // namespace Kvl::UiWidget
