// Pictures of the window frame as a user sees it, on a real display.
#include "ScreenshotSupport.h"

#include <ui_base/panel/FloatingWidget.h>
#include <ui_toolkit/frame/MainPanel.h>
#include <ui_toolkit/frame/MainWindow.h>
#include <ui_toolkit/frame/MoveBar.h>
#include <ui_toolkit/frame/NubeoSigninMenu.h>
#include <ui_toolkit/frame/SystemButtons.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace Kvl::UiToolkit {
namespace {

using namespace Kvl::TestSupport;

// The glyphs are lighter than the dark content behind them.
bool IsLight(const QColor& c)
{
    return c.red() > 80 && c.green() > 80 && c.blue() > 80;
}

// The window's content and, drawn over it where they lie, the frame's
// controls: what the user sees of the two windows together.
QImage Composite(MainWindow& window, MainPanel& panel)
{
    QImage image = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QPainter painter(&image);
    const QImage chrome = panel.Container()->grab().toImage();
    painter.drawImage(0, 0, chrome);
    return image;
}

TEST(FrameScreensTest, MainWindowWithMoveBarAndSystemButtons)
{
    MainWindow window(nullptr, Qt::FramelessWindowHint);
    auto* content = new QLabel;
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, QColor(48, 52, 58));
    content->setPalette(palette);
    window.setCentralWidget(content);
    window.setGeometry(80, 80, 900, 560);
    MainPanel panel(&window, &window);
    window.show();
    Pump(100);
    panel.SetTitle(QStringLiteral("/data/Scan_01.OBJ"));
    panel.OnResize();
    Pump(100);

    const QImage image = Composite(window, panel);
    Keep(image, QStringLiteral("frame_main_window"));
    ASSERT_EQ(image.size(), QSize(900, 560));

    SystemButtons* buttons = panel.GetSystemButtons();
    EXPECT_EQ(buttons->geometry().right(), 899);
    EXPECT_EQ(buttons->y(), 0);
    // Each button's glyph is light on the dark content.
    for (QToolButton* button :
         {buttons->FullScreenButton(), buttons->MinimizeButton(), buttons->MaximizeButton(), buttons->CloseButton()}) {
        const QRect area(buttons->mapTo(panel.Container(), button->pos()), button->size());
        int light = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                light += IsLight(image.pixelColor(x, y)) ? 1 : 0;
        EXPECT_GT(light, 8) << button->x();
    }
    // Far from the controls the content shows through the bar.
    const QColor below = image.pixelColor(300, 300);
    EXPECT_NEAR(below.red(), 48, 6);
    // The title sits centred in the bar.
    auto* title = panel.GetMoveBar()->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(panel.GetMoveBar()->MaximumTitleBounds().contains(title->geometry().center()));
    // The sign-in menu keeps its gap to the buttons.
    EXPECT_EQ(panel.GetSignInMenu()->geometry().right() + 1 + MainPanel::SIGN_IN_MENU_GAP, buttons->x());

    panel.GetSignInMenu()->SetSignInStatus(QStringLiteral("ada.lovelace@example.org"));
    panel.OnResize();
    Pump(50);
    Keep(Composite(window, panel), QStringLiteral("frame_main_window_signed_in"));
}

} // namespace
} // namespace Kvl::UiToolkit
