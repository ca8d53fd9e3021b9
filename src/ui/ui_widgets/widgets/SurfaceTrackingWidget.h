#pragma once

#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <ui_widgets/widget3d/IWidget3D.h>

namespace Kvl::UiWidget {

// A small sphere that, once dragged past a few pixels, jumps at every step to
// the mesh surface point under the mouse. Each step also reports the rotation
// that would turn the widget's direction onto the surface normal there; the
// widget itself is only translated. Off the mesh it stays where it is.
class KVL_UI_WIDGETS_EXPORT SurfaceTrackingWidget : public IWidget3D {
    Q_OBJECT
public:
    static SurfaceTrackingWidget* createWidget3D(Widget3DEventHandler* handler,
                                                 Mavix::Graphics::SceneItemType sceneItemType);
    ~SurfaceTrackingWidget() override;

    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;

    virtual int draggingThreshold() const;
    virtual void draggingThreshold(int pixels);

signals:
    void widgetTranslate(const Hwx::float3& translation);
    void widgetRotate(float radians, const Hwx::Objects::XLine<float>& axis);

protected:
    SurfaceTrackingWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;
    bool passedDragThreshold(const Widget3DMouseEvent& event);
    // The mesh surface point and normal under the event's pixel; false off the mesh.
    bool surfaceUnderMouse(const Widget3DMouseEvent& event, Hwx::vec3<float>& point, Hwx::vec3<float>& normal) const;

    bool m_dragging = false;
    int m_dragThreshold = 5;
};

} // namespace Kvl::UiWidget
