/*
 * Shows the workflow's messages through one replaceable function. ShowCreateMessage uses the
 * shower that was set, or the task dialog matching the message's kind when there is none.
 */
#include "CreateMessages.h"

#include <ui_base/dialog/TaskDialog.h>

namespace Kvl::AppCreate {

namespace {

int ShowTaskDialog(QWidget* parent, const CreateMessage& message)
{
    using Kvl::UiBase::TaskDialog;
    switch (message.kind) {
    case EMessageKind::eError:
        return TaskDialog::showErrorMessage(parent, message.title, message.text, message.buttons);
    case EMessageKind::eWarning:
        return TaskDialog::showWarningMessage(parent, message.title, message.text, message.buttons);
    case EMessageKind::eQuestion:
        return TaskDialog::showQuestionMessage(parent, message.title, message.text, message.buttons);
    // Leaves the switch for the plain message below, which names its icon itself.
    case EMessageKind::eInformation: break;
    }
    return TaskDialog::showMessage(parent, message.title, message.text, message.buttons,
                                   Kvl::UiToolkit::EDialogIcon_Information);
}

MessageShower& CurrentShower()
{
    // Made on first use, so it does not depend on the order in which other static objects are
    // built.
    static MessageShower shower;
    return shower;
}

} // namespace

MessageShower SetMessageShower(MessageShower shower)
{
    // Copied before the replacement, so a caller can put the old shower back later.
    MessageShower previous = CurrentShower();
    CurrentShower() = std::move(shower);
    return previous;
}

int ShowCreateMessage(QWidget* parent, const CreateMessage& message)
{
    const MessageShower& shower = CurrentShower();
    return shower ? shower(parent, message) : ShowTaskDialog(parent, message);
}

} // namespace Kvl::AppCreate
