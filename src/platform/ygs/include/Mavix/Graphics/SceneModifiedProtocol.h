#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Objects/Vector3.h>

namespace Hwx::Graphics {
class QVMRenderNode;
}

namespace Mavix::Graphics {

class QvmScene;

// What a scene tells its observers. The bodies are empty, so an observer
// overrides only what it needs. Order within one change: sceneToBeModified
// before, then modelModified, then sceneModified.
class MVX_YGS_EXPORT SceneModifiedProtocol {
public:
    virtual ~SceneModifiedProtocol();
    virtual void modelModified(QvmScene* scene, Hwx::Graphics::QVMRenderNode* model);
    virtual void sceneModified(QvmScene* scene);
    virtual void sceneToBeModified(QvmScene* scene);
    virtual void sceneUCSChanged(Objects::Vector3<float>& oldUp, Objects::Vector3<float>& oldFront,
                                 Objects::Vector3<float>& newUp, Objects::Vector3<float>& newFront);
};

} // namespace Mavix::Graphics
