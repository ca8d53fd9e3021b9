#pragma once

#include <Hwx/Objects/AutoPtr.h>
#include <ui_widgets/widget3d/IWidget3D.h>

namespace Mavix::Graphics {
class QvmCircleNode;
class QvmSphereNode;
} // namespace Mavix::Graphics

namespace Kvl::UiWidget {

// A trackball: dragging on the sphere turns freely about the axis square to
// the previous and the current sphere point under the mouse. Moves off the
// sphere, too small to measure or of a quarter turn or more turn nothing.
class KVL_UI_WIDGETS_EXPORT SphereRotateWidget : public IWidget3D {
    Q_OBJECT
public:
    static SphereRotateWidget* createWidget3D(Widget3DEventHandler* handler,
                                              Mavix::Graphics::SceneItemType sceneItemType);
    ~SphereRotateWidget() override;

    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;
    void setColor(const Hwx::vec4<float>& color) override;

    Mavix::Graphics::QvmSphereNode* sphere() const;
    Mavix::Graphics::QvmCircleNode* outline() const;

signals:
    void widgetSphereRotate(float radians, Hwx::Objects::XLine<float> axis);

protected:
    SphereRotateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;
    // The unit vector from the centre to where the mouse ray enters the sphere; zero on a miss.
    Hwx::vec3<float> getVectorOnSphere(const Widget3DMouseEvent& event) const;

private:
    Hwx::vec3<float> m_pressVector;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmCircleNode> m_outline;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSphereNode> m_sphere;
};

} // namespace Kvl::UiWidget
