// Pictures of the progress widgets as a user sees them, on a real display.
#include "ScreenshotSupport.h"

#include <ui_toolkit/progress/MessageProgressBar.h>
#include <ui_toolkit/progress/ProgressBar.h>
#include <ui_toolkit/progress/ProgressBarPanel.h>
#include <ui_toolkit/progress/ProgressBarStage.h>
#include <ui_toolkit/progress/ProgressBarStageController.h>
#include <ui_toolkit/progress/ProgressIndicator.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>

namespace Kvl::UiToolkit {
namespace {

using namespace Kvl::TestSupport;

bool IsBlue(const QColor& colour)
{
    return colour.blue() > colour.red() + 40;
}

int BluePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += IsBlue(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// A white page holding one indicator of 160 x 160 pixels.
struct IndicatorPage {
    IndicatorPage()
    {
        page.resize(180, 180);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, Qt::white);
        page.setPalette(palette);
        page.setAutoFillBackground(true);
        indicator = new ProgressIndicator(&page);
        indicator->setGeometry(10, 10, 160, 160);
        page.show();
    }
    QWidget page;
    ProgressIndicator* indicator;
};

struct IndicatorShot {
    const char* name;
    int progress;
    bool bottomFilled; // 6 o'clock, reached from 3 o'clock clockwise at 25 %
    bool topFilled;    // 12 o'clock, reached at 75 %
};

class ProgressIndicatorScreens : public ::testing::TestWithParam<IndicatorShot> {};

TEST_P(ProgressIndicatorScreens, RingFillsClockwiseFromThreeOClock)
{
    const IndicatorShot& shot = GetParam();
    IndicatorPage page;
    page.indicator->OnProgress(shot.progress);
    Pump(900); // the fill animation takes 800 ms
    const QImage image = Shoot(page.page, QString::fromLatin1(shot.name));
    // The centre is at (89, 89); the ring's middle 54 pixels from it.
    EXPECT_EQ(IsBlue(image.pixelColor(89, 89 + 54)), shot.bottomFilled);
    EXPECT_EQ(IsBlue(image.pixelColor(89, 89 - 54)), shot.topFilled);
    if (shot.progress == 100) { // the forward button in the middle
        EXPECT_LT(image.pixelColor(92, 89).red(), 160);
    }
}

INSTANTIATE_TEST_SUITE_P(Percentages, ProgressIndicatorScreens,
                         ::testing::Values(IndicatorShot{"progress_indicator_0", 0, false, false},
                                           IndicatorShot{"progress_indicator_50", 50, true, false},
                                           IndicatorShot{"progress_indicator_100", 100, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressBarPanelScreens, MidWayShowsTheActiveStageWithItsIndicator)
{
    ProgressBarPanel panel(nullptr, true);
    panel.setGeometry(100, 100, 1600, 900);
    QList<ProgressBarStage*> stages;
    panel.BeginSetupStages();
    for (const char* name : {"photos", "upload", "mesh", "texture", "download"}) {
        auto* stage = new ProgressBarStage(new ProgressBarStageController);
        stage->SetName(QString::fromLatin1(name));
        panel.AppendStage(stage, stages.isEmpty() ? nullptr : stages.last());
        stages.append(stage);
    }
    panel.SetIntialStage(stages.first());
    panel.EndSetupStages();
    panel.show();
    panel.Start();
    ProgressBar* bar = panel.Bar();
    emit bar->ProgressCompleteForward();
    emit bar->ProgressCompleteForward();
    stages.at(2)->SetPercentage(60);
    Pump(900);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(707, 946, 384, 54));
    const QImage image = Shoot(*bar, QStringLiteral("progress_bar_panel_midway"));
    EXPECT_EQ(panel.ActiveMainStage(), stages.at(2));
    EXPECT_GT(BluePixels(image), 20);
}

TEST(MessageProgressBarScreens, FillCoversItsShareOfTheBar)
{
    QWidget page;
    page.setGeometry(200, 200, 600, 200);
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, Qt::white);
    page.setPalette(palette);
    page.setAutoFillBackground(true);
    page.show();
    auto* bar = new MessageProgressBar(&page);
    bar->SetSimpleText(QStringLiteral("Uploading photos"), EMessageBarEventType_Normal, false);
    bar->SetSimpleText(1, QStringLiteral("12 of 40"), EMessageBarEventType_Normal, false);
    bar->ShowMe(UiBase::ENotificationFadeOption_NoFade, false, 0, 0, 0);
    bar->UpdateProgress(60);
    Pump(1200); // the fill animation takes 1000 ms
    const QImage image = Shoot(*bar, QStringLiteral("message_progress_bar_60"));
    ASSERT_GT(image.width(), 100);
    const int middle = image.height() / 2;
    // Left of the fill's end the fill colour shows between the text lines' edges.
    int filled = 0;
    int beyond = 0;
    for (int y = 0; y < image.height(); ++y) {
        filled += IsBlue(image.pixelColor(image.width() / 10, y)) ? 1 : 0;
        beyond += IsBlue(image.pixelColor(image.width() * 9 / 10, y)) ? 1 : 0;
    }
    EXPECT_GT(filled, middle / 2);
    EXPECT_EQ(beyond, 0);
}

} // namespace
} // namespace Kvl::UiToolkit
