#include "TargetScaleWidget.h"

#include "ManipulatorMaths.h"

#include <Hwx/Graphics/QVMRenderNode.h>
#include <Hwx/Objects/SharedMatrix.h>
#include <Mavix/Graphics/QvmConeNode.h>
#include <Mavix/Graphics/QvmCylinderNode.h>
#include <Mavix/Graphics/QvmGraphicsNodeWithProxy.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Objects/IQVMNode.h>
#include <ui_widgets/nodes/NodeColors.h>
#include <ui_widgets/nodes/NodeCreation.h>

#include <algorithm>
#include <cmath>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;
using namespace Mavix::Graphics;

namespace {

// A press closer than this to the corner leaves no distance to scale by.
constexpr float kMinimumPressDistance = 1e-6f;
constexpr float kConeRadius = 0.5f;
constexpr float kConeOffset = 0.25f;
constexpr float kProxyRadius = 0.5f;
constexpr float kProxyHeight = 2.5f;

Hwx::vec3<float> ToFloat(const Mavix::Objects::Vector3<double>& v)
{
    return Hwx::vec3<float>(float(v.x), float(v.y), float(v.z));
}

} // namespace

TargetScaleWidget* TargetScaleWidget::createWidget3D(Widget3DEventHandler* handler,
                                                     Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new TargetScaleWidget(handler, sceneItemType));
}

TargetScaleWidget::TargetScaleWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : IWidget3D(handler, sceneItemType)
{}

TargetScaleWidget::~TargetScaleWidget() = default;

void TargetScaleWidget::init()
{
    QvmGroupNode* cones = QvmGroupNode::createGraphicsNode();
    QvmConeNode* up = QvmConeNode::createGraphicsNode();
    up->setRadius(kConeRadius);
    QvmConeNode* down = QvmConeNode::createGraphicsNode();
    down->setRadius(kConeRadius);
    down->setZDirection({0.0f, 0.0f, -1.0f});
    NodeCreation::AdoptChild(*cones, up, {0.0f, 0.0f, kConeOffset});
    NodeCreation::AdoptChild(*cones, down, {0.0f, 0.0f, -kConeOffset});
    QvmCylinderNode* proxy = QvmCylinderNode::createGraphicsNode();
    proxy->setRadius(kProxyRadius);
    proxy->setHeight(kProxyHeight);
    proxy->setPosition({0.0f, 0.0f, -kProxyHeight / 2.0f});
    QvmGraphicsNodeWithProxy* handle = QvmGraphicsNodeWithProxy::createGraphicsNodeWithProxy(cones, proxy);
    cones->ReleaseRef();
    proxy->ReleaseRef();
    addGraphicsNode(handle);
    handle->ReleaseRef();
    setInactiveColor(NodeColors::FromStyle(QStringLiteral("rgba(255, 138, 138, 100%)")));
    setHighlightColor(NodeColors::FromStyle(QStringLiteral("rgba(255, 161, 161, 100%)")));
    setColor(m_inactiveColor);
}

void TargetScaleWidget::setTargetObject(Mavix::Objects::IQVMNode* target)
{
    m_target = target;
    m_targetHold = dynamic_cast<Hwx::Graphics::QVMRenderNode*>(target);
    UpdateWidget();
    if (m_target)
        setDirection(m_position - Hwx::vec3<float>(m_targetCorner));
}

Mavix::Objects::IQVMNode* TargetScaleWidget::getTargetObject() const
{
    return m_target;
}

Mavix::Objects::Vector3<float> TargetScaleWidget::getTargetCorner() const
{
    return m_targetCorner;
}

void TargetScaleWidget::UpdateWidget()
{
    if (!m_target)
        return;
    const Mavix::Objects::Box<double> box = m_target->getBoundingBox();
    m_targetCorner = ToFloat(box.min);
    setPosition(ToFloat(box.max));
}

Hwx::vec3<float> TargetScaleWidget::towardsCorner() const
{
    return ManipulatorMaths::NormalisedOrZero(Hwx::vec3<float>(m_targetCorner) - m_position);
}

bool TargetScaleWidget::closestPointToAxis(const Widget3DMouseEvent& event, Hwx::vec3<float>& point) const
{
    ManipulatorMaths::Ray ray;
    if (!ManipulatorMaths::MouseRay(m_eventHandler, event, ray))
        return false;
    point = ManipulatorMaths::ClosestPointOnLine(m_position, towardsCorner(), ray);
    return ManipulatorMaths::IsFinite(point);
}

Hwx::vec3<float> TargetScaleWidget::GetClosestPointToAxis(const Widget3DMouseEvent& event) const
{
    Hwx::vec3<float> point = m_position;
    closestPointToAxis(event, point);
    return point;
}

bool TargetScaleWidget::mouseDown(const Widget3DMouseEvent& event)
{
    Hwx::vec3<float> grab;
    if (!event.buttons().testFlag(Qt::LeftButton) || !m_target || !closestPointToAxis(event, grab))
        return false;
    m_matrixAtPress = m_target->getWorldMatrix();
    m_pressEvent = std::make_unique<Widget3DMouseEvent>(event);
    m_pressEvent->hitPoint = grab;
    m_positionAtPress = m_position;
    m_cornerAtPress = m_targetCorner;
    return true;
}

ADevMatrix TargetScaleWidget::mouseMove(const Widget3DMouseEvent& event)
{
    if (!m_pressEvent)
        return ADevMatrix::Identity();
    if (!event.buttons().testFlag(Qt::LeftButton)) {
        mouseUp(event);
        return ADevMatrix::Identity();
    }
    Hwx::vec3<float> point;
    if (!closestPointToAxis(event, point))
        return ADevMatrix::Identity();
    const Hwx::vec3<float> u = towardsCorner();
    const Hwx::vec3<float> grabOffset = m_pressEvent->hitPoint - m_positionAtPress;
    const Hwx::vec3<float> handleTarget = m_position + u * u.dot((point - m_position) - grabOffset);
    const Hwx::vec3<float> pressReach = m_positionAtPress - m_cornerAtPress;
    const float pressDistance = pressReach.length();
    if (!(pressDistance > kMinimumPressDistance))
        return ADevMatrix::Identity();
    // Signed, so a handle dragged past the corner shrinks to the minimum instead of growing mirrored.
    const float factor = (handleTarget - m_cornerAtPress).dot(pressReach) / (pressDistance * pressDistance);
    if (!std::isfinite(factor))
        return ADevMatrix::Identity();
    ScaleObject(std::max(factor, kMinimumFactor));
    if (!m_silenced)
        emit widgetScale();
    return ADevMatrix::Identity();
}

ADevMatrix TargetScaleWidget::mouseUp(const Widget3DMouseEvent& event)
{
    m_pressEvent.reset();
    return mouseMove(event);
}

void TargetScaleWidget::ScaleObject(float factor)
{
    if (!m_target || !std::isfinite(factor) || !(factor > 0.0f))
        return;
    const ADevMatrix aboutCorner = ADevMatrix::Multiply(
        ADevMatrix::Multiply(ADevMatrix::Translation(-m_cornerAtPress), ADevMatrix::Scale({factor, factor, factor})),
        ADevMatrix::Translation(m_cornerAtPress));
    m_target->setWorldMatrix(new Hwx::Objects::SharedMatrix(ADevMatrix::Multiply(m_matrixAtPress, aboutCorner)));
    UpdateWidget();
}

} // namespace Kvl::UiWidget
