/*
 * Couples a circle to a grabber so that the radius equals the grabber's distance from the centre.
 * setGrabberPosition and the drag slot OnWidgetAxisScale both measure that distance after moving
 * things and store it through setCircleRadius. The other two slots move or turn the composite as a
 * whole, and input that is not finite is dropped before it can reach any position.
 */
#include "PlaneScaleWidget.h"

#include "ThreeAxisTranslateWidget.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <ui_widgets/nodes/NodeColors.h>

#include <cmath>

namespace Kvl::UiWidget {

using Mavix::Graphics::QvmCircleNode;

namespace {

constexpr float kGrabberScale = 0.15f;

bool isFinite(const Hwx::vec3<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Hwx::vec3<float> normalisedOrZero(const Hwx::vec3<float>& v)
{
    const float length = v.length();
    return length > 0.0f && std::isfinite(length) ? v / length : Hwx::vec3<float>(0.0f, 0.0f, 0.0f);
}

} // namespace

PlaneScaleWidget* PlaneScaleWidget::createWidget3D(Widget3DEventHandler* handler,
                                                   Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new PlaneScaleWidget(handler, sceneItemType));
}

PlaneScaleWidget::PlaneScaleWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : Widget3DGroup(handler, sceneItemType)
{}

PlaneScaleWidget::~PlaneScaleWidget() = default;

void PlaneScaleWidget::init()
{
    m_grabber =
        ThreeAxisTranslateWidget::createWidget3D(getWidgetEventHandler(), Mavix::Graphics::eSceneItemManipulator);
    m_grabber->setPosition({1.0f, 0.0f, 0.0f});
    m_grabber->setScale(kGrabberScale);
    connect(m_grabber, &ThreeAxisTranslateWidget::widgetThreeAxisTranslate, this, &PlaneScaleWidget::OnWidgetAxisScale);
    addWidget(m_grabber);

    const Hwx::vec4<float> inactive = NodeColors::FromStyle(QStringLiteral("rgba(220, 220, 220, 60%)"));
    m_circle = QvmCircleNode::createGraphicsNode();
    m_circle->participateInLighting(false);
    m_circle->setFillable(false);
    m_circle->setColor(inactive);
    addGraphicsNode(m_circle);
    m_circle->setPickable(false);
    m_circle->ReleaseRef(); // the node list holds it

    setInactiveColor(inactive);
    setHighlightColor(NodeColors::FromStyle(QStringLiteral("rgba(180, 180, 180, 100%)")));
}

void PlaneScaleWidget::show(bool on)
{
    Widget3DGroup::show(on);
    // Set after the base call, so the circle ends up unpickable whatever that call does to the
    // nodes; setInteractive keeps the same order.
    m_circle->setPickable(false);
}

void PlaneScaleWidget::setInteractive(bool interactive)
{
    Widget3DGroup::setInteractive(interactive);
    m_circle->setPickable(false);
}

Hwx::vec3<float> PlaneScaleWidget::getGrabberPosition() const
{
    return m_grabber->getPosition();
}

void PlaneScaleWidget::setGrabberPosition(const Hwx::vec3<float>& position)
{
    if (!isFinite(position))
        return;
    m_grabber->setPosition(position);
    // Measured from the position the grabber reports back, not from the argument.
    setCircleRadius((m_grabber->getPosition() - getPosition()).length());
}

float PlaneScaleWidget::getCircleRadius() const
{
    return m_circle->getRadius() * getScale();
}

void PlaneScaleWidget::setCircleRadius(float radius)
{
    // The circle's node is scaled with the composite: its radius is in the composite's units.
    if (std::isfinite(radius) && getScale() > 0.0f)
        m_circle->setRadius(radius / getScale());
}

QvmCircleNode* PlaneScaleWidget::circle() const
{
    return m_circle;
}

ThreeAxisTranslateWidget* PlaneScaleWidget::grabber() const
{
    return m_grabber;
}

void PlaneScaleWidget::OnWidgetPlaneTranslate(const Hwx::float3& translation)
{
    if (isFinite(translation))
        translateBy(translation);
}

void PlaneScaleWidget::OnWidgetAxisScale(const Hwx::float3& translation)
{
    if (!isFinite(translation))
        return;
    const Hwx::vec3<float> normal = normalisedOrZero(m_circle->getZDirection());
    // Removes the part of the step along the normal. If the normal came out as zero, the whole
    // step counts as in-plane and goes into resizing.
    const Hwx::vec3<float> inPlane = translation - normal * normal.dot(translation);
    // Against the handler's coming step over the whole composite, the rest
    // goes back by the in-plane part: in the end only the grabber has moved
    // in the plane, and everything together across it.
    const bool wasStatic = m_grabber->isStatic();
    // Being static keeps the grabber out of the group's move; the earlier value is put back
    // afterwards, so a grabber that was already static stays so.
    m_grabber->setStatic(true);
    // With normal (0, 0, 1), centre (0, 0, 0), grabber (1, 0, 0) and step (0.5, 0, 0.2), this
    // moves the centre to (-0.5, 0, 0) and the radius becomes 1.5. The handler's step then brings
    // the centre to (0, 0, 0.2) and the grabber to (1.5, 0, 0.2).
    Widget3DGroup::translateBy(-inPlane);
    m_grabber->setStatic(wasStatic);
    // The handler's step moves grabber and centre alike, so this distance is final.
    const float radius = (m_grabber->getPosition() - getPosition()).length();
    setCircleRadius(radius);
    // Silencing holds back the signal alone; the circle has already been resized.
    if (!isSilenced())
        emit widgetScale(radius);
}

void PlaneScaleWidget::OnWidgetAxisRotate(float radians, const Hwx::Objects::XLine<float>& axis)
{
    if (std::isfinite(radians) && isFinite(axis.Point) && isFinite(axis.Direction))
        rotateBy(radians, axis);
}

} // namespace Kvl::UiWidget
