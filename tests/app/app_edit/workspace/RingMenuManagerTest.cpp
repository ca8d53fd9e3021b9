/*
 * Checks how the context ring is built from the commands registered with a controller, and how the
 * edit workspace opens and closes it. Most tests register counting commands first, create a
 * manager on the view, then call ringMenu(), which also builds the ring; items are then looked up
 * as children of the view by object name. Commands have to be in place before that first
 * ringMenu() call, because an item whose command is absent is left out. Clicks go to the items,
 * and the commands' execution counters show what was triggered. The workspace tests at the end
 * hand mouse and key events straight to the controller and wait for the ring to expand or
 * collapse.
 */
#include <app_edit/workspace/EditableMeshVC.h>
#include <app_edit/workspace/RingMenuManager.h>
#include <common_res/String.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_toolkit/commands/display/DisplayModeCommands.h>
#include <ui_toolkit/commands/selection/SelectionCommand.h>
#include <ui_toolkit/commands/selection/SelectionOperationCommands.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/ringmenu/IconRingMenuItem.h>
#include <ui_toolkit/ringmenu/MinimizableRingMenu.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <map>
#include <string>
#include <vector>

namespace Kvl::AppEdit::Testing {
namespace {

using Kvl::UiToolkit::IconRingMenuItem;
using Kvl::UiToolkit::RingMenu;

// Runs the event loop for at least ms milliseconds, so queued calls and short timers get their
// turn before a test looks at the result. processEvents returns early when nothing is pending,
// hence the loop on elapsed time instead of a single call.
void Settle(int ms = 50)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A command under a chosen id that counts its executions.
class CountingCommand : public Kvl::UiBase::CommandBase {
public:
    CountingCommand(Kvl::UiBase::CmdsViewController* controller, QString id, QStringList tags = {})
        : CommandBase(controller), m_id(std::move(id)), m_tags(std::move(tags))
    {
        // Reads m_id, since id has already been moved from. The text is the part after the last
        // "::", so "Kvl::AppEdit::DeleteCommand" shows as "DeleteCommand"; an id without "::" is
        // shown whole.
        setText(m_id.section(QStringLiteral("::"), -1));
    }
    QString commandId() const override { return m_id; }
    QStringList commandTags() const override { return CommandBase::commandTags() + m_tags; }
    // Counts the run and reports success at once; the argument plays no part, so tests compare
    // plain run counts.
    bool onExecuteAsync(bool) override
    {
        ++executions;
        return true;
    }
    int executions = 0;

private:
    QString m_id;
    QStringList m_tags;
};

// Each item's object name and the id of the command it stands for.
const std::map<std::string, QString>& ItemCommands()
{
    using namespace Kvl::UiToolkit;
    // Built on the first call and shared by reference afterwards. The refine and fill items offer
    // two commands, and the one listed here is the first; the second options, SubdivideCommand and
    // SmoothHoleFillCommand, have no entry and are registered separately by addAllBut().
    static const std::map<std::string, QString> items{
        {"ContextMenuSelectWindow", WindowSelectionCommand::className()},
        {"ContextMenuSelectLasso", LassoSelectionCommand::className()},
        {"ContextMenuSelectBrush", BrushSelectionCommand::className()},
        {"ContextMenuDisplayTexture", TexturedDisplayModeCommand::className()},
        {"ContextMenuDisplaySolid", SolidDisplayModeCommand::className()},
        {"ContextMenuDisplayXRay", XrayDisplayModeCommand::className()},
        {"ContextMenuDisplayTextureWireframe", TexturedWithWireframeDisplayModeCommand::className()},
        {"ContextMenuDisplaySolidWireframe", SolidWithWireframeDisplayModeCommand::className()},
        {"ContextMenuActionRefine", QStringLiteral("Kvl::AppEdit::SmoothCommand")},
        {"ContextMenuActionFill", QStringLiteral("Kvl::AppEdit::FlatHoleFillCommand")},
        {"ContextMenuActionDelete", QStringLiteral("Kvl::AppEdit::DeleteCommand")},
        {"ContextMenuActionDeleteOutside", QStringLiteral("Kvl::AppEdit::DeleteOutsideCommand")},
        {"ContextMenuActionIsolate", IsolateSelectionCommand::className()},
        {"ContextMenuActionIsolateOutside", IsolateOutsideCommand::className()},
        {"ContextMenuActionEndIsolation", EndIsolateCommand::className()},
    };
    return items;
}

// A controller that is never loaded: only the commands a test registers exist.
class RingMenuManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = new Kvl::UiToolkit::MeshViewController(); // the view owns it
        view = controller->getView();
        view->resize(640, 480);
    }
    void TearDown() override
    {
        // A test may have deleted the view itself. The QPointer is null then, and deleting null
        // does nothing.
        delete view.data();
        Settle();
    }

    // Registers a counting command and remembers it under its id, so tests can later change its
    // state or read its counter through commands. Adding the same id twice would make the map
    // point to the later command.
    CountingCommand* add(const QString& id, bool enabled = true)
    {
        auto* command = new CountingCommand(controller, id);
        EXPECT_EQ(controller->addCommand(command), command);
        command->setEnabled(enabled);
        commands[id] = command;
        return command;
    }
    // Takes item names such as "ContextMenuActionDelete", not command ids. A misspelled name
    // matches nothing and its command would be registered after all.
    void addAllBut(const std::vector<std::string>& missing)
    {
        for (const auto& [name, id] : ItemCommands()) {
            if (std::find(missing.begin(), missing.end(), name) == missing.end())
                add(id);
        }
        // These two belong to option panels and have no item of their own, so they are registered
        // whatever missing says, even in the "Everything" case.
        add(QStringLiteral("Kvl::AppEdit::SubdivideCommand"));
        add(QStringLiteral("Kvl::AppEdit::SmoothHoleFillCommand"));
    }
    // Searches the view's children recursively and gives null for an item that was left out, which
    // is how the tests detect absence. Call ringMenu() first: before the ring is built there are
    // no items to find.
    IconRingMenuItem* item(const char* name) const { return view->findChild<IconRingMenuItem*>(name); }
    // A left click on the item, as the ring hands it on.
    static void click(IconRingMenuItem* target)
    {
        // The item expects a global position, so the icon's centre is mapped from item
        // coordinates. The event loop then runs so that callers can read the execution counters
        // straight afterwards.
        target->OnMouseClicked(target->mapToGlobal(target->IconCenter().toPoint()), true, true);
        Settle();
    }

    // A raw pointer that dangles once the view is deleted; view, a QPointer, turns null by itself.
    Kvl::UiToolkit::MeshViewController* controller = nullptr;
    QPointer<Kvl::UiToolkit::MeshView> view;
    std::map<QString, CountingCommand*> commands;
};

struct MissingCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold just
    // letters, digits or underscores.
    const char* name;
    // Item names as in ItemCommands(); addAllBut() skips the commands behind them.
    std::vector<std::string> unregistered;
    std::vector<std::string> absent; // items that are left out with them
};

// Uses WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in a second Test base.
class MissingCommandTest : public RingMenuManagerTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingCommandTest, AnUnregisteredCommandLeavesItsItemsOutAndTheRestStands)
{
    addAllBut(GetParam().unregistered);
    RingMenuManager manager(view);
    ASSERT_NE(manager.ringMenu(), nullptr);
    const std::vector<std::string>& absent = GetParam().absent;
    for (const auto& entry : ItemCommands()) {
        const bool expectAbsent = std::find(absent.begin(), absent.end(), entry.first) != absent.end();
        // Compares both ways: an item that should be missing but exists fails, and so does one
        // that should exist but is missing.
        EXPECT_EQ(item(entry.first.c_str()) == nullptr, expectAbsent) << entry.first;
    }
    EXPECT_EQ(manager.ringMenu(), manager.ringMenu()); // built once
}

// The pairs record which items depend on which commands. Without the delete command,
// "ContextMenuActionDeleteOutside" goes too although its own command is registered. Without the
// flat fill command the fill item goes although the smooth fill is still there. Even with
// "Everything" unregistered, ringMenu() must return a ring.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingCommandTest,
    ::testing::Values(
        MissingCase{"Nothing", {}, {}}, MissingCase{"Lasso", {"ContextMenuSelectLasso"}, {"ContextMenuSelectLasso"}},
        MissingCase{"Fill", {"ContextMenuActionFill"}, {"ContextMenuActionFill"}},
        // One of the three display modes missing leaves the display ring empty.
        MissingCase{"XRay",
                    {"ContextMenuDisplayXRay"},
                    {"ContextMenuDisplayXRay", "ContextMenuDisplayTexture", "ContextMenuDisplaySolid",
                     "ContextMenuDisplayTextureWireframe", "ContextMenuDisplaySolidWireframe"}},
        MissingCase{
            "Delete", {"ContextMenuActionDelete"}, {"ContextMenuActionDelete", "ContextMenuActionDeleteOutside"}},
        MissingCase{
            "Everything",
            {"ContextMenuSelectWindow", "ContextMenuSelectLasso", "ContextMenuSelectBrush", "ContextMenuDisplayTexture",
             "ContextMenuDisplaySolid", "ContextMenuDisplayXRay", "ContextMenuDisplayTextureWireframe",
             "ContextMenuDisplaySolidWireframe", "ContextMenuActionRefine", "ContextMenuActionFill",
             "ContextMenuActionDelete", "ContextMenuActionDeleteOutside", "ContextMenuActionIsolate",
             "ContextMenuActionIsolateOutside", "ContextMenuActionEndIsolation"},
            {"ContextMenuSelectWindow", "ContextMenuSelectLasso", "ContextMenuSelectBrush", "ContextMenuDisplayTexture",
             "ContextMenuDisplaySolid", "ContextMenuDisplayXRay", "ContextMenuDisplayTextureWireframe",
             "ContextMenuDisplaySolidWireframe", "ContextMenuActionRefine", "ContextMenuActionFill",
             "ContextMenuActionDelete", "ContextMenuActionDeleteOutside", "ContextMenuActionIsolate",
             "ContextMenuActionIsolateOutside", "ContextMenuActionEndIsolation"}}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(RingMenuManagerTest, TheRootHasTheSelectDisplayAndActionsRings)
{
    addAllBut({});
    RingMenuManager manager(view);
    ASSERT_NE(manager.ringMenu(), nullptr);
    for (const char* name :
         {"selection sub context menu", "render sub context menu", "textured sub context menu",
          "solid sub context menu", "action sub context menu", "delete sub context menu", "isolate sub context menu"})
        EXPECT_NE(view->findChild<RingMenu*>(name), nullptr) << name;
    // Building the ring must not open it.
    EXPECT_FALSE(manager.ringMenu()->IsExpanded());
    for (const auto& entry : ItemCommands()) {
        if (entry.first != "ContextMenuActionFill") { // no drawing of its own yet
            EXPECT_FALSE(item(entry.first.c_str())->Icon().isNull()) << entry.first;
        }
    }
    // The actions follow one another by 25 degrees, with a gap before isolate.
    const std::vector<std::pair<const char*, double>> starts{{"ContextMenuActionRefine", 180},
                                                             {"ContextMenuActionFill", 205},
                                                             {"ContextMenuActionDelete", 230},
                                                             {"ContextMenuActionIsolate", 285},
                                                             {"ContextMenuActionEndIsolation", 310}};
    // 180, 205 and 230 are 25 apart. Another step would put isolate at 255, but it starts at 285,
    // which leaves a gap of 30; ending the isolation follows at 310, again 25 further.
    for (const auto& [name, start] : starts)
        EXPECT_DOUBLE_EQ(item(name)->StartAngle(), start) << name;
}

TEST_F(RingMenuManagerTest, ItemsFollowTheEnabledAndCheckedStatesOfTheirCommands)
{
    // The states are set before ringMenu() builds the items, so the first checks cover what an
    // item reads from its command at creation, without any change signal.
    addAllBut({});
    CountingCommand* solid = commands[Kvl::UiToolkit::SolidDisplayModeCommand::className()];
    solid->setCheckable(true);
    solid->setChecked(true);
    commands[QStringLiteral("Kvl::AppEdit::DeleteCommand")]->setEnabled(false);
    RingMenuManager manager(view);
    ASSERT_NE(manager.ringMenu(), nullptr);
    EXPECT_FALSE(item("ContextMenuActionDelete")->Enabled());
    EXPECT_TRUE(item("ContextMenuActionDeleteOutside")->Enabled());
    EXPECT_TRUE(item("ContextMenuDisplaySolid")->Checked());
    EXPECT_FALSE(item("ContextMenuDisplayXRay")->Checked());

    // From here the items already exist and have to follow changes. No event loop runs between a
    // change and its check, so an update through a queued connection would come too late.
    commands[QStringLiteral("Kvl::AppEdit::DeleteCommand")]->setEnabled(true);
    solid->setChecked(false);
    EXPECT_TRUE(item("ContextMenuActionDelete")->Enabled());
    EXPECT_FALSE(item("ContextMenuDisplaySolid")->Checked());
    commands[QStringLiteral("Kvl::AppEdit::DeleteOutsideCommand")]->setEnabled(false);
    EXPECT_FALSE(item("ContextMenuActionDeleteOutside")->Enabled());
}

TEST_F(RingMenuManagerTest, ChoosingAnItemTriggersItsCommandAndADisabledOneNothing)
{
    addAllBut({});
    RingMenuManager manager(view);
    ASSERT_NE(manager.ringMenu(), nullptr);
    click(item("ContextMenuActionDelete"));
    EXPECT_EQ(commands[QStringLiteral("Kvl::AppEdit::DeleteCommand")]->executions, 1);

    // A disabled command's item looks disabled and takes no click.
    CountingCommand* isolate = commands[Kvl::UiToolkit::IsolateSelectionCommand::className()];
    isolate->setEnabled(false);
    click(item("ContextMenuActionIsolate"));
    EXPECT_EQ(isolate->executions, 0);
    // The same click on the same item now counts, which shows that the zero above came from the
    // disabled state and not from a click that missed.
    isolate->setEnabled(true);
    click(item("ContextMenuActionIsolate"));
    EXPECT_EQ(isolate->executions, 1);
}

TEST_F(RingMenuManagerTest, TheRefineOptionsStartOnSmoothAndChoosingSubdivideTriggersIt)
{
    addAllBut({});
    RingMenuManager manager(view);
    ASSERT_NE(manager.ringMenu(), nullptr);
    QWidget* panel = item("ContextMenuActionRefine")->GetPopup();
    ASSERT_NE(panel, nullptr);
    // findChildren() lists siblings in child order, so index 0 is the option added first. The
    // "CommandId" property ties a button to its command.
    const QList<QRadioButton*> radios = panel->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_EQ(radios.at(0)->property("CommandId").toString(), QStringLiteral("Kvl::AppEdit::SmoothCommand"));
    EXPECT_TRUE(radios.at(0)->isChecked());
    EXPECT_FALSE(radios.at(1)->isChecked());
    QTest::mouseClick(radios.at(1), Qt::LeftButton);
    Settle();
    // Choosing an option runs its command at once; it does not merely preselect it for the next
    // click on the item.
    EXPECT_EQ(commands[QStringLiteral("Kvl::AppEdit::SubdivideCommand")]->executions, 1);
    EXPECT_EQ(commands[QStringLiteral("Kvl::AppEdit::SmoothCommand")]->executions, 0);
    // The item itself now stands for the option chosen last.
    item("ContextMenuActionRefine")->ExecuteCurrentCommand();
    Settle();
    // One run from the radio button and one from the item make 2. Had the item kept its first
    // option, smooth would be at 1 instead.
    EXPECT_EQ(commands[QStringLiteral("Kvl::AppEdit::SubdivideCommand")]->executions, 2);
    EXPECT_EQ(commands[QStringLiteral("Kvl::AppEdit::SmoothCommand")]->executions, 0);
}

// The panels are windows without a Qt parent; they must not outlive the ring.
TEST_F(RingMenuManagerTest, TheOptionPanelsGoWithTheRing)
{
    addAllBut({});
    // Created with new because the view is deleted inside the test body, while a local manager
    // would still be in scope.
    auto* manager = new RingMenuManager(view);
    ASSERT_NE(manager->ringMenu(), nullptr);
    QPointer<QWidget> refine = item("ContextMenuActionRefine")->GetPopup();
    QPointer<QWidget> fill = item("ContextMenuActionFill")->GetPopup();
    // Both panels must exist beforehand, otherwise the null checks at the end would pass without
    // showing anything.
    ASSERT_TRUE(refine && fill);
    delete view.data();
    Settle();
    EXPECT_TRUE(refine.isNull());
    EXPECT_TRUE(fill.isNull());
}

TEST_F(RingMenuManagerTest, AnOptionPanelListsOnlyRegisteredCommands)
{
    addAllBut({});
    // addAllBut() registers this option in every case, so it is taken out again here. This has to
    // happen before ringMenu() builds the panel; the flat fill remains as the single button.
    controller->removeCommand(commands[QStringLiteral("Kvl::AppEdit::SmoothHoleFillCommand")]);
    RingMenuManager manager(view);
    ASSERT_NE(manager.ringMenu(), nullptr);
    QWidget* panel = item("ContextMenuActionFill")->GetPopup();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChildren<QRadioButton*>().size(), 1);
}

TEST_F(RingMenuManagerTest, ASenderThatIsNoRadioButtonIsIgnored)
{
    addAllBut({});
    RingMenuManager manager(view);
    // Called directly and not through a signal, so sender() is null inside the slot.
    manager.onCommandTriggered(); // no sender at all
    QObject stranger;
    // The property names a registered, enabled command, so the sender's type is the one thing that
    // can keep it from running.
    stranger.setProperty("CommandId", QStringLiteral("Kvl::AppEdit::DeleteCommand"));
    QObject::connect(&stranger, &QObject::objectNameChanged, &manager, &RingMenuManager::onCommandTriggered);
    // Changing the object name emits objectNameChanged, which calls the slot with stranger as its
    // sender.
    stranger.setObjectName(QStringLiteral("stranger"));
    Settle();
    EXPECT_EQ(commands[QStringLiteral("Kvl::AppEdit::DeleteCommand")]->executions, 0);
}

// The parent is a plain QObject, so there is no view to build a ring on. The calls must cope with
// that: they return without crashing, and ringMenu() stays null afterwards.
TEST(RingMenuManagerWithoutView, BuildsAndShowsNothing)
{
    QObject parent;
    RingMenuManager manager(&parent);
    EXPECT_EQ(manager.ringMenu(), nullptr);
    manager.showRingMenu(QPoint(10, 10));
    manager.setHudVisible(true);
    manager.onMenuItemValueSet();
    EXPECT_EQ(manager.ringMenu(), nullptr);
}

TEST_F(RingMenuManagerTest, OnceTheOverlayIsGoneNothingIsBuilt)
{
    addAllBut({});
    RingMenuManager manager(view);
    // Deleted before the first ringMenu() call, so the manager has to notice the loss when it
    // comes to build, not just when it shows a finished ring.
    delete view->findChild<Kvl::UiBase::FloatingWidget*>();
    EXPECT_EQ(manager.ringMenu(), nullptr);
    manager.showRingMenu(QPoint(100, 100));
    // Searches by type without a name, so a single item built anywhere under the view would fail
    // the test.
    EXPECT_EQ(view->findChild<IconRingMenuItem*>(), nullptr);
}

// The workspace itself: a right release in selection mode opens the ring at
// the pointer; Esc and a press close it.
class EditWorkspaceRingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        controller = new EditableMeshVC(); // the view owns it
        view = controller->getView();
        view->resize(800, 600);
        view->show();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests run against a
        // window that is really on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        Settle();
        // Carries the selection tag in place of a real selection tool. The fixture registers and
        // enables it but does not trigger it.
        auto* selection = new CountingCommand(controller, QStringLiteral("Test::SelectionCommand"),
                                              {Kvl::Resource::String::TAG_SELECTION});
        ASSERT_EQ(controller->addCommand(selection), selection);
        selection->setEnabled(true);
    }
    void TearDown() override
    {
        delete view.data();
        Settle();
    }
    // Calls the controller's handler directly, bypassing Qt's event delivery. The button state is
    // NoButton because a released button no longer counts as held. The result tells whether the
    // controller took the event.
    bool rightRelease(QPoint at)
    {
        QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        return controller->mouseRelease(&release);
    }
    // Dereferences the manager and its ring unchecked, so both must exist.
    bool expanded() const { return controller->ringMenuManager()->ringMenu()->IsExpanded(); }

    EditableMeshVC* controller = nullptr;
    QPointer<Kvl::UiToolkit::MeshView> view;
};

TEST_F(EditWorkspaceRingTest, ARightReleaseOpensTheRingAndEscClosesIt)
{
    ASSERT_NE(controller->ringMenuManager(), nullptr);
    EXPECT_TRUE(rightRelease(QPoint(400, 300)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return expanded(); }, 2000));
    Kvl::UiToolkit::MinimizableRingMenu* root = controller->ringMenuManager()->ringMenu();
    // The offsets in x and y are added: a centre at (403, 297) is 6 away and passes, one at (404,
    // 304) is 8 away and fails. geometry() is relative to the ring's parent, so the comparison
    // relies on that parent sharing the view's origin.
    EXPECT_LT((root->geometry().center() - QPoint(400, 300)).manhattanLength(), 8);

    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(controller->keyPress(&esc));
    // The ring has to be collapsed before the second Esc, since that one checks that the key is
    // refused when nothing is open.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !expanded(); }, 2000));
    EXPECT_FALSE(controller->keyPress(&esc)); // nothing open: not the ring's
}

TEST_F(EditWorkspaceRingTest, APressClosesTheRing)
{
    EXPECT_TRUE(rightRelease(QPoint(300, 200)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return expanded(); }, 2000));
    // (10, 10) lies far from the ring's centre at (300, 200), so this is a press beside the ring,
    // not on an item.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    controller->mousePress(&press);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !expanded(); }, 2000));
}

TEST_F(EditWorkspaceRingTest, NearAnEdgeTheRingIsKeptInsideTheView)
{
    EXPECT_TRUE(rightRelease(QPoint(5, 5)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return expanded(); }, 2000));
    const QRect ring = controller->ringMenuManager()->ringMenu()->geometry();
    const QRect shown = view->rect();
    // A ring centred on the pointer would have its centre at (5, 5). At least 65 in both
    // directions means it was moved inwards by 60 or more.
    EXPECT_GE(ring.center().x(), 5 + 60) << ring.x();
    EXPECT_GE(ring.center().y(), 5 + 60) << ring.y();
    // Tests the centre alone; the ring's outer rectangle may still reach past the view.
    EXPECT_TRUE(shown.contains(ring.center()));
}

} // namespace
} // namespace Kvl::AppEdit::Testing
