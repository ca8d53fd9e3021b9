/*
 * Tests the tool buttons that open a menu: one frames a widget or flyout in an arrowed window, the
 * other opens a sub-toolbar of more buttons. Extend mode joins the two, so that a flyout of the
 * sub-toolbar opens beside the group button. Fixtures build on one another, and a derived SetUp
 * calls its base first because it needs the host and toolbar made there. Watched buttons append
 * their visibility changes to one shared list, from which tests read order and count. Actions
 * differ in colour, so the colour a button shows tells whose icon it has and in which mode.
 */
#include "ButtonTestSupport.h"

#include <ui_base/button/ToolButtonWithButtonMenu.h>
#include <ui_base/button/ToolButtonWithWidgetMenu.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/tooltip/InfoDialog.h>
#include <ui_base/tooltip/TooltipObject.h>
#include <ui_base/window/WidgetPosCalculator.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>
#include <QSignalSpy>

#include <array>
#include <memory>
#include <utility>
#include <vector>

using namespace Kvl::UiBase;
using namespace Kvl::UiBase::Test;

namespace {

// Used in pairs of normal and active picture: red and blue for the first action, green and cyan
// for a second one, yellow and magenta for a group button's own icon.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 255, 0);
const QColor kYellow(255, 255, 0);
const QColor kCyan(0, 255, 255);
const QColor kMagenta(255, 0, 255);

using Report = std::pair<ToolButton*, bool>;

class MenuButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parkCursor();
        host = std::make_unique<QWidget>();
        host->resize(800, 600);
        toolbar = new ToolBar(host.get(), Qt::TopToolBarArea);
        toolbar->move(100, 100);
        host->show();
    }

    void TearDown() override
    {
        // The reports must outlive the widgets that send them while dying.
        host.reset();
    }

    // Widgets added to a visible parent show up through the event loop.
    void ShowToolbar()
    {
        toolbar->show();
        QCoreApplication::processEvents();
    }

    // Reports start with this call, so what happened before is not in the list. The connection
    // lasts as long as the button, and watching the same button twice would enter its changes
    // twice.
    void Watch(ToolButtonWithMenu* button)
    {
        QObject::connect(button, &ToolButtonWithMenu::ButtonMenuVisibilityChange,
                         [this](ToolButton* b, bool visible) { reports.emplace_back(b, visible); });
    }

    QAction* MakeAction(const QString& text, const QColor& normal, const QColor& active, bool checkable)
    {
        auto* action = new QAction(twoModeIcon(normal, active), text, host.get());
        action->setCheckable(checkable);
        return action;
    }

    static QColor ShownColour(const QToolButton* button) { return centreColour(button->icon(), button->iconSize()); }

    std::unique_ptr<QWidget> host;
    ToolBar* toolbar = nullptr;
    // Declared after the host and so destroyed before it by default, which is why TearDown deletes
    // the host early.
    std::vector<Report> reports;
};

// ---- widget-menu button ------------------------------------------------------

class WidgetMenuButtonTest : public MenuButtonTest {
protected:
    void SetUp() override
    {
        MenuButtonTest::SetUp();
        action = MakeAction(QStringLiteral("Slice"), kRed, kBlue, true);
        // The content's creator owns it; the host stands in for that here.
        content = new QWidget(host.get());
        content->setFixedSize(120, 60);
        button = new ToolButtonWithWidgetMenu(action, toolbar, content, host.get());
        // This button is built directly instead of through the toolbar's AddAction, so it is
        // placed by hand, well inside the 800 by 600 host.
        button->setGeometry(300, 300, 36, 36);
        button->show();
        Watch(button);
    }

    QAction* action = nullptr;
    QWidget* content = nullptr;
    ToolButtonWithWidgetMenu* button = nullptr;
};

// The frame and its content are two widgets. GetMenu() gives the arrowed window, which is also
// what the position calculator moves, while GetContent() gives the widget inside it.
TEST_F(WidgetMenuButtonTest, ContentIsFramedByTheArrowedWindow)
{
    ArrowedWindow* window = button->GetArrowedWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(button->GetMenu(), window);
    EXPECT_EQ(window->AttachedWidget(), content);
    EXPECT_EQ(button->GetContent(), content);
    EXPECT_FALSE(button->IsMenuShowing());
    EXPECT_EQ(button->GetPosCalculator()->Widget(), window);
}

TEST_F(WidgetMenuButtonTest, OpeningAndClosingReportOnceAndCheckWhileOpen)
{
    button->ShowMenu();
    EXPECT_TRUE(button->IsMenuShowing());
    EXPECT_TRUE(button->isChecked());
    EXPECT_FALSE(button->GetTooltipObject()->IsTooltipEnabled());
    // Showing an open menu, like hiding a closed one below, must add no report: the signal stands
    // for a change of state, not for a call.
    button->ShowMenu();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], Report(button, true));

    button->HideMenu();
    EXPECT_FALSE(button->IsMenuShowing());
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(button->GetTooltipObject()->IsTooltipEnabled());
    button->HideMenu();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], Report(button, false));
}

// One click mode: whether clicks are kept from hiding the menu, and whether it is then still open
// after the second click.
struct ClickCase {
    const char* name;
    bool noHideOnClick;
    bool openAfterSecondClick;
};

class WidgetMenuClickTest : public WidgetMenuButtonTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(WidgetMenuClickTest, SecondClickClosesUnlessToldNotTo)
{
    button->SetNoHideMenuOnClick(GetParam().noHideOnClick);
    button->OnClicked(false);
    EXPECT_TRUE(button->IsMenuShowing());
    button->OnClicked(false);
    EXPECT_EQ(button->IsMenuShowing(), GetParam().openAfterSecondClick);
}

INSTANTIATE_TEST_SUITE_P(Modes, WidgetMenuClickTest,
                         ::testing::Values(ClickCase{"toggles", false, false}, ClickCase{"stays_open", true, true}),
                         [](const ::testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

// Both positions are compared as offsets, so moving the button by (15, -7) must move the open menu
// by exactly as much.
TEST_F(WidgetMenuButtonTest, OpenMenuFollowsTheButton)
{
    button->ShowMenu();
    QWidget* menu = button->GetMenu();
    const QPoint before = menu->pos();
    button->move(button->pos() + QPoint(15, -7));
    EXPECT_EQ(menu->pos(), before + QPoint(15, -7));
}

TEST_F(WidgetMenuButtonTest, CloseMenuRequestOnlyActsOnAVisibleMenu)
{
    button->OnCloseMenu(button->GetMenu(), false);
    EXPECT_FALSE(button->IsMenuShowing());
    EXPECT_TRUE(reports.empty());
    button->ShowMenu();
    button->OnCloseMenu(button->GetMenu(), false);
    EXPECT_FALSE(button->IsMenuShowing());
    button->OnCloseMenu(nullptr, false);
    // The two reports come from ShowMenu() and the close request that followed it. The request on
    // a hidden menu and the one with a null menu add nothing.
    EXPECT_EQ(reports.size(), 2u);
}

// The save flag works once. The hide that follows it records the button as owner of the saved
// menu, the next show clears that record, and the hide after that records nothing because the flag
// is used up.
TEST_F(WidgetMenuButtonTest, SavedMenuStateIsRememberedByTheNextHideOnly)
{
    button->ShowMenu();
    EXPECT_FALSE(button->SaveMenuState());
    button->SetSaveMenuState(true);
    button->HideMenu();
    EXPECT_EQ(button->SavedMenuOwner(), button);
    button->ShowMenu();
    EXPECT_EQ(button->SavedMenuOwner(), nullptr);
    button->HideMenu();
    EXPECT_EQ(button->SavedMenuOwner(), nullptr);
}

class FlyoutMenuButtonTest : public MenuButtonTest {
protected:
    void SetUp() override
    {
        MenuButtonTest::SetUp();
        action = MakeAction(QStringLiteral("Support"), kRed, kBlue, true);
        flyout = MakeFlyout(QStringLiteral("Supports"));
        button = toolbar->AddAction(action, flyout, QStringLiteral("edit"), 1, true, true);
        ASSERT_NE(button, nullptr);
        // The toolbar is shown before the button is watched, so nothing that set-up causes gets
        // into the reports.
        ShowToolbar();
        Watch(button);
    }

    QPointer<FlyoutBase> MakeFlyout(const QString& title)
    {
        // Neither the panel nor the flyout gets a parent here, so a flyout handed to a button has
        // no other owner and goes with that button.
        auto* panel = new QWidget;
        panel->setFixedSize(150, 80);
        return FlyoutBase::Create(title, panel, nullptr, true, true, true, true);
    }

    QAction* action = nullptr;
    // A QPointer turns null when the flyout is deleted, which can happen through the button that
    // took it.
    QPointer<FlyoutBase> flyout;
    ToolButtonWithWidgetMenu* button = nullptr;
};

TEST_F(FlyoutMenuButtonTest, ClosingTheFlyoutUnchecksAndReports)
{
    ASSERT_NE(flyout, nullptr);
    button->OnClicked(false);
    ASSERT_TRUE(button->IsMenuShowing());
    ASSERT_TRUE(button->isChecked());
    // The close starts at the flyout and not at the button, so the button has to hear of it to
    // drop its check mark. Opening left a report of its own, hence the look at the last entry.
    flyout->CloseMe();
    EXPECT_FALSE(button->IsMenuShowing());
    EXPECT_FALSE(button->isChecked());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), Report(button, false));
}

// CloseMenu() must make the flyout emit CloseFlyout, so that whoever listens to the flyout also
// learns of a close that began at the button.
TEST_F(FlyoutMenuButtonTest, CloseMenuClosesTheFlyoutThroughItsOwnPath)
{
    button->ShowMenu();
    QSignalSpy closed(flyout.data(), &FlyoutBase::CloseFlyout);
    button->CloseMenu();
    EXPECT_GE(closed.count(), 1);
    EXPECT_FALSE(flyout->isVisible());
    EXPECT_FALSE(button->IsMenuShowing());
}

// Exactly one signal must arrive: none would mean that the relay is missing, two that the flyout
// was connected twice.
TEST_F(FlyoutMenuButtonTest, EscapeIsRelayedToTheFlyout)
{
    QSignalSpy escape(flyout.data(), &FlyoutBase::ESCKeyReleased);
    emit button->ESCKeyReleased();
    EXPECT_EQ(escape.count(), 1);
}

TEST_F(FlyoutMenuButtonTest, ReplacedFlyoutGoesBackToItsParentAndIsNoLongerHeard)
{
    QPointer<FlyoutBase> second = MakeFlyout(QStringLiteral("Other"));
    QPointer<FlyoutBase> kept = MakeFlyout(QStringLiteral("Kept"));
    // The parent is set before the flyout is handed over, because the parent it has at that moment
    // is the one it returns to.
    kept->setParent(host.get());
    button->SetMenu(kept, true);
    button->SetMenu(second, true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(button->GetContent(), second.data());
    EXPECT_EQ(button->GetArrowedWindow()->AttachedWidget(), second.data());
    EXPECT_EQ(kept->parentWidget(), host.get());
    EXPECT_FALSE(kept->isVisible());
    // The fixture's first flyout was given up by the first SetMenu() call, so its pointer now
    // serves for the flyout that was replaced.
    flyout = kept;

    button->ShowMenu();
    // Drops the report of the opening, so the list holds just what the signals below cause.
    reports.clear();
    emit flyout->CloseFlyout();
    emit flyout->CancelChanges();
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(button->IsMenuShowing());
    // The counterpart to the silent signals above: the same signal from the current flyout is
    // heard and gives one report.
    emit second->CancelChanges();
    EXPECT_EQ(reports.size(), 1u);
    // Both flyouts go while the button still lives, so the tear-down also runs for a button whose
    // content is already gone.
    delete flyout.data();
    delete second.data();
}

// The cases cross two questions: whether the content had a parent when it was handed over, and
// whether the button lost it by replacement or by its own deletion.
struct ContentLifeCase {
    const char* name;
    bool madeWithParent;
    bool replaced; // else the button is deleted
};

class ContentLifeTest : public MenuButtonTest, public ::testing::WithParamInterface<ContentLifeCase> {};

// A content made with a parent belongs to that parent and goes back to it; one
// made without a parent has no other owner and goes with the button that took
// it, instead of staying behind as a hidden top-level window.
TEST_P(ContentLifeTest, ContentGoesBackToItsParentOrWithTheButton)
{
    auto* panel = new QWidget;
    panel->setFixedSize(150, 80);
    QPointer<FlyoutBase> content =
        FlyoutBase::Create(QStringLiteral("Supports"), panel, nullptr, true, true, true, true);
    ASSERT_NE(content, nullptr);
    if (GetParam().madeWithParent)
        content->setParent(host.get());
    QAction* supports = MakeAction(QStringLiteral("Support"), kRed, kBlue, true);
    auto* button = toolbar->AddAction(supports, content, QStringLiteral("edit"), 1, true, true);
    ASSERT_NE(button, nullptr);

    if (GetParam().replaced) {
        button->SetMenu(new QWidget(host.get()), true);
    } else {
        // Taken out of the toolbar first, so that the toolbar no longer lists the button when it
        // is deleted.
        toolbar->RemoveButton(supports);
        delete button;
    }
    // Objects released with deleteLater() wait for an event loop that this test does not run, so
    // their deletion is carried out here. Without it a content due to be deleted could still look
    // alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    if (GetParam().madeWithParent) {
        ASSERT_FALSE(content.isNull());
        EXPECT_EQ(content->parentWidget(), host.get());
        EXPECT_FALSE(content->isVisible());
    } else {
        EXPECT_TRUE(content.isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, ContentLifeTest,
                         ::testing::Values(ContentLifeCase{"ParentedButtonDeleted", true, false},
                                           ContentLifeCase{"ParentedReplaced", true, true},
                                           ContentLifeCase{"ParentlessButtonDeleted", false, false},
                                           ContentLifeCase{"ParentlessReplaced", false, true}),
                         [](const ::testing::TestParamInfo<ContentLifeCase>& info) {
                             return std::string(info.param.name);
                         });

// Null does not mean "remove the content": the old flyout stays in place both in the button and in
// its frame.
TEST_F(FlyoutMenuButtonTest, NullContentIsIgnored)
{
    button->SetMenu(nullptr, true);
    EXPECT_EQ(button->GetContent(), flyout.data());
    EXPECT_EQ(button->GetArrowedWindow()->AttachedWidget(), flyout.data());
}

TEST_F(FlyoutMenuButtonTest, PartialBackgroundColourReachesTheArrowedWindow)
{
    ArrowedWindow* window = button->GetArrowedWindow();
    emit flyout->SetPartialBackgroundColor(true, QRect(1, 2, 30, 40), kGreen);
    // The window may store the rectangle in a form of its own, so the expected value is not
    // written out. The colour is cleared, the same rectangle is set directly on the window, and
    // both results are compared.
    const QRect relayed = window->GetPartialBackgroundRect();
    window->SetPartialBackgroundColor(false, QRect(), kGreen);
    window->SetPartialBackgroundColor(true, QRect(1, 2, 30, 40), kGreen);
    EXPECT_EQ(relayed, window->GetPartialBackgroundRect());
    // Another rectangle must give another result, otherwise the equality above would also hold for
    // a getter that always returns the same value.
    emit flyout->SetPartialBackgroundColor(true, QRect(5, 6, 10, 10), kGreen);
    EXPECT_NE(relayed, window->GetPartialBackgroundRect());
}

TEST_F(FlyoutMenuButtonTest, ResizedFlyoutIsPlacedAgain)
{
    button->ShowMenu();
    QWidget* menu = button->GetMenu();
    const QPoint placed = menu->pos();
    // Pushed out of place by hand. No size has really changed, so placing the menu again must
    // bring it back to exactly the old position, first for a resize and then for a changed
    // sub-widget.
    menu->move(placed + QPoint(40, 40));
    emit flyout->FlyoutResized();
    EXPECT_EQ(menu->pos(), placed);
    menu->move(placed + QPoint(3, 3));
    emit flyout->SubWidgetVisibilityChanged(true);
    EXPECT_EQ(menu->pos(), placed);
}

TEST_F(FlyoutMenuButtonTest, InformationPanelFollowsTheArrowedWindow)
{
    auto* info = new InfoDialog(host.get());
    flyout->EnableInfoButton(true, info);
    ASSERT_EQ(flyout->InfoDialog(), info);
    button->ShowMenu();
    ArrowedWindow* window = button->GetArrowedWindow();
    // The panel hangs below the frame, in line with the left edge of its bounds. QRect::bottom()
    // is top + height - 1, so a window at (100, 100) of height 90 with bounds starting at (8, 8)
    // puts the panel at (108, 197).
    const QRect bounds = window->GetBounds();
    EXPECT_EQ(info->pos(),
              QPoint(window->geometry().left() + bounds.left(), window->geometry().bottom() + bounds.top()));
}

TEST_F(MenuButtonTest, TogglingAGroupOwnedButtonClosesTheOtherMenus)
{
    auto* content = new QWidget;
    content->setFixedSize(80, 40);
    auto* other = toolbar->AddAction(MakeAction(QStringLiteral("Other"), kRed, kBlue, false), content,
                                     QStringLiteral("g"), 2, true, true);
    ASSERT_NE(other, nullptr);
    auto* groupOwned = toolbar->AddAction(MakeAction(QStringLiteral("Mine"), kGreen, kCyan, true), new QWidget,
                                          QStringLiteral("g"), 1, true, true);
    ASSERT_NE(groupOwned, nullptr);
    // The toolbar has to be visible before a menu is opened, as the test depends on that menu
    // really showing.
    ShowToolbar();
    other->ShowMenu();
    ASSERT_TRUE(other->IsMenuShowing());
    groupOwned->SetHideMenuWhenUnchecked(true);
    // The button is checked from code, without a click and without opening its own menu, and that
    // alone must close the neighbour's menu.
    groupOwned->setChecked(true);
    EXPECT_FALSE(other->IsMenuShowing());
}

// ---- button-menu button ------------------------------------------------------

class ButtonMenuTest : public MenuButtonTest {
protected:
    // The sub-toolbar is filled before a group button gets it, because a group without an icon of
    // its own picks one from the commands it finds there.
    void SetUp() override
    {
        MenuButtonTest::SetUp();
        sub = new ToolBar(host.get(), Qt::LeftToolBarArea);
        first = MakeAction(QStringLiteral("Cube"), kRed, kBlue, true);
        second = MakeAction(QStringLiteral("Sphere"), kGreen, kCyan, true);
        ASSERT_NE(sub->AddAction(first, QStringLiteral("shapes"), 1, true, true), nullptr);
        ASSERT_NE(sub->AddAction(second, QStringLiteral("shapes"), 2, true, true), nullptr);
    }

    ToolButtonWithButtonMenu* MakeGroupButton(const QIcon& icon, bool checkable)
    {
        auto* group = toolbar->AddAction(nullptr, icon, sub, true, QStringLiteral("main"), 1, QStringLiteral("Shapes"),
                                         true, true);
        // ASSERT macros work only in functions that return void, so a null button is passed on and
        // the calling test asserts on it.
        if (group) {
            group->setCheckable(checkable);
            Watch(group);
        }
        ShowToolbar();
        return group;
    }

    ToolBar* sub = nullptr;
    QAction* first = nullptr;
    QAction* second = nullptr;
};

// A toolbar used as a menu gives up its independence: it stays hidden until opened, stops
// positioning itself and knows the button it belongs to. The group in turn answers for the
// commands inside it as if they were its own.
TEST_F(ButtonMenuTest, SubToolbarBecomesTheMenu)
{
    ToolButtonWithButtonMenu* group = MakeGroupButton(twoModeIcon(kYellow, kMagenta), false);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetMenu(), sub);
    EXPECT_EQ(sub->GetParentButton(), group);
    EXPECT_FALSE(sub->IsAutoPositionEnabled());
    EXPECT_FALSE(sub->isVisible());
    EXPECT_TRUE(group->IsSubMenuButton(sub->GetButtons().value(0)));
    EXPECT_FALSE(group->IsSubMenuButton(group));
    EXPECT_TRUE(group->IsActionAssociated(second));
    EXPECT_FALSE(group->IsActionAssociated(nullptr));
}

struct NullIconCase {
    const char* name;
    bool checkSecond;
    QColor expected;
};

class ButtonMenuNullIconTest : public ButtonMenuTest, public ::testing::WithParamInterface<NullIconCase> {};

TEST_P(ButtonMenuNullIconTest, TakesTheIconOfTheFirstCheckedElseTheFirstSubCommand)
{
    // Checked before the group exists, since the choice of icon is made when the group is built.
    second->setChecked(GetParam().checkSecond);
    ToolButtonWithButtonMenu* group = MakeGroupButton(QIcon(), false);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(ShownColour(group), GetParam().expected) << GetParam().name;
    // An icon borrowed at the start counts as the group's base icon, unlike one lent later by a
    // chosen command.
    EXPECT_FALSE(group->IsIconOverridden());
}

INSTANTIATE_TEST_SUITE_P(Choices, ButtonMenuNullIconTest,
                         ::testing::Values(NullIconCase{"none_checked", false, kRed},
                                           NullIconCase{"second_checked", true, kGreen}),
                         [](const ::testing::TestParamInfo<NullIconCase>& info) { return info.param.name; });

TEST_F(ButtonMenuTest, ChosenSubCommandLendsItsIconAndChecksTheGroup)
{
    ToolButtonWithButtonMenu* group = MakeGroupButton(twoModeIcon(kYellow, kMagenta), true);
    ASSERT_NE(group, nullptr);
    second->setChecked(true);
    EXPECT_EQ(ShownColour(group), kGreen);
    EXPECT_TRUE(group->isChecked());
    EXPECT_TRUE(group->IsIconOverridden());
    // Entering and leaving must end at the lent green picture. Going back to the group's own
    // yellow would lose the choice as soon as the pointer passes over.
    sendPlainEvent(group, QEvent::Enter);
    sendPlainEvent(group, QEvent::Leave);
    EXPECT_EQ(ShownColour(group), kGreen);
}

// Closing the menu clears both commands but announces it once, not once per command. The lent icon
// goes with the selection, so the group shows its own yellow again and is no longer checked.
TEST_F(ButtonMenuTest, ClearSelectionOnHideUnchecksEverythingAndRestoresTheBaseIcon)
{
    ToolButtonWithButtonMenu* group = MakeGroupButton(twoModeIcon(kYellow, kMagenta), true);
    ASSERT_NE(group, nullptr);
    QSignalSpy cleared(group, &ToolButtonWithButtonMenu::ButtonMenuCleared);
    group->SetClearSelectionOnHide(true);
    group->ShowMenu();
    first->setChecked(true);
    second->setChecked(true);
    group->HideMenu();
    EXPECT_FALSE(first->isChecked());
    EXPECT_FALSE(second->isChecked());
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(ShownColour(group), kYellow);
    EXPECT_FALSE(group->IsIconOverridden());
    EXPECT_FALSE(group->isChecked());
}

// Without clearing on hide the selection survives the menu, and the group's check mark stands for
// that selection, not just for an open menu.
TEST_F(ButtonMenuTest, HidingKeepsTheGroupCheckedWhileASubCommandIs)
{
    ToolButtonWithButtonMenu* group = MakeGroupButton(twoModeIcon(kYellow, kMagenta), true);
    ASSERT_NE(group, nullptr);
    group->ShowMenu();
    second->setChecked(true);
    group->HideMenu();
    EXPECT_TRUE(group->isChecked());
    EXPECT_TRUE(second->isChecked());
}

// Choosing a plain command neither lends its icon nor checks the group in extend mode, the
// opposite of what the same step does without it.
TEST_F(ButtonMenuTest, InExtendModeChoosingLeavesIconAndCheckAlone)
{
    ToolButtonWithButtonMenu* group = MakeGroupButton(twoModeIcon(kYellow, kMagenta), true);
    ASSERT_NE(group, nullptr);
    group->SetExtendMode(true);
    EXPECT_TRUE(group->IsExtendModeEnabled());
    second->setChecked(true);
    EXPECT_EQ(ShownColour(group), kYellow);
    EXPECT_FALSE(group->isChecked());
}

// Two clicks and one needless ShowMenu() between them must give exactly two reports, one for
// opening and one for closing.
TEST_F(ButtonMenuTest, OpeningReportsOnceAndClickToggles)
{
    ToolButtonWithButtonMenu* group = MakeGroupButton(twoModeIcon(kYellow, kMagenta), true);
    ASSERT_NE(group, nullptr);
    group->OnClicked(false);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(group->isChecked());
    group->ShowMenu();
    group->OnClicked(false);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_FALSE(group->isChecked());
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], Report(group, true));
    EXPECT_EQ(reports[1], Report(group, false));
}

class AnswerHandler : public ToolButton::IToolButtonCallbackHandler {
public:
    explicit AnswerHandler(bool answer) : answer(answer) {}
    bool IsActionEnabled(QAction* /*action*/) override { return answer; }
    bool answer;
};

struct GroupEnableCase {
    const char* name;
    bool firstAnswer;
    bool secondAnswer;
    bool expectGroupEnabled;
};

class ButtonMenuEnableTest : public ButtonMenuTest, public ::testing::WithParamInterface<GroupEnableCase> {};

TEST_P(ButtonMenuEnableTest, GroupIsEnabledWhenAnySubCommandMayBe)
{
    const GroupEnableCase& c = GetParam();
    ToolButtonWithButtonMenu* group = MakeGroupButton(twoModeIcon(kYellow, kMagenta), false);
    ASSERT_NE(group, nullptr);
    AnswerHandler firstHandler(c.firstAnswer);
    AnswerHandler secondHandler(c.secondAnswer);
    // Handlers are registered at the group but for the sub-commands' actions, so the group asks
    // them on behalf of its commands.
    group->SetCallbackHandler(first, &firstHandler);
    group->SetCallbackHandler(second, &secondHandler);
    group->EnableActions();
    EXPECT_EQ(first->isEnabled(), c.firstAnswer) << c.name;
    EXPECT_EQ(second->isEnabled(), c.secondAnswer) << c.name;
    EXPECT_EQ(group->isEnabled(), c.expectGroupEnabled) << c.name;
}

// One agreeing command is enough: with answers false and true the first command is disabled, the
// second enabled, and the group stays usable to reach it.
INSTANTIATE_TEST_SUITE_P(Answers, ButtonMenuEnableTest,
                         ::testing::Values(GroupEnableCase{"both_refuse", false, false, false},
                                           GroupEnableCase{"one_agrees", false, true, true},
                                           GroupEnableCase{"both_agree", true, true, true}),
                         [](const ::testing::TestParamInfo<GroupEnableCase>& info) { return info.param.name; });

// With no command in the menu there is none that could be enabled, so the group turns itself off.
TEST_F(MenuButtonTest, GroupWithoutSubCommandsIsDisabled)
{
    auto* empty = new ToolBar(host.get(), Qt::LeftToolBarArea);
    ToolButtonWithButtonMenu group(twoModeIcon(kYellow, kMagenta), toolbar, empty, QStringLiteral("Empty"), host.get());
    group.EnableActions();
    EXPECT_FALSE(group.isEnabled());
}

// A group without any menu is different from one with an empty menu: there is nothing to decide
// by, so it stays enabled. Opening and clicking do nothing, and extend mode cannot be switched on.
TEST_F(MenuButtonTest, GroupWithoutMenuKeepsItsState)
{
    ToolButtonWithButtonMenu group(twoModeIcon(kYellow, kMagenta), toolbar, nullptr, QStringLiteral("None"),
                                   host.get());
    EXPECT_EQ(group.GetMenu(), nullptr);
    group.EnableActions();
    group.ShowMenu();
    group.OnClicked(false);
    group.SetExtendMode(true);
    EXPECT_TRUE(group.isEnabled());
    EXPECT_FALSE(group.IsExtendModeEnabled());
    EXPECT_FALSE(group.IsMenuShowing());
}

// The corner arrow, as three points relative to the bottom-right corner.
struct ArrowCase {
    const char* name;
    EDirection direction;
    bool open;
    std::array<QPoint, 3> offsets;
};

class ButtonMenuArrowTest : public ButtonMenuTest, public ::testing::WithParamInterface<ArrowCase> {};

// Offsets count from the last pixel inside the button, as QRect::right() is left + width - 1. In a
// 36 by 36 button the corner is (35, 35), so "down" gives (27, 30), (32, 30) and (30, 33): a flat
// edge with its tip below.
TEST_P(ButtonMenuArrowTest, ArrowPointsWhereTheMenuOpensAndBackWhileOpen)
{
    const ArrowCase& c = GetParam();
    ToolButtonWithButtonMenu* group = MakeGroupButton(twoModeIcon(kYellow, kMagenta), false);
    ASSERT_NE(group, nullptr);
    group->SetMenuParameters(c.direction, 5, eWidgetsAlignCenter, QPoint());
    if (c.open)
        group->ShowMenu();
    const QPainterPath path = group->ArrowPath();
    // At least three, because closing the path may add a further element.
    ASSERT_GE(path.elementCount(), 3) << c.name;
    const QPoint corner(group->rect().right(), group->rect().bottom());
    for (int i = 0; i < 3; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        EXPECT_EQ(QPoint(int(e.x), int(e.y)), corner + c.offsets[size_t(i)]) << c.name << " point " << i;
    }
}

// An open menu turns the arrow round, so "down_open" has the same points as "up" and "right_open"
// the same as "left".
INSTANTIATE_TEST_SUITE_P(
    Directions, ButtonMenuArrowTest,
    ::testing::Values(ArrowCase{"left", eDirectionLeft, false, {QPoint(-3, -2), QPoint(-3, -7), QPoint(-6, -4)}},
                      ArrowCase{"up", eDirectionAbove, false, {QPoint(-8, -2), QPoint(-3, -2), QPoint(-5, -5)}},
                      ArrowCase{"right", eDirectionRight, false, {QPoint(-6, -2), QPoint(-6, -7), QPoint(-3, -4)}},
                      ArrowCase{"down", eDirectionBelow, false, {QPoint(-8, -5), QPoint(-3, -5), QPoint(-5, -2)}},
                      ArrowCase{"down_open", eDirectionBelow, true, {QPoint(-8, -2), QPoint(-3, -2), QPoint(-5, -5)}},
                      ArrowCase{"right_open", eDirectionRight, true, {QPoint(-3, -2), QPoint(-3, -7), QPoint(-6, -4)}}),
    [](const ::testing::TestParamInfo<ArrowCase>& info) { return info.param.name; });

TEST_F(ButtonMenuTest, LockedGroupDrawsNoArrow)
{
    ToolButtonWithButtonMenu* group = MakeGroupButton(QIcon(), false);
    ASSERT_NE(group, nullptr);
    group->SetMenuParameters(eDirectionBelow, 5, eWidgetsAlignCenter, QPoint());
    // A pixel inside the downward arrow: at 4 above the corner the triangle spans about 7 to 4
    // pixels from the right edge, and 5 lies between. The same pixel is read with and without the
    // lock, so a missing arrow shows as a changed colour.
    const QPoint inside(group->rect().right() - 5, group->rect().bottom() - 4);
    const QColor unlocked = group->grab().toImage().pixelColor(inside);
    group->SetLocked(true);
    const QColor locked = group->grab().toImage().pixelColor(inside);
    EXPECT_NE(unlocked, locked);
}

// ---- extend mode -------------------------------------------------------------

// As in a view: the toolbars lie on a floating panel, which also hosts the
// flyouts, so that a flyout stays visible while its sub-toolbar is closed.
class ExtendModeTest : public MenuButtonTest {
protected:
    void SetUp() override
    {
        MenuButtonTest::SetUp();
        floating = new FloatingWidget(host.get());
        floating->show();
        // Replaces the toolbar made by the base fixture, which stays with the host unused.
        // ShowToolbar() and the tests below therefore work on the one that lies on the floating
        // panel.
        toolbar = new ToolBar(floating, Qt::TopToolBarArea);
        sub = new ToolBar(floating, Qt::LeftToolBarArea);
        plain = MakeAction(QStringLiteral("Cube"), kRed, kBlue, true);
        flyoutAction = MakeAction(QStringLiteral("Hollow"), kGreen, kCyan, true);
        auto* panel = new QWidget;
        panel->setFixedSize(150, 80);
        flyout = FlyoutBase::Create(QStringLiteral("Hollow"), panel, nullptr, true, true, true, true);
        ASSERT_NE(sub->AddAction(plain, QStringLiteral("shapes"), 1, true, true), nullptr);
        flyoutButton = sub->AddAction(flyoutAction, flyout, QStringLiteral("shapes"), 2, true, true);
        ASSERT_NE(flyoutButton, nullptr);
        group = toolbar->AddAction(nullptr, twoModeIcon(kYellow, kMagenta), sub, true, QStringLiteral("main"), 1,
                                   QStringLiteral("Shapes"), true, true);
        ASSERT_NE(group, nullptr);
        group->setCheckable(true);
        group->SetExtendMode(true);
        ShowToolbar();
    }

    // Takes the user's path: open the row, then click the flyout's button in it. A failed ASSERT
    // leaves just this helper and not the test, so tests that depend on the result check the state
    // again.
    void OpenFlyoutFromTheSubToolbar()
    {
        group->ShowMenu();
        ASSERT_TRUE(sub->isVisible());
        flyoutButton->OnClicked(false);
    }

    FloatingWidget* floating = nullptr;
    ToolBar* sub = nullptr;
    QAction* plain = nullptr;
    QAction* flyoutAction = nullptr;
    QPointer<FlyoutBase> flyout;
    ToolButtonWithWidgetMenu* flyoutButton = nullptr;
    ToolButtonWithButtonMenu* group = nullptr;
};

TEST_F(ExtendModeTest, FlyoutSubButtonsAreControlledByTheGroup)
{
    EXPECT_EQ(flyoutButton->ExtendController(), group);
    EXPECT_TRUE(floating->isHosted(flyoutButton->GetArrowedWindow()));
    // Switching the mode off leaves the link to the group in place. The link comes from sitting in
    // the group's sub-toolbar, not from the mode.
    group->SetExtendMode(false);
    EXPECT_FALSE(group->IsExtendModeEnabled());
    EXPECT_EQ(flyoutButton->ExtendController(), group);
}

// Opening the flyout closes the row it was chosen from, so the hidden sub-button is no use as an
// anchor and the position calculator refers to the group instead. The group shows the flyout
// command's green icon and silences its tooltip, while the toolbar counts the sub-button as the
// active one.
TEST_F(ExtendModeTest, FlyoutOpensBesideTheGroupButton)
{
    OpenFlyoutFromTheSubToolbar();
    EXPECT_TRUE(group->IsInExtendMode());
    EXPECT_EQ(group->ExtendedButton(), flyoutButton);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_TRUE(flyoutButton->IsMenuShowing());
    EXPECT_EQ(flyoutButton->GetPosCalculator()->RefWidget(), group);
    EXPECT_TRUE(group->isChecked());
    EXPECT_EQ(ShownColour(group), kGreen);
    EXPECT_FALSE(group->GetTooltipObject()->IsTooltipEnabled());
    EXPECT_EQ(group->SavedMenuOwner(), flyoutButton);
    EXPECT_EQ(toolbar->GetActiveButton(), flyoutButton);
}

TEST_F(ExtendModeTest, ClosingTheFlyoutRestoresTheGroupAndUnlocksTheToolbar)
{
    OpenFlyoutFromTheSubToolbar();
    // Locking the toolbar locks the group with it. Closing the flyout must lift that lock as well,
    // or the group would stay dead after its panel is gone.
    toolbar->SetLocked(true);
    ASSERT_TRUE(group->IsLocked());
    flyout->CloseMe();
    EXPECT_FALSE(group->IsInExtendMode());
    EXPECT_FALSE(group->isChecked());
    EXPECT_EQ(ShownColour(group), kYellow);
    EXPECT_FALSE(group->IsLocked());
    EXPECT_TRUE(group->GetTooltipObject()->IsTooltipEnabled());
    EXPECT_EQ(group->ExtendedButton(), nullptr);
    EXPECT_FALSE(flyoutButton->IsMenuShowing());
}

// While extended, a click on the group means "close the panel". It must not also open the row, so
// the sub-toolbar is checked to be still hidden.
TEST_F(ExtendModeTest, ClickingTheExtendedGroupClosesTheFlyout)
{
    OpenFlyoutFromTheSubToolbar();
    ASSERT_TRUE(flyout->isVisible());
    group->OnClicked(false);
    EXPECT_FALSE(flyout->isVisible());
    EXPECT_FALSE(flyoutButton->IsMenuShowing());
    EXPECT_FALSE(group->IsInExtendMode());
    EXPECT_FALSE(group->isChecked());
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(toolbar->GetActiveButton(), nullptr);
}

// The panel closed some other way than by the group (Escape, a click
// elsewhere): the next click on the group opens its row, as a first click does.
TEST_F(ExtendModeTest, AfterItsPanelClosedElsewhereTheGroupsClickOpensItsRow)
{
    OpenFlyoutFromTheSubToolbar();
    ASSERT_TRUE(group->IsInExtendMode());
    // Hidden directly, so the group has had no click when the panel goes. The next click has to
    // leave extend mode and open the row, rather than be spent on closing a panel that is already
    // gone.
    flyout->hide();
    ASSERT_FALSE(sub->isVisible());
    group->OnClicked(false);
    EXPECT_FALSE(group->IsInExtendMode());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_FALSE(flyout->isVisible());
}

TEST_F(ExtendModeTest, GroupReportsWhenAWatchedFlyoutHidesOutsideExtendMode)
{
    // The qualified call runs the base version and skips any override, so the menu opens without
    // the group going into extend mode. The group must still report when that menu hides.
    flyoutButton->ToolButtonWithMenu::ShowMenu();
    Watch(group);
    flyoutButton->GetMenu()->hide();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), Report(group, false));
}

// Ordinary hovering would show cyan on entering and could fall back to the group's yellow on
// leaving. The green icon of the open flyout's command has to outlast both events.
TEST_F(ExtendModeTest, HoverIsIgnoredWhileExtended)
{
    OpenFlyoutFromTheSubToolbar();
    sendPlainEvent(group, QEvent::Enter);
    sendPlainEvent(group, QEvent::Leave);
    EXPECT_EQ(ShownColour(group), kGreen);
}

} // namespace
