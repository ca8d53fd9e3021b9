#pragma once

#include <Hwx/float3.h>
#include <ui_widgets/widget3d/Widget3DGroup.h>

namespace Kvl::UiWidget {

class AxisTranslateWidget;

// Three arrows along +X, +Y and +Z in the axis palette, one gizmo: dragging
// any arrow moves all three, and each step is relayed as one signal.
class KVL_UI_WIDGETS_EXPORT ThreeAxisTranslateWidget : public Widget3DGroup {
    Q_OBJECT
public:
    static ThreeAxisTranslateWidget* createWidget3D(Widget3DEventHandler* handler,
                                                    Mavix::Graphics::SceneItemType sceneItemType);
    ~ThreeAxisTranslateWidget() override;

    // The n-th arrow child (from 0); null when there are not that many.
    AxisTranslateWidget* getAxisTranslateWidget(int n) const;

signals:
    void widgetThreeAxisTranslate(const Hwx::float3& translation);

protected:
    ThreeAxisTranslateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;
};

} // namespace Kvl::UiWidget
