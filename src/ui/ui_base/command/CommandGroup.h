#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/command/CommandBase.h>

#include <QString>

#include <memory>

class QActionGroup;

namespace Kvl::UiBase {

class CommandBag;
class ToolBar;
class ToolButton;
class CommandGroupPrivate;

// A command that holds other commands, its children, in the order they were
// added (each with a rank for the tool bars). Its checkable children are
// mutually exclusive; it is checked after the child last switched and enabled
// while any child is. It announces that a child is about to be switched on
// (childToBeTriggered), so that other groups can uncheck theirs first. Its id
// is its class name followed by its object name. A virtual group shows its
// children as buttons of their own and has no button itself.
class KVL_UI_BASE_EXPORT CommandGroup : public CommandBase {
    Q_OBJECT

public:
    explicit CommandGroup(const QString& iconName = QString(), const QString& toolTip = QString(),
                          const QString& objectName = QString());
    ~CommandGroup() override;

    // "Kvl::UiBase::CommandGroup".
    static QString className();
    // A new virtual group, named name, owning the command under the rank; both
    // carry the base group name. The caller owns the group.
    static CommandGroup* WrapSingleCmdIntoVirtualCmdGroup(CommandBase* command, int rank, const QString& name,
                                                          const QString& baseGroupName);

    QString commandId() const override;
    // The group's own state; then every child's action is enabled or disabled
    // when the state's enabled part is On or Off (Unchanged leaves them alone).
    void setCommandState(const CommandState& state) override;
    // For the group's own id or any command at any depth below it.
    bool hasCommand(const QString& id) const override;
    // The group for its own id, else the first match depth-first in child order.
    CommandBase* getCommand(const QString& id) override;
    ToolButton* toolButton() const override;
    // Also makes the button hide its menu when unchecked and checkable like the group.
    void setToolButton(ToolButton* button) override;
    // Passed on to every child (recursively); the group's own list stays.
    void addAttachedCommandGroupName(const QString& name) override;
    void removeAttachedCommandGroupName(const QString& name) override;

    // Apply to the group and to each current child (recursively). Shared
    // observers are always registered as synchronous ones.
    void addObserver(CommandStateProtocol* observer) override;
    void addObserver(std::shared_ptr<CommandStateProtocol> observer, bool async) override;
    void removeObserver(CommandStateProtocol* observer) override;
    void removeObserver(std::shared_ptr<CommandStateProtocol> observer) override;

    virtual const CommandBag& commandBag() const;
    virtual CommandBag& commandBag();

    // The child, or null (nothing changed) when a child with its id exists.
    virtual CommandBase* addCommand(std::shared_ptr<CommandBase> command, int rank);
    // Joins the command's ownership, or becomes its first owner. A refused
    // command is not destroyed.
    virtual CommandBase* addCommand(CommandBase* command, int rank);
    // Removes the child from this group or from the sub-group that holds it; a
    // sub-group left empty goes too.
    virtual void removeCommand(const QString& id);
    // The first group below this one whose id is className() + name.
    virtual CommandGroup* getCommandGroup(const QString& name);
    // Takes over the other group's children: groups of the same id are merged
    // recursively, plain commands this group already holds are left out. The
    // other group then lives as long as this one: its former children still
    // name it as their group.
    virtual void absorbCommandGroup(CommandGroup* other);

    // The action and the button.
    virtual void setEnabled(bool enabled);
    virtual void setChecked(bool checked);

    // 0 when none is recorded; reading never records.
    virtual int getCommandRank(const QString& id) const;
    virtual void setCommandRank(const QString& id, int rank);

    virtual bool isVirtualGroup() const;
    virtual void setVirtualGroup(bool isVirtual);

    // The group's own entry and its direct children's.
    virtual CommandContext commandContext() const;

    // The toolbar the group's commands are on; for a nested group, its
    // button's menu. Null once that toolbar is gone.
    ToolBar* toolbar() const;
    void setToolbar(ToolBar* toolbar);
    bool isGrid() const;
    void setGrid(bool grid);
    int gridSize() const;
    void setGridSize(int size);
    QActionGroup* groupActionGroup() const;

    // Connects the other group's childToBeTriggered(bool) to slot (a SLOT()
    // signature) of this group, directly.
    void listenToTrigger(CommandGroup* other, const char* slot);

public slots:
    // The group's work, inline, with none of a command's execution steps.
    bool onExecute(bool checked = false) override;
    bool onExecuteAsync(bool checked) override;
    // Unchecks every checked child (each executes with false), then the group.
    virtual void uncheckChildren(bool unused);

signals:
    // A child is about to be switched on.
    void childToBeTriggered(bool checked);

protected slots:
    virtual void onChildTriggered(bool checked);
    virtual void onChildToBeTriggered(bool checked);
    virtual void onChildChanged();

private:
    void connectChild(CommandBase* child);
    void disconnectChild(CommandBase* child);
    // Puts the child in the bag, the action group and the relays; false when refused.
    bool adoptChild(const std::shared_ptr<CommandBase>& child, int rank);
    void refreshButtonIcon();
    void keepAbsorbed(CommandGroup* other);

    std::unique_ptr<CommandGroupPrivate> d;
};

} // namespace Kvl::UiBase
