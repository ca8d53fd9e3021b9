#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/command/SharedObject.h>
#include <ui_base/tool/EToolActivationButton.h>
#include <ui_base/tool/ToolStateProtocol.h>

#include <memory>

class QMouseEvent;

namespace Kvl::UiBase {

class InteractiveTool;
class ToolStackPrivate;

// One stack of tools per mouse button; the top tool of a button takes that
// button's input. Pushing suspends the covered tool and activates the new one,
// popping deactivates the top and resumes the one below. The stack is the only
// delegate of the tools it holds: while a tool of another button operates, the
// left button's top is suspended.
//
// The stack must be owned through a shared pointer before its first push.
class KVL_UI_BASE_EXPORT ToolStack : public Mavix::Objects::SharedObject<ToolStack>, public ToolStateProtocol {
public:
    ToolStack();
    virtual ~ToolStack();

    ToolStack(const ToolStack&) = delete;
    ToolStack& operator=(const ToolStack&) = delete;

    // Overrides call these: first thing on beginning, last thing on ending.
    void toolBeganOperating(InteractiveTool* tool) override;
    void toolEndedOperating(InteractiveTool* tool) override;

    // Releases every tool as it is, without deactivating or notifying.
    virtual void clearTools();
    // An empty tool is ignored. Throws std::bad_weak_ptr when nobody owns the stack.
    virtual void pushTool(EToolActivationButton button, std::shared_ptr<InteractiveTool> tool);
    // The removed top, without delegate; empty when the button has no tool.
    virtual std::shared_ptr<InteractiveTool> popTool(EToolActivationButton button);
    // The button's top, or the inert default tool; never empty.
    virtual std::shared_ptr<InteractiveTool> getTool(EToolActivationButton button);
    // The first operating top, searching wheel, middle, right, left; empty when none operates.
    virtual std::shared_ptr<InteractiveTool> getOperatingTool() const;

    // Takes every active or suspended tool once through deactivation and
    // activation (after a document opened or closed), leaving states and order
    // as they were. Runs on the calling thread, one button after another.
    void resetTools();

protected:
    // A press kept for later delivery; the stack only deletes it. Owned.
    QMouseEvent* pendingRightPress = nullptr;

private:
    std::unique_ptr<ToolStackPrivate> d;
};

} // namespace Kvl::UiBase
