/*
 * Gives selection-based panels their shared parts: Apply follows the selection, a brush can be
 * pushed onto the view's left-button tools, and the selection is taken when the command executes.
 * onExecute stores that selection before the base class starts the run, and takeSelection hands it
 * on. The brush is held both here and by the controller's tools, so each pushBrush needs a
 * removeBrush to take it off again.
 */
#include "EditSelectionFlyoutCommand.h"

#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <app_edit/commands/EditGate.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <common_res/String.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_toolkit/commands/selection/SelectionModeCommands.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/tools/BrushSelection.h>

#include <utility>
#include <vector>

namespace Kvl::AppEdit {

namespace {

constexpr Kvl::UiBase::EToolActivationButton kBrushButton = Kvl::UiBase::EToolActivationButton_Left;

} // namespace

EditSelectionFlyoutCommand::EditSelectionFlyoutCommand(QWidget* flyoutWidget, EditableMeshVC* controller)
    : EditFlyoutCommand(flyoutWidget, controller)
{}

EditSelectionFlyoutCommand::~EditSelectionFlyoutCommand() = default;

QStringList EditSelectionFlyoutCommand::commandTags() const
{
    return EditFlyoutCommand::commandTags() << Kvl::Resource::String::TAG_SELECTION_BASED;
}

void EditSelectionFlyoutCommand::selectionModified(Mavix::Graphics::QvmSelectionManager*, bool hasSelection)
{
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->SetApplyButtonEnabled(hasSelection);
}

Kvl::UiToolkit::BrushSelection* EditSelectionFlyoutCommand::brush() const
{
    return m_brush.get();
}

void EditSelectionFlyoutCommand::onSafeBegin()
{
    EditFlyoutCommand::onSafeBegin();
    // Sets Apply from what is already selected when the panel opens, without waiting for the next
    // selection change.
    selectionModified(getSelectionManager(), hasSelection());
}

bool EditSelectionFlyoutCommand::hasSelection() const
{
    Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    return manager != nullptr && manager->hasSelection();
}

void EditSelectionFlyoutCommand::switchSelectionModesOff()
{
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    if (controller == nullptr)
        return;
    for (const QString& id :
         {Kvl::UiToolkit::AddSelectionCommand::className(), Kvl::UiToolkit::RemoveSelectionCommand::className()}) {
        Kvl::UiBase::CommandBase* mode = controller->findCommand(id);
        // Triggering a checkable command flips it, so only a checked mode is triggered; an
        // unchecked one would be switched on.
        if (mode != nullptr && mode->isCheckable() && mode->isChecked())
            mode->trigger();
    }
}

void EditSelectionFlyoutCommand::pushBrush(Mavix::Graphics::EQvmBrushType type, double size)
{
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    Kvl::UiToolkit::MeshView* view = getView();
    // While a brush is held a second call does nothing, and its type and size are ignored.
    if (controller == nullptr || view == nullptr || m_brush)
        return;
    m_brush = std::make_shared<Kvl::UiToolkit::BrushSelection>(view);
    m_brush->SetBrushType(type);
    m_brush->SetBrushSize(size);
    controller->pushTool(kBrushButton, m_brush);
}

// Takes the tools above the brush off, then the brush, and puts the others
// back in their order; a panel that pushed nothing takes nothing.
void EditSelectionFlyoutCommand::removeBrush()
{
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    // Without a controller there are no tools to search, so only this command's own hold on the
    // brush is dropped.
    if (controller == nullptr || !m_brush) {
        m_brush.reset();
        return;
    }
    std::vector<std::shared_ptr<Kvl::UiBase::InteractiveTool>> above;
    // Example: with the brush lowest, then A, then B on top, the loop pops B and A into `above`
    // and stops at the brush; the reverse walk pushes A, then B, restoring their order. If the
    // brush is no longer there, the loop ends when popTool returns null and everything popped goes
    // back.
    while (std::shared_ptr<Kvl::UiBase::InteractiveTool> top = controller->popTool(kBrushButton)) {
        if (top == m_brush)
            break;
        above.push_back(std::move(top));
    }
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        controller->pushTool(kBrushButton, *it);
    m_brush.reset();
}

bool EditSelectionFlyoutCommand::onExecute(bool checked)
{
    // A refused run must not replace the selection a running one still reads.
    EditableMeshVC* controller = editViewController();
    // While the gate is busy the stored selection stays untouched, and the base class call below
    // still decides what becomes of the request. Without a controller there is no gate to ask, so
    // the selection is taken.
    if (controller == nullptr || !controller->editGate().isBusy()) {
        Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
        m_selection =
            manager != nullptr ? manager->getSelectionSet() : Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>();
    }
    return EditFlyoutCommand::onExecute(checked);
}

Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> EditSelectionFlyoutCommand::takeSelection()
{
    return std::move(m_selection);
}

} // namespace Kvl::AppEdit
