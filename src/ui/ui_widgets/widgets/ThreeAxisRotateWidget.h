#pragma once

#include <Hwx/Objects/XLine.h>
#include <ui_widgets/widget3d/Widget3DGroup.h>

namespace Kvl::UiWidget {

class AxisRotateWidget;

// Three rings about +X, -Y and +Z in the axis palette, with reference angles,
// ratchet and angle display switched for all rings at once. Rigid unless made
// deformable: then only the dragged ring turns and no ratchet snaps back.
class KVL_UI_WIDGETS_EXPORT ThreeAxisRotateWidget : public Widget3DGroup {
    Q_OBJECT
public:
    static ThreeAxisRotateWidget* createWidget3D(Widget3DEventHandler* handler,
                                                 Mavix::Graphics::SceneItemType sceneItemType);
    ~ThreeAxisRotateWidget() override;

    void setDeformable(bool deformable) override;

    void setReferenceAngles(double x, double y, double z);
    void unsetReferenceAngles();
    void setUseRatchet(bool use);
    void setDisplayAngle(bool display);
    // The n-th ring child (from 0); null when there are not that many.
    AxisRotateWidget* getAxisRotateWidget(int n) const;

signals:
    void widgetThreeAxisRotate(float radians, Hwx::Objects::XLine<float> axis);

protected:
    ThreeAxisRotateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    std::vector<AxisRotateWidget*> rings() const;
};

} // namespace Kvl::UiWidget
