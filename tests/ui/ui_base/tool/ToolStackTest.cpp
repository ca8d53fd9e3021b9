/*
 * Checks how a stack keeps separate tools for each mouse button and acts on what they report.
 * Pushing suspends the covered tool, popping resumes it, and an operation on another button
 * suspends the top tool of the left button until it ends. The stack makes itself the delegate of
 * the tools pushed onto it, and a recording subclass logs what arrives, so the tests can compare
 * the order of notifications as well as the states. Pushing needs a stack owned by a shared
 * pointer, which is how the fixture holds it.
 */
#include "ToolRecorder.h"

#include <ui_base/tool/ToolStack.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace Kvl::UiBase::Testing {
namespace {

// A stack that records the notifications of its tools besides acting on them.
class RecordingStack : public ToolStack {
public:
    // This callback and the next four only write to the log; the stack's own handling is run just
    // for the begin and end of an operation.
    void toolActivated(InteractiveTool* tool) override { log.toolActivated(tool); }
    void toolDeactivated(InteractiveTool* tool) override { log.toolDeactivated(tool); }
    void toolSuspended(InteractiveTool* tool) override { log.toolSuspended(tool); }
    void toolResumed(InteractiveTool* tool) override { log.toolResumed(tool); }
    void toolCursorChange(InteractiveTool* tool) override { log.toolCursorChange(tool); }
    void toolBeganOperating(InteractiveTool* tool) override
    {
        // The stack acts first, so the "suspended" of the left top is logged before the "began"
        // that led to it.
        ToolStack::toolBeganOperating(tool);
        log.toolBeganOperating(tool);
    }
    void toolEndedOperating(InteractiveTool* tool) override
    {
        // The reverse order of the begin: "ended" is logged before the stack resumes the left top,
        // so "resumed" follows it.
        log.toolEndedOperating(tool);
        ToolStack::toolEndedOperating(tool);
    }

    ToolRecorder log;

    bool pendingPressIsSet() const { return pendingRightPress != nullptr; }
    // Stores a copy on the heap, because the event passed in may be a temporary that is gone after
    // the call.
    void keepPress(const QMouseEvent& press) { pendingRightPress = new QMouseEvent(press); }
};

class ToolStackTest : public ::testing::Test {
protected:
    // Shared ownership is required here, since pushTool throws std::bad_weak_ptr on a stack that
    // has no shared owner.
    std::shared_ptr<RecordingStack> stack = std::make_shared<RecordingStack>();
    std::shared_ptr<TestTool> a = std::make_shared<TestTool>();
    std::shared_ptr<TestTool> b = std::make_shared<TestTool>();
};

TEST_F(ToolStackTest, PushSuspendsCoveredToolAndPopResumesIt)
{
    stack->pushTool(EToolActivationButton_Left, a);
    stack->pushTool(EToolActivationButton_Left, b);

    EXPECT_TRUE(a->isSuspended());
    EXPECT_TRUE(b->isActive());
    EXPECT_EQ(stack->getTool(EToolActivationButton_Left), b);
    // The covered tool is suspended before the new one is activated, so the two are not active on
    // one button at the same time.
    EXPECT_EQ(stack->log.notices,
              (std::vector<Notice>{{"activated", a.get()}, {"suspended", a.get()}, {"activated", b.get()}}));
    stack->log.notices.clear();

    EXPECT_EQ(stack->popTool(EToolActivationButton_Left), b);

    EXPECT_FALSE(b->isActive());
    EXPECT_TRUE(a->isActive());
    EXPECT_EQ(b->getDelegate(), nullptr);
    EXPECT_EQ(a->getDelegate(), static_cast<ToolStateProtocol*>(stack.get()));
    // The "deactivated" of the popped tool still reaches the log, so its delegate is removed only
    // after it has been deactivated. The uncovered tool resumes last.
    EXPECT_EQ(stack->log.notices, (std::vector<Notice>{{"deactivated", b.get()}, {"resumed", a.get()}}));
    EXPECT_EQ(stack->getTool(EToolActivationButton_Left), a);
}

TEST_F(ToolStackTest, PushReplacesEveryEarlierDelegate)
{
    auto earlier = std::make_shared<ToolRecorder>();
    a->setDelegate(earlier, false);
    stack->pushTool(EToolActivationButton_Right, a);
    a->suspend();
    // Even the activation caused by the push must not reach the earlier delegate, so the stack has
    // to replace it before it activates the tool.
    EXPECT_TRUE(earlier->notices.empty());
    EXPECT_EQ(stack->log.names(), (std::vector<std::string>{"activated", "suspended"}));
}

TEST_F(ToolStackTest, EmptyToolIsIgnored)
{
    stack->pushTool(EToolActivationButton_Left, nullptr);
    EXPECT_TRUE(stack->log.notices.empty());
    // A button without tools yields a default tool instead of null, so the result can be used
    // directly. popTool differs and returns null in that case.
    EXPECT_FALSE(stack->getTool(EToolActivationButton_Left)->isActive());
    EXPECT_EQ(stack->popTool(EToolActivationButton_Left), nullptr);
}

TEST_F(ToolStackTest, PopWithoutToolsGivesEmpty)
{
    EXPECT_EQ(stack->popTool(EToolActivationButton_Middle), nullptr);
    stack->pushTool(EToolActivationButton_Middle, a);
    stack->popTool(EToolActivationButton_Middle);
    // A button emptied by a pop must behave like one that had no tool at all.
    EXPECT_EQ(stack->popTool(EToolActivationButton_Middle), nullptr);
}

TEST_F(ToolStackTest, DefaultToolIsSharedInertAndWithoutView)
{
    auto other = std::make_shared<ToolStack>();
    const std::shared_ptr<InteractiveTool> fallback = stack->getTool(EToolActivationButton_Right);
    ASSERT_NE(fallback, nullptr);
    // A different stack and a different button still give the same object, so a change to it would
    // show up in other stacks too.
    EXPECT_EQ(fallback, other->getTool(EToolActivationButton_Wheel));
    EXPECT_EQ(fallback->getView(), nullptr);
    EXPECT_FALSE(fallback->isActive() || fallback->isSuspended() || fallback->isOperating());
    QMouseEvent press = pressOf(Qt::RightButton);
    EXPECT_FALSE(fallback->mousePress(&press));
}

TEST_F(ToolStackTest, PushingTheCurrentTopAgainLeavesItSuspended)
{
    stack->pushTool(EToolActivationButton_Left, a);
    // The tool is both the covered and the covering one here. It is suspended as the old top, and
    // the activation that follows does nothing to a suspended tool, so it stays suspended.
    stack->pushTool(EToolActivationButton_Left, a);
    EXPECT_TRUE(a->isSuspended());
    EXPECT_EQ(stack->getTool(EToolActivationButton_Left), a);
}

TEST_F(ToolStackTest, PoppingAnOperatingToolLeavesItOperatingWithoutDelegate)
{
    stack->pushTool(EToolActivationButton_Left, a);
    QMouseEvent press = pressOf(Qt::LeftButton);
    ASSERT_TRUE(a->mousePress(&press));

    EXPECT_EQ(stack->popTool(EToolActivationButton_Left), a);

    // Deactivating has no effect on an operating tool, so the pop hands it back in the middle of
    // its operation and merely detaches it from the stack.
    EXPECT_TRUE(a->isOperating());
    EXPECT_EQ(a->getDelegate(), nullptr);
}

TEST_F(ToolStackTest, PushOnUnownedStackThrowsAndChangesNothing)
{
    // A local object has no shared owner, which is the case the push refuses.
    RecordingStack unowned;
    EXPECT_THROW(unowned.pushTool(EToolActivationButton_Left, a), std::bad_weak_ptr);
    // The exception must come before any change: the tool is neither activated nor placed on the
    // button.
    EXPECT_FALSE(a->isActive());
    EXPECT_NE(unowned.getTool(EToolActivationButton_Left), a);
}

struct OperatingCase {
    const char* name;
    std::vector<EToolActivationButton> operating;
    int expectedIndex; // into the pushed buttons, -1: none
};

void PrintTo(const OperatingCase& c, std::ostream* out)
{
    *out << c.name;
}

class OperatingToolSearch : public ToolStackTest, public ::testing::WithParamInterface<OperatingCase> {};

// One tool on each button; the listed ones are set operating.
TEST_P(OperatingToolSearch, FindsFirstOperatingTopWheelMiddleRightLeft)
{
    // The position in this list is what expectedIndex refers to: 0 left, 1 right, 2 middle, 3
    // wheel. The search runs in the opposite direction, so the highest operating index wins.
    const std::vector<EToolActivationButton> buttons = {EToolActivationButton_Left, EToolActivationButton_Right,
                                                        EToolActivationButton_Middle, EToolActivationButton_Wheel};
    std::vector<std::shared_ptr<TestTool>> tools;
    for (EToolActivationButton button : buttons) {
        tools.push_back(std::make_shared<TestTool>());
        stack->pushTool(button, tools.back());
    }
    // The cast is valid because each button holds a TestTool pushed above. It is needed because
    // startOperation is not public in the base class.
    for (EToolActivationButton button : GetParam().operating)
        static_cast<TestTool*>(stack->getTool(button).get())->startOperation();

    const std::shared_ptr<InteractiveTool> found = stack->getOperatingTool();

    if (GetParam().expectedIndex < 0)
        EXPECT_EQ(found, nullptr);
    else
        EXPECT_EQ(found, tools[GetParam().expectedIndex]);
}

// In the last two cases two tools operate, and the one started first is not the one found.
// MiddleBeforeRight starts right, then middle, and expects index 2, so the fixed order of buttons
// is what these rows describe.
INSTANTIATE_TEST_SUITE_P(
    Cases, OperatingToolSearch,
    ::testing::Values(OperatingCase{"NoneOperates", {}, -1},
                      OperatingCase{"RightOperates", {EToolActivationButton_Right}, 1},
                      OperatingCase{"LeftOperates", {EToolActivationButton_Left}, 0},
                      OperatingCase{
                          "MiddleBeforeRight", {EToolActivationButton_Right, EToolActivationButton_Middle}, 2},
                      OperatingCase{"WheelFirst", {EToolActivationButton_Middle, EToolActivationButton_Wheel}, 3}));

TEST_F(ToolStackTest, OnlyTopsAreSearchedForTheOperatingTool)
{
    stack->pushTool(EToolActivationButton_Right, a);
    a->startOperation();
    // The push cannot suspend the operating tool, which goes on operating beneath the new top. The
    // search looks at the top alone, finds it merely active and gives null.
    stack->pushTool(EToolActivationButton_Right, b);
    EXPECT_EQ(stack->getOperatingTool(), nullptr);
}

struct OperationCase {
    const char* name;
    EToolActivationButton operatingButton;
    // False just for the left button itself, whose tool must not be suspended by its own
    // operation.
    bool leftSuspendedDuring;
};

void PrintTo(const OperationCase& c, std::ostream* out)
{
    *out << c.name;
}

class OtherButtonOperation : public ToolStackTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(OtherButtonOperation, SuspendsLeftTopUntilItEnds)
{
    const OperationCase& c = GetParam();
    stack->pushTool(EToolActivationButton_Left, a);
    // In the left case the first tool stays alone, since a second one on the same button would
    // cover and suspend it.
    if (c.operatingButton != EToolActivationButton_Left)
        stack->pushTool(c.operatingButton, b);
    TestTool& operating = c.operatingButton == EToolActivationButton_Left ? *a : *b;

    operating.startOperation();
    ASSERT_TRUE(operating.isOperating());
    EXPECT_EQ(a->isSuspended(), c.leftSuspendedDuring);

    operating.endOperation();
    // Holds in each case for a different reason: the stack resumes the suspended left top, or the
    // left tool returns to Active by ending its own operation.
    EXPECT_TRUE(a->isActive());
}

INSTANTIATE_TEST_SUITE_P(Cases, OtherButtonOperation,
                         ::testing::Values(OperationCase{"Right", EToolActivationButton_Right, true},
                                           OperationCase{"Middle", EToolActivationButton_Middle, true},
                                           OperationCase{"Wheel", EToolActivationButton_Wheel, true},
                                           OperationCase{"LeftItself", EToolActivationButton_Left, false}));

TEST_F(ToolStackTest, OperationWithoutLeftToolsChangesNothing)
{
    stack->pushTool(EToolActivationButton_Right, b);
    b->startOperation();
    b->endOperation();
    EXPECT_TRUE(b->isActive());
    // The left button still has just the default tool, which must not be activated when the
    // operation ends.
    EXPECT_EQ(stack->getTool(EToolActivationButton_Left)->getView(), nullptr);
    EXPECT_FALSE(stack->getTool(EToolActivationButton_Left)->isActive());
}

struct ResetCase {
    const char* name;
    // Receives a tool that has been pushed and is active, and moves it into the state the reset
    // should meet.
    std::function<void(TestTool&)> prepare;
    std::vector<std::string> notices;
};

void PrintTo(const ResetCase& c, std::ostream* out)
{
    *out << c.name;
}

class ResetTools : public ToolStackTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetTools, CyclesActiveAndSuspendedToolsBackIntoTheirState)
{
    stack->pushTool(EToolActivationButton_Right, a);
    GetParam().prepare(*a);
    // The state is noted before the reset, so each case is compared with its own start and needs
    // no expected state in the table.
    const bool wasActive = a->isActive();
    const bool wasSuspended = a->isSuspended();
    const bool wasOperating = a->isOperating();
    stack->log.notices.clear();

    stack->resetTools();

    EXPECT_EQ(stack->log.names(), GetParam().notices);
    EXPECT_EQ(a->isActive(), wasActive);
    EXPECT_EQ(a->isSuspended(), wasSuspended);
    EXPECT_EQ(a->isOperating(), wasOperating);
    EXPECT_EQ(stack->getTool(EToolActivationButton_Right), a);
}

// A suspended tool ignores deactivation, so it is resumed first, cycled and then suspended again,
// which makes four notices. Operating and inactive tools are passed over, hence their empty lists.
INSTANTIATE_TEST_SUITE_P(Cases, ResetTools,
                         ::testing::Values(ResetCase{"Active", [](TestTool&) {}, {"deactivated", "activated"}},
                                           ResetCase{"Suspended",
                                                     [](TestTool& tool) { tool.suspend(); },
                                                     {"resumed", "deactivated", "activated", "suspended"}},
                                           ResetCase{"Operating", [](TestTool& tool) { tool.startOperation(); }, {}},
                                           ResetCase{"Inactive", [](TestTool& tool) { tool.deactivate(); }, {}}));

// Sees which tool the stack names for the left button while a notification arrives.
class TopWitnessStack : public ToolStack {
public:
    void toolDeactivated(InteractiveTool* tool) override
    {
        // Asks for the left top in the middle of the reset, at the moment the watched tool reports
        // its deactivation.
        if (tool == watched)
            topWhileReset = getTool(EToolActivationButton_Left).get();
    }
    InteractiveTool* watched = nullptr;
    InteractiveTool* topWhileReset = nullptr;
};

TEST_F(ToolStackTest, ResetKeepsOrderAndTakesEachToolOutWhileWorkingOnIt)
{
    auto witness = std::make_shared<TopWitnessStack>();
    witness->pushTool(EToolActivationButton_Left, a);
    witness->pushTool(EToolActivationButton_Left, b);
    // The lower tool is watched, so the upper one must already have been taken off when the
    // notification arrives.
    witness->watched = a.get();

    witness->resetTools();

    // Neither tool may be named for the button at that moment. The pops below then show that both
    // were put back in their old order.
    EXPECT_NE(witness->topWhileReset, a.get());
    EXPECT_NE(witness->topWhileReset, b.get());
    EXPECT_EQ(witness->popTool(EToolActivationButton_Left), b);
    EXPECT_EQ(witness->popTool(EToolActivationButton_Left), a);
}

TEST_F(ToolStackTest, ClearReleasesToolsInTheirStatesWithoutNotifying)
{
    stack->pushTool(EToolActivationButton_Left, a);
    stack->pushTool(EToolActivationButton_Left, b);
    std::weak_ptr<TestTool> onlyHeldByStack;
    {
        auto c = std::make_shared<TestTool>();
        stack->pushTool(EToolActivationButton_Wheel, c);
        // When the block ends, the stack is left as the only owner, so an expired pointer after
        // clearing shows that the stack let the tool go.
        onlyHeldByStack = c;
    }
    stack->log.notices.clear();

    stack->clearTools();

    EXPECT_TRUE(stack->log.notices.empty());
    // Clearing is not a series of pops: those would have deactivated the upper tool and resumed
    // the lower one, with notices for both.
    EXPECT_TRUE(a->isSuspended());
    EXPECT_TRUE(b->isActive());
    EXPECT_TRUE(onlyHeldByStack.expired());
    for (EToolActivationButton button : {EToolActivationButton_Left, EToolActivationButton_Right,
                                         EToolActivationButton_Middle, EToolActivationButton_Wheel}) {
        EXPECT_NE(stack->getTool(button), a);
        EXPECT_NE(stack->getTool(button), b);
        // No tool was pushed for the right button, so what it returns is the default tool and
        // serves as the reference for the others.
        EXPECT_EQ(stack->getTool(button), stack->getTool(EToolActivationButton_Right));
    }
}

TEST_F(ToolStackTest, DestroyingStackReleasesToolsAndKeptPress)
{
    stack->pushTool(EToolActivationButton_Left, a);
    stack->keepPress(pressOf(Qt::RightButton));
    ASSERT_TRUE(stack->pendingPressIsSet());
    stack->log.notices.clear();

    // The fixture holds the only owning pointer, so this destroys the stack while the tool lives
    // on.
    stack.reset();

    EXPECT_TRUE(a->isActive());
    // The tool does not keep its delegate alive: once the stack is gone it reports null, while its
    // own state is unchanged.
    EXPECT_EQ(a->getDelegate(), nullptr);
}

} // namespace
} // namespace Kvl::UiBase::Testing
