/*
 * Drives mesh decimation from a panel. A button signal reaches start(), which stores the run's
 * inputs in members before calling onExecute; onExecuteAsync then works from those members, runs
 * the tool and sets the end message. Separately, selection and model notifications keep the
 * panel's mode and face count current while it is visible, and onSafeBegin sets both when the
 * command opens.
 */
#include "DecimateModelCommand.h"

#include "DecimationFlyout.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IDecimationTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Objects/IQVMNode.h>
#include <common_res/String.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>

#include <cmath>

namespace Kvl::AppEdit {

namespace {

// Smallest share that counts as work. On a model of 100,000 faces it would be a tenth of one face.
constexpr double kLeastFraction = 1e-6;

} // namespace

// Delegates so that the panel exists before the base class is constructed: the frame passed to the
// base is built around it, and m_panel has to point to the same object.
DecimateModelCommand::DecimateModelCommand(EditableMeshVC* controller)
    : DecimateModelCommand(new DecimationFlyout(), controller)
{}

DecimateModelCommand::DecimateModelCommand(DecimationFlyout* panel, EditableMeshVC* controller)
    : EditFlyoutCommand(
        Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(Kvl::Resource::String::MESH_DECIMATION_WIDGET_TITLE, panel,
                                                          nullptr, true, false, false, false),
        controller),
      m_panel(panel)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_decimate")));
    setText(Kvl::Resource::String::MESH_DECIMATION_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_DECIMATION_TOOLTIP);
    setExecutionQoS(Mavix::Core::eQoSBackground);
    enableExecutionNotification(true);
    setExecutionNotificationMessage(ExecutionBegin, Kvl::Resource::String::MESH_DECIMATION_OPERATION_START_INDICATOR);
    connect(panel, &DecimationFlyout::LocalDecimate, this, &DecimateModelCommand::onLocalDecimation);
    connect(panel, &DecimationFlyout::GlobalDecimate, this, &DecimateModelCommand::onGlobalDecimation);
}

DecimateModelCommand::~DecimateModelCommand()
{
    // A frame with a parent is left to that parent, which deletes its children; one without a
    // parent has no other owner to rely on and is deleted here.
    if (Kvl::UiBase::FlyoutBase* frame = flyout(); frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

DecimationFlyout* DecimateModelCommand::panel() const
{
    return m_panel;
}

void DecimateModelCommand::onLocalDecimation()
{
    start(false);
}

void DecimateModelCommand::onGlobalDecimation()
{
    start(true);
}

// What the worker needs is read here, on the main thread.
void DecimateModelCommand::start(bool wholeModel)
{
    // If the panel is gone the fraction becomes 0, which onExecuteAsync turns down as nothing to
    // do.
    m_fraction = m_panel ? m_panel->decimationFraction() : 0.0;
    m_keepTextures = m_panel ? m_panel->keepTextures() : true;
    Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager();
    // Stays null for a whole-model run and also when there is no selection manager; in the second
    // case a local run ends with the "nothing to do" message.
    m_selection = !wholeModel && selection != nullptr ? selection->getSelectionSet()
                                                      : Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>();
    (void)onExecute(wholeModel);
}

bool DecimateModelCommand::onExecuteAsync(bool wholeModel)
{
    const QString failure = Kvl::Resource::String::MESH_DECIMATION_OPERATION_FAIL_INDICATOR;
    const QString nothing = Kvl::Resource::String::MESH_DECIMATION_NOTHING_TO_DO_TEXT;
    // The set moves to a local and the member is cleared before any early return, so no outcome
    // leaves the command holding on to an old selection. The local also keeps the set alive while
    // the tool uses the raw pointer.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> selection = m_selection;
    m_selection = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>();
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (scene == nullptr) {
        setEndMessage(failure);
        return false;
    }
    // The comparison is negated so that NaN is turned down too: a fraction of 0.25 goes on, while
    // 0, 1e-7 and NaN stop here. A local run also needs a selection set, since passing null to the
    // tool below stands for the whole model.
    if (!(std::abs(m_fraction) >= kLeastFraction) || (!wholeModel && !selection)) {
        setEndMessage(nothing);
        return false;
    }
    Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController();
    Mavix::Graphics::IDecimationTool* tool = tools != nullptr ? tools->createDecimationTool(scene) : nullptr;
    if (tool == nullptr) {
        setEndMessage(failure);
        return false;
    }
    tool->setPreserveBoundaries(false);
    tool->setReduction(float(m_fraction));
    tool->setKeepTextures(m_keepTextures);
    const int32_t status = tool->Execute(wholeModel ? nullptr : selection.get());
    // Runs after success and failure alike, as nothing returns between creating the tool and this
    // line. The status is a plain integer, so it can still be read once the tool is released.
    tools->releaseTool(tool);
    const bool succeeded = status == Mavix::Graphics::eOpSuccess;
    setEndMessage(succeeded ? QString(Kvl::Resource::String::MESH_DECIMATION_OPERATION_FINISH_INDICATOR) : failure);
    if (succeeded) {
        // Closing the frame is widget work, so it is posted to the main thread. The frame may be
        // destroyed before the posted call runs; the QPointer is then null and the call does
        // nothing.
        QPointer<Kvl::UiBase::FlyoutBase> frame = flyout();
        (void)Mavix::Core::dispatchAsync(
            [frame] {
                if (frame)
                    frame->CloseMe();
            },
            Mavix::Core::eQoSMain);
    }
    return succeeded;
}

// Selection tools stay usable: the panel decimates what is selected.
Kvl::UiBase::CommandContext DecimateModelCommand::getBeginCommandContext() const
{
    using Kvl::UiBase::State;
    Kvl::UiBase::CommandContext context;
    context.overwrite(Kvl::UiToolkit::SolidWithWireframeDisplayModeCommand::className(),
                      Kvl::UiBase::CommandState(State(State::Unchanged), State(State::On)));
    return context;
}

void DecimateModelCommand::onSafeBegin()
{
    // Isolation ends first, even when there is no model, so the selection state and counts below
    // are read after it.
    Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager();
    if (selection != nullptr)
        selection->endIsolation();
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    if (model == nullptr || !m_panel)
        return;
    m_panel->showBestGeometryOption(model->hasTexture());
    // Set without a visibility check, because selectionModified ignores changes while the panel is
    // hidden and this catches up on them.
    m_panel->setSelectionMode(selection != nullptr && selection->hasSelection());
    refreshCounts();
}

// onSafeBegin stores nothing in the command's members, so there is nothing to release here.
void DecimateModelCommand::onSafeFinalize() {}

void DecimateModelCommand::selectionModified(Mavix::Graphics::QvmSelectionManager*, bool hasSelection)
{
    if (!m_panel || !flyout() || !flyout()->isVisible())
        return;
    m_panel->setSelectionMode(hasSelection);
    refreshCounts();
}

// Refreshes the count alone; the panel's selection mode changes only through selectionModified and
// onSafeBegin.
void DecimateModelCommand::modelModified(Mavix::Graphics::QvmScene*, Hwx::Graphics::QVMRenderNode*)
{
    if (m_panel && flyout() && flyout()->isVisible())
        refreshCounts();
}

// The selected faces while something is selected, else the model's.
void DecimateModelCommand::refreshCounts()
{
    Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager();
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    int64_t faces = model != nullptr ? int64_t(model->getFaceCount()) : 0;
    // With 10,000 faces in the model and 200 selected, the panel gets 200. If a selection is
    // reported but its set is null, it gets 0, not the model's count.
    if (selection != nullptr && selection->hasSelection()) {
        Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> set = selection->getSelectionSet();
        faces = set ? int64_t(set->getFaceCount()) : 0;
    }
    // Not checked for null here: each caller tests m_panel first, and a new caller must do the
    // same.
    m_panel->setFaceCount(faces);
}

} // namespace Kvl::AppEdit
