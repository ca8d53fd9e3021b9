/*
 * Keeps an ordered set of child commands acting as one command, with an optional button that
 * mirrors the group's state. Children enter through adoptChild, which records them in the bag, the
 * rank map and the action group and then connects their signals. From then on state flows upward:
 * a child's signals set the group's checked and enabled state, and through it the button's.
 * Lookups, observers and attached names flow downward, recursing where a child is itself a group.
 * Removal undoes each step of adoption.
 */
#include "ui_base/command/CommandGroup.h"

#include "ui_base/button/ToolButtonWithButtonMenu.h"
#include "ui_base/command/CommandBag.h"
#include "ui_base/command/CommandGroupPrivate.h"
#include "ui_base/toolbar/ToolBar.h"
#include "ui_base/toolkit/QtUiToolkit.h"

#include <QActionGroup>
#include <QIcon>

namespace Kvl::UiBase {

namespace {

using CommandBroadcaster = Mavix::Core::Broadcaster<CommandStateProtocol>;

// Null for a plain command as well as for a null pointer, so callers test the result once.
CommandGroup* asGroup(CommandBase* command)
{
    return qobject_cast<CommandGroup*>(command);
}

State flag(bool value)
{
    return value ? State::On : State::Off;
}

} // namespace

CommandGroup::CommandGroup(const QString& iconName, const QString& toolTip, const QString& objectName)
    : CommandBase(nullptr), d(std::make_unique<CommandGroupPrivate>())
{
    if (!iconName.isEmpty())
        setIcon(QtUiToolkit::Instance().CreateIcon(iconName));
    setToolTip(toolTip);
    setObjectName(objectName);
    setExecutionQoS(Mavix::Core::eQoSMain);
    d->grid = true;
    d->gridSize = 2;
    setAttached(false);
    setCheckable(true);
    // A QActionGroup is exclusive by default, which is what makes checkable children switch each
    // other off.
    d->actionGroup = new QActionGroup(this);
}

// The record goes first: the bag releases the children, each of which leaves
// the action group, which the Qt parent still holds at that moment.
CommandGroup::~CommandGroup() = default;

QString CommandGroup::className()
{
    return QString::fromLatin1(staticMetaObject.className());
}

CommandGroup* CommandGroup::WrapSingleCmdIntoVirtualCmdGroup(CommandBase* command, int rank, const QString& name,
                                                             const QString& baseGroupName)
{
    // The name becomes the object name, so the wrapper can be found again through
    // getCommandGroup(name).
    auto* group = new CommandGroup(QString(), QString(), name);
    group->setBaseGroupName(baseGroupName);
    group->setVirtualGroup(true);
    if (command != nullptr) {
        command->setBaseGroupName(baseGroupName);
        group->addCommand(command, rank);
    }
    return group;
}

// Built from the object name at each call, while ranks are stored under the id a child had when it
// was added. Renaming a child group afterwards leaves its rank under the old id.
QString CommandGroup::commandId() const
{
    return className() + objectName();
}

void CommandGroup::setCommandState(const CommandState& state)
{
    CommandBase::setCommandState(state);
    // An Unchanged enabled part leaves the children as they are, like it
    // leaves the group itself.
    if (state.enabled == State::Unchanged)
        return;
    const bool enable = state.enabled == State::On;
    // Works on a copy because each change runs onChildChanged and other handlers, which could
    // alter the bag. When two enabled children are switched off, the first change still finds the
    // second one enabled and enables the group again; the second change then leaves it disabled.
    const CommandBag children = d->bag;
    for (const CommandBagEntry& entry : children)
        entry.second->QAction::setEnabled(enable);
}

bool CommandGroup::hasCommand(const QString& id) const
{
    if (commandId() == id)
        return true;
    for (const CommandBagEntry& entry : d->bag) {
        if (entry.second->hasCommand(id))
            return true;
    }
    return false;
}

CommandBase* CommandGroup::getCommand(const QString& id)
{
    if (commandId() == id)
        return this;
    for (const CommandBagEntry& entry : d->bag) {
        if (CommandBase* found = entry.second->getCommand(id))
            return found;
    }
    return nullptr;
}

ToolButton* CommandGroup::toolButton() const
{
    return d->toolButton.data();
}

void CommandGroup::setToolButton(ToolButton* button)
{
    d->toolButton = button;
    if (button == nullptr)
        return;
    button->SetHideMenuWhenUnchecked(true);
    // Copied once, at this call: a later setCheckable on the group has to be followed by another
    // setToolButton to reach the button.
    button->setCheckable(isCheckable());
}

void CommandGroup::addAttachedCommandGroupName(const QString& name)
{
    for (const CommandBagEntry& entry : d->bag)
        entry.second->addAttachedCommandGroupName(name);
}

void CommandGroup::removeAttachedCommandGroupName(const QString& name)
{
    for (const CommandBagEntry& entry : d->bag)
        entry.second->removeAttachedCommandGroupName(name);
}

// A child that is a group runs this same override, so one call on the outermost group covers the
// whole tree.
void CommandGroup::addObserver(CommandStateProtocol* observer)
{
    CommandBroadcaster::addObserver(observer);
    for (const CommandBagEntry& entry : d->bag)
        entry.second->addObserver(observer);
}

void CommandGroup::addObserver(std::shared_ptr<CommandStateProtocol> observer, bool /*async*/)
{
    // Always synchronous: the group's observers hear its children on the
    // thread that runs them, like the group does through its direct relays.
    CommandBroadcaster::addObserver(observer, false);
    for (const CommandBagEntry& entry : d->bag)
        entry.second->addObserver(observer, false);
}

void CommandGroup::removeObserver(CommandStateProtocol* observer)
{
    CommandBroadcaster::removeObserver(observer);
    for (const CommandBagEntry& entry : d->bag)
        entry.second->removeObserver(observer);
}

void CommandGroup::removeObserver(std::shared_ptr<CommandStateProtocol> observer)
{
    CommandBroadcaster::removeObserver(observer);
    for (const CommandBagEntry& entry : d->bag)
        entry.second->removeObserver(observer);
}

const CommandBag& CommandGroup::commandBag() const
{
    return d->bag;
}

CommandBag& CommandGroup::commandBag()
{
    return d->bag;
}

CommandBase* CommandGroup::addCommand(std::shared_ptr<CommandBase> command, int rank)
{
    if (!command || !adoptChild(command, rank))
        return nullptr;
    return command.get();
}

CommandBase* CommandGroup::addCommand(CommandBase* command, int rank)
{
    // Refused before any ownership is started, so the caller keeps the command.
    if (command == nullptr || d->bag.hasCommand(command->commandId()))
        return nullptr;
    return addCommand(command->Mavix::Objects::SharedObject<CommandBase>::shared_from_this(), rank);
}

// The single way in for a child, shared by addCommand and absorbCommandGroup. A duplicate id is
// refused before anything is recorded, so a false result leaves the ranks, the action group and
// the connections untouched.
bool CommandGroup::adoptChild(const std::shared_ptr<CommandBase>& child, int rank)
{
    const QString id = child->commandId();
    if (d->bag.hasCommand(id) || !d->bag.addCommand(child))
        return false;
    d->ranks.insert(id, rank);
    // An action belongs to one QActionGroup at a time, so an absorbed child leaves the other
    // group's here.
    d->actionGroup->addAction(child.get());
    if (d->toolButton && isCheckable())
        d->toolButton->setIcon(child->icon());
    // Connected after joining the action group, so that signals raised by the joining do not run
    // this group's slots.
    connectChild(child.get());
    child->setCommandGroup(this);
    return true;
}

// Direct connections finish the group's slots before the child's emit returns. FlyoutCommand, for
// one, emits toBeToggled before it begins, so groups listening through childToBeTriggered have
// reacted by the time its panel opens.
void CommandGroup::connectChild(CommandBase* child)
{
    connect(child, &CommandBase::toBeTriggered, this, &CommandGroup::onChildToBeTriggered, Qt::DirectConnection);
    connect(child, &CommandBase::toBeToggled, this, &CommandGroup::onChildToBeTriggered, Qt::DirectConnection);
    connect(child, &QAction::triggered, this, &CommandGroup::onChildTriggered, Qt::DirectConnection);
    connect(child, &QAction::toggled, this, &CommandGroup::onChildTriggered, Qt::DirectConnection);
    connect(child, &QAction::changed, this, &CommandGroup::onChildChanged, Qt::DirectConnection);
}

// Has to name the same pairs as connectChild; a pair missing here would keep a removed child
// driving this group.
void CommandGroup::disconnectChild(CommandBase* child)
{
    disconnect(child, &CommandBase::toBeTriggered, this, &CommandGroup::onChildToBeTriggered);
    disconnect(child, &CommandBase::toBeToggled, this, &CommandGroup::onChildToBeTriggered);
    disconnect(child, &QAction::triggered, this, &CommandGroup::onChildTriggered);
    disconnect(child, &QAction::toggled, this, &CommandGroup::onChildTriggered);
    disconnect(child, &QAction::changed, this, &CommandGroup::onChildChanged);
}

void CommandGroup::removeCommand(const QString& id)
{
    int position = 0;
    CommandBase* child = d->bag.getCommand(id, position);
    if (child == nullptr) {
        // Not a direct child, so the first sub-group containing the id removes it. Each level then
        // drops a sub-group left empty: if G1 holds only G2 and G2 holds only X, removing X takes
        // G2 out of G1 and G1 out of this group. The loop must end after that, as the erase
        // invalidates its iterator.
        for (const CommandBagEntry& entry : d->bag) {
            CommandGroup* group = asGroup(entry.second.get());
            if (group == nullptr || !group->hasCommand(id))
                continue;
            group->removeCommand(id);
            if (group->commandBag().empty())
                removeCommand(entry.first);
            return;
        }
        return;
    }
    // Held until the child is fully detached; it may be its last reference.
    const std::shared_ptr<CommandBase> keepAlive = d->bag.at(static_cast<size_t>(position)).second;
    child->setCommandGroup(nullptr);
    // Done before the child leaves the action group, so that signals raised by the leaving are not
    // relayed.
    disconnectChild(child);
    d->actionGroup->removeAction(child);
    // Must precede the erase: id may refer to the key inside the bag entry itself, as in the
    // recursive call above.
    d->ranks.remove(id);
    d->bag.erase(d->bag.begin() + position);
    refreshButtonIcon();
}

// The last child supplies the icon, as in adoptChild: with A, B and C, removing C shows B's. An
// emptied group leaves the button's icon as it was.
void CommandGroup::refreshButtonIcon()
{
    if (d->toolButton && !d->bag.empty())
        d->toolButton->setIcon(d->bag.back().second->icon());
}

CommandGroup* CommandGroup::getCommandGroup(const QString& name)
{
    const QString key = className() + name;
    for (const CommandBagEntry& entry : d->bag) {
        if (CommandGroup* group = asGroup(entry.second->getCommand(key)))
            return group;
    }
    return nullptr;
}

// If this group holds A and G{X}, and the other holds A, G{X, Y} and B, the result is A, G{X, Y}
// and B. Adopted children bring the other group's ranks; those already here keep their own.
void CommandGroup::absorbCommandGroup(CommandGroup* other)
{
    if (other == nullptr || other == this)
        return;
    const CommandBag theirs = other->commandBag();
    for (const CommandBagEntry& entry : theirs) {
        if (CommandBase* mine = d->bag.getCommand(entry.first)) {
            CommandGroup* myGroup = asGroup(mine);
            CommandGroup* theirGroup = asGroup(entry.second.get());
            if (myGroup != nullptr && theirGroup != nullptr)
                myGroup->absorbCommandGroup(theirGroup);
            continue;
        }
        // adoptChild names this group as the child's group, so the former one is put back
        // afterwards. The other group's connections are not cut, so the child drives both groups.
        if (adoptChild(entry.second, other->getCommandRank(entry.first)))
            entry.second->setCommandGroup(other);
    }
    keepAbsorbed(other);
}

void CommandGroup::keepAbsorbed(CommandGroup* other)
{
    // Joins the group's owner, or becomes its first one when it was handed
    // over as a plain pointer (as registration does).
    std::shared_ptr<CommandBase> kept = other->shared_from_this();
    if (!kept)
        return;
    // Absorbing the same group again does not add a second reference.
    for (const std::shared_ptr<CommandBase>& held : d->absorbed) {
        if (held == kept)
            return;
    }
    d->absorbed.push_back(std::move(kept));
}

// Hides QAction's non-virtual setter: a call through a QAction pointer changes the action but not
// the button. The same holds for setChecked.
void CommandGroup::setEnabled(bool enabled)
{
    QAction::setEnabled(enabled);
    if (d->toolButton)
        d->toolButton->setEnabled(enabled);
}

void CommandGroup::setChecked(bool checked)
{
    QAction::setChecked(checked);
    if (d->toolButton)
        d->toolButton->setChecked(checked);
}

int CommandGroup::getCommandRank(const QString& id) const
{
    return d->ranks.value(id, 0);
}

void CommandGroup::setCommandRank(const QString& id, int rank)
{
    d->ranks.insert(id, rank);
}

bool CommandGroup::isVirtualGroup() const
{
    return d->virtualGroup;
}

void CommandGroup::setVirtualGroup(bool isVirtual)
{
    d->virtualGroup = isVirtual;
}

// A nested group counts as one entry: two plain commands and a group of five give four entries,
// this group's included.
CommandContext CommandGroup::commandContext() const
{
    CommandContext context;
    context.overwrite(commandId(), CommandState(flag(isEnabled()), flag(isChecked())));
    for (const CommandBagEntry& entry : d->bag)
        context.overwrite(entry.second->commandId(), entry.second->commandState());
    return context;
}

ToolBar* CommandGroup::toolbar() const
{
    if (d->toolbar)
        return d->toolbar;
    // A nested group's toolbar is its button's menu: when the button's menu
    // was replaced (deleting the old one), the group is on the new one.
    if (auto* button = qobject_cast<ToolButtonWithButtonMenu*>(d->toolButton.data()))
        return button->GetMenu();
    return nullptr;
}

void CommandGroup::setToolbar(ToolBar* toolbar)
{
    d->toolbar = toolbar;
}

bool CommandGroup::isGrid() const
{
    return d->grid;
}

void CommandGroup::setGrid(bool grid)
{
    d->grid = grid;
}

int CommandGroup::gridSize() const
{
    return d->gridSize;
}

void CommandGroup::setGridSize(int size)
{
    d->gridSize = size;
}

QActionGroup* CommandGroup::groupActionGroup() const
{
    return d->actionGroup;
}

// The slot is matched by its text at run time, so a misspelt signature fails with a Qt warning
// instead of a compile error. Connecting twice runs the slot twice.
void CommandGroup::listenToTrigger(CommandGroup* other, const char* slot)
{
    if (other == nullptr || slot == nullptr)
        return;
    connect(other, SIGNAL(childToBeTriggered(bool)), this, slot, Qt::DirectConnection);
}

bool CommandGroup::onExecute(bool checked)
{
    return onExecuteAsync(checked);
}

bool CommandGroup::onExecuteAsync(bool /*checked*/)
{
    return true;
}

// Takes a bool only so that it can be connected to childToBeTriggered(bool).
void CommandGroup::uncheckChildren(bool /*unused*/)
{
    const CommandBag children = d->bag;
    for (const CommandBagEntry& entry : children) {
        // An exclusive QActionGroup does not let a trigger switch its checked action off, but
        // toggle() does.
        if (entry.second->isCheckable() && entry.second->isChecked())
            entry.second->toggle();
    }
    if (isCheckable() && isChecked())
        setChecked(false);
}

// When an exclusive group switches from A to B, A reports false before B reports true, so the
// group ends up checked.
void CommandGroup::onChildTriggered(bool checked)
{
    if (isCheckable())
        setChecked(checked);
}

// Switching off is not announced, so other groups keep their checked child.
void CommandGroup::onChildToBeTriggered(bool checked)
{
    if (checked)
        emit childToBeTriggered(true);
}

// Runs on any property change of a child, not just its enabled flag, and replaces a value set
// directly on the group. With A disabled and B enabled the group is enabled. In a nested group the
// change passes on to the parent the same way.
void CommandGroup::onChildChanged()
{
    bool anyEnabled = false;
    for (const CommandBagEntry& entry : d->bag)
        anyEnabled = anyEnabled || entry.second->isEnabled();
    setEnabled(anyEnabled);
}

} // namespace Kvl::UiBase
