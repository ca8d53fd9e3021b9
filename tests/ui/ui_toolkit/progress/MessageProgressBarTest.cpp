#include <ui_toolkit/progress/MessageProgressBar.h>
#include <ui_toolkit/progress/MessageProgressBarPrivate.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTimeLine>
#include <QTimer>

#include <memory>

using namespace Kvl::UiToolkit;

namespace {

class ProbedBar : public MessageProgressBar {
public:
    using MessageProgressBar::MessageProgressBar;
    MessageProgressBarPrivate* Private() const { return d_progress; }
    using MessageProgressBar::CurrentProgress;
    QStringList LineTexts() const
    {
        QStringList texts;
        for (const QLabel* label : d_progress->labels)
            texts.append(label->text());
        return texts;
    }
    bool AnyLabelVisible() const
    {
        for (const QLabel* label : d_progress->labels)
            if (!label->isHidden())
                return true;
        return false;
    }
};

// A bar on a window placed away from the pointer, which stays at the origin.
class MessageProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setGeometry(600, 400, 600, 400);
        window->show();
        bar = new ProbedBar(window.get());
        bar->SetSimpleText(QStringLiteral("Uploading"), EMessageBarEventType_Normal, false);
    }

    void FinishAnimation() { bar->Private()->progressAnimation->setCurrentTime(1000); }

    std::unique_ptr<QWidget> window;
    ProbedBar* bar = nullptr;
};

TEST_F(MessageProgressBarTest, ZeroDropsTheFillAtOnceAndTheSameValueDoesNothing)
{
    bar->UpdateProgress(40);
    FinishAnimation();
    ASSERT_EQ(bar->CurrentProgress(), 40);
    bar->UpdateProgress(40);
    EXPECT_EQ(bar->Private()->progressAnimation->state(), QAbstractAnimation::Stopped);
    bar->UpdateProgress(0);
    EXPECT_EQ(bar->Private()->progressAnimation->startValue().toInt(), 0);
    bar->Private()->progressAnimation->setCurrentTime(1);
    EXPECT_EQ(bar->CurrentProgress(), 0);
}

TEST_F(MessageProgressBarTest, AHundredEndsInOneFinishedSignal)
{
    QSignalSpy finished(bar, &MessageProgressBar::ProgressAnimationFinished);
    bar->UpdateProgress(100);
    FinishAnimation();
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(MessageProgressBarTest, PendingTextsLandOnTheirOwnLines)
{
    bar->UpdateProgress(30, QMap<int, QString>{{2, QStringLiteral("three of five")}, {0, QStringLiteral("Meshing")}});
    FinishAnimation();
    EXPECT_EQ(bar->LineTexts(), (QStringList{"Meshing", "three of five"}));
    EXPECT_TRUE(bar->Private()->pendingTexts.isEmpty());
}

TEST_F(MessageProgressBarTest, AngleIsLimited)
{
    bar->SetProgressAngle(60);
    EXPECT_EQ(bar->ProgressAngle(), 45);
    bar->SetProgressAngle(-90);
    EXPECT_EQ(bar->ProgressAngle(), -45);
}

TEST_F(MessageProgressBarTest, CollapsesToTheSmallStripWithoutText)
{
    bar->ShowMe(Kvl::UiBase::ENotificationFadeOption_NoFade, false, 0, 0, 0);
    const QSize full = bar->size();
    bar->OnCollapseTimerTimeOut();
    EXPECT_FALSE(bar->AnyLabelVisible());
    bar->OnBarSizeChanged(50);
    EXPECT_EQ(bar->size(), QSize(100 + (full.width() - 100) / 2, 20 + (full.height() - 20) / 2));
    bar->OnBarSizeChanged(0);
    bar->Private()->sizeTimeLine->stop();
    bar->OnBarSizeAnimationFinished();
    EXPECT_EQ(bar->size(), QSize(100, 20));
    EXPECT_TRUE(bar->Collapsed());
    EXPECT_FALSE(bar->AnyLabelVisible());
}

TEST_F(MessageProgressBarTest, CollapsedBarStaysWhenTheTimerFiresAgain)
{
    bar->ShowMe(Kvl::UiBase::ENotificationFadeOption_NoFade, false, 0, 0, 0);
    bar->OnCollapseTimerTimeOut();
    bar->OnBarSizeChanged(0);
    bar->Private()->sizeTimeLine->stop();
    bar->OnBarSizeAnimationFinished();
    bar->OnCollapseTimerTimeOut();
    EXPECT_NE(bar->Private()->sizeTimeLine->state(), QTimeLine::Running);
    EXPECT_EQ(bar->size(), QSize(100, 20));
}

TEST_F(MessageProgressBarTest, NotCollapsibleNeverCollapses)
{
    bar->ShowMe(Kvl::UiBase::ENotificationFadeOption_NoFade, false, 0, 0, 0);
    EXPECT_TRUE(bar->Private()->collapseTimer->isActive());
    EXPECT_EQ(bar->Private()->collapseTimer->interval(), 10000);
    bar->SetCollapsible(false);
    bar->OnCollapseTimerTimeOut();
    EXPECT_NE(bar->Private()->sizeTimeLine->state(), QTimeLine::Running);
    EXPECT_TRUE(bar->AnyLabelVisible());
}

struct FillCase {
    QRect progressRect;
    int percent;
    int right;
};

class MessageProgressBarFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(MessageProgressBarFill, UprightFillEndsAtItsShare)
{
    const FillCase& c = GetParam();
    const QRect fill = ProgressFillRect(c.progressRect, c.percent);
    EXPECT_EQ(fill.left(), c.progressRect.left());
    EXPECT_EQ(fill.right(), c.right);
    EXPECT_EQ(fill.height(), c.progressRect.height());
}

INSTANTIATE_TEST_SUITE_P(Shares, MessageProgressBarFill,
                         ::testing::Values(FillCase{QRect(10, 0, 100, 20), 37, 46},
                                           FillCase{QRect(10, 0, 100, 20), 100, 109},
                                           FillCase{QRect(0, 5, 7, 20), 50, 2}));

} // namespace
