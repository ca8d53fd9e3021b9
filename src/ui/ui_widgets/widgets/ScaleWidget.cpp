#include "ScaleWidget.h"

#include <Mavix/Graphics/QvmConeNode.h>
#include <Mavix/Graphics/QvmCylinderNode.h>
#include <Mavix/Graphics/QvmGraphicsNodeWithProxy.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Objects/Matrix4.h>
#include <ui_widgets/nodes/NodeColors.h>
#include <ui_widgets/nodes/NodeCreation.h>

#include <algorithm>
#include <cmath>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;
using namespace Mavix::Graphics;

namespace {

// Closer than this the anchor and the handle coincide: there is no axis to scale along.
constexpr float kCoincidentDistance = 1.1920929e-7f;
constexpr float kConeRadius = 0.5f;
constexpr float kConeOffset = 0.25f;
constexpr float kProxyRadius = 0.5f;
constexpr float kProxyHeight = 2.5f;

QvmGroupNode* createDoubleCone()
{
    QvmGroupNode* group = QvmGroupNode::createGraphicsNode();
    QvmConeNode* up = QvmConeNode::createGraphicsNode();
    up->setRadius(kConeRadius);
    QvmConeNode* down = QvmConeNode::createGraphicsNode();
    down->setRadius(kConeRadius);
    down->setZDirection({0.0f, 0.0f, -1.0f});
    NodeCreation::AdoptChild(*group, up, {0.0f, 0.0f, kConeOffset});
    NodeCreation::AdoptChild(*group, down, {0.0f, 0.0f, -kConeOffset});
    return group;
}

} // namespace

ScaleWidget* ScaleWidget::createWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new ScaleWidget(handler, sceneItemType));
}

ScaleWidget::ScaleWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : AxisTranslateWidget(handler, sceneItemType)
{}

ScaleWidget::~ScaleWidget() = default;

void ScaleWidget::init()
{
    QvmGroupNode* cones = createDoubleCone();
    QvmCylinderNode* proxy = QvmCylinderNode::createGraphicsNode();
    proxy->setRadius(kProxyRadius);
    proxy->setHeight(kProxyHeight);
    proxy->setPosition({0.0f, 0.0f, -kProxyHeight / 2.0f});
    QvmGraphicsNodeWithProxy* handle = QvmGraphicsNodeWithProxy::createGraphicsNodeWithProxy(cones, proxy);
    cones->ReleaseRef();
    proxy->ReleaseRef();
    addGraphicsNode(handle);
    handle->ReleaseRef();
    // The handle is drawn where the widget stands, one unit up the axis from the anchor.
    setPosition({0.0f, 0.0f, 1.0f});
    m_anchor = Hwx::vec3<float>();
    setInactiveColor(NodeColors::FromStyle(QStringLiteral("rgba(255, 138, 138, 100%)")));
    setHighlightColor(NodeColors::FromStyle(QStringLiteral("rgba(255, 161, 161, 100%)")));
    setColor(m_inactiveColor);
}

bool ScaleWidget::mouseDown(const Widget3DMouseEvent& event)
{
    if (!AxisTranslateWidget::mouseDown(event))
        return false;
    m_distanceAtPress = (m_position - m_anchor).length();
    return true;
}

bool ScaleWidget::stepFactor(float distance, float& factor) const
{
    const float toAnchor = (m_position - m_anchor).length();
    if (!(toAnchor > kCoincidentDistance))
        return false;
    const float sign = distance > 0.0f ? 1.0f : -1.0f;
    factor = std::fabs(distance) / toAnchor * sign + 1.0f;
    const float floor = std::min(1.0f, kMinimumShareOfPressDistance * m_distanceAtPress / toAnchor);
    factor = std::max(factor, floor);
    return std::isfinite(factor) && factor > 0.0f && factor != 1.0f;
}

ADevMatrix ScaleWidget::mouseMove(const Widget3DMouseEvent& event)
{
    float distance = 0.0f;
    float factor = 1.0f;
    if (!continuesDrag(event) || !dragDistance(event, distance) || !stepFactor(distance, factor))
        return ADevMatrix::Identity();
    if (!m_silenced)
        emit widgetSingleAxisScale(factor, Hwx::float3(m_anchor));
    // Relative to the widget's position, as the handler applies it.
    const Mavix::Objects::Vector3<float> centre(m_anchor - m_position);
    return Mavix::Objects::Matrix4<float>::Scale(Mavix::Objects::Vector3<float>(factor, factor, factor), centre);
}

void ScaleWidget::setAnchor(const Hwx::vec3<float>& anchor)
{
    m_anchor = anchor;
    const Hwx::vec3<float> axis = m_position - m_anchor;
    if (axis.length() > kCoincidentDistance)
        setDirection(axis);
}

Hwx::vec3<float> ScaleWidget::getAnchor() const
{
    return m_anchor;
}

void ScaleWidget::OnWidgetTransform(const ADevMatrix& m)
{
    setAnchor(m.TransformPoint(m_anchor));
}

} // namespace Kvl::UiWidget
