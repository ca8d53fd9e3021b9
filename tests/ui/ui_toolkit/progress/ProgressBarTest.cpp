#include <ui_toolkit/progress/EProgressState.h>
#include <ui_toolkit/progress/ProgressBar.h>
#include <ui_toolkit/progress/ProgressBarGraph.h>
#include <ui_toolkit/progress/ProgressBarPrivate.h>
#include <ui_toolkit/progress/ProgressIndicator.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace Kvl::UiToolkit;

namespace {

class ProbedBar : public ProgressBar {
public:
    using ProgressBar::ProgressBar;
    ProgressBarPrivate* Private() const { return d.get(); }
};

ProgressBarGraph* Chain(QList<int> states)
{
    auto* graph = new ProgressBarGraph;
    QList<ProgressBarNode*> nodes;
    QList<ProgressBarEdge*> edges;
    for (int state : states) {
        auto* node = new ProgressBarNode;
        node->SetState(state);
        if (!nodes.isEmpty()) {
            edges.append(new ProgressBarEdge);
            edges.last()->SetState(state);
        }
        nodes.append(node);
    }
    graph->SetNodes(nodes);
    graph->SetEdges(edges);
    return graph;
}

TEST(ProgressBar, FrameIsATabRisingFromTheBottomEdge)
{
    ProbedBar bar;
    bar.resize(400, 60);
    bar.SetGraph(Chain({eProgressCompleted}));
    const ProgressBarPrivate* d = bar.Private();
    EXPECT_EQ(d->innerRect, QRect(QPoint(5, 5), QPoint(394, 59)));
    EXPECT_EQ(d->framePolygon,
              QPolygon({QPoint(30, 5), QPoint(369, 5), QPoint(419, 114), QPoint(-20, 114), QPoint(30, 5)}));
    EXPECT_EQ(d->graphRect, QRect(QPoint(30, 5), QPoint(368, 59)));
}

TEST(ProgressBar, IndicatorSitsOverTheActiveNode)
{
    ProbedBar bar;
    bar.resize(400, 60);
    bar.show();
    bar.SetGraph(Chain({eProgressCompleted, eProgressActive, eProgressNotEntered}));
    bar.UpdateBar(30);
    ProgressIndicator* indicator = bar.Private()->indicator;
    EXPECT_TRUE(indicator->isVisible());
    ProgressBarNode* active = bar.Graph()->Nodes().at(1);
    active->SetBounds(QRectF(100, 20, 18, 18));
    bar.grab();
    EXPECT_EQ(indicator->geometry(), QRect(89, 9, 42, 42));
}

TEST(ProgressBar, UpdateWithoutActiveNodeHidesTheIndicatorButReportsTheValue)
{
    ProgressBar bar;
    QSignalSpy progressed(&bar, &ProgressBar::Progressed);
    bar.UpdateBar(10);
    EXPECT_EQ(progressed.count(), 0);
    bar.SetGraph(Chain({eProgressCompleted, eProgressNotEntered}));
    bar.UpdateBar(20);
    ASSERT_EQ(progressed.count(), 1);
    EXPECT_EQ(progressed.first().first().toInt(), 20);
}

TEST(ProgressBar, NewGraphReplacesAndDeletesTheOldOne)
{
    ProgressBar bar;
    QPointer<ProgressBarGraph> first = Chain({eProgressNotEntered});
    bar.SetGraph(first);
    bar.SetGraph(nullptr);
    EXPECT_EQ(bar.Graph(), first.data());
    bar.SetGraph(first);
    EXPECT_TRUE(first);
    bar.SetGraph(Chain({eProgressNotEntered}));
    EXPECT_FALSE(first);
}

TEST(ProgressBar, DoubleClickReportsTheNodeUnderThePointerOnly)
{
    ProgressBar bar;
    bar.resize(400, 60);
    bar.show();
    bar.SetGraph(Chain({eProgressCompleted, eProgressNotEntered}));
    QSignalSpy clicked(&bar, &ProgressBar::DoubleClicked);
    const ProgressBarNode* second = bar.Graph()->Nodes().at(1);
    QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, second->Bounds().center().toPoint());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().value<ProgressBarNode*>(), second);
    QTest::mouseDClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_EQ(clicked.count(), 1);
}

} // namespace
