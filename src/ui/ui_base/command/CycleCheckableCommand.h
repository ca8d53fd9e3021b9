#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/command/CommandBase.h>

#include <QKeySequence>
#include <QPointer>
#include <QString>

namespace Kvl::UiBase {

class CmdsViewController;
class CommandGroup;

// A keyboard shortcut that steps through a command group: each time it fires it
// switches on the next enabled child after the checked one, wrapping from the
// last child to the first. The command itself is never checkable and has no
// button; the group is not owned.
class KVL_UI_BASE_EXPORT CycleCheckableCommand : public CommandBase {
    Q_OBJECT

public:
    CycleCheckableCommand(CmdsViewController* controller, const QKeySequence& shortcut, CommandGroup* group);
    ~CycleCheckableCommand() override;

    static QString className();
    // The class name followed by the group's object name.
    QString commandId() const override;

    // Null once the group has been destroyed.
    CommandGroup* group() const;

    // False when there is no group, the group is disabled, or no other enabled
    // child than the checked one exists; else toggles the chosen child.
    bool onExecuteAsync(bool checked) override;

private:
    QPointer<CommandGroup> m_group;
};

} // namespace Kvl::UiBase
