#pragma once

#include <kvl_ui_widgets_export.h>

#include <Hwx/vec3.h>

#include <QMouseEvent>

namespace Mavix::Graphics {
class QvmGraphicsNode;
}

namespace Kvl::UiWidget {

// A mouse event with what the pick under the mouse hit: the node (not owned;
// null without a hit) and the world point of the hit.
struct KVL_UI_WIDGETS_EXPORT Widget3DMouseEvent : public QMouseEvent {
    explicit Widget3DMouseEvent(const QMouseEvent* event);
    Widget3DMouseEvent(const Widget3DMouseEvent& other);
    Widget3DMouseEvent& operator=(const Widget3DMouseEvent& other);
    ~Widget3DMouseEvent() override;

    // The empty event: no type, at (0, 0), no buttons, no modifiers.
    static Widget3DMouseEvent empty();

    Mavix::Graphics::QvmGraphicsNode* hitNode = nullptr;
    Hwx::vec3<float> hitPoint;
};

} // namespace Kvl::UiWidget
