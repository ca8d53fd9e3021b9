/*
 * Adds a plane rotate ring to the plane scale composite and keeps it as large as the circle. The
 * two overrides that can change the radius let the base class work first, and fitRingToCircle then
 * reads the result. The ring's rotation steps are passed on as widgetScalePlaneRotate.
 */
#include "PlaneScaleRotateWidget.h"

#include "PlaneRotateWidget.h"

#include <ui_widgets/nodes/NodeColors.h>

namespace Kvl::UiWidget {

PlaneScaleRotateWidget* PlaneScaleRotateWidget::createWidget3D(Widget3DEventHandler* handler,
                                                               Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new PlaneScaleRotateWidget(handler, sceneItemType));
}

PlaneScaleRotateWidget::PlaneScaleRotateWidget(Widget3DEventHandler* handler,
                                               Mavix::Graphics::SceneItemType sceneItemType)
    : PlaneScaleWidget(handler, sceneItemType)
{}

PlaneScaleRotateWidget::~PlaneScaleRotateWidget() = default;

void PlaneScaleRotateWidget::init()
{
    // Comes first because it creates the circle and grabber that the overrides below depend on.
    PlaneScaleWidget::init();
    m_ring = PlaneRotateWidget::createWidget3D(getWidgetEventHandler(), Mavix::Graphics::eSceneItemManipulator);
    m_ring->setInactiveColor(NodeColors::FromStyle(QStringLiteral("rgba(112, 173, 193, 100%)")));
    m_ring->setHighlightColor(NodeColors::FromStyle(QStringLiteral("rgba(141, 189, 205, 100%)")));
    m_ring->setIndicatorColor(NodeColors::FromStyle(QStringLiteral("rgba(255, 187, 122, 100%)")));
    // Joins signal to signal, so angle and axis go out unchanged.
    connect(m_ring, &PlaneRotateWidget::widgetPlaneRotate, this, &PlaneScaleRotateWidget::widgetScalePlaneRotate);
    addWidget(m_ring);
    setInactiveColor(NodeColors::FromStyle(QStringLiteral("rgba(220, 220, 220, 60%)")));
    setHighlightColor(NodeColors::FromStyle(QStringLiteral("rgba(180, 180, 180, 100%)")));
}

PlaneRotateWidget* PlaneScaleRotateWidget::ring() const
{
    return m_ring;
}

void PlaneScaleRotateWidget::setGrabberPosition(const Hwx::vec3<float>& position)
{
    PlaneScaleWidget::setGrabberPosition(position);
    fitRingToCircle();
}

// The base class connects the grabber's signal to its own virtual slot, so a grabber drag arrives
// here. If the base refuses a step that is not finite, the fit merely repeats the old radius.
void PlaneScaleRotateWidget::OnWidgetAxisScale(const Hwx::float3& translation)
{
    PlaneScaleWidget::OnWidgetAxisScale(translation);
    fitRingToCircle();
}

void PlaneScaleRotateWidget::fitRingToCircle()
{
    // A grabber on the centre leaves no radius; the ring keeps its size then.
    m_ring->setScale(getCircleRadius());
}

} // namespace Kvl::UiWidget
