#include "SurfaceTrackingWidget.h"

#include "ManipulatorMaths.h"

#include <Mavix/Graphics/IPointSelectionTool.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <Mavix/Objects/Vector3.h>
#include <ui_widgets/widget3d/Widget3DEventHandler.h>

#include <QPointer>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;
using Vector3f = Mavix::Objects::Vector3<float>;

namespace {

constexpr float kMarkerRadius = 0.1f;

} // namespace

SurfaceTrackingWidget* SurfaceTrackingWidget::createWidget3D(Widget3DEventHandler* handler,
                                                             Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new SurfaceTrackingWidget(handler, sceneItemType));
}

SurfaceTrackingWidget::SurfaceTrackingWidget(Widget3DEventHandler* handler,
                                             Mavix::Graphics::SceneItemType sceneItemType)
    : IWidget3D(handler, sceneItemType)
{}

SurfaceTrackingWidget::~SurfaceTrackingWidget() = default;

void SurfaceTrackingWidget::init()
{
    Mavix::Graphics::QvmSphereNode* sphere = Mavix::Graphics::QvmSphereNode::createGraphicsNode();
    sphere->setRadius(kMarkerRadius);
    addGraphicsNode(sphere);
    sphere->ReleaseRef(); // the node list holds it
}

int SurfaceTrackingWidget::draggingThreshold() const
{
    return m_dragThreshold;
}

void SurfaceTrackingWidget::draggingThreshold(int pixels)
{
    m_dragThreshold = pixels;
}

bool SurfaceTrackingWidget::mouseDown(const Widget3DMouseEvent& event)
{
    if (!event.buttons().testFlag(Qt::LeftButton))
        return false;
    m_pressEvent = std::make_unique<Widget3DMouseEvent>(event);
    m_pressEvent->hitPoint = m_position;
    return true;
}

bool SurfaceTrackingWidget::passedDragThreshold(const Widget3DMouseEvent& event)
{
    if (!m_pressEvent)
        return false;
    if (!m_dragging && (m_pressEvent->pos() - event.pos()).manhattanLength() > m_dragThreshold)
        m_dragging = true;
    return m_dragging;
}

bool SurfaceTrackingWidget::surfaceUnderMouse(const Widget3DMouseEvent& event, Hwx::vec3<float>& point,
                                              Hwx::vec3<float>& normal) const
{
    Mavix::Graphics::IPointSelectionTool* tool = m_eventHandler ? m_eventHandler->GetMeshSelectionTool() : nullptr;
    if (!tool)
        return false;
    Vector3f hit, surfaceNormal;
    const QPoint pixel = event.pos();
    if (!tool->pickPointAndNormal(float(pixel.x()), float(pixel.y()), hit, surfaceNormal, true))
        return false;
    point = hit;
    normal = ManipulatorMaths::NormalisedOrZero(surfaceNormal);
    return ManipulatorMaths::IsFinite(point) && normal.length() > 0.0f;
}

ADevMatrix SurfaceTrackingWidget::mouseMove(const Widget3DMouseEvent& event)
{
    Hwx::vec3<float> point, normal;
    if (!passedDragThreshold(event) || !surfaceUnderMouse(event, point, normal))
        return ADevMatrix::Identity();
    const Hwx::float3 translation(point - m_position);
    if (!m_silenced) {
        const Vector3f direction(m_direction);
        Vector3f axis = direction.cross(Vector3f(normal));
        const float angle = direction.getSignedAngleTo(Vector3f(normal), axis);
        const Hwx::Objects::XLine<float> line(m_position, Hwx::vec3<float>(axis));
        // A receiver of the rotation may delete the widget.
        QPointer<SurfaceTrackingWidget> guard(this);
        emit widgetRotate(angle, line);
        if (guard)
            emit widgetTranslate(translation);
    }
    return ADevMatrix::Translation(translation);
}

ADevMatrix SurfaceTrackingWidget::mouseUp(const Widget3DMouseEvent&)
{
    m_pressEvent.reset();
    m_dragging = false;
    return ADevMatrix::Identity();
}

} // namespace Kvl::UiWidget
