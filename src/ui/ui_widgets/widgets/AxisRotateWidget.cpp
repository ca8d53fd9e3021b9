/*
 * Turns mouse drags around a ring into rotations about m_direction. mouseDown() stores the press,
 * mouseMove() measures the sweep since the last accepted event, and turn() builds the matrix,
 * emits the signal and makes the current event the new starting point. A set m_pressEvent marks a
 * running drag, and mouseUp() clears it. A press on the ratchet also leaves a ghost at the
 * starting place, which mouseUp() uses for the snapback and then drops. The ring and ratchet are
 * made in init(), which has to run before the ratchet setters.
 */
#include "AxisRotateWidget.h"

#include "ManipulatorMaths.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmConeNode.h>
#include <Mavix/Graphics/QvmGraphicsNodeWithProxy.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmTorusNode.h>
#include <Mavix/Objects/Circle3.h>
#include <Mavix/Objects/Ray3.h>
#include <Mavix/Objects/Vector3.h>
#include <ui_base/tool/CursorImage.h>
#include <ui_widgets/nodes/NodeCreation.h>
#include <ui_widgets/nodes/QvmMarginTextNode.h>

#include <QPoint>

#include <cmath>
#include <iomanip>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;
using namespace Mavix::Graphics;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kFullTurn = 6.2831855f;
constexpr float kDegreesPerRadian = 57.29578f;
// Sweeps whose cosine is this close to 1 are too small to measure.
constexpr float kParallelCosine = 0.999999f;
// A ratchet move takes fewer steps than this many degrees' worth.
constexpr double kRatchetSweepLimit = 45.0;
constexpr float kRingTube = 0.03125f;
constexpr float kRatchetSize = 0.03125f;
// The rim at 1 plus the cone's height, 2 * 0.03125 = 0.0625.
constexpr float kRatchetRimOffset = 1.0625f;
constexpr float kRingAlpha = 0.4f;
constexpr float kGhostAlpha = 0.2f;
constexpr int kLabelPixels = 30;
constexpr float kLabelFontSize = 24.0f;

Hwx::vec4<float> WithAlpha(const Hwx::vec4<float>& color, float alpha)
{
    return Hwx::vec4<float>{color.x, color.y, color.z, alpha};
}

} // namespace

AxisRotateWidget* AxisRotateWidget::createWidget3D(Widget3DEventHandler* handler,
                                                   Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new AxisRotateWidget(handler, sceneItemType));
}

AxisRotateWidget::AxisRotateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : IWidget3D(handler, sceneItemType)
{}

AxisRotateWidget::~AxisRotateWidget() = default;

void AxisRotateWidget::init()
{
    QvmCircleNode* circle = QvmCircleNode::createGraphicsNode();
    QvmTorusNode* proxy = QvmTorusNode::createGraphicsNode();
    proxy->setMajorRadius(1.0f);
    proxy->setMinorRadius(kRingTube);
    QvmGraphicsNodeWithProxy* ring = QvmGraphicsNodeWithProxy::createGraphicsNodeWithProxy(circle, proxy);
    // The references from creation are dropped only after the proxy node has been built from both;
    // m_ring and m_ratchet below likewise take hold of their nodes before the release.
    circle->ReleaseRef();
    proxy->ReleaseRef();
    m_ring = ring;
    ring->ReleaseRef();
    addGraphicsNode(m_ring.get());

    QvmGraphicsNode* ratchet = createRatchet();
    m_ratchet = ratchet;
    ratchet->ReleaseRef();
    addGraphicsNode(m_ratchet.get());

    m_angleStream << std::fixed << std::setprecision(1);
    const QCursor cursor =
        UiBase::CursorImage::load(QStringLiteral(":/resources/images/Cursors/XjwPlaneFreeOrbit.png"), QPoint(1, 1));
    setHoverCursor(cursor);
    setActiveCursor(cursor);
}

// Builds both the ratchet and its ghost. The caller receives the group's creation reference and
// has to release it once it holds its own.
QvmGraphicsNode* AxisRotateWidget::createRatchet() const
{
    QvmGroupNode* ratchet = QvmGroupNode::createGraphicsNode();
    QvmConeNode* cone = QvmConeNode::createGraphicsNode();
    cone->setRadius(kRatchetSize);
    cone->setHeight(2.0f * kRatchetSize);
    cone->participateInLighting(false);
    QvmCircleNode* disc = QvmCircleNode::createGraphicsNode();
    disc->setRadius(kRatchetSize);
    disc->setFillable(true);
    // Placed children are picked with the group: the ratchet must take presses.
    NodeCreation::AdoptChild(*ratchet, cone, Hwx::vec3<float>());
    NodeCreation::AdoptChild(*ratchet, disc, Hwx::vec3<float>());
    ratchet->setZDirection({0.0f, 0.0f, -1.0f});
    return ratchet;
}

QvmGraphicsNode* AxisRotateWidget::ring() const
{
    return m_ring.get();
}

QvmGraphicsNode* AxisRotateWidget::ratchet() const
{
    return m_ratchet.get();
}

QvmGraphicsNode* AxisRotateWidget::ratchetGhost() const
{
    return m_ratchetGhost.get();
}

QvmMarginTextNode* AxisRotateWidget::angleLabel() const
{
    return m_angleLabel.get();
}

void AxisRotateWidget::setColor(const Hwx::vec4<float>& color)
{
    IWidget3D::setColor(WithAlpha(color, kRingAlpha));
    // The ratchet exists only from init() on, so a colour set earlier reaches just the base class.
    if (m_ratchet)
        m_ratchet->setColor(WithAlpha(color, 1.0f));
}

void AxisRotateWidget::resetColor()
{
    setColor(m_inactiveColor);
}

bool AxisRotateWidget::mouseEnter(const Widget3DMouseEvent&)
{
    setColor(m_highlightColor);
    // Has to follow setColor(), which asks for the ring's usual alpha of 0.4; here the ring alone
    // is made opaque.
    if (m_ring)
        m_ring->setColor(WithAlpha(m_highlightColor, 1.0f));
    return false;
}

bool AxisRotateWidget::setAngleStep(double degrees)
{
    // The ratchet divides by the step.
    if (!std::isfinite(degrees) || !(degrees > 0.0))
        return false;
    m_angleStep = degrees;
    return true;
}

double AxisRotateWidget::getAngleStep() const
{
    return m_angleStep;
}

void AxisRotateWidget::setUseRatchet(bool use)
{
    m_ratchet->setVisible(use);
    // Picking is switched along with visibility, so that a hidden ratchet takes no presses.
    m_ratchet->setPickable(use);
}

// Read at the press to create the label and at each measured move to update it. Switching it off
// during a drag freezes a label that is already up until the release.
void AxisRotateWidget::setDisplayAngle(bool display)
{
    m_displayAngle = display;
}

// The place is worked out once from the current position and radius: with a circle radius of 1 and
// a scale of 2, the ratchet lands 2.125 from the centre. The direction is not projected onto the
// ring's plane, so it should lie in that plane. A zero direction changes nothing.
void AxisRotateWidget::setRatchetDirection(const Hwx::vec3<float>& direction)
{
    const Hwx::vec3<float> unitDirection = ManipulatorMaths::NormalisedOrZero(direction);
    if (unitDirection.length() == 0.0f)
        return;
    m_ratchet->setZDirection(-unitDirection);
    m_ratchet->setPosition(m_position + unitDirection * (kRatchetRimOffset * ringRadius()));
}

void AxisRotateWidget::setRatchetSnapback(bool snapback)
{
    m_ratchetSnapback = snapback;
}

void AxisRotateWidget::setReferenceAngle(double radians)
{
    m_referenceAngleSet = true;
    m_accumulatedAngle = float(radians);
}

void AxisRotateWidget::unsetReferenceAngle()
{
    // The accumulated angle keeps its value until the next press sets it to zero.
    m_referenceAngleSet = false;
}

float AxisRotateWidget::getAccumulatedAngle() const
{
    return m_accumulatedAngle;
}

// The radius comes from the circle inside the proxy node, times the widget's scale. Without a
// ring, or when the main node is not a circle, the unscaled radius counts as 1.
float AxisRotateWidget::ringRadius() const
{
    auto* circle = m_ring
                       ? static_cast<QvmCircleNode*>(m_ring->getMainNode()->GetInterface(QvmCircleNode::InterfaceID()))
                       : nullptr;
    return (circle ? circle->getRadius() : 1.0f) * m_scale;
}

Hwx::vec3<float> AxisRotateWidget::getVectorOnPlane(const Widget3DMouseEvent& event) const
{
    ManipulatorMaths::Ray ray;
    // Callers tell a miss by the zero length, since a hit gives a unit vector.
    if (!ManipulatorMaths::MouseRay(m_eventHandler, event, ray))
        return Hwx::vec3<float>();
    const Mavix::Objects::Circle3<float> circle(m_position, m_direction, ringRadius());
    Mavix::Objects::Ray3<float> mouse;
    mouse.origin = ray.origin;
    mouse.direction = ray.direction;
    return ManipulatorMaths::NormalisedOrZero(Hwx::vec3<float>(mouse.nearestProjectedPointTo(circle)) - m_position);
}

bool AxisRotateWidget::hitsRatchet(const Widget3DMouseEvent& event) const
{
    return m_ratchet && event.hitNode == m_ratchet.get();
}

bool AxisRotateWidget::mouseDown(const Widget3DMouseEvent& event)
{
    if (!event.buttons().testFlag(Qt::LeftButton))
        return false;
    m_pressEvent = std::make_unique<Widget3DMouseEvent>(event);
    m_planeVector = getVectorOnPlane(event);
    if (hitsRatchet(event)) {
        createGhost();
        // The label's precision has to be set before createAngleLabel() writes the first text:
        // ratchet drags show whole degrees. The angle reset below precedes the label for the same
        // reason.
        m_angleStream << std::setprecision(0);
    }
    if (!m_referenceAngleSet)
        m_accumulatedAngle = 0.0f;
    if (m_displayAngle)
        createAngleLabel();
    return true;
}

// The ghost is not added to the widget's own nodes. It therefore stays where the ratchet was
// pressed while the ratchet goes round, and marks the place to snap back to.
void AxisRotateWidget::createGhost()
{
    QvmGraphicsNode* ghost = createRatchet();
    m_ratchetGhost = ghost;
    ghost->ReleaseRef();
    // A group reports no extent of its own: the ghost takes the widget's scale, as the ratchet did.
    ghost->setScale(m_scale);
    ghost->setZDirection(m_ratchet->getZDirection());
    ghost->setPosition(m_ratchet->getPosition());
    if (QvmScene* scene = handlerScene())
        ghost->addToScene(scene, m_sceneItemType);
    ghost->setColor(WithAlpha(m_inactiveColor, kGhostAlpha));
}

void AxisRotateWidget::createAngleLabel()
{
    QvmMarginTextNode* label = QvmMarginTextNode::createGraphicsNode();
    m_angleLabel = label;
    label->ReleaseRef();
    label->setFont(L"Arial");
    label->setFontSize(kLabelFontSize);
    if (QvmScene* scene = handlerScene())
        label->addToScene(scene, eSceneItemManipulator);
    label->setColor(m_labelTextColor);
    label->setBackgroundColor(m_labelBackgroundColor);
    label->setConstantScreenSize(kLabelPixels, 1.0f);
    label->setText(getAngleString());
    placeAngleLabel();
}

void AxisRotateWidget::placeAngleLabel()
{
    if (m_angleLabel)
        m_angleLabel->setPosition(m_position + m_planeVector * ringRadius());
}

// Fractions are cut off, and the count must stay below the limit. With a step of 5 degrees the
// limit is 45 / 5 = 9: a sweep of 12 degrees gives 2 steps, 4 degrees gives 0, and 47 degrees
// gives 9, which is refused and becomes 0.
int AxisRotateWidget::ratchetSteps(float radians) const
{
    const int steps = int(double(radians) * (180.0 / kPi) / m_angleStep);
    const int limit = int(kRatchetSweepLimit / m_angleStep);
    return std::abs(steps) < limit ? steps : 0;
}

ADevMatrix AxisRotateWidget::mouseMove(const Widget3DMouseEvent& event)
{
    if (!m_pressEvent)
        return ADevMatrix::Identity();
    if (!event.buttons().testFlag(Qt::LeftButton)) {
        // The button went up without a release reaching the widget, so the drag is ended here.
        // mouseUp() calls back into mouseMove(), but it clears m_pressEvent first, so that call
        // returns at the check above.
        mouseUp(event);
        return ADevMatrix::Identity();
    }
    const Hwx::vec3<float> current = getVectorOnPlane(event);
    const Hwx::vec3<float> previous = getVectorOnPlane(m_lastMouseEvent ? *m_lastMouseEvent : *m_pressEvent);
    // A miss gives a zero vector, which measures no angle.
    if (current.length() == 0.0f || previous.length() == 0.0f)
        return ADevMatrix::Identity();
    m_planeVector = previous;
    const float cosine = current.dot(previous);
    // The limit matches about 0.08 degrees. Sweeps close to half a turn are dropped too, because
    // opposite vectors have no usable cross product to give the sense. The negated test also
    // catches a NaN cosine.
    if (!(std::fabs(cosine) < kParallelCosine))
        return ADevMatrix::Identity();
    const float angle = ManipulatorMaths::ClampedAcos(cosine);
    const Hwx::vec3<float> normal = ManipulatorMaths::NormalisedOrZero(previous.cross(current));
    // The angle itself is never negative, so the sense comes from the cross product. With the
    // direction along +z, going from +x to +y gives a normal of +z and a sign of 1; going back
    // gives -1.
    const float sign = normal.dot(m_direction) > 0.0f ? 1.0f : -1.0f;

    ADevMatrix m = ADevMatrix::Identity();
    // Decided for each move by that event's own hit node, not by the one of the press.
    if (hitsRatchet(event)) {
        // With no whole step turn() is not called, so the starting event stays and slow movement
        // can add up to a step.
        if (const int steps = ratchetSteps(angle))
            turn(m, float(m_angleStep * (kPi / 180.0) * steps), sign, event);
    } else {
        turn(m, angle, sign, event);
    }
    wrapAccumulatedAngle();
    if (m_displayAngle && m_angleLabel) {
        m_angleLabel->setText(getAngleString());
        placeAngleLabel();
    }
    return m;
}

// The sign goes into the axis, which leaves the signalled angle non-negative; only the accumulated
// angle is signed. It is updated after the signal, so a directly connected slot still reads the
// value from before this turn.
void AxisRotateWidget::turn(ADevMatrix& m, float radians, float sign, const Widget3DMouseEvent& event)
{
    const Hwx::vec3<float> axis = m_direction * sign;
    m = ManipulatorMaths::Rotation(radians, axis);
    emitRotation(radians, axis);
    setLastMouseEvent(event);
    m_accumulatedAngle += sign * radians;
}

// Takes off at most one full turn per call: 370 degrees becomes 10, and -370 becomes -10. Exactly
// 360 stays as it is.
void AxisRotateWidget::wrapAccumulatedAngle()
{
    if (m_accumulatedAngle > kFullTurn)
        m_accumulatedAngle -= kFullTurn;
    else if (m_accumulatedAngle < -kFullTurn)
        m_accumulatedAngle += kFullTurn;
}

// Silencing stops only the signal; the callers still return the rotation matrix.
void AxisRotateWidget::emitRotation(float radians, const Hwx::vec3<float>& axis)
{
    if (!m_silenced)
        emit widgetSingleAxisRotate(radians, Hwx::Objects::XLine<float>(m_position, axis));
}

ADevMatrix AxisRotateWidget::mouseUp(const Widget3DMouseEvent& event)
{
    // Cleared first, so that the closing mouseMove() returns the identity and a release adds no
    // further turn.
    m_pressEvent.reset();
    // A ghost exists only after a press on the ratchet, so this block undoes what such a press set
    // up.
    if (m_ratchetGhost) {
        if (m_ratchetSnapback) {
            m_ratchet->setColor(m_inactiveColor);
            // Turned back about the ring's axis, so the ratchet lands on the ghost whatever the ring did.
            Mavix::Objects::Vector3<float> axis(m_direction);
            const Mavix::Objects::Vector3<float> from(m_ratchet->getPosition() - m_position);
            const float back =
                from.getSignedAngleTo(Mavix::Objects::Vector3<float>(m_ratchetGhost->getPosition() - m_position), axis);
            m_ratchet->rotateBy(back, Hwx::Objects::XLine<float>(m_position, axis));
        }
        // Dropped only now, because the snapback above needs its position.
        m_ratchetGhost = nullptr;
        m_angleStream.str(std::wstring());
        // The precision stays with the stream, so the one decimal for ring drags has to be
        // restored.
        m_angleStream << std::setprecision(1);
    }
    m_angleLabel = nullptr;
    return mouseMove(event);
}

ADevMatrix AxisRotateWidget::mouseDoubleClick(const Widget3DMouseEvent& event)
{
    if (!m_pressEvent || !event.buttons().testFlag(Qt::LeftButton) || !hitsRatchet(event))
        return ADevMatrix::Identity();
    const float quarterTurn = float(kPi / 180.0 * 90.0);
    emitRotation(quarterTurn, m_direction);
    return ManipulatorMaths::Rotation(quarterTurn, m_direction);
}

std::wstring AxisRotateWidget::getAngleString()
{
    // str() replaces the text but leaves the error flags, which clear() resets. An angle of 0.5236
    // radians gives 30.0 between two spaces, or 30 during a ratchet drag.
    m_angleStream.str(std::wstring());
    m_angleStream.clear();
    m_angleStream << L' ' << m_accumulatedAngle * kDegreesPerRadian << L' ';
    return m_angleStream.str();
}

} // namespace Kvl::UiWidget
