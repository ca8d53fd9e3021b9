/*
 * Walks from a controller to its view and on to the scene or the viewport's controllers, for
 * commands that may have lost any of these. Each function accepts null and passes it on, so calls
 * can be nested without checks between them. Nothing is cached: a call reads the links as they
 * stand at that moment.
 */
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <ui_toolkit/commands/MeshViewAccess.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

namespace Kvl::UiToolkit::MeshViewAccess {

MeshViewController* Controller(Kvl::UiBase::CmdsViewController* controller)
{
    // The cast gives null both for a null controller and for one of another type, so callers need
    // a single test.
    return dynamic_cast<MeshViewController*>(controller);
}

MeshView* View(const MeshViewController* controller)
{
    return controller != nullptr ? controller->getView() : nullptr;
}

Mavix::Graphics::QvmScene* Scene(const MeshView* view)
{
    return view != nullptr ? view->getScene3D() : nullptr;
}

Mavix::Graphics::Viewport* Viewport(const MeshView* view)
{
    return view != nullptr ? view->getViewport() : nullptr;
}

Mavix::Graphics::CameraController* Camera(const MeshView* view)
{
    Mavix::Graphics::Viewport* viewport = Viewport(view);
    return viewport != nullptr ? viewport->cameraController() : nullptr;
}

Mavix::Graphics::IRenderSettingController* RenderSettings(const MeshView* view)
{
    Mavix::Graphics::Viewport* viewport = Viewport(view);
    return viewport != nullptr ? viewport->renderSettingController() : nullptr;
}

Mavix::Graphics::QvmSelectionManager* Selection(const MeshView* view)
{
    Mavix::Graphics::Viewport* viewport = Viewport(view);
    return viewport != nullptr ? viewport->selectionManager() : nullptr;
}

// A missing scene and a scene without a main model give the same answer, false.
bool HasMainModel(const Mavix::Graphics::QvmScene* scene)
{
    return scene != nullptr && scene->getMainModel() != nullptr;
}

} // namespace Kvl::UiToolkit::MeshViewAccess
