#pragma once

#include <ui_base/tool/EToolActivationButton.h>
#include <ui_base/tool/InteractiveTool.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <memory>

namespace Kvl::UiToolkit::LeftButtonTool {

template<class Tool>
bool IsOnTop(MeshViewController& controller)
{
    return dynamic_cast<Tool*>(controller.getTool(Kvl::UiBase::EToolActivationButton_Left).get()) != nullptr;
}

// Switched on, a new Tool goes on the left button of the controller's stack;
// switched off, the top tool is popped if it is a Tool, and nothing changes
// otherwise (another tool above it keeps the button).
//
// A tool of the kind already on top is kept instead of covered by a second
// one: a context that switched the command off while another tool was on top
// (a held C, X or Z key) could not pop it, and once that tool went the old one
// is back on top when the context switches the command on again. A second tool
// there would stay buried and take the button back later with no command on.
template<class Tool>
void Switch(MeshViewController* controller, bool on)
{
    if (controller == nullptr)
        return;
    const bool onTop = IsOnTop<Tool>(*controller);
    if (on && !onTop)
        controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, std::make_shared<Tool>(controller->getView()));
    else if (!on && onTop)
        (void)controller->popTool(Kvl::UiBase::EToolActivationButton_Left);
}

} // namespace Kvl::UiToolkit::LeftButtonTool
