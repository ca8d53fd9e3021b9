#include <ui_base/tool/InteractiveTool.h>
#include <ui_base/tool/ToolStack.h>
#include <ui_base/tool/ToolStackPrivate.h>

#include <QMouseEvent>

namespace Kvl::UiBase {

namespace {

// Shared by every stack and kept to the end of the program; deliberately never
// destroyed, so no static destruction runs after the application object is gone.
const std::shared_ptr<InteractiveTool>& defaultTool()
{
    static const auto* tool = new std::shared_ptr<InteractiveTool>(std::make_shared<InteractiveTool>());
    return *tool;
}

} // namespace

int ToolStackPrivate::SearchOrder::rank(EToolActivationButton button)
{
    switch (button) {
    case EToolActivationButton_Wheel: return 0;
    case EToolActivationButton_Middle: return 1;
    case EToolActivationButton_Right: return 2;
    case EToolActivationButton_Left: return 3;
    }
    return 4;
}

bool ToolStackPrivate::SearchOrder::operator()(EToolActivationButton a, EToolActivationButton b) const
{
    const int rankA = rank(a);
    const int rankB = rank(b);
    return rankA != rankB ? rankA < rankB : a < b;
}

ToolStackPrivate::Stack& ToolStackPrivate::entry(EToolActivationButton button)
{
    std::lock_guard<std::mutex> locked(entriesLock);
    return entries[button];
}

ToolStackPrivate::Stack* ToolStackPrivate::findEntry(EToolActivationButton button) const
{
    std::lock_guard<std::mutex> locked(entriesLock);
    const auto found = entries.find(button);
    return found == entries.end() ? nullptr : const_cast<Stack*>(&found->second);
}

// Each tool is out of the stack while it is worked on, so the button's
// current tool is then the one below it.
void ToolStackPrivate::resetStack(Stack& stack)
{
    Stack taken;
    while (!stack.empty()) {
        std::shared_ptr<InteractiveTool> tool = std::move(stack.back());
        stack.pop_back();
        if (tool->isActive()) {
            tool->deactivate();
            tool->activate();
        } else if (tool->isSuspended()) {
            tool->resume();
            tool->deactivate();
            tool->activate();
            tool->suspend();
        }
        taken.push_back(std::move(tool));
    }
    while (!taken.empty()) {
        stack.push_back(std::move(taken.back()));
        taken.pop_back();
    }
}

ToolStack::ToolStack() : d(std::make_unique<ToolStackPrivate>()) {}

ToolStack::~ToolStack()
{
    d->entries.clear();
    delete pendingRightPress;
}

void ToolStack::clearTools()
{
    std::map<EToolActivationButton, ToolStackPrivate::Stack, ToolStackPrivate::SearchOrder> released;
    {
        std::lock_guard<std::mutex> locked(d->entriesLock);
        released.swap(d->entries);
    }
    // Tools are destroyed outside the lock: a destructor may reach back into the stack.
}

void ToolStack::pushTool(EToolActivationButton button, std::shared_ptr<InteractiveTool> tool)
{
    if (!tool)
        return;
    // Asked first, so a stack that nobody owns throws before anything changes.
    std::shared_ptr<ToolStateProtocol> self = shared_from_this_as<ToolStateProtocol>();
    ToolStackPrivate::Stack& stack = d->entry(button);
    if (!stack.empty())
        stack.back()->suspend();
    stack.push_back(tool);
    tool->setDelegate(std::move(self), false);
    tool->activate();
}

std::shared_ptr<InteractiveTool> ToolStack::popTool(EToolActivationButton button)
{
    ToolStackPrivate::Stack* stack = d->findEntry(button);
    if (stack == nullptr || stack->empty())
        return {};
    std::shared_ptr<InteractiveTool> removed = stack->back();
    removed->deactivate();
    stack->pop_back();
    if (!stack->empty())
        stack->back()->resume();
    removed->setDelegate(std::shared_ptr<ToolStateProtocol>(), false);
    return removed;
}

std::shared_ptr<InteractiveTool> ToolStack::getTool(EToolActivationButton button)
{
    const ToolStackPrivate::Stack* stack = d->findEntry(button);
    if (stack == nullptr || stack->empty())
        return defaultTool();
    return stack->back();
}

std::shared_ptr<InteractiveTool> ToolStack::getOperatingTool() const
{
    std::lock_guard<std::mutex> locked(d->entriesLock);
    for (const auto& [button, stack] : d->entries) {
        if (!stack.empty() && stack.back()->isOperating())
            return stack.back();
    }
    return {};
}

void ToolStack::resetTools()
{
    // The notifications set cursors on the view and read the left button's
    // stack, so the buttons are done one after another on the calling (GUI)
    // thread rather than in parallel on workers.
    std::vector<ToolStackPrivate::Stack*> stacks;
    {
        std::lock_guard<std::mutex> locked(d->entriesLock);
        for (auto& entry : d->entries)
            stacks.push_back(&entry.second);
    }
    for (ToolStackPrivate::Stack* stack : stacks)
        ToolStackPrivate::resetStack(*stack);
}

void ToolStack::toolBeganOperating(InteractiveTool* tool)
{
    ToolStackPrivate::Stack& left = d->entry(EToolActivationButton_Left);
    if (!left.empty() && left.back().get() != tool)
        left.back()->suspend();
}

void ToolStack::toolEndedOperating(InteractiveTool* tool)
{
    ToolStackPrivate::Stack& left = d->entry(EToolActivationButton_Left);
    if (!left.empty() && left.back().get() != tool)
        left.back()->resume();
}

} // namespace Kvl::UiBase
