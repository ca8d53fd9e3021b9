/*
 * Turns a drag of an arrow into translations along m_direction. mouseDown() records the grabbed
 * point on the axis together with the widget's position, and mouseMove() compares the point now
 * nearest the mouse with both. The widget does not move itself here: the returned matrix has to be
 * applied to it before the next event, since the distance is measured from m_position.
 * m_pressEvent is set just while a drag runs.
 */
#include "AxisTranslateWidget.h"

#include "ManipulatorMaths.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmConeNode.h>
#include <Mavix/Graphics/QvmCylinderNode.h>
#include <Mavix/Graphics/QvmGraphicsNodeWithProxy.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Graphics/QvmLineSegmentNode.h>
#include <ui_base/tool/CursorImage.h>
#include <ui_widgets/nodes/NodeCreation.h>

#include <QPoint>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;
using namespace Mavix::Graphics;

namespace {

constexpr float kHeadRadius = 0.075f;
constexpr float kHeadHeight = 0.15f;
// Wider than the head (0.1 against 0.075) and longer than the shaft (1.25 against 1).
constexpr float kProxyRadius = 0.1f;
constexpr float kProxyHeight = 1.25f;

// The arrow has unit length along +z, with the cap and head placed at its tip. The caller owns the
// returned reference.
QvmGroupNode* createArrow()
{
    const Hwx::vec3<float> tip(0.0f, 0.0f, 1.0f);
    QvmGroupNode* arrow = QvmGroupNode::createGraphicsNode();
    QvmLineSegmentNode* shaft = QvmLineSegmentNode::createGraphicsNode();
    shaft->setEndPoint(tip);
    NodeCreation::AdoptChild(*arrow, shaft);
    QvmCircleNode* cap = QvmCircleNode::createGraphicsNode();
    cap->setRadius(kHeadRadius);
    cap->setFillable(true);
    NodeCreation::AdoptChild(*arrow, cap, tip);
    QvmConeNode* head = QvmConeNode::createGraphicsNode();
    head->setHeight(kHeadHeight);
    head->setRadius(kHeadRadius);
    head->participateInLighting(false);
    NodeCreation::AdoptChild(*arrow, head, tip);
    return arrow;
}

} // namespace

AxisTranslateWidget* AxisTranslateWidget::createWidget3D(Widget3DEventHandler* handler,
                                                         Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new AxisTranslateWidget(handler, sceneItemType));
}

AxisTranslateWidget::AxisTranslateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : IWidget3D(handler, sceneItemType)
{}

AxisTranslateWidget::~AxisTranslateWidget() = default;

void AxisTranslateWidget::init()
{
    QvmGroupNode* arrow = createArrow();
    QvmCylinderNode* proxy = QvmCylinderNode::createGraphicsNode();
    proxy->setRadius(kProxyRadius);
    proxy->setHeight(kProxyHeight);
    QvmGraphicsNodeWithProxy* handle = QvmGraphicsNodeWithProxy::createGraphicsNodeWithProxy(arrow, proxy);
    arrow->ReleaseRef();
    proxy->ReleaseRef();
    addGraphicsNode(handle);
    handle->ReleaseRef(); // the node list holds it
    setTranslateCursors();
}

void AxisTranslateWidget::setTranslateCursors()
{
    const QCursor cursor =
        UiBase::CursorImage::load(QStringLiteral(":/resources/images/Cursors/XjwTranslate.png"), QPoint(1, 1));
    setHoverCursor(cursor);
    setActiveCursor(cursor);
}

bool AxisTranslateWidget::closestPointToAxis(const Widget3DMouseEvent& event, Hwx::vec3<float>& point) const
{
    ManipulatorMaths::Ray ray;
    if (!ManipulatorMaths::MouseRay(m_eventHandler, event, ray))
        return false;
    // The point is written even when it turns out not to be finite, so callers rely on the result
    // before using it.
    point = ManipulatorMaths::ClosestPointOnLine(m_position, m_direction, ray);
    return ManipulatorMaths::IsFinite(point);
}

Hwx::vec3<float> AxisTranslateWidget::GetClosestPointToAxis(const Widget3DMouseEvent& event) const
{
    // Stays the answer when the event gives no mouse ray.
    Hwx::vec3<float> point = m_position;
    closestPointToAxis(event, point);
    return point;
}

bool AxisTranslateWidget::mouseDown(const Widget3DMouseEvent& event)
{
    if (!event.buttons().testFlag(Qt::LeftButton))
        return false;
    Hwx::vec3<float> grab;
    if (!closestPointToAxis(event, grab))
        return false;
    m_pressEvent = std::make_unique<Widget3DMouseEvent>(event);
    // The picked surface point is replaced by its counterpart on the axis, because dragDistance()
    // compares points on the axis.
    m_pressEvent->hitPoint = grab;
    m_positionAtPress = m_position;
    return true;
}

// Ending the drag through mouseUp() cannot loop: it clears m_pressEvent before calling
// mouseMove(), so the nested call stops at the first check.
bool AxisTranslateWidget::continuesDrag(const Widget3DMouseEvent& event)
{
    if (!m_pressEvent)
        return false;
    if (event.buttons().testFlag(Qt::LeftButton))
        return true;
    mouseUp(event);
    return false;
}

bool AxisTranslateWidget::dragDistance(const Widget3DMouseEvent& event, float& distance) const
{
    Hwx::vec3<float> point;
    if (!closestPointToAxis(event, point))
        return false;
    // With the axis along +x, a press at position 0 that grabs 0.5 and a mouse now nearest 0.8
    // gives 0.8 - 0 - 0.5 = 0.3. Once the widget stands at 0.3, the same mouse gives 0.
    const Hwx::vec3<float> grabOffset = m_pressEvent->hitPoint - m_positionAtPress;
    distance = m_direction.dot((point - m_position) - grabOffset);
    return std::isfinite(distance);
}

ADevMatrix AxisTranslateWidget::mouseMove(const Widget3DMouseEvent& event)
{
    float distance = 0.0f;
    // The order matters: dragDistance() reads m_pressEvent, which continuesDrag() has checked.
    if (!continuesDrag(event) || !dragDistance(event, distance))
        return ADevMatrix::Identity();
    const Hwx::float3 translation(m_direction * distance);
    if (!m_silenced)
        emit widgetSingleAxisTranslate(translation);
    return ADevMatrix::Translation(translation);
}

ADevMatrix AxisTranslateWidget::mouseUp(const Widget3DMouseEvent& event)
{
    // Cleared first, so the call below returns the identity and the release moves nothing.
    m_pressEvent.reset();
    return mouseMove(event);
}

} // namespace Kvl::UiWidget
