#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/SceneModifiedProtocol.h>
#include <ui_toolkit/commands/environment/EnvironmentCommand.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Mavix::Graphics {
class QvmCircleNode;
class QvmModel;
struct GroundShadowImage;
struct GroundShadowSetup;
} // namespace Mavix::Graphics

namespace Kvl::UiToolkit {

class GroundShadowNode;

// "Ground plane", the environment checked by default: a faint disc on the
// ground beneath the model and, a hair above it, the shadow the model casts
// there under a light from straight above, blurred at its edges. The ground
// is the plane of the user coordinate system's up direction through the
// model's lowest point, centred under the origin of that system; the disc's
// radius is the model's larger extent across the ground. Every model change
// and change of the user coordinate system casts the shadow anew; unchecking
// or a scene change lets both go. The shadow is cast on a worker and shows
// once it is done.
class KVL_UI_TOOLKIT_EXPORT GroundShadowCommand : public EnvironmentCommand,
                                                  public Mavix::Graphics::SceneModifiedProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    explicit GroundShadowCommand(MeshViewController* controller);
    ~GroundShadowCommand() override;

    // Enabled and checked.
    Kvl::UiBase::CommandState defaultCommandState() const override;

    // Null while the ground is not shown.
    Mavix::Graphics::QvmCircleNode* groundDisc() const;
    GroundShadowNode* shadowNode() const;
    // A shadow is being cast on a worker; the node gets it on the main queue.
    bool isCasting() const;

    void modelModified(Mavix::Graphics::QvmScene* scene, Hwx::Graphics::QVMRenderNode* model) override;
    void sceneUCSChanged(Mavix::Objects::Vector3<float>& oldUp, Mavix::Objects::Vector3<float>& oldFront,
                         Mavix::Objects::Vector3<float>& newUp, Mavix::Objects::Vector3<float>& newFront) override;

public slots:
    // Always true; without a model nothing is shown.
    bool onExecuteAsync(bool checked) override;

protected:
    // Places the disc and casts the shadow for the current scene.
    void updateGroundPlane();
    void sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> oldScene,
                         Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> newScene) override;

private:
    void castShadow(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model,
                    const Mavix::Graphics::GroundShadowSetup& setup);
    // The cast begins once the view shows the model (or a while later at the
    // latest), so that it never competes with drawing a model's first frame.
    void castOnceShown(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model,
                       const Mavix::Graphics::GroundShadowSetup& setup, uint64_t generation, int waitedMs);
    void shadowCast(uint64_t generation, std::shared_ptr<Mavix::Graphics::GroundShadowImage> image,
                    const std::string& reason, const Mavix::Graphics::GroundShadowSetup& setup);
    void releaseGround();

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmCircleNode> m_disc;
    Hwx::Objects::AutoPtr<GroundShadowNode> m_shadow;
    uint64_t m_castGeneration = 0; // of the latest request
    bool m_casting = false;
};

} // namespace Kvl::UiToolkit
