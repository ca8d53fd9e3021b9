/*
 * Checks how a ToolbarManager gives command groups toolbars of their own and lines them up past a
 * separator beside the main toolbar. The fixtures share ManagerHarness, which shows a host with a
 * main toolbar first and makes the manager last. A test then adds groups, announces them with
 * commandGroupBegan or commandGroupEnded, and calls Flush to apply the collected changes without
 * waiting for the timer. Geometry is compared between siblings under the same host. The manager
 * takes raw group pointers, so a test must keep a shared pointer to its groups while it uses them.
 */
#include <ui_base/button/ToolButton.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/toolbar/ToolbarManager.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <ostream>
#include <thread>
#include <utility>
#include <vector>

namespace Kvl::UiBase {
namespace {

// The least a dynamic toolbar needs for a button: the id doubles as the text, and executing
// returns true at once without any work.
class OptionCommand : public CommandBase {
public:
    explicit OptionCommand(QString id) : id_(std::move(id))
    {
        setBaseGroupName(QStringLiteral("options"));
        setText(id_);
    }
    QString commandId() const override { return id_; }
    bool onExecuteAsync(bool) override { return true; }

private:
    QString id_;
};

// Numbers the command ids from zero after the group name, so "select" with 2 commands holds
// "select-0" and "select-1"; the lookup tests rely on this pattern. The caller must hold the
// returned pointer, as the manager is only given the raw one.
std::shared_ptr<CommandGroup> MakeDynamicGroup(const QString& name, int commandCount)
{
    std::shared_ptr<CommandGroup> group(new CommandGroup(QString(), name, name));
    for (int i = 0; i < commandCount; ++i)
        group->addCommand(new OptionCommand(name + QStringLiteral("-") + QString::number(i)), i);
    return group;
}

// Exposes the manager's named constants to the tests.
class ProbedManager : public ToolbarManager {
public:
    using ToolbarManager::COMMANDGROUP_PROPERTY;
    using ToolbarManager::MAIN_SPACING;
    using ToolbarManager::ToolbarManager;
};

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    // Returning false lets the event go on to the widget, so counting does not change what is
    // being tested.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A widget that is shown, hidden and shown again counts twice, which a look at isHidden()
        // at the end would not reveal.
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
    int shows = 0;
};

// Needed wherever a test depends on a queued call or on deleteLater. Handling one event may post
// another, hence several rounds instead of one.
void SettleEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        // processEvents() does not deliver deferred deletions when no event loop is running, so
        // they are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A shown host with a main toolbar holding one button, and its manager.
class ManagerHarness {
protected:
    // Must run in SetUp before any other helper. The manager is made last, so it starts out with a
    // main toolbar that already has its button, size and position and is on screen.
    void Build(Qt::ToolBarArea area)
    {
        host = std::make_unique<QWidget>();
        host->resize(1200, 900);
        main = new ToolBar(host.get(), area);
        // The tests place the main toolbar themselves, so automatic placement is turned off before
        // the first move.
        main->SetEnableAutoPosition(false);
        main->AddAction(new QAction(QStringLiteral("main"), host.get()), QStringLiteral("g"), 0, true, true);
        main->AdjustToolBarSize(true);
        main->move(40, 30);
        host->show();
        SettleEvents();
        manager = new ProbedManager(main);
    }

    // Applies the collected announcements as the expired timer would.
    void Flush()
    {
        // Calling the slot directly keeps the tests independent of the length of ACTION_DELAY_MS.
        manager->onActionTimerTimeOut();
        SettleEvents();
    }

    // Finds the timer as a child object of the manager, so it gives null if the timer ever gets
    // another parent, and may pick the wrong one if the manager gets a second timer.
    QTimer* ActionTimer() const { return manager->findChild<QTimer*>(); }

    // Looked up anew by command id at each call, because a toolbar is deleted once its last
    // command is removed.
    ToolBar* ToolbarOf(const std::shared_ptr<CommandGroup>& group) const
    {
        return manager->dynamicToolbar(group->commandId());
    }

    // The copy kept in groups holds the group alive for the whole test, even when the caller drops
    // the returned pointer.
    std::shared_ptr<CommandGroup> AddGroup(const QString& name, int commandCount)
    {
        auto group = MakeDynamicGroup(name, commandCount);
        manager->addDynamicCommandGroup(group.get());
        groups.push_back(group);
        return group;
    }

    // Gap between the far edge of a and the near edge of b along the row.
    static int Gap(const QWidget* a, const QWidget* b, bool horizontal)
    {
        // Both widgets must share a parent, since geometry() is relative to it. With a at x 40 and
        // 100 wide, and b at x 145, the gap is 145 - 140 = 5; a negative result means they
        // overlap. QRect::right() is avoided because it gives x + width - 1, which would be off by
        // one.
        const QRect ra = a->geometry();
        const QRect rb = b->geometry();
        return horizontal ? rb.x() - (ra.x() + ra.width()) : rb.y() - (ra.y() + ra.height());
    }

    // Owns the widgets and, as the manager's parent, the manager too; that is why main and manager
    // are raw pointers and the fixture deletes neither. Members are destroyed in reverse order, so
    // groups is released before host.
    std::unique_ptr<QWidget> host;
    ToolBar* main = nullptr;
    ProbedManager* manager = nullptr;
    std::vector<std::shared_ptr<CommandGroup>> groups;
};

// The harness has no GoogleTest base of its own, because TEST_F needs a fixture derived from Test
// and TEST_P one derived from TestWithParam. The top area makes the row horizontal, which is why
// these tests pass true to Gap.
class ToolbarManagerTest : public ::testing::Test, public ManagerHarness {
protected:
    void SetUp() override { Build(Qt::TopToolBarArea); }
};

// The nested group gets no button on the outer toolbar: the outer group has three entries but its
// toolbar only 2 buttons. The list holds the outer toolbar before the nested one.
TEST_F(ToolbarManagerTest, NestedGroupGetsAHiddenToolbarOfItsOwn)
{
    auto group = MakeDynamicGroup(QStringLiteral("select"), 2);
    // addCommand() returns the added command by its base type; the cast is valid because a group
    // was passed in.
    auto* nested = static_cast<CommandGroup*>(group->addCommand(MakeDynamicGroup(QStringLiteral("mode"), 1), 5));

    manager->addDynamicCommandGroup(group.get());

    const QList<ToolBar*> toolbars = manager->dynamicToolbars();
    ASSERT_EQ(toolbars.size(), 2);
    EXPECT_EQ(toolbars.at(0), manager->dynamicToolbar(group->commandId()));
    EXPECT_EQ(toolbars.at(1), manager->dynamicToolbar(nested->commandId()));
    EXPECT_EQ(toolbars.at(0)->GetButtons().size(), 2);
    EXPECT_EQ(toolbars.at(1)->GetButtons().size(), 1);
    for (ToolBar* toolbar : toolbars) {
        EXPECT_TRUE(toolbar->isHidden());
        EXPECT_EQ(toolbar->parentWidget(), host.get());
        // The dynamic toolbars report the bottom area although the main toolbar was built for the
        // top one.
        EXPECT_EQ(toolbar->ToolBarArea(), Qt::BottomToolBarArea);
        EXPECT_FALSE(toolbar->IsAutoPositionEnabled());
    }
    // The toolbar carries its group's command id as a property, so the group can be found from the
    // toolbar alone.
    EXPECT_EQ(toolbars.at(1)->property(ProbedManager::COMMANDGROUP_PROPERTY.toLatin1().constData()).toString(),
              nested->commandId());
    EXPECT_TRUE(manager->separator()->isHidden());
    EXPECT_EQ(manager->parent(), host.get());
}

// AddGroup has already registered the group, so the next call is a repeat: the count must stay at
// 2 buttons, not grow to 4. A null group is ignored.
TEST_F(ToolbarManagerTest, AddingAGroupAgainKeepsOneToolbarAndOneButtonPerCommand)
{
    auto group = AddGroup(QStringLiteral("select"), 2);
    manager->addDynamicCommandGroup(group.get());
    manager->addDynamicCommandGroup(nullptr);

    ASSERT_EQ(manager->dynamicToolbars().size(), 1);
    EXPECT_EQ(ToolbarOf(group)->GetButtons().size(), 2);
}

// One sequence of announcements made before a single time-out. shows counts Show events, so it
// tells a toolbar shown once from one that flickered.
struct AnnouncementCase {
    const char* name;
    std::vector<bool> announcements; // true: began, false: ended
    bool visibleAfter;
    int shows;
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const AnnouncementCase& c, std::ostream* os)
{
    *os << c.name;
}

class ToolbarManagerDebounceTest : public ::testing::TestWithParam<AnnouncementCase>, public ManagerHarness {
protected:
    void SetUp() override { Build(Qt::TopToolBarArea); }
};

// Announcements are only collected until the time-out, and the last one for the group decides.
// Flicker ends on a "began" after five announcements, so the toolbar is shown with exactly one
// Show event; BeganThenEnded never shows it at all.
TEST_P(ToolbarManagerDebounceTest, OnlyTheNewestAnnouncementIsApplied)
{
    auto group = AddGroup(QStringLiteral("select"), 1);
    ToolBar* toolbar = ToolbarOf(group);
    // The toolbar outlives this local counter, which is fine because Qt drops a destroyed object
    // from the event filters it was installed on.
    ShowCounter counter;
    toolbar->installEventFilter(&counter);

    for (bool began : GetParam().announcements) {
        if (began)
            manager->commandGroupBegan(group.get());
        else
            manager->commandGroupEnded(group.get());
    }
    // This holds for EndedOnly as well: ending a group whose toolbar is already hidden still
    // starts the timer.
    ASSERT_TRUE(ActionTimer()->isActive());
    EXPECT_EQ(ActionTimer()->interval(), ToolbarManager::ACTION_DELAY_MS);
    EXPECT_TRUE(toolbar->isHidden()); // nothing before the time-out
    Flush();

    EXPECT_EQ(!toolbar->isHidden(), GetParam().visibleAfter);
    EXPECT_EQ(counter.shows, GetParam().shows);
    EXPECT_EQ(!manager->separator()->isHidden(), GetParam().visibleAfter);
    // Applied changes are gone: a second time-out changes nothing.
    Flush();
    EXPECT_EQ(counter.shows, GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Sequences, ToolbarManagerDebounceTest,
                         ::testing::Values(AnnouncementCase{"Began", {true}, true, 1},
                                           AnnouncementCase{"BeganThenEnded", {true, false}, false, 0},
                                           AnnouncementCase{"EndedThenBegan", {false, true}, true, 1},
                                           AnnouncementCase{"Flicker", {true, false, true, false, true}, true, 1},
                                           AnnouncementCase{"EndedOnly", {false}, false, 0}),
                         [](const ::testing::TestParamInfo<AnnouncementCase>& info) {
                             return std::string(info.param.name);
                         });

// A QTimer can only be started from its own thread, so a call from a worker has to be passed on to
// the GUI thread.
TEST_F(ToolbarManagerTest, AnnouncementFromAWorkerIsHandledOnTheGuiThread)
{
    auto group = AddGroup(QStringLiteral("worker"), 1);
    std::thread worker([this, &group]() { manager->commandGroupBegan(group.get()); });
    worker.join();
    // After join() the worker's call has returned, but this thread has not processed events since,
    // so the passed-on call is still waiting.
    EXPECT_FALSE(ActionTimer()->isActive()); // not yet: queued to the GUI thread

    SettleEvents();
    ASSERT_TRUE(ActionTimer()->isActive());
    Flush();
    EXPECT_FALSE(ToolbarOf(group)->isHidden());
}

// A group that was never added, or a null one, must neither start the timer nor make a toolbar.
TEST_F(ToolbarManagerTest, AnnouncementsOfUnknownGroupsAreIgnored)
{
    auto stranger = MakeDynamicGroup(QStringLiteral("stranger"), 1);
    manager->commandGroupBegan(stranger.get());
    manager->commandGroupBegan(nullptr);

    EXPECT_FALSE(ActionTimer()->isActive());
    EXPECT_TRUE(manager->dynamicToolbars().isEmpty());
}

// The second toolbar moves into the place of the first, right behind the separator, so its x
// becomes smaller. The separator stays as long as one dynamic toolbar is visible.
TEST_F(ToolbarManagerTest, EndingAGroupHidesItsToolbarAndTheRowClosesUp)
{
    auto first = AddGroup(QStringLiteral("first"), 1);
    auto second = AddGroup(QStringLiteral("second"), 2);
    manager->commandGroupBegan(first.get());
    manager->commandGroupBegan(second.get());
    Flush();
    const QPoint secondBehindFirst = ToolbarOf(second)->pos();

    manager->commandGroupEnded(first.get());
    Flush();

    EXPECT_TRUE(ToolbarOf(first)->isHidden());
    EXPECT_FALSE(ToolbarOf(second)->isHidden());
    EXPECT_EQ(Gap(manager->separator(), ToolbarOf(second), true), ProbedManager::MAIN_SPACING);
    EXPECT_LT(ToolbarOf(second)->x(), secondBehindFirst.x());
    EXPECT_FALSE(manager->separator()->isHidden());
}

// The row runs along the main toolbar's orientation.
class ToolbarManagerRowTest : public ::testing::TestWithParam<Qt::ToolBarArea>, public ManagerHarness {
protected:
    void SetUp() override { Build(GetParam()); }
};

// The group that never begins is added between the other two, so any room kept for it would widen
// the gap from first to third.
TEST_P(ToolbarManagerRowTest, VisibleToolbarsLineUpPastTheSeparatorAndHiddenOnesTakeNoRoom)
{
    const bool horizontal = GetParam() == Qt::TopToolBarArea || GetParam() == Qt::BottomToolBarArea;
    auto first = AddGroup(QStringLiteral("first"), 2);
    auto hidden = AddGroup(QStringLiteral("hidden"), 1);
    auto third = AddGroup(QStringLiteral("third"), 1);
    main->move(60, 50); // places the row
    manager->commandGroupBegan(first.get());
    manager->commandGroupBegan(third.get());
    Flush();

    QWidget* separator = manager->separator();
    ASSERT_FALSE(separator->isHidden());
    EXPECT_EQ(Gap(main, separator, horizontal), ProbedManager::MAIN_SPACING);
    // The separator picture of the row's direction: a thin line across it.
    auto* label = qobject_cast<QLabel*>(separator);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->pixmap(Qt::ReturnByValue).size(), horizontal ? QSize(2, 32) : QSize(32, 2));
    // The panel position is that of the separator, which is where the row begins.
    EXPECT_EQ(manager->panelPosition(), separator->pos());
    if (horizontal) {
        EXPECT_EQ(separator->y(), main->y());
        EXPECT_EQ(separator->height(), main->height());
    } else {
        EXPECT_EQ(separator->x(), main->x());
        EXPECT_EQ(separator->width(), main->width());
    }
    EXPECT_EQ(Gap(separator, ToolbarOf(first), horizontal), ProbedManager::MAIN_SPACING);
    const QMargins margins = main->GetGroupContentMargins();
    // Two dynamic toolbars are not MAIN_SPACING apart. Their step is the main toolbar's button
    // group spacing plus its trailing content margin, which is the right one in a row and the
    // bottom one in a column.
    const int step = main->GetButtonGroupSpacing() + (horizontal ? margins.right() : margins.bottom());
    EXPECT_EQ(Gap(ToolbarOf(first), ToolbarOf(third), horizontal), step);
    EXPECT_TRUE(ToolbarOf(hidden)->isHidden());
    if (horizontal)
        EXPECT_EQ(ToolbarOf(third)->y(), separator->y());
    else
        EXPECT_EQ(ToolbarOf(third)->x(), separator->x());
}

// No events are processed between the change and the checks, so the row has to follow a move or a
// resize at once.
TEST_P(ToolbarManagerRowTest, TheRowFollowsTheMainToolbar)
{
    const bool horizontal = GetParam() == Qt::TopToolBarArea || GetParam() == Qt::BottomToolBarArea;
    auto group = AddGroup(QStringLiteral("follow"), 1);
    manager->commandGroupBegan(group.get());
    Flush();

    main->move(200, 180);
    EXPECT_EQ(Gap(main, manager->separator(), horizontal), ProbedManager::MAIN_SPACING);
    EXPECT_EQ(Gap(manager->separator(), ToolbarOf(group), horizontal), ProbedManager::MAIN_SPACING);

    // Growing moves the far edge of the main toolbar by 30 in a row or 20 in a column, and the
    // separator must shift by the same amount although the main toolbar's position stays.
    main->resize(main->width() + 30, main->height() + 20);
    EXPECT_EQ(Gap(main, manager->separator(), horizontal), ProbedManager::MAIN_SPACING);
    EXPECT_EQ(Gap(manager->separator(), ToolbarOf(group), horizontal), ProbedManager::MAIN_SPACING);
}

// One area stands for each direction. The suffix becomes part of the test name, so it must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Orientations, ToolbarManagerRowTest,
                         ::testing::Values(Qt::TopToolBarArea, Qt::LeftToolBarArea),
                         [](const ::testing::TestParamInfo<Qt::ToolBarArea>& info) {
                             return std::string(info.param == Qt::TopToolBarArea ? "Horizontal" : "Vertical");
                         });

// A group added while the main toolbar is disabled starts out disabled too, and is enabled with
// the others later.
TEST_F(ToolbarManagerTest, DisablingTheMainToolbarDisablesEveryDynamicToolbar)
{
    auto first = AddGroup(QStringLiteral("first"), 1);
    auto second = AddGroup(QStringLiteral("second"), 1);

    main->setEnabled(false);
    EXPECT_FALSE(ToolbarOf(first)->isEnabled());
    EXPECT_FALSE(ToolbarOf(second)->isEnabled());
    auto late = AddGroup(QStringLiteral("late"), 1);
    EXPECT_FALSE(ToolbarOf(late)->isEnabled());

    main->setEnabled(true);
    EXPECT_TRUE(ToolbarOf(first)->isEnabled());
    EXPECT_TRUE(ToolbarOf(late)->isEnabled());
}

// Taking the only command off a toolbar deletes the toolbar, and the remaining one closes up to
// the separator. Once no dynamic toolbar is left, the separator hides as well.
TEST_F(ToolbarManagerTest, RemovingTheLastCommandOfAVisibleToolbarDeletesItAndClosesTheGap)
{
    auto first = AddGroup(QStringLiteral("first"), 1);
    auto second = AddGroup(QStringLiteral("second"), 1);
    manager->commandGroupBegan(first.get());
    manager->commandGroupBegan(second.get());
    Flush();
    // QPointer turns null when the toolbar is deleted, so the deletion can be checked without
    // touching freed memory.
    QPointer<ToolBar> gone = ToolbarOf(first);

    manager->removeDynamicCommand(first->commandBag().front().second.get());
    SettleEvents();

    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(manager->dynamicToolbars(), QList<ToolBar*>{ToolbarOf(second)});
    EXPECT_EQ(Gap(manager->separator(), ToolbarOf(second), true), ProbedManager::MAIN_SPACING);
    EXPECT_FALSE(manager->separator()->isHidden());

    manager->removeDynamicCommand(second.get()); // a group goes child by child
    SettleEvents();
    EXPECT_TRUE(manager->dynamicToolbars().isEmpty());
    EXPECT_TRUE(manager->separator()->isHidden());
}

// The toolbar stays while it has a button left, and a null command is ignored. The last check
// still reads firstCommand, so the command must outlive its removal from the manager.
TEST_F(ToolbarManagerTest, RemovingOneOfSeveralCommandsKeepsTheToolbar)
{
    auto group = AddGroup(QStringLiteral("select"), 2);
    CommandBase* firstCommand = group->commandBag().front().second.get();

    manager->removeDynamicCommand(firstCommand);
    manager->removeDynamicCommand(nullptr);

    ASSERT_NE(ToolbarOf(group), nullptr);
    EXPECT_EQ(ToolbarOf(group)->GetButtons().size(), 1);
    EXPECT_FALSE(manager->findDynamicCommand(firstCommand->commandId()));
}

// The lookup covers hidden toolbars. With two commands only "select-0" and "select-1" exist, and a
// group's own id is not a command on a toolbar, so it is not found.
TEST_F(ToolbarManagerTest, FindsACommandOnAHiddenToolbarByItsId)
{
    auto group = AddGroup(QStringLiteral("select"), 2);
    ASSERT_TRUE(ToolbarOf(group)->isHidden());

    EXPECT_TRUE(manager->findDynamicCommand(QStringLiteral("select-1")));
    EXPECT_FALSE(manager->findDynamicCommand(QStringLiteral("select-7")));
    EXPECT_FALSE(manager->findDynamicCommand(group->commandId()));
}

// The announcement is still pending when the group's only command, and with it the toolbar, is
// removed.
TEST_F(ToolbarManagerTest, PendingChangeOfADeletedToolbarIsDropped)
{
    auto group = AddGroup(QStringLiteral("short"), 1);
    manager->commandGroupBegan(group.get());
    manager->removeDynamicCommand(group.get());
    SettleEvents();

    Flush(); // must not reach the deleted toolbar

    EXPECT_TRUE(manager->dynamicToolbars().isEmpty());
    EXPECT_TRUE(manager->separator()->isHidden());
}

// A time-out while the main toolbar is hidden shows nothing. The group is announced again after
// main->show(), so the test does not depend on the earlier announcement being remembered.
TEST_F(ToolbarManagerTest, BehindAHiddenMainToolbarNeitherToolbarNorSeparatorShows)
{
    auto group = AddGroup(QStringLiteral("select"), 1);
    main->hide();

    manager->commandGroupBegan(group.get());
    Flush();

    EXPECT_TRUE(ToolbarOf(group)->isHidden());
    EXPECT_TRUE(manager->separator()->isHidden());

    main->show();
    manager->commandGroupBegan(group.get());
    Flush();
    EXPECT_FALSE(ToolbarOf(group)->isHidden());
    EXPECT_FALSE(manager->separator()->isHidden());
}

// The change is applied while the window is still hidden. isVisible() is checked because, unlike
// !isHidden(), it also requires every ancestor to be shown.
TEST_F(ToolbarManagerTest, ManagerMadeBeforeItsWindowIsShownStillShowsToolbars)
{
    auto window = std::make_unique<QWidget>();
    auto* bar = new ToolBar(window.get(), Qt::TopToolBarArea);
    auto* early = new ToolbarManager(bar);
    auto group = MakeDynamicGroup(QStringLiteral("early"), 1);
    early->addDynamicCommandGroup(group.get());

    early->commandGroupBegan(group.get());
    early->onActionTimerTimeOut();
    window->show();
    SettleEvents();

    ToolBar* toolbar = early->dynamicToolbar(group->commandId());
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->isVisible());
}

// Without a main toolbar there is no host to put anything on: each call must simply do nothing,
// and separator() is null.
TEST(ToolbarManagerWithoutMainToolbar, MakesNoToolbarsAndFindsNothing)
{
    ToolbarManager lonely(nullptr);
    auto group = MakeDynamicGroup(QStringLiteral("lonely"), 2);

    lonely.addDynamicCommandGroup(group.get());
    lonely.commandGroupBegan(group.get());
    lonely.onActionTimerTimeOut();

    EXPECT_TRUE(lonely.dynamicToolbars().isEmpty());
    EXPECT_EQ(lonely.separator(), nullptr);
    EXPECT_FALSE(lonely.findDynamicCommand(QStringLiteral("lonely-0")));
}

// Adding the group again picks up just the new command, taking the toolbar from 1 button to 2. It
// stays visible without another announcement or Flush.
TEST_F(ToolbarManagerTest, CommandAddedToARunningGroupShowsAtOnce)
{
    auto group = AddGroup(QStringLiteral("running"), 1);
    manager->commandGroupBegan(group.get());
    Flush();

    group->addCommand(new OptionCommand(QStringLiteral("running-late")), 9);
    manager->addDynamicCommandGroup(group.get());

    EXPECT_FALSE(ToolbarOf(group)->isHidden());
    EXPECT_EQ(ToolbarOf(group)->GetButtons().size(), 2);
    EXPECT_TRUE(manager->findDynamicCommand(QStringLiteral("running-late")));
}

// The toolbars and the separator belong to the host, so they must survive the manager. Moving the
// main toolbar afterwards would crash if it still called into the deleted manager.
TEST_F(ToolbarManagerTest, DeletingTheManagerLeavesToolbarsToTheirParent)
{
    auto group = AddGroup(QStringLiteral("kept"), 1);
    QPointer<ToolBar> toolbar = ToolbarOf(group);
    QPointer<QWidget> separator = manager->separator();

    delete manager;
    manager = nullptr;
    main->move(5, 5); // the main toolbar no longer reports to the manager

    EXPECT_FALSE(toolbar.isNull());
    EXPECT_FALSE(separator.isNull());
    EXPECT_EQ(toolbar->parentWidget(), host.get());
}

// The manager is a child of the host and goes with it, so it must not be deleted separately
// afterwards.
TEST_F(ToolbarManagerTest, ParentDeletedBeforeTheManagerLeavesNothingDangling)
{
    auto group = AddGroup(QStringLiteral("gone"), 1);
    QPointer<ToolbarManager> guard = manager;
    host.reset(); // deletes the main toolbar, the manager and the toolbars
    EXPECT_TRUE(guard.isNull());
    manager = nullptr;
}

} // namespace
} // namespace Kvl::UiBase
