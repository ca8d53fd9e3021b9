/*
 * Tests ActionPanelVC, a controller that hosts another controller's view and shows that
 * controller's command groups as buttons on an action panel and a tool panel. Most tests build a
 * Hosted pair of view and controller, hand it to the host, then compare the command ids on the
 * panels or the delegates the host has set on the controller and its commands. Hosting makes the
 * host the command and presentation delegate of the controller, and taking a new main view must
 * undo that. The fixture deletes the host through its own view, because a view owns its controller
 * here. The button size tests load a settings file into the shared config manager first and build
 * their host afterwards.
 */
#include "ActionPanelTestSupport.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <ui_base/command/CmdMgr.h>
#include <ui_base/command/CommandStateProtocol.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace Kvl::UiToolkit::Testing {
namespace {

using UiBase::BaseView;
using UiBase::CmdMgr;
using UiBase::CmdMgrProtocol;
using UiBase::CommandBase;
using UiBase::CommandGroup;
using UiBase::CommandStateProtocol;
using UiBase::DynamicCommandGroupStateProtocol;
using UiBase::PresentViewProtocol;

const QString kCloseViewId = QStringLiteral("Kvl::UiToolkit::CloseViewCommand");

// A host that counts the interactive phases it hears of and its dismissals.
class CountingHost : public ActionPanelVC {
public:
    void commandBegan(CommandBase* command) override
    {
        // Counted before the base class handles the phase, so the real host behaviour still runs
        // and the count does not depend on it.
        ++began;
        ActionPanelVC::commandBegan(command);
    }

    int began = 0;
};

CmdMgrProtocol* CmdMgrDelegateOf(HostedController* controller)
{
    // A hosted controller has one Delegator base per protocol, so the base is named to say which
    // delegate is wanted.
    return controller->Mavix::Core::Delegator<CmdMgrProtocol>::getDelegate();
}

PresentViewProtocol* PresentDelegateOf(UiBase::BaseViewController* controller)
{
    return controller->Mavix::Core::Delegator<PresentViewProtocol>::getDelegate();
}

// A fresh group under a panel group's name: registering it merges its
// commands into the controller's group of that name, as loading code does.
std::shared_ptr<CommandGroup> PanelGroupWith(HostedController* controller, const QString& panelName,
                                             const QStringList& ids)
{
    // Callers pass get() of the returned temporary, which lives until the end of their addCommand
    // statement. After that the group survives only if somebody else shares it, so the merged
    // commands must not depend on it.
    std::shared_ptr<CommandGroup> group(new CommandGroup(QString(), QString(), panelName));
    // Ranks start at 1 within this new group, whatever ranks the controller's own group of that
    // name has already given out.
    int rank = 0;
    for (const QString& id : ids)
        group->addCommand(new PanelCommand(controller, id), ++rank);
    return group;
}

// Gives each test a fresh host with nothing in it, and cleans up whatever the test left alive.
class ActionPanelHostTest : public ::testing::Test {
protected:
    void SetUp() override { host = new ActionPanelVC(); }

    void TearDown() override
    {
        // A test may have dismissed the host, which destroys it and leaves this QPointer null.
        // Otherwise deleting the own view takes the host, the hosted view and the panels along.
        if (host)
            delete host->getView();
        // A presented controller's view becomes a child of its presenter's view and may have died
        // with the host above. Its QPointer is null then, and deleting null does nothing.
        for (BaseView* view : spareViews)
            delete view;
        Settle();
    }

    // The controller's standard panel groups, filled and registered.
    Hosted MakeFilledHosted()
    {
        Hosted hosted = MakeHosted();
        HostedController* c = hosted.controller;
        c->ActionPanelGroup()->addCommand(new PanelCommand(c, QStringLiteral("a1")), 1);
        c->ActionPanelGroup()->addCommand(new PanelCommand(c, QStringLiteral("a2")), 2);
        c->ToolPanelGroup()->addCommand(new PanelCommand(c, QStringLiteral("t1")), 1);
        // Registered after being filled, and before any host is attached, so a host that takes
        // this controller over has to pick up groups that are already there.
        c->addCommand(c->ActionPanelGroup());
        c->addCommand(c->ToolPanelGroup());
        return hosted;
    }

    // Guarded, not owning: the host goes when its view goes, and TearDown has to notice when that
    // has already happened.
    QPointer<ActionPanelVC> host;
    // Views a test creates beside the host's own. TearDown deletes them, so put a view here unless
    // something else is sure to own it.
    std::vector<QPointer<BaseView>> spareViews;
};

TEST_F(ActionPanelHostTest, GroupsRegisteredBeforeHostingAppearAtOnce)
{
    // Both groups are registered while nobody listens, so no later announcement can bring the
    // buttons. Hosting itself has to read the groups.
    Hosted hosted = MakeFilledHosted();
    host->setMainView(hosted.view);
    EXPECT_EQ(ButtonIds(host->getActionPanel()), (QStringList{"a1", "a2"}));
    EXPECT_EQ(ButtonIds(host->getToolPanel()), (QStringList{"t1"}));
    EXPECT_EQ(host->getMainView(), hosted.view);
    EXPECT_EQ(host->getMainViewController(), hosted.controller);
    EXPECT_EQ(hosted.view->parentWidget(), host->getView());
    // The cast turns the host pointer into the protocol base that the controller stores, so both
    // sides compare as the same pointer type.
    EXPECT_EQ(CmdMgrDelegateOf(hosted.controller), static_cast<CmdMgrProtocol*>(host.data()));
    EXPECT_EQ(PresentDelegateOf(hosted.controller), static_cast<PresentViewProtocol*>(host.data()));
}

TEST_F(ActionPanelHostTest, ThePanelsAreNamedForScreenReaders)
{
    EXPECT_EQ(host->getActionPanel()->accessibleName(), QStringLiteral("Actions"));
    EXPECT_EQ(host->getToolPanel()->accessibleName(), QStringLiteral("Tools"));
}

TEST_F(ActionPanelHostTest, SetMainViewControllerHostsTheControllersView)
{
    Hosted hosted = MakeFilledHosted();
    // A null controller comes first to show that it hosts nothing and does not get in the way of
    // the real call after it.
    host->setMainViewController(nullptr);
    EXPECT_NE(host->getMainView(), hosted.view);
    host->setMainViewController(hosted.controller);
    EXPECT_EQ(host->getMainView(), hosted.view);
    EXPECT_EQ(ButtonIds(host->getActionPanel()), (QStringList{"a1", "a2"}));
}

TEST_F(ActionPanelHostTest, CommandsRegisteredLaterFollowAndRemovedOnesGo)
{
    Hosted hosted = MakeFilledHosted();
    HostedController* c = hosted.controller;
    host->setMainView(hosted.view);

    // The new group ranks a3 as 1, yet the button is expected behind a1 and a2: merged commands
    // follow those already on the panel.
    c->addCommand(PanelGroupWith(c, QStringLiteral("actionpanel"), {"a3"}).get());
    c->addCommand(PanelGroupWith(c, QStringLiteral("toolpanel"), {"t2"}).get());
    EXPECT_EQ(ButtonIds(host->getActionPanel()), (QStringList{"a1", "a2", "a3"}));
    EXPECT_EQ(ButtonIds(host->getToolPanel()), (QStringList{"t1", "t2"}));

    EXPECT_TRUE(c->removeCommand(QStringLiteral("a2")));
    EXPECT_TRUE(c->removeCommand(QStringLiteral("t1")));
    // Removed buttons are checked after Settle(), while the added ones above must be there as soon
    // as addCommand returns.
    Settle();
    EXPECT_EQ(ButtonIds(host->getActionPanel()), (QStringList{"a1", "a3"}));
    EXPECT_EQ(ButtonIds(host->getToolPanel()), (QStringList{"t2"}));
}

// One thing registered with the controller that must not lead to a button.
struct IgnoredCase {
    // The panel name of a group if group is true, otherwise the id of a plain command.
    const char* name;
    bool group;
};

class IgnoredCommands : public ActionPanelHostTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredCommands, GetNoButton)
{
    // The standard groups stay empty and unregistered here, so any button found below must come
    // from the entry.
    Hosted hosted = MakeHosted();
    HostedController* c = hosted.controller;
    host->setMainView(hosted.view);
    const IgnoredCase& entry = GetParam();
    if (entry.group)
        c->addCommand(PanelGroupWith(c, QString::fromLatin1(entry.name), {"x"}).get());
    else
        c->addCommand(new PanelCommand(c, QString::fromLatin1(entry.name)));
    EXPECT_TRUE(ButtonIds(host->getActionPanel()).isEmpty());
    EXPECT_TRUE(ButtonIds(host->getToolPanel()).isEmpty());
}

// The first three are plain commands whose ids equal a panel name or end in one, so an id alone
// must not count as a group. The last two are real groups: one with an unrelated name, one that
// differs from a panel name in case only.
INSTANTIATE_TEST_SUITE_P(Cases, IgnoredCommands,
                         ::testing::Values(IgnoredCase{"actionpanel", false}, IgnoredCase{"toolpanel", false},
                                           IgnoredCase{"Kvl::UiBase::CommandGroupactionpanel", false},
                                           IgnoredCase{"other", true}, IgnoredCase{"ActionPanel", true}));

TEST_F(ActionPanelHostTest, RemovalOfWhatNoPanelHoldsChangesNothing)
{
    Hosted hosted = MakeFilledHosted();
    HostedController* c = hosted.controller;
    host->setMainView(hosted.view);
    // Known to the controller but in no panel group, so it has no button that could be taken away.
    c->addCommand(new PanelCommand(c, QStringLiteral("loose")));
    // The callback is called directly with an empty id, an id nobody knows and an id that is on no
    // panel. Nothing is removed from the controller itself.
    for (const QString& id : {QString(), QStringLiteral("unknown"), QStringLiteral("loose")})
        host->commandRemoved(c, id);
    // The id a1 does have a button here, but without a command manager the notice must be ignored
    // and the button stay.
    host->commandRemoved(nullptr, QStringLiteral("a1"));
    EXPECT_EQ(ButtonIds(host->getActionPanel()), (QStringList{"a1", "a2"}));
    EXPECT_EQ(ButtonIds(host->getToolPanel()), (QStringList{"t1"}));
}

TEST_F(ActionPanelHostTest, ANewMainControllerUnhooksTheOldOne)
{
    Hosted first = MakeFilledHosted();
    // Replacing the main view closes the old one, and the controller would go with it. This shared
    // reference keeps it alive so that its delegates can be read at the end.
    const std::shared_ptr<UiBase::BaseViewController> keepFirst =
        first.controller->Mavix::Objects::SharedObject<UiBase::BaseViewController>::shared_from_this();
    host->setMainView(first.view);

    Hosted second = MakeHosted();
    // The second controller fills the tool panel only. An action panel that was not cleared would
    // still show a1 and a2, and a tool panel that was not would show t1 beside s1.
    second.controller->ToolPanelGroup()->addCommand(new PanelCommand(second.controller, QStringLiteral("s1")), 1);
    second.controller->addCommand(second.controller->ToolPanelGroup());
    host->setMainViewController(second.controller);
    Settle();

    EXPECT_TRUE(ButtonIds(host->getActionPanel()).isEmpty());
    EXPECT_EQ(ButtonIds(host->getToolPanel()), (QStringList{"s1"}));
    EXPECT_EQ(CmdMgrDelegateOf(first.controller), nullptr);
    EXPECT_EQ(PresentDelegateOf(first.controller), nullptr);
    EXPECT_EQ(CmdMgrDelegateOf(second.controller), static_cast<CmdMgrProtocol*>(host.data()));
}

// A hosted controller that moved to another view must let go of the host
// when the host gets a new main view, although the old main view no longer
// names it: otherwise its commands kept landing on the host's panels.
TEST_F(ActionPanelHostTest, AControllerThatLeftTheMainViewIsUnhookedToo)
{
    Hosted hosted = MakeFilledHosted();
    HostedController* c = hosted.controller;
    host->setMainView(hosted.view);
    auto* elsewhere = new BaseView();
    // The new view owns the controller from the next line on, so deleting it in TearDown frees
    // both.
    spareViews.emplace_back(elsewhere);
    c->setView(elsewhere);
    // Makes sure the setup is right: the old main view can no longer lead to the controller, so
    // the host has to remember by itself whom it hooked.
    ASSERT_EQ(hosted.view->getViewController(), nullptr);

    host->setMainView(MakeHosted().view);
    Settle();
    EXPECT_EQ(CmdMgrDelegateOf(c), nullptr);
    EXPECT_EQ(PresentDelegateOf(c), nullptr);
    EXPECT_TRUE(ButtonIds(host->getActionPanel()).isEmpty());
    EXPECT_TRUE(ButtonIds(host->getToolPanel()).isEmpty());

    // Registers a command after the unhooking. With the host still as delegate, a button named
    // late would show up on a panel that now serves another controller.
    c->addCommand(PanelGroupWith(c, QStringLiteral("actionpanel"), {"late"}).get());
    EXPECT_TRUE(ButtonIds(host->getActionPanel()).isEmpty());
}

TEST_F(ActionPanelHostTest, TheOldMainViewIsClosed)
{
    Hosted first = MakeHosted();
    // Turns null when the view is destroyed, which makes the closing visible without touching a
    // dead object.
    QPointer<BaseView> firstView = first.view;
    host->setMainView(first.view);
    host->setMainView(MakeHosted().view);
    Settle();
    EXPECT_TRUE(firstView.isNull());
}

TEST_F(ActionPanelHostTest, OwnViewAndCurrentViewAreNoNewMainView)
{
    Hosted hosted = MakeFilledHosted();
    host->setMainView(hosted.view);
    // This call and the two after it must be ignored. Taking the current view as a new one would
    // close it, the host's own view cannot become a child of itself, and null must not end the
    // hosting.
    host->setMainView(hosted.view);
    host->setMainView(host->getView());
    host->setMainView(nullptr);
    EXPECT_EQ(host->getMainView(), hosted.view);
    EXPECT_EQ(ButtonIds(host->getActionPanel()), (QStringList{"a1", "a2"}));
}

// The old own view has no parent and goes with the move; the hosted view,
// and the controller it owns with whatever document that holds, must not.
TEST_F(ActionPanelHostTest, AMoveToAnotherViewKeepsTheHostedView)
{
    Hosted hosted = MakeFilledHosted();
    QPointer<HostedController> hostedController = hosted.controller;
    host->setMainView(hosted.view);
    // Needs no cleanup of its own: once it is the host's view, TearDown deletes it through
    // getView().
    auto* newOwnView = new BaseView();
    host->setView(newOwnView);
    Settle();
    EXPECT_EQ(host->getView(), newOwnView);
    // Stops the test on a mismatch, because the next line calls into hosted.view and must not do
    // so after the view has been lost.
    ASSERT_EQ(host->getMainView(), hosted.view);
    EXPECT_EQ(hosted.view->parentWidget(), newOwnView);
    EXPECT_FALSE(hostedController.isNull());
    EXPECT_EQ(host->getMainViewController(), hosted.controller);
}

// A group announced a second time (another group of its id merged into it)
// is observed once, so every phase reaches the host once.
TEST(ActionPanelHostObserving, AGroupAnnouncedAgainIsObservedOnce)
{
    // The fixture makes a plain ActionPanelVC, so this test builds a counting one and must delete
    // its view itself at the end.
    auto* host = new CountingHost();
    Hosted hosted = MakeHosted();
    HostedController* c = hosted.controller;
    c->ActionPanelGroup()->addCommand(new PanelCommand(c, QStringLiteral("a1")), 1);
    c->addCommand(c->ActionPanelGroup());
    host->setMainView(hosted.view);
    // Announces the action panel group for the second time, now with the host already observing
    // it.
    c->addCommand(PanelGroupWith(c, QStringLiteral("actionpanel"), {"a2"}).get());

    CommandBase* a1 = c->findCommand(QStringLiteral("a1"));
    ASSERT_NE(a1, nullptr);
    // Sends the phase to the observers of a1. A host registered twice would receive it twice and
    // count 2.
    a1->broadcast(&CommandStateProtocol::commandBegan, a1);
    EXPECT_EQ(host->began, 1);
    delete host->getView();
    Settle();
}

TEST(ActionPanelHostObserving, ToolPanelCommandsAreNotObserved)
{
    auto* host = new CountingHost();
    Hosted hosted = MakeHosted();
    HostedController* c = hosted.controller;
    // The same steps as in the test above, but on the tool panel. The host must show the button
    // for t1 without observing the command, so the broadcast leaves the count at 0.
    c->ToolPanelGroup()->addCommand(new PanelCommand(c, QStringLiteral("t1")), 1);
    c->addCommand(c->ToolPanelGroup());
    host->setMainView(hosted.view);
    CommandBase* t1 = c->findCommand(QStringLiteral("t1"));
    ASSERT_NE(t1, nullptr);
    t1->broadcast(&CommandStateProtocol::commandBegan, t1);
    EXPECT_EQ(host->began, 0);
    delete host->getView();
    Settle();
}

// Removing one dynamic command must leave the other dynamic commands hooked
// to the toolbar manager, or their toolbars would never show again.
TEST_F(ActionPanelHostTest, RemovingOneDynamicCommandKeepsTheOthersHooked)
{
    Hosted hosted = MakeHosted();
    HostedController* c = hosted.controller;
    CommandGroup* dynamic = c->DynamicToolPanelGroup();
    // The cast back to CommandGroup relies on addCommand answering the command it was given, which
    // is a group here.
    auto* firstGroup = static_cast<CommandGroup*>(
        dynamic->addCommand(std::shared_ptr<CommandBase>(new CommandGroup(QString(), QString(), "first")), 1));
    auto* secondGroup = static_cast<CommandGroup*>(
        dynamic->addCommand(std::shared_ptr<CommandBase>(new CommandGroup(QString(), QString(), "second")), 2));
    auto* firstOwner = new DynamicOwnerCommand(c, QStringLiteral("d1"));
    auto* secondOwner = new DynamicOwnerCommand(c, QStringLiteral("d2"));
    firstGroup->addCommand(firstOwner, 1);
    secondGroup->addCommand(secondOwner, 1);
    c->addCommand(dynamic);
    host->setMainView(hosted.view);

    // Hosting sets the same delegate on both owners. It is read from the second one, which stays,
    // so it can be compared again after the removal.
    DynamicCommandGroupStateProtocol* toolbarManager = secondOwner->getDelegate();
    ASSERT_NE(toolbarManager, nullptr);
    ASSERT_EQ(firstOwner->getDelegate(), toolbarManager);

    // Removal drops the controller's share of d1. Without this reference, reading its delegate two
    // lines below would touch a deleted command.
    const std::shared_ptr<CommandBase> keepFirst = firstOwner->shared_from_this();
    EXPECT_TRUE(c->removeCommand(QStringLiteral("d1")));
    EXPECT_EQ(firstOwner->getDelegate(), nullptr);
    EXPECT_EQ(secondOwner->getDelegate(), toolbarManager);
}

TEST_F(ActionPanelHostTest, UnhookingReleasesEveryDynamicCommand)
{
    Hosted hosted = MakeHosted();
    HostedController* c = hosted.controller;
    // This owner sits on the action panel, not in the dynamic group, so releasing has to reach
    // dynamic commands there as well.
    auto* owner = new DynamicOwnerCommand(c, QStringLiteral("owner"));
    c->ActionPanelGroup()->addCommand(owner, 1);
    auto* dynamicGroup = static_cast<CommandGroup*>(c->DynamicToolPanelGroup()->addCommand(
        std::shared_ptr<CommandBase>(new CommandGroup(QString(), QString(), "dyn")), 1));
    dynamicGroup->addCommand(new PanelCommand(c, QStringLiteral("d1")), 1);
    c->addCommand(c->ActionPanelGroup());
    c->addCommand(c->DynamicToolPanelGroup());
    // Keeps the controller, and through its groups the owner command, alive when the old main view
    // is closed.
    const std::shared_ptr<UiBase::BaseViewController> keep =
        c->Mavix::Objects::SharedObject<UiBase::BaseViewController>::shared_from_this();
    host->setMainView(hosted.view);
    ASSERT_NE(owner->getDelegate(), nullptr);

    host->setMainView(MakeHosted().view);
    // Read without Settle() in between: the delegate must be gone by the time setMainView returns.
    EXPECT_EQ(owner->getDelegate(), nullptr);
}

// Back button.

struct BackButtonCase {
    bool beforeLoad;
    bool afterLoad;
    bool expected;
};

class BackButton : public ActionPanelHostTest, public ::testing::WithParamInterface<BackButtonCase> {};

TEST_P(BackButton, IsAddedOnlyWhenAskedForBeforeLoading)
{
    const BackButtonCase& entry = GetParam();
    host->setBackButton(entry.beforeLoad);
    // Called directly instead of showing the view, which fixes the moment of loading between the
    // two setters.
    host->viewDidLoad();
    host->setBackButton(entry.afterLoad);
    // The getter follows the last setter, the button follows the value at loading time. With true
    // before and false after, backButton() answers false while the button stays on the panel.
    EXPECT_EQ(host->backButton(), entry.afterLoad);
    EXPECT_EQ(ButtonIds(host->getActionPanel()).contains(kCloseViewId), entry.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BackButton,
                         ::testing::Values(BackButtonCase{false, false, false}, BackButtonCase{true, true, true},
                                           BackButtonCase{false, true, false}, BackButtonCase{true, false, true}));

TEST_F(ActionPanelHostTest, BackButtonFollowsTheHostedGroupsAndDismissesTheHost)
{
    Hosted hosted = MakeFilledHosted();
    host->setMainView(hosted.view);
    host->setBackButton(true);
    host->viewDidLoad();
    QStringList ids = ButtonIds(host->getActionPanel());
    // Sorting takes the button order out of the comparison. The close id comes first because a
    // capital K sorts before a small a.
    ids.sort();
    EXPECT_EQ(ids, (QStringList{kCloseViewId, "a1", "a2"}));

    // The host needs a presenter, as the click is expected to dismiss it from there.
    auto* presenter = new UiBase::BaseViewController();
    spareViews.emplace_back(presenter->getView());
    ASSERT_TRUE(presenter->presentViewController(host, UiBase::ETransitionDirection_None));
    ASSERT_EQ(host->presentingViewController(), presenter);

    UiBase::ToolButton* back = nullptr;
    for (UiBase::ToolButton* button : host->getActionPanel()->GetButtons()) {
        // A button carries its command's id in a dynamic property. QObject::property wants a char
        // pointer, hence the conversion of the property name.
        if (button->property(UiBase::ToolButton::COMMANDID_PROPERTY.toLatin1().constData()).toString() == kCloseViewId)
            back = button;
    }
    ASSERT_NE(back, nullptr);
    back->click();
    Settle();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    // The dismissal destroys the host, so TearDown finds a null pointer and skips it.
    EXPECT_TRUE(host.isNull());
}

// Presentation.

TEST_F(ActionPanelHostTest, PresentingAHostTurnsItsBackButtonOn)
{
    auto* other = new ActionPanelVC();
    spareViews.emplace_back(other->getView());
    auto* plain = new UiBase::BaseViewController();
    spareViews.emplace_back(plain->getView());
    EXPECT_TRUE(host->presentViewController(other, UiBase::ETransitionDirection_None));
    // Nobody called setBackButton on this host. Being presented by another host is enough to
    // switch it on.
    EXPECT_TRUE(other->backButton());
    EXPECT_FALSE(host->presentViewController(nullptr, UiBase::ETransitionDirection_None));
}

TEST_F(ActionPanelHostTest, WhatTheHostedControllerPresentsIsPresentedByTheHost)
{
    Hosted hosted = MakeHosted();
    host->setMainView(hosted.view);
    auto* child = new ActionPanelVC();
    // The request goes to the hosted controller, which passes it on to its presentation delegate,
    // the host. The child's view ends up below the host's view and is deleted with it, so it is
    // not listed in spareViews.
    ASSERT_TRUE(hosted.controller->presentViewController(child, UiBase::ETransitionDirection_None));
    EXPECT_EQ(child->presentingViewController(), host.data());
    EXPECT_EQ(child->getView()->parentWidget(), host->getView());
    EXPECT_TRUE(child->backButton());
}

TEST_F(ActionPanelHostTest, DismissalIsRefusedWhileTheHostedControllerMayNotShutDown)
{
    Hosted hosted = MakeHosted();
    host->setMainView(hosted.view);
    auto* presenter = new UiBase::BaseViewController();
    spareViews.emplace_back(presenter->getView());
    ASSERT_TRUE(presenter->presentViewController(host, UiBase::ETransitionDirection_None));

    // Makes the hosted controller object to closing. The host must ask it first and, on refusal,
    // change nothing: it stays presented and keeps its main view.
    hosted.controller->allowShutdown = false;
    EXPECT_FALSE(host->dismissViewController());
    EXPECT_EQ(presenter->presentedViewController(), host.data());
    EXPECT_EQ(host->getMainView(), hosted.view);

    hosted.controller->allowShutdown = true;
    EXPECT_TRUE(host->dismissViewController());
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

// Panels.

TEST_F(ActionPanelHostTest, ToolPanelLook)
{
    // The values below are fixed, so a change to the panel's look has to be repeated here. The
    // button size is left out because it comes from the UI store and is covered by ButtonSizes.
    host->viewDidLoad();
    UiBase::ToolBar* panel = host->getToolPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->objectName(), QStringLiteral("main tool bar"));
    EXPECT_EQ(panel->GetTooltipGroupName(), QStringLiteral("MainToolBar"));
    EXPECT_EQ(panel->ToolBarArea(), Qt::BottomToolBarArea);
    EXPECT_TRUE(panel->IsAutoPositionEnabled());
    EXPECT_TRUE(panel->IsCentered());
    EXPECT_EQ(panel->GetOffset(), QPoint(0, 5));
    EXPECT_EQ(panel->GetGroupContentMargins(), QMargins(2, 2, 2, 2));
    EXPECT_EQ(panel->GetCornerRadius(), 4);
    EXPECT_EQ(panel->GetButtonGroupSpacing(), 5);
    EXPECT_EQ(panel->GetBorderWidth(), 1);
    EXPECT_EQ(panel->GetBorderColor(), QColor(160, 160, 160));
    EXPECT_TRUE(panel->IsBorderPerPanel());
}

TEST_F(ActionPanelHostTest, ToolPanelCanBeSwitchedOff)
{
    // On is the default; the calls below switch it off and on again.
    EXPECT_TRUE(host->isToolPanelEnabled());
    host->enableToolPanel(false);
    EXPECT_FALSE(host->isToolPanelEnabled());
    host->enableToolPanel(true);
    EXPECT_TRUE(host->isToolPanelEnabled());
}

// A pointer moving over a modal dialog above the hosting window, whose focus
// sits on a button (as a flyout's close button holds it when it opens), leaves
// the dialog active: its name field is clicked next and must take the keys.
TEST_F(ActionPanelHostTest, APointerMoveOverAModalDialogLeavesTheDialogActive)
{
    Hosted hosted = MakeFilledHosted();
    host->setMainViewController(hosted.controller);
    QWidget* window = host->getView();
    window->resize(600, 400);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // A child of the window, but on the stack: it is destroyed when the test body ends, before
    // TearDown deletes the window, which would otherwise try to delete it.
    QDialog dialog(window, Qt::FramelessWindowHint);
    dialog.setWindowModality(Qt::WindowModal);
    auto* close = new QPushButton(QStringLiteral("x"), &dialog);
    new QLineEdit(&dialog);
    // Centres the 200 x 100 dialog over the window, half its size up and left from the middle, so
    // the pointer position used below also lies above the hosting window.
    dialog.setGeometry(QRect(window->geometry().center() - QPoint(100, 50), QSize(200, 100)));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Settle();
    // Puts the focus on the button and not on the line edit, which is the situation described
    // above. The assertion keeps the test from passing for another reason.
    close->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), close);

    const QPoint over = dialog.mapToGlobal(QPoint(20, 20));
    // Moves the real cursor to the place the event reports, so code that asks QCursor and code
    // that reads the event see the same point.
    QCursor::setPos(over);
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(close, &move);
    Settle();
    EXPECT_EQ(QApplication::activeWindow(), &dialog) << "the window below the modal dialog took the activation";
}

TEST_F(ActionPanelHostTest, HidePopupsAnswersTrue)
{
    EXPECT_TRUE(host->hidePopups());
}

// Button sizes come from the UI store, clamped.

struct SizeCase {
    std::optional<int> actionPanel; // none: the key is missing
    std::optional<int> toolPanel;
    int expectedAction;
    int expectedTool;
};

// Does not use the host fixture, whose SetUp creates the host before a test could load its
// settings.
class ButtonSizes : public ::testing::TestWithParam<SizeCase> {
protected:
    void TearDown() override
    {
        // The config manager is shared by the whole process. Loading a store without entries keeps
        // the sizes of this case out of later tests.
        LoadUiStore(QByteArray());
        Settle();
    }

    // Writes a config file that names ui.xml next to it, then points the config manager at it and
    // initializes it again. Both files must be complete before Initialize() reads them.
    void LoadUiStore(const QByteArray& entries)
    {
        const QString ui = folder.filePath(QStringLiteral("ui.xml"));
        const QString cfg = folder.filePath(QStringLiteral("kelvra.cfg"));
        Write(ui,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings version=\"1\">\n" + entries + "\n</settings>\n");
        Write(cfg, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n"
                   "<uisettings>ui.xml</uisettings>\n</kelvra>\n");
        Services::IConfigManager& config = Services::ApplicationService::GetInstance().GetConfigManager();
        config.SetConfigFilePath(cfg);
        ASSERT_TRUE(config.Initialize());
    }

    static void Write(const QString& path, const QByteArray& content)
    {
        // Closed when it goes out of scope, so the content is on disk when the function returns.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Deleted with its files when the fixture is destroyed, which is after TearDown has written to
    // it once more.
    QTemporaryDir folder;
};

TEST_P(ButtonSizes, AreClampedToTheirRange)
{
    const SizeCase& entry = GetParam();
    QByteArray entries;
    // An empty optional leaves the whole entry out, so a missing key is tested and not an empty
    // value.
    if (entry.actionPanel)
        entries += "<setting key=\"actionpanelbuttonsize\">" + QByteArray::number(*entry.actionPanel) + "</setting>";
    if (entry.toolPanel)
        entries += "<setting key=\"toolpanelbuttonsize\">" + QByteArray::number(*entry.toolPanel) + "</setting>";
    LoadUiStore(entries);

    // Created after the store is loaded, so the sizes under test are in place before the host
    // exists.
    auto* host = new ActionPanelVC();
    host->viewDidLoad();
    EXPECT_EQ(host->getActionPanel()->ButtonSize(), QSize(entry.expectedAction, entry.expectedAction));
    EXPECT_EQ(host->getToolPanel()->ButtonSize(), QSize(entry.expectedTool, entry.expectedTool));
    delete host->getView();
}

// The action panel accepts 40 to 80 and falls back to 50, the tool panel accepts 26 to 66 and
// falls back to 34. So 0 and -5 become 40, 200 becomes 80, 10 becomes 26 and 67 becomes 66, while
// the limits themselves and values between them stay as they are.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonSizes,
                         ::testing::Values(SizeCase{0, 10, 40, 26}, SizeCase{200, 100, 80, 66},
                                           SizeCase{std::nullopt, std::nullopt, 50, 34}, SizeCase{40, 26, 40, 26},
                                           SizeCase{80, 66, 80, 66}, SizeCase{61, 45, 61, 45},
                                           SizeCase{-5, 67, 40, 66}));

} // namespace
} // namespace Kvl::UiToolkit::Testing
