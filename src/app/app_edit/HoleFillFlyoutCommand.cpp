/*
 * Fills the holes touched by a brushed boundary selection. While the command is active, each
 * selection change updates the fill buttons and, if the panel is visible, the list of holes. A
 * click on a fill button comes back as a signal, its fill type is stored, and onExecuteAsync runs
 * the tool on the selection taken at that moment. Finalizing clears the selection and removes the
 * brush.
 */
#include "HoleFillFlyoutCommand.h"

#include "GraphicsSystem.h"
#include "HoleFillFlyout.h"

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

namespace Kvl::AppEdit {

namespace {

constexpr double kBoundaryBrushSize = 2.0;

} // namespace

HoleFillFlyoutCommand::HoleFillFlyoutCommand(EditableMeshVC* controller)
    : HoleFillFlyoutCommand(new HoleFillFlyout(), controller)
{}

// Takes the panel as an argument because the base needs a flyout built around it before m_panel
// can be initialised.
HoleFillFlyoutCommand::HoleFillFlyoutCommand(HoleFillFlyout* panel, EditableMeshVC* controller)
    : EditSelectionFlyoutCommand(
        Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(Kvl::Resource::String::MESH_FILL_OPTION_FLYOUT_TITLE, panel,
                                                          nullptr, true, false, false, false),
        controller),
      m_panel(panel)
{
    setObjectName(QStringLiteral("hole fill"));
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_smoothfill")));
    setText(Kvl::Resource::String::MESH_FILL_OPTION_SMOOTH_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::MESH_FILL_TOOLTIP);
    setExecutionQoS(Mavix::Core::eQoSBackground);
    enableExecutionNotification(true);
    connect(panel, &HoleFillFlyout::FlatFill, this, &HoleFillFlyoutCommand::onFlatFill);
    connect(panel, &HoleFillFlyout::SmoothFill, this, &HoleFillFlyoutCommand::onSmoothFill);
}

HoleFillFlyoutCommand::~HoleFillFlyoutCommand()
{
    // Only a frame without a Qt parent is deleted here; otherwise the parent owns it.
    if (Kvl::UiBase::FlyoutBase* frame = flyout(); frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

HoleFillFlyout* HoleFillFlyoutCommand::panel() const
{
    return m_panel;
}

void HoleFillFlyoutCommand::onFlatFill()
{
    fill(Mavix::Graphics::eFillFlat);
}

void HoleFillFlyoutCommand::onSmoothFill()
{
    fill(Mavix::Graphics::eFillSmooth);
}

void HoleFillFlyoutCommand::fill(Mavix::Graphics::EQvmFillType mode)
{
    // onExecuteAsync picks the fill type up from this member, so the assignment has to come before
    // the execution starts.
    m_fillMode = mode;
    (void)onExecute(false);
}

bool HoleFillFlyoutCommand::onExecuteAsync(bool)
{
    // Keeps the set alive until the tool has returned, as the tool is given only a raw pointer.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> selection = takeSelection();
    const int32_t status =
        GraphicsSystem::RunFillTool(getView(), Mavix::Graphics::EQvmToolKind::HoleFill, m_fillMode, selection.get());
    const bool succeeded = GraphicsSystem::Succeeded(status);
    // The empty text on success removes the message of an earlier failed fill.
    setEndMessage(succeeded ? QString() : QString(Kvl::Resource::String::MESH_FILL_OPERATION_FAIL_INDICATOR));
    return succeeded;
}

Kvl::UiBase::CommandContext HoleFillFlyoutCommand::getBeginCommandContext() const
{
    using Kvl::UiBase::State;
    Kvl::UiBase::CommandContext context = EditSelectionFlyoutCommand::getBeginCommandContext();
    // Checks the wireframe display on top of the base context and leaves its enabled state
    // unchanged.
    context.overwrite(Kvl::UiToolkit::SolidWithWireframeDisplayModeCommand::className(),
                      Kvl::UiBase::CommandState(State(State::Unchanged), State(State::On)));
    return context;
}

void HoleFillFlyoutCommand::onSafeBegin()
{
    EditSelectionFlyoutCommand::onSafeBegin();
    // Without a main model the begin stops after the base part: buttons, hole list, selection
    // modes and brush are not touched.
    Mavix::Graphics::QvmScene* scene = getScene3D();
    if (scene == nullptr || scene->getMainModel() == nullptr)
        return;
    if (m_panel)
        m_panel->setFillEnabled(hasSelection());
    refreshHoles();
    switchSelectionModesOff();
    pushBrush(Mavix::Graphics::eBrushBoundary, kBoundaryBrushSize);
}

void HoleFillFlyoutCommand::onSafeFinalize()
{
    // A missing selection manager skips only the clearing; the brush is removed in either case.
    if (Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager())
        selection->clearSelection();
    removeBrush();
}

void HoleFillFlyoutCommand::selectionModified(Mavix::Graphics::QvmSelectionManager*, bool hasSelection)
{
    // The panel is held by a QPointer, which turns null once the panel is destroyed, so a late
    // notification ends here.
    if (!m_panel)
        return;
    m_panel->setFillEnabled(hasSelection);
    // Collecting holes walks every selected model, so it is skipped while the panel is hidden;
    // onSafeBegin rebuilds the list the next time the command begins.
    if (flyout() != nullptr && flyout()->isVisible())
        refreshHoles();
}

// Rebuilds the whole list, one entry per hole holding its size, model after model. Two models with
// hole sizes 12 and 8, and 30, give 12, 8, 30.
void HoleFillFlyoutCommand::refreshHoles()
{
    std::vector<size_t> holes;
    Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager();
    if (selection != nullptr && selection->hasSelection())
        if (Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> set = selection->getSelectionSet())
            for (const Hwx::Graphics::ARenderNode* model : set->models())
                for (size_t edges : set->holeSizes(model))
                    holes.push_back(edges);
    // Also reached with an empty list when nothing is selected, so that entries of the previous
    // selection disappear.
    if (m_panel)
        m_panel->setHoles(holes);
}

} // namespace Kvl::AppEdit
