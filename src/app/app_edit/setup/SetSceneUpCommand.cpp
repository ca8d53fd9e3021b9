/*
 * Lets a person choose which way is up and turns the model to match when the panel closes. While
 * the panel is open, the UCS, the camera and some view options change, driven by camera notices or
 * a clicked surface. Applying and resetting set m_applied; onSafeFinalize then either bakes the
 * live UCS into the model's transform or puts back what onSafeBegin captured. The begin must
 * capture the setup, dirty flag and view options before setPickMode runs, and m_following is off
 * during set-up and clean-up so that their camera moves leave the UCS alone.
 */
#include "SetSceneUpCommand.h"

#include "SetSceneUpFlyout.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/EnumsAndTypes.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IPointSelectionTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Vistrel/CameraParameters.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <common_util/Conversion.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/DisplayCamerasCommand.h>
#include <ui_toolkit/commands/display/OrthoCommand.h>
#include <ui_toolkit/commands/environment/BoundingBoxCommand.h>
#include <ui_toolkit/commands/environment/CoordinateGridCommand.h>
#include <ui_toolkit/commands/environment/EnvironmentCommand.h>
#include <ui_toolkit/commands/environment/GroundShadowCommand.h>
#include <ui_toolkit/commands/navigation/NavGimbalCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/tools/BrushSelection.h>
#include <ui_toolkit/tools/Orbit.h>
#include <ui_widgets/widgets/AxisRotateWidget.h>

#include <QMouseEvent>
#include <QVector3D>

#include <algorithm>
#include <cmath>

namespace Kvl::AppEdit {

namespace {

using Vec3 = Mavix::Objects::Vector3<float>;

const Vec3 kWorldUp(0.0f, 0.0f, 1.0f);
const Vec3 kWorldFront(0.0f, -1.0f, 0.0f);
constexpr float kFitFactor = 0.8f;
constexpr float kRingShare = 0.3f;
// The neighbours that span the picked plane, and how far (cosine) its normal
// may lean from the smoothed one before they count as another surface.
constexpr float kPlanePixels = 2.0f;
constexpr float kSameSurface = 0.5f;

Vec3 ToVec3(const Vistrel::Vector3& v)
{
    return Vec3(float(v.x), float(v.y), float(v.z));
}

// The turn, about `centre`, that takes up to +Z and front to -Y (row
// vectors). Front is first made perpendicular to up; identity when the pair
// gives no frame.
Hwx::Objects::ADevMatrix UprightTurn(Vec3 up, Vec3 front, const Vec3& centre)
{
    // An up of no length, or one holding NaN, fails this test and leaves the model unturned. A
    // front that merely runs along up is not refused: it is replaced further down.
    if (!(up.length() > 0.0f))
        return Hwx::Objects::ADevMatrix();
    up.normalize();
    // Takes away the part of front that lies along up: with up (0,0,1) and front (0,-1,1) the dot
    // product is 1 and (0,-1,0) remains. If next to nothing remains, a perpendicular of up stands
    // in, because normalizing so short a vector would give a meaningless direction.
    front = front - up * front.dot(up);
    if (!(front.length() > 1e-6f))
        front = up.getPerpendicularVector();
    front.normalize();
    // This order of the cross product gives right, front, up the same handedness as -X, -Y, +Z, so
    // the matrix rotates and does not mirror. With up (0,1,0) and front (0,0,1), right is
    // (-1,0,0), and the point (2,3,4) turned about the origin lands on (2,-4,3).
    const Vec3 right = front.cross(up);
    // Row i maps basis component i: right -> -X, front -> -Y, up -> +Z.
    const Hwx::Objects::ADevMatrix turn(-right.x, -front.x, up.x, 0.0f, -right.y, -front.y, up.y, 0.0f, -right.z,
                                        -front.z, up.z, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    const Hwx::vec3<float> c(centre.x, centre.y, centre.z);
    // The left matrix acts first: the centre goes to the origin, the turn happens there and the
    // centre goes back, so the centre itself does not move.
    return Hwx::Objects::ADevMatrix::Multiply(
        Hwx::Objects::ADevMatrix::Multiply(Hwx::Objects::ADevMatrix::Translation(-c), turn),
        Hwx::Objects::ADevMatrix::Translation(c));
}

} // namespace

SetSceneUpCommand::SetSceneUpCommand(EditableMeshVC* controller) : SetSceneUpCommand(new SetSceneUpFlyout(), controller)
{}

// The panel comes in ready-made because the base class needs it for the flyout before m_panel can
// be set. m_panel is a QPointer and reads null once the widget is destroyed, hence the test in
// onSafeBegin.
SetSceneUpCommand::SetSceneUpCommand(SetSceneUpFlyout* panel, EditableMeshVC* controller)
    : EditFlyoutCommand(Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(
                            Kvl::Resource::String::SET_SCENE_UP_WIDGET_TITLE, panel, nullptr, true, false, true, true),
                        controller),
      m_panel(panel)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_upvector")));
    setText(Kvl::Resource::String::SET_SCENE_UP_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::SET_SCENE_UP_TOOLTIP);
    setExecutionQoS(Mavix::Core::eQoSMain);
}

SetSceneUpCommand::~SetSceneUpCommand()
{
    // A frame with a Qt parent is destroyed by that parent, and deleting it here too would be a
    // double delete. Without a parent the command has to do it.
    if (Kvl::UiBase::FlyoutBase* frame = flyout(); frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

SetSceneUpFlyout* SetSceneUpCommand::panel() const
{
    return m_panel;
}

bool SetSceneUpCommand::isPickMode() const
{
    return m_pickMode;
}

bool SetSceneUpCommand::hasCameraAndScene() const
{
    return getViewController() != nullptr && getScene3D() != nullptr && getCameraController() != nullptr;
}

void SetSceneUpCommand::setUpAndFront(const Vec3& up, const Vec3& front)
{
    // The UCS is written after the camera is turned. Should the turn be reported to
    // cameraParametersChanged at once, that method writes a UCS derived from the camera, and the
    // pair asked for here must have the last word.
    getCameraController()->orientCamera(up, front);
    getScene3D()->setUCS(up, front);
}

void SetSceneUpCommand::fitView()
{
    getCameraController()->fitToScene(kFitFactor, Mavix::Objects::Vector3<double>(0.0, 0.0, 0.0), true);
}

Kvl::UiBase::CommandContext SetSceneUpCommand::getBeginCommandContext() const
{
    using Kvl::UiBase::CommandState;
    using Kvl::UiBase::State;
    Kvl::UiBase::CommandContext context = EditFlyoutCommand::getBeginCommandContext();
    // The second State is the checked one, as restoreViewOptions shows by filling it from a saved
    // isChecked. Both commands are thus unchecked for the panel's run, on top of what the base
    // class asks for.
    context.overwrite(Kvl::UiToolkit::DisplayCamerasCommand::className(),
                      CommandState(State(State::Unchanged), State(State::Off)));
    context.overwrite(Kvl::UiToolkit::NavGimbalCommand::className(),
                      CommandState(State(State::Off), State(State::Off)));
    return context;
}

void SetSceneUpCommand::onSafeBegin()
{
    EditFlyoutCommand::onSafeBegin();
    m_applied = false;
    if (!hasCameraAndScene())
        return;
    Mavix::Graphics::QvmScene* scene = getScene3D();
    // This is both the state a cancelled panel returns to and the start of the undo step. If the
    // capture fails, m_hasBefore is false and the finish neither restores nor bakes.
    m_hasBefore = ModelSetupStep::Capture(scene, m_before);
    m_savedDirty = scene->isDirty();
    saveViewOptions();
    if (m_panel) {
        safeConnect(m_panel, SIGNAL(RotateAlongAxis(int)), this, SLOT(onRotateAlongAxis(int)));
        safeConnect(m_panel, SIGNAL(ToggleBrush(bool)), this, SLOT(onToggleBrush(bool)));
    }
    getCameraController()->setLockUpVector(true);
    // Fits the view while m_following is still false, so the opening camera move does not write
    // the UCS. Turning on m_following earlier could change the scene merely by opening the panel.
    setPickMode(false);
    m_following = true;
}

void SetSceneUpCommand::onSafeFinalize()
{
    m_following = false;
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    // Pops only while the panel's own tool is the current one. If another tool has been pushed
    // over it, popping would take away that one instead.
    if (controller != nullptr && m_pushedTool
        && controller->getTool(Kvl::UiBase::EToolActivationButton_Left) == m_pushedTool)
        (void)controller->popTool(Kvl::UiBase::EToolActivationButton_Left);
    m_pushedTool.reset();
    if (Mavix::Graphics::CameraController* camera = getCameraController())
        camera->setLockUpVector(false);
    if (m_brush)
        m_brush->ShowHitPointNormal(false);
    // Decides how the panel ends. In the restoring branch the dirty flag is put back after the
    // UCS, so that whatever setting the UCS does to the flag is overwritten.
    if (hasCameraAndScene()) {
        if (m_applied) {
            bakeOrientation();
        } else if (m_hasBefore) {
            setUpAndFront(m_before.up, m_before.front);
            getScene3D()->setDirty(m_savedDirty);
        }
    }
    m_ring.reset();
    releaseBrush();
    restoreViewOptions();
    m_applied = false;
    m_hasBefore = false;
}

namespace {

// The list is built at the first call and shared from then on. setPickMode switches just the ortho
// and ground shadow commands itself; the others are saved as well because switching one option can
// uncheck another.
const QStringList& ViewOptionIds()
{
    static const QStringList ids = {
        Kvl::UiToolkit::OrthoCommand::className(), Kvl::UiToolkit::EnvironmentCommand::className(),
        Kvl::UiToolkit::BoundingBoxCommand::className(), Kvl::UiToolkit::CoordinateGridCommand::className(),
        Kvl::UiToolkit::GroundShadowCommand::className()};
    return ids;
}

} // namespace

void SetSceneUpCommand::saveViewOptions()
{
    m_savedViewOptions.clear();
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    if (controller == nullptr)
        return;
    // A command the controller does not know gets no entry, and restoreViewOptions, which walks
    // the saved entries, then leaves it alone.
    for (const QString& id : ViewOptionIds())
        if (const Kvl::UiBase::CommandBase* option = controller->findCommand(id))
            m_savedViewOptions.insert(id, option->isChecked());
}

// The checked ones last: the environment commands are exclusive, so checking
// one unchecks the others. The context saved when the panel opened was taken
// after the panel had switched them, and its pop comes after this: it is
// given the person's choice too.
void SetSceneUpCommand::restoreViewOptions()
{
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    if (controller != nullptr) {
        for (auto it = m_savedViewOptions.constBegin(); it != m_savedViewOptions.constEnd(); ++it)
            controller->updateContextInStack(
                it.key(), Kvl::UiBase::CommandState(Kvl::UiBase::State::Unchanged, Kvl::UiBase::State(it.value())));
        // If ortho was on and the shadow off at the opening, and pick mode left them the other way
        // round, the first pass unchecks the shadow and the second checks ortho. isChecked is read
        // afresh each time, so a command changed by an exclusive partner is seen as it now stands,
        // and one already right is not toggled.
        for (const bool checked : {false, true})
            for (auto it = m_savedViewOptions.constBegin(); it != m_savedViewOptions.constEnd(); ++it) {
                Kvl::UiBase::CommandBase* option = controller->findCommand(it.key());
                if (it.value() == checked && option != nullptr && option->isChecked() != checked)
                    option->setChecked(checked);
            }
    }
    m_savedViewOptions.clear();
}

void SetSceneUpCommand::bakeOrientation()
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene->getMainModel();
    ModelSetup after;
    if (model == nullptr || !m_hasBefore || !ModelSetupStep::Capture(scene, after))
        return;
    const Mavix::Objects::Vector3<double> centre = model->getBoundingBox().center();
    // Multiplied on the right, the turn acts after the model's own transform, about the centre of
    // its bounds, so the model turns on the spot instead of swinging round the origin. The
    // captured up and front are the ones last set while the panel was open.
    after.transform = Hwx::Objects::ADevMatrix::Multiply(
        after.transform, UprightTurn(after.up, after.front, Vec3(float(centre.x), float(centre.y), float(centre.z))));
    // The turn has brought the chosen directions onto the world axes, so the UCS must return to
    // the world's as well; keeping the old pair would count the rotation twice.
    after.up = kWorldUp;
    after.front = kWorldFront;
    ModelSetupStep::Apply(scene, after);
    getCameraController()->orientCamera(kWorldUp, kWorldFront);
    // The step goes from the state at the panel's opening, so that the live
    // UCS changes while it was open are not steps of their own.
    (void)ModelSetupStep::Record(scene, m_before);
    fitView();
}

void SetSceneUpCommand::setPickMode(bool pick)
{
    // Set even when there is no controller, because cameraParametersChanged and mouseRelease
    // decide by it whether the camera or a click gives the up direction.
    m_pickMode = pick;
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    if (controller == nullptr)
        return;
    // The two options go opposite ways: orientation mode has ortho on and the shadow off, pick
    // mode the reverse.
    if (Kvl::UiBase::CommandBase* ortho = controller->findCommand(Kvl::UiToolkit::OrthoCommand::className()))
        ortho->setChecked(!pick);
    if (Kvl::UiBase::CommandBase* shadow = controller->findCommand(Kvl::UiToolkit::GroundShadowCommand::className()))
        shadow->setChecked(pick);
    // The previous mode's tool must come off before the new one is pushed below, or each switch
    // would leave one more on the stack.
    if (m_pushedTool && controller->getTool(Kvl::UiBase::EToolActivationButton_Left) == m_pushedTool)
        (void)controller->popTool(Kvl::UiBase::EToolActivationButton_Left);
    m_pushedTool.reset();
    if (pick) {
        m_ring.reset();
        m_brush = std::make_shared<Kvl::UiToolkit::BrushSelection>(getView());
        // The brush serves to show and remember the hit point and its normal. With selection
        // disabled, a click marks no part of the mesh.
        m_brush->EnableSelection(false);
        m_brush->SetBrushType(Mavix::Graphics::EQvmBrushType(0));
        m_brush->SetBrushSize(0.0);
        m_brush->ShowHitPointNormal(true);
        m_pushedTool = m_brush;
    } else {
        createRing();
        releaseBrush();
        m_pushedTool = std::make_shared<Kvl::UiToolkit::Orbit>(getView());
        if (getCameraController() != nullptr)
            fitView();
    }
    controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, m_pushedTool);
}

void SetSceneUpCommand::releaseBrush()
{
    m_brush.reset();
    // The pick tool is acquired at the first click and lives no longer than the brush. Clearing
    // the pointer lets the next pick mode acquire a new one.
    if (m_pickTool != nullptr) {
        if (Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController())
            tools->releaseTool(m_pickTool);
        m_pickTool = nullptr;
    }
}

// Picked normals are smoothed between the corners of a face; what should
// point up is the surface under the click itself: the plane through the hits
// of three neighbouring pixels, unless they straddle an edge.
bool SetSceneUpCommand::surfaceNormalAt(const QPointF& pixel, Vec3& normal)
{
    Kvl::UiToolkit::MeshView* view = getView();
    if (m_pickTool == nullptr && view != nullptr && view->getViewport() != nullptr)
        if (Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController())
            m_pickTool = tools->acquirePickTool(view->getViewport(), Mavix::Graphics::eSceneItemModel);
    if (m_pickTool == nullptr)
        return false;
    const float x = float(pixel.x());
    const float y = float(pixel.y());
    Vec3 centre, smooth, right, below, unused;
    // A miss, or a normal without length, is reported as false, and mouseRelease then falls back
    // on the brush's last hit.
    if (!m_pickTool->pickPointAndNormal(x, y, centre, smooth, true) || !(smooth.length() > 0.0f))
        return false;
    smooth.normalize();
    normal = smooth;
    // Near the model's outline a neighbouring pixel may miss. The smoothed normal is already in
    // place, so the pick still succeeds with it.
    if (!m_pickTool->pickPointAndNormal(x + kPlanePixels, y, right, unused, true)
        || !m_pickTool->pickPointAndNormal(x, y + kPlanePixels, below, unused, true))
        return true;
    // Two edges of the small triangle span the plane, but the sign of their product depends on
    // their order, so it is compared with the smoothed normal. Seen from -Y, edges (1,0,0) and
    // (0,0,-1) give (0,1,0), pointing away from the viewer, and the flip makes it (0,-1,0).
    Vec3 flat = (right - centre).cross(below - centre);
    if (!(flat.length() > 0.0f))
        return true;
    flat.normalize();
    if (flat.dot(smooth) < 0.0f)
        flat = -flat;
    // A cosine above 0.5 means the two lean apart by less than 60 degrees. At 45 degrees (0.71)
    // the flat normal is used; at 70 degrees (0.34) the pixels are taken to straddle an edge and
    // the smoothed one stays.
    if (flat.dot(smooth) > kSameSurface)
        normal = flat;
    return true;
}

void SetSceneUpCommand::createRing()
{
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (controller == nullptr || controller->getWidget3DHandler() == nullptr || scene == nullptr
        || scene->getMainModel() == nullptr)
        return;
    m_ring.reset(Kvl::UiWidget::AxisRotateWidget::createWidget3D(controller->getWidget3DHandler(),
                                                                 Mavix::Graphics::eSceneItemManipulator));
    if (!m_ring)
        return;
    const Hwx::vec4<float> grey = Kvl::Utilities::Conversion::ToColor4(
        Kvl::Resource::Styles::ColorFromString(QStringLiteral("rgba(180, 180, 180, 100%)")));
    // Both states get the same grey, so the ring does not change colour under the mouse.
    m_ring->setInactiveColor(grey);
    m_ring->setHighlightColor(grey);
    m_ring->setColor(m_ring->getInactiveColor());
    m_ring->setDisplayAngle(false);
    m_ring->setUseRatchet(false);
    if (Kvl::UiToolkit::MeshView* view = getView()) {
        const QRect area = view->geometry();
        // The ring takes 30 percent of the view's shorter side: 240 in a view of 1200 by 800.
        m_ring->setScreenSize(int(float(std::min(area.width(), area.height())) * kRingShare), 1.0f);
    }
    m_ring->setPosition(Hwx::vec3<float>(scene->getMainModel()->getPosition()));
    connect(m_ring.get(), &Kvl::UiWidget::AxisRotateWidget::widgetSingleAxisRotate, this,
            &SetSceneUpCommand::onWidgetRotate);
}

void SetSceneUpCommand::cameraParametersChanged(const Vistrel::CameraParameters&,
                                                const Vistrel::CameraParameters& current)
{
    if (!m_following || !isActive() || m_pickMode || !hasCameraAndScene())
        return;
    Vec3 up = ToVec3(current.up);
    // Front points from the target towards the eye. An eye at (0,-10,0) looking at the origin
    // gives (0,-1,0), the same as kWorldFront.
    Vec3 front = ToVec3(current.eye) - ToVec3(current.target);
    if (!(up.length() > 0.0f) || !(front.length() > 0.0f))
        return;
    up.normalize();
    front.normalize();
    getScene3D()->setUCS(up, front);
    // Front is the viewing direction, so the ring keeps facing the viewer as the camera turns.
    if (m_ring)
        m_ring->setDirection(Hwx::vec3<float>(front));
}

bool SetSceneUpCommand::mouseRelease(QMouseEvent* event)
{
    if (!m_pickMode || !m_brush || !hasCameraAndScene() || event == nullptr)
        return false;
    if (event->button() != Qt::LeftButton)
        return false;
    Vec3 up;
    if (!surfaceNormalAt(event->localPos(), up)) {
        QVector3D point, normal;
        // Nothing was hit in either way. The release still counts as handled, and the up direction
        // stays as it was.
        if (!m_brush->GetLastHitPoint(point, normal, true) || !(normal.length() > 0.0f))
            return true;
        up = Vec3(normal.x(), normal.y(), normal.z());
    }
    up.normalize();
    // A clicked surface fixes up but says nothing about front, so one of the perpendicular
    // directions is taken.
    setUpAndFront(up, up.getPerpendicularVector());
    fitView();
    return true;
}

void SetSceneUpCommand::onRotateAlongAxis(int axis)
{
    // The flyout sends 0, 1 or 2; other numbers are ignored before they reach the camera.
    if (!hasCameraAndScene() || axis < 0 || axis > 2)
        return;
    Mavix::Graphics::CameraController* camera = getCameraController();
    camera->turnAboutAxis(axis);
    Vec3 up = ToVec3(camera->cameraParameters().up);
    if (!(up.length() > 0.0f))
        return;
    up.normalize();
    setUpAndFront(up, up.getPerpendicularVector());
}

void SetSceneUpCommand::onWidgetRotate(float radians, Hwx::Objects::XLine<float> axis)
{
    Mavix::Graphics::CameraController* camera = getCameraController();
    if (camera == nullptr)
        return;
    // Dragging the ring turns the camera, not the model. The pivot has to be set first because the
    // rotation is given just a direction, and the UCS then follows through
    // cameraParametersChanged.
    camera->setPivotPoint(Mavix::Objects::Vector3<double>(axis.Point.x, axis.Point.y, axis.Point.z));
    camera->rotateAroundAxis(Vec3(axis.Direction.x, axis.Direction.y, axis.Direction.z), double(radians));
}

void SetSceneUpCommand::onToggleBrush(bool pick)
{
    // The flyout reports the orientation tool each time it is shown. Ignoring a mode that is
    // already set avoids rebuilding the ring and tool and fitting the view again, and the isActive
    // test drops reports from outside a run.
    if (pick != m_pickMode && isActive())
        setPickMode(pick);
}

bool SetSceneUpCommand::onExecuteAsync(bool)
{
    if (!hasCameraAndScene())
        return false;
    // Nothing is turned here. The flag makes onSafeFinalize bake the orientation when the close
    // dispatched below ends the run.
    m_applied = true;
    // Closed once the execution has ended: closing pops the panel's context,
    // which must not happen while the execution's own is still pushed.
    QPointer<Kvl::UiBase::FlyoutBase> frame = flyout();
    (void)Mavix::Core::dispatchAsync(
        [frame] {
            if (frame)
                frame->CloseMe();
        },
        Mavix::Core::eQoSMain);
    return true;
}

void SetSceneUpCommand::onReset()
{
    if (!hasCameraAndScene())
        return;
    setUpAndFront(kWorldUp, kWorldFront);
    // Counts as applied, so the close records a step instead of restoring the old UCS. With the
    // world's own pair UprightTurn is the identity and the model keeps its transform; if the view
    // is orbited after the reset, the UCS follows it and that orientation is baked.
    m_applied = true;
    fitView();
}

} // namespace Kvl::AppEdit
