#pragma once

#include <Hwx/float3.h>
#include <ui_widgets/widget3d/IWidget3D.h>

namespace Kvl::UiWidget {

// A small sphere that, once dragged past a few pixels, follows the mouse in the
// plane through its position that faces the camera, reporting every step as a
// translation. A ray running along that plane moves nothing.
class KVL_UI_WIDGETS_EXPORT MouseTrackingWidget : public IWidget3D {
    Q_OBJECT
public:
    static MouseTrackingWidget* createWidget3D(Widget3DEventHandler* handler,
                                               Mavix::Graphics::SceneItemType sceneItemType);
    ~MouseTrackingWidget() override;

    bool mouseDown(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseMove(const Widget3DMouseEvent& event) override;
    Hwx::Objects::ADevMatrix mouseUp(const Widget3DMouseEvent& event) override;

    virtual int draggingThreshold() const;
    virtual void draggingThreshold(int pixels);

signals:
    void widgetTranslate(const Hwx::float3& translation);

protected:
    MouseTrackingWidget(Widget3DEventHandler* handler, Mavix::Graphics::SceneItemType sceneItemType);
    void init() override;
    // True once the pointer has gone farther than the threshold from the press.
    bool passedDragThreshold(const Widget3DMouseEvent& event);
    void endDrag();

    bool m_dragging = false;
    int m_dragThreshold = 5;
};

} // namespace Kvl::UiWidget
