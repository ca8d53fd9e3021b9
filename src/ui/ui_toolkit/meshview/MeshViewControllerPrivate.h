#pragma once

#include "MeshViewControllerIOState.h"

#include <ui_base/command/CmdMgr.h>

#include <QSharedPointer>

#include <memory>

namespace Kvl::UiBase {
class CommandGroup;
class InteractiveTool;
} // namespace Kvl::UiBase

namespace Kvl::UiWidget {
class Widget3DEventHandler;
}

namespace Kvl::UiToolkit {

class MeshViewController;

// What one held C, X or Z key put on the left button: its tool and the context
// it pushed. The release takes back exactly these, so a tool the user chose in
// a bar, or a context someone else pushed meanwhile, is never popped by it.
struct SpringLoadedTool {
    int key = 0;
    std::weak_ptr<Kvl::UiBase::InteractiveTool> tool;
    Kvl::UiBase::CmdMgr::ContextToken context = 0;
    bool keyUp = false; // let go during the tool's drag: given back once the drag ends
};

// State of the controller's input routing and command bars; the document
// input/output state lives in `io`.
class MeshViewControllerPrivate {
public:
    explicit MeshViewControllerPrivate(MeshViewController* owner) : q(owner) {}

    MeshViewController* q;
    QSharedPointer<Kvl::UiWidget::Widget3DEventHandler> widgetHandler;
    MeshViewControllerIOState io;
    // Set while a spring-loaded key is held; one such key at a time.
    std::unique_ptr<SpringLoadedTool> springLoaded;
    // The group the Space key cycles through, shown nowhere; none while
    // neither the navigation nor the selection bar holds a command.
    std::shared_ptr<Kvl::UiBase::CommandGroup> spaceCycleGroup;
};

} // namespace Kvl::UiToolkit
