#pragma once

#include <Hwx/Objects/AutoPtr.h>
#include <ui_widgets/widget3d/IWidget3D.h>

#include <sstream>
#include <string>

namespace Mavix::Graphics {
class QvmGraphicsNodeWithProxy;
}

namespace Kvl::UiWidget {

class QvmMarginTextNode;

// A ring that turns about the widget's direction. A drag measures the angle
// swept around the ring between the previous accepted mouse position and the
// current one; a drag on the ratchet (a small cone on the rim) turns in whole
// angle steps. Each turn comes back as a rotation about the origin, which the
// handler applies about the widget's position, and is signalled as a
// non-negative angle about an axis line whose direction carries the sense.
// A label shows the angle turned since the press, in degrees.
class KVL_UI_WIDGETS_EXPORT AxisRotateWidget : public IWidget3D {
    Q_OBJECT
public:
    static constexpr double kDefaultAngleStep = 5.0;

    static AxisRotateWidget* createWidget3D(Widget3DEventHandler* handler,
                                            Mavix::Graphics::SceneItemType sceneItemType);
    ~AxisRotateWidget() override;

    bool mouseEnter(const Widget3DMouseEvent& event) override;
    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseDoubleClick(const Widget3DMouseEvent& event) override;
    void setColor(const Hwx::vec4<float>& color) override;
    void resetColor() override;

    // The ratchet step in degrees; a step that is not finite and positive is refused.
    bool setAngleStep(double degrees);
    double getAngleStep() const;
    void setUseRatchet(bool use);
    void setDisplayAngle(bool display);
    // The ratchet sits just outside the rim along the direction, pointing at the centre.
    void setRatchetDirection(const Hwx::vec3<float>& direction);
    // At release a ratchet dragged round goes back to where it was pressed.
    void setRatchetSnapback(bool snapback);
    // The angle shown (radians) is kept across presses from this value on.
    void setReferenceAngle(double radians);
    void unsetReferenceAngle();
    float getAccumulatedAngle() const;

    Mavix::Graphics::QvmGraphicsNode* ring() const;
    Mavix::Graphics::QvmGraphicsNode* ratchet() const;
    Mavix::Graphics::QvmGraphicsNode* ratchetGhost() const;
    QvmMarginTextNode* angleLabel() const;

signals:
    void widgetSingleAxisRotate(float radians, Hwx::Objects::XLine<float> axis);

protected:
    AxisRotateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;
    // The unit vector from the centre to the ring point nearest the mouse; zero on a miss.
    Hwx::vec3<float> getVectorOnPlane(const Widget3DMouseEvent& event) const;
    Mavix::Graphics::QvmGraphicsNode* createRatchet() const;
    std::wstring getAngleString();

private:
    float ringRadius() const;
    bool hitsRatchet(const Widget3DMouseEvent& event) const;
    void createGhost();
    void createAngleLabel();
    void placeAngleLabel();
    // The ratchet's whole steps in the swept angle; 0 when the sweep is below one step or too large.
    int ratchetSteps(float radians) const;
    void turn(Hwx::Objects::ADevMatrix& m, float radians, float sign, const Widget3DMouseEvent& event);
    void wrapAccumulatedAngle();
    void emitRotation(float radians, const Hwx::vec3<float>& axis);

    Hwx::vec3<float> m_planeVector;
    std::wostringstream m_angleStream;
    float m_accumulatedAngle = 0.0f;
    double m_angleStep = kDefaultAngleStep;
    bool m_displayAngle = true;
    bool m_referenceAngleSet = false;
    bool m_ratchetSnapback = false;
    Hwx::Objects::AutoPtr<QvmMarginTextNode> m_angleLabel;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmGraphicsNode> m_ratchet;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmGraphicsNodeWithProxy> m_ring;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmGraphicsNode> m_ratchetGhost;
};

} // namespace Kvl::UiWidget
