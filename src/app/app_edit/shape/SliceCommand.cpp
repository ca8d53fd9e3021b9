/*
 * Lets the user place a plane through the model with a disc and two linked manipulators, previews
 * the slice and cuts on a worker. The disc is the authority for the plane: manipulator moves and
 * flips change it, and updatePreview passes its plane to the preview tool. A selection is taken
 * over as the scope of preview and cut, or left out when the whole model is chosen. onExecute
 * copies plane, fill and scope into the m_cut members for onExecuteAsync, and onRunEnded closes
 * the panel or brings the preview back. Opening and reset both go through onSafeBegin, which
 * rebuilds whatever was dropped.
 */
#include "SliceCommand.h"

#include "SliceFlyout.h"

#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Objects/IQVMNode.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/environment/EnvironmentCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_widgets/widgets/DirectionalTranslateFreeRotateWidget.h>
#include <ui_widgets/widgets/DirectionalTranslateRotateWidget.h>

#include <QAction>

#include <algorithm>
#include <cmath>

namespace Kvl::AppEdit {

namespace {

using Hwx::vec3;

constexpr float kManipulatorShare = 0.75f;
// The inverse of kManipulatorShare: for a plane size of 20 the manipulators get scale 15, and 15
// times 4/3 gives the disc radius 20 again.
constexpr float kDiscOverManipulator = 4.0f / 3.0f;

float dot(const vec3<float>& a, const vec3<float>& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

vec3<float> scaled(const vec3<float>& v, float f)
{
    return {v.x * f, v.y * f, v.z * f};
}

vec3<float> minus(const vec3<float>& a, const vec3<float>& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

vec3<float> normalized(const vec3<float>& v)
{
    const float length = std::sqrt(dot(v, v));
    // A zero vector comes back unchanged instead of being divided by zero. (0, 3, 4) has length 5
    // and becomes (0, 0.6, 0.8).
    return length > 0.0f ? scaled(v, 1.0f / length) : v;
}

vec3<float> toFloat(const vec3<double>& v)
{
    return {float(v.x), float(v.y), float(v.z)};
}

Mavix::Objects::Vector3<float> toVector(const vec3<float>& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

SliceCommand::SliceCommand(EditableMeshVC* controller) : SliceCommand(new QAction(), controller) {}

SliceCommand::SliceCommand(QAction* flip, EditableMeshVC* controller)
    : SliceCommand(flip, new SliceFlyout(flip), controller)
{}

// The three constructors form a chain because of the order of need: the panel takes the flip
// action, and the base constructor takes a flyout around the panel. Both must exist before the
// members m_flip and m_panel are set.
SliceCommand::SliceCommand(QAction* flip, SliceFlyout* panel, EditableMeshVC* controller)
    : EditFlyoutCommand(Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(
                            Kvl::Resource::String::MESH_SLICE_WIDGET_TITLE, panel, nullptr, true, false, true, true),
                        controller),
      m_flip(flip), m_panel(panel)
{
    using namespace Kvl::Resource::String;
    const QColor disc = Kvl::Resource::Styles::ColorFromString(QStringLiteral("rgba(240, 240, 240, 50%)"));
    m_discColor = {float(disc.redF()), float(disc.greenF()), float(disc.blueF()), float(disc.alphaF())};
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_slice")));
    setText(MESH_SLICE_BUTTON_TEXT);
    setToolTip(MESH_SLICE_TOOLTIP);
    setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    setExecutionQoS(Mavix::Core::eQoSBackground);
    enableExecutionNotification(true);
    setExecutionNotificationMessage(ExecutionBegin, MESH_SLICE_OPERATION_START_INDICATOR);
    // The frame becomes the action's owner and deletes it with itself; without a frame the
    // destructor has to do it.
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        m_flip->setParent(frame);
    m_flip->setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("apf_slicedirection1")));
    m_flip->setText(MESH_SLICE_PLANE_FLIP_NORMAL_BUTTON_TEXT);
    m_flip->setToolTip(MESH_SLICE_PLANE_FLIP_NORMAL_TOOLTIP);
    m_flip->setShortcut(QKeySequence(Qt::Key_F));
    // A trigger runs both slots: the first turns the plane, the second changes the icon. They are
    // separate so that onReset can put the icon back without turning the plane.
    connect(m_flip, &QAction::triggered, this, &SliceCommand::onFlipSlicePlaneNormal);
    connect(m_flip, &QAction::triggered, this, &SliceCommand::onFlipTriggered);
    connect(panel, &SliceFlyout::axisaligned_transform_button_clicked, this, &SliceCommand::onAxisAlignedTransform);
    connect(panel, &SliceFlyout::fill_button_clicked, this, &SliceCommand::on_fill_button_clicked);
    connect(panel, &SliceFlyout::nofill_button_clicked, this, &SliceCommand::on_nofill_button_clicked);
    connect(panel, &SliceFlyout::selection_button_clicked, this, &SliceCommand::on_selection_button_clicked);
    connect(panel, &SliceFlyout::whole_model_button_clicked, this, &SliceCommand::on_whole_model_button_clicked);
}

SliceCommand::~SliceCommand()
{
    // The manipulators, the disc and the preview tool go first, while the frame still stands.
    // Action and frame are deleted only if they have no parent, since a Qt parent deletes its
    // children itself.
    dropManipulators();
    if (m_disc) {
        m_disc->removeFromScene();
        m_disc.reset();
    }
    if (m_preview != nullptr)
        Mavix::Graphics::GetYgsCtrl()->toolsController()->releaseTool(m_preview);
    if (m_flip != nullptr && m_flip->parent() == nullptr)
        delete m_flip;
    if (Kvl::UiBase::FlyoutBase* frame = flyout(); frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

SliceFlyout* SliceCommand::panel() const
{
    return m_panel;
}

QAction* SliceCommand::flipAction() const
{
    return m_flip;
}

Mavix::Graphics::QvmCircleNode* SliceCommand::planeDisc() const
{
    return m_disc.get();
}

Kvl::UiWidget::DirectionalTranslateRotateWidget* SliceCommand::axisAlignedManipulator() const
{
    return m_axisAligned;
}

Kvl::UiWidget::DirectionalTranslateFreeRotateWidget* SliceCommand::freeManipulator() const
{
    return m_free;
}

Mavix::Graphics::SlicePlane SliceCommand::getSlicePlane() const
{
    Mavix::Graphics::SlicePlane plane;
    // Without a disc the caller gets a default SlicePlane, so callers need no check of their own.
    if (!m_disc)
        return plane;
    plane.point = toVector(m_disc->getPosition());
    plane.normal = toVector(normalized(m_disc->getNormal()));
    // The normal has unit length here, which makes the distance a true signed length from the
    // origin. For the normal (0, 0, 1) and the point (1, 2, 5) it is 5; after a flip it is -5.
    plane.distance = plane.normal.dot(plane.point);
    return plane;
}

Kvl::UiBase::CommandContext SliceCommand::getBeginCommandContext() const
{
    using Kvl::UiBase::State;
    Kvl::UiBase::CommandContext context = EditFlyoutCommand::getBeginCommandContext();
    context.overwrite(Kvl::UiToolkit::EnvironmentCommand::className(),
                      Kvl::UiBase::CommandState(State(State::Unchanged), State(State::On)));
    return context;
}

void SliceCommand::onSafeBegin()
{
    takeScope(); // before the base clears the selection
    EditFlyoutCommand::onSafeBegin();
    Kvl::UiToolkit::MeshView* view = getView();
    Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController();
    if (m_preview == nullptr && view != nullptr && tools != nullptr) {
        Mavix::Graphics::ITool* tool = tools->createTool(Mavix::Graphics::EQvmToolKind::Slice, view->getViewport());
        m_preview = dynamic_cast<Mavix::Graphics::ISliceTool*>(tool);
        // A tool that is not a slice tool is returned at once, as m_preview stays null and nothing
        // else would release it.
        if (m_preview == nullptr && tool != nullptr)
            tools->releaseTool(tool);
    }
    // The order matters from here on: place makes the manipulators and sets the direction that
    // planeSize measures across, recentre reads their scale for the disc's radius, and the preview
    // needs the final disc.
    place();
    if (m_axisAligned != nullptr && m_free != nullptr) {
        const float size = planeSize();
        m_axisAligned->setScale(kManipulatorShare * size);
        m_free->setScale(kManipulatorShare * size);
    }
    recentre();
    updatePreview(true);
}

Mavix::Graphics::QvmSelectionSet* SliceCommand::scope() const
{
    // Null stands for the whole model, both in the preview and in the cut.
    return m_selectionChosen ? m_scope.get() : nullptr;
}

uint64_t SliceCommand::mainModelFaces() const
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    return model != nullptr ? model->getFaceCount() : 0;
}

// The selection of the moment becomes the scope and is cleared, so that the
// preview and the cut read the scope alone; none keeps the one there is (a
// reset runs after the opening has cleared the selection).
void SliceCommand::takeScope()
{
    Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager();
    // Leaving early here also ends the round that clearSelection below may start through
    // selectionModified: the selection is empty by then and the scope just taken stays.
    if (selection == nullptr || !selection->hasSelection())
        return;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> set = selection->getSelectionSet();
    if (!set || set->isEmpty())
        return;
    m_scope = set;
    // The face count is kept as the mark of the model the scope belongs to; modelModified compares
    // against it.
    m_scopeFaces = mainModelFaces();
    m_selectionChosen = true;
    if (m_panel)
        m_panel->offerSelection(true);
    selection->clearSelection();
}

void SliceCommand::dropScope()
{
    m_scope.reset();
    m_scopeFaces = 0;
    m_selectionChosen = false;
    if (m_panel)
        m_panel->offerSelection(false);
}

// The disc and both manipulators at the scene's centre, facing the UCS up
// direction; made together or not at all.
void SliceCommand::place()
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    if (scene == nullptr || getCameraController() == nullptr || controller == nullptr)
        return;
    const vec3<float> centre = toFloat(scene->getBounds().Center());
    const Mavix::Objects::Vector3<float> ucsUp = scene->getUCSUp().normalized();
    const vec3<float> up{ucsUp.x, ucsUp.y, ucsUp.z};
    // The disc outlives a reset, unlike the manipulators, so it is made and styled once, while its
    // normal and position are set on every call.
    if (!m_disc) {
        m_disc = Mavix::Graphics::QvmCircleNode::createAndAddGraphicsNode(scene, Mavix::Graphics::eSceneItemDisplayAid);
        if (!m_disc)
            return;
        m_disc->ReleaseRef(); // the handle holds it now
        m_disc->setColor(m_discColor);
        m_disc->setFillable(true);
        // The disc lies across the model; if it could be picked it would catch clicks meant for
        // what is behind it.
        m_disc->setPickable(false);
        m_disc->setDoubleSided(true);
        m_disc->participateInLighting(false);
    }
    m_disc->setNormal(up);
    m_disc->setPosition(centre);
    Kvl::UiWidget::Widget3DEventHandler* handler = controller->getWidget3DHandler();
    if (m_axisAligned == nullptr)
        m_axisAligned = Kvl::UiWidget::DirectionalTranslateRotateWidget::createWidget3D(
            handler, Mavix::Graphics::eSceneItemManipulator);
    if (m_free == nullptr)
        m_free = Kvl::UiWidget::DirectionalTranslateFreeRotateWidget::createWidget3D(
            handler, Mavix::Graphics::eSceneItemManipulator);
    if (m_axisAligned == nullptr || m_free == nullptr)
        return;
    // Each manipulator follows the other's transforms, so the hidden one stays in step with the
    // visible one. Qt::UniqueConnection keeps a repeated call from doubling the links.
    connect(m_axisAligned, &Kvl::UiWidget::IWidget3D::widgetTransform, m_free,
            &Kvl::UiWidget::IWidget3D::OnWidgetTransform, Qt::UniqueConnection);
    connect(m_free, &Kvl::UiWidget::IWidget3D::widgetTransform, m_axisAligned,
            &Kvl::UiWidget::IWidget3D::OnWidgetTransform, Qt::UniqueConnection);
    for (Kvl::UiWidget::IWidget3D* manipulator :
         {static_cast<Kvl::UiWidget::IWidget3D*>(m_axisAligned), static_cast<Kvl::UiWidget::IWidget3D*>(m_free)}) {
        manipulator->setDirection(up);
        manipulator->setPosition(centre);
        // Both start hidden and not connected to this command; onAxisAlignedTransform connects and
        // shows the chosen one.
        manipulator->show(false);
    }
}

// The largest extent of the main model's box across the plane's direction.
float SliceCommand::planeSize() const
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (scene == nullptr || m_axisAligned == nullptr)
        return 1.0f;
    Mavix::Objects::IQVMNode* model = scene->getMainModel();
    const Mavix::Objects::Box<double> box = model != nullptr ? model->getBoundingBox() : Mavix::Objects::Box<double>();
    // An empty box, as without a main model, has no extent to measure and gives 0.
    if (box.isEmpty())
        return 0.0f;
    const vec3<float> n = normalized(m_axisAligned->getDirection());
    const Mavix::Objects::Vector3<double> lengths = box.max - box.min;
    float size = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        vec3<float> edge{0, 0, 0};
        (axis == 0   ? edge.x
         : axis == 1 ? edge.y
                     : edge.z) = float(axis == 0   ? lengths.x
                                       : axis == 1 ? lengths.y
                                                   : lengths.z);
        // Each box edge loses its part along the normal, and the longest remainder wins. A box of
        // 10 by 20 by 30 with the normal (0, 0, 1) leaves 10, 20 and 0, so the size is 20.
        const vec3<float> across = minus(edge, scaled(n, dot(edge, n)));
        size = std::max(size, std::sqrt(dot(across, across)));
    }
    return size;
}

// The plane's point back to the model's centre, projected onto the plane:
// its turn and its offset along the normal stay.
void SliceCommand::recentre()
{
    if (Kvl::UiToolkit::MeshView* view = getView())
        view->setCursor(Qt::ArrowCursor);
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (m_axisAligned == nullptr || m_free == nullptr || !m_disc || scene == nullptr)
        return;
    Mavix::Objects::IQVMNode* model = scene->getMainModel();
    const Mavix::Objects::Vector3<double> middle =
        model != nullptr ? model->getBoundingBox().center() : Mavix::Objects::Vector3<double>();
    // Without a main model the scene's centre stands in for the model's.
    const vec3<float> centre = model != nullptr ? vec3<float>{float(middle.x), float(middle.y), float(middle.z)}
                                                : toFloat(scene->getBounds().Center());
    const vec3<float> n = normalized(m_axisAligned->getDirection());
    const vec3<float> p = m_axisAligned->getPosition();
    // Taking away the part of centre - p along n moves the centre onto the plane. With the centre
    // (0, 0, 0), p (3, 0, 5) and n (0, 0, 1) the product is -5 and the result (0, 0, 5): the
    // sideways 3 is gone, the height 5 stays.
    const vec3<float> projected = minus(centre, scaled(n, dot(minus(centre, p), n)));
    m_disc->setPosition(projected);
    // planeSize depends on the direction, so a turned plane can need a larger disc than the
    // manipulator's scale gives; the larger of the two is taken.
    m_disc->setRadius(std::max(m_axisAligned->getScale() * kDiscOverManipulator, planeSize()));
    m_axisAligned->setPosition(projected);
    m_free->setPosition(projected);
}

void SliceCommand::updatePreview(bool show)
{
    if (m_preview == nullptr)
        return;
    // Faces and plane are set before the preview is switched on, so it does not appear with the
    // values of the last call.
    m_preview->setPreviewFaces(scope());
    m_preview->setSlicePlane(getSlicePlane());
    m_preview->setShowPreview(show);
    if (m_disc) {
        m_disc->setVisible(show);
        m_lastNormal = m_disc->getNormal();
    }
}

void SliceCommand::connectManipulator(bool axisAligned, bool connectIt)
{
    Kvl::UiWidget::IWidget3D* widget = axisAligned ? static_cast<Kvl::UiWidget::IWidget3D*>(m_axisAligned)
                                                   : static_cast<Kvl::UiWidget::IWidget3D*>(m_free);
    if (widget == nullptr)
        return;
    if (!connectIt) {
        // This cuts every connection from the widget to this command, the lambdas included, but
        // not the link between the two manipulators.
        disconnect(widget, nullptr, this, nullptr);
        return;
    }
    if (axisAligned) {
        connect(m_axisAligned, &Kvl::UiWidget::DirectionalTranslateRotateWidget::widgetAxisRotate, this,
                &SliceCommand::OnGimbalAxisRotate, Qt::UniqueConnection);
        connect(m_axisAligned, &Kvl::UiWidget::DirectionalTranslateRotateWidget::widgetDirectionalAxisTranslate, this,
                &SliceCommand::OnWidgetTranslate, Qt::UniqueConnection);
    } else {
        connect(m_free, &Kvl::UiWidget::DirectionalTranslateFreeRotateWidget::widgetAxisRotate, this,
                &SliceCommand::OnGimbalAxisRotate, Qt::UniqueConnection);
        connect(m_free, &Kvl::UiWidget::DirectionalTranslateFreeRotateWidget::widgetDirectionalAxisTranslate, this,
                &SliceCommand::OnWidgetTranslate, Qt::UniqueConnection);
    }
    // Qt::UniqueConnection does not work with lambdas, so a second connect would make these
    // handlers run twice. onAxisAlignedTransform prevents that: it connects a manipulator only
    // while it is hidden, and disconnects it when the other one takes over.
    connect(widget, &Kvl::UiWidget::IWidget3D::widgetSelect, this,
            [this](const QMouseEvent& event) { OnWidgetSelect(event); });
    connect(widget, &Kvl::UiWidget::IWidget3D::widgetDeselect, this,
            [this](const QMouseEvent& event) { ResetWidgets(event); });
}

void SliceCommand::onAxisAlignedTransform(bool checked)
{
    if (m_axisAligned == nullptr || m_free == nullptr || !m_disc)
        return;
    Kvl::UiWidget::IWidget3D* chosen = checked ? static_cast<Kvl::UiWidget::IWidget3D*>(m_axisAligned)
                                               : static_cast<Kvl::UiWidget::IWidget3D*>(m_free);
    Kvl::UiWidget::IWidget3D* other = checked ? static_cast<Kvl::UiWidget::IWidget3D*>(m_free)
                                              : static_cast<Kvl::UiWidget::IWidget3D*>(m_axisAligned);
    // A click on the mode already in use changes nothing and, above all, connects nothing again.
    if (chosen->isVisible())
        return;
    connectManipulator(!checked, false);
    other->show(false);
    connectManipulator(checked, true);
    // Direction and position come from the disc, so switching manipulators leaves the plane where
    // it is.
    chosen->setDirection(m_disc->getNormal());
    chosen->setPosition(m_disc->getPosition());
    chosen->show(true);
}

void SliceCommand::OnGimbalAxisRotate(float radians, Hwx::Objects::XLine<float> axis)
{
    if (!m_disc)
        return;
    // The manipulator has moved itself already; the same turn is applied to the disc, from which
    // getSlicePlane reads.
    m_disc->rotateBy(radians, axis);
    updatePreview(true);
}

void SliceCommand::OnWidgetTranslate(Hwx::float3 translation)
{
    if (!m_disc)
        return;
    m_disc->translateBy(translation);
    updatePreview(true);
}

void SliceCommand::OnWidgetSelect(QMouseEvent)
{
    if (Kvl::UiToolkit::MeshView* view = getView())
        view->setCursor(Qt::ClosedHandCursor);
}

void SliceCommand::ResetWidgets(QMouseEvent)
{
    // Letting go of a manipulator brings the plane's point back beside the model's centre and
    // restores the arrow cursor; the plane itself does not change.
    recentre();
}

void SliceCommand::on_fill_button_clicked(bool checked)
{
    m_fill = checked;
}

void SliceCommand::on_nofill_button_clicked(bool checked)
{
    m_fill = !checked;
}

void SliceCommand::on_selection_button_clicked(bool checked)
{
    // Without a scope the selection cannot be chosen, so the preview and the cut stay with the
    // whole model.
    const bool chosen = checked && m_scope;
    if (chosen == m_selectionChosen)
        return;
    m_selectionChosen = chosen;
    if (m_disc && m_disc->isVisible())
        updatePreview(true);
}

void SliceCommand::on_whole_model_button_clicked(bool checked)
{
    on_selection_button_clicked(!checked);
}

void SliceCommand::onFlipSlicePlaneNormal()
{
    if (!m_disc)
        return;
    const vec3<float> n = scaled(m_disc->getNormal(), -1.0f);
    m_lastNormal = n;
    m_disc->setNormal(n);
    // Both manipulators get the new direction, the hidden one too, since planeSize and recentre
    // read it from m_axisAligned even while the free one is shown.
    if (m_axisAligned != nullptr)
        m_axisAligned->setDirection(n);
    if (m_free != nullptr)
        m_free->setDirection(n);
    updatePreview(true);
}

void SliceCommand::onFlipTriggered(bool)
{
    m_flipIconFirst = !m_flipIconFirst;
    m_flip->setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(
        m_flipIconFirst ? QStringLiteral("apf_slicedirection1") : QStringLiteral("apf_slicedirection2")));
}

void SliceCommand::onReset()
{
    // The visible manipulator is noted first, because dropManipulators deletes both and place
    // makes the new ones hidden.
    const bool axisAligned = m_axisAligned != nullptr && m_axisAligned->isVisible();
    // Called directly and not through the action, whose trigger would also flip the normal; place
    // sets the normal anew anyway.
    if (!m_flipIconFirst)
        onFlipTriggered(false);
    // resetPlane releases the preview tool and leaves m_preview null, which makes onSafeBegin
    // create a new one.
    resetPlane();
    dropManipulators();
    onSafeBegin();
    onAxisAlignedTransform(axisAligned);
}

// The plane and the fill choice are read here, on the main thread; the
// preview is hidden while the worker cuts.
bool SliceCommand::onExecute(bool checked)
{
    // These copies must be complete before the base starts the run, as the worker may read them
    // from then on. Later changes to the disc or the fill buttons do not reach the cut.
    m_cutPlane = getSlicePlane();
    m_cutFill = m_fill;
    m_cutSelection = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>(scope());
    // Cleared before the start, so that onRunEnded cannot take an earlier success for this run's.
    m_cutSucceeded = false;
    updatePreview(false);
    const bool started = EditFlyoutCommand::onExecute(checked);
    if (!started) {
        // No worker will take the selection, so the handle is dropped here and the preview hidden
        // above is shown again.
        m_cutSelection.reset();
        updatePreview(true);
    }
    return started;
}

// The selection's clearing at the opening (heard later) keeps the scope.
void SliceCommand::selectionModified(Mavix::Graphics::QvmSelectionManager*, bool)
{
    // Selections made while the command is not active belong to other work and must neither become
    // the scope nor be cleared.
    if (!isActive())
        return;
    takeScope();
    if (m_disc && m_disc->isVisible())
        updatePreview(true);
}

void SliceCommand::modelModified(Mavix::Graphics::QvmScene*, Hwx::Graphics::QVMRenderNode*)
{
    if (!isActive())
        return;
    // Another face count means the scope was taken from a different state of the model. It is
    // dropped before the preview is updated, which then covers the whole model.
    if (m_scope && mainModelFaces() != m_scopeFaces)
        dropScope();
    if (m_disc && m_disc->isVisible())
        updatePreview(true);
}

bool SliceCommand::onExecuteAsync(bool)
{
    const QString failure = Kvl::Resource::String::MESH_SLICE_OPERATION_FAIL_INDICATOR;
    Kvl::UiToolkit::MeshView* view = getView();
    Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController();
    // The cut uses a slice tool of its own; m_preview belongs to the main thread and stays with
    // it.
    Mavix::Graphics::ITool* tool = view != nullptr && tools != nullptr
                                       ? tools->createTool(Mavix::Graphics::EQvmToolKind::Slice, view->getViewport())
                                       : nullptr;
    auto* slice = dynamic_cast<Mavix::Graphics::ISliceTool*>(tool);
    if (slice == nullptr) {
        if (tool != nullptr)
            tools->releaseTool(tool);
        setEndMessage(failure);
        return false;
    }
    slice->setSlicePlane(m_cutPlane);
    const int32_t fill = m_cutFill ? Mavix::Graphics::eSliceFillClosed : Mavix::Graphics::eSliceFillNone;
    slice->setFillMode(fill);
    // Moved into a local, the handle lasts through Execute and is let go when this function
    // returns, leaving m_cutSelection empty for the next run.
    const Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> selection = std::move(m_cutSelection);
    const int32_t status = slice->Execute(selection.get());
    tools->releaseTool(slice);
    const bool succeeded = status == Mavix::Graphics::eOpSuccess;
    setEndMessage(succeeded ? QString(Kvl::Resource::String::MESH_SLICE_OPERATION_FINISH_INDICATOR) : failure);
    // onRunEnded reads this flag to choose between closing the panel and showing the plane again,
    // so each failing path leaves it false.
    m_cutSucceeded = succeeded;
    return succeeded;
}

// On the main thread once the run's context is gone: a cut closes the panel,
// a failure shows the plane again.
void SliceCommand::onRunEnded()
{
    if (!m_cutSucceeded) {
        updatePreview(true);
        return;
    }
    // The flag is used up before the panel closes, so this success cannot count a second time.
    m_cutSucceeded = false;
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->CloseMe();
}

void SliceCommand::resetPlane()
{
    m_lastNormal = {0, 0, 0};
    if (m_preview == nullptr)
        return;
    m_preview->setSlicePlane(Mavix::Graphics::SlicePlane());
    Mavix::Graphics::GetYgsCtrl()->toolsController()->releaseTool(m_preview);
    m_preview = nullptr;
}

void SliceCommand::dropManipulators()
{
    delete m_free;
    // The pointers are nulled because place makes a manipulator only where it finds null, and the
    // other methods take null for "not there".
    m_free = nullptr;
    delete m_axisAligned;
    m_axisAligned = nullptr;
}

void SliceCommand::onSafeFinalize()
{
    // This has to precede resetPlane: once m_preview is null, updatePreview returns early and
    // would no longer hide the disc.
    updatePreview(false);
    resetPlane();
    // The scope goes after resetPlane has released the preview tool, which was handed the scope's
    // set.
    dropScope();
    dropManipulators();
    if (m_disc) {
        m_disc->removeFromScene();
        m_disc.reset();
    }
}

} // namespace Kvl::AppEdit
