#pragma once

// The chain controller, view, viewport walked by the mesh command bases; each
// step answers null when the link before it is missing. Internal to the library.

namespace Mavix::Graphics {
class CameraController;
class IRenderSettingController;
class QvmScene;
class QvmSelectionManager;
class Viewport;
} // namespace Mavix::Graphics

namespace Kvl::UiBase {
class CmdsViewController;
}

namespace Kvl::UiToolkit {

class MeshView;
class MeshViewController;

namespace MeshViewAccess {

MeshViewController* Controller(Kvl::UiBase::CmdsViewController* controller);
MeshView* View(const MeshViewController* controller);
Mavix::Graphics::QvmScene* Scene(const MeshView* view);
Mavix::Graphics::Viewport* Viewport(const MeshView* view);
Mavix::Graphics::CameraController* Camera(const MeshView* view);
Mavix::Graphics::IRenderSettingController* RenderSettings(const MeshView* view);
Mavix::Graphics::QvmSelectionManager* Selection(const MeshView* view);
bool HasMainModel(const Mavix::Graphics::QvmScene* scene);

} // namespace MeshViewAccess
} // namespace Kvl::UiToolkit
