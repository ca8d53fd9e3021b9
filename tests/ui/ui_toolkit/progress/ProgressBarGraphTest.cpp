#include <ui_toolkit/progress/EProgressState.h>
#include <ui_toolkit/progress/ProgressBarGraph.h>

#include <gtest/gtest.h>

#include <QPointer>

using namespace Kvl::UiToolkit;

namespace {

// A graph of `nodes` nodes and `edges` edges, laid out in `rect`.
std::unique_ptr<ProgressBarGraph> MakeGraph(int nodeCount, int edgeCount)
{
    auto graph = std::make_unique<ProgressBarGraph>();
    QList<ProgressBarNode*> nodes;
    for (int i = 0; i < nodeCount; ++i)
        nodes.append(new ProgressBarNode);
    QList<ProgressBarEdge*> edges;
    for (int i = 0; i < edgeCount; ++i)
        edges.append(new ProgressBarEdge);
    graph->SetNodes(nodes);
    graph->SetEdges(edges);
    return graph;
}

struct LayoutCase {
    const char* name;
    int nodes;
    int edges;
    QList<int> nodeX;
    int nodeTop;
    int nodeSize;
    QList<QPoint> firstEdge;
    int weight;
};

class ProgressBarGraphLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ProgressBarGraphLayout, PlacesNodesAndEdgesInOneRow)
{
    const LayoutCase& c = GetParam();
    auto graph = MakeGraph(c.nodes, c.edges);
    graph->Layout(QRect(0, 0, 200, 50));
    const QList<ProgressBarNode*> nodes = graph->Nodes();
    ASSERT_EQ(nodes.size(), c.nodeX.size());
    for (int i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes.at(i)->Bounds(), QRectF(c.nodeX.at(i), c.nodeTop, c.nodeSize, c.nodeSize)) << i;
    if (!c.firstEdge.isEmpty()) {
        EXPECT_EQ(graph->Edges().first()->Points(), c.firstEdge);
        EXPECT_EQ(graph->Edges().first()->Weight(), c.weight);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgressBarGraphLayout,
                         ::testing::Values(LayoutCase{"chain", 3, 2, {4, 90, 176}, 17, 18, {{13, 26}, {99, 26}}, 6},
                                           LayoutCase{"single", 1, 0, {90}, 17, 18, {}, 0},
                                           LayoutCase{"noEdges", 3, 0, {90, 90, 90}, 17, 18, {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressBarGraph, KeepsANodeThatIsInTheOldAndTheNewList)
{
    ProgressBarGraph graph;
    auto* kept = new ProgressBarNode;
    QPointer<ProgressBarNode> dropped = new ProgressBarNode;
    graph.SetNodes({dropped, kept});
    QPointer<ProgressBarNode> keptGuard = kept;
    graph.SetNodes({kept, new ProgressBarNode});
    EXPECT_TRUE(keptGuard);
    EXPECT_FALSE(dropped);
    graph.SetNodes(graph.Nodes());
    EXPECT_TRUE(keptGuard);
    EXPECT_EQ(graph.Nodes().size(), 2);
}

TEST(ProgressBarGraph, KeepsAnEdgeThatIsInTheOldAndTheNewList)
{
    ProgressBarGraph graph;
    QPointer<ProgressBarEdge> kept = new ProgressBarEdge;
    graph.SetEdges({kept});
    graph.SetEdges({kept});
    EXPECT_TRUE(kept);
}

TEST(ProgressBarGraph, MergesActiveShapesWithCompletedOnesAndLeavesOthersOut)
{
    auto graph = MakeGraph(4, 3);
    const QList<ProgressBarNode*> nodes = graph->Nodes();
    nodes.at(0)->SetState(eProgressCompleted);
    nodes.at(1)->SetState(eProgressActive);
    nodes.at(2)->SetState(eProgressSkipped);
    nodes.at(3)->SetState(5);
    graph->Edges().at(0)->SetState(eProgressActive);
    graph->Edges().at(1)->SetState(-1);
    graph->Edges().at(2)->SetState(eProgressSkipped);
    graph->Layout(QRect(0, 0, 400, 80));
    const QMap<int, QPainterPath> paths = graph->StatePaths();
    EXPECT_EQ(paths.keys(), (QList<int>{eProgressCompleted, eProgressSkipped}));
    EXPECT_TRUE(paths.value(eProgressCompleted).contains(nodes.at(1)->ActualBounds().center()));
    EXPECT_FALSE(paths.value(eProgressSkipped).contains(nodes.at(3)->Bounds().center()));
}

TEST(ProgressBarGraph, EmptyNodeListKeepsPreviousStatePaths)
{
    auto graph = MakeGraph(2, 1);
    graph->Layout(QRect(0, 0, 200, 50));
    const QMap<int, QPainterPath> before = graph->StatePaths();
    graph->SetNodes({});
    graph->Layout(QRect(0, 0, 300, 90));
    EXPECT_EQ(graph->StatePaths().keys(), before.keys());
}

TEST(ProgressBarNode, ActiveNodeIsATwiceAsLargeCircleAfterTheNextRebuild)
{
    ProgressBarNode node;
    node.SetShape(eNodeRectangle);
    node.SetBounds(QRectF(100, 20, 18, 18));
    node.SetState(eProgressActive);
    EXPECT_EQ(node.ActualBounds(), QRectF(91, 11, 36, 36));
    // Left of the square, inside the enlarged circle.
    const QPointF outsideTheSquare(92, 29);
    EXPECT_FALSE(node.PainterPath().contains(outsideTheSquare));
    node.UpdatePainterPath();
    EXPECT_TRUE(node.PainterPath().contains(outsideTheSquare));
}

TEST(ProgressBarEdge, WeightNeverBelowOne)
{
    ProgressBarEdge edge;
    edge.SetWeight(0);
    EXPECT_EQ(edge.Weight(), 1);
    edge.SetWeight(-4);
    EXPECT_EQ(edge.Weight(), 1);
    EXPECT_TRUE(edge.PainterPath().isEmpty());
    edge.SetPoints({QPoint(0, 0), QPoint(20, 0)});
    EXPECT_FALSE(edge.PainterPath().isEmpty());
}

} // namespace
