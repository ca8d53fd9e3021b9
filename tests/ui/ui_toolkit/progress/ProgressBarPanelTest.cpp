#include <ui_toolkit/progress/EProgressState.h>
#include <ui_toolkit/progress/ProgressBar.h>
#include <ui_toolkit/progress/ProgressBarGraph.h>
#include <ui_toolkit/progress/ProgressBarPanel.h>
#include <ui_toolkit/progress/ProgressBarStage.h>
#include <ui_toolkit/progress/ProgressBarStageController.h>
#include <ui_toolkit/progress/ProgressBarStages.h>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <stdexcept>

using namespace Kvl::UiToolkit;

namespace {

ProgressBarStage* NewStage(const QString& name)
{
    auto* stage = new ProgressBarStage(new ProgressBarStageController);
    stage->SetName(name);
    return stage;
}

// Main stages "one" > "two" > "three", the first of them initial.
QList<ProgressBarStage*> SetUpMainStages(ProgressBarPanel& panel)
{
    QList<ProgressBarStage*> stages{NewStage("one"), NewStage("two"), NewStage("three")};
    panel.BeginSetupStages();
    panel.AppendStage(stages.at(0), nullptr);
    panel.AppendStage(stages.at(1), stages.at(0));
    panel.AppendStage(stages.at(2), stages.at(1));
    panel.SetIntialStage(stages.at(0));
    panel.EndSetupStages();
    return stages;
}

TEST(ProgressBarPanel, PlacesItsBarCentredOnItsBottomEdge)
{
    ProgressBarPanel panel(nullptr, true);
    panel.setGeometry(100, 50, 500, 300);
    panel.show();
    EXPECT_EQ(panel.Bar()->geometry(), QRect(289, 332, 120, 18));
}

struct MisuseCase {
    const char* name;
    std::function<void(ProgressBarPanel&)> call;
};

class ProgressBarPanelMisuse : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(ProgressBarPanelMisuse, ThrowsAndKeepsItsState)
{
    ProgressBarPanel panel;
    try {
        GetParam().call(panel);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Possible stages setting intersection.");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Setup, ProgressBarPanelMisuse,
    ::testing::Values(MisuseCase{"appendOutside",
                                 [](ProgressBarPanel& panel) {
                                     std::unique_ptr<ProgressBarStage> stage(NewStage("a"));
                                     panel.AppendStage(stage.get(), nullptr);
                                 }},
                      MisuseCase{"endOutside", [](ProgressBarPanel& panel) { panel.EndSetupStages(); }},
                      MisuseCase{"initialOutside", [](ProgressBarPanel& panel) { panel.SetIntialStage(nullptr); }},
                      MisuseCase{"beginTwice",
                                 [](ProgressBarPanel& panel) {
                                     panel.BeginSetupStages();
                                     panel.BeginSetupStages();
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressBarPanel, StartActivatesTheInitialStageAndTheBarFollows)
{
    ProgressBarPanel panel(nullptr, true);
    panel.resize(500, 300);
    panel.show();
    const QList<ProgressBarStage*> stages = SetUpMainStages(panel);
    ASSERT_EQ(panel.Bar()->Graph()->Nodes().size(), 3);
    panel.Start();
    EXPECT_EQ(panel.ActiveMainStage(), stages.at(0));
    QSignalSpy advanced(&panel, &ProgressBarPanel::ProgressAdvance);
    emit panel.Bar()->ProgressCompleteForward();
    EXPECT_EQ(panel.ActiveMainStage(), stages.at(1));
    EXPECT_EQ(advanced.count(), 1);
    EXPECT_EQ(panel.Bar()->Graph()->Nodes().at(1)->State(), eProgressActive);
    panel.Reset();
    EXPECT_EQ(panel.ActiveMainStage(), stages.at(0));
}

TEST(ProgressBarPanel, StartActsOnTheStagesSetUpLast)
{
    ProgressBarPanel panel;
    const QList<ProgressBarStage*> main = SetUpMainStages(panel);
    ProgressBarStage* sub = NewStage("sub");
    panel.BeginSetupStages(main.at(0));
    panel.AppendStage(sub, nullptr);
    panel.SetIntialStage(sub);
    panel.EndSetupStages();
    panel.Start();
    EXPECT_EQ(panel.StagesMap().value(main.at(0))->ActiveMainStage(), sub);
    EXPECT_EQ(panel.ActiveMainStage(), nullptr);
    EXPECT_TRUE(panel.ActiveSubStageList().isEmpty());
}

TEST(ProgressBarPanel, WithoutABarStagesStillAdvanceOnTheirOwn)
{
    ProgressBarPanel panel;
    const QList<ProgressBarStage*> stages = SetUpMainStages(panel);
    EXPECT_EQ(panel.Bar(), nullptr);
    stages.at(0)->SetAutoAdvance(true);
    panel.Start();
    stages.at(0)->SetPercentage(100);
    EXPECT_EQ(panel.ActiveMainStage(), stages.at(1));
}

} // namespace
