/*
 * Runs one viewport tool from creation to release and reports a missing view, viewport or tool as
 * a status code.
 */
#include "GraphicsSystem.h"

#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/ITool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <ui_toolkit/meshview/MeshView.h>

namespace Kvl::AppEdit::GraphicsSystem {

int32_t RunViewportTool(Kvl::UiToolkit::MeshView* view, Mavix::Graphics::EQvmToolKind kind,
                        Mavix::Graphics::QvmSelectionSet* selection)
{
    Mavix::Graphics::Viewport* viewport = view != nullptr ? view->getViewport() : nullptr;
    if (viewport == nullptr)
        return Mavix::Graphics::eOpInvalidInput;
    Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController();
    Mavix::Graphics::ITool* tool = tools != nullptr ? tools->createTool(kind, viewport) : nullptr;
    // A null tools controller ends up here too, so past this check both tool and tools are
    // non-null.
    if (tool == nullptr)
        return Mavix::Graphics::eOpNotSupported;
    const int32_t status = tool->Execute(selection);
    // No return lies between creation and this call, so a tool whose Execute reports failure is
    // released as well.
    tools->releaseTool(tool);
    return status;
}

} // namespace Kvl::AppEdit::GraphicsSystem
