/*
 * Keeps the environment choices exclusive without a shared record of which one is checked: each
 * run asks the controller for the commands carrying the tag and reads their states. A run settles
 * the other choices first and then requests a frame. Unchecking another choice can start that
 * choice's own run, so the rule has to hold when it is re-entered.
 */
#include "EnvironmentCommand.h"

#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QVector>

namespace Kvl::UiToolkit {

using Kvl::UiBase::CommandBase;

EnvironmentCommand::EnvironmentCommand(MeshViewController* controller) : MeshCommand(controller)
{
    // A subclass's overrides are not in force while this constructor runs, so a subclass sets its
    // own name, icon and texts again afterwards.
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_space_nothingness")));
    setText(Kvl::Resource::String::NOTHINGNESS_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::NOTHINGNESS_TOOLTIP);
    setExecutionQoS(Mavix::Core::eQoSMain);
    setCheckable(true);
}

EnvironmentCommand::~EnvironmentCommand() = default;

QStringList EnvironmentCommand::commandTags() const
{
    return MeshCommand::commandTags() << Kvl::Resource::String::TAG_ENVIRONMENT;
}

bool EnvironmentCommand::onExecuteAsync(bool checked)
{
    keepOneChecked(checked);
    redraw();
    return checked;
}

void EnvironmentCommand::redraw() const
{
    if (MeshViewController* controller = getViewController())
        controller->postRender();
}

// The list is the manager's copy: the nested runs that the toggles start
// cannot change what this loop walks over.
void EnvironmentCommand::keepOneChecked(bool checked)
{
    MeshViewController* controller = getViewController();
    if (controller == nullptr)
        return;
    const QVector<CommandBase*> choices = controller->findCommands(Kvl::Resource::String::TAG_ENVIRONMENT);
    // A choice toggled off here runs this method again with false; if it finds this one already
    // checked, it returns from the second loop and leaves "No environment" alone.
    if (checked) {
        for (CommandBase* choice : choices) {
            if (choice == this)
                setChecked(true);
            else if (choice->isChecked())
                choice->toggle();
        }
        return;
    }
    for (const CommandBase* choice : choices) {
        // This choice's own flag is left out, so it does not matter whether it has been cleared
        // yet.
        if (choice != this && choice->isChecked())
            return;
    }
    // Without a registered "No environment" the states stay as they are.
    if (CommandBase* nothing = controller->findCommand(className()))
        nothing->setChecked(true);
}

} // namespace Kvl::UiToolkit
