#include <ui_toolkit/progress/ProgressBarGraph.h>
#include <ui_toolkit/progress/ProgressBarStage.h>
#include <ui_toolkit/progress/ProgressBarStageController.h>
#include <ui_toolkit/progress/ProgressBarStages.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>

#include <memory>
#include <stdexcept>

using namespace Kvl::UiToolkit;

namespace {

// A stages object built from links written "A>B"; every name becomes a stage.
class StageGraph {
public:
    explicit StageGraph(const QStringList& links, const QStringList& loose = {})
    {
        stages.SetIsMainStages(true);
        for (const QString& link : links) {
            const QStringList ends = link.split('>');
            ProgressBarStage* from = Stage(ends.at(0));
            ProgressBarStage* to = Stage(ends.at(1));
            from->AddNextStage(to);
            to->AddPreviousStage(from);
        }
        for (const QString& name : loose)
            Stage(name);
    }

    ProgressBarStage* Stage(const QString& name)
    {
        if (ProgressBarStage* found = stages.FindStage(name))
            return found;
        auto* stage = new ProgressBarStage(new ProgressBarStageController);
        stage->SetName(name);
        stages.AppendStage(stage, nullptr);
        return stage;
    }

    QStringList Names(const QList<ProgressBarStage*>& list) const
    {
        QStringList names;
        for (const ProgressBarStage* stage : list)
            names.append(stage->Name());
        return names;
    }

    QString States()
    {
        QString states;
        for (const ProgressBarStage* stage : stages.GetStageList())
            states += QString::number(stage->ProgressState());
        return states;
    }

    ProgressBarStages stages;
};

struct RouteCase {
    const char* name;
    QStringList links;
    QStringList loose;
    const char* from;
    const char* to;
    QStringList between;
    // 1 forward, 0 backward, -1 no route (the flag is left alone)
    int direction;
};

class ProgressBarStagesRoute : public ::testing::TestWithParam<RouteCase> {};

TEST_P(ProgressBarStagesRoute, FindsTheStagesInBetween)
{
    const RouteCase& c = GetParam();
    StageGraph graph(c.links, c.loose);
    bool forward = true;
    const QList<ProgressBarStage*> between =
        graph.stages.FindInbetweenStageList(graph.Stage(c.from), graph.Stage(c.to), forward);
    EXPECT_EQ(graph.Names(between), c.between);
    if (c.direction >= 0)
        EXPECT_EQ(forward, c.direction == 1);
    else
        EXPECT_TRUE(forward);
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, ProgressBarStagesRoute,
    ::testing::Values(RouteCase{"linearForward", {"A>B", "B>C", "C>D"}, {}, "A", "D", {"C", "B", "A"}, 1},
                      RouteCase{"linearBackward", {"A>B", "B>C", "C>D"}, {}, "D", "A", {"D", "C", "B"}, 0},
                      RouteCase{"linearNeighbour", {"A>B", "B>C"}, {}, "A", "B", {"A"}, 1},
                      RouteCase{"linearItself", {"A>B", "B>C"}, {}, "B", "B", {}, -1},
                      RouteCase{"branchingFirstBranch", {"A>B", "A>C", "B>D", "C>D"}, {}, "A", "D", {"B", "A"}, 1},
                      RouteCase{"branchingSecondBranch", {"A>B", "A>C", "C>E"}, {}, "A", "E", {"C", "A"}, 1},
                      RouteCase{"branchingSideways", {"A>B", "A>C"}, {}, "B", "C", {}, -1},
                      RouteCase{"cycleReachable", {"A>B", "B>C", "C>A"}, {}, "A", "C", {"B", "A"}, 1},
                      RouteCase{"cycleUnreachable", {"A>B", "B>C", "C>A"}, {"D"}, "A", "D", {}, -1},
                      RouteCase{"cycleUnreachableBehindBranch", {"A>B", "B>A", "A>C", "C>C"}, {"D"}, "A", "D", {}, -1},
                      RouteCase{"selfLoop", {"A>A", "A>B"}, {}, "A", "B", {"A"}, 1},
                      RouteCase{"notAStageOfThisObject", {"A>B"}, {}, "A", "Z", {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressBarStages, AdvanceWalksALinearGraphAndStopsAtItsEnd)
{
    StageGraph graph({"A>B", "B>C"});
    QSignalSpy advanced(&graph.stages, &ProgressBarStages::ProgressAdvance);
    graph.stages.SetActiveMainStage(graph.Stage("A"));
    EXPECT_EQ(graph.States(), "200");
    graph.stages.Advance();
    EXPECT_EQ(graph.stages.ActiveMainStage(), graph.Stage("B"));
    graph.stages.Advance();
    graph.stages.Advance();
    EXPECT_EQ(graph.stages.ActiveMainStage(), graph.Stage("C"));
    EXPECT_EQ(advanced.count(), 2);
}

TEST(ProgressBarStages, AdvancePassesOverSkippedStages)
{
    StageGraph branching({"A>B", "A>C"});
    branching.Stage("B")->SetProgressState(eProgressSkipped);
    branching.stages.SetActiveMainStage(branching.Stage("A"));
    branching.stages.Advance();
    EXPECT_EQ(branching.stages.ActiveMainStage(), branching.Stage("C"));

    StageGraph linear({"A>B"});
    linear.Stage("B")->SetProgressState(eProgressSkipped);
    linear.stages.SetActiveMainStage(linear.Stage("A"));
    linear.stages.Advance();
    EXPECT_EQ(linear.stages.ActiveMainStage(), linear.Stage("A"));
}

TEST(ProgressBarStages, JumpMarksTheStagesPassedAsCompleted)
{
    StageGraph graph({"A>B", "B>C", "C>D"});
    graph.stages.SetActiveMainStage(graph.Stage("A"));
    QList<int> updates;
    QObject::connect(&graph.stages, &ProgressBarStages::UpdateProgressBar, [&](int p) { updates.append(p); });
    const ProgressBarStage* reported = nullptr;
    EProgressState reportedState = eProgressNotEntered;
    QObject::connect(graph.Stage("B"), &ProgressBarStage::StageUpdated,
                     [&](ProgressBarStage* s, EProgressState state, int) { reported = s, reportedState = state; });
    bool forward = false;
    graph.stages.OnSetNewActiveStage(graph.Stage("D"), forward);
    EXPECT_TRUE(forward);
    EXPECT_EQ(graph.stages.ActiveMainStage(), graph.Stage("D"));
    EXPECT_EQ(reported, graph.Stage("B"));
    EXPECT_EQ(reportedState, eProgressCompleted);
    EXPECT_EQ(updates.last(), 0);
}

TEST(ProgressBarStages, ResetGoesBackButNeverAhead)
{
    StageGraph graph({"A>B", "B>C"});
    graph.stages.SetActiveMainStage(graph.Stage("B"));
    graph.stages.ResetTo(graph.Stage("C"));
    EXPECT_EQ(graph.stages.ActiveMainStage(), graph.Stage("B"));
    graph.stages.ResetTo(graph.Stage("B"));
    EXPECT_EQ(graph.stages.ActiveMainStage(), graph.Stage("B"));
    graph.stages.ResetTo(graph.Stage("A"));
    EXPECT_EQ(graph.stages.ActiveMainStage(), graph.Stage("A"));
}

TEST(ProgressBarStages, ResetOnACycleTerminates)
{
    StageGraph graph({"A>B", "B>A"}, {"C"});
    graph.stages.SetActiveMainStage(graph.Stage("A"));
    graph.stages.ResetTo(graph.Stage("C"));
    EXPECT_EQ(graph.stages.ActiveMainStage(), graph.Stage("C"));
}

TEST(ProgressBarStages, PercentageAbove100AnnouncesAHundred)
{
    ProgressBarStage stage(new ProgressBarStageController);
    QSignalSpy updated(&stage, &ProgressBarStage::StageUpdated);
    stage.SetPercentage(150);
    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.first().at(2).toInt(), 100);
    EXPECT_EQ(stage.Percentage(), 100);
}

TEST(ProgressBarStages, AutoAdvanceStageAtAHundredAsksToMoveOn)
{
    StageGraph graph({"A>B"});
    graph.Stage("A")->SetAutoAdvance(true);
    QSignalSpy forwarded(&graph.stages, &ProgressBarStages::ProgressCompleteForward);
    QSignalSpy updated(graph.Stage("A"), &ProgressBarStage::StageUpdated);
    graph.stages.SetActiveMainStage(graph.Stage("A"));
    graph.Stage("A")->SetPercentage(100);
    EXPECT_EQ(forwarded.count(), 1);
    EXPECT_EQ(updated.count(), 1); // the entry's announcement at 0
}

TEST(ProgressBarStages, FinishingAnAutoAdvanceStageDoesNotAskToMoveOn)
{
    StageGraph graph({"A>B"});
    graph.Stage("A")->SetAutoAdvance(true);
    graph.stages.SetActiveMainStage(graph.Stage("A"));
    QSignalSpy forwarded(&graph.stages, &ProgressBarStages::ProgressCompleteForward);
    QSignalSpy updated(graph.Stage("A"), &ProgressBarStage::StageUpdated);
    QSignalSpy finished(graph.Stage("A")->Controller(), &QState::finished);
    graph.stages.Advance();
    EXPECT_EQ(forwarded.count(), 0);
    ASSERT_EQ(updated.count(), 3);
    EXPECT_EQ(updated.at(0).at(2).toInt(), 1);
    EXPECT_EQ(updated.at(1).at(2).toInt(), 0);
    EXPECT_EQ(updated.at(2).at(1).value<EProgressState>(), eProgressCompleted);
    EXPECT_EQ(finished.count(), 1);
}

TEST(ProgressBarStages, DeleteStageJoinsItsNeighboursUnlessItBranches)
{
    StageGraph graph({"A>B", "B>C", "B>D"});
    graph.stages.DeleteStage(graph.Stage("B"));
    EXPECT_EQ(graph.stages.GetStageList().size(), 4);

    StageGraph linear({"A>B", "B>C"});
    ProgressBarStage* middle = linear.Stage("B");
    linear.stages.DeleteStage(middle);
    std::unique_ptr<ProgressBarStage> removed(middle);
    EXPECT_EQ(linear.Names(linear.Stage("A")->NextStageList()), QStringList{"C"});
    EXPECT_EQ(linear.Names(linear.Stage("C")->PreviousStageList()), QStringList{"A"});
    EXPECT_EQ(linear.stages.GetStageList().size(), 2);
}

TEST(ProgressBarStages, InsertStageBetweenNeighboursOnly)
{
    StageGraph graph({"A>B"}, {"C"});
    auto* between = new ProgressBarStage(new ProgressBarStageController);
    graph.stages.InsertStage(between, graph.Stage("A"), graph.Stage("B"));
    EXPECT_EQ(graph.Stage("A")->NextStageList(), QList<ProgressBarStage*>{between});
    EXPECT_EQ(between->NextStageList(), QList<ProgressBarStage*>{graph.Stage("B")});

    auto* refused = std::make_unique<ProgressBarStage>(new ProgressBarStageController).release();
    graph.stages.InsertStage(refused, graph.Stage("A"), graph.Stage("C"));
    EXPECT_EQ(refused->parent(), nullptr);
    delete refused;
}

TEST(ProgressBarStages, ConvertsAChainIntoNodesAndEdges)
{
    StageGraph graph({"A>B", "B>C"});
    std::unique_ptr<ProgressBarGraph> drawn(graph.stages.ConvertToVisualizationGraph(true));
    ASSERT_EQ(drawn->Nodes().size(), 3);
    EXPECT_EQ(drawn->Nodes().at(0)->Shape(), eNodeEllipse);
    EXPECT_EQ(drawn->Nodes().at(2)->Shape(), eNodeRectangle);
    ASSERT_EQ(drawn->Edges().size(), 2);
    EXPECT_EQ(drawn->Edges().at(0)->Weight(), 10);
    EXPECT_EQ(drawn->Edges().at(1)->Weight(), 10);
}

TEST(ProgressBarStages, StageUpdatesReachTheDrawnGraph)
{
    StageGraph graph({"A>B"});
    std::unique_ptr<ProgressBarGraph> drawn(graph.stages.ConvertToVisualizationGraph(true));
    graph.stages.SetActiveMainStage(graph.Stage("A"));
    graph.stages.Advance();
    EXPECT_EQ(drawn->Nodes().at(0)->State(), eProgressCompleted);
    EXPECT_EQ(drawn->Nodes().at(1)->State(), eProgressActive);
    EXPECT_EQ(drawn->Edges().at(0)->State(), eProgressActive);
}

TEST(ProgressBarStages, StageUpdatesAfterTheGraphIsGoneTouchNothing)
{
    StageGraph graph({"A>B"});
    delete graph.stages.ConvertToVisualizationGraph(true);
    QSignalSpy updates(&graph.stages, &ProgressBarStages::UpdateProgressBar);
    graph.Stage("A")->SetPercentage(40);
    ASSERT_EQ(updates.count(), 1);
    EXPECT_EQ(updates.first().first().toInt(), 40);
}

TEST(ProgressBarStages, SubStagesHaveNoActiveMainStage)
{
    ProgressBarStages stages;
    auto* stage = new ProgressBarStage(new ProgressBarStageController);
    stages.AppendStage(stage, nullptr);
    stages.SetActiveSubStageList({stage});
    EXPECT_EQ(stages.ActiveMainStage(), nullptr);
    EXPECT_EQ(stages.ActiveSubStageList(), QList<ProgressBarStage*>{stage});
    stages.SetActiveMainStage(stage);
    EXPECT_TRUE(stages.ActiveSubStageList().isEmpty());
    EXPECT_EQ(stages.ActiveMainStage(), stage);
}

TEST(ProgressBarStages, StageWithoutControllerReportsNothing)
{
    ProgressBarStage stage(nullptr);
    stage.SetPercentage(50);
    stage.SetProgressState(eProgressSkipped);
    EXPECT_EQ(stage.Percentage(), 0);
    EXPECT_EQ(stage.ProgressState(), eProgressNotEntered);
}

TEST(ProgressBarStages, InitFromMathematicalGraphThrowsByValue)
{
    ProgressBarStages stages;
    EXPECT_THROW(stages.InitFromMathematicalGraph(), std::runtime_error);
    try {
        stages.InitFromMathematicalGraph();
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Not implemented.");
    }
}

} // namespace
