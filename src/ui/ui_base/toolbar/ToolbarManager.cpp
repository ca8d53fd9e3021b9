/*
 * Keeps a row of extra toolbars beside a main toolbar, one for each command group that has direct
 * commands, and shows or hides them as groups begin and end. Adding a group builds its hidden
 * toolbar; a later announcement finds that toolbar by the group's command id, queues the change
 * and starts a short timer, whose timeout applies the newest state of each toolbar. Visibility
 * changes then update the separator and lay out the row again. An event filter on the main toolbar
 * makes the row follow its geometry and enabled state. The queue of pending changes is guarded by
 * a lock.
 */
#include <ui_base/button/ToolButton.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/toolbar/ToolbarManager.h>
#include <ui_base/toolbar/ToolbarManagerPrivate.h>

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <QWriteLocker>

#include <memory>

namespace Kvl::UiBase {

namespace {

const char* const kHorizontalSeparatorImage = ":/resources/images/sys_hseparator.png";
const char* const kVerticalSeparatorImage = ":/resources/images/sys_vseparator.png";

bool IsShown(const QWidget* widget)
{
    // Not hidden explicitly: the toolbars' own state, whether or not their
    // window is on screen yet.
    return widget && !widget->isHidden();
}

bool ButtonHoldsCommand(const ToolButton* button, const CommandBase* command)
{
    const QList<QAction*> actions = button->actions();
    // The const_cast only satisfies the element type of the list; the command is not changed.
    // Action() is compared separately because it need not be among the widget's actions.
    return actions.contains(const_cast<CommandBase*>(command)) || button->Action() == command;
}

bool ButtonHoldsCommandId(const ToolButton* button, const QString& commandId)
{
    QList<QAction*> actions = button->actions();
    // Action() may add a null entry; qobject_cast turns null, and any action that is not a
    // CommandBase, into null, which the loop skips.
    actions.append(button->Action());
    for (QAction* action : actions) {
        const CommandBase* command = qobject_cast<CommandBase*>(action);
        if (command && command->commandId() == commandId)
            return true;
    }
    return false;
}

} // namespace

const QString ToolbarManager::COMMANDGROUP_PROPERTY = QStringLiteral("CMDGROUP_PROP");
const int ToolbarManager::MAIN_SPACING = 10;
// Quiet time before queued changes apply. A group that begins at 0 ms and ends at 150 ms is
// handled once, at about 350 ms, and only its end counts, so a toolbar that was hidden never
// flashes up.
const int ToolbarManager::ACTION_DELAY_MS = 200;

ToolbarManager::ToolbarManager(ToolBar* mainToolBar) : ToolbarManager(*new ToolbarManagerPrivate, mainToolBar) {}

// Takes ownership of d, which must come from new because the destructor deletes it. The manager
// becomes a sibling of the main toolbar, sharing its parent widget.
ToolbarManager::ToolbarManager(ToolbarManagerPrivate& d, ToolBar* mainToolBar)
    : QObject(mainToolBar ? mainToolBar->parentWidget() : nullptr), d_ptr(&d)
{
    initialize(mainToolBar);
}

ToolbarManager::~ToolbarManager()
{
    if (d_ptr->mainToolBar)
        d_ptr->mainToolBar->removeEventFilter(this);
    // The toolbars and the separator stay with their Qt parent.
    delete d_ptr;
}

// ---- start ---------------------------------------------------------------------

void ToolbarManager::initialize(ToolBar* mainToolBar)
{
    ToolbarManagerPrivate& d = *d_ptr;
    // Set before addSeparator, which reads the main toolbar for its parent and orientation.
    d.mainToolBar = mainToolBar;
    if (mainToolBar) {
        mainToolBar->installEventFilter(this);
        // A main toolbar already on screen (or about to be) must not keep
        // every dynamic toolbar hidden until it is shown again.
        d.mainToolBarShown = !mainToolBar->isHidden();
        addSeparator();
    }

    d.actionTimer = new QTimer(this);
    d.actionTimer->setInterval(ACTION_DELAY_MS);
    d.actionTimer->setSingleShot(true);
    connect(d.actionTimer, &QTimer::timeout, this, &ToolbarManager::onActionTimerTimeOut);
}

bool ToolbarManager::isMainHorizontal() const
{
    // Without a main toolbar the row counts as horizontal.
    const ToolBar* main = d_ptr->mainToolBar;
    if (!main)
        return true;
    const Qt::ToolBarArea area = main->ToolBarArea();
    return area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
}

// Needs a main toolbar, as it dereferences it for the parent widget. Only the size along the row
// is fixed here, from the picture; the size across it follows the main toolbar in
// calcDynamicToolbarPanelGeometry.
void ToolbarManager::addSeparator()
{
    ToolbarManagerPrivate& d = *d_ptr;
    const bool horizontal = isMainHorizontal();
    QLabel* label = new QLabel(d.mainToolBar->parentWidget());
    label->setFocusPolicy(Qt::NoFocus);
    const QPixmap picture(QString::fromLatin1(horizontal ? kHorizontalSeparatorImage : kVerticalSeparatorImage));
    label->setPixmap(picture);
    if (horizontal)
        label->setFixedWidth(picture.width());
    else
        label->setFixedHeight(picture.height());
    label->hide();
    label->move(0, 0);
    d.separators.append(label);
}

void ToolbarManager::removeSeparator(int index)
{
    ToolbarManagerPrivate& d = *d_ptr;
    if (index < 0 || index >= d.separators.size())
        return;
    // The label may already have died with its parent; the pointer is then null and deleting it is
    // harmless.
    delete d.separators.takeAt(index).data();
}

// ---- accessors ------------------------------------------------------------------

QList<ToolBar*> ToolbarManager::dynamicToolbars() const
{
    // Builds a separate list without the toolbars that have been destroyed. Callers can therefore
    // loop over it while discardToolbar changes the stored list.
    QList<ToolBar*> result;
    for (const QPointer<ToolBar>& toolbar : d_ptr->dynamicToolbars) {
        if (toolbar)
            result.append(toolbar);
    }
    return result;
}

ToolBar* ToolbarManager::dynamicToolbar(const QString& groupCommandId) const
{
    return findDynamicToolbar(groupCommandId);
}

QWidget* ToolbarManager::separator() const
{
    // The first separator is the anchor of the row: calcInnerToolbarPositions starts from it and
    // places nothing when this is null.
    return d_ptr->separators.isEmpty() ? nullptr : d_ptr->separators.first().data();
}

QPoint ToolbarManager::panelPosition() const
{
    return d_ptr->panelPosition;
}

// ---- watching the main toolbar ----------------------------------------------------

bool ToolbarManager::eventFilter(QObject* watched, QEvent* event)
{
    ToolBar* main = d_ptr->mainToolBar;
    if (!main || watched != main)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize: calcDynamicToolbarPanelGeometry(); break;
    case QEvent::Show: setToolbarsVisible(true); break;
    case QEvent::Hide: setToolbarsVisible(false); break;
    case QEvent::EnabledChange:
        for (ToolBar* toolbar : dynamicToolbars())
            toolbar->setEnabled(main->isEnabled());
        break;
    default: break;
    }
    // The event is passed on rather than consumed, so the main toolbar still handles it.
    return QObject::eventFilter(watched, event);
}

// ---- geometry ---------------------------------------------------------------------

void ToolbarManager::calcDynamicToolbarPanelGeometry()
{
    ToolbarManagerPrivate& d = *d_ptr;
    if (!d.mainToolBar)
        return;
    // Example: a horizontal main toolbar at (20, 5), 300 wide and 40 high, puts the panel at (20 +
    // 300 + 10, 5) = (330, 5) and makes the separator 40 high. A vertical one at the same place,
    // 40 wide and 300 high, gives (20, 315).
    const QRect main = d.mainToolBar->geometry();
    const bool horizontal = isMainHorizontal();
    if (horizontal)
        d.panelPosition = QPoint(main.x() + main.width() + MAIN_SPACING, main.y());
    else
        d.panelPosition = QPoint(main.x(), main.y() + main.height() + MAIN_SPACING);

    for (const QPointer<QLabel>& label : d.separators) {
        if (!label)
            continue;
        if (horizontal)
            label->setFixedHeight(main.height());
        else
            label->setFixedWidth(main.width());
        label->move(d.panelPosition);
    }
    calcInnerToolbarPositions();
}

// Chains the shown toolbars one after another in the order they were added, each measured from the
// geometry of the one before. Hidden ones are skipped and leave no gap, so this must run again
// after a toolbar is shown, hidden, resized or removed.
void ToolbarManager::calcInnerToolbarPositions()
{
    ToolbarManagerPrivate& d = *d_ptr;
    QWidget* previous = separator();
    if (!d.mainToolBar || !previous)
        return;
    const bool horizontal = isMainHorizontal();
    const QMargins groupMargins = d.mainToolBar->GetGroupContentMargins();
    const int followingStep =
        d.mainToolBar->GetButtonGroupSpacing() + (horizontal ? groupMargins.right() : groupMargins.bottom());

    // The first toolbar stands MAIN_SPACING from the separator, later ones at followingStep. With
    // a separator at x 330, 2 wide, the first goes to 342; if that is 100 wide, group spacing is
    // 10 and the right margin 1, the next goes to 342 + 100 + 11 = 453.
    int step = MAIN_SPACING;
    for (ToolBar* toolbar : dynamicToolbars()) {
        if (!IsShown(toolbar))
            continue;
        const QRect last = previous->geometry();
        if (horizontal)
            toolbar->move(last.x() + last.width() + step, last.y());
        else
            toolbar->move(last.x(), last.y() + last.height() + step);
        step = followingStep;
        previous = toolbar;
    }
}

// ---- toolbars of groups -------------------------------------------------------------

ToolBar* ToolbarManager::findDynamicToolbar(const QString& commandId) const
{
    // Matches the id that getToolbar stored as a property, not the group object, so two groups
    // with equal ids share one toolbar.
    for (ToolBar* toolbar : dynamicToolbars()) {
        if (toolbar->property(COMMANDGROUP_PROPERTY.toLatin1().constData()).toString() == commandId)
            return toolbar;
    }
    return nullptr;
}

// Looks up the group's toolbar and, if create is set and there is a main toolbar, builds one. A
// new toolbar is not yet in the managed list: the caller must register it with addToolbar or
// delete it. existed tells the two cases apart.
ToolBar* ToolbarManager::getToolbar(CommandGroup* group, bool& existed, bool create)
{
    ToolBar* main = d_ptr->mainToolBar;
    const QString groupId = group->commandId();
    if (ToolBar* found = findDynamicToolbar(groupId)) {
        existed = true;
        return found;
    }
    existed = false;
    if (!create || !main)
        return nullptr;

    ToolBar* toolbar = new ToolBar(main->parentWidget(), Qt::BottomToolBarArea);
    toolbar->setProperty(COMMANDGROUP_PROPERTY.toLatin1().constData(), groupId);
    // Copying comes first so that the settings below have the last word over the main toolbar's
    // values.
    toolbar->CopyAllParametersFrom(main);
    // The manager places dynamic toolbars itself.
    toolbar->SetEnableAutoPosition(false);
    toolbar->SetCentered(false);
    toolbar->OnAutoPosition();
    return toolbar;
}

void ToolbarManager::addToolbar(ToolBar* toolbar)
{
    if (!toolbar || dynamicToolbars().contains(toolbar))
        return;
    d_ptr->dynamicToolbars.append(toolbar);
    // Later changes of the enabled state arrive through eventFilter; this covers the state at the
    // time of joining.
    if (d_ptr->mainToolBar)
        toolbar->setEnabled(d_ptr->mainToolBar->isEnabled());
}

// Direct commands of a group share one toolbar, while a nested group gets its own. For G holding
// a, H and c, with H holding b, the result is a toolbar for G with a and c and one for H with b. A
// group that holds nothing but other groups gets none.
void ToolbarManager::addDynamicCommandGroup(CommandGroup* group)
{
    if (!group)
        return;
    // A copy of the bag shares its commands, so each child stays alive while
    // it is handled even if the group changes meanwhile.
    const CommandBag bag = group->commandBag();
    for (const CommandBagEntry& entry : bag) {
        const std::shared_ptr<CommandBase> child = entry.second;
        if (!child)
            continue;
        if (CommandGroup* nested = qobject_cast<CommandGroup*>(child.get())) {
            addDynamicCommandGroup(nested);
            continue;
        }
        bool existed = false;
        // Only the first command that is added successfully creates the toolbar; once it is
        // registered, the following ones find it here with existed set.
        ToolBar* toolbar = getToolbar(group, existed, true);
        if (!toolbar)
            continue;
        const bool added = toolbar->AddSingleCommand(child.get(), group) != nullptr;
        if (existed) {
            // A running group shows its new button at once; the row makes room.
            if (IsShown(toolbar))
                calcInnerToolbarPositions();
            continue;
        }
        // New toolbars start hidden and wait for commandGroupBegan.
        toolbar->hide();
        if (added)
            addToolbar(toolbar);
        else
            delete toolbar; // nothing to show: do not leave an orphan behind
    }
}

// ---- finding and removing --------------------------------------------------------------

bool ToolbarManager::findDynamicCommand(const QString& commandId) const
{
    for (ToolBar* toolbar : dynamicToolbars()) {
        for (ToolButton* button : toolbar->GetButtons()) {
            if (ButtonHoldsCommandId(button, commandId))
                return true;
        }
    }
    return false;
}

// A group is taken apart down to its single commands, and its toolbars disappear as their last
// buttons go. Null children end at the check above the cast.
void ToolbarManager::removeDynamicCommand(CommandBase* command)
{
    if (!command)
        return;
    if (CommandGroup* group = qobject_cast<CommandGroup*>(command)) {
        const CommandBag bag = group->commandBag();
        for (const CommandBagEntry& entry : bag) {
            const std::shared_ptr<CommandBase> child = entry.second;
            removeDynamicCommand(child.get());
        }
        return;
    }
    removeFromToolbars(command);
}

bool ToolbarManager::removeFromToolbars(CommandBase* command)
{
    for (ToolBar* toolbar : dynamicToolbars()) {
        // A copy taken before the removal, so its size is still the old count afterwards. Its
        // pointers may be stale once RemoveButton has run, which is why each path below leaves
        // this inner loop.
        const QList<ToolButton*> buttons = toolbar->GetButtons();
        for (ToolButton* button : buttons) {
            if (!ButtonHoldsCommand(button, command))
                continue;
            const int countBefore = buttons.size();
            toolbar->RemoveButton(command);
            // The button just removed was the only one, so the toolbar is now empty and goes away
            // entirely.
            if (countBefore == 1) {
                discardToolbar(toolbar);
                return true;
            }
            if (IsShown(toolbar)) {
                calcInnerToolbarPositions();
                return true;
            }
            // A hidden toolbar that keeps other buttons: look further.
            break;
        }
    }
    return false;
}

void ToolbarManager::discardToolbar(ToolBar* toolbar)
{
    ToolbarManagerPrivate& d = *d_ptr;
    // Taken out first, so that the separator check and the layout below no longer count this
    // toolbar.
    d.dynamicToolbars.removeAll(toolbar);
    {
        // The toolbar goes away: no pending change may reach it later.
        QWriteLocker locker(&d.lock);
        for (int i = d.pendingChanges.size() - 1; i >= 0; --i) {
            if (d.pendingChanges.at(i).first == toolbar)
                d.pendingChanges.removeAt(i);
        }
    }
    if (IsShown(toolbar)) {
        toolbar->hide();
        updateSeparatorVisibility();
        calcInnerToolbarPositions();
    }
    // Deferred: the removal may run from a click on one of its buttons.
    toolbar->deleteLater();
}

// ---- announcements ---------------------------------------------------------------------

void ToolbarManager::commandGroupBegan(CommandGroup* group)
{
    onCommandGroupStateChanged(group, true);
}

void ToolbarManager::commandGroupEnded(CommandGroup* group)
{
    onCommandGroupStateChanged(group, false);
}

// Only queues the change; onActionTimerTimeOut applies it. Announcements for a group without a
// toolbar are dropped, so the group has to go through addDynamicCommandGroup beforehand.
void ToolbarManager::onCommandGroupStateChanged(CommandGroup* group, bool began)
{
    if (!group)
        return;
    if (QThread::currentThread() != thread()) {
        // The toolbars and the timer belong to the GUI thread: an announcement
        // from a worker is handled there, in the order it was made.
        const QPointer<CommandGroup> guarded(group);
        QMetaObject::invokeMethod(
            this,
            [this, guarded, began]() {
                if (guarded)
                    onCommandGroupStateChanged(guarded, began);
            },
            Qt::QueuedConnection);
        return;
    }
    ToolBar* toolbar = findDynamicToolbar(group->commandId());
    if (!toolbar)
        return;
    {
        QWriteLocker locker(&d_ptr->lock);
        d_ptr->pendingChanges.append(qMakePair(QPointer<ToolBar>(toolbar), began));
    }
    // Restarts a running timer: the changes apply after the last announcement.
    d_ptr->actionTimer->start();
}

// Thins out the queue under the lock, then applies a copy of it without the lock. Showing a
// toolbar can run event handlers, and one that announces a group needs the same lock.
void ToolbarManager::onActionTimerTimeOut()
{
    ToolbarManagerPrivate& d = *d_ptr;
    QList<ToolbarManagerPrivate::PendingChange> work;
    {
        QWriteLocker locker(&d.lock);
        // Only the newest state of each toolbar counts.
        for (int i = d.pendingChanges.size() - 1; i >= 0; --i) {
            // A reference into the list, not valid after removeAt. Going backwards means a removal
            // shifts only entries already checked. Example: A shown, B shown, A hidden becomes B
            // shown, A hidden.
            const QPointer<ToolBar>& toolbar = d.pendingChanges.at(i).first;
            bool newerExists = false;
            for (int j = i + 1; j < d.pendingChanges.size(); ++j)
                newerExists = newerExists || d.pendingChanges.at(j).first == toolbar;
            if (!toolbar || newerExists)
                d.pendingChanges.removeAt(i);
        }
        work = d.pendingChanges;
    }

    for (const ToolbarManagerPrivate::PendingChange& change : work) {
        // Checked again because applying an earlier change may have led to this toolbar's
        // destruction.
        if (change.first)
            setToolbarVisible(change.first, change.second);
        QWriteLocker locker(&d.lock);
        // Searched by value, as the queue may have changed since the copy was made and positions
        // no longer need to match.
        const int index = d.pendingChanges.indexOf(change);
        if (index >= 0)
            d.pendingChanges.removeAt(index);
    }
}

// ---- showing and hiding ------------------------------------------------------------------

int ToolbarManager::visibleToolbarCount() const
{
    int count = 0;
    for (ToolBar* toolbar : dynamicToolbars())
        count += IsShown(toolbar) ? 1 : 0;
    return count;
}

// Does nothing when the toolbar is already in the wanted state, which spares a needless layout.
void ToolbarManager::setToolbarVisible(ToolBar* toolbar, bool show)
{
    if (!toolbar || IsShown(toolbar) == show)
        return;
    if (show) {
        // Behind a hidden main toolbar the dynamic toolbar stays hidden too.
        if (d_ptr->mainToolBarShown)
            toolbar->show();
    } else {
        toolbar->hide();
    }
    // Both steps follow the show or hide, because they look at which toolbars are shown at that
    // moment.
    updateSeparatorVisibility();
    calcInnerToolbarPositions();
}

void ToolbarManager::updateSeparatorVisibility()
{
    // The separator goes with the row: never shown alone.
    if (QWidget* label = separator())
        label->setVisible(visibleToolbarCount() > 0);
}

// Records the main toolbar's state from its show and hide events; setToolbarVisible reads the flag
// before it shows a dynamic toolbar.
void ToolbarManager::setToolbarsVisible(bool visible)
{
    d_ptr->mainToolBarShown = visible;
}

} // namespace Kvl::UiBase
