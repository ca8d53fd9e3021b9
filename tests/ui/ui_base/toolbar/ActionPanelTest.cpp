/*
 * Drives a real ActionPanel with command groups and checks the buttons, grids and flyout windows
 * that come out. PanelHarness holds the shared scene: a host widget, the panel inside it, and a
 * top group already bound to the panel. A typical test fills the top group, passes it to
 * AddCommandGroup, and then reads buttons from the panel or from the nested group's own toolbar.
 * Tests that compare positions or visibility show the host first and call Settle between steps.
 * The last tests leave commands aside and call the panel's button-making functions directly.
 */
#include "ToolBarTestSupport.h"

#include <common_res/Styles.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/button/ToolButtonWithButtonMenu.h>
#include <ui_base/button/ToolButtonWithWidgetMenu.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/FlyoutCommand.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/toolbar/ActionPanel.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>
#include <ostream>
#include <utility>

namespace Kvl::UiBase {
namespace {

using Testing::MakeGroup;
using Testing::Settle;
using Testing::TestCommand;
using Testing::TestFlyoutCommand;

// The panel's commands all go to one panel of the strip.
const QString kTools = QStringLiteral("tools");

// Gives a group the same panel name that the test commands below receive, so that a group and its
// commands agree on where they belong.
std::shared_ptr<CommandGroup> MakePanelGroup(const QString& name)
{
    return MakeGroup(name, kTools);
}

// Has no gtest base of its own, so that plain and parameterized fixtures can both inherit it
// beside their own gtest class. A test fills the top group through the helpers before handing it
// to the panel.
class PanelHarness {
protected:
    // In a view the panel floats over the scene in a floating panel.
    explicit PanelHarness(bool inFloatingPanel = false)
    {
        // Leaves ample room to the right of a narrow strip of 50 pixel buttons for the 120 by 80
        // flyout to open.
        host.resize(900, 700);
        if (inFloatingPanel) {
            floatingPanel = new FloatingWidget(&host);
            panel = new ActionPanel(floatingPanel);
            floatingPanel->addWidget(panel);
        } else {
            panel = new ActionPanel(&host);
        }
        top = MakePanelGroup(QStringLiteral("top"));
        // The group knows its panel before any command is added. The order in the tests is bind,
        // fill, then AddCommandGroup.
        top->setToolbar(panel);
    }

    // Adds a nested group with one flyout command and one plain command.
    CommandGroup* AddFlyoutGroup()
    {
        // The cast relies on addCommand returning the group it was just given. The temporary
        // shared pointer ends with this statement, so the raw pointer stays good only while the
        // top group holds the nested one. The 2 leaves 1 free for the plain command of the
        // busy-flyout test.
        auto* nested = static_cast<CommandGroup*>(top->addCommand(MakePanelGroup(QStringLiteral("shape")), 2));
        // Starts as a child of the host. Opening the flyout moves it into an arrowed window, which
        // a test below reads from its parent.
        flyout = new QWidget(&host);
        flyout->resize(120, 80);
        // With 1 here and 2 for the plain command, the flyout button comes first in the grid.
        // ChooseFlyoutInGrid and other tests fetch it by index 0.
        nested->addCommand(new TestFlyoutCommand(QStringLiteral("fly"), flyout, kTools), 1);
        nested->addCommand(new TestCommand(QStringLiteral("inner"), kTools), 2);
        return nested;
    }

    // Opens the nested group's grid and clicks its flyout button.
    ToolButtonWithWidgetMenu* ChooseFlyoutInGrid(CommandGroup* nested)
    {
        // Needs a group that the panel has already been given. Failures are returned as nullptr,
        // because the ASSERT macros of gtest work only in functions returning void; the callers
        // assert on the result.
        auto* groupButton = qobject_cast<ToolButtonWithButtonMenu*>(nested->toolButton());
        if (groupButton == nullptr)
            return nullptr;
        // The grid has to be open and settled before the click, since the flyout button sits
        // inside it.
        groupButton->ShowMenu();
        Settle();
        // value(0) gives nullptr for an empty list, and qobject_cast passes that on, so a missing
        // button ends in the check below.
        auto* flyoutButton = qobject_cast<ToolButtonWithWidgetMenu*>(nested->toolbar()->GetButtons().value(0));
        if (flyoutButton == nullptr)
            return nullptr;
        // Sends a press and a release through Qt's event handling, as a user would cause them.
        QTest::mouseClick(flyoutButton, Qt::LeftButton);
        Settle();
        return flyoutButton;
    }

    // Declared first and so destroyed last: the harness lets go of the top group before the host
    // deletes its child widgets. The raw widget pointers below are not deleted here, because they
    // hang under the host through their parents.
    QWidget host;
    FloatingWidget* floatingPanel = nullptr;
    ActionPanel* panel = nullptr;
    std::shared_ptr<CommandGroup> top;
    QWidget* flyout = nullptr;
};

// Uses the default harness, with the panel placed directly in the host.
class ActionPanelTest : public ::testing::Test, public PanelHarness {};

TEST_F(ActionPanelTest, NewPanelHasTheLookOfAVerticalStripOfLargeButtons)
{
    // The expected group and border colours come from the shared styles object, so a change of
    // palette does not break the test, while a panel that takes another colour does.
    const Resource::Styles& styles = Resource::Styles::Instance();
    EXPECT_EQ(panel->objectName(), QStringLiteral("action panel"));
    EXPECT_EQ(ActionPanel::OBJECT_NAME, QStringLiteral("action panel"));
    EXPECT_EQ(panel->ToolBarArea(), Qt::LeftToolBarArea);
    EXPECT_FALSE(panel->IsHorizontalLayout());
    EXPECT_FALSE(panel->IsShadowEnabled());
    // The strip itself paints no background; the visible colour belongs to the groups, which the
    // next check covers.
    EXPECT_EQ(panel->GetBackColor(), QColor(Qt::transparent));
    EXPECT_EQ(panel->GetGroupBackColor(), styles.ColorActionPanelGroupBack());
    EXPECT_EQ(panel->ButtonSize(), QSize(50, 50));
    EXPECT_EQ(panel->GetButtonSpacing(), 1);
    EXPECT_EQ(panel->GetButtonGroupSpacing(), 10);
    EXPECT_EQ(panel->GetGroupContentMargins(), QMargins(2, 2, 2, 2));
    EXPECT_EQ(panel->GetMainRoundCorner(), ToolBar::EToolBarRoundCorner_None);
    EXPECT_EQ(panel->GetGroupRoundCorner(), ToolBar::EToolBarRoundCorner_None);
    EXPECT_EQ(panel->GetBorderWidth(), 1);
    EXPECT_EQ(panel->GetBorderColor(), styles.ColorActionPanelBorder());
    EXPECT_TRUE(panel->IsBorderPerPanel());
    EXPECT_TRUE(panel->IsAutoPositionEnabled());
    EXPECT_TRUE(panel->IsCentered());
    EXPECT_EQ(panel->GetOffset(), QPoint(5, 0));
}

TEST_F(ActionPanelTest, TooltipsAndFlyoutsOpenToThePanelsRight)
{
    // The popup stands to the right of its button, so the tooltip's arrow sits on the popup's left
    // edge, facing the button. The arrow parameters are compared as one value, so a difference in
    // a single field fails the check.
    const ToolBar::SPopupDefaults tooltip = panel->GetButtonDefaultTooltipParameters();
    EXPECT_EQ(tooltip.direction, eDirectionRight);
    EXPECT_EQ(tooltip.baseOffset, 5);
    EXPECT_EQ(tooltip.alignment, eWidgetsAlignCenter);
    EXPECT_EQ(tooltip.arrow, ArrowedWindow::SArrowParam(ArrowedWindow::eArrowPositionLeft, 10, false, 0, 90, true, 0));

    // Menus differ from tooltips in distance, 7 against 5, and in the arrow, which sits at the top
    // left instead of the middle of the left edge.
    const ToolBar::SPopupDefaults menu = panel->GetButtonDefaultMenuParameters();
    EXPECT_EQ(menu.direction, eDirectionRight);
    EXPECT_EQ(menu.baseOffset, 7);
    EXPECT_EQ(menu.alignment, eWidgetsAlignCenter);
    EXPECT_FALSE(menu.shadow);
    EXPECT_EQ(menu.arrow,
              ArrowedWindow::SArrowParam(ArrowedWindow::eArrowPositionTopLeft, 15, true, 180, 90, false, 20));
}

TEST_F(ActionPanelTest, NestedFlyoutGroupBecomesAnExtendModeButtonOverAFourWideGrid)
{
    // A nested group ends up as two widgets: one button in the panel, and a separate toolbar that
    // serves as that button's menu. The group is filled before the panel receives its parent, so
    // both commands are there when the button and grid are read.
    CommandGroup* nested = AddFlyoutGroup();
    panel->AddCommandGroup(top.get());

    auto* groupButton = qobject_cast<ToolButtonWithButtonMenu*>(nested->toolButton());
    ASSERT_NE(groupButton, nullptr);
    EXPECT_EQ(groupButton->GetToolBar(), panel);
    EXPECT_TRUE(groupButton->IsExtendModeEnabled());
    EXPECT_EQ(groupButton->objectName(), QStringLiteral("shape"));
    EXPECT_TRUE(groupButton->isCheckable());

    ToolBar* grid = nested->toolbar();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(groupButton->GetMenu(), grid);
    EXPECT_TRUE(grid->IsGridLayout());
    EXPECT_EQ(grid->GridCount(), 4);
    // Qt clips a child widget to its parent, so a grid placed inside the narrow strip would be cut
    // off. It belongs to the host instead, and the base toolbar checked next provides the link
    // back to the panel.
    EXPECT_EQ(grid->parentWidget(), &host);
    EXPECT_EQ(grid->GetBaseToolBar(), panel);
    EXPECT_TRUE(grid->IsCloseOnClick());
    // The grid keeps the defaults of an action-panel grid: tooltips below.
    EXPECT_EQ(grid->GetButtonDefaultTooltipParameters().direction, eDirectionBelow);
    // Counts buttons and not cells: two commands give two, although a row has room for four.
    EXPECT_EQ(grid->GetButtons().size(), 2);
}

// The panel's buttons show pictures only: a group's button is named by the
// first line of its tool tip, a command's by its text.
TEST_F(ActionPanelTest, EveryButtonOfThePanelAndItsGridsHasAnAccessibleName)
{
    CommandGroup* nested = AddFlyoutGroup();
    // The line break is written as HTML. Everything from the break on is dropped for the
    // accessible name, so this text must give just "Shapes".
    nested->setToolTip(QStringLiteral("Shapes<br>Shortcut: S"));
    panel->AddCommandGroup(top.get());

    // Counts the group's button in the panel plus the two in its grid, which makes three.
    // GetButtons on the panel would leave out the grid's buttons.
    const QList<ToolButton*> buttons = panel->GetButtonsRecursively();
    ASSERT_EQ(buttons.size(), 3);
    for (const ToolButton* button : buttons)
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    EXPECT_EQ(nested->toolButton()->accessibleName(), QStringLiteral("Shapes"));
    const QList<ToolButton*> inGrid = nested->toolbar()->GetButtons();
    ASSERT_EQ(inGrid.size(), 2);
    EXPECT_EQ(inGrid.at(0)->accessibleName(), QStringLiteral("fly"));
    EXPECT_EQ(inGrid.at(1)->accessibleName(), QStringLiteral("inner"));
}

TEST_F(ActionPanelTest, ChoosingTheFlyoutInTheGridOpensItBesideTheGroupButton)
{
    CommandGroup* nested = AddFlyoutGroup();
    panel->AddCommandGroup(top.get());
    // The host must be on screen and laid out before the click, because the test compares global
    // positions at the end.
    host.show();
    Settle();

    ToolButtonWithWidgetMenu* flyoutButton = ChooseFlyoutInGrid(nested);
    ASSERT_NE(flyoutButton, nullptr);

    auto* groupButton = qobject_cast<ToolButtonWithButtonMenu*>(nested->toolButton());
    // In extend mode the group button stands in for the button chosen in its grid, so it must name
    // exactly the flyout button that was clicked.
    EXPECT_TRUE(groupButton->IsInExtendMode());
    EXPECT_EQ(groupButton->ExtendedButton(), flyoutButton);
    // The flyout's window is asked to show, to the right of the group button.
    ArrowedWindow* window = flyoutButton->GetArrowedWindow();
    ASSERT_NE(window, nullptr);
    // isHidden tells only whether the window itself was hidden, so this holds even if an ancestor
    // keeps it from being visible. The floating panel test below asks for the stronger isVisible.
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(flyout->parentWidget(), window);
    // The window and the button may have different parents, so both rectangles are mapped to
    // global coordinates before they are compared.
    const QRect windowRect(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect buttonRect(groupButton->mapToGlobal(QPoint(0, 0)), groupButton->size());
    // QRect::right is left plus width minus one. A 50 wide button starting at 100 has its right at
    // 149, so the window must start at 150 or later.
    EXPECT_GT(windowRect.left(), buttonRect.right());
}

class ActionPanelInAFloatingPanelTest : public ::testing::Test, public PanelHarness {
protected:
    // Selects the floating arrangement: host, then floating panel, then action panel.
    ActionPanelInAFloatingPanelTest() : PanelHarness(true) {}
};

// The flyout's window lives in the floating panel, not in the grid that
// extend mode hides.
TEST_F(ActionPanelInAFloatingPanelTest, TheFlyoutChosenInTheGridIsVisible)
{
    CommandGroup* nested = AddFlyoutGroup();
    panel->AddCommandGroup(top.get());
    host.show();
    floatingPanel->show();
    floatingPanel->updateGeometry();
    Settle();

    ToolButtonWithWidgetMenu* flyoutButton = ChooseFlyoutInGrid(nested);
    ASSERT_NE(flyoutButton, nullptr);

    auto* groupButton = qobject_cast<ToolButtonWithButtonMenu*>(nested->toolButton());
    // Without extend mode the grid would have no reason to be hidden, and the checks below would
    // prove nothing.
    ASSERT_TRUE(groupButton->IsInExtendMode());
    EXPECT_FALSE(nested->toolbar()->isVisible());
    ArrowedWindow* window = flyoutButton->GetArrowedWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), floatingPanel);
    // isVisible needs the widget and all its ancestors up to the window to be shown. As a child of
    // the hidden grid, the flyout's window would fail here even after a call to show.
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(flyout->isVisible());
}

TEST_F(ActionPanelTest, BusyFlyoutDisablesOnlyThePanelsOwnButtons)
{
    // Gives the panel a plain button beside the group button, so that its own list has two entries
    // of different kinds. The grid has two more.
    top->addCommand(new TestCommand(QStringLiteral("a"), kTools), 1);
    CommandGroup* nested = AddFlyoutGroup();
    panel->AddCommandGroup(top.get());
    const QList<ToolButton*> own = panel->GetButtons();
    const QList<ToolButton*> inner = nested->toolbar()->GetButtons();
    ASSERT_EQ(own.size(), 2);
    ASSERT_EQ(inner.size(), 2);

    // The notification is called directly, so no flyout has to be open or doing work.
    panel->OnFlyoutBusy();
    for (ToolButton* button : own)
        EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
    for (ToolButton* button : inner)
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
    // The buttons are disabled one by one. Disabling the panel widget would give the same look,
    // because Qt disables children with their parent, and this check rules that out.
    EXPECT_TRUE(panel->isEnabled());

    panel->OnFlyoutIdle();
    for (ToolButton* button : own)
        EXPECT_TRUE(button->isEnabled()) << button->text().toStdString();
}

TEST_F(ActionPanelTest, AfterPreparingASecondClickClosesAnOpenFlyout)
{
    auto* directFlyout = new QWidget(&host);
    directFlyout->resize(100, 60);
    // The flyout command goes straight into the top group, so its button sits in the panel itself
    // and no grid or extend mode is involved.
    top->addCommand(new TestFlyoutCommand(QStringLiteral("direct"), directFlyout, kTools), 1);
    panel->AddCommandGroup(top.get());
    host.show();
    Settle();
    auto* button = qobject_cast<ToolButtonWithWidgetMenu*>(panel->GetButtons().value(0));
    ASSERT_NE(button, nullptr);
    // Sets up the opposite of what PrepareActionPanel must establish. With the flag on, the first
    // click below leaves the flyout open.
    button->SetNoHideMenuOnClick(true);

    button->ShowMenu();
    Settle();
    ASSERT_TRUE(button->IsMenuShowing());
    button->click();
    Settle();
    EXPECT_TRUE(button->IsMenuShowing());

    // Clears the flag while the flyout is still open, so the same click that had no effect before
    // must now close it.
    panel->PrepareActionPanel();
    EXPECT_FALSE(button->NoHideMenuOnClick());
    button->click();
    Settle();
    EXPECT_FALSE(button->IsMenuShowing());
}

TEST_F(ActionPanelTest, DismissingAGroupFlyoutHandsTheEscapeKeyToTheFlyoutButton)
{
    CommandGroup* nested = AddFlyoutGroup();
    panel->AddCommandGroup(top.get());
    auto* groupButton = qobject_cast<ToolButtonWithButtonMenu*>(nested->toolButton());
    auto* flyoutButton = qobject_cast<ToolButtonWithWidgetMenu*>(nested->toolbar()->GetButtons().value(0));
    ASSERT_NE(flyoutButton, nullptr);
    // The signal is watched on the flyout button, not on the group button, because the dismissal
    // has to be passed on to the former.
    QSignalSpy escape(flyoutButton, &ToolButtonWithWidgetMenu::ESCKeyReleased);

    // The first call must emit the signal once. The second, with no flyout button, must do
    // nothing, so the total stays at one.
    panel->OnDismissWidgetMenu(groupButton, flyoutButton);
    panel->OnDismissWidgetMenu(groupButton, nullptr);

    EXPECT_EQ(escape.count(), 1);
}

// Tells which of the two required arguments a case supplies. The name serves as the test's suffix
// and as the printed form of the parameter.
struct MissingPartCase {
    const char* name;
    bool withParent;
    bool withMenu;
};

// gtest finds this function by argument-dependent lookup and uses it for printing the parameter;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const MissingPartCase& c, std::ostream* os)
{
    *os << c.name;
}

class ActionPanelCreateButtonTest : public ::testing::TestWithParam<MissingPartCase>, public PanelHarness {};

TEST_P(ActionPanelCreateButtonTest, MissingParentOrMenuMakesNothing)
{
    auto* action = new QAction(QStringLiteral("act"), &host);
    // Made in every case, even when it is not passed on. The host is given as its parent, so the
    // unused one is not left without an owner.
    auto* menu = new ToolBar(4, true, &host);
    const MissingPartCase& c = GetParam();

    // Uses the overload that takes a QIcon. The test further down calls the one that takes strings
    // instead.
    ToolButton* button = ActionPanel::CreateToolButton(c.withParent ? &host : nullptr, action, *panel,
                                                       c.withMenu ? menu : nullptr, QStringLiteral("tools"), QIcon(), 1,
                                                       QStringLiteral("text"), QStringLiteral("name"));

    EXPECT_EQ(button, nullptr);
    // A null result is not enough: the refused call must not have left a button behind in the
    // panel.
    EXPECT_TRUE(panel->GetButtons().isEmpty());
}

// The combination with both parts present is left out here, as the next test covers successful
// creation.
INSTANTIATE_TEST_SUITE_P(Missing, ActionPanelCreateButtonTest,
                         ::testing::Values(MissingPartCase{"NoParent", false, true},
                                           MissingPartCase{"NoMenu", true, false},
                                           MissingPartCase{"Neither", false, false}),
                         [](const ::testing::TestParamInfo<MissingPartCase>& info) {
                             // Test names may not contain spaces or punctuation and must differ
                             // within the suite, so the case names are plain words.
                             return std::string(info.param.name);
                         });

TEST_F(ActionPanelTest, CreatedButtonIsAnUncheckedCheckableExtendModeMenuButton)
{
    auto* action = new QAction(QStringLiteral("act"), &host);
    action->setCheckable(true);
    // The action starts checked, so the unchecked button expected below shows that creation does
    // not take over this state, although the button stays checkable.
    action->setChecked(true);
    auto* grid = new ToolBar(4, true, &host);
    // Puts one cell in the grid, so the menu passed on is not an empty toolbar.
    grid->AddAction(new QAction(QStringLiteral("cell"), &host), QStringLiteral("g"), 0, true, true);

    ToolButton* made = ActionPanel::CreateToolButton(&host, action, *panel, grid, QStringLiteral("tools"), QString(), 3,
                                                     QString(), QStringLiteral("text"), QStringLiteral("made"));

    auto* button = qobject_cast<ToolButtonWithButtonMenu*>(made);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(panel->GetButtons(), QList<ToolButton*>{button});
    // The rank is the 3 passed above, not the button's position, which would be 0 for the sole
    // button.
    EXPECT_EQ(panel->ButtonRank(button), 3);
    EXPECT_EQ(button->GetMenu(), grid);
    // The link runs both ways: the button knows its menu, and the menu knows the button that opens
    // it.
    EXPECT_EQ(grid->GetParentButton(), button);
    EXPECT_TRUE(grid->IsCloseOnClick());
    EXPECT_TRUE(button->isCheckable());
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(button->objectName(), QStringLiteral("made"));
    EXPECT_TRUE(button->IsExtendModeEnabled());
}

TEST_F(ActionPanelTest, SubToolbarOfANullGroupIsNotMade)
{
    EXPECT_EQ(panel->CreateSubToolBar(nullptr), nullptr);
    // The toolbar is valid here, so the missing group alone must make AddButton refuse.
    EXPECT_EQ(panel->AddButton(new ToolBar(4, true, &host), nullptr, 1), nullptr);
}

} // namespace
} // namespace Kvl::UiBase
