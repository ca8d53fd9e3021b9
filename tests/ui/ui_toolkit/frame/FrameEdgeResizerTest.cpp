/*
 * Checks the frame's resize borders in two stages. Parameterised points go through the static
 * EdgesAt and CursorFor, which need no window. Shown windows then check that a press at an edge is
 * reported through ResizeStarted while the window is frameless and not maximised, and that a
 * framed window leaves its resizer inactive.
 */
#include "FrameTestSupport.h"

#include <ui_toolkit/frame/FrameEdgeResizer.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace Kvl::UiToolkit {
namespace {

struct EdgeCase {
    QPoint pos;
    Qt::Edges edges;
    Qt::CursorShape cursor;
};

class FrameEdgesTest : public ::testing::TestWithParam<EdgeCase> {};

// A 200 x 100 frame at (10, 20): pixels 10..209 by 20..119.
TEST_P(FrameEdgesTest, EdgesWithinTheBorderOfTheFrame)
{
    const QRect frame(10, 20, 200, 100);
    EXPECT_EQ(FrameEdgeResizer::EdgesAt(frame, GetParam().pos), GetParam().edges);
    EXPECT_EQ(FrameEdgeResizer::CursorFor(GetParam().edges), GetParam().cursor);
}

// The points pin the default border at five pixels: x 10 to 14 counts as left and 15 does not,
// while 209 counts as right and 204 does not. 9 and 210 lie one pixel outside the frame and give
// no edge. In a corner both edges are set and the cursor turns diagonal.
INSTANTIATE_TEST_SUITE_P(
    Points, FrameEdgesTest,
    ::testing::Values(EdgeCase{{100, 60}, {}, Qt::ArrowCursor}, EdgeCase{{9, 60}, {}, Qt::ArrowCursor},
                      EdgeCase{{10, 60}, Qt::LeftEdge, Qt::SizeHorCursor},
                      EdgeCase{{14, 60}, Qt::LeftEdge, Qt::SizeHorCursor}, EdgeCase{{15, 60}, {}, Qt::ArrowCursor},
                      EdgeCase{{209, 60}, Qt::RightEdge, Qt::SizeHorCursor}, EdgeCase{{204, 60}, {}, Qt::ArrowCursor},
                      EdgeCase{{210, 60}, {}, Qt::ArrowCursor}, EdgeCase{{100, 20}, Qt::TopEdge, Qt::SizeVerCursor},
                      EdgeCase{{100, 119}, Qt::BottomEdge, Qt::SizeVerCursor},
                      EdgeCase{{10, 20}, Qt::LeftEdge | Qt::TopEdge, Qt::SizeFDiagCursor},
                      EdgeCase{{209, 119}, Qt::RightEdge | Qt::BottomEdge, Qt::SizeFDiagCursor},
                      EdgeCase{{209, 20}, Qt::RightEdge | Qt::TopEdge, Qt::SizeBDiagCursor},
                      EdgeCase{{10, 119}, Qt::LeftEdge | Qt::BottomEdge, Qt::SizeBDiagCursor}));

TEST(FrameEdgeResizerTest, ANoBorderOrEmptyFrameHasNoEdges)
{
    // With the default border this corner point would give left and top; the border width of 0 is
    // what empties the result.
    EXPECT_EQ(FrameEdgeResizer::EdgesAt(QRect(0, 0, 100, 100), QPoint(0, 0), 0), Qt::Edges());
    EXPECT_EQ(FrameEdgeResizer::EdgesAt(QRect(), QPoint(0, 0)), Qt::Edges());
}

void Press(QWidget* target, const QPoint& globalPos)
{
    QMouseEvent press(QEvent::MouseButtonPress, target->mapFromGlobal(globalPos), globalPos, Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so callers can check the outcome at once and the event
    // may live on the stack.
    QApplication::sendEvent(target, &press);
}

TEST(FrameEdgeResizerTest, APressOnTheEdgeOfAFramelessMainWindowStartsAResize)
{
    MainWindow window(nullptr, Qt::FramelessWindowHint);
    auto* content = new QLabel(QStringLiteral("content"));
    window.setCentralWidget(content);
    window.setGeometry(100, 100, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* resizer = window.findChild<FrameEdgeResizer*>();
    ASSERT_NE(resizer, nullptr);
    EXPECT_TRUE(resizer->IsActive());
    QList<Qt::Edges> started;
    QObject::connect(resizer, &FrameEdgeResizer::ResizeStarted, [&](Qt::Edges edges) { started.append(edges); });

    const QRect frame = window.frameGeometry();
    // QRect's bottomRight is the last pixel inside, so this point lies one pixel in from both
    // edges, well within the border.
    Press(content, frame.bottomRight() - QPoint(1, 1));
    ASSERT_EQ(started.count(), 1);
    EXPECT_EQ(started.at(0), Qt::RightEdge | Qt::BottomEdge);
    Press(content, frame.center());
    EXPECT_EQ(started.count(), 1);

    window.showMaximized();
    QTest::qWait(20);
    EXPECT_FALSE(resizer->IsActive());
    // By position alone this is a left and top edge, so the unchanged count shows that the
    // inactive resizer ignores it.
    Press(content, window.frameGeometry().topLeft());
    EXPECT_EQ(started.count(), 1);
}

TEST(FrameEdgeResizerTest, AFramedWindowKeepsItsOwnEdges)
{
    MainWindow window;
    window.setGeometry(100, 100, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* resizer = window.findChild<FrameEdgeResizer*>();
    ASSERT_NE(resizer, nullptr);
    EXPECT_FALSE(resizer->IsActive());
}

} // namespace
} // namespace Kvl::UiToolkit
