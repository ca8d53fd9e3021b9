/*
 * Nests three rotation rings in an inner group and puts a larger fourth ring beside that group.
 * This nesting decides what a drag moves: the outer group is deformable, the inner one is left
 * rigid. Inner and outer rotations leave through the same widgetAxisRotate signal, told apart only
 * by their arguments.
 */
#include "GimbalWidget.h"

#include "AxisRotateWidget.h"
#include "ThreeAxisRotateWidget.h"

#include <ui_widgets/nodes/NodeColors.h>

namespace Kvl::UiWidget {

namespace {

constexpr float kOuterRingScale = 1.2f;

} // namespace

GimbalWidget* GimbalWidget::createWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new GimbalWidget(handler, sceneItemType));
}

GimbalWidget::GimbalWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType)
    : Widget3DGroup(handler, sceneItemType)
{}

GimbalWidget::~GimbalWidget() = default;

void GimbalWidget::init()
{
    // The inner rings sit in a rigid group of their own, so a drag on one of
    // them turns all three while the outer ring stays.
    Widget3DGroup* inner = Widget3DGroup::createWidget3D(getWidgetEventHandler(), getSceneItemType());
    ThreeAxisRotateWidget* rings = ThreeAxisRotateWidget::createWidget3D(getWidgetEventHandler(), getSceneItemType());
    connect(rings, &ThreeAxisRotateWidget::widgetThreeAxisRotate, this, &GimbalWidget::widgetAxisRotate);
    inner->addWidget(rings);
    addWidget(inner);

    AxisRotateWidget* outer = AxisRotateWidget::createWidget3D(getWidgetEventHandler(), getSceneItemType());
    // One grey serves both states, so highlighting does not change the outer ring's look.
    const Hwx::vec4<float> grey = NodeColors::FromStyle(QStringLiteral("rgba(180, 180, 180, 100%)"));
    outer->setInactiveColor(grey);
    outer->setHighlightColor(grey);
    // The ratchet direction is perpendicular to the ring's axis below: (0, 0, 1) and (0, -1, 0)
    // have a dot product of 0.
    outer->setRatchetDirection({0, 0, 1});
    outer->setDirection({0, -1, 0});
    outer->setScale(kOuterRingScale);
    outer->setColor(grey);
    connect(outer, &AxisRotateWidget::widgetSingleAxisRotate, this, &GimbalWidget::widgetAxisRotate);
    addWidget(outer);

    // Lets the inner group and the outer ring move separately instead of as one body.
    setDeformable(true);
}

} // namespace Kvl::UiWidget
