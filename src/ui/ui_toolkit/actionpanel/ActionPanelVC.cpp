/*
 * Hosts one main view together with an action panel and a tool panel, and fills the panels with
 * command groups from the main view's controller. Hooking up makes this object that controller's
 * delegate and replays the commands it already has through commandAdded; unhooking undoes both
 * before the main view is swapped or closed. viewDidLoad lays out the view and sizes the buttons,
 * and the appear and disappear steps show and hide the parts together. Event filters on the views,
 * the panels and the application close menus on Escape, pass on modifier releases and bring the
 * top-level window to the front when needed.
 */
#include "ui_toolkit/actionpanel/ActionPanelVC.h"

#include "ui_toolkit/actionpanel/ActionPanelVCPrivate.h"
#include "ui_toolkit/actionpanel/FeedbackButton.h"
#include "ui_toolkit/commands/CloseViewCommand.h"
#include "ui_toolkit/commands/MeshFlyoutCommand.h"
#include "ui_toolkit/meshview/MeshView.h"

#include <Mavix/Core/Delegator.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/command/CmdMgr.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/DynamicCommandGroupStateProtocol.h>
#include <ui_base/flyout/FlyoutBase.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRect>
#include <QTextEdit>

#include <algorithm>

namespace Kvl::UiToolkit {

using UiBase::ActionPanel;
using UiBase::BaseView;
using UiBase::BaseViewController;
using UiBase::CmdMgr;
using UiBase::CmdMgrProtocol;
using UiBase::CommandBag;
using UiBase::CommandBagEntry;
using UiBase::CommandBase;
using UiBase::CommandGroup;
using UiBase::CommandStateProtocol;
using UiBase::DynamicCommandGroupStateProtocol;
using UiBase::FloatingWidget;
using UiBase::PresentViewProtocol;
using UiBase::ToolBar;
using UiBase::ToolbarManager;

namespace {

using PresentDelegator = Mavix::Core::Delegator<PresentViewProtocol>;
using CmdMgrDelegator = Mavix::Core::Delegator<CmdMgrProtocol>;
using DynamicGroupDelegator = Mavix::Core::Delegator<DynamicCommandGroupStateProtocol>;

constexpr int LAYOUT_SPACING = 3;
constexpr int FEEDBACK_BUTTON_X = 9;
constexpr int FEEDBACK_BUTTON_BOTTOM_OFFSET = 29;

// key is a reference, so the string it is made from has to outlive the rule. The minimum and
// maximum are both allowed values.
struct ButtonSizeRule {
    const QString& key;
    int defaultValue;
    int minimum;
    int maximum;
};

// The two panels have separate settings and ranges: 40 to 80 for the action panel, 26 to 66 for
// the tool panel.
ButtonSizeRule buttonSizeRule(bool actionPanel)
{
    if (actionPanel)
        return {Utilities::CFG_ELEM_ACTIONPANEL_BUTTON_SIZE, Utilities::CFG_ELEM_ACTIONPANEL_BUTTON_SIZE_DEFAULT_VALUE,
                40, 80};
    return {Utilities::CFG_ELEM_TOOLPANEL_BUTTON_SIZE, Utilities::CFG_ELEM_TOOLPANEL_BUTTON_SIZE_DEFAULT_VALUE, 26, 66};
}

// A group's full id is the class name followed by its own name. commandAdded compares whole ids,
// so a group made with a different prefix would reach no panel.
QString panelGroupId(const QString& objectName)
{
    return CommandGroup::className() + objectName;
}

// The grid that holds the main view, made with the host's spacing and margins
// when the view has no layout yet.
QGridLayout* gridLayoutOf(QWidget* view)
{
    if (auto* grid = qobject_cast<QGridLayout*>(view->layout()))
        return grid;
    // A widget holds only one layout, so a view with another kind gets no grid; the caller then
    // has to do without one.
    if (view->layout() != nullptr)
        return nullptr;
    // Passing the view as parent also installs the grid as its layout, so the next call finds it
    // through the cast above.
    auto* grid = new QGridLayout(view);
    grid->setSpacing(LAYOUT_SPACING);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

// The release the host posts to the main view for a modifier let go outside
// it. The main view may pass it on to its parent, the host's own view, whose
// filter must then not post it once more, and again, for ever.
class ForwardedKeyRelease : public QKeyEvent {
public:
    ForwardedKeyRelease(int key, Qt::KeyboardModifiers modifiers)
        : QKeyEvent(QEvent::KeyRelease, key, modifiers, QString(), false, 1)
    {}
};

// Expects a widget that is not null; one without parent is its own outermost ancestor.
QWidget* outermostAncestor(QWidget* widget)
{
    while (QWidget* parent = widget->parentWidget())
        widget = parent;
    return widget;
}

// Subclasses of these editors count as well. A null widget gives false.
bool isTextInput(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) != nullptr || qobject_cast<const QTextEdit*>(widget) != nullptr
           || qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// The search begins with the widget itself, so a dialog that has the focus is its own result. Null
// means the widget sits in no dialog.
QDialog* nearestDialog(QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            return dialog;
    }
    return nullptr;
}

} // namespace

// The main view created here is a plain placeholder until setMainView replaces it. Nothing is
// hooked up yet: that takes a shared pointer to this object, which cannot be had while the
// constructor runs.
ActionPanelVC::ActionPanelVC() : d(std::make_unique<ActionPanelVCPrivate>())
{
    BaseView* ownView = getView();
    d->actionPanelContainer = new FloatingWidget(ownView);
    d->actionPanel = new ActionPanel(ownView);
    d->toolPanelContainer = new FloatingWidget(ownView);
    d->toolPanel = new ToolBar(ownView, Qt::BottomToolBarArea);
    d->actionPanel->setAccessibleName(Resource::String::ACTIONS_GROUP_TEXT);
    d->toolPanel->setAccessibleName(Resource::String::TOOLS_GROUP_TEXT);
    d->mainView = new BaseView();

    ownView->setFocusPolicy(Qt::NoFocus);
    d->mainView->setParent(ownView);
    d->actionPanelContainer->addWidget(d->actionPanel);
    d->toolPanelContainer->addWidget(d->toolPanel);
    d->toolbarManager = new ToolbarManager(d->toolPanel);

    ownView->installEventFilter(this);
    d->toolPanel->installEventFilter(this);
    d->actionPanel->installEventFilter(this);
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // Application-wide events get a filter object of their own that reports just the event
        // type, so eventFilter is called only for the objects it was installed on.
        d->applicationWatcher = new ApplicationWatcher([this](QEvent::Type type) { onApplicationEvent(type); }, this);
        application->installEventFilter(d->applicationWatcher);
    }
}

// The panels and the main view are children of the own view, which goes with
// this controller; the hosted controller only ever held weak references here.
// The application watcher goes first: the base destructor may still delete a
// parentless own view, whose events would reach a handler without its state.
ActionPanelVC::~ActionPanelVC()
{
    delete d->applicationWatcher;
}

ToolBar* ActionPanelVC::getToolPanel() const
{
    return d->toolPanel;
}

void ActionPanelVC::enableToolPanel(bool enable)
{
    if (d->toolPanel)
        d->toolPanel->setVisible(enable);
}

bool ActionPanelVC::isToolPanelEnabled() const
{
    // isHidden looks at the panel's own state, so a panel whose container was hidden by
    // viewWillDisappear still counts as enabled.
    return d->toolPanel && !d->toolPanel->isHidden();
}

ActionPanel* ActionPanelVC::getActionPanel() const
{
    return d->actionPanel;
}

BaseView* ActionPanelVC::getMainView() const
{
    return d->mainView;
}

BaseViewController* ActionPanelVC::getMainViewController() const
{
    return d->mainView ? d->mainView->getViewController() : nullptr;
}

// Null, the current main view and the host's own view are ignored. Otherwise the old view is
// unhooked, taken out of the layout and closed before the new one takes its place.
void ActionPanelVC::setMainView(BaseView* view)
{
    if (view == nullptr || view == d->mainView || view == getView())
        return;
    // Has to run while d->mainView still names the old view, because the event filter is removed
    // through that pointer.
    unhookMainContent();
    if (BaseView* oldView = d->mainView) {
        if (QLayout* layout = getView() ? getView()->layout() : nullptr)
            layout->removeWidget(oldView);
        oldView->close();
    }
    d->mainView = view;
    hookUpMainContent();
    // A host already on screen has to place and show the new view here; for a hidden one,
    // viewWillAppear does the showing.
    if (getView() && getView()->isVisible()) {
        placeMainViewInOwnView();
        d->mainView->show();
        getView()->adjustSize();
    }
}

void ActionPanelVC::setMainViewController(BaseViewController* controller)
{
    if (controller != nullptr)
        setMainView(controller->getView());
}

bool ActionPanelVC::backButton() const
{
    return d->backButton;
}

// The flag is read once, in viewDidLoad, so it has to be set before the view loads; a later change
// neither adds nor removes the button.
void ActionPanelVC::setBackButton(bool show)
{
    d->backButton = show;
}

// Closes the open menus of both panels and returns true even when there was none to close.
bool ActionPanelVC::hidePopups()
{
    if (d->actionPanel)
        d->actionPanel->DismissLeafMenu();
    if (d->toolPanel)
        d->toolPanel->DismissLeafMenu();
    return true;
}

// Each stage needs the one before: a view without controller gets only the parent and the event
// filter, and a controller that is no CmdMgr gets the presentation delegate but brings no
// commands.
void ActionPanelVC::hookUpMainContent()
{
    BaseView* mainView = d->mainView;
    BaseView* ownView = getView();
    if (mainView == nullptr)
        return;
    if (ownView != nullptr && mainView->parentWidget() != ownView)
        mainView->setParent(ownView);
    mainView->installEventFilter(this);

    BaseViewController* controller = mainView->getViewController();
    if (controller == nullptr)
        return;
    // shared_from_this_as needs this object to be owned by a shared pointer already.
    controller->PresentDelegator::setDelegate(shared_from_this_as<PresentViewProtocol>(), false);
    // Remembered weakly, so that unhooking finds exactly the controller that was hooked, without
    // keeping it alive.
    d->hookedController = controller->weak_from_this();

    auto* manager = dynamic_cast<CmdMgr*>(controller);
    if (manager == nullptr)
        return;
    manager->CmdMgrDelegator::setDelegate(shared_from_this_as<CmdMgrProtocol>(), false);
    d->hookedManager = manager->Mavix::Objects::SharedObject<CmdMgr>::weak_from_this();
    // The commands already in the manager were announced before this host became its delegate, so
    // they are replayed here. Looping over a separate bag keeps the iteration valid if the
    // manager's own bag changes meanwhile.
    const CommandBag bag = manager->commandBagCopy();
    for (const CommandBagEntry& entry : bag)
        commandAdded(manager, entry.second.get());
}

// Works from the references stored by hookUpMainContent. They are reset on the way, so a second
// call, such as closing after a swap, finds nothing left to undo.
void ActionPanelVC::unhookMainContent()
{
    if (d->mainView)
        d->mainView->removeEventFilter(this);

    const std::shared_ptr<BaseViewController> controller = d->hookedController.lock();
    d->hookedController.reset();
    // Another host may have taken the controller over meanwhile: its delegate stays.
    if (controller && controller->getDelegate() == static_cast<PresentViewProtocol*>(this))
        controller->PresentDelegator::setDelegate(std::shared_ptr<PresentViewProtocol>(), false);

    // The locked pointer keeps the manager alive to the end, which the loop below relies on:
    // commandRemoved looks up each id in it.
    const std::shared_ptr<CmdMgr> manager = d->hookedManager.lock();
    d->hookedManager.reset();
    if (!manager)
        return;
    if (manager->getDelegate() == static_cast<CmdMgrProtocol*>(this))
        manager->CmdMgrDelegator::setDelegate(std::shared_ptr<CmdMgrProtocol>(), false);
    const CommandBag bag = manager->commandBagCopy();
    for (const CommandBagEntry& entry : bag)
        commandRemoved(manager.get(), entry.second->commandId());
    // Commands outside the dynamic groups may still announce to our toolbar manager.
    hookDynamicCommandsProtocolWithToolbarManager(bag, false);
}

void ActionPanelVC::placeMainViewInOwnView()
{
    BaseView* ownView = getView();
    if (ownView == nullptr || !d->mainView)
        return;
    // The main view takes cell 0, 0, which setMainView has cleared of the previous one. If the own
    // view has a layout that is no grid, nothing is placed.
    if (QGridLayout* grid = gridLayoutOf(ownView))
        grid->addWidget(d->mainView, 0, 0);
}

// Sorts a top-level group by its id into the action panel, the tool panel or the dynamic toolbars.
// Single commands and groups with other ids are ignored.
void ActionPanelVC::commandAdded(CmdMgr* manager, CommandBase* command)
{
    auto* group = qobject_cast<CommandGroup*>(command);
    if (group == nullptr)
        return;
    const QString id = group->commandId();
    if (id == panelGroupId(Resource::String::COMMAND_ACTIONPANEL_GROUP_ID)) {
        if (!d->actionPanel)
            return;
        // A group announced again (another group of its id was merged into it)
        // must not be observed twice.
        const auto observer = shared_from_this_as<CommandStateProtocol>();
        // Removing first leaves exactly one registration, whether or not the group was observed
        // before.
        group->removeObserver(observer);
        group->addObserver(observer, false);
        group->setToolbar(d->actionPanel);
        d->actionPanel->AddCommandGroup(group);
    } else if (id == panelGroupId(Resource::String::COMMAND_TOOLPANEL_GROUP_ID)) {
        if (!d->toolPanel)
            return;
        group->setToolbar(d->toolPanel);
        d->toolPanel->AddCommandGroup(group);
    } else if (id == panelGroupId(Resource::String::COMMAND_DYNAMIC_TOOLPANEL_GROUP_ID) && manager != nullptr) {
        if (!d->toolbarManager)
            return;
        // The manager's whole bag is hooked, not only this group, so dynamic commands in other
        // groups report to the toolbar manager too. This comes before the group is added, so its
        // commands can already announce their state.
        hookDynamicCommandsProtocolWithToolbarManager(manager->commandBagCopy(), true);
        d->toolbarManager->addDynamicCommandGroup(group);
    }
}

// Asks the action panel, the tool panel and the dynamic toolbars in turn and stops at the first
// that holds the command. The manager must still know the id, as the command is looked up there.
void ActionPanelVC::commandRemoved(CmdMgr* manager, QString id)
{
    if (id.isEmpty() || manager == nullptr)
        return;
    CommandBase* command = manager->findCommand(id);
    if (command == nullptr)
        return;
    if (d->actionPanel && d->actionPanel->RemoveCommand(command)) {
        // Undoes the observer added in commandAdded, which registers one for action panel groups
        // only.
        command->removeObserver(shared_from_this_as<CommandStateProtocol>());
        return;
    }
    if (d->toolPanel && d->toolPanel->RemoveCommand(command))
        return;
    if (d->toolbarManager && d->toolbarManager->findDynamicCommand(id)) {
        // Only the leaving commands let go of the manager: the other dynamic
        // groups keep showing and hiding their toolbars.
        CommandBag leaving;
        leaving.addCommand(command);
        hookDynamicCommandsProtocolWithToolbarManager(leaving, false);
        d->toolbarManager->removeDynamicCommand(command);
    }
}

// Walks nested groups down to their single commands and sets or clears the toolbar manager as
// delegate of those that take one. A group itself is only walked through: for one holding two
// commands, the inner call handles both and the outer loop moves on.
void ActionPanelVC::hookDynamicCommandsProtocolWithToolbarManager(const CommandBag& bag, bool hook)
{
    ToolbarManager* toolbarManager = d->toolbarManager;
    if (toolbarManager == nullptr)
        return;
    const CommandBag commands = bag;
    for (const CommandBagEntry& entry : commands) {
        CommandBase* command = entry.second.get();
        if (auto* group = qobject_cast<CommandGroup*>(command)) {
            hookDynamicCommandsProtocolWithToolbarManager(group->commandBag(), hook);
            continue;
        }
        auto* delegator = dynamic_cast<DynamicGroupDelegator*>(command);
        if (delegator == nullptr)
            continue;
        // Hooking replaces whatever delegate was there, while unhooking clears it only if it is
        // still our toolbar manager, so a delegate set by someone else meanwhile stays.
        if (hook)
            delegator->setDelegate(static_cast<DynamicCommandGroupStateProtocol*>(toolbarManager));
        else if (delegator->getDelegate() == static_cast<DynamicCommandGroupStateProtocol*>(toolbarManager))
            delegator->setDelegate(static_cast<DynamicCommandGroupStateProtocol*>(nullptr));
    }
}

void ActionPanelVC::commandBegan(CommandBase* command)
{
    if (auto* flyoutCommand = dynamic_cast<MeshFlyoutCommand*>(command)) {
        // One flyout is watched at a time; one left behind by a command that
        // never ended stops being filtered.
        if (d->watchedFlyout)
            d->watchedFlyout->removeEventFilter(this);
        QWidget* flyout = flyoutCommand->flyout();
        // The simple flyout is the fallback when the command has no full one. If both are null,
        // nothing is watched.
        d->watchedFlyout = flyout != nullptr ? flyout : flyoutCommand->simpleFlyout();
        if (d->watchedFlyout)
            d->watchedFlyout->installEventFilter(this);
    }
    // Runs for every command, not just those with a flyout: a mesh view holding a keyboard grab
    // would take the keys meant for other widgets.
    if (auto* meshView = qobject_cast<MeshView*>(d->mainView.data()))
        meshView->releaseKeyboard();
}

// Commands without a mesh flyout leave the watched one alone.
void ActionPanelVC::commandEnded(CommandBase* command)
{
    if (dynamic_cast<MeshFlyoutCommand*>(command) == nullptr)
        return;
    if (d->watchedFlyout)
        d->watchedFlyout->removeEventFilter(this);
    d->watchedFlyout = nullptr;
}

// The execution steps need no work here, since the flyout is followed from commandBegan to
// commandEnded.
void ActionPanelVC::commandBeganExecuting(CommandBase*, bool) {}

void ActionPanelVC::commandEndedExecuting(CommandBase*, bool) {}

// The flag is set before the base class presents the controller, because the presented host reads
// it when its view loads. Controllers of other types are presented unchanged.
bool ActionPanelVC::presentViewController(BaseViewController* controller, UiBase::ETransitionDirection direction)
{
    if (auto* host = dynamic_cast<ActionPanelVC*>(controller))
        host->setBackButton(true);
    return BaseViewController::presentViewController(controller, direction);
}

// The hosted controller can refuse through canShutdown; the host then stays as it is and false is
// returned. Without a hosted controller the base class decides alone.
bool ActionPanelVC::dismissViewController()
{
    BaseViewController* hosted = getMainViewController();
    if (hosted != nullptr && !hosted->canShutdown())
        return false;
    return BaseViewController::dismissViewController();
}

void ActionPanelVC::setView(BaseView* view)
{
    if (view == nullptr)
        return;
    if (BaseView* ownView = getView())
        ownView->removeEventFilter(this);
    // A parentless old view goes with the move, and with it every child: the
    // hosted view and its controller must not go too.
    if (d->mainView && d->mainView->parentWidget() == getView() && view != getView())
        d->mainView->setParent(view);
    BaseViewController::setView(view);
    // The new view gets the same focus policy and event filter the constructor gave the first one;
    // without the filter, key releases there would go unnoticed.
    if (BaseView* ownView = getView()) {
        ownView->setFocusPolicy(Qt::NoFocus);
        ownView->installEventFilter(this);
    }
}

// The order matters: initToolPanel sets a button size of 34 that initButtonSize then replaces with
// the configured one.
void ActionPanelVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    placeMainViewInOwnView();
    if (d->backButton)
        addBackButton();
    initToolPanel();
    initButtonSize(d->actionPanel, true);
    initButtonSize(d->toolPanel, false);
    addFeedbackButton();
}

void ActionPanelVC::addBackButton()
{
    if (!d->actionPanel)
        return;
    // The panel takes groups rather than single commands, so the close command is wrapped in a
    // group of its own.
    auto* back = new CloseViewCommand(this);
    const QString name = QStringLiteral("close_view");
    // The panel keeps the group alive through its button's action; the
    // controller only holds it for as long as it lives itself.
    d->backButtonGroup.reset(CommandGroup::WrapSingleCmdIntoVirtualCmdGroup(back, 0, name, name));
    d->actionPanel->AddCommandGroup(d->backButtonGroup.get());
}

void ActionPanelVC::addFeedbackButton()
{
    FloatingWidget* container = d->actionPanelContainer;
    if (container == nullptr)
        return;
    auto* button = new FeedbackButton();
    container->addWidget(button);
    // Measured up from the container's bottom edge as it is now: with a height of 200 the button
    // goes to x 9, y 171.
    button->move(FEEDBACK_BUTTON_X, container->height() - FEEDBACK_BUTTON_BOTTOM_OFFSET);
    button->show();
}

void ActionPanelVC::initToolPanel()
{
    ToolBar* panel = d->toolPanel;
    if (panel == nullptr)
        return;
    panel->setObjectName(QStringLiteral("main tool bar"));
    panel->SetTooltipGroup(QStringLiteral("MainToolBar"));
    panel->SetButtonDefaultTooltipParameters(UiBase::ArrowedWindow::SArrowParam(), 5, UiBase::eDirectionAbove,
                                             UiBase::eWidgetsAlignCenter, QPoint(0, 0));
    panel->SetEnableAutoPosition(true);
    panel->SetCentered(true);
    panel->SetOffset(QPoint(0, 5));
    panel->SetGroupContentMargins(QMargins(2, 2, 2, 2));
    panel->SetRoundCorner(ToolBar::EToolBarRoundCorner_None, ToolBar::EToolBarRoundCorner_None, 4);
    // A starting value only; viewDidLoad goes on to apply the configured size.
    panel->SetButtonSize(QSize(34, 34));
    panel->SetButtonGroupSpacing(5);
    panel->SetBorder(1, Resource::Styles::Instance().ColorActionPanelBorder(), true);
}

void ActionPanelVC::initButtonSize(ToolBar* panel, bool actionPanel)
{
    if (panel == nullptr)
        return;
    const ButtonSizeRule rule = buttonSizeRule(actionPanel);
    const int configured = Services::ApplicationService::GetInstance().GetConfigManager().GetIntValue(
        rule.key, rule.defaultValue, Services::IConfigManager::eUISettings);
    // Keeps any stored number within the panel's range: 100 becomes 80 for the action panel and 66
    // for the tool panel, while 10 becomes 40 and 26. The default passes through the same limits.
    const int side = std::clamp(configured, rule.minimum, rule.maximum);
    panel->SetButtonSize(QSize(side, side));
}

void ActionPanelVC::viewWillAppear()
{
    BaseView* ownView = getView();
    if (ownView != nullptr) {
        ownView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Gives the main view the host's full area before anything is shown.
        if (d->mainView)
            d->mainView->setGeometry(ownView->rect());
    }
    BaseViewController::viewWillAppear();
    // While another controller is presented on top, the panels and the main view are not brought
    // back.
    if (presentedViewController() != nullptr)
        return;
    if (d->actionPanelContainer)
        d->actionPanelContainer->show();
    if (d->toolPanelContainer)
        d->toolPanelContainer->show();
    if (d->mainView)
        d->mainView->show();
}

// Hides the parts that viewWillAppear shows, before the base class does its share.
void ActionPanelVC::viewWillDisappear()
{
    if (d->toolPanelContainer)
        d->toolPanelContainer->hide();
    if (d->actionPanelContainer)
        d->actionPanelContainer->hide();
    if (d->mainView)
        d->mainView->hide();
    BaseViewController::viewWillDisappear();
}

bool ActionPanelVC::viewWillClose()
{
    if (d->actionPanel)
        d->actionPanel->DismissLeafMenu();
    if (BaseView* ownView = getView())
        ownView->removeEventFilter(this);
    // Comes before the close, so that the commands leave the panels and the delegates are cleared
    // while the main view is still there.
    unhookMainContent();
    if (d->mainView)
        d->mainView->close();
    return BaseViewController::viewWillClose();
}

// Only reacts to events and never consumes them: the base implementation returns false, so each
// one still reaches its target. The filter also sits on the main view and on a watched flyout,
// whose events pass without effect.
bool ActionPanelVC::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        if (watched == d->toolPanel.data() || watched == d->actionPanel.data())
            activateTopLevelParentWindowWhenNeeded();
        break;
    case QEvent::KeyRelease:
        if (watched == getView())
            onKeyReleasedInOwnView(event);
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

// Tracks whether the application is active, which activateTopLevelParentWindowWhenNeeded checks
// first, so moves over an inactive application do not raise its window.
void ActionPanelVC::onApplicationEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::ApplicationActivate: d->applicationInactive = false; break;
    case QEvent::ApplicationDeactivate: d->applicationInactive = true; break;
    case QEvent::MouseMove:
        // Moves anywhere in the application, the host's own objects included.
        activateTopLevelParentWindowWhenNeeded();
        break;
    default: break;
    }
}

void ActionPanelVC::onKeyReleasedInOwnView(QEvent* event)
{
    if (dynamic_cast<ForwardedKeyRelease*>(event) != nullptr)
        return;
    const auto* keyEvent = static_cast<QKeyEvent*>(event);
    const int key = keyEvent->key();
    if (key == Qt::Key_Escape) {
        // Escape closes open menus wherever the pointer is; the position matters only for the
        // modifiers below.
        hidePopups();
        return;
    }
    if (key != Qt::Key_Shift && key != Qt::Key_Alt)
        return;
    // A modifier released while the pointer is off the host would never reach
    // the main view, which would then believe it still held.
    BaseView* ownView = getView();
    // The own view's area in global coordinates, to match QCursor::pos. A view of 800 by 600 at
    // (100, 50) covers x 100 to 899 and y 50 to 649, so a pointer at x 900 is outside.
    const QRect ownArea(ownView->mapToGlobal(QPoint(0, 0)), ownView->size());
    if (ownArea.contains(QCursor::pos()) || !d->mainView)
        return;
    // The event queue takes ownership of a posted event and deletes it after delivery, so it has
    // to be allocated with new.
    QCoreApplication::postEvent(d->mainView, new ForwardedKeyRelease(key, keyEvent->modifiers()));
}

// Brings the host's window to the front only when the application is active, no modal dialog is
// open, the pointer is over the window, and the focus is either nowhere or in a separate dialog
// outside a text field.
void ActionPanelVC::activateTopLevelParentWindowWhenNeeded()
{
    if (d->applicationInactive)
        return;
    // A modal dialog keeps the keyboard: the window it blocks would take it
    // away from the dialog's fields while taking no key itself.
    if (QApplication::activeModalWidget() != nullptr)
        return;
    QWidget* start = d->mainView ? static_cast<QWidget*>(d->mainView) : static_cast<QWidget*>(getView());
    if (start == nullptr)
        return;
    QWidget* topLevel = outermostAncestor(start);
    if (QWidget* focus = QApplication::focusWidget()) {
        // Someone may be typing there, and activating another window would take the focus away.
        if (isTextInput(focus))
            return;
        QDialog* dialog = nearestDialog(focus);
        // Focus outside any dialog, or in the dialog that is itself the host's window, needs no
        // change. Only focus in some other dialog goes on to the pointer check.
        if (dialog == nullptr || dialog == topLevel)
            return;
    }
    // The pointer is mapped into the window's own coordinates, because rect() starts at (0, 0)
    // wherever the window stands on screen.
    if (topLevel->rect().contains(topLevel->mapFromGlobal(QCursor::pos())))
        topLevel->activateWindow();
}

} // namespace Kvl::UiToolkit
