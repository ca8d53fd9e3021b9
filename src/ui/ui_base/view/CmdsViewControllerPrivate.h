#pragma once

#include <QCursor>
#include <QHash>
#include <QPointer>
#include <QVector>

namespace Kvl::UiBase {

class CommandBase;
class CommandGroup;

class CmdsViewControllerPrivate {
public:
    // Last in, first out: view cursors saved by tool activations and operations.
    QVector<QCursor> savedCursors;

    // Guarded: once a manager has taken a group over, it may release (and so
    // delete) it before the controller goes.
    QPointer<CommandGroup> actionPanelGroup;
    QPointer<CommandGroup> toolPanelGroup;
    QPointer<CommandGroup> dynamicToolPanelGroup;

    // Executions whose beginning pushed the busy cursor, counted per command, so
    // that the end pops exactly what the beginning pushed even when the
    // command's notification setting changed in between.
    QHash<const CommandBase*, int> notifiedExecutions;
};

} // namespace Kvl::UiBase
