#pragma once

#include "MeshTool.h"
#include "kvl_ui_toolkit_export.h"

#include <Mavix/Objects/Vector3.h>

#include <memory>

namespace Kvl::UiToolkit {

class CameraToolPrivate;

// The base of the camera tools: it passes the view's input on to the camera
// controller, which moves the camera in the navigation mode the subclass
// chose at the press. An application may lock the pivot: orbits then turn
// about it and wheel zooms aim at it.
class KVL_UI_TOOLKIT_EXPORT CameraTool : public MeshTool {
public:
    // The camera controller's navigation modes (3 is not used).
    enum ENavigationMode : int {
        eNavigationNone = 0,
        eNavigationPan = 1,
        eNavigationOrbit = 2,
        eNavigationZoom = 4,
        eNavigationFirstPersonClick = 5,
        eNavigationHover = 6,
        eNavigationLookAt = 7,
        eNavigationZoomThrough = 8,
        eNavigationWindowZoom = 9,
        eNavigationLook = 10,
        eNavigationFirstPerson = 11
    };

    ~CameraTool() override;

    bool mouseDoubleClick(QMouseEvent* event) override;
    bool mouseMove(QMouseEvent* event) override;
    bool mousePress(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;
    // Only the sign of the delta counts: 360 up, -360 otherwise, a third of that with Ctrl.
    bool mouseWheel(QWheelEvent* event) override;
    bool keyPress(QKeyEvent* event) override;

    virtual void lockPivotPoint(Mavix::Objects::Vector3<double> point);
    virtual void unlockPivotPoint();
    bool isPivotLocked() const;
    const Mavix::Objects::Vector3<double>& lockedPivotPoint() const;

    // The wheel step handed to the camera controller for a wheel delta.
    static int WheelStep(int delta, Qt::KeyboardModifiers modifiers);

protected:
    explicit CameraTool(MeshView* view);

    // Returns the camera controller to mode 0 in every state, then ends the operation.
    void endOperation() override;

    // The pivot for a drag pressed at (x, y): the locked pivot when honoured,
    // else the surface point under the press, else the controller's choice for
    // that pixel.
    void placePivotAtPress(int x, int y, bool honourLock);

private:
    std::unique_ptr<CameraToolPrivate> d;
};

} // namespace Kvl::UiToolkit
