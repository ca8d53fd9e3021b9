#pragma once

#include "CameraTool.h"
#include "kvl_ui_toolkit_export.h"

#include <QObject>

#include <memory>

namespace Kvl::UiToolkit {

class ZoomPrivate;

// Zooms towards the pointer: by wheel steps (Shift zooms through), by a plain
// left drag (one step per 20 pixels of vertical movement about the press
// point) and, with Ctrl, into the rectangle dragged out from the press. A run
// of wheel steps is one camera operation, ended 500 ms after the last step.
class KVL_UI_TOOLKIT_EXPORT Zoom : public QObject, public CameraTool {
    Q_OBJECT

public:
    static constexpr int END_DELAY_MS = 500;
    static constexpr int DRAG_STEP_PIXELS = 20;

    explicit Zoom(MeshView* view);
    ~Zoom() override;

    bool mousePress(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;
    bool mouseWheel(QWheelEvent* event) override;

public slots:
    // Stops the end timer, then ends the camera operation.
    void endOperation() override;

private:
    void showWindowRectangle();
    void drawWindowRectangle(const QPoint& from, const QPoint& to);
    void releaseWindowRectangle();

    std::unique_ptr<ZoomPrivate> d;
};

} // namespace Kvl::UiToolkit
