#pragma once

#include <Hwx/float3.h>
#include <ui_widgets/widget3d/IWidget3D.h>

namespace Kvl::UiWidget {

// An arrow dragged along its own axis. Each drag step moves the widget by the
// distance along the axis from the grabbed point to where the mouse ray
// passes closest to the axis, so the grabbed point stays under the mouse in
// perspective and orthographic views alike; the step comes back as an
// increment from the current pose.
class KVL_UI_WIDGETS_EXPORT AxisTranslateWidget : public IWidget3D {
    Q_OBJECT
public:
    static AxisTranslateWidget* createWidget3D(Widget3DEventHandler* handler,
                                               Mavix::Graphics::SceneItemType sceneItemType);
    ~AxisTranslateWidget() override;

    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;

signals:
    void widgetSingleAxisTranslate(const Hwx::float3& translation);

protected:
    AxisTranslateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;
    void setTranslateCursors();
    // The point of the widget's axis nearest to the event's mouse ray; false on a miss.
    bool closestPointToAxis(const Widget3DMouseEvent& event, Hwx::vec3<float>& point) const;
    Hwx::vec3<float> GetClosestPointToAxis(const Widget3DMouseEvent& event) const;
    // The signed distance along the axis from the grabbed point to the mouse; false on a miss.
    bool dragDistance(const Widget3DMouseEvent& event, float& distance) const;
    // True while a left-button drag goes on; ends it when the button is gone.
    bool continuesDrag(const Widget3DMouseEvent& event);

    Hwx::vec3<float> m_positionAtPress;
};

} // namespace Kvl::UiWidget
