#include "GroundShadowCommand.h"

#include "EnvironmentColors.h"
#include "GroundShadowNode.h"

#include <Hwx/Objects/SBox3.h>
#include <Mavix/Core/WorkThenMain.h>
#include <Mavix/Graphics/GroundShadow.h>
#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/Objects/Matrix4.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/MeshViewAccess.h>
#include <ui_toolkit/meshview/MeshView.h>

#include <QPointer>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <string>

namespace Kvl::UiToolkit {

using Mavix::Graphics::QvmCircleNode;
using Vec3 = Mavix::Objects::Vector3<float>;

namespace {

// While the view has not yet shown the model, the cast waits in steps of
// this, for this long at the most.
constexpr int kModelShownPollMs = 40;
constexpr int kLongestWaitForTheModelMs = 2000;

// The shadow lies this share of the disc's radius above it: enough for the
// depth buffer to tell the two apart at any model size.
constexpr float kShadowLift = 1e-4f;

Hwx::vec3<float> ToHwx(const Vec3& v)
{
    return Hwx::vec3<float>(v.x, v.y, v.z);
}

} // namespace

GroundShadowCommand::GroundShadowCommand(MeshViewController* controller) : EnvironmentCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_space_groundshadow")));
    setText(Kvl::Resource::String::GROUND_SHADOW_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::GROUND_SHADOW_TOOLTIP);
    setCheckable(true);
}

GroundShadowCommand::~GroundShadowCommand()
{
    releaseGround();
}

Kvl::UiBase::CommandState GroundShadowCommand::defaultCommandState() const
{
    using Kvl::UiBase::State;
    return Kvl::UiBase::CommandState(State(State::On), State(State::On));
}

QvmCircleNode* GroundShadowCommand::groundDisc() const
{
    return m_disc.get();
}

GroundShadowNode* GroundShadowCommand::shadowNode() const
{
    return m_shadow.get();
}

bool GroundShadowCommand::onExecuteAsync(bool checked)
{
    (void)EnvironmentCommand::onExecuteAsync(checked);
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (!checked || scene == nullptr || scene->getMainModel() == nullptr) {
        releaseGround();
        return true;
    }
    releaseGround();
    m_disc = QvmCircleNode::createAndAddGraphicsNode(scene, Mavix::Graphics::eSceneItemGround);
    if (m_disc) {
        m_disc->ReleaseRef(); // the handle holds it now
        m_disc->setFillable(true);
        m_disc->setColor(EnvironmentColors::Faint());
        m_disc->participateInLighting(false);
    }
    m_shadow = GroundShadowNode::createGraphicsNode();
    m_shadow->ReleaseRef();
    m_shadow->addToScene(scene, Mavix::Graphics::eSceneItemGround);
    updateGroundPlane();
    return true;
}

void GroundShadowCommand::updateGroundPlane()
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (scene == nullptr || !m_disc || !m_shadow)
        return;
    const Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> main = scene->getMainModelInternal();
    auto* model = dynamic_cast<Mavix::Graphics::QvmModel*>(main.get());
    const Hwx::Objects::SBox3 bounds = scene->getBoundsInUCS();
    if (model == nullptr || bounds.IsEmpty()) {
        m_disc->setVisible(false);
        m_shadow->setVisible(false);
        return;
    }
    Mavix::Objects::Matrix4<float> userToWorld = scene->getWCSToUCSMatrix();
    if (!userToWorld.Invert())
        return;
    // Under the origin of the user coordinate system, at the model's lowest point.
    const Vec3 ground = userToWorld.TransformPoint(Vec3(0.0f, 0.0f, float(bounds.Min.z)));
    Vec3 up = scene->getUCSUp();
    up = up.lengthSquared() > 0.0f ? up.normalized() : Vec3(0.0f, 0.0f, 1.0f);
    const float radius = float(std::max(bounds.LengthByAxis(1), bounds.LengthByAxis(0)));

    m_disc->setPosition(ToHwx(ground));
    m_disc->setNormal(ToHwx(up));
    m_disc->setRadius(radius);
    m_disc->setVisible(true);

    Mavix::Graphics::GroundShadowSetup setup;
    setup.origin = ground + up * (radius * kShadowLift);
    setup.xAxis = userToWorld.TransformVector(Vec3(1.0f, 0.0f, 0.0f));
    setup.yAxis = userToWorld.TransformVector(Vec3(0.0f, 1.0f, 0.0f));
    setup.lightDirection = -up;
    castShadow(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel>(model), setup);
    redraw();
}

// A big model takes a while to cast: on a worker, one cast at a time. A
// request while one runs is answered by casting again for the scene as it is
// once that one ends; a result that a later request or a release made stale
// is dropped.
void GroundShadowCommand::castShadow(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model,
                                     const Mavix::Graphics::GroundShadowSetup& setup)
{
    const uint64_t generation = ++m_castGeneration;
    if (m_casting)
        return;
    m_casting = true;
    castOnceShown(model, setup, generation, 0);
}

void GroundShadowCommand::castOnceShown(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model,
                                        const Mavix::Graphics::GroundShadowSetup& setup, uint64_t generation,
                                        int waitedMs)
{
    const MeshView* view = getView();
    Mavix::Graphics::Viewport* viewport = MeshViewAccess::Viewport(view);
    if (view != nullptr && view->isVisible() && viewport != nullptr && !viewport->lastFrameShowsCurrentMeshes()
        && waitedMs < kLongestWaitForTheModelMs) {
        QTimer::singleShot(kModelShownPollMs, this, [this, model, setup, generation, waitedMs] {
            castOnceShown(model, setup, generation, waitedMs + kModelShownPollMs);
        });
        return;
    }
    if (generation != m_castGeneration || !m_shadow) {
        // Asked again, or let go, while it waited.
        m_casting = false;
        if (m_shadow)
            updateGroundPlane();
        return;
    }
    struct Cast {
        std::shared_ptr<Mavix::Graphics::GroundShadowImage> image; // null when none was cast
        std::string reason;
    };
    QPointer<GroundShadowCommand> self(this);
    const bool queued = Mavix::Core::workThenMain(
        Mavix::Core::eQoSUserInitiated,
        [model, setup] {
            Cast cast{std::make_shared<Mavix::Graphics::GroundShadowImage>(), std::string()};
            if (!Mavix::Graphics::CastGroundShadow(*model, setup, *cast.image, &cast.reason))
                cast.image.reset();
            return cast;
        },
        // A stale generation is still handed over: its end updates the plane.
        [self] { return !self.isNull(); },
        [self, setup, generation](Cast cast) { self->shadowCast(generation, cast.image, cast.reason, setup); });
    if (!queued) {
        m_casting = false;
        qWarning("Ground shadow: none cast: the worker queue refused the cast");
    }
}

void GroundShadowCommand::shadowCast(uint64_t generation, std::shared_ptr<Mavix::Graphics::GroundShadowImage> image,
                                     const std::string& reason, const Mavix::Graphics::GroundShadowSetup& setup)
{
    m_casting = false;
    if (!m_shadow)
        return;
    if (generation != m_castGeneration) {
        updateGroundPlane();
        return;
    }
    if (!image) {
        qWarning("Ground shadow: none cast: %s", reason.c_str());
        m_shadow->setVisible(false);
        redraw();
        return;
    }
    m_shadow->setShadow(*image);
    m_shadow->setPosition(ToHwx(setup.origin));
    m_shadow->setXYDirections(ToHwx(setup.xAxis), ToHwx(setup.yAxis));
    m_shadow->setVisible(true);
    redraw();
}

bool GroundShadowCommand::isCasting() const
{
    return m_casting;
}

// Notices that come while the ground is not shown change nothing.
void GroundShadowCommand::modelModified(Mavix::Graphics::QvmScene*, Hwx::Graphics::QVMRenderNode*)
{
    updateGroundPlane();
}

void GroundShadowCommand::sceneUCSChanged(Vec3&, Vec3&, Vec3&, Vec3&)
{
    updateGroundPlane();
}

void GroundShadowCommand::sceneWillChange(Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>,
                                          Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>)
{
    releaseGround();
}

// Out of the scene before the last reference goes.
void GroundShadowCommand::releaseGround()
{
    ++m_castGeneration; // a cast under way is for graphics that are gone
    if (m_shadow) {
        m_shadow->removeFromScene();
        m_shadow.reset();
    }
    if (m_disc) {
        m_disc->removeFromScene();
        m_disc.reset();
    }
}

} // namespace Kvl::UiToolkit
