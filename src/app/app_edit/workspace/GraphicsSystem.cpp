/*
 * Runs graphics-system tools on a mesh view by one shared path: find the view's viewport, have the
 * tools controller create a tool, let a callback set it up, execute it on the selection and
 * release it. The plain form and the fill form only supply different callbacks to that path. The
 * caller gets an integer status, whether it comes from the tool or from a check made before it
 * runs.
 */
#include "GraphicsSystem.h"

#include <Mavix/Graphics/IFillTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/ITool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <ui_toolkit/meshview/MeshView.h>

namespace Kvl::AppEdit::GraphicsSystem {

int32_t RunViewportTool(Kvl::UiToolkit::MeshView* view, Mavix::Graphics::EQvmToolKind kind,
                        Mavix::Graphics::QvmSelectionSet* selection)
{
    return RunViewportTool(view, kind, selection, [](Mavix::Graphics::ITool&) { return true; });
}

int32_t RunViewportTool(Kvl::UiToolkit::MeshView* view, Mavix::Graphics::EQvmToolKind kind,
                        Mavix::Graphics::QvmSelectionSet* selection,
                        const std::function<bool(Mavix::Graphics::ITool&)>& settings)
{
    Mavix::Graphics::Viewport* viewport = view != nullptr ? view->getViewport() : nullptr;
    if (viewport == nullptr)
        return Mavix::Graphics::eOpInvalidInput;
    Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController();
    Mavix::Graphics::ITool* tool = tools != nullptr ? tools->createTool(kind, viewport) : nullptr;
    if (tool == nullptr)
        return Mavix::Graphics::eOpNotSupported;
    // When the callback answers false the tool is never executed, but control still reaches the
    // release below.
    const int32_t status = settings(*tool) ? tool->Execute(selection) : Mavix::Graphics::eOpNotSupported;
    tools->releaseTool(tool);
    return status;
}

int32_t RunFillTool(Kvl::UiToolkit::MeshView* view, Mavix::Graphics::EQvmToolKind kind,
                    Mavix::Graphics::EQvmFillType fill, Mavix::Graphics::QvmSelectionSet* selection)
{
    return RunViewportTool(view, kind, selection, [fill](Mavix::Graphics::ITool& tool) {
        // The kind alone does not prove the interface: a tool without fill settings makes the
        // callback answer false.
        auto* fillTool = dynamic_cast<Mavix::Graphics::IFillTool*>(&tool);
        if (fillTool == nullptr)
            return false;
        fillTool->setFillMode(fill);
        return true;
    });
}

} // namespace Kvl::AppEdit::GraphicsSystem
