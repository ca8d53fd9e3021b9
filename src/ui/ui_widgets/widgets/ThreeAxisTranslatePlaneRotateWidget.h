#pragma once

#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <ui_widgets/widget3d/Widget3DGroup.h>

namespace Kvl::UiWidget {

// A small three-axis translate widget, a plane rotate ring about the Z
// direction and a fill disc shown on request.
// Showing the composite again keeps the disc as setFillable left it, and
// the disc is never picked: it is no handle and must not hide the handles.
class KVL_UI_WIDGETS_EXPORT ThreeAxisTranslatePlaneRotateWidget : public Widget3DGroup {
    Q_OBJECT
public:
    static ThreeAxisTranslatePlaneRotateWidget* createWidget3D(Widget3DEventHandler* handler,
                                                               Mavix::Graphics::SceneItemType sceneItemType);
    // Public: the caller of createWidget3D owns the composite and must be able to delete it.
    ~ThreeAxisTranslatePlaneRotateWidget() override;

    void show(bool on) override;
    void setVisible(bool visible) override;
    void setInteractive(bool interactive) override;
    void setFillable(bool fillable);
    bool isFillable() const;

signals:
    void widgetAxisRotate(float radians, Hwx::Objects::XLine<float> axis);
    void widgetAxisTranslate(const Hwx::float3& translation);

protected:
    ThreeAxisTranslatePlaneRotateWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;

private:
    bool m_fillable = false;
};

} // namespace Kvl::UiWidget
