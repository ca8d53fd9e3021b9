#pragma once

#include <Hwx/Objects/AutoPtr.h>
#include <ui_widgets/widget3d/IWidget3D.h>

#include <sstream>

namespace Mavix::Graphics {
class QvmCircleNode;
class QvmGroupNode;
} // namespace Mavix::Graphics

namespace Kvl::UiWidget {

class QvmMarginTextNode;

// A ring lying in a plane (the widget's direction is the plane's normal)
// that tilts the plane. Hovering shows an upright indicator circle through the
// centre, the normal and the hovered point; a drag follows the mouse round
// that circle and turns the plane about the indicator's normal, with an arrow
// on the rim, an axis line and a label of the angle turned, in degrees.
class KVL_UI_WIDGETS_EXPORT PlaneRotateWidget : public IWidget3D {
    Q_OBJECT
public:
    static PlaneRotateWidget* createWidget3D(Widget3DEventHandler* handler,
                                             Mavix::Graphics::SceneItemType sceneItemType);
    ~PlaneRotateWidget() override;

    bool mouseEnter(const Widget3DMouseEvent& event) override;
    bool mouseLeave(const Widget3DMouseEvent& event) override;
    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;

    void setIndicatorColor(const Hwx::vec4<float>& color);
    Hwx::vec4<float> getIndicatorColor() const;
    float getAccumulatedAngle() const;
    Mavix::Graphics::QvmCircleNode* indicatorCircle() const;
    Mavix::Graphics::QvmGroupNode* indicatorArrow() const;
    Mavix::Graphics::QvmGroupNode* axisLine() const;
    QvmMarginTextNode* angleLabel() const;

signals:
    void widgetPlaneRotate(float radians, Hwx::Objects::XLine<float> axis);

protected:
    PlaneRotateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;
    // The unit vector from the centre to where the mouse ray meets the plane
    // through the centre; zero when the ray runs along the plane or misses.
    Hwx::vec3<float> getVectorToRing(const Widget3DMouseEvent& event, const Hwx::vec3<float>& normal) const;

private:
    float ringRadius() const;
    // Re-aims the indicator circle at the hovered point; false when the mouse gives no point.
    bool hover(const Widget3DMouseEvent& event);
    void createAxisLine();
    void createIndicatorArrow();
    void placeIndicatorArrow();
    void createAngleLabel();
    void showAngle();
    void dropDragNodes();

    Hwx::vec3<float> m_planeVector;
    float m_accumulatedAngle = 0.0f;
    std::wostringstream m_angleStream;
    Hwx::vec4<float> m_indicatorColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Each holds the only reference: letting go deletes the node. Released in reverse order.
    Hwx::Objects::AutoPtr<QvmMarginTextNode> m_angleLabel;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmCircleNode> m_indicatorCircle;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmGroupNode> m_indicatorArrow;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmGroupNode> m_axisLine;
};

} // namespace Kvl::UiWidget
