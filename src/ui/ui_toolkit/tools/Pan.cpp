#include "Pan.h"

#include <Mavix/Graphics/CameraController.h>

#include <QCursor>
#include <QMouseEvent>

namespace Kvl::UiToolkit {

Pan::Pan(MeshView* view) : CameraTool(view)
{
    setOperatingCursor(loadCursorFromPath(":/resources/images/Cursors/XjwPan.png", QPoint(15, 15)));
}

Pan::~Pan() = default;

bool Pan::mousePress(QMouseEvent* event)
{
    // A press that starts no operation gets no release: it must not leave the
    // camera controller in the middle of a drag.
    if (event == nullptr || !isActive())
        return false;
    if (Mavix::Graphics::CameraController* camera = getCameraController())
        camera->setNavigationMode(eNavigationPan);
    return CameraTool::mousePress(event);
}

} // namespace Kvl::UiToolkit
