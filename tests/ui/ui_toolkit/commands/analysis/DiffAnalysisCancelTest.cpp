// A comparison shows its fraction on the difference-analysis panel, which
// stays open to its Cancel, and ends cancelled from it.
#include "../../../../platform/ygs/defect/DefectFixture.h"
#include "DiffAnalysisTestSupport.h"

#include <ui_base/flyout/FlyoutBase.h>

#include <QProgressBar>
#include <QPushButton>

namespace Kvl::UiToolkit::DiffTest {

TEST_F(DiffFixture, CancelOnThePanelStopsAComparisonAndGivesTheControlsBack)
{
    // A base model of many vertices, so that the comparison is still on when Cancel is pressed.
    ASSERT_TRUE(scene->removeSceneItem(model.get(), Mavix::Graphics::eSceneItemModel));
    model = Mavix::Graphics::QvmModel::create(DefectTest::MakeClosedBox(360));
    ASSERT_TRUE(scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel));
    open();
    ASSERT_TRUE(load(referencePackage(0.5f)));
    auto* bar = form->findChild<QProgressBar*>(QStringLiteral("compare_progress"));
    auto* cancel = form->findChild<QPushButton*>(QStringLiteral("cancel_compare_button"));
    auto* compare = form->findChild<QPushButton*>(QStringLiteral("apply_button"));
    ASSERT_TRUE(bar != nullptr && cancel != nullptr && compare != nullptr);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(cancel->isHidden());
    ASSERT_TRUE(compare->isEnabled());

    QSignalSpy finished(command.get(), &DiffAnalysisCommand::RunFinished);
    form->on_apply_button_clicked();
    ASSERT_TRUE(command->isRunning());
    Testing::settle();
    EXPECT_TRUE(command->flyout()->isEnabled());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_FALSE(compare->isEnabled()); // one run at a time
    // The fraction rises while the comparison works.
    for (int i = 0; i < 3000 && finished.isEmpty() && bar->value() == 0; ++i)
        QTest::qWait(2);
    ASSERT_TRUE(finished.isEmpty()) << "the comparison ended before its fraction was shown";
    EXPECT_GT(bar->value(), 0);
    ASSERT_TRUE(cancel->isEnabled());
    cancel->click();
    EXPECT_EQ(finishedRun(finished), Mavix::Graphics::eOpCancelled);
    Testing::settle();
    EXPECT_FALSE(command->isRunning());
    EXPECT_FALSE(command->tool()->hasResult());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_TRUE(compare->isEnabled()); // as it was before the run
}

} // namespace Kvl::UiToolkit::DiffTest
