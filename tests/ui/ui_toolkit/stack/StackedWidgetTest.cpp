/*
 * Exercises animated page changes of a stack of three pages and checks page positions, the current
 * index and the payload that arrives with TransitionCompleted. Most tests start a slide with
 * TransitionTo, fetch the stack's animation group as a child object and set its time by hand, so
 * positions halfway are exact and independent of the clock. The rest cover what may cut across a
 * change: further requests, a missing duration, and pages or the stack itself disappearing while a
 * change is under way.
 */
#include <ui_toolkit/stack/StackedWidget.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Kvl::UiToolkit;
using Kvl::UiBase::ETransitionDirection;

namespace {

// With pages of 200 x 100 a linear slide moves 2 pixels per millisecond sideways and 1 pixel up or
// down.
constexpr int SlideMs = 100;

// A shown 200 x 100 stack of three pages, page 0 current.
class StackedWidgetTest : public ::testing::Test {
protected:
    // Also called again from inside a test, so it builds everything anew. Replacing the stack
    // deletes the old one together with the pages it still owns.
    void SetUp() override
    {
        stack = std::make_unique<StackedWidget>();
        // A frame would take space from the pages, which are expected to fill the whole 200 x 100.
        stack->setFrameShape(QFrame::NoFrame);
        for (int i = 0; i < 3; ++i) {
            pages[i] = new QWidget;
            stack->addWidget(pages[i]);
        }
        stack->resize(200, 100);
        stack->show();
        QApplication::processEvents();
        completed = std::make_unique<QSignalSpy>(stack.get(), &StackedWidget::TransitionCompleted);
    }

    // Null until the stack has such a child, so tests check the result after the first request.
    QParallelAnimationGroup* Slide() const { return stack->findChild<QParallelAnimationGroup*>(); }

    // The direction is a plain int and is cast here, so that tests can pass values that are not in
    // the enumeration.
    void SlideTo(int index, int direction, const QVariant& payload = QVariant())
    {
        stack->TransitionTo(index, ETransitionDirection(direction), QEasingCurve::Linear, SlideMs, payload);
    }

    std::unique_ptr<StackedWidget> stack;
    // QPointer turns null when the page is deleted, which lets tests see who died with the stack.
    QPointer<QWidget> pages[3];
    std::unique_ptr<QSignalSpy> completed;
};

TEST_F(StackedWidgetTest, SlidesBothPagesAndReportsThePayloadAtTheEnd)
{
    SlideTo(1, Kvl::UiBase::ETransitionDirection_FromLeft, QStringLiteral("dashboard"));
    ASSERT_NE(Slide(), nullptr);
    ASSERT_EQ(Slide()->state(), QAbstractAnimation::Running);
    // Half of a linear slide: the old page has gone 100 of 200 pixels, and the new one has come
    // from -200 to -100.
    Slide()->setCurrentTime(SlideMs / 2);
    EXPECT_EQ(pages[0]->pos(), QPoint(100, 0));
    EXPECT_EQ(pages[1]->pos(), QPoint(-100, 0));
    EXPECT_TRUE(pages[1]->isVisible());
    EXPECT_EQ(completed->count(), 0);

    // Reaching the full duration ends the animation inside this call, so the completion can be
    // checked without running the event loop.
    Slide()->setCurrentTime(SlideMs);
    ASSERT_EQ(completed->count(), 1);
    EXPECT_EQ(completed->at(0).at(0).toString(), QStringLiteral("dashboard"));
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_FALSE(stack->IsTransitionRunning());
    EXPECT_EQ(pages[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(pages[1]->pos(), QPoint(0, 0));
    EXPECT_FALSE(pages[0]->isVisible());
    EXPECT_EQ(pages[1]->geometry(), QRect(0, 0, 200, 100));

    // Pages sit where they started, so a direct switch shows them in place.
    stack->setCurrentIndex(0);
    EXPECT_EQ(pages[0]->geometry().topLeft(), QPoint(0, 0));
}

// Holds where the incoming page starts and where the outgoing one ends up.
struct DirectionCase {
    int direction;
    QPoint nextStart;
    QPoint currentEnd;
};

class StackedWidgetDirectionTest : public StackedWidgetTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(StackedWidgetDirectionTest, TheNewPageEntersFromItsSide)
{
    SlideTo(2, GetParam().direction);
    ASSERT_NE(Slide(), nullptr);
    Slide()->setCurrentTime(0);
    EXPECT_EQ(pages[2]->pos(), GetParam().nextStart);
    EXPECT_EQ(pages[0]->pos(), QPoint(0, 0));
    // One millisecond before the end, because on completion the pages are put back at (0, 0).
    // Sideways the page is then at 198 of 200, hence the tolerance of 3.
    Slide()->setCurrentTime(SlideMs - 1);
    EXPECT_NEAR(pages[0]->pos().x(), GetParam().currentEnd.x(), 3);
    EXPECT_NEAR(pages[0]->pos().y(), GetParam().currentEnd.y(), 3);
    Slide()->setCurrentTime(SlideMs);
    EXPECT_EQ(completed->count(), 1);
    EXPECT_EQ(stack->currentIndex(), 2);
}

// Direction 4 (none) and unknown values slide like "from the left".
INSTANTIATE_TEST_SUITE_P(Directions, StackedWidgetDirectionTest,
                         ::testing::Values(DirectionCase{0, {-200, 0}, {200, 0}}, DirectionCase{1, {200, 0}, {-200, 0}},
                                           DirectionCase{2, {0, -100}, {0, 100}}, DirectionCase{3, {0, 100}, {0, -100}},
                                           DirectionCase{4, {-200, 0}, {200, 0}}, DirectionCase{7, {-200, 0}, {200, 0}},
                                           DirectionCase{-1, {-200, 0}, {200, 0}}));

TEST_F(StackedWidgetTest, IgnoresTheCurrentAndMissingPages)
{
    // The current page, the index after the last one, and a negative index.
    for (int index : {0, 3, -1}) {
        SlideTo(index, 0, index);
        EXPECT_FALSE(stack->IsTransitionRunning());
    }
    // Runs the event loop, so that a completion merely put off would be noticed too.
    QTest::qWait(5);
    EXPECT_EQ(completed->count(), 0);
    EXPECT_EQ(stack->currentIndex(), 0);
}

TEST_F(StackedWidgetTest, IgnoresARequestDuringASlide)
{
    SlideTo(1, 0, QStringLiteral("first"));
    SlideTo(2, 1, QStringLiteral("second"));
    Slide()->setCurrentTime(SlideMs);
    ASSERT_EQ(completed->count(), 1);
    EXPECT_EQ(completed->at(0).at(0).toString(), QStringLiteral("first"));
    // The second request is dropped, not queued: page 1 stays current and its payload is the one
    // reported.
    EXPECT_EQ(stack->currentIndex(), 1);
}

class StackedWidgetNoDurationTest : public StackedWidgetTest, public ::testing::WithParamInterface<int> {};

// No duration switches without moving, and only once the event loop runs; a
// request meanwhile is ignored like one during a slide.
TEST_P(StackedWidgetNoDurationTest, SwitchesWhenTheEventLoopRuns)
{
    stack->TransitionTo(1, Kvl::UiBase::ETransitionDirection_FromRight, QEasingCurve::Linear, GetParam(), 42);
    stack->TransitionTo(2, Kvl::UiBase::ETransitionDirection_FromRight, QEasingCurve::Linear, GetParam(), 43);
    EXPECT_EQ(stack->currentIndex(), 0);
    EXPECT_EQ(completed->count(), 0);
    // The animation group exists but is not started for this kind of change.
    EXPECT_EQ(Slide()->state(), QAbstractAnimation::Stopped);
    QApplication::processEvents();
    ASSERT_EQ(completed->count(), 1);
    EXPECT_EQ(completed->at(0).at(0).toInt(), 42);
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_EQ(pages[1]->pos(), QPoint(0, 0));
}

// A negative duration behaves like zero.
INSTANTIATE_TEST_SUITE_P(Durations, StackedWidgetNoDurationTest, ::testing::Values(0, -5));

TEST_F(StackedWidgetTest, CompletesRunningOnItsOwnTime)
{
    stack->TransitionTo(1, Kvl::UiBase::ETransitionDirection_FromBottom, QEasingCurve::OutCubic, 20, 7);
    // Here the slide runs by the real clock. The 2000 ms are an upper limit; the wait ends as soon
    // as the signal comes.
    ASSERT_TRUE(completed->wait(2000));
    EXPECT_EQ(completed->count(), 1);
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_EQ(pages[1]->pos(), QPoint(0, 0));
}

// The slide's pages may go away under it: the transition still ends, once,
// and the current page stays when the incoming one is gone.
TEST_F(StackedWidgetTest, CompletesWhenTheIncomingPageIsRemoved)
{
    SlideTo(1, 0, QStringLiteral("p"));
    Slide()->setCurrentTime(SlideMs / 2);
    // Taking the page out ends the slide within this call. QStackedWidget does not delete a
    // removed page, so the test does that at the end.
    stack->removeWidget(pages[1]);
    ASSERT_EQ(completed->count(), 1);
    EXPECT_EQ(completed->at(0).at(0).toString(), QStringLiteral("p"));
    EXPECT_EQ(stack->currentWidget(), pages[0]);
    EXPECT_EQ(pages[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(Slide()->state(), QAbstractAnimation::Stopped);
    // Longer than the slide, so that a leftover animation would have time to report a second
    // completion.
    QTest::qWait(SlideMs + 20);
    EXPECT_EQ(completed->count(), 1);
    delete pages[1];
}

TEST_F(StackedWidgetTest, CompletesWhenAPageIsDeleted)
{
    for (int deleted : {0, 1}) {
        // Each round needs a full set of pages, since the round before has deleted one.
        SetUp();
        SlideTo(1, 0, deleted);
        Slide()->setCurrentTime(SlideMs / 3);
        // First the outgoing page, then the incoming one. Which page is current afterwards is left
        // open; there has to be one, and it must sit at the origin.
        delete pages[deleted];
        ASSERT_EQ(completed->count(), 1) << "deleted page " << deleted;
        QTest::qWait(SlideMs + 20);
        EXPECT_EQ(completed->count(), 1);
        ASSERT_NE(stack->currentWidget(), nullptr);
        EXPECT_EQ(stack->currentWidget()->pos(), QPoint(0, 0));
    }
}

TEST_F(StackedWidgetTest, CanBeDeletedDuringASlide)
{
    SlideTo(1, 0);
    Slide()->setCurrentTime(SlideMs / 2);
    // Deletes the stack with its pages in mid-slide. The wait after it lets any call still due
    // arrive while the stack is gone.
    stack.reset();
    QTest::qWait(SlideMs + 20);
    EXPECT_TRUE(pages[0].isNull());
    EXPECT_TRUE(pages[1].isNull());
}

TEST_F(StackedWidgetTest, CanBeDeletedWhileASwitchWaitsForTheEventLoop)
{
    stack->TransitionTo(1, Kvl::UiBase::ETransitionDirection_FromLeft, QEasingCurve::Linear, 0, 1);
    // The switch is still waiting for the event loop when the stack goes; processing events
    // afterwards must not reach the deleted object.
    stack.reset();
    QApplication::processEvents();
    EXPECT_TRUE(pages[1].isNull());
}

} // namespace
