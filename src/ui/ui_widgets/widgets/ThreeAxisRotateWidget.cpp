#include "ThreeAxisRotateWidget.h"

#include "AxisRotateWidget.h"
#include "CompositePalette.h"

namespace Kvl::UiWidget {

ThreeAxisRotateWidget* ThreeAxisRotateWidget::createWidget3D(Widget3DEventHandler* handler,
                                                             Mavix::Graphics::SceneItemType sceneItemType)
{
    return createInitialised(new ThreeAxisRotateWidget(handler, sceneItemType));
}

ThreeAxisRotateWidget::ThreeAxisRotateWidget(Widget3DEventHandler* handler,
                                             Mavix::Graphics::SceneItemType sceneItemType)
    : Widget3DGroup(handler, sceneItemType)
{}

ThreeAxisRotateWidget::~ThreeAxisRotateWidget() = default;

void ThreeAxisRotateWidget::init()
{
    const Hwx::vec3<float> directions[3] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        AxisRotateWidget* ring = AxisRotateWidget::createWidget3D(getWidgetEventHandler(), getSceneItemType());
        ring->setDirection(directions[axis]);
        // Each ratchet sits towards the next axis, clear of the other rings.
        ring->setRatchetDirection(directions[(axis + 1) % 3]);
        CompositePalette::PaintAxis(ring, axis);
        addWidget(ring);
        connect(ring, &AxisRotateWidget::widgetSingleAxisRotate, this, &ThreeAxisRotateWidget::widgetThreeAxisRotate);
    }
}

std::vector<AxisRotateWidget*> ThreeAxisRotateWidget::rings() const
{
    std::vector<AxisRotateWidget*> found;
    for (IWidget3D* child : getChildren()) {
        if (auto* ring = qobject_cast<AxisRotateWidget*>(child))
            found.push_back(ring);
    }
    return found;
}

void ThreeAxisRotateWidget::setDeformable(bool deformable)
{
    Widget3DGroup::setDeformable(deformable);
    for (AxisRotateWidget* ring : rings())
        ring->setRatchetSnapback(!deformable);
}

void ThreeAxisRotateWidget::setReferenceAngles(double x, double y, double z)
{
    const double angles[3] = {x, y, z};
    const std::vector<AxisRotateWidget*> found = rings();
    for (size_t i = 0; i < found.size() && i < 3; ++i)
        found[i]->setReferenceAngle(angles[i]);
}

void ThreeAxisRotateWidget::unsetReferenceAngles()
{
    const std::vector<AxisRotateWidget*> found = rings();
    for (size_t i = 0; i < found.size() && i < 3; ++i)
        found[i]->unsetReferenceAngle();
}

void ThreeAxisRotateWidget::setUseRatchet(bool use)
{
    for (AxisRotateWidget* ring : rings())
        ring->setUseRatchet(use);
}

void ThreeAxisRotateWidget::setDisplayAngle(bool display)
{
    for (AxisRotateWidget* ring : rings())
        ring->setDisplayAngle(display);
}

AxisRotateWidget* ThreeAxisRotateWidget::getAxisRotateWidget(int n) const
{
    const std::vector<AxisRotateWidget*> found = rings();
    return n >= 0 && size_t(n) < found.size() ? found[size_t(n)] : nullptr;
}

} // namespace Kvl::UiWidget
