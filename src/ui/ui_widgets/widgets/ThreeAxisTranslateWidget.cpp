#include "ThreeAxisTranslateWidget.h"

#include "AxisTranslateWidget.h"
#include "CompositePalette.h"

#include <ui_widgets/nodes/NodeColors.h>

namespace Kvl::UiWidget {

ThreeAxisTranslateWidget* ThreeAxisTranslateWidget::createWidget3D(Widget3DEventHandler* handler,
                                                                   Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new ThreeAxisTranslateWidget(handler, sceneItemType));
}

ThreeAxisTranslateWidget::ThreeAxisTranslateWidget(Widget3DEventHandler* handler,
                                                   Mavix::Graphics::SceneItemType sceneItemType)
    : Widget3DGroup(handler, sceneItemType)
{}

ThreeAxisTranslateWidget::~ThreeAxisTranslateWidget() = default;

void ThreeAxisTranslateWidget::init()
{
    const Hwx::vec3<float> directions[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        AxisTranslateWidget* arrow = AxisTranslateWidget::createWidget3D(getWidgetEventHandler(), getSceneItemType());
        arrow->setDirection(directions[axis]);
        CompositePalette::PaintAxis(arrow, axis);
        addWidget(arrow);
        connect(arrow, &AxisTranslateWidget::widgetSingleAxisTranslate, this,
                &ThreeAxisTranslateWidget::widgetThreeAxisTranslate);
    }
    setInactiveColor(NodeColors::FromStyle(QStringLiteral("rgba(220, 220, 220, 60%)")));
    setHighlightColor(NodeColors::FromStyle(QStringLiteral("rgba(180, 180, 180, 100%)")));
}

AxisTranslateWidget* ThreeAxisTranslateWidget::getAxisTranslateWidget(int n) const
{
    if (n < 0)
        return nullptr;
    for (IWidget3D* child : getChildren()) {
        auto* arrow = qobject_cast<AxisTranslateWidget*>(child);
        if (arrow && n-- == 0)
            return arrow;
    }
    return nullptr;
}

} // namespace Kvl::UiWidget
