#pragma once

#include "CameraTool.h"
#include "kvl_ui_toolkit_export.h"

#include <memory>

namespace Kvl::UiToolkit {

class MovePrivate;

// First-person navigation: one tool for every kind of camera movement, the
// kind chosen by the buttons and modifiers of each input. A left drag walks
// and turns, with the middle or right button also held it pans or orbits,
// with Ctrl it zooms into the dragged rectangle; keys walk; double-clicks
// approach or look at the surface; wheel steps with Shift, Ctrl or Alt zoom
// through, hover or change the field of view.
class KVL_UI_TOOLKIT_EXPORT Move : public CameraTool {
public:
    explicit Move(MeshView* view);
    ~Move() override;

    bool mouseDoubleClick(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mousePress(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;
    bool mouseWheel(QWheelEvent* event) override;
    bool keyPress(QKeyEvent* event) override;

protected:
    // Also takes the window-zoom rectangle away: a drag ended without its
    // release (Esc, another button) must not leave it on the view.
    void endOperation() override;

private:
    void switchDragMode(int mode);
    void showWindowRectangle();
    void drawWindowRectangle(const QPoint& to);
    void releaseWindowRectangle();

    std::unique_ptr<MovePrivate> d;
};

} // namespace Kvl::UiToolkit
