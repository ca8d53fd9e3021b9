#pragma once

#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <ui_widgets/widget3d/Widget3DGroup.h>

namespace Kvl::UiWidget {

// A three-axis rotate widget with a smaller three-axis translate widget in it,
// turning and moving as one.
class KVL_UI_WIDGETS_EXPORT TriadWidget : public Widget3DGroup {
    Q_OBJECT
public:
    static TriadWidget* createWidget3D(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    // Public: the caller of createWidget3D owns the triad and must be able to delete it.
    ~TriadWidget() override;

    void transformBy(const Hwx::Objects::ADevMatrix& m, bool aboutPosition) override;

signals:
    void widgetTriadRotate(float radians, Hwx::Objects::XLine<float> axis);
    void widgetTriadTranslate(const Hwx::float3& translation);
    // The triad has no scale handle: declared for its users, never emitted.
    void widgetTriadScale(float factor, const Hwx::float3& centre);

protected:
    TriadWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;
};

} // namespace Kvl::UiWidget
