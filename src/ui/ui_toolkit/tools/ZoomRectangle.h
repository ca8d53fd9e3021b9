#pragma once

#include <QPoint>

namespace Mavix::Graphics {
class QvmPolyline2dNode;
class QvmScene;
} // namespace Mavix::Graphics

namespace Kvl::UiToolkit {

// The outline a window zoom shows while Ctrl drags: a light rectangle in view
// pixels over the scene. Holds the one reference to its node.
class ZoomRectangle {
public:
    ZoomRectangle() = default;
    ~ZoomRectangle();
    ZoomRectangle(const ZoomRectangle&) = delete;
    ZoomRectangle& operator=(const ZoomRectangle&) = delete;

    // Adds the outline to the scene; nothing when it is shown already or
    // there is no scene.
    void show(Mavix::Graphics::QvmScene* scene);
    // The corners at `from` and `to`; nothing when it is not shown.
    void draw(const QPoint& from, const QPoint& to);
    void release();
    bool isShown() const { return m_node != nullptr; }

private:
    Mavix::Graphics::QvmPolyline2dNode* m_node = nullptr;
};

} // namespace Kvl::UiToolkit
