/*
 * Turns a drag round an upright circle into rotation steps about that circle's normal. hover aims
 * the circle and stores m_planeVector, the unit direction from the centre to the last point;
 * mouseDown needs that to succeed before it builds the axis line, arrow and label, which read
 * both. While m_pressEvent is set, mouseMove measures the angle from m_planeVector to the current
 * direction, reports it and stores the new direction. mouseUp runs one more move and then drops
 * the drag's nodes.
 */
#include "PlaneRotateWidget.h"

#include "ManipulatorMaths.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmConeNode.h>
#include <Mavix/Graphics/QvmGraphicsNodeWithProxy.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Graphics/QvmLineSegmentNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmTorusNode.h>
#include <ui_base/tool/CursorImage.h>
#include <ui_widgets/nodes/NodeColors.h>
#include <ui_widgets/nodes/NodeCreation.h>
#include <ui_widgets/nodes/QvmMarginTextNode.h>

#include <QPoint>

#include <cmath>
#include <iomanip>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;
using namespace Mavix::Graphics;

namespace {

constexpr float kFullTurn = 6.2831855f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRingTube = 0.03125f;
constexpr float kArrowHeight = 0.05f;
constexpr float kArrowRadius = 0.02f;
constexpr int kLabelPixels = 30;
constexpr float kLabelFontSize = 20.0f;

// Trades the creation reference for the pointer's own. The pointer must take hold first: releasing
// before that would delete the node.
template<class T>
Hwx::Objects::AutoPtr<T> Held(T* created)
{
    Hwx::Objects::AutoPtr<T> held(created);
    created->ReleaseRef();
    return held;
}

} // namespace

PlaneRotateWidget* PlaneRotateWidget::createWidget3D(Widget3DEventHandler* handler,
                                                     Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new PlaneRotateWidget(handler, sceneItemType));
}

PlaneRotateWidget::PlaneRotateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : IWidget3D(handler, sceneItemType)
{}

PlaneRotateWidget::~PlaneRotateWidget() = default;

void PlaneRotateWidget::init()
{
    QvmCircleNode* circle = QvmCircleNode::createGraphicsNode();
    QvmTorusNode* proxy = QvmTorusNode::createGraphicsNode();
    // The tube surrounds a circle of radius 1, reaching from 0.96875 to 1.03125.
    proxy->setMajorRadius(1.0f);
    proxy->setMinorRadius(kRingTube);
    QvmGraphicsNodeWithProxy* ring = QvmGraphicsNodeWithProxy::createGraphicsNodeWithProxy(circle, proxy);
    circle->ReleaseRef();
    proxy->ReleaseRef();
    addGraphicsNode(ring);
    ring->ReleaseRef();
    const QCursor cursor =
        UiBase::CursorImage::load(QStringLiteral(":/resources/images/Cursors/XjwPlaneFreeOrbit.png"), QPoint(1, 1));
    setHoverCursor(cursor);
    setActiveCursor(cursor);
}

void PlaneRotateWidget::setIndicatorColor(const Hwx::vec4<float>& color)
{
    m_indicatorColor = color;
}

Hwx::vec4<float> PlaneRotateWidget::getIndicatorColor() const
{
    return m_indicatorColor;
}

float PlaneRotateWidget::getAccumulatedAngle() const
{
    return m_accumulatedAngle;
}

QvmCircleNode* PlaneRotateWidget::indicatorCircle() const
{
    return m_indicatorCircle.get();
}

QvmGroupNode* PlaneRotateWidget::indicatorArrow() const
{
    return m_indicatorArrow.get();
}

QvmGroupNode* PlaneRotateWidget::axisLine() const
{
    return m_axisLine.get();
}

QvmMarginTextNode* PlaneRotateWidget::angleLabel() const
{
    return m_angleLabel.get();
}

// Reads the radius from the last graphics node, so the ring has to stay last in the list. With no
// nodes, or a last node that is not such a ring, a radius of 1 is assumed; a circle of radius 1 at
// scale 2 gives 2.
float PlaneRotateWidget::ringRadius() const
{
    if (m_graphicsNodes.empty())
        return m_scale;
    auto* ring = static_cast<QvmGraphicsNodeWithProxy*>(
        m_graphicsNodes.back()->GetInterface(QvmGraphicsNodeWithProxy::InterfaceID()));
    auto* circle =
        ring ? static_cast<QvmCircleNode*>(ring->getMainNode()->GetInterface(QvmCircleNode::InterfaceID())) : nullptr;
    return (circle ? circle->getRadius() : 1.0f) * m_scale;
}

// Normalising drops the distance from the centre, so a pointer well inside or outside the rim
// counts the same as one on it. A hit exactly on the centre has no direction and also gives zero.
Hwx::vec3<float> PlaneRotateWidget::getVectorToRing(const Widget3DMouseEvent& event,
                                                    const Hwx::vec3<float>& normal) const
{
    ManipulatorMaths::Ray ray;
    Hwx::vec3<float> hit;
    if (!ManipulatorMaths::MouseRay(m_eventHandler, event, ray)
        || !ManipulatorMaths::PlaneHit(ray, m_position, normal, hit))
        return Hwx::vec3<float>();
    return ManipulatorMaths::NormalisedOrZero(hit - m_position);
}

bool PlaneRotateWidget::hover(const Widget3DMouseEvent& event)
{
    setColor(m_highlightColor);
    const Hwx::vec3<float> toRing = getVectorToRing(event, m_direction);
    // The cross product is perpendicular to both the hovered direction and the plane's normal, so
    // a circle with this normal passes through both. For toRing (1, 0, 0) and m_direction (0, 0,
    // 1) it is (0, -1, 0). A miss makes it zero, and the method leaves before m_planeVector or the
    // circle changes, though the highlight is already on.
    const Hwx::vec3<float> upright = ManipulatorMaths::NormalisedOrZero(toRing.cross(m_direction));
    if (upright.length() == 0.0f)
        return false;
    m_planeVector = toRing;
    // Created on the first successful hover and re-aimed on later ones, until mouseLeave or the
    // end of a drag lets it go.
    if (!m_indicatorCircle) {
        m_indicatorCircle = Held(QvmCircleNode::createGraphicsNode());
        // It passes through the hovered point: it must not take the press from the ring.
        m_indicatorCircle->setPickable(false);
        if (QvmScene* scene = handlerScene())
            m_indicatorCircle->addToScene(scene, eSceneItemManipulator);
    }
    m_indicatorCircle->setRadius(ringRadius());
    m_indicatorCircle->setPosition(m_position);
    m_indicatorCircle->setColor(m_indicatorColor);
    m_indicatorCircle->setZDirection(upright);
    return true;
}

bool PlaneRotateWidget::mouseEnter(const Widget3DMouseEvent& event)
{
    hover(event);
    return false;
}

bool PlaneRotateWidget::mouseLeave(const Widget3DMouseEvent&)
{
    setColor(m_inactiveColor);
    m_indicatorCircle = nullptr;
    return false;
}

bool PlaneRotateWidget::mouseDown(const Widget3DMouseEvent& event)
{
    if (!event.buttons().testFlag(Qt::LeftButton))
        return false;
    // Without a point on the plane there is no circle to drag along.
    if (!hover(event))
        return false;
    // From here on mouseMove turns the plane instead of hovering.
    m_pressEvent = std::make_unique<Widget3DMouseEvent>(event);
    createAxisLine();
    createIndicatorArrow();
    // Reset before the label is made, because createAngleLabel writes this value out at once.
    m_accumulatedAngle = 0.0f;
    createAngleLabel();
    return true;
}

void PlaneRotateWidget::createAxisLine()
{
    m_axisLine = Held(QvmGroupNode::createGraphicsNode());
    for (const float end : {1.0f, -1.0f}) {
        QvmLineSegmentNode* segment = QvmLineSegmentNode::createGraphicsNode();
        segment->setPickable(false);
        segment->setColor(m_inactiveColor);
        segment->setEndPoint({0.0f, 0.0f, end});
        NodeCreation::AdoptChild(*m_axisLine, segment);
    }
    m_axisLine->setPickable(false);
    if (QvmScene* scene = handlerScene())
        m_axisLine->addToScene(scene, eSceneItemManipulator);
    // The segments end at z = 1 and z = -1, so this scale puts the ends one ring radius to either
    // side of the centre, along the axis of rotation.
    m_axisLine->setScale(ringRadius());
    m_axisLine->setPosition(m_position);
    m_axisLine->setZDirection(m_indicatorCircle->getZDirection());
}

void PlaneRotateWidget::createIndicatorArrow()
{
    m_indicatorArrow = Held(QvmGroupNode::createGraphicsNode());
    const Hwx::vec3<float> lift(0.0f, 0.0f, kArrowHeight);
    QvmConeNode* cone = QvmConeNode::createGraphicsNode();
    cone->setHeight(kArrowHeight);
    cone->setRadius(kArrowRadius);
    cone->setZDirection({0.0f, 0.0f, -1.0f});
    NodeCreation::AdoptChild(*m_indicatorArrow, cone, lift);
    QvmCircleNode* disc = QvmCircleNode::createGraphicsNode();
    disc->setRadius(kArrowRadius);
    disc->setFillable(true);
    NodeCreation::AdoptChild(*m_indicatorArrow, disc, lift);
    m_indicatorArrow->setPickable(false);
    m_indicatorArrow->setColor(m_indicatorColor);
    if (QvmScene* scene = handlerScene())
        m_indicatorArrow->addToScene(scene, eSceneItemManipulator);
    // Scaled by the widget alone, not by ringRadius, so the arrow's size does not depend on the
    // circle's own radius.
    m_indicatorArrow->setScale(m_scale);
    placeIndicatorArrow();
}

// Relies on m_planeVector having unit length: with the centre at the origin, direction (1, 0, 0)
// and ring radius 2, the arrow sits at (2, 0, 0) with its z axis pointing outwards.
void PlaneRotateWidget::placeIndicatorArrow()
{
    m_indicatorArrow->setZDirection(m_planeVector);
    m_indicatorArrow->setPosition(m_position + m_planeVector * ringRadius());
}

void PlaneRotateWidget::createAngleLabel()
{
    m_angleLabel = Held(QvmMarginTextNode::createGraphicsNode());
    m_angleLabel->setFont(L"Arial");
    m_angleLabel->setFontSize(kLabelFontSize);
    m_angleLabel->setConstantScreenSize(kLabelPixels, 1.0f);
    m_angleLabel->setColor(m_indicatorColor);
    m_angleLabel->setBackgroundColor(NodeColors::FromStyle(QStringLiteral("rgba(128, 128, 128, 100%)")));
    showAngle();
    if (QvmScene* scene = handlerScene())
        m_angleLabel->addToScene(scene, eSceneItemManipulator);
}

void PlaneRotateWidget::showAngle()
{
    // The stream is reused, so the old text has to go, and clear resets any error flags that would
    // block writing. An angle of 0.5 radians then reads "28.6".
    m_angleStream.str(std::wstring());
    m_angleStream.clear();
    m_angleStream << std::fixed << std::setprecision(1) << m_accumulatedAngle * kDegreesPerRadian;
    m_angleLabel->setText(m_angleStream.str());
    m_angleLabel->setPosition(m_position + m_planeVector * ringRadius());
}

ADevMatrix PlaneRotateWidget::mouseMove(const Widget3DMouseEvent& event)
{
    if (!m_pressEvent) {
        hover(event);
        return ADevMatrix::Identity();
    }
    // A mouseLeave during the drag drops the circle, and without its normal there is nothing to
    // turn about.
    if (!event.buttons().testFlag(Qt::LeftButton) || !m_indicatorCircle)
        return ADevMatrix::Identity();
    const Hwx::vec3<float> normal = m_indicatorCircle->getZDirection();
    const Hwx::vec3<float> current = getVectorToRing(event, normal);
    if (current.length() == 0.0f)
        return ADevMatrix::Identity();
    const float cosine = m_planeVector.dot(current);
    // Equal directions, or a rounded cosine of 1 or more, give no step; written this way round the
    // test also catches NaN. m_planeVector stays as it was, so a move too small to register is not
    // lost but counts towards the next one.
    if (!(cosine < 1.0f))
        return ADevMatrix::Identity();
    const float angle = ManipulatorMaths::ClampedAcos(cosine);
    // The arc cosine has no sign, so the side comes from the cross product. With normal (0, 0, 1),
    // going from (1, 0, 0) to (0, 1, 0) gives +1 and going back gives -1. One step covers at most
    // half a turn: a jump of 200 degrees counts as 160 the other way.
    const float sign = m_planeVector.cross(current).dot(normal) > 0.0f ? 1.0f : -1.0f;
    // The direction of turning goes into the axis, which keeps the reported angle from being
    // negative. The matrix turns about an axis through the origin, while the signal's line passes
    // through m_position.
    const Hwx::vec3<float> axis = normal * sign;
    const ADevMatrix m = ManipulatorMaths::Rotation(angle, axis);
    m_planeVector = current;
    if (!m_silenced)
        emit widgetPlaneRotate(angle, Hwx::Objects::XLine<float>(m_position, axis));
    m_accumulatedAngle += sign * angle;
    // Has to follow the update of m_planeVector, which gives the arrow its place.
    placeIndicatorArrow();
    // Keeps the total within one full turn either way, with its sign. A step is at most half a
    // turn, so one correction is enough: 6.2 plus 0.2 becomes about 0.117, shown as 6.7 degrees.
    if (m_accumulatedAngle > kFullTurn)
        m_accumulatedAngle -= kFullTurn;
    else if (m_accumulatedAngle < -kFullTurn)
        m_accumulatedAngle += kFullTurn;
    if (m_angleLabel)
        showAngle();
    return m;
}

ADevMatrix PlaneRotateWidget::mouseUp(const Widget3DMouseEvent& event)
{
    // Runs before the nodes are dropped because it needs the press and the circle. It turns the
    // plane only if the release event still reports the left button.
    const ADevMatrix result = mouseMove(event);
    dropDragNodes();
    return result;
}

// Clearing the press sends mouseMove back to hovering. m_accumulatedAngle is kept, so the total of
// the last drag can be read until the next press.
void PlaneRotateWidget::dropDragNodes()
{
    m_indicatorCircle = nullptr;
    m_indicatorArrow = nullptr;
    m_axisLine = nullptr;
    m_pressEvent.reset();
    m_angleLabel = nullptr;
}

} // namespace Kvl::UiWidget
