#include <Mavix/Core/Dispatch.h>
#include <ui_base/view/BaseView.h>
#include <ui_base/view/BaseViewController.h>
#include <ui_toolkit/progress/JobProgress.h>
#include <ui_toolkit/progress/MessageProgressBar.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>

using Kvl::UiToolkit::JobProgress;
using Kvl::UiToolkit::MessageProgressBar;

namespace {

struct StageCase {
    int stage;
    int stageCount;
    float fraction;
    int percent;
    const char* text;
};

TEST(JobProgressStagesTest, EachStageFillsItsShareOfTheBar)
{
    const StageCase cases[] = {
        {1, 1, 0.42f, 42, "Copying 42%"},
        {1, 1, 1.0f, 100, "Copying 100%"},
        {1, 2, 1.0f, 50, "Copying (stage 1 of 2) 50%"},
        {2, 2, 0.5f, 75, "Copying (stage 2 of 2) 75%"},
        {2, 2, 7.0f, 100, "Copying (stage 2 of 2) 100%"},
        {2, 2, std::numeric_limits<float>::quiet_NaN(), 50, "Copying (stage 2 of 2) 50%"},
        {3, 2, 0.5f, 50, "Copying 50%"}, // no such stage: one stage of one
        {0, 0, 0.25f, 25, "Copying 25%"},
    };
    for (const StageCase& c : cases) {
        const std::shared_ptr<JobProgress> job = JobProgress::create(QStringLiteral("Copying"), c.stage, c.stageCount);
        const int percent = job->percentOf(c.fraction);
        EXPECT_EQ(percent, c.percent) << c.stage << "/" << c.stageCount << " at " << c.fraction;
        EXPECT_EQ(job->text(percent), QString::fromLatin1(c.text));
    }
}

// Every report is let through here, so that what the workers report is what
// the bar ends with.
class JobProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        JobProgress::setReportInterval(0);
        controller = new Kvl::UiBase::BaseViewController();
        view = controller->getView();
        view->resize(640, 480);
        view->show();
    }

    void TearDown() override
    {
        JobProgress::setReportInterval(-1);
        delete view.data();
    }

    static void settle()
    {
        Mavix::Core::Testing::drainMainQueue(5000);
        QTest::qWait(20);
    }

    static QString textOf(const MessageProgressBar* bar)
    {
        for (const QLabel* label : bar->findChildren<QLabel*>())
            if (label->text().contains(QLatin1Char('%')))
                return label->text();
        return QString();
    }

    Kvl::UiBase::BaseViewController* controller = nullptr;
    QPointer<QWidget> view;
};

TEST_F(JobProgressTest, WorkersReportsReachTheBarOnTheMainThreadAndNeverFall)
{
    const std::shared_ptr<JobProgress> job = JobProgress::create(QStringLiteral("Uploading"));
    job->show(*controller);
    settle();
    QPointer<MessageProgressBar> bar = job->bar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(textOf(bar), "Uploading 0%");

    std::thread first([job] {
        for (int i = 0; i <= 1000; ++i)
            job->report(float(i) / 1000.0f);
    });
    std::thread second([job] {
        for (int i = 1000; i >= 0; --i)
            job->report(float(i) / 2000.0f);
    });
    first.join();
    second.join();
    settle();
    EXPECT_EQ(textOf(bar), "Uploading 100%");
}

TEST_F(JobProgressTest, AClosedJobChangesNothingOnScreen)
{
    const std::shared_ptr<JobProgress> job = JobProgress::create(QStringLiteral("Uploading"));
    job->show(*controller);
    settle();
    QPointer<MessageProgressBar> bar = job->bar();
    ASSERT_TRUE(bar);
    job->report(0.3f);
    settle();
    EXPECT_EQ(textOf(bar), "Uploading 30%");

    job->close();
    job->report(0.9f);
    settle();
    EXPECT_EQ(job->bar(), nullptr);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(textOf(bar), "Uploading 30%");
}

// Reports that came before the bar was shown are not lost: it starts there.
TEST_F(JobProgressTest, ABarShownLateStartsAtTheLastReport)
{
    const std::shared_ptr<JobProgress> job = JobProgress::create(QStringLiteral("Loading"), 2, 2);
    job->report(0.5f);
    settle();
    job->show(*controller);
    settle();
    ASSERT_TRUE(job->bar());
    EXPECT_EQ(textOf(job->bar()), "Loading (stage 2 of 2) 75%");
    EXPECT_EQ(job->bar()->property("CurrentProgress").toInt(), 75);
}

} // namespace
