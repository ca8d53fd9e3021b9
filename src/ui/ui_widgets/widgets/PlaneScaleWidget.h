#pragma once

#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <ui_widgets/widget3d/Widget3DGroup.h>

namespace Mavix::Graphics {
class QvmCircleNode;
}

namespace Kvl::UiWidget {

class ThreeAxisTranslateWidget;

// A circle in the plane through the position and a small three-axis grabber
// on it. A grabber step within the plane resizes the circle (the centre
// stays), a step across the plane moves centre, circle and grabber together.
// The circle is never picked: it is no handle, and a pick on it would take
// presses meant for the grabber that sits on it.
class KVL_UI_WIDGETS_EXPORT PlaneScaleWidget : public Widget3DGroup {
    Q_OBJECT
public:
    static PlaneScaleWidget* createWidget3D(Widget3DEventHandler* handler,
                                            Mavix::Graphics::SceneItemType sceneItemType);
    ~PlaneScaleWidget() override;

    void show(bool on) override;
    void setInteractive(bool interactive) override;

    Hwx::vec3<float> getGrabberPosition() const;
    // Moves the grabber and makes the circle reach it; a point that is not finite is refused.
    virtual void setGrabberPosition(const Hwx::vec3<float>& position);
    // The circle's radius in scene units: the distance from the centre to the grabber.
    float getCircleRadius() const;
    Mavix::Graphics::QvmCircleNode* circle() const;
    ThreeAxisTranslateWidget* grabber() const;

signals:
    void widgetScale(float radius);

public slots:
    virtual void OnWidgetPlaneTranslate(const Hwx::float3& translation);
    // A grabber drag step, before the handler applies it to the whole composite.
    virtual void OnWidgetAxisScale(const Hwx::float3& translation);
    virtual void OnWidgetAxisRotate(float radians, const Hwx::Objects::XLine<float>& axis);

protected:
    PlaneScaleWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;
    // Gives the circle the radius in scene units, whatever the composite's scale.
    void setCircleRadius(float radius);

private:
    ThreeAxisTranslateWidget* m_grabber = nullptr;      // a child: the group owns it
    Mavix::Graphics::QvmCircleNode* m_circle = nullptr; // referenced by the node list
};

} // namespace Kvl::UiWidget
