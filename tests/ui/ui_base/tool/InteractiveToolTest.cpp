/*
 * Drives a single tool through its states, its mouse input and its cursors, and checks both the
 * state it ends in and the notifications its delegate gets. Many tests bring a tool into a
 * starting state, clear what the recorder collected on the way, do one step and compare. That
 * clearing has to sit between setup and step, or the notices of the setup would enter the
 * comparison. Tables of parameters cover the state transitions and the mouse input during an
 * operation.
 */
#include "ToolRecorder.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace Kvl::UiBase::Testing {
namespace {

// The order fixes the numbers seen in failure texts, which cast the state to int: 0 is Inactive, 3
// is Operating.
enum class EToolState { Inactive, Active, Suspended, Operating };

// Folds the three state queries into one comparable value. The first query that holds wins, and a
// tool for which none holds counts as Inactive.
EToolState stateOf(const InteractiveTool& tool)
{
    if (tool.isActive())
        return EToolState::Active;
    if (tool.isSuspended())
        return EToolState::Suspended;
    if (tool.isOperating())
        return EToolState::Operating;
    return EToolState::Inactive;
}

// Brings a tool into a state the way a user of the class would.
void bringInto(TestTool& tool, EToolState state)
{
    // Expects a tool that is still inactive, as after construction; there is no path back to
    // Inactive from another state.
    if (state == EToolState::Inactive)
        return;
    // Suspended and Operating are both reached through Active, since suspend and mousePress have
    // no effect on an inactive tool.
    tool.activate();
    if (state == EToolState::Suspended)
        tool.suspend();
    if (state == EToolState::Operating) {
        // A press is used instead of startOperation so that the tool also holds a left press
        // afterwards. The move and release tests depend on that button.
        QMouseEvent press = pressOf(Qt::LeftButton);
        tool.mousePress(&press);
    }
}

class ToolWithRecorder : public ::testing::Test {
protected:
    // Runs before each test on a fixture built anew, so no notices carry over from one test to the
    // next.
    void SetUp() override { tool.setDelegate(recorder, false); }

    // Declared before the tool and therefore destroyed after it, so the delegate outlives the tool
    // that reports to it.
    std::shared_ptr<ToolRecorder> recorder = std::make_shared<ToolRecorder>();
    TestTool tool;
};

// One row of the transition table. An empty notice list means that the call must pass without
// telling the delegate anything.
struct StateCase {
    const char* operation;
    EToolState from;
    EToolState to;
    std::vector<std::string> notices;
};

// GoogleTest finds this by argument-dependent lookup and prints the row with it, for example
// "suspend from 1" for a start in Active.
void PrintTo(const StateCase& c, std::ostream* out)
{
    *out << c.operation << " from " << int(c.from);
}

// Turns the operation's name from the table into a call. FAIL returns from this function only,
// which is why it has to return void.
void run(TestTool& tool, const std::string& operation)
{
    if (operation == "activate")
        tool.activate();
    else if (operation == "deactivate")
        tool.deactivate();
    else if (operation == "suspend")
        tool.suspend();
    else if (operation == "resume")
        tool.resume();
    else if (operation == "startOperation")
        tool.startOperation();
    else if (operation == "endOperation")
        tool.endOperation();
    else
        FAIL() << "unknown operation " << operation;
}

class ToolStateTable : public ToolWithRecorder, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ToolStateTable, ChangesStateAndNotifiesOnlyWhereItActs)
{
    const StateCase& c = GetParam();
    bringInto(tool, c.from);
    // Stops the test if the setup missed the starting state, because the comparisons below would
    // then say nothing about the operation.
    ASSERT_EQ(stateOf(tool), c.from);
    // Drops the notices of bringInto, such as the "activated" that precedes each state but
    // Inactive.
    recorder->notices.clear();

    run(tool, c.operation);

    EXPECT_EQ(stateOf(tool), c.to);
    EXPECT_EQ(recorder->names(), c.notices);
    for (const Notice& notice : recorder->notices)
        EXPECT_EQ(notice.tool, &tool);
}

using S = EToolState;
// Crosses six operations with four states. Six of the 24 rows change the state; the others expect
// the same state and no notice. Starting an operation yields "began" and then "cursor", while
// ending one yields only "ended".
INSTANTIATE_TEST_SUITE_P(
    AllStates, ToolStateTable,
    ::testing::Values(
        StateCase{"activate", S::Inactive, S::Active, {"activated"}}, StateCase{"activate", S::Active, S::Active, {}},
        StateCase{"activate", S::Suspended, S::Suspended, {}}, StateCase{"activate", S::Operating, S::Operating, {}},
        StateCase{"deactivate", S::Inactive, S::Inactive, {}},
        StateCase{"deactivate", S::Active, S::Inactive, {"deactivated"}},
        StateCase{"deactivate", S::Suspended, S::Suspended, {}},
        StateCase{"deactivate", S::Operating, S::Operating, {}}, StateCase{"suspend", S::Inactive, S::Inactive, {}},
        StateCase{"suspend", S::Active, S::Suspended, {"suspended"}},
        StateCase{"suspend", S::Suspended, S::Suspended, {}}, StateCase{"suspend", S::Operating, S::Operating, {}},
        StateCase{"resume", S::Inactive, S::Inactive, {}}, StateCase{"resume", S::Active, S::Active, {}},
        StateCase{"resume", S::Suspended, S::Active, {"resumed"}}, StateCase{"resume", S::Operating, S::Operating, {}},
        StateCase{"startOperation", S::Inactive, S::Inactive, {}},
        StateCase{"startOperation", S::Active, S::Operating, {"began", "cursor"}},
        StateCase{"startOperation", S::Suspended, S::Suspended, {}},
        StateCase{"startOperation", S::Operating, S::Operating, {}},
        StateCase{"endOperation", S::Inactive, S::Inactive, {}}, StateCase{"endOperation", S::Active, S::Active, {}},
        StateCase{"endOperation", S::Suspended, S::Suspended, {}},
        StateCase{"endOperation", S::Operating, S::Active, {"ended"}}));

// A delegate that records the tool's state as each notification arrives.
class StateWitness : public ToolStateProtocol {
public:
    // The state is read during the call, not after it, so the record shows whether the tool had
    // already switched when it notified.
    void toolActivated(InteractiveTool* tool) override { seen.push_back(stateOf(*tool)); }
    void toolBeganOperating(InteractiveTool* tool) override { seen.push_back(stateOf(*tool)); }
    std::vector<EToolState> seen;
};

TEST(InteractiveTool, DelegateSeesTheNewState)
{
    auto witness = std::make_shared<StateWitness>();
    TestTool tool;
    tool.setDelegate(witness, false);
    tool.activate();
    tool.startOperation();
    // A tool that notified before switching would give Inactive, Active here instead.
    EXPECT_EQ(witness->seen, (std::vector<EToolState>{EToolState::Active, EToolState::Operating}));
}

TEST(InteractiveTool, NewToolIsInactiveWithoutViewAndArrowCursors)
{
    TestTool tool;
    QMouseEvent press = pressOf(Qt::LeftButton);
    EXPECT_EQ(stateOf(tool), EToolState::Inactive);
    EXPECT_EQ(tool.getView(), nullptr);
    // The declined press must not be stored either, so the press event read next still has type
    // None.
    EXPECT_FALSE(tool.mousePress(&press));
    EXPECT_EQ(tool.getPressEvent().type(), QEvent::None);
    EXPECT_EQ(tool.getOperatingCursor().shape(), Qt::ArrowCursor);
    // Compares addresses, not shapes: as long as no cursor is set, both getters return the same
    // object.
    EXPECT_EQ(&tool.getIdleCursor(), &tool.getOperatingCursor());
}

TEST_F(ToolWithRecorder, PressOfActiveToolStartsOperationAndKeepsThePress)
{
    tool.activate();
    recorder->notices.clear();
    // The position (7, 9) differs from the helper's default (5, 5), so the check below cannot pass
    // on a default value.
    QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, QPointF(7, 9));

    EXPECT_TRUE(tool.mousePress(&press));

    EXPECT_TRUE(tool.isOperating());
    EXPECT_EQ(recorder->names(), (std::vector<std::string>{"began", "cursor"}));
    EXPECT_EQ(tool.getPressEvent().button(), Qt::RightButton);
    EXPECT_EQ(tool.getPressEvent().localPos(), QPointF(7, 9));
}

TEST_F(ToolWithRecorder, PressOfSuspendedToolIsDeclined)
{
    bringInto(tool, EToolState::Suspended);
    QMouseEvent press = pressOf(Qt::LeftButton);
    EXPECT_FALSE(tool.mousePress(&press));
    EXPECT_TRUE(tool.isSuspended());
}

TEST_F(ToolWithRecorder, SecondPressWhileOperatingIsDeclinedAndFirstPressKept)
{
    bringInto(tool, EToolState::Operating);
    recorder->notices.clear();
    // Uses another button than the first press, so that an overwritten press would show in the
    // stored button.
    QMouseEvent second = pressOf(Qt::MiddleButton);

    EXPECT_FALSE(tool.mousePress(&second));

    EXPECT_EQ(tool.getPressEvent().button(), Qt::LeftButton);
    EXPECT_TRUE(recorder->notices.empty());
}

// One event sent to a tool that a left press has set operating. The button is the one that caused
// the event, NoButton for a move, and held is the set of buttons still down.
struct MouseCase {
    const char* name;
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons held;
    bool handled;
    EToolState after;
};

void PrintTo(const MouseCase& c, std::ostream* out)
{
    *out << c.name;
}

class OperatingToolInput : public ToolWithRecorder, public ::testing::WithParamInterface<MouseCase> {};

// The operation was started by a left press.
TEST_P(OperatingToolInput, HandlesOnlyThePressedButton)
{
    const MouseCase& c = GetParam();
    bringInto(tool, EToolState::Operating);
    QMouseEvent event = mouseEvent(c.type, c.button, c.held);

    // Whatever is not a move goes to mouseRelease, so the table can hold only moves and releases.
    const bool handled = c.type == QEvent::MouseMove ? tool.mouseMove(&event) : tool.mouseRelease(&event);

    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(stateOf(tool), c.after);
}

// A move is judged by the held buttons, a release by the button that caused it. Left and right
// held together still contain the left one, so that move is handled; right alone is declined. The
// declined move leaves the tool operating, and only the release of the left button returns it to
// Active.
INSTANTIATE_TEST_SUITE_P(Cases, OperatingToolInput,
                         ::testing::Values(MouseCase{"MoveWithPressedButtonHeld", QEvent::MouseMove, Qt::NoButton,
                                                     Qt::LeftButton | Qt::RightButton, true, S::Operating},
                                           MouseCase{"MoveAfterButtonReleasedElsewhere", QEvent::MouseMove,
                                                     Qt::NoButton, Qt::RightButton, false, S::Operating},
                                           MouseCase{"ReleaseOfAnotherButton", QEvent::MouseButtonRelease,
                                                     Qt::RightButton, Qt::LeftButton, false, S::Operating},
                                           MouseCase{"ReleaseOfPressedButton", QEvent::MouseButtonRelease,
                                                     Qt::LeftButton, Qt::NoButton, true, S::Active}));

TEST_F(ToolWithRecorder, ReleaseEndsOperationAndForgetsThePress)
{
    bringInto(tool, EToolState::Operating);
    recorder->notices.clear();
    QMouseEvent release = mouseEvent(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);

    EXPECT_TRUE(tool.mouseRelease(&release));

    EXPECT_EQ(recorder->names(), std::vector<std::string>{"ended"});
    // The stored press is back to the empty event that a new tool has, so it cannot be taken for
    // the press of a later operation.
    EXPECT_EQ(tool.getPressEvent().type(), QEvent::None);
    EXPECT_EQ(tool.getPressEvent().button(), Qt::NoButton);
}

TEST_F(ToolWithRecorder, InputOfIdleToolIsDeclined)
{
    tool.activate();
    // With the left button held, an operating tool started by a left press would accept this move;
    // here the state alone must lead to the refusal.
    QMouseEvent move = mouseEvent(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
    QMouseEvent release = mouseEvent(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(tool.mouseMove(&move));
    EXPECT_FALSE(tool.mouseRelease(&release));
    EXPECT_FALSE(tool.mouseDoubleClick(&move));
}

TEST_F(ToolWithRecorder, OperatingCursorChangeIsAnnouncedOnlyWhileOperating)
{
    for (EToolState state : {S::Inactive, S::Active, S::Suspended, S::Operating}) {
        // Each state gets its own tool and recorder, because bringInto needs a tool that is still
        // inactive.
        TestTool other;
        auto recording = std::make_shared<ToolRecorder>();
        other.setDelegate(recording, false);
        bringInto(other, state);
        recording->notices.clear();

        // Both cursors are set in every state, but at most one notice may follow. In Operating the
        // list is one "cursor" and not two, so the idle cursor stays silent even then.
        other.setOperatingCursor(QCursor(Qt::CrossCursor));
        other.setIdleCursor(QCursor(Qt::OpenHandCursor));

        EXPECT_EQ(other.getOperatingCursor().shape(), Qt::CrossCursor);
        EXPECT_EQ(other.getIdleCursor().shape(), Qt::OpenHandCursor);
        const std::vector<std::string> expected =
            state == S::Operating ? std::vector<std::string>{"cursor"} : std::vector<std::string>{};
        EXPECT_EQ(recording->names(), expected) << "state " << int(state);
    }
}

TEST(InteractiveTool, LaterIdleCursorReplacesEarlierOne)
{
    TestTool tool;
    tool.setIdleCursor(QCursor(Qt::OpenHandCursor));
    tool.setIdleCursor(QCursor(Qt::ClosedHandCursor));
    EXPECT_EQ(tool.getIdleCursor().shape(), Qt::ClosedHandCursor);
    // Setting the idle cursor must not touch the operating one, although both started as the same
    // object.
    EXPECT_EQ(tool.getOperatingCursor().shape(), Qt::ArrowCursor);
}

TEST(InteractiveTool, LoadsCursorImageWithHotSpot)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("cursor.png");
    // Width and height differ, as do the hot spot's coordinates, so a mix-up of the two axes would
    // be noticed.
    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path));

    TestTool tool;
    const QCursor cursor = tool.loadCursorFromPath(path, QPoint(3, 4));

    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(3, 4));
    EXPECT_EQ(cursor.pixmap().size(), QSize(24, 16));
}

TEST(InteractiveTool, UnreadableCursorImageGivesArrow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notAnImage = folder.filePath("notes.png");
    // The name promises a PNG but the content is text, so the file exists and can be opened, yet
    // cannot be decoded.
    QFile file(notAnImage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text");
    // Closing writes out the buffered bytes, so the loader meets the text and not an empty file.
    file.close();

    TestTool tool;
    // Three ways to end without an image: no file, a file that is no image, and a null path. Each
    // gives the plain arrow instead of a bitmap cursor.
    for (const QString& path : {folder.filePath("missing.png"), notAnImage, QString()})
        EXPECT_EQ(tool.loadCursorFromPath(path, QPoint(1, 1)).shape(), Qt::ArrowCursor) << path.toStdString();
}

} // namespace
} // namespace Kvl::UiBase::Testing
