/*
 * Gives mesh tools access to their view and to the scene, selection manager, render settings and
 * camera behind it. Nothing is cached: each getter asks the view again, so callers must check for
 * null every time.
 */
#include "MeshTool.h"

#include <Mavix/Graphics/IRenderSettingController.h>
#include <ui_toolkit/meshview/MeshView.h>

namespace Kvl::UiToolkit {

MeshTool::MeshTool(MeshView* view) : InteractiveTool(view) {}

MeshTool::~MeshTool() = default;

MeshView* MeshTool::getView() const
{
    // The cast yields null for a missing view and for one that is not a MeshView; the getters
    // below pass that null on.
    return qobject_cast<MeshView*>(InteractiveTool::getView());
}

Mavix::Graphics::QvmScene* MeshTool::getScene3D() const
{
    MeshView* view = getView();
    return view != nullptr ? view->getScene3D() : nullptr;
}

Mavix::Graphics::QvmSelectionManager* MeshTool::getSelectionManager() const
{
    MeshView* view = getView();
    return view != nullptr ? view->getSelectionManager() : nullptr;
}

Mavix::Graphics::IRenderSettingController* MeshTool::getRenderController() const
{
    MeshView* view = getView();
    return view != nullptr ? view->getRenderController() : nullptr;
}

Mavix::Graphics::CameraController* MeshTool::getCameraController() const
{
    MeshView* view = getView();
    return view != nullptr ? view->getCameraController() : nullptr;
}

void MeshTool::requestRedraw() const
{
    // Without a render controller the request is silently dropped.
    if (Mavix::Graphics::IRenderSettingController* render = getRenderController())
        render->requestRedraw();
}

} // namespace Kvl::UiToolkit
