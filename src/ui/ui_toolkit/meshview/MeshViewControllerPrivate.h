#pragma once

#include "MeshViewControllerIOState.h"

#include <QSharedPointer>

namespace Kvl::UiWidget {
class Widget3DEventHandler;
}

namespace Kvl::UiToolkit {

class MeshViewController;

// State of the controller's input routing and command bars; the document
// input/output state lives in `io`.
class MeshViewControllerPrivate {
public:
    explicit MeshViewControllerPrivate(MeshViewController* owner) : q(owner) {}

    MeshViewController* q;
    QSharedPointer<Kvl::UiWidget::Widget3DEventHandler> widgetHandler;
    MeshViewControllerIOState io;
};

} // namespace Kvl::UiToolkit
