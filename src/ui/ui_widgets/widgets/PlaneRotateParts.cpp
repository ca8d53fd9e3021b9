/*
 * Builds the ring and the fill disc of a composite and switches the disc on request. AddRing and
 * AddFillDiscAndColors hand their parts over to the composite, and ShowFill later finds the disc
 * by walking the composite's own graphics nodes, so any further node added there would be switched
 * along with it.
 */
#include "PlaneRotateParts.h"

#include "CompositePalette.h"
#include "PlaneRotateWidget.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <ui_widgets/nodes/NodeColors.h>

namespace Kvl::UiWidget::PlaneRotateParts {

using Mavix::Graphics::QvmCircleNode;
using Mavix::Graphics::QvmGraphicsNode;

PlaneRotateWidget* AddRing(Widget3DGroup* composite)
{
    PlaneRotateWidget* ring =
        PlaneRotateWidget::createWidget3D(composite->getWidgetEventHandler(), composite->getSceneItemType());
    ring->setIndicatorColor(NodeColors::FromStyle(QStringLiteral("rgba(255, 187, 122, 100%)")));
    CompositePalette::PaintAxis(ring, 0);
    composite->addWidget(ring);
    return ring;
}

void AddFillDiscAndColors(Widget3DGroup* composite)
{
    QvmCircleNode* disc = QvmCircleNode::createGraphicsNode();
    disc->setFillable(true);
    disc->setPickable(false);
    disc->setColor(NodeColors::FromStyle(QStringLiteral("rgba(220, 220, 220, 50%)")));
    disc->participateInLighting(false);
    disc->setVisible(false);
    composite->addGraphicsNode(disc);
    disc->ReleaseRef(); // the node list holds it

    composite->setInactiveColor(NodeColors::FromStyle(QStringLiteral("rgba(240, 240, 240, 50%)")));
    composite->setHighlightColor(NodeColors::FromStyle(QStringLiteral("rgba(220, 220, 220, 50%)")));
}

void ShowFill(Widget3DGroup* composite, bool fillable)
{
    for (QvmGraphicsNode* node : composite->getGraphicsNodes()) {
        // Both conditions are read at the time of the call, so a later change of the composite's
        // visibility needs another call to take effect here.
        node->setVisible(fillable && composite->isVisible());
        node->setPickable(false);
    }
}

} // namespace Kvl::UiWidget::PlaneRotateParts
