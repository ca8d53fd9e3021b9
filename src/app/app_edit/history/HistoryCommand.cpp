/*
 * Runs one undo or redo step for a derived command, which supplies the step through takeStep() and
 * the remaining count through stepsLeft(). onExecuteAsync() ends isolation, takes the step, and
 * then either clears the selection or decides whether the refusal is worth a message.
 */
#include "HistoryCommand.h"

#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/UndoManager.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <ui_base/command/State.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/meshview/MeshView.h>

namespace Kvl::AppEdit {

namespace {

constexpr int kNotificationMs = 3000;

} // namespace

HistoryCommand::HistoryCommand(EditableMeshVC* controller, const QString& baseGroupName, const QString& icon,
                               const QString& text, const QString& toolTip, QKeySequence::StandardKey shortcut,
                               const QString& failureText)
    : EditCommand(controller), m_failureText(failureText)
{
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(icon));
    setText(text);
    setToolTip(toolTip);
    setShortcuts(shortcut);
    setCheckable(false);
    setBaseGroupName(baseGroupName);
    setExecutionQoS(Mavix::Core::eQoSMain);
    // The general notice is off because onExecuteAsync() shows its own message on failure.
    enableExecutionNotification(false);
    // Starts disabled; the derived commands enable it when a stack change or a pending edit is
    // reported to them.
    setEnabled(false);
}

HistoryCommand::~HistoryCommand() = default;

Kvl::UiBase::CommandState HistoryCommand::defaultCommandState() const
{
    using Kvl::UiBase::State;
    return Kvl::UiBase::CommandState(State(State::Off), State(State::Off));
}

bool HistoryCommand::onExecuteAsync(bool)
{
    Mavix::Graphics::QvmSelectionManager* selection = getSelectionManager();
    if (selection != nullptr)
        selection->endIsolation();
    Kvl::UiToolkit::MeshView* view = getView();
    Mavix::Graphics::QvmScene* scene = view != nullptr ? view->getScene3D() : nullptr;
    if (scene == nullptr)
        return true;
    Mavix::Graphics::UndoManager& manager = *scene->undoManager();
    // The count is read only after a refused step, since the attempt itself can change the stack.
    // If redo() returns false and leaves 0 steps, the result is true with no message; if 2 are
    // left, the user is told and the result is false.
    if (takeStep(manager)) {
        // The selected face indices belong to the mesh before the step.
        if (selection != nullptr)
            selection->clearSelection();
        return true;
    }
    // An empty stack is no failure: the last pending edit, committed first,
    // may have emptied the redo stack.
    if (stepsLeft(manager) == 0)
        return true;
    if (EditableMeshVC* controller = editViewController())
        controller->showNotification(m_failureText, Kvl::UiBase::ENotificationFadeOption_FadeInFadeOut, kNotificationMs,
                                     false);
    return false;
}

} // namespace Kvl::AppEdit
