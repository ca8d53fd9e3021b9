#pragma once

#include "kvl_ui_base_export.h"

#include <Mavix/Core/Broadcaster.h>
#include <Mavix/Core/EQualityOfService.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/CommandStateProtocol.h>
#include <ui_base/command/SharedObject.h>

#include <QAction>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

// Gives a command class its id: its fully qualified Qt class name. Place it
// after Q_OBJECT; it leaves the class declaration in public access.
#define COMMAND_ID                                                                                                     \
public:                                                                                                                \
    static QString className()                                                                                         \
    {                                                                                                                  \
        return QString::fromLatin1(staticMetaObject.className());                                                      \
    }                                                                                                                  \
    QString commandId() const override                                                                                 \
    {                                                                                                                  \
        return className();                                                                                            \
    }

namespace Kvl::UiBase {

class BaseView;
class CmdsViewController;
class CommandGroup;
class ToolButton;
class CommandBasePrivate;

// The base of every user command: a Qt action with a string id and tags, whose
// enabled and checked flags the framework switches as one CommandState, and
// whose work (onExecuteAsync) runs inline or on a kernel worker queue. Its
// observers hear of its interactive phases and of every execution.
class KVL_UI_BASE_EXPORT CommandBase : public QAction,
                                       public Mavix::Objects::SharedObject<CommandBase>,
                                       public Mavix::Core::Broadcaster<CommandStateProtocol> {
    Q_OBJECT
    Q_PROPERTY(Kvl::UiBase::CommandState state READ commandState WRITE setCommandState)

public:
    // Index of an execution notification text.
    enum ENotification : std::int32_t { ExecutionBegin = 0, ExecutionEnd = 1 };
    Q_ENUM(ENotification)

    ~CommandBase() override;

    CommandBase(const CommandBase&) = delete;
    CommandBase& operator=(const CommandBase&) = delete;

    virtual QString commandId() const = 0;
    // Does nothing: a command's Qt parent is never changed through the command
    // interface (its owners are its bags, not Qt parents).
    virtual void setParent(QObject* parent);

    // True when a tag of commandTags equals the tag ignoring case.
    virtual bool hasTag(const QString& tag) const;
    virtual QStringList commandTags() const;

    // {On, Off}: what the default context gives.
    virtual CommandState defaultCommandState() const;
    // The action's flags, each On or Off.
    virtual CommandState commandState() const;
    // Sets the flags that are not Unchanged and differ; the checked flag only on
    // a checkable action. A changed checked flag executes the command.
    virtual void setCommandState(const CommandState& state);

    virtual void setViewController(CmdsViewController* controller);

    virtual Mavix::Core::EQualityOfService executionQoS() const;
    virtual void setExecutionQoS(Mavix::Core::EQualityOfService qos);

    virtual bool isExecutionNotificationEnabled() const;
    virtual void enableExecutionNotification(bool enable);
    // Empty when the text was never set.
    virtual QString getExecutionNotificationMessage(ENotification which) const;
    virtual void setExecutionNotificationMessage(ENotification which, const QString& text);

    // The command's work; runs on a kernel worker unless executionQoS is 0.
    virtual bool onExecuteAsync(bool checked) = 0;

    // Exact, case-sensitive comparison with commandId.
    virtual bool hasCommand(const QString& id) const;
    virtual CommandBase* getCommand(const QString& id);

    virtual CommandGroup* commandGroup() const;
    virtual void setCommandGroup(CommandGroup* group);

    // Guarded: null once the button is destroyed.
    virtual ToolButton* toolButton() const;
    virtual void setToolButton(ToolButton* button);

    virtual QString baseGroupName() const;
    virtual void setBaseGroupName(const QString& name);

    // A mark for the code that builds groups; only stored.
    virtual bool isAttached() const;
    virtual void setAttached(bool attached);

    // Names of the groups the command is attached to, without duplicates.
    virtual void addAttachedCommandGroupName(const QString& name);
    virtual void removeAttachedCommandGroupName(const QString& name);
    virtual QStringList attachedCommandGroupNames() const;
    virtual QStringList& attachedCommandGroupName() const;

    CmdsViewController* getViewController() const;
    // The controller's view; null without a controller.
    BaseView* getView() const;
    // Has the toolkit rebuild this action's icon for the size.
    void updateIconSize(const QSize& size);

public slots:
    // Runs the command: announces and traces the execution and runs the work
    // inline (eQoSMain) or on the kernel queue of executionQoS with
    // the execution context pushed meanwhile. Inline: the work's result. Queued:
    // whether the kernel accepted the work.
    virtual bool onExecute(bool checked = false);

signals:
    // Emitted just before an execution that a toggle or a trigger starts.
    void toBeToggled(bool checked);
    void toBeTriggered(bool checked);

protected:
    explicit CommandBase(CmdsViewController* controller = nullptr);

    // Applied to the controller's commands while a queued execution runs;
    // empty by default (nothing pushed).
    virtual CommandContext getExecutionCommandContext() const;

protected slots:
    // Entry of actions that are not checkable.
    virtual void onTriggered(bool checked);
    // Entry of checkable actions.
    virtual void onToggled(bool checked);

private:
    // Records the profiler waypoint of the beginning or the end of an execution.
    void traceExecution(bool checked, bool beginning) const;
    bool executeInline(bool checked);
    bool executeQueued(bool checked);

    std::unique_ptr<CommandBasePrivate> d;
};

} // namespace Kvl::UiBase
