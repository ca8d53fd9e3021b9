/*
 * Turns a button drag into an orbit or a look-around by setting the camera controller's mode at
 * the press and leaving the drag itself to CameraTool. A Ctrl press also turns on the controller's
 * alternate orbit. The earlier value stays in the tool until the release or endOperation,
 * whichever comes first, puts it back.
 */
#include "Orbit.h"

#include <Mavix/Graphics/CameraController.h>

#include <QMouseEvent>
#include <QVector2D>

namespace Kvl::UiToolkit {

namespace {

// Squared pixels: moves nearer the press than 3 pixels are held back.
constexpr float kDeadZoneSquared = 9.0f;

} // namespace

Orbit::Orbit(MeshView* view)
    : CameraTool(view), m_orbitCursor(loadCursorFromPath(":/resources/images/Cursors/XjwOrbit.png", QPoint(15, 15))),
      m_lookCursor(loadCursorFromPath(":/resources/images/Cursors/XjwLook.png", QPoint(15, 15)))
{
    setOperatingCursor(m_orbitCursor);
}

Orbit::~Orbit() = default;

bool Orbit::mousePress(QMouseEvent* event)
{
    Mavix::Graphics::CameraController* camera = getCameraController();
    if (event == nullptr || !isActive() || camera == nullptr)
        return false;
    placePivotAtPress(event->x(), event->y(), true);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers.testFlag(Qt::AltModifier)) {
        camera->setNavigationMode(eNavigationLook);
        setOperatingCursor(m_lookCursor);
    } else {
        setOperatingCursor(m_orbitCursor);
        if (modifiers.testFlag(Qt::ControlModifier)) {
            // Saved once per drag: a second Ctrl press before the restore would record the switch
            // as already on, and it would then stay on.
            if (!m_alternateOrbitSaved) {
                m_savedAlternateOrbit = camera->isAlternateOrbit();
                m_alternateOrbitSaved = true;
            }
            camera->setAlternateOrbit(true);
        }
        camera->setNavigationMode(eNavigationOrbit);
    }
    return CameraTool::mousePress(event);
}

bool Orbit::mouseMove(QMouseEvent* event)
{
    if (event == nullptr || !isOperating())
        return false;
    const QVector2D offset(getPressEvent().pos() - event->pos());
    // Strictly less: an offset of (2, 2) gives 8 and is held back, (3, 0) gives 9 and passes.
    if (offset.lengthSquared() < kDeadZoneSquared)
        return false;
    return CameraTool::mouseMove(event);
}

bool Orbit::mouseRelease(QMouseEvent* event)
{
    if (!CameraTool::mouseRelease(event))
        return false;
    restoreAlternateOrbit();
    return true;
}

void Orbit::endOperation()
{
    restoreAlternateOrbit();
    CameraTool::endOperation();
}

void Orbit::restoreAlternateOrbit()
{
    if (!m_alternateOrbitSaved)
        return;
    // Cleared first, so the second of the two callers finds nothing left to restore.
    m_alternateOrbitSaved = false;
    if (Mavix::Graphics::CameraController* camera = getCameraController())
        camera->setAlternateOrbit(m_savedAlternateOrbit);
}

} // namespace Kvl::UiToolkit
