/*
 * One-shot commands that invert, isolate or hide the selection, or end an isolation. The two
 * isolating commands share one onExecuteAsync: updateSelection prepares the selection, a second
 * check finds out whether something is left, and then either restoreSelection runs or the
 * isolation is made. IsolateOutsideCommand changes only those two hooks.
 */
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/selection/SelectionOperationCommands.h>

#include <QKeySequence>

namespace Kvl::UiToolkit {

namespace Str = Kvl::Resource::String;

namespace {

// Common set-up for the constructors. Calling it again replaces each value, which the constructor
// of IsolateOutsideCommand relies on.
void describe(MeshCommand& command, const QString& objectName, const QString& iconName, const QString& text,
              const QString& toolTip, const QKeySequence& shortcut)
{
    command.setObjectName(objectName);
    command.setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(iconName));
    command.setText(text);
    command.setToolTip(toolTip);
    command.setShortcut(shortcut);
    command.setCheckable(false);
}

} // namespace

InvertSelectionCommand::InvertSelectionCommand(MeshViewController* controller) : MeshCommand(controller)
{
    describe(*this, commandId(), QStringLiteral("tp_selinvert"), Str::SELECTION_INVERT_BUTTON_TEXT,
             Str::SELECTION_INVERT_TOOLTIP, QKeySequence());
}

InvertSelectionCommand::~InvertSelectionCommand() = default;

bool InvertSelectionCommand::onExecuteAsync(bool /*unused*/)
{
    Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    // The complement of an empty selection would be the whole mesh, so this case ends before the
    // inversion.
    if (manager == nullptr || !manager->hasSelection())
        return true;
    manager->invertSelection();
    manager->finishSelectionChange();
    return true;
}

IsolateSelectionCommand::IsolateSelectionCommand(MeshViewController* controller) : MeshCommand(controller)
{
    describe(*this, QStringLiteral("isolate selection mode"), QStringLiteral("tp_selisolate"),
             Str::SELECTION_ISOLATE_BUTTON_TEXT, Str::SELECTION_ISOLATE_TOOLTIP, QKeySequence(Qt::Key_I));
}

IsolateSelectionCommand::~IsolateSelectionCommand() = default;

void IsolateSelectionCommand::updateSelection() {}

void IsolateSelectionCommand::restoreSelection() {}

bool IsolateSelectionCommand::onExecuteAsync(bool /*unused*/)
{
    Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    if (manager == nullptr || !manager->hasSelection())
        return true;
    updateSelection();
    // Asked again because updateSelection may have emptied the selection. With 100 of 100 faces
    // selected, the inversion in IsolateOutsideCommand leaves 0, and isolating that would show
    // nothing.
    if (!manager->hasSelection()) {
        restoreSelection();
        return true;
    }
    // Isolation works on the current selection, so clearing has to come second.
    manager->isolateSelection();
    manager->clearSelection();
    return true;
}

IsolateOutsideCommand::IsolateOutsideCommand(MeshViewController* controller) : IsolateSelectionCommand(controller)
{
    describe(*this, QStringLiteral("isolate outside selection mode"), QStringLiteral("tp_selisolateinverse"),
             Str::SELECTION_ISOLATE_OUTSIDE_BUTTON_TEXT, Str::SELECTION_ISOLATE_OUTSIDE_TOOLTIP,
             QKeySequence(Qt::SHIFT | Qt::Key_I));
}

IsolateOutsideCommand::~IsolateOutsideCommand() = default;

void IsolateOutsideCommand::updateSelection()
{
    Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    if (manager == nullptr)
        return;
    // Has to be fetched before the inversion, since restoreSelection hands this set back to the
    // manager.
    m_beforeInversion = manager->getSelectionSet();
    manager->invertSelection();
    manager->finishSelectionChange();
}

// Reached from onExecuteAsync only after updateSelection has run in the same execution and left
// nothing selected.
void IsolateOutsideCommand::restoreSelection()
{
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet> before = std::move(m_beforeInversion);
    if (Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager())
        manager->setSelection(before);
}

EndIsolateCommand::EndIsolateCommand(MeshViewController* controller) : MeshCommand(controller)
{
    describe(*this, QStringLiteral("isolate selection mode"), QStringLiteral("tp_selisolateexit"),
             Str::SELECTION_END_ISOLATE_BUTTON_TEXT, Str::SELECTION_END_ISOLATE_TOOLTIP,
             QKeySequence(Qt::CTRL | Qt::Key_I));
}

EndIsolateCommand::~EndIsolateCommand() = default;

bool EndIsolateCommand::onExecuteAsync(bool /*unused*/)
{
    Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    // Outside an isolation the command leaves the manager alone.
    if (manager != nullptr && manager->isIsolated())
        manager->endIsolation();
    return true;
}

} // namespace Kvl::UiToolkit
