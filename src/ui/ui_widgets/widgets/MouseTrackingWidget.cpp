/*
 * Drags a small sphere in the plane through m_position that faces the camera. mouseDown stores the
 * press, mouseMove waits for passedDragThreshold and then turns the pointer's ray into a step from
 * m_position to the hit, and mouseUp clears the drag through endDrag. No method here changes
 * m_position: the step leaves as the returned matrix and as widgetTranslate, and the next one is
 * measured from m_position as it stands by then.
 */
#include "MouseTrackingWidget.h"

#include "ManipulatorMaths.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <Mavix/Graphics/Viewport.h>
#include <ui_widgets/widget3d/Widget3DEventHandler.h>

namespace Kvl::UiWidget {

using Hwx::Objects::ADevMatrix;

namespace {

constexpr float kMarkerRadius = 0.1f;

} // namespace

MouseTrackingWidget* MouseTrackingWidget::createWidget3D(Widget3DEventHandler* handler,
                                                         Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new MouseTrackingWidget(handler, sceneItemType));
}

MouseTrackingWidget::MouseTrackingWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : IWidget3D(handler, sceneItemType)
{}

MouseTrackingWidget::~MouseTrackingWidget() = default;

void MouseTrackingWidget::init()
{
    Mavix::Graphics::QvmSphereNode* sphere = Mavix::Graphics::QvmSphereNode::createGraphicsNode();
    sphere->setRadius(kMarkerRadius);
    addGraphicsNode(sphere);
    sphere->ReleaseRef(); // the node list holds it
}

int MouseTrackingWidget::draggingThreshold() const
{
    return m_dragThreshold;
}

void MouseTrackingWidget::draggingThreshold(int pixels)
{
    m_dragThreshold = pixels;
}

bool MouseTrackingWidget::mouseDown(const Widget3DMouseEvent& event)
{
    if (!event.buttons().testFlag(Qt::LeftButton))
        return false;
    m_pressEvent = std::make_unique<Widget3DMouseEvent>(event);
    m_pressEvent->hitPoint = m_position;
    return true;
}

bool MouseTrackingWidget::passedDragThreshold(const Widget3DMouseEvent& event)
{
    if (!m_pressEvent)
        return false;
    // The distance is the Manhattan one and must exceed the threshold: with the default 5, a move
    // by (3, 2) gives 5 and waits, while (3, 3) gives 6 and starts. m_dragging then stays set, so
    // coming back near the press does not stop the drag.
    if (!m_dragging && (m_pressEvent->pos() - event.pos()).manhattanLength() > m_dragThreshold)
        m_dragging = true;
    return m_dragging;
}

ADevMatrix MouseTrackingWidget::mouseMove(const Widget3DMouseEvent& event)
{
    if (!passedDragThreshold(event) || !m_eventHandler || !m_eventHandler->GetViewport())
        return ADevMatrix::Identity();
    ManipulatorMaths::Ray ray;
    if (!ManipulatorMaths::MouseRay(m_eventHandler, event, ray))
        return ADevMatrix::Identity();
    const Hwx::vec3<float> facing =
        -Hwx::vec3<float>(m_eventHandler->GetViewport()->cameraController()->getViewDirection());
    Hwx::vec3<float> hit;
    // A ray along the plane (|r.n| near 0) meets it nowhere: no step, never inf or NaN.
    if (!ManipulatorMaths::PlaneHit(ray, m_position, facing, hit))
        return ADevMatrix::Identity();
    // Measured from the centre, not from the pressed point, so the first step also takes up the
    // gap between centre and pointer.
    const Hwx::float3 translation(hit - m_position);
    if (!m_silenced)
        emit widgetTranslate(translation);
    return ADevMatrix::Translation(translation);
}

// Both members go together: with m_dragging left set, the next press would skip the threshold.
void MouseTrackingWidget::endDrag()
{
    m_pressEvent.reset();
    m_dragging = false;
}

ADevMatrix MouseTrackingWidget::mouseUp(const Widget3DMouseEvent&)
{
    endDrag();
    return ADevMatrix::Identity();
}

} // namespace Kvl::UiWidget
