#pragma once

#include "CameraTool.h"
#include "kvl_ui_toolkit_export.h"

#include <QCursor>

namespace Kvl::UiToolkit {

// Turns the camera about the surface point under the press while a button is
// dragged; with Alt it looks around instead, with Ctrl it orbits with the
// camera controller's alternate-orbit switch on. Moves within 3 pixels of the
// press are held back so that a click does not nudge the camera.
class KVL_UI_TOOLKIT_EXPORT Orbit : public CameraTool {
public:
    explicit Orbit(MeshView* view);
    ~Orbit() override;

    bool mouseMove(QMouseEvent* event) override;
    bool mousePress(QMouseEvent* event) override;
    bool mouseRelease(QMouseEvent* event) override;

protected:
    // Also gives the alternate-orbit switch back, however the drag ended.
    void endOperation() override;

private:
    void restoreAlternateOrbit();

    QCursor m_orbitCursor;
    QCursor m_lookCursor;
    bool m_alternateOrbitSaved = false;
    bool m_savedAlternateOrbit = false;
};

} // namespace Kvl::UiToolkit
