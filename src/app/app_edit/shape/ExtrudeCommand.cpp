/*
 * Extrudes the selected points of a mesh relative to a plane that the user places with a 3D widget
 * or by typing a distance. onSafeBegin creates the plane hidden, selectionModified shows it once
 * points are selected, and onSafeFinalize removes it. The widget holds the plane's true position
 * and direction; the disc is a picture that must receive the same moves. onExecute copies
 * settings, plane and selection into m_run, onExecuteAsync works from that copy, and onRunEnded
 * closes the panel after a success. Distances are in millimetres inside and in the model's unit on
 * the panel.
 */
#include "ExtrudeCommand.h"

#include "ExtrudeFlyout.h"

#include <Mavix/Graphics/IExtrudeTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <ui_base/command/CmdMgr.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>
#include <ui_toolkit/commands/environment/BoundingBoxCommand.h>
#include <ui_toolkit/commands/environment/EnvironmentCommand.h>
#include <ui_toolkit/commands/selection/SelectionModeCommands.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/tools/BrushSelection.h>
#include <ui_widgets/widgets/DirectionalTranslateRotateWidget.h>

#include <cmath>
#include <limits>

namespace Kvl::AppEdit {

namespace {

using Hwx::vec3;
using Ostrel::Veridane::Common::QVUnitService;

constexpr int kNotificationMs = 3000;
constexpr double kBrushSize = 2.0;

} // namespace

// The panel is created first and handed to the other constructor, because the base class needs the
// finished flyout around it while m_panel needs the panel itself.
ExtrudeCommand::ExtrudeCommand(EditableMeshVC* controller) : ExtrudeCommand(new ExtrudeFlyout(controller), controller)
{}

ExtrudeCommand::ExtrudeCommand(ExtrudeFlyout* panel, EditableMeshVC* controller)
    : EditFlyoutCommand(Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(
                            Kvl::Resource::String::MESH_EXTRUDE_WIDGET_TITLE, panel, nullptr, true, false, true, false),
                        controller),
      m_panel(panel)
{
    using namespace Kvl::Resource::String;
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_extrude")));
    setText(MESH_EXTRUDE_BUTTON_TEXT);
    setToolTip(MESH_EXTRUDE_TOOLTIP);
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->SetApplyButtonText(MESH_EXTRUDE_STATE_LABEL_TEXT);
    setExecutionQoS(Mavix::Core::eQoSBackground);
    enableExecutionNotification(true);
    setExecutionNotificationMessage(ExecutionBegin, MESH_EXTRUDE_OPERATION_START_INDICATOR);
    connect(panel, &ExtrudeFlyout::offsetValue_textChanged, this, &ExtrudeCommand::on_offsetValue_textChanged);
    connect(panel, &ExtrudeFlyout::boundary_select_button_clicked, this,
            &ExtrudeCommand::on_boundary_select_button_clicked);
}

ExtrudeCommand::~ExtrudeCommand()
{
    // The widget and disc are still there if the command is destroyed without onSafeFinalize;
    // after it both are null and these steps do nothing.
    delete m_widget;
    if (m_disc)
        m_disc->removeFromScene();
    // A frame with a Qt parent is deleted by that parent, so deleting it here too would free it
    // twice.
    if (Kvl::UiBase::FlyoutBase* frame = flyout(); frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

ExtrudeFlyout* ExtrudeCommand::panel() const
{
    return m_panel;
}

Mavix::Graphics::QvmCircleNode* ExtrudeCommand::planeDisc() const
{
    return m_disc.get();
}

Kvl::UiWidget::DirectionalTranslateRotateWidget* ExtrudeCommand::manipulator() const
{
    return m_widget;
}

Kvl::UiBase::CommandContext ExtrudeCommand::getBeginCommandContext() const
{
    using Kvl::UiBase::CommandState;
    using Kvl::UiBase::State;
    // Starts from the base class's context and replaces four entries: solid display and
    // environment with On, adding to and removing from the selection with Off.
    Kvl::UiBase::CommandContext context = EditFlyoutCommand::getBeginCommandContext();
    context.overwrite(Kvl::UiToolkit::SolidDisplayModeCommand::className(),
                      CommandState(State(State::Unchanged), State(State::On)));
    context.overwrite(Kvl::UiToolkit::EnvironmentCommand::className(),
                      CommandState(State(State::Unchanged), State(State::On)));
    context.overwrite(Kvl::UiToolkit::AddSelectionCommand::className(),
                      CommandState(State(State::Unchanged), State(State::Off)));
    context.overwrite(Kvl::UiToolkit::RemoveSelectionCommand::className(),
                      CommandState(State(State::Unchanged), State(State::Off)));
    return context;
}

// The inverse of toMillimetres. For a model in centimetres 25 becomes 2.5; without a model both
// functions return their input unchanged.
double ExtrudeCommand::toModelUnit(double millimetres) const
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    return model == nullptr
               ? millimetres
               : QVUnitService::convertUnits(millimetres, Ostrel::Veridane::Common::UT_Millimeter, model->getUnit(), 1);
}

double ExtrudeCommand::toMillimetres(double modelValue) const
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    return model == nullptr
               ? modelValue
               : QVUnitService::convertUnits(modelValue, model->getUnit(), Ostrel::Veridane::Common::UT_Millimeter, 1);
}

void ExtrudeCommand::setBoxFill(bool fill)
{
    // The box command is looked up through the command manager. If either is absent the box stays
    // as it is, and the rest of the command does not depend on it.
    auto* manager = dynamic_cast<Kvl::UiBase::CmdMgr*>(Kvl::UiBase::CommandBase::getViewController());
    if (manager == nullptr)
        return;
    if (auto* box = dynamic_cast<Kvl::UiToolkit::BoundingBoxCommand*>(
            manager->findCommand(Kvl::UiToolkit::BoundingBoxCommand::className())))
        box->setBoxFill(fill);
}

void ExtrudeCommand::onSafeBegin()
{
    EditFlyoutCommand::onSafeBegin();
    // Nothing can be applied until selectionModified sees selected points.
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->SetApplyButtonEnabled(false);
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    // Returning here leaves no new disc or widget, which is why the other methods test both before
    // use.
    if (scene == nullptr || scene->getMainModel() == nullptr || controller == nullptr)
        return;
    setBoxFill(false);
    const Hwx::Objects::SBox3 bounds = scene->getBounds();
    const double dx = bounds.LengthByAxis(0), dy = bounds.LengthByAxis(1), dz = bounds.LengthByAxis(2);
    // Half the diagonal sizes both disc and widget, so they grow with the model. Bounds of 20 by
    // 40 by 40 give a diagonal of 60 and a radius of 30.
    const double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The inverse matrix takes the origin of the user coordinate system into world coordinates, so
    // the plane starts there and faces along that system's up direction.
    const Mavix::Objects::Vector3<float> origin =
        scene->getWCSToUCSMatrix().inverted().TransformPoint(Mavix::Objects::Vector3<float>(0, 0, 0));
    const Mavix::Objects::Vector3<float> up = scene->getUCSUp();
    const vec3<float> point{origin.x, origin.y, origin.z}, normal{up.x, up.y, up.z};
    // Assigning a new disc to the handle would not take the old one out of the scene.
    if (m_disc)
        m_disc->removeFromScene();
    m_disc = Mavix::Graphics::QvmCircleNode::createAndAddGraphicsNode(scene, Mavix::Graphics::eSceneItemDisplayAid);
    if (m_disc) {
        m_disc->ReleaseRef(); // the handle holds it now
        // The disc is a display aid: picking must pass through it to the mesh behind, and it is
        // visible from both sides and unlit, so its colour does not change with the view.
        m_disc->setPickable(false);
        m_disc->setFillable(true);
        m_disc->setDoubleSided(true);
        m_disc->setPosition(point);
        m_disc->setNormal(normal);
        const QColor colour = Kvl::Resource::Styles::Instance().Color3DWidgetGrayTransparent();
        m_disc->setColor({float(colour.redF()), float(colour.greenF()), float(colour.blueF()), float(colour.alphaF())});
        m_disc->participateInLighting(false);
        m_disc->setRadius(float(0.5 * diagonal));
        m_disc->setVisible(false);
    }
    delete m_widget;
    m_widget = Kvl::UiWidget::DirectionalTranslateRotateWidget::createWidget3D(controller->getWidget3DHandler(),
                                                                               Mavix::Graphics::eSceneItemManipulator);
    if (m_widget != nullptr) {
        // Position and direction must equal those given to the disc above. Afterwards both are
        // moved by the same steps, and nothing compares them again.
        m_widget->setPosition(point);
        m_widget->setDirection(normal);
        m_widget->setScale(float(0.5 * diagonal));
        m_widget->show(false);
        connect(m_widget, &Kvl::UiWidget::DirectionalTranslateRotateWidget::widgetAxisRotate, this,
                &ExtrudeCommand::OnWidgetAxisRotate);
        connect(m_widget, &Kvl::UiWidget::DirectionalTranslateRotateWidget::widgetDirectionalAxisTranslate, this,
                &ExtrudeCommand::OnWidgetTranslate);
    }
    if (m_panel) {
        m_panel->setFocus();
        m_panel->setDistanceText(QString());
    }
}

bool ExtrudeCommand::hasSelectedPoints() const
{
    Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager();
    if (selection == nullptr || !selection->hasSelection())
        return false;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> set = selection->getSelectionSet();
    if (!set)
        return false;
    // A selection set can exist with nothing but empty point lists, so the lists themselves are
    // checked; one point in any of them is enough.
    for (const auto& [node, points] : set->getPointList())
        if (!points.empty())
            return true;
    return false;
}

void ExtrudeCommand::selectionModified(Mavix::Graphics::QvmSelectionManager*, bool hasSelection)
{
    // Selections made while another command is at work must not bring up this command's plane.
    if (!isActive())
        return;
    // A selection without points is no selection: it has no distance.
    const bool selected = hasSelection && hasSelectedPoints();
    // Apply button, disc and widget follow the same flag, so the plane is visible exactly when
    // there is something to extrude.
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->SetApplyButtonEnabled(selected);
    if (m_disc)
        m_disc->setVisible(selected);
    if (m_widget != nullptr)
        m_widget->show(selected);
    if (!selected) {
        if (m_panel)
            m_panel->setDistanceText(QString());
        return;
    }
    // The boundary brush serves for one selection: once points are there the distance is shown,
    // the button is released and the brush is popped. If the brush is already gone, the call with
    // false just resets the cursor.
    showDistance();
    if (m_panel)
        m_panel->releaseBoundaryButton();
    on_boundary_select_button_clicked(false);
}

void ExtrudeCommand::showDistance()
{
    // distanceToPlane returns 0 both for a point on the plane and for nothing to measure, so the
    // selection is tested first and an empty field stands for the second case.
    if (m_panel)
        m_panel->setDistanceText(hasSelectedPoints() ? m_panel->formatDistance(toModelUnit(distanceToPlane()))
                                                     : QString());
}

void ExtrudeCommand::on_boundary_select_button_clicked(bool checked)
{
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    Kvl::UiToolkit::MeshView* view = getView();
    if (controller == nullptr || view == nullptr)
        return;
    if (checked) {
        // A brush that is still held, even one under another tool, is not pushed a second time.
        if (m_brush)
            return;
        auto brush = std::make_shared<Kvl::UiToolkit::BrushSelection>(view);
        brush->SetBrushType(Mavix::Graphics::eBrushBoundary);
        brush->SetBrushSize(kBrushSize);
        controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, brush);
        // Kept so that the release below can recognise its own brush on the tool stack.
        m_brush = brush;
        if (Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager()) {
            // Both modes are switched off so that the brush starts a plain selection, whatever
            // mode was left on before.
            selection->setAdditiveMode(false);
            selection->setSubtractiveMode(false);
        }
        return;
    }
    // Only the brush this command pushed is popped, and only from the top; a
    // brush under another tool is taken off once it is on top again.
    if (m_brush && controller->getTool(Kvl::UiBase::EToolActivationButton_Left) == m_brush) {
        (void)controller->popTool(Kvl::UiBase::EToolActivationButton_Left);
        // Cleared only together with the pop. While the brush sits under another tool the handle
        // stays, and a later call with false tries again.
        m_brush.reset();
    }
    view->unsetCursor();
}

// Returns the signed distance of the selected point closest to the plane, positive on the side the
// direction points to. With direction (0, 0, 1), position (0, 0, 2) and points at z = 7 and z =
// -1, the distances are 5 and -3, and the result is -3.
double ExtrudeCommand::distanceToPlane() const
{
    Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager();
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    if (selection == nullptr || !selection->hasSelection() || m_widget == nullptr || model == nullptr)
        return 0.0;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> set = selection->getSelectionSet();
    if (!set)
        return 0.0;
    const Hwx::Objects::ADevMatrix world = model->getWorldMatrix();
    // The matrix is read column by column, with the translation in elements 12 to 14. The points
    // are in model coordinates and the plane is in world coordinates, so each point is transformed
    // before it is measured.
    const float* m = world.data();
    vec3<float> n = m_widget->getDirection();
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // With a unit normal the dot product below is a length. A zero direction is left alone to
    // avoid dividing by zero, and then every distance is 0.
    if (length > 0.0f)
        n = {n.x / length, n.y / length, n.z / length};
    const vec3<float> p = m_widget->getPosition();
    // The plane's own dot product with the normal; subtracting it from a point's dot product gives
    // that point's distance.
    const float c = p.x * n.x + p.y * n.y + p.z * n.z;
    bool any = false;
    double nearest = 0.0;
    for (const auto& [node, points] : set->getPointList()) {
        for (const Mavix::Objects::Vector3<float>& v : points) {
            const float wx = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
            const float wy = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
            const float wz = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
            const double s = double(n.x * wx + n.y * wy + n.z * wz - c);
            // The first point is taken unconditionally, since no absolute value is below the
            // starting 0. The comparison ignores the sign but the stored value keeps it; on a tie
            // the earlier point stays.
            if (!any || std::abs(s) < std::abs(nearest)) {
                nearest = s;
                any = true;
            }
        }
    }
    // No point: nothing to measure, not the largest number there is.
    return any ? nearest : 0.0;
}

void ExtrudeCommand::OnWidgetAxisRotate(float radians, Hwx::Objects::XLine<float> axis)
{
    // Just the disc is turned here, because the signal comes from the widget, whose direction
    // showDistance then reads.
    if (m_disc)
        m_disc->rotateBy(radians, axis);
    showDistance();
}

void ExtrudeCommand::OnWidgetTranslate(Hwx::float3 translation)
{
    if (m_disc)
        m_disc->translateBy(translation);
    showDistance();
}

// The typed distance moves the plane so that the selected point that was
// nearest lies at that distance from it.
void ExtrudeCommand::on_offsetValue_textChanged(QString)
{
    if (!m_panel || !hasSelectedPoints() || m_widget == nullptr)
        return;
    // Text that yields no number, such as an emptied field, leaves the plane where it is.
    const std::optional<double> typed = m_panel->typedDistance();
    if (!typed)
        return;
    m_offset = float(toMillimetres(*typed));
    // Moving the plane by delta along its normal lowers each point's distance by delta. With a
    // distance of -3 and 5 typed, delta is -8: a plane at z = 2 goes to z = -6, and the point at z
    // = -1 is then 5 away.
    const float delta = float(distanceToPlane() - double(m_offset));
    vec3<float> n = m_widget->getDirection();
    const float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (length > 0.0f)
        n = {n.x / length, n.y / length, n.z / length};
    const vec3<float> step{n.x * delta, n.y * delta, n.z * delta};
    // The widget and the disc take the same step to stay together. The distance text is not
    // rewritten here, as that would replace what the user is typing.
    m_widget->translateBy(step);
    if (m_disc)
        m_disc->translateBy(step);
}

void ExtrudeCommand::applySettings()
{
    if (!m_panel)
        return;
    m_fill = m_panel->fillChosen();
    m_mode = m_panel->offsetChosen() ? 1 : 0;
    Mavix::Graphics::QvmScene* scene = getScene3D();
    // The typed distance counts in offset mode alone. In the other mode, or when the text is no
    // number, m_offset keeps its last value.
    if (m_mode == 1 && scene != nullptr && scene->getMainModel() != nullptr)
        if (const std::optional<double> typed = m_panel->typedDistance())
            m_offset = float(toMillimetres(*typed));
}

bool ExtrudeCommand::onExecute(bool checked)
{
    // The run is refused with a notification before any state changes, and the base class is not
    // called.
    if (!hasSelectedPoints()) {
        if (EditableMeshVC* controller = editViewController())
            controller->showNotification(Kvl::Resource::String::MESH_EXTRUDE_MAKE_SELECTION,
                                         Kvl::UiBase::ENotificationFadeOption_FadeInFadeOut, kNotificationMs, false);
        return false;
    }
    applySettings();
    // A fresh Run clears what the previous one left. It has to be filled before the base class's
    // onExecute is called, because onExecuteAsync takes its input from it.
    m_run = Run();
    m_run.fill = m_fill;
    m_run.mode = m_mode;
    m_run.offset = m_offset;
    if (m_widget != nullptr) {
        const vec3<float> d = m_widget->getDirection(), p = m_widget->getPosition();
        m_run.direction = {d.x, d.y, d.z};
        m_run.position = {p.x, p.y, p.z};
    }
    // The handle shares in the set's ownership, so the run still has its points if the selection
    // manager moves on to another set.
    if (Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager())
        m_run.selection = selection->getSelectionSet();
    // Reset so that an earlier success cannot close the panel at the end of this run.
    m_runSucceeded = false;
    return EditFlyoutCommand::onExecute(checked);
}

bool ExtrudeCommand::onExecuteAsync(bool)
{
    const QString failure = Kvl::Resource::String::MESH_EXTRUDE_OPERATION_FAIL_INDICATOR;
    // The local copy takes over the selection and the member lets go of it, so the set is not kept
    // until the next run.
    Run run = m_run;
    m_run.selection = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>();
    Kvl::UiToolkit::MeshView* view = getView();
    Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController();
    Mavix::Graphics::ITool* tool = view != nullptr && tools != nullptr
                                       ? tools->createTool(Mavix::Graphics::EQvmToolKind::Extrude, view->getViewport())
                                       : nullptr;
    auto* extrude = dynamic_cast<Mavix::Graphics::IExtrudeTool*>(tool);
    if (extrude == nullptr || !run.selection) {
        // A tool of an unexpected type, or one made for a run without a selection, still has to go
        // back to the controller that created it.
        if (tool != nullptr)
            tools->releaseTool(tool);
        setEndMessage(failure);
        return false;
    }
    extrude->setFillExtrusion(run.fill);
    extrude->setExtrudeMode(run.mode);
    extrude->setDirection(run.direction);
    extrude->setPosition(run.position);
    extrude->setOffsetDistance(run.offset);
    // The tool is released right after it has run, whatever the status. The status is a plain
    // number and stays valid afterwards.
    const int32_t status = extrude->Execute(run.selection.get());
    tools->releaseTool(extrude);
    const bool succeeded = status == Mavix::Graphics::eOpSuccess;
    setEndMessage(succeeded ? QString(Kvl::Resource::String::MESH_EXTRUDE_OPERATION_FINISH_INDICATOR) : failure);
    m_runSucceeded = succeeded;
    return succeeded;
}

void ExtrudeCommand::onRunEnded()
{
    // After a failure the panel stays open with its settings, so the user can change them and try
    // again.
    if (!m_runSucceeded)
        return;
    // Cleared before CloseMe, so that a further call finds no success left and does not close the
    // panel twice.
    m_runSucceeded = false;
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->CloseMe();
}

void ExtrudeCommand::onSafeFinalize()
{
    if (m_panel)
        m_panel->releaseBoundaryButton();
    // Pops the brush if it is on top, so that the left button does not go on selecting boundaries
    // after the command ends.
    on_boundary_select_button_clicked(false);
    // Done while widget and disc still exist, so a selection change reported from here can still
    // hide them in the normal way.
    if (Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager())
        selection->clearSelection();
    // Undoes the setBoxFill(false) of onSafeBegin.
    setBoxFill(true);
    if (m_widget != nullptr) {
        // The connections go first, so nothing the widget emits while it is being destroyed
        // reaches this command.
        disconnect(m_widget, nullptr, this, nullptr);
        delete m_widget;
        // The destructor deletes m_widget too, and distanceToPlane tests it, so the pointer must
        // not outlive the object.
        m_widget = nullptr;
    }
    if (m_disc) {
        m_disc->removeFromScene();
        m_disc.reset();
    }
}

} // namespace Kvl::AppEdit
