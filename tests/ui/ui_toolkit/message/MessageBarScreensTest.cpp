// The message bar as a user sees it, on a real display; the picture is kept.
#include "ScreenshotSupport.h"

#include <ui_toolkit/message/MessageBar.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace Kvl::UiToolkit {
namespace {

using namespace Kvl::TestSupport;

TEST(MessageBarScreensTest, ShowsTwoLinesOnItsLightPanel)
{
    MessageBar bar;
    bar.SetSimpleText(QStringLiteral("Mission accomplished!"), QStringLiteral("Your feedback has been sent."),
                      EMessageBarEventType_Normal, true);
    bar.ShowMe(UiBase::ENotificationFadeOption_NoFade, 0, 0, 0);
    Pump(50);

    // On a grey backdrop, as over a window: the translucent panel lightens it.
    QImage image(bar.size(), QImage::Format_ARGB32);
    image.fill(QColor(60, 60, 60));
    {
        QPainter painter(&image);
        painter.drawPixmap(0, 0, bar.grab());
    }
    Keep(image, QStringLiteral("message_bar"));

    const QColor panel = image.pixelColor(8, 8);
    EXPECT_GT(panel.red(), 150);
    EXPECT_NEAR(panel.red(), panel.blue(), 4);
    const QColor outside = image.pixelColor(0, 0);
    EXPECT_LT(outside.red(), 100) << "the shadow's outer ring is see-through";
    // Some dark text pixels in the middle third.
    bool text = false;
    for (int y = bar.height() / 3; y < 2 * bar.height() / 3 && !text; ++y) {
        for (int x = 20; x < bar.width() - 20 && !text; ++x)
            text = image.pixelColor(x, y).red() < 120;
    }
    EXPECT_TRUE(text);
}

} // namespace
} // namespace Kvl::UiToolkit
