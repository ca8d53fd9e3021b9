/*
 * Checks how the toolbar keeps its buttons, panels and sub-toolbars in step with a tree of
 * commands. A group is built and tied to the toolbar, handed over with AddCommandGroup(), and then
 * read back from both sides: the command knows its button, and the toolbar knows its buttons,
 * panels and ranks. Further tests add the same commands again, remove them or replace a menu, and
 * check that the links on both sides still agree. The remaining ones cover the toolbar factories,
 * copied and default settings, and enablement through callback handlers.
 */
#include "ToolBarTestSupport.h"

#include <common_res/String.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/button/ToolButtonWithButtonMenu.h>
#include <ui_base/button/ToolButtonWithWidgetMenu.h>
#include <ui_base/toolbar/ToolBar.h>

#include <gtest/gtest.h>

#include <QHideEvent>
#include <QLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>

namespace Kvl::UiBase::Testing {
namespace {

class ToolBarModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(800, 600);
        bar = new ToolBar(&host, Qt::BottomToolBarArea);
    }

    // A top-level group on the toolbar with plain children of the given ranks.
    std::shared_ptr<CommandGroup> TopGroup()
    {
        auto group = MakeGroup(QStringLiteral("top"));
        // Needed before AddCommandGroup(), which returns nullptr and adds nothing for a top-level
        // group without a toolbar.
        group->setToolbar(bar);
        return group;
    }

    QWidget host;
    // Owned by the host, which is its parent.
    ToolBar* bar = nullptr;
};

TEST_F(ToolBarModelTest, AddingTheSameCommandTwiceKeepsOneButton)
{
    auto group = TopGroup();
    CommandBase* command = group->addCommand(new TestCommand(QStringLiteral("a")), 1);

    ToolButton* first = bar->AddSingleCommand(command, group.get());
    // The command already has a button on this toolbar, so the call returns that one and the list
    // stays at one entry.
    ToolButton* second = bar->AddSingleCommand(command, group.get());

    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(bar->GetButtons().size(), 1);
    EXPECT_EQ(command->toolButton(), first);
    // The button carries the command's id in this dynamic property.
    EXPECT_EQ(first->property("CMDID_PROP").toString(), QStringLiteral("a"));
}

TEST_F(ToolBarModelTest, RefusedCallsReturnNullAndAddNothing)
{
    auto orphan = MakeGroup(QStringLiteral("orphan"));
    orphan->addCommand(new TestCommand(QStringLiteral("a")), 1);
    // Created after the orphan group is ready, so the count covers just the refused calls.
    QSignalSpy layoutChanged(bar, &ToolBar::LayoutChanged);

    EXPECT_EQ(bar->AddCommandGroup(nullptr), nullptr);
    EXPECT_EQ(bar->AddCommandGroup(orphan.get()), nullptr);
    // A group is not a single command, so both the single add and the single remove turn it down,
    // even though the pointer is valid.
    EXPECT_EQ(bar->AddSingleCommand(orphan.get(), nullptr), nullptr);
    EXPECT_EQ(bar->AddAction(nullptr, QStringLiteral("g"), 0, true, true), nullptr);
    // Here the action is given and the content widget is the null argument; a flyout button
    // without content is refused.
    EXPECT_EQ(bar->AddAction(orphan.get(), nullptr, QStringLiteral("g"), 0, true, true), nullptr);
    EXPECT_EQ(bar->AddAction(nullptr, QIcon(), nullptr, true, QStringLiteral("g"), 0, QString(), true, true), nullptr);
    EXPECT_FALSE(bar->RemoveSingleCommand(nullptr));
    EXPECT_FALSE(bar->RemoveSingleCommand(orphan.get()));
    // The second argument must be a toolbar. A plain widget in that place is refused like the null
    // in the next call.
    EXPECT_EQ(ToolBar::CreateActionPanelToolBar(&host, &host, false, 0), nullptr);
    EXPECT_EQ(ToolBar::CreateMainToolBarButtonMenu(&host, nullptr, QSize(), QSize(-1, -1), false, 0), nullptr);

    EXPECT_TRUE(bar->GetButtons().isEmpty());
    EXPECT_EQ(layoutChanged.count(), 0);
}

TEST_F(ToolBarModelTest, VirtualGroupPutsItsChildrenOnTheToolbarInTheirOwnPanels)
{
    auto group = TopGroup();
    // A virtual group gets no button or sub-toolbar of its own; its children are placed as if they
    // belonged to the toolbar directly.
    group->setVirtualGroup(true);
    group->addCommand(new TestCommand(QStringLiteral("a"), QStringLiteral("left")), 1);
    group->addCommand(new TestCommand(QStringLiteral("b"), QStringLiteral("right")), 2);

    ToolButton* last = bar->AddCommandGroup(group.get());

    ASSERT_NE(last, nullptr);
    // The call returns the last button it made, here that of "b".
    EXPECT_EQ(last->property("CMDID_PROP").toString(), QStringLiteral("b"));
    EXPECT_EQ(bar->GetGroupNames(), (QStringList{QStringLiteral("left"), QStringLiteral("right")}));
    EXPECT_EQ(group->toolButton(), nullptr);
    EXPECT_NE(bar->GetPanel(QStringLiteral("left")), nullptr);
}

TEST_F(ToolBarModelTest, NestedGroupGetsOneButtonAndOneSubToolBarEvenWhenAddedAgain)
{
    auto group = TopGroup();
    group->addCommand(new TestCommand(QStringLiteral("plain")), 1);
    auto* sub = static_cast<CommandGroup*>(group->addCommand(MakeGroup(QStringLiteral("sub")), 2));
    sub->addCommand(new TestCommand(QStringLiteral("x")), 1);
    sub->addCommand(new TestCommand(QStringLiteral("y")), 2);

    EXPECT_EQ(bar->AddCommandGroup(group.get()), nullptr); // a top-level group has no button
    auto* groupButton = qobject_cast<ToolButtonWithButtonMenu*>(sub->toolButton());
    ASSERT_NE(groupButton, nullptr);
    ToolBar* subBar = sub->toolbar();
    ASSERT_NE(subBar, nullptr);
    EXPECT_EQ(groupButton->GetMenu(), subBar);
    EXPECT_EQ(subBar->GetParentButton(), groupButton);
    EXPECT_EQ(subBar->GetBaseToolBar(), bar);
    // The tooltips of the sub-toolbar's buttons are grouped under the shared tool panel id.
    EXPECT_EQ(subBar->GetTooltipGroupName(), Resource::String::COMMAND_TOOLPANEL_GROUP_ID);
    EXPECT_TRUE(subBar->IsCloseOnClick());
    EXPECT_FALSE(groupButton->IsExtendModeEnabled());

    // The second pass must reuse the sub-toolbar and the group button. New ones would leave
    // pointers held elsewhere on widgets that are no longer in use.
    bar->AddCommandGroup(group.get());

    EXPECT_EQ(sub->toolbar(), subBar);
    EXPECT_EQ(sub->toolButton(), groupButton);
    EXPECT_EQ(bar->GetButtons().size(), 2);
    EXPECT_EQ(subBar->GetButtons().size(), 2);
    // Two buttons on the toolbar, "plain" and the group's, plus "x" and "y" on the sub-toolbar
    // make four.
    EXPECT_EQ(bar->GetButtonsRecursively().size(), 4);
    // "y" sits one level down, so it is found only when the second argument asks for a search
    // through sub-toolbars.
    EXPECT_EQ(bar->FindOneButton(QStringLiteral("y"), false), nullptr);
    EXPECT_NE(bar->FindOneButton(QStringLiteral("y"), true), nullptr);
}

TEST_F(ToolBarModelTest, GroupHoldingAFlyoutCommandPutsItsButtonInExtendMode)
{
    auto group = TopGroup();
    auto* sub = static_cast<CommandGroup*>(group->addCommand(MakeGroup(QStringLiteral("sub")), 1));
    auto* flyout = new QWidget(&host);
    sub->addCommand(new TestFlyoutCommand(QStringLiteral("fly"), flyout), 1);

    bar->AddCommandGroup(group.get());

    auto* groupButton = qobject_cast<ToolButtonWithButtonMenu*>(sub->toolButton());
    ASSERT_NE(groupButton, nullptr);
    // One flyout command among the children is enough to switch the group's button to extend mode;
    // with plain children alone it stays off.
    EXPECT_TRUE(groupButton->IsExtendModeEnabled());
    // value(0) gives nullptr for an empty list where at(0) would assert, so a missing button fails
    // the check below and does not crash the run.
    auto* flyoutButton = qobject_cast<ToolButtonWithWidgetMenu*>(sub->toolbar()->GetButtons().value(0));
    ASSERT_NE(flyoutButton, nullptr);
    EXPECT_EQ(flyoutButton->GetContent(), flyout);
}

TEST_F(ToolBarModelTest, AGroupAddedAgainStillWatchesItsFlyoutButtons)
{
    auto group = TopGroup();
    auto* sub = static_cast<CommandGroup*>(group->addCommand(MakeGroup(QStringLiteral("sub")), 1));
    sub->addCommand(new TestFlyoutCommand(QStringLiteral("fly"), new QWidget(&host)), 1);
    bar->AddCommandGroup(group.get());
    // Adding the group again reuses its buttons, and the connections between group button and
    // flyout button must survive this.
    bar->AddCommandGroup(group.get());

    auto* groupButton = qobject_cast<ToolButtonWithButtonMenu*>(sub->toolButton());
    ASSERT_NE(groupButton, nullptr);
    auto* flyoutButton = qobject_cast<ToolButtonWithWidgetMenu*>(sub->toolbar()->GetButtons().value(0));
    ASSERT_NE(flyoutButton, nullptr);
    ASSERT_EQ(flyoutButton->ExtendController(), groupButton);
    int groupReports = 0;
    // The signal names the button that reports, and only reports made in the group button's own
    // name are counted.
    QObject::connect(
        groupButton, &ToolButtonWithMenu::ButtonMenuVisibilityChange,
        [&groupReports, groupButton](ToolButton* reporter, bool) { groupReports += reporter == groupButton ? 1 : 0; });

    // The group hears its flyout button's menu go away...
    QHideEvent hidden;
    // The menu was never shown, so the hide event is sent by hand. One report is expected: none
    // would mean a lost connection, two a doubled one.
    QCoreApplication::sendEvent(flyoutButton->GetMenu(), &hidden);
    EXPECT_EQ(groupReports, 1);
    // ... and a request to show that menu still opens it beside the group.
    emit flyoutButton->RequestShowMenu();
    EXPECT_TRUE(groupButton->IsInExtendMode());
    EXPECT_EQ(groupButton->ExtendedButton(), flyoutButton);
}

TEST_F(ToolBarModelTest, ReplacingAGroupButtonsSubToolBarLeavesTheGroupOnTheNewOne)
{
    auto group = TopGroup();
    auto* sub = static_cast<CommandGroup*>(group->addCommand(MakeGroup(QStringLiteral("sub")), 1));
    sub->addCommand(new TestCommand(QStringLiteral("x")), 1);
    bar->AddCommandGroup(group.get());
    auto* groupButton = qobject_cast<ToolButtonWithButtonMenu*>(sub->toolButton());
    ASSERT_NE(groupButton, nullptr);
    // Watches the old sub-toolbar, which the group button is expected to delete when it gets a new
    // menu.
    QPointer<ToolBar> replaced = sub->toolbar();
    ASSERT_FALSE(replaced.isNull());

    auto* replacement = ToolBar::CreateMainToolBarButtonMenu(&host, bar, QSize(), QSize(-1, -1), false, 0);
    ASSERT_NE(replacement, nullptr);
    groupButton->SetMenu(replacement);

    // There is no Settle() before this check, so the old toolbar has to be gone by the time
    // SetMenu() returns.
    EXPECT_TRUE(replaced.isNull());
    EXPECT_EQ(sub->toolbar(), replacement);
    // Added again, the group fills the new sub-toolbar through the same button.
    bar->AddCommandGroup(group.get());
    EXPECT_EQ(sub->toolButton(), groupButton);
    // The replacement starts empty and receives the button of "x" only when the group is added
    // again.
    EXPECT_EQ(replacement->GetButtons().size(), 1);
}

TEST_F(ToolBarModelTest, RemovingAGroupRemovesItsChildrensButtonsButKeepsTheGroupButton)
{
    auto group = TopGroup();
    CommandBase* plain = group->addCommand(new TestCommand(QStringLiteral("plain")), 1);
    auto* sub = static_cast<CommandGroup*>(group->addCommand(MakeGroup(QStringLiteral("sub")), 2));
    CommandBase* x = sub->addCommand(new TestCommand(QStringLiteral("x")), 1);
    bar->AddCommandGroup(group.get());
    QPointer<ToolButton> xButton = x->toolButton();
    ToolBar* subBar = sub->toolbar();

    EXPECT_TRUE(bar->RemoveCommand(sub));
    // Deletion of the removed buttons is checked only after Settle(), not directly after the call.
    Settle();

    EXPECT_TRUE(subBar->GetButtons().isEmpty());
    EXPECT_TRUE(xButton.isNull());
    EXPECT_EQ(x->toolButton(), nullptr);
    // "plain" and the group's own button remain. Removing a group empties its sub-toolbar but
    // leaves the way to it in place.
    EXPECT_EQ(bar->GetButtons().size(), 2);
    EXPECT_NE(plain->toolButton(), nullptr);
    EXPECT_FALSE(bar->RemoveCommand(sub)); // nothing is left to remove
}

TEST_F(ToolBarModelTest, RemovingTheLastButtonOfAPanelDeletesThePanel)
{
    auto group = TopGroup();
    CommandBase* a = group->addCommand(new TestCommand(QStringLiteral("a"), QStringLiteral("p")), 1);
    CommandBase* b = group->addCommand(new TestCommand(QStringLiteral("b"), QStringLiteral("p")), 2);
    bar->AddCommandGroup(group.get());
    QPointer<QWidget> panel = bar->GetPanel(QStringLiteral("p"));
    QPointer<ToolButton> aButton = a->toolButton();
    QSignalSpy layoutChanged(bar, &ToolBar::LayoutChanged);

    EXPECT_TRUE(bar->RemoveCommand(a));
    Settle();
    EXPECT_TRUE(aButton.isNull()); // a removed button does not linger
    // The panel stays as long as "b" is in it.
    EXPECT_FALSE(panel.isNull());
    // The remaining button keeps rank 2; ranks are not renumbered after a removal.
    EXPECT_EQ(bar->ButtonRank(b->toolButton()), 2);

    EXPECT_TRUE(bar->RemoveCommand(b));
    Settle();
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(bar->GetGroupNames().isEmpty());
    // One signal for each successful removal, and none extra for deleting the panel.
    EXPECT_EQ(layoutChanged.count(), 2);

    // The panel's name is free again, so adding the command creates a new panel under it.
    ToolButton* again = bar->AddSingleCommand(a, group.get());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(bar->GetPanel(QStringLiteral("p")), nullptr);
    EXPECT_EQ(bar->GetGroupButtons(QStringLiteral("p")), QList<ToolButton*>{again});
}

TEST_F(ToolBarModelTest, MainToolBarButtonMenuWithoutGridIsVerticalWithTooltipsToTheRight)
{
    // A button size of (-1, -1) means that none is given, and the menu takes over the size of the
    // base toolbar.
    ToolBar* menu = ToolBar::CreateMainToolBarButtonMenu(&host, bar, QSize(), QSize(-1, -1), false, 0);
    ASSERT_NE(menu, nullptr);

    EXPECT_EQ(menu->ToolBarArea(), Qt::LeftToolBarArea);
    EXPECT_FALSE(menu->IsHorizontalLayout());
    EXPECT_FALSE(menu->IsGridLayout());
    EXPECT_FALSE(menu->IsShadowEnabled());
    EXPECT_EQ(menu->ButtonSize(), bar->ButtonSize());
    const ToolBar::SPopupDefaults tooltip = menu->GetButtonDefaultTooltipParameters();
    // A vertical menu would cover its own buttons with tooltips above or below, so they open to
    // the right with the arrow on their left side.
    EXPECT_EQ(tooltip.direction, eDirectionRight);
    EXPECT_EQ(tooltip.baseOffset, 5);
    EXPECT_EQ(tooltip.arrow.position, ArrowedWindow::eArrowPositionLeft);

    // With a grid the menu turns horizontal, is filled by columns and keeps the given button size.
    // Its tooltip offset is 7 where the vertical menu has 5.
    ToolBar* grid = ToolBar::CreateMainToolBarButtonMenu(&host, bar, QSize(), QSize(42, 42), true, 3);
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->IsHorizontalLayout());
    EXPECT_TRUE(grid->IsGridLayout());
    EXPECT_FALSE(grid->IsFillByRows());
    EXPECT_EQ(grid->ButtonSize(), QSize(42, 42));
    EXPECT_EQ(grid->GetButtonDefaultTooltipParameters().baseOffset, 7);
}

TEST_F(ToolBarModelTest, ActionPanelToolBarOpensTooltipsBelow)
{
    // Unlike the main toolbar's grid menu, this one is filled by rows.
    ToolBar* panel = ToolBar::CreateActionPanelToolBar(&host, bar, true, 4);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsGridLayout());
    EXPECT_TRUE(panel->IsFillByRows());
    EXPECT_EQ(panel->GridCount(), 4);
    const ToolBar::SPopupDefaults tooltip = panel->GetButtonDefaultTooltipParameters();
    EXPECT_EQ(tooltip.direction, eDirectionBelow);
    EXPECT_EQ(tooltip.baseOffset, 7);
    // The arrow sits on top because the tooltip lies below its button and points up to it.
    EXPECT_EQ(tooltip.arrow.position, ArrowedWindow::eArrowPositionTop);
}

TEST_F(ToolBarModelTest, CopyAllParametersResizesExistingButtonsButKeepsPanelSpacing)
{
    auto group = TopGroup();
    CommandBase* a = group->addCommand(new TestCommand(QStringLiteral("a")), 1);
    group->addCommand(new TestCommand(QStringLiteral("b")), 2);
    bar->AddCommandGroup(group.get());

    // Given values that differ from those of the fixture's toolbar, so each copied setting can be
    // recognised.
    ToolBar other(&host, Qt::TopToolBarArea);
    other.SetButtonSize(QSize(48, 48));
    other.SetButtonSpacing(6);
    other.SetGroupContentMargins(QMargins(3, 3, 3, 3));
    other.SetCloseOnClick(true);

    bar->CopyAllParametersFrom(&other);

    EXPECT_EQ(a->toolButton()->size(), QSize(48, 48));
    // The icon size follows from the copied button size: 48 gives 32.
    EXPECT_EQ(a->toolButton()->iconSize(), QSize(32, 32));
    EXPECT_EQ(bar->GetButtonSpacing(), 6);
    EXPECT_TRUE(bar->IsCloseOnClick());
    // "main" is the panel of commands that name none. Its layout keeps spacing 1 and margins of 1,
    // although the toolbar itself now reports a spacing of 6; copying does not reach the layouts
    // of existing panels as the setters do.
    QLayout* panelLayout = bar->GetPanel(QStringLiteral("main"))->layout();
    EXPECT_EQ(panelLayout->spacing(), 1);
    EXPECT_EQ(panelLayout->contentsMargins(), QMargins(1, 1, 1, 1));
}

TEST_F(ToolBarModelTest, NewButtonsTakeTheDefaultsSetBeforeThem)
{
    auto group = TopGroup();
    CommandBase* before = group->addCommand(new TestCommand(QStringLiteral("before")), 1);
    CommandBase* after = group->addCommand(new TestCommand(QStringLiteral("after")), 2);
    bar->AddSingleCommand(before, group.get());
    bar->SetToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->SetButtonSize(QSize(24, 24));

    bar->AddSingleCommand(after, group.get());

    // The style reaches the button that was there before as well as the one added later.
    EXPECT_EQ(before->toolButton()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(after->toolButton()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(after->toolButton()->size(), QSize(24, 24));
    // A button width of 24 goes with an icon side of 19, and a new button gets this pair when it
    // is created.
    EXPECT_EQ(after->toolButton()->iconSize(), QSize(19, 19));
}

TEST_F(ToolBarModelTest, CheckableCommandMakesACheckableButtonInItsState)
{
    auto group = TopGroup();
    CommandBase* command = group->addCommand(new TestCommand(QStringLiteral("c"), QStringLiteral("main"), true), 1);
    // State and object name are set before the button exists, so it has to read them from the
    // command when it is made.
    command->setChecked(true);
    command->setObjectName(QStringLiteral("checkButton"));

    ToolButton* button = bar->AddSingleCommand(command, group.get());

    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isCheckable());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(button->objectName(), QStringLiteral("checkButton"));
}

// Answers no for whatever action it is asked about, which makes its influence visible on a button
// that would otherwise be enabled.
class Refusing : public ToolButton::IToolButtonCallbackHandler {
public:
    bool IsActionEnabled(QAction*) override { return false; }
};

TEST_F(ToolBarModelTest, CallbackHandlersDecideEnablementWhenActionsAreRefreshed)
{
    auto group = TopGroup();
    CommandBase* asked = group->addCommand(new TestCommand(QStringLiteral("asked")), 1);
    CommandBase* free = group->addCommand(new TestCommand(QStringLiteral("free")), 2);
    bar->AddCommandGroup(group.get());
    Refusing refusing;

    // Registered for one command only, and the handler is consulted when EnableActions() runs.
    // "free" has no handler and keeps its enabled state.
    bar->AddCallbackHandler(&refusing, asked);
    bar->EnableActions();

    EXPECT_FALSE(asked->toolButton()->isEnabled());
    EXPECT_TRUE(free->toolButton()->isEnabled());
}

} // namespace
} // namespace Kvl::UiBase::Testing
