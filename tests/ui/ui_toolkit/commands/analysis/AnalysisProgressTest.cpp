// A detection started from the diagnostics panel shows its fraction there and
// is cancelled from it, the flyout staying open.
#include "../../../../platform/ygs/defect/DefectFixture.h"
#include "AnalysisTestSupport.h"

#include <Mavix/Graphics/IDefectManager.h>
#include <Mavix/Graphics/IDefectTool.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisFlyout.h>

#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <thread>

namespace Kvl::UiToolkit {

using AnalysisTest::AnalysisFixture;
using AnalysisTest::SettleUntil;
namespace Obj = Mavix::Objects;

class AnalysisProgressTest : public AnalysisFixture {
protected:
    void open()
    {
        analysis->trigger();
        Testing::settle();
        ASSERT_NE(analysis->defectTool(), nullptr);
        form = analysis->flyoutForm();
        ASSERT_NE(form, nullptr);
        detect = form->findChild<QPushButton*>(QStringLiteral("refresh_button"));
        cancel = form->findChild<QPushButton*>(QStringLiteral("cancel_detect_button"));
        bar = form->findChild<QProgressBar*>(QStringLiteral("detect_progress"));
        ASSERT_TRUE(detect != nullptr && cancel != nullptr && bar != nullptr);
    }

    MeshAnalysisFlyout* form = nullptr;
    QPushButton* detect = nullptr;
    QPushButton* cancel = nullptr;
    QProgressBar* bar = nullptr;
};

TEST_F(AnalysisProgressTest, ADetectionShowsItsFractionUntilItEnds)
{
    setUpAnalysis(DefectTest::MakeDefectFixture());
    open();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(cancel->isHidden());
    detect->click();
    ASSERT_TRUE(analysis->isBusy());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_FALSE(cancel->isHidden());
    EXPECT_TRUE(cancel->isEnabled());
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_EQ(analysis->defectTool()->progress(), 100);
    EXPECT_TRUE(analysis->isDefectListValid());
    EXPECT_EQ(form->count(1), 2); // the fixture's holes
}

TEST_F(AnalysisProgressTest, CancelOnThePanelEndsTheDetectionAndKeepsTheList)
{
    // Big enough that the analysis is still on when Cancel is pressed.
    setUpAnalysis(DefectTest::MakeClosedBox(200));
    open();
    detect->click();
    ASSERT_TRUE(analysis->isBusy());
    // The fraction rises on the panel while the analysis works.
    ASSERT_TRUE(SettleUntil([&] { return bar->value() > 0 || !analysis->isBusy(); }));
    ASSERT_TRUE(analysis->isBusy()) << "the analysis ended before its fraction was shown";
    EXPECT_LT(bar->value(), 100);
    // The operation turns the command off with the other edits, not its panel.
    EXPECT_TRUE(analysis->flyout()->isEnabled());
    ASSERT_TRUE(cancel->isEnabled());
    EXPECT_FALSE(detect->isEnabled()); // one operation at a time
    cancel->click();
    EXPECT_FALSE(cancel->isEnabled()); // pressed once
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    EXPECT_EQ(form->statusText(), QStringLiteral("The analysis was cancelled"));
    EXPECT_FALSE(analysis->isDefectListValid());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_TRUE(analysis->isActive()); // the flyout stays open
    // A new detection runs to its end.
    detect->click();
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    EXPECT_TRUE(analysis->isDefectListValid());
    EXPECT_TRUE(form->statusText().isEmpty());
}

} // namespace Kvl::UiToolkit
