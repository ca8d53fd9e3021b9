#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmScene.h>

namespace Kvl::UiToolkit {

// Told by a mesh view before it swaps its scene. Synchronous observers run
// inline while the view still shows the old scene; Qt-object and asynchronous
// observers run later on the main queue, after the swap. Both scenes are
// counted references, so a queued call keeps them alive until it has run.
class KVL_UI_TOOLKIT_EXPORT MeshViewSceneChangeProtocol {
public:
    virtual ~MeshViewSceneChangeProtocol();

    virtual void sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> oldScene,
                                 Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> newScene);
};

} // namespace Kvl::UiToolkit
