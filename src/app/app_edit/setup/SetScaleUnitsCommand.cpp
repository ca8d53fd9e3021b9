/*
 * Connects the scale panel to the main model and carries out its Set as one run. While the panel
 * is open, the sync slots send it lengths and unit, and a measurement tool on the left button
 * supplies a distance in value mode. onSetRequested reads the panel and stores unit and factor
 * before it calls onExecute; onExecuteAsync then works from those stored values. Lengths and
 * distances are taken as millimetres and converted to a unit just before they are shown or
 * compared. Changes to the model are bracketed by Capture and Record so that they can be undone.
 */
#include "SetScaleUnitsCommand.h"

#include "SetDistanceFlyout.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/environment/BoundingBoxCommand.h>
#include <ui_toolkit/tools/MeasurementTool.h>

#include <QKeyEvent>

namespace Kvl::AppEdit {

namespace {

using Ostrel::Veridane::Common::QVUnitService;
using Ostrel::Veridane::Common::UnitType;

constexpr int kMessageInterval = 3000;

// Bounding box lengths and measured distances pass through here: 50 becomes 5 for centimetres.
double FromMillimetres(double value, UnitType unit)
{
    return QVUnitService::convertUnits(value, Ostrel::Veridane::Common::UT_Millimeter, unit, 1);
}

void FitView(Mavix::Graphics::CameraController* camera)
{
    if (camera != nullptr)
        camera->fitToScene(1.0f, Mavix::Objects::Vector3<double>(0.0, 0.0, 0.0), false);
}

} // namespace

SetScaleUnitsCommand::SetScaleUnitsCommand(EditableMeshVC* controller)
    : SetScaleUnitsCommand(new SetDistanceFlyout(), controller)
{}

SetScaleUnitsCommand::SetScaleUnitsCommand(SetDistanceFlyout* panel, EditableMeshVC* controller)
    : EditFlyoutCommand(
        Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(Kvl::Resource::String::MESH_SET_DISTANCE_WIDGET_TITLE, panel,
                                                          nullptr, true, false, false, true),
        controller),
      m_panel(panel)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_setunits")));
    setText(Kvl::Resource::String::MESH_SET_DISTANCE_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_SET_DISTANCE_TOOLTIP);
    // Direct connections make the answer arrive before the panel's emit returns.
    // onReadyWithDistance and onResetValues rely on this: their fields are filled again by the
    // time they go on.
    connect(this, &SetScaleUnitsCommand::boundsModified, panel, &SetDistanceFlyout::onBoundsModified,
            Qt::DirectConnection);
    connect(this, &SetScaleUnitsCommand::unitsModified, panel, &SetDistanceFlyout::onUnitsModified,
            Qt::DirectConnection);
    // The panel clicked its percentage button in its own constructor, before these connections
    // existed, so that first toggle doesn't arrive here.
    connect(panel, &SetDistanceFlyout::setButtonClicked, this, &SetScaleUnitsCommand::onSetRequested);
    connect(panel, &SetDistanceFlyout::togglePercentage, this, &SetScaleUnitsCommand::onTogglePercentage);
    connect(panel, &SetDistanceFlyout::syncUnits, this, &SetScaleUnitsCommand::onSyncUnits, Qt::DirectConnection);
    connect(panel, &SetDistanceFlyout::syncBounds, this, &SetScaleUnitsCommand::onSyncBounds, Qt::DirectConnection);
}

SetScaleUnitsCommand::~SetScaleUnitsCommand()
{
    // A frame that has a parent is deleted by it under Qt's ownership rule; only one without a
    // parent is deleted here.
    if (Kvl::UiBase::FlyoutBase* frame = flyout(); frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

SetDistanceFlyout* SetScaleUnitsCommand::panel() const
{
    return m_panel;
}

double SetScaleUnitsCommand::measuredDistance() const
{
    // In millimetres, from the last time two markers were set; other marker counts leave it alone.
    return m_measuredDistance;
}

Kvl::UiBase::CommandContext SetScaleUnitsCommand::getBeginCommandContext() const
{
    using Kvl::UiBase::CommandState;
    using Kvl::UiBase::State;
    // Starts from the base's context and overwrites only the bounding box entry.
    Kvl::UiBase::CommandContext context = EditFlyoutCommand::getBeginCommandContext();
    context.overwrite(Kvl::UiToolkit::BoundingBoxCommand::className(),
                      CommandState(State(State::Unchanged), State(State::On)));
    return context;
}

void SetScaleUnitsCommand::onSafeBegin()
{
    // The base begins first; then the panel gets the model's true lengths and its unit.
    EditFlyoutCommand::onSafeBegin();
    onSyncBounds(true);
    onSyncUnits();
}

void SetScaleUnitsCommand::onSafeFinalize()
{
    // The tool must not stay on the left button after the command has ended.
    releaseMeasurementTool();
}

void SetScaleUnitsCommand::onSyncUnits()
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr) {
        // Remembered so that modelModified can tell a real change of unit from other changes.
        m_shownUnit = model->getUnit();
        emit unitsModified(m_shownUnit);
    }
}

// With `keep` the typed values are ignored and the model's own lengths are sent. Otherwise the
// typed length scales all three: lengths 10, 20 and 30 with x = 15 give a scale of 1.5 and send
// 15, 30 and 45. The model itself isn't changed.
void SetScaleUnitsCommand::onSyncBounds(bool keep, double x, double y, double z)
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    if (model == nullptr)
        return;
    // The lengths are in the model's present unit, not the one selected in the panel; scaleFactor
    // takes its old extents in that same unit.
    const UnitType unit = model->getUnit();
    const Mavix::Objects::Box<double> box = model->getBoundingBox();
    const double lengths[] = {FromMillimetres(box.xLength(), unit), FromMillimetres(box.yLength(), unit),
                              FromMillimetres(box.zLength(), unit)};
    const double typed[] = {x, y, z};
    // Stays 1 when no typed value is usable, so the true lengths are sent.
    double s = 1.0;
    if (!keep) {
        // One positive value at a time; an axis without extent gives no ratio.
        for (int axis = 0; axis < 3; ++axis)
            if (typed[axis] > 0.0 && lengths[axis] > 0.0)
                s *= typed[axis] / lengths[axis];
    }
    emit boundsModified(s * lengths[0], s * lengths[1], s * lengths[2]);
}

void SetScaleUnitsCommand::onTogglePercentage(bool percentage)
{
    if (percentage) {
        releaseMeasurementTool();
        return;
    }
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    // The panel emits this on each show, so it can arrive when the command isn't active or has no
    // view; no tool is pushed then.
    if (controller == nullptr || getView() == nullptr || !isActive())
        return;
    // Value mode can be announced twice in a row; releasing first keeps a second tool from piling
    // up on the button.
    releaseMeasurementTool();
    m_measurementTool = std::make_shared<Kvl::UiToolkit::MeasurementTool>(getView());
    controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, m_measurementTool);
    // Measurements go through onMeasurement, not straight to the panel, because the distance has
    // to be stored and converted on the way.
    safeConnect(m_measurementTool.get(), SIGNAL(markersAndDistance(int, qreal)), this, SLOT(onMeasurement(int, qreal)));
    if (m_panel)
        safeConnect(this, SIGNAL(measurementModified(int, qreal)), m_panel, SLOT(onReadyWithDistance(int, qreal)));
}

void SetScaleUnitsCommand::releaseMeasurementTool()
{
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    // popTool is called only while our tool is the one the left button reports; a tool put there
    // by another command is left in place.
    if (m_measurementTool && controller != nullptr
        && controller->getTool(Kvl::UiBase::EToolActivationButton_Left) == m_measurementTool)
        (void)controller->popTool(Kvl::UiBase::EToolActivationButton_Left);
    // Our reference is dropped even when nothing was popped, so the member never keeps a tool from
    // an earlier mode.
    m_measurementTool.reset();
}

void SetScaleUnitsCommand::onMeasurement(int markers, qreal distance)
{
    if (markers == 2) {
        // The unconverted distance is stored, so a later change of the selected unit doesn't
        // affect it. 50 measured with centimetres selected is stored as 50 and shown as 5.
        m_measuredDistance = distance;
        emit measurementModified(markers, m_panel ? FromMillimetres(distance, m_panel->selectedUnit()) : distance);
        return;
    }
    // Any other count passes the distance on as it is; the panel doesn't show it and only switches
    // back to the axis fields.
    emit measurementModified(markers, distance);
}

void SetScaleUnitsCommand::showMessage(const QString& text)
{
    if (Kvl::UiToolkit::MeshViewController* controller = getViewController())
        controller->showNotification(text, Kvl::UiBase::ENotificationFadeOption_FadeInFadeOut, kMessageInterval, false);
}

// Checks everything that can be refused before the run starts, so a refusal shows a message and
// leaves the model and the stored values as they were.
bool SetScaleUnitsCommand::onSetRequested()
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    if (model == nullptr || !m_panel) {
        showMessage(Kvl::Resource::String::MESH_SET_DISTANCE_REFUSED_TEXT);
        return false;
    }
    const UnitType oldUnit = model->getUnit();
    const UnitType newUnit = m_panel->selectedUnit();
    const Mavix::Objects::Box<double> box = model->getBoundingBox();
    // Old units in one new unit: from millimetres to centimetres this is 10. At 100 percent the
    // factor is then 10, so a length read as 25 mm becomes 25 cm.
    const double ratio = QVUnitService::convertUnits(1.0, newUnit, oldUnit, 1);
    double factor = 1.0;
    // All four lengths are given in the old unit; scaleFactor itself applies the ratio to the new
    // one.
    if (!m_panel->scaleFactor(FromMillimetres(box.xLength(), oldUnit), FromMillimetres(box.yLength(), oldUnit),
                              FromMillimetres(box.zLength(), oldUnit), FromMillimetres(m_measuredDistance, oldUnit),
                              ratio, factor)) {
        showMessage(Kvl::Resource::String::MESH_SET_DISTANCE_REFUSED_TEXT);
        return false;
    }
    // Both must be stored before onExecute, because the run takes its unit and factor from here
    // and not from the panel.
    m_newUnit = newUnit;
    m_factor = factor;
    return onExecute();
}

bool SetScaleUnitsCommand::onExecuteAsync(bool)
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    ModelSetup before;
    // The state is captured before the first change. Record compares against it after the unit and
    // the scale are both set, so what they alter in ModelSetup becomes a single undo step.
    if (model == nullptr || !ModelSetupStep::Capture(scene, before)) {
        setEndMessage(Kvl::Resource::String::MESH_SET_DISTANCE_REFUSED_TEXT);
        return false;
    }
    // While this is set, modelModified returns at once, so the panel isn't refreshed between the
    // new unit and the new scale.
    m_busy = true;
    model->setUnit(m_newUnit);
    // A factor of exactly 1 leaves just the change of unit.
    if (m_factor != 1.0)
        model->scale(float(m_factor));
    (void)ModelSetupStep::Record(scene, before);
    m_busy = false;
    setEndMessage(Kvl::Resource::String::MESH_SET_DISTANCE_FINISH_INDICATOR);
    // The camera and the panel belong to the main thread; the panel closes
    // once this run is over, so that contexts are popped in order.
    QPointer<Kvl::UiBase::FlyoutBase> frame = flyout();
    // Both pointers are guarded because the command or the frame may be destroyed before the main
    // thread gets to the block; each is tested on its own there.
    QPointer<SetScaleUnitsCommand> self(this);
    (void)Mavix::Core::dispatchAsync(
        [frame, self] {
            if (self)
                FitView(self->getCameraController());
            if (frame)
                frame->CloseMe();
        },
        Mavix::Core::eQoSMain);
    // Reports the model change as done; the view fit and the closing of the panel may still be
    // waiting on the main thread.
    return true;
}

void SetScaleUnitsCommand::onReset()
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    ModelSetup before;
    if (Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
        model != nullptr && ModelSetupStep::Capture(scene, before)) {
        // m_busy isn't set here, so a change notification from the reset can refresh the panel's
        // lengths and unit.
        model->reset();
        (void)ModelSetupStep::Record(scene, before);
    }
    // The view and the markers are reset even when there is no model.
    FitView(getCameraController());
    if (m_measurementTool)
        m_measurementTool->ResetTool();
}

bool SetScaleUnitsCommand::keyRelease(QKeyEvent* event)
{
    // Escape resets the model and is reported as handled; other keys and a null event are passed
    // on with false.
    if (event == nullptr || event->key() != Qt::Key_Escape)
        return false;
    onReset();
    return true;
}

void SetScaleUnitsCommand::modelModified(Mavix::Graphics::QvmScene*, Hwx::Graphics::QVMRenderNode*)
{
    // Changes made by this command's own run are skipped; other changes to the model refresh the
    // panel.
    if (m_busy)
        return;
    // Replaces the texts in the axis fields with the model's actual lengths, including a length
    // the user has typed.
    onSyncBounds(true);
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    // The unit is sent again only if it really changed. Sending it each time would set the list
    // back to the model's unit and lose a choice the user hasn't applied yet.
    if (model != nullptr && model->getUnit() != m_shownUnit)
        onSyncUnits();
}

} // namespace Kvl::AppEdit
