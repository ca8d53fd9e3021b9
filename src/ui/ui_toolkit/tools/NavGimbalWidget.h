#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <ui_widgets/widget3d/Widget3DGroup.h>

namespace Mavix::Graphics {
class CameraController;
}

namespace Kvl::UiWidget {
class AxisRotateWidget;
class MouseTrackingWidget;
class ThreeAxisRotateWidget;
} // namespace Kvl::UiWidget

namespace Kvl::UiToolkit {

// The navigation gimbal of the mesh view: a centre ball that drags the whole
// gimbal across the screen plane, three rings about the world axes and a
// larger ring across the line of sight. A ring drag turns the bound camera
// about that ring's axis through the gimbal's centre, by the angle of each
// move; a ball drag only moves the gimbal, so the next ring drag turns about
// its new centre. Made only by createWidget3D; the caller owns and deletes it.
// GUI thread only.
class KVL_UI_TOOLKIT_EXPORT NavGimbalWidget : public Kvl::UiWidget::Widget3DGroup {
    Q_OBJECT

public:
    static NavGimbalWidget* createWidget3D(Kvl::UiWidget::Widget3DEventHandler* handler,
                                           Mavix::Graphics::SceneItemType sceneItemType);
    ~NavGimbalWidget() override;

    // Binds the camera the rings turn (not owned; null unbinds) and faces the
    // view ring towards it.
    void setCamera(Mavix::Graphics::CameraController* camera);
    // Faces the view ring towards that camera; the bound camera stays.
    void updateCamera(Mavix::Graphics::CameraController* camera);
    Mavix::Graphics::CameraController* getCamera() const;

    // The parts, children of the gimbal and deleted with it.
    Kvl::UiWidget::MouseTrackingWidget* centreBall() const;
    Kvl::UiWidget::ThreeAxisRotateWidget* axisRings() const;
    Kvl::UiWidget::AxisRotateWidget* viewRing() const;

signals:
    // Each move of a ring drag, before the camera turns: radians, not
    // negative, about the axis line through the gimbal's centre.
    void widgetAxisRotate(float radians, const Hwx::Objects::XLine<float>& axis);
    // Each move of a ball drag: the world displacement.
    void widgetAxisTranslate(const Hwx::float3& translation);

protected slots:
    virtual void onWidgetRotate(float radians, const Hwx::Objects::XLine<float>& axis);

protected:
    NavGimbalWidget(Kvl::UiWidget::Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    void makeCentreBall();
    void makeAxisRings();
    void makeViewRing();
    void alignViewRing(const Mavix::Graphics::CameraController* camera);

    Mavix::Graphics::CameraController* m_camera = nullptr;
    Kvl::UiWidget::ThreeAxisRotateWidget* m_axisRings = nullptr;
    Kvl::UiWidget::AxisRotateWidget* m_viewRing = nullptr;
};

} // namespace Kvl::UiToolkit
