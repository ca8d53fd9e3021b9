/*
 * Gives observers of a scene change a default reaction that does nothing, so overriding
 * sceneWillChange is optional.
 */
#include "MeshViewSceneChangeProtocol.h"

namespace Kvl::UiToolkit {

MeshViewSceneChangeProtocol::~MeshViewSceneChangeProtocol() = default;

void MeshViewSceneChangeProtocol::sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>,
                                                  Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>)
{}

} // namespace Kvl::UiToolkit
