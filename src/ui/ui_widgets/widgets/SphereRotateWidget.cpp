#include "SphereRotateWidget.h"

#include "ManipulatorMaths.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <ui_base/tool/CursorImage.h>

#include <QPoint>

#include <cmath>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;
using namespace Mavix::Graphics;

namespace {

// Sweeps whose cosine is this close to 1 are too small to measure.
constexpr float kParallelCosine = 0.999999f;

} // namespace

SphereRotateWidget* SphereRotateWidget::createWidget3D(Widget3DEventHandler* handler,
                                                       Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new SphereRotateWidget(handler, sceneItemType));
}

SphereRotateWidget::SphereRotateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : IWidget3D(handler, sceneItemType)
{}

SphereRotateWidget::~SphereRotateWidget() = default;

void SphereRotateWidget::init()
{
    QvmSphereNode* sphere = QvmSphereNode::createGraphicsNode();
    m_sphere = sphere;
    sphere->ReleaseRef();
    m_sphere->setPosition(Hwx::vec3<float>());
    addGraphicsNode(sphere);
    QvmCircleNode* outline = QvmCircleNode::createGraphicsNode();
    m_outline = outline;
    outline->ReleaseRef();
    m_outline->setFillable(false);
    addGraphicsNode(outline);
    const QCursor cursor =
        UiBase::CursorImage::load(QStringLiteral(":/resources/images/Cursors/XjwPlaneFreeOrbit.png"), QPoint(1, 1));
    setHoverCursor(cursor);
    setActiveCursor(cursor);
}

QvmSphereNode* SphereRotateWidget::sphere() const
{
    return m_sphere.get();
}

QvmCircleNode* SphereRotateWidget::outline() const
{
    return m_outline.get();
}

void SphereRotateWidget::setColor(const Hwx::vec4<float>& color)
{
    IWidget3D::setColor(color);
    if (m_outline)
        m_outline->setColor(Hwx::vec4<float>{color.x, color.y, color.z, 1.0f});
}

Hwx::vec3<float> SphereRotateWidget::getVectorOnSphere(const Widget3DMouseEvent& event) const
{
    ManipulatorMaths::Ray ray;
    Hwx::vec3<float> hit;
    const float radius = m_sphere->getRadius() * m_scale;
    if (!ManipulatorMaths::MouseRay(m_eventHandler, event, ray)
        || !ManipulatorMaths::SphereEntry(ray, m_position, radius, hit))
        return Hwx::vec3<float>();
    return ManipulatorMaths::NormalisedOrZero(hit - m_position);
}

bool SphereRotateWidget::mouseDown(const Widget3DMouseEvent& event)
{
    if (!event.buttons().testFlag(Qt::LeftButton))
        return false;
    m_pressEvent = std::make_unique<Widget3DMouseEvent>(event);
    m_pressVector = getVectorOnSphere(event);
    return true;
}

ADevMatrix SphereRotateWidget::mouseMove(const Widget3DMouseEvent& event)
{
    if (!m_pressEvent)
        return ADevMatrix::Identity();
    if (!event.buttons().testFlag(Qt::LeftButton)) {
        mouseUp(event);
        return ADevMatrix::Identity();
    }
    const Hwx::vec3<float> current = getVectorOnSphere(event);
    const Hwx::vec3<float> previous = getVectorOnSphere(m_lastMouseEvent ? *m_lastMouseEvent : *m_pressEvent);
    // Off the sphere there is no point to turn from or to.
    if (current.length() == 0.0f || previous.length() == 0.0f)
        return ADevMatrix::Identity();
    m_pressVector = previous;
    const float cosine = current.dot(previous);
    if (!(std::fabs(cosine) < kParallelCosine && cosine > 0.0f))
        return ADevMatrix::Identity();
    const float angle = ManipulatorMaths::ClampedAcos(cosine);
    const Hwx::vec3<float> axis = ManipulatorMaths::NormalisedOrZero(previous.cross(current));
    if (axis.length() == 0.0f)
        return ADevMatrix::Identity();
    const ADevMatrix m = ManipulatorMaths::Rotation(angle, axis);
    if (!m_silenced)
        emit widgetSphereRotate(angle, Hwx::Objects::XLine<float>(m_position, axis));
    setLastMouseEvent(event);
    return m;
}

ADevMatrix SphereRotateWidget::mouseUp(const Widget3DMouseEvent& event)
{
    m_pressEvent.reset();
    return mouseMove(event);
}

} // namespace Kvl::UiWidget
