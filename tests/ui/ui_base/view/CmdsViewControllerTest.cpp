/*
 * Feeds hand-built Qt events and command notifications straight into a CmdsViewController and
 * checks who receives them and what changes on screen. Recording tools append short entries such
 * as "L:press@3,4" to a shared log, so comparing the whole log proves both the order of calls and
 * that nothing else was reached. The cursor tests compare the view's cursor shape with the number
 * of saved cursors, while the notification tests look at the application's override cursor and the
 * bars found under the view. Work handed to the main thread shows up after settle(), so it has to
 * run before such results are read. Teardown deletes the view, never the controller, and then
 * calls settle().
 */
#include "RecordingController.h"

#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/dialog/NotificationBar.h>
#include <ui_base/tool/InteractiveTool.h>
#include <ui_base/view/BaseView.h>
#include <ui_base/view/CmdsViewController.h>

#include <gtest/gtest.h>

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace Kvl::UiBase::Testing {
namespace {

using Log = std::vector<std::string>;

// Gives the position in whole view coordinates: an event at (5, 6) yields "@5,6". The expected
// logs contain this text literally.
std::string at(const QMouseEvent* event)
{
    return "@" + std::to_string(event->pos().x()) + "," + std::to_string(event->pos().y());
}

// A tool that records what reaches it and otherwise behaves as the base tool:
// an active tool's press starts an operation, the release of that button ends it.
class RecordingTool : public InteractiveTool {
public:
    // The log is kept by reference, so it must outlive the tool. In the initialisers the name in
    // parentheses is the parameter; after the move the parameter no longer holds the text.
    RecordingTool(std::string name, Log& log, Qt::CursorShape idle, Qt::CursorShape operating)
        : name(std::move(name)), log(log)
    {
        setIdleCursor(QCursor(idle));
        setOperatingCursor(QCursor(operating));
    }

    bool mousePress(QMouseEvent* event) override
    {
        // Logged before the base call, so that anything the base call sets off is recorded after
        // its cause.
        log.push_back(name + ":press" + at(event));
        return InteractiveTool::mousePress(event);
    }
    bool mouseMove(QMouseEvent* event) override
    {
        log.push_back(name + ":move" + at(event));
        return InteractiveTool::mouseMove(event);
    }
    bool mouseRelease(QMouseEvent* event) override
    {
        // The base release ends the operation through endOperation(), which gives "R:release"
        // followed by "R:end". The entry carries no position.
        log.push_back(name + ":release");
        return InteractiveTool::mouseRelease(event);
    }
    // Does not go on to the base tool, so a double click leaves the operating state alone; the
    // same holds for the wheel and key handlers below.
    bool mouseDoubleClick(QMouseEvent*) override
    {
        log.push_back(name + ":double");
        return true;
    }
    bool mouseWheel(QWheelEvent*) override
    {
        log.push_back(name + ":wheel");
        return takesWheel;
    }
    bool keyPress(QKeyEvent*) override
    {
        log.push_back(name + ":key");
        return true;
    }
    bool keyRelease(QKeyEvent*) override
    {
        log.push_back(name + ":keyup");
        return true;
    }
    void endOperation() override
    {
        // Must be asked before the base call, which ends the operation. Ending an idle tool leaves
        // no entry, so an ":end" in a log means that a real operation was cut off or finished.
        if (isOperating())
            log.push_back(name + ":end");
        InteractiveTool::endOperation();
    }

    // Set to false to make the tool decline the wheel after logging it, which lets the controller
    // try the next tool.
    bool takesWheel = true;

private:
    std::string name;
    Log& log;
};

// A command that is also a responder, so that it takes the view's input while
// it is the running command.
class ResponderCommand : public CommandBase, public ViewResponder {
    Q_OBJECT
    COMMAND_ID

public:
    // The answer is what the overridden handlers return: true claims the event, false lets the
    // controller look further.
    explicit ResponderCommand(CmdsViewController* controller, bool answer) : CommandBase(controller), answer(answer) {}
    bool onExecuteAsync(bool) override { return true; }
    bool mousePress(QMouseEvent*) override
    {
        // Counted even when the answer is false, so a test can tell a command that was asked and
        // declined from one that was never asked.
        ++presses;
        return answer;
    }
    bool mouseEnter(QEvent*) override
    {
        ++enters;
        return answer;
    }

    bool answer;
    int presses = 0;
    int enters = 0;
};

// Has no behaviour of its own. The tests hold it in a shared_ptr, never add it to the controller,
// and report its begin and end to the controller by hand.
class NotifyingCommand : public CommandBase {
    Q_OBJECT
    COMMAND_ID

public:
    explicit NotifyingCommand(CmdsViewController* controller) : CommandBase(controller) {}
    bool onExecuteAsync(bool) override { return true; }
};

// Takes its id from the constructor, so two instances with different ids, such as "a" and "b", can
// sit in one group.
class CheckableCommand : public CommandBase {
    Q_OBJECT

public:
    CheckableCommand(CmdsViewController* controller, QString id) : CommandBase(controller), id(std::move(id))
    {
        setCheckable(true);
    }
    QString commandId() const override { return id; }
    bool onExecuteAsync(bool) override { return true; }

private:
    QString id;
};

// The button is the one that caused the event, the held ones are the state after it: a press lists
// its own button as held, a release does not, and a move has no causing button. Qt fills the
// global position from the real mouse pointer, so tests must not depend on it.
QMouseEvent mouse(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held)
{
    return QMouseEvent(type, QPointF(x, y), button, held, Qt::NoModifier);
}

// Qt counts the angle in eighths of a degree, so 120 is 15 degrees. No button is reported as held,
// which means a test of the wheel during a drag rests on the tool's state and not on this event.
QWheelEvent wheel()
{
    return QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}

// A controller on a view, with a recording tool on the left, right, middle and
// wheel stacks.
struct Routing : ::testing::Test {
    // Must stay the first member: members are initialised in this order, and push() below needs
    // the log, the view and the controller to exist already.
    Log log;
    BaseView* view = new BaseView();
    CmdsViewController* controller = new CmdsViewController(view);
    std::shared_ptr<RecordingTool> left = push(EToolActivationButton_Left, "L", Qt::CrossCursor);
    std::shared_ptr<RecordingTool> right = push(EToolActivationButton_Right, "R", Qt::SizeAllCursor);
    std::shared_ptr<RecordingTool> middle = push(EToolActivationButton_Middle, "M", Qt::SizeAllCursor);
    // A member called wheel would hide the free function wheel() inside the tests that call it.
    std::shared_ptr<RecordingTool> wheelTool = push(EToolActivationButton_Wheel, "W", Qt::SizeAllCursor);

    // All tools share the closed hand as operating cursor, so that shape on the view means that
    // some tool is operating. The returned pointer lets a test query the tool after the controller
    // has it.
    std::shared_ptr<RecordingTool> push(EToolActivationButton button, const char* name, Qt::CursorShape idle)
    {
        auto tool = std::make_shared<RecordingTool>(name, log, idle, Qt::ClosedHandCursor);
        controller->pushTool(button, tool);
        return tool;
    }

    ~Routing() override
    {
        // Done in the destructor body, while the log and the tools still exist; members are
        // destroyed after it.
        delete view;
        settle();
    }

    // Reports just this button as held, even if an earlier press in the test has not been
    // released.
    bool press(int x, int y, Qt::MouseButton button)
    {
        auto event = mouse(QEvent::MouseButtonPress, x, y, button, button);
        return controller->mousePress(&event);
    }
    bool move(int x, int y, Qt::MouseButtons held)
    {
        auto event = mouse(QEvent::MouseMove, x, y, Qt::NoButton, held);
        return controller->mouseMove(&event);
    }
    // The position is fixed at 0,0 and no button stays held; release entries in the log have no
    // position, so this does not show.
    bool release(Qt::MouseButton button)
    {
        auto event = mouse(QEvent::MouseButtonRelease, 0, 0, button, Qt::NoButton);
        return controller->mouseRelease(&event);
    }
    // A right drag that leaves the right tool operating.
    void startRightDrag()
    {
        // A right press alone reaches no tool. The move makes the controller deliver the kept
        // press first, and that starts the operation.
        press(1, 1, Qt::RightButton);
        move(2, 2, Qt::RightButton);
        // A failed ASSERT leaves this helper, not the test that called it, and the log then keeps
        // the entries of the drag.
        ASSERT_TRUE(right->isOperating());
        log.clear();
    }
};

TEST_F(Routing, LeftPressReachesLeftToolWithoutRunningCommand)
{
    EXPECT_TRUE(press(3, 4, Qt::LeftButton));
    EXPECT_EQ(log, (Log{"L:press@3,4"}));
    EXPECT_TRUE(left->isOperating());
}

// An accepting command keeps the press from the left tool, so the log stays empty. A declining one
// is asked too, and then the left tool gets "L:press@1,1". The result is true both times, since in
// the second case the tool accepts.
TEST_F(Routing, RunningResponderIsAskedFirst)
{
    struct Case {
        bool answer;
        bool expected;
        Log toolLog;
    };
    for (const Case& c : {Case{true, true, {}}, Case{false, true, {"L:press@1,1"}}}) {
        log.clear();
        auto* command = new ResponderCommand(controller, c.answer);
        ASSERT_EQ(controller->addCommand(command), command);
        // Adding a command does not make it the running one; this call does, as the next check
        // confirms.
        controller->commandBegan(command);
        ASSERT_EQ(controller->runningCommand().get(), command);

        EXPECT_EQ(press(1, 1, Qt::LeftButton), c.expected);
        EXPECT_EQ(command->presses, 1);
        EXPECT_EQ(log, c.toolLog);

        controller->commandEnded(command);
        // In the second case the press left the left tool operating. The release ends that, so the
        // fixture is idle again at the end of the loop body.
        release(Qt::LeftButton);
        controller->removeCommand(command);
    }
}

TEST_F(Routing, RunningResponderTakesEnterElseNobodyDoes)
{
    QEvent enter(QEvent::Enter);
    // No command is running yet, and the tools on the stacks are no substitute: the event is
    // declined.
    EXPECT_FALSE(controller->mouseEnter(&enter));
    auto* command = new ResponderCommand(controller, true);
    controller->addCommand(command);
    controller->commandBegan(command);
    EXPECT_TRUE(controller->mouseEnter(&enter));
    EXPECT_EQ(command->enters, 1);
}

TEST_F(Routing, EnterLeaveDragAndDropReachNoTool)
{
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    // The drag and drop events keep a pointer to this object, so it has to be declared before them
    // and outlive them.
    QMimeData mime;
    QDragEnterEvent dragEnter(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QDragMoveEvent dragMove(QPoint(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QDragLeaveEvent dragLeave;
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(controller->mouseEnter(&enter));
    EXPECT_FALSE(controller->mouseLeave(&leave));
    EXPECT_FALSE(controller->mouseDragEnter(&dragEnter));
    EXPECT_FALSE(controller->mouseDragMove(&dragMove));
    EXPECT_FALSE(controller->mouseDragLeave(&dragLeave));
    EXPECT_FALSE(controller->mouseDrop(&drop));
    EXPECT_TRUE(log.empty());
}

// The controller holds a right press back until a move shows that it is a drag. Without one, press
// and release are both declined, and the release drops the kept press.
TEST_F(Routing, RightClickWithoutMoveReachesNoTool)
{
    EXPECT_FALSE(press(5, 6, Qt::RightButton));
    EXPECT_FALSE(release(Qt::RightButton));
    EXPECT_TRUE(log.empty());
    // The discarded press is not replayed by a later drag.
    move(7, 7, Qt::RightButton);
    EXPECT_EQ(log, (Log{"R:move@7,7"}));
}

// The press at 5,6 is declined at first. The move to 8,9 then sends "R:press@5,6" ahead of
// "R:move@8,9", so the tool starts from where the button went down. The second move must not
// replay it again.
TEST_F(Routing, RightDragReplaysThePressAtItsPositionThenMoves)
{
    EXPECT_FALSE(press(5, 6, Qt::RightButton));
    EXPECT_TRUE(move(8, 9, Qt::RightButton));
    EXPECT_TRUE(right->isOperating());
    EXPECT_TRUE(move(10, 11, Qt::RightButton));
    EXPECT_TRUE(release(Qt::RightButton));
    EXPECT_EQ(log, (Log{"R:press@5,6", "R:move@8,9", "R:move@10,11", "R:release", "R:end"}));
    EXPECT_FALSE(right->isOperating());
}

// One press is kept at a time: after presses at 1,1 and 2,2, the drag starts from 2,2 and the
// first is never delivered.
TEST_F(Routing, NewerRightPressReplacesTheKeptOne)
{
    press(1, 1, Qt::RightButton);
    press(2, 2, Qt::RightButton);
    move(3, 3, Qt::RightButton);
    EXPECT_EQ(log, (Log{"R:press@2,2", "R:move@3,3"}));
}

// The operating tool is ended before the new press is delivered, so two tools do not operate at
// once; the order of the two entries proves it.
TEST_F(Routing, LeftPressEndsAnotherToolsOperation)
{
    startRightDrag();
    EXPECT_TRUE(press(4, 4, Qt::LeftButton));
    EXPECT_EQ(log, (Log{"R:end", "L:press@4,4"}));
    EXPECT_FALSE(right->isOperating());
}

// Ending the other operation does not wait for the drag: it happens at the right press itself,
// although that press is still held back and declined.
TEST_F(Routing, RightPressEndsLeftOperationButReachesNoTool)
{
    press(1, 1, Qt::LeftButton);
    log.clear();
    EXPECT_FALSE(press(2, 2, Qt::RightButton));
    EXPECT_EQ(log, (Log{"L:end"}));
}

// The tool is chosen by the button of the event, and no earlier press or running operation is
// needed.
TEST_F(Routing, DoubleClickGoesToTheButtonsTool)
{
    auto event = mouse(QEvent::MouseButtonDblClick, 1, 1, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_TRUE(controller->mouseDoubleClick(&event));
    EXPECT_EQ(log, (Log{"M:double"}));
}

struct MoveCase {
    Qt::MouseButtons held;
    // Name of the tool that should get the move, as it appears before the colon in the log.
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// parameter type. Otherwise failures print the raw bytes of the case.
void PrintTo(const MoveCase& c, std::ostream* out)
{
    *out << "held " << static_cast<int>(c.held) << " -> " << c.expected;
}

// Routing is a plain fixture, so the parameter comes in through the interface class.
class MoveButton : public Routing, public ::testing::WithParamInterface<MoveCase> {};

// Nothing is pressed first, so no tool operates and no right press is kept; the held buttons alone
// decide, and the log holds a single move.
TEST_P(MoveButton, PicksRightThenMiddleThenLeft)
{
    move(1, 1, GetParam().held);
    EXPECT_EQ(log, (Log{std::string(GetParam().expected) + ":move@1,1"}));
}

// Right wins over middle and middle over left: right with middle gives "R", middle with left gives
// "M". With no button held, the left tool gets the move.
INSTANTIATE_TEST_SUITE_P(Held, MoveButton,
                         ::testing::Values(MoveCase{Qt::NoButton, "L"}, MoveCase{Qt::LeftButton, "L"},
                                           MoveCase{Qt::RightButton | Qt::MiddleButton, "R"},
                                           MoveCase{Qt::MiddleButton | Qt::LeftButton, "M"},
                                           MoveCase{Qt::RightButton | Qt::LeftButton, "R"}));

// An operation outranks the held buttons. Left and right held together would pick the right tool
// when idle, as in the cases above, but here the left tool is operating and keeps the move.
TEST_F(Routing, MoveGoesToTheOperatingTool)
{
    press(1, 1, Qt::LeftButton);
    log.clear();
    EXPECT_TRUE(move(2, 2, Qt::LeftButton | Qt::RightButton));
    EXPECT_EQ(log, (Log{"L:move@2,2"}));
}

// The left tool is on its stack but idle, and a release is not offered to idle tools: there is no
// "L:release".
TEST_F(Routing, ReleaseWithoutOperatingToolIsDeclined)
{
    EXPECT_FALSE(release(Qt::LeftButton));
    EXPECT_TRUE(log.empty());
}

// While the left tool operates, the wheel is offered neither to it nor to the wheel tool.
TEST_F(Routing, WheelDuringLeftDragReachesNoTool)
{
    press(1, 1, Qt::LeftButton);
    log.clear();
    auto event = wheel();
    EXPECT_FALSE(controller->mouseWheel(&event));
    EXPECT_TRUE(log.empty());
}

// The wheel tool is a fallback. It is not asked when the left tool accepts, and comes second when
// the left tool declines.
TEST_F(Routing, WheelGoesToLeftToolFirstThenToWheelTool)
{
    auto event = wheel();
    EXPECT_TRUE(controller->mouseWheel(&event));
    EXPECT_EQ(log, (Log{"L:wheel"}));
    log.clear();
    left->takesWheel = false;
    EXPECT_TRUE(controller->mouseWheel(&event));
    EXPECT_EQ(log, (Log{"L:wheel", "W:wheel"}));
}

// Unlike a move, a key does not follow the operating tool. The right tool is in the middle of a
// drag, yet both entries are the left tool's.
TEST_F(Routing, KeysGoToLeftToolWhileAnotherOperates)
{
    startRightDrag();
    QKeyEvent keyDown(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    EXPECT_TRUE(controller->keyPress(&keyDown));
    EXPECT_TRUE(controller->keyRelease(&keyUp));
    EXPECT_EQ(log, (Log{"L:key", "L:keyup"}));
}

// With empty stacks, a press and a key must be declined without a tool to ask.
TEST(CmdsViewControllerRouting, ButtonWithoutToolDeclines)
{
    BaseView* view = new BaseView();
    auto* controller = new CmdsViewController(view);
    auto event = mouse(QEvent::MouseButtonPress, 1, 1, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(controller->mousePress(&event));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(controller->keyPress(&key));
    delete view;
    settle();
}

// The view's cursor following the tools.

TEST(CmdsViewControllerCursor, LeftToolShowsItsIdleCursorUntilDeactivated)
{
    Log log;
    BaseView* view = new BaseView();
    auto* controller = new CmdsViewController(view);
    // A shape that no tool here uses, so finding it again after the pop proves that it was
    // restored.
    view->setCursor(Qt::IBeamCursor);
    controller->pushTool(EToolActivationButton_Left,
                         std::make_shared<RecordingTool>("L", log, Qt::CrossCursor, Qt::ClosedHandCursor));
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    // Activation saved the I-beam, taking the count from 0 to 1; the pop below brings it back to
    // 0.
    EXPECT_EQ(controller->savedCursorCount(), 1);
    controller->popTool(EToolActivationButton_Left);
    EXPECT_EQ(view->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(controller->savedCursorCount(), 0);
    delete view;
    settle();
}

TEST(CmdsViewControllerCursor, DeactivationWithNothingSavedShowsArrow)
{
    Log log;
    BaseView* view = new BaseView();
    auto* controller = new CmdsViewController(view);
    auto tool = std::make_shared<RecordingTool>("L", log, Qt::CrossCursor, Qt::ClosedHandCursor);
    controller->pushTool(EToolActivationButton_Left, tool);
    // Neither a saved shape nor the arrow, so an arrow at the end cannot be left over from here.
    view->setCursor(Qt::WaitCursor);
    controller->toolDeactivated(tool.get()); // consumes the one saved cursor
    // The saved list is empty by now, so the controller has to fall back to the arrow.
    controller->toolDeactivated(tool.get());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
    delete view;
    settle();
}

TEST_F(Routing, RightToolChangesCursorOnlyWhileOperating)
{
    // Setting up pushed the left tool's idle cursor; the other tools changed nothing.
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(controller->savedCursorCount(), 1);

    press(1, 1, Qt::RightButton);
    move(2, 2, Qt::RightButton);
    // The press alone would not do this; the operation starts with the move, and with it the
    // operating cursor appears.
    EXPECT_EQ(view->cursor().shape(), Qt::ClosedHandCursor);

    release(Qt::RightButton);
    // The left tool was suspended during the operation and shows its idle cursor again.
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(controller->savedCursorCount(), 1);
    EXPECT_TRUE(left->isActive());
}

// The operation saves the idle cursor on top of the one saved at activation, so the count goes
// from 1 to 2 and back to 1 on release.
TEST_F(Routing, LeftOperationPushesAndRestoresItsCursor)
{
    press(1, 1, Qt::LeftButton);
    EXPECT_EQ(view->cursor().shape(), Qt::ClosedHandCursor);
    EXPECT_EQ(controller->savedCursorCount(), 2);
    release(Qt::LeftButton);
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(controller->savedCursorCount(), 1);
}

// Execution notifications.

struct NotificationCase {
    // An empty text means that no bar is asked for at this stage.
    const char* beginText;
    const char* endText;
    int fadeWhileRunning; // -1: no bar
    int fadeAtEnd;        // -1: no bar shown at the end
};

void PrintTo(const NotificationCase& c, std::ostream* out)
{
    *out << "begin \"" << c.beginText << "\", end \"" << c.endText << '"';
}

// Needs no tools, so it does not build on Routing; the test makes its own view and controller.
class ExecutionNotification : public ::testing::TestWithParam<NotificationCase> {};

TEST_P(ExecutionNotification, BusyCursorAndTexts)
{
    const NotificationCase& c = GetParam();
    BaseView* view = new BaseView();
    view->resize(300, 200);
    view->show();
    auto* controller = new CmdsViewController(view);
    auto command = std::make_shared<NotifyingCommand>(controller);
    command->enableExecutionNotification(true);
    command->setExecutionNotificationMessage(CommandBase::ExecutionBegin, QString::fromLatin1(c.beginText));
    command->setExecutionNotificationMessage(CommandBase::ExecutionEnd, QString::fromLatin1(c.endText));
    // The override cursor belongs to the whole application, so one left by another test would
    // spoil the checks below.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);

    controller->commandBeganExecuting(command.get(), false);
    ASSERT_TRUE(settle());
    // Checked in all cases: the busy cursor depends on the notification being enabled, not on
    // there being a text.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    auto bars = view->findChildren<NotificationBar*>();
    if (c.fadeWhileRunning < 0) {
        EXPECT_TRUE(bars.isEmpty());
    } else {
        ASSERT_EQ(bars.size(), 1);
        EXPECT_EQ(bars.front()->FadeOption(), c.fadeWhileRunning);
    }

    controller->commandEndedExecuting(command.get(), false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    bars = view->findChildren<NotificationBar*>();
    // With a begin text and no end text, neither branch runs: the state of the begin's bar is left
    // open at this point.
    if (c.fadeAtEnd >= 0) {
        // One bar even if both texts are set, so the begin's bar must not remain beside a second
        // one.
        ASSERT_EQ(bars.size(), 1);
        EXPECT_EQ(bars.front()->FadeOption(), c.fadeAtEnd);
    } else if (c.fadeWhileRunning < 0) {
        EXPECT_TRUE(bars.isEmpty());
    }
    delete view;
    settle();
}

// The end's fade option depends on the begin: "Done" alone gives 0, but after "Working", whose bar
// has 1, it gives 2.
INSTANTIATE_TEST_SUITE_P(Texts, ExecutionNotification,
                         ::testing::Values(NotificationCase{"", "", -1, -1}, NotificationCase{"Working", "", 1, -1},
                                           NotificationCase{"", "Done", -1, 0},
                                           NotificationCase{"Working", "Done", 1, 2}));

// Notification is not enabled on the command, so setting a text must not be enough to bring up a
// bar or the busy cursor.
TEST(CmdsViewControllerNotification, DisabledNotificationChangesNothing)
{
    BaseView* view = new BaseView();
    auto* controller = new CmdsViewController(view);
    auto command = std::make_shared<NotifyingCommand>(controller);
    command->setExecutionNotificationMessage(CommandBase::ExecutionBegin, QStringLiteral("Working"));
    controller->commandBeganExecuting(command.get(), false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(view->findChildren<NotificationBar*>().isEmpty());
    controller->commandEndedExecuting(command.get(), false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    delete view;
    settle();
}

// The end has to go by what the begin did, not by the setting at that moment. Enabled, then
// disabled: the cursor must still be popped, or the whole application would stay busy. Disabled,
// then enabled: nothing was pushed, and no cursor may be left behind.
TEST(CmdsViewControllerNotification, EndPopsWhatTheBeginPushedDespiteSettingChange)
{
    BaseView* view = new BaseView();
    auto* controller = new CmdsViewController(view);
    auto command = std::make_shared<NotifyingCommand>(controller);
    command->enableExecutionNotification(true);
    controller->commandBeganExecuting(command.get(), false);
    command->enableExecutionNotification(false);
    controller->commandEndedExecuting(command.get(), false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    command->enableExecutionNotification(false);
    controller->commandBeganExecuting(command.get(), false);
    command->enableExecutionNotification(true);
    controller->commandEndedExecuting(command.get(), false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    delete view;
    settle();
}

TEST(CmdsViewControllerNotification, NotificationsFromAWorkerAreHandledOnTheMainThread)
{
    BaseView* view = new BaseView();
    auto* controller = new CmdsViewController(view);
    auto command = std::make_shared<NotifyingCommand>(controller);
    command->enableExecutionNotification(true);

    // join() blocks the main thread, so the notification has to return without waiting for it.
    // That is also why the cursor is still unset on the next line: the change is pending until
    // settle().
    std::thread([&] { controller->commandBeganExecuting(command.get(), false); }).join();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(settle());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);

    std::thread([&] { controller->commandEndedExecuting(command.get(), false); }).join();
    ASSERT_TRUE(settle());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    delete view;
    settle();
}

// Standard groups and the life cycle.

TEST(CmdsViewControllerGroups, StandardGroupsOfAControllerWithView)
{
    BaseView* view = new BaseView();
    auto* controller = new CmdsViewController(view);
    struct Case {
        CommandGroup* group;
        const char* objectName;
        const char* toolTip;
        bool exclusive;
    };
    // Of the three, only the tool panel is not exclusive.
    for (const Case& c : {Case{controller->ActionPanelGroup(), "actionpanel", "Actions", true},
                          Case{controller->ToolPanelGroup(), "toolpanel", "Tools", false},
                          Case{controller->DynamicToolPanelGroup(), "dynamic_toolpanel", "Dynamic tools", true}}) {
        ASSERT_NE(c.group, nullptr);
        EXPECT_EQ(c.group->objectName(), QLatin1String(c.objectName));
        EXPECT_EQ(c.group->toolTip(), QLatin1String(c.toolTip));
        // The id is the class name followed directly by the object name, with no separator.
        EXPECT_EQ(c.group->commandId(), CommandGroup::className() + QLatin1String(c.objectName));
        EXPECT_EQ(c.group->groupActionGroup()->isExclusive(), c.exclusive);
    }
    delete view;
    settle();
}

// Shows the effect of the tool panel not being exclusive: in an exclusive group, checking the
// second command would uncheck the first.
TEST(CmdsViewControllerGroups, ToolPanelCommandsCanBeCheckedTogether)
{
    BaseView* view = new BaseView();
    auto* controller = new CmdsViewController(view);
    CommandGroup* tools = controller->ToolPanelGroup();
    auto* a = new CheckableCommand(controller, "a");
    auto* b = new CheckableCommand(controller, "b");
    tools->addCommand(a, 0);
    tools->addCommand(b, 1);
    a->setChecked(true);
    b->setChecked(true);
    EXPECT_TRUE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    delete view;
    settle();
}

TEST(CmdsViewControllerGroups, ControllerWithoutViewHasNoGroups)
{
    auto* controller = new CmdsViewController();
    // The groups depend on a view being passed in, so callers of these accessors must be ready for
    // null.
    EXPECT_EQ(controller->ActionPanelGroup(), nullptr);
    EXPECT_EQ(controller->ToolPanelGroup(), nullptr);
    EXPECT_EQ(controller->DynamicToolPanelGroup(), nullptr);
    // The base controller made a parentless view of its own, which owns it.
    delete controller->getView();
    settle();
}

TEST(CmdsViewControllerGroups, RegisteredGroupIsReleasedByTheManager)
{
    BaseView* view = new BaseView();
    auto* controller = new CmdsViewController(view);
    // A QPointer turns null when its object is destroyed, which makes the release visible without
    // touching a dead group.
    QPointer<CommandGroup> actions = controller->ActionPanelGroup();
    ASSERT_EQ(controller->addCommand(actions), actions.data());
    controller->removeAllCommands();
    EXPECT_TRUE(actions.isNull());
    // The controller's own accessor must give null as well, not a dangling pointer.
    EXPECT_EQ(controller->ActionPanelGroup(), nullptr);
    delete view;
    settle();
}

// Loading counts as done even if no command came of it: the bag is empty, yet isLoaded() is true.
TEST(CmdsViewControllerLifeCycle, LoadWithoutAppsAddsNothing)
{
    BaseView* view = new BaseView();
    auto* controller = new CmdsViewController(view);
    controller->viewDidLoad();
    EXPECT_TRUE(controller->commandBagCopy().empty());
    EXPECT_TRUE(controller->isLoaded());
    controller->viewWillClose();
    delete view;
    settle();
}

TEST(CmdsViewControllerLifeCycle, CloseUnchecksAndRemovesEveryCommand)
{
    BaseView* view = new BaseView();
    auto* controller = new CmdsViewController(view);
    controller->viewDidLoad();
    QPointer<CheckableCommand> command = new CheckableCommand(controller, "c");
    // Keeps the command alive past its removal, so its checked state can still be read after the
    // close.
    std::shared_ptr<CommandBase> keep = command->shared_from_this();
    controller->addCommand(command);
    command->setChecked(true);

    EXPECT_TRUE(controller->viewWillClose());
    EXPECT_TRUE(controller->commandBagCopy().empty());
    EXPECT_FALSE(command->isChecked());
    EXPECT_FALSE(controller->isLoaded());
    keep.reset();
    // The test's reference was the last one, which proves that the controller kept none after
    // closing.
    EXPECT_TRUE(command.isNull());
    delete view;
    settle();
}

} // namespace
} // namespace Kvl::UiBase::Testing

#include "CmdsViewControllerTest.moc"
