/*
 * Combines a ring-shaped translate handle with three rotation rings. init creates both parts with
 * this group's handler and item type, sets their colours and adds them as children. Drags on
 * either part surface as this group's own signals through direct signal connections, with their
 * arguments unchanged.
 */
#include "DirectionalTranslateRotateWidget.h"

#include "AxisRotateWidget.h"
#include "CompositePalette.h"
#include "RingAxisTranslateWidget.h"
#include "ThreeAxisRotateWidget.h"

#include <ui_widgets/nodes/NodeColors.h>

namespace Kvl::UiWidget {

DirectionalTranslateRotateWidget*
DirectionalTranslateRotateWidget::createWidget3D(Widget3DEventHandler* handler,
                                                 Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new DirectionalTranslateRotateWidget(handler, sceneItemType));
}

DirectionalTranslateRotateWidget::DirectionalTranslateRotateWidget(Widget3DEventHandler* handler,
                                                                   Mavix::Graphics::SceneItemType sceneItemType)
    : Widget3DGroup(handler, sceneItemType)
{}

DirectionalTranslateRotateWidget::~DirectionalTranslateRotateWidget() = default;

void DirectionalTranslateRotateWidget::init()
{
    m_translateHandle = RingAxisTranslateWidget::createWidget3D(getWidgetEventHandler(), getSceneItemType());
    // The handle gets the shared greys, so it looks the same here as in the free-rotating variant.
    CompositePalette::PaintDirectionalHandle(m_translateHandle);
    connect(m_translateHandle, &RingAxisTranslateWidget::widgetSingleAxisTranslate, this,
            &DirectionalTranslateRotateWidget::widgetDirectionalAxisTranslate);
    addWidget(m_translateHandle);

    ThreeAxisRotateWidget* rings = ThreeAxisRotateWidget::createWidget3D(getWidgetEventHandler(), getSceneItemType());
    // Starts the rings from zero reference angles on all three axes.
    rings->setReferenceAngles(0.0, 0.0, 0.0);
    // The ring about the translate direction is only a hint, so it is grey.
    CompositePalette::Paint(rings->getAxisRotateWidget(2),
                            NodeColors::FromStyle(QStringLiteral("rgba(128, 128, 128, 50%)")),
                            NodeColors::FromStyle(QStringLiteral("rgba(128, 128, 128, 100%)")));
    // The rings report through one shared signal, so a listener tells them apart by the axis it
    // carries.
    connect(rings, &ThreeAxisRotateWidget::widgetThreeAxisRotate, this,
            &DirectionalTranslateRotateWidget::widgetAxisRotate);
    addWidget(rings);

    setInactiveColor(NodeColors::FromStyle(QStringLiteral("rgba(240, 240, 240, 50%)")));
    setHighlightColor(NodeColors::FromStyle(QStringLiteral("rgba(220, 220, 220, 50%)")));
}

// Null before init has run. The pointer stays the group's property and is valid only as long as
// the child is.
RingAxisTranslateWidget* DirectionalTranslateRotateWidget::translateHandle() const
{
    return m_translateHandle;
}

} // namespace Kvl::UiWidget
