// The about box as a user sees it, on a real display; the picture is kept.
#include "ScreenshotSupport.h"

#include <ui_toolkit/about/AboutBox.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTextEdit>

namespace Kvl::UiToolkit {
namespace {

using namespace Kvl::TestSupport;

TEST(AboutBoxScreensTest, ShowsTheLogoTheVersionAndTheNotices)
{
    AboutBox box(AboutBox::ProductVersion(), nullptr);
    box.show();
    const QImage image = Shoot(box, QStringLiteral("about_box"));
    auto* logo = box.findChild<QLabel*>(QStringLiteral("logoLabel"));
    auto* text = box.findChild<QTextEdit*>(QStringLiteral("textView"));
    ASSERT_TRUE(logo && text);
    EXPECT_GE(image.width(), 600);
    EXPECT_GE(image.height(), 300 + logo->height());
    // The logo's blue disc, where the logo label sits.
    const QRect logoArea(logo->mapTo(&box, QPoint(0, 0)), logo->size());
    EXPECT_TRUE(HasColour(image, logoArea, QColor(0, 113, 188)));
    // The view shows text: some dark pixels inside it.
    const QRect textArea(text->mapTo(&box, QPoint(0, 0)), text->size());
    EXPECT_TRUE(HasColour(image, textArea.adjusted(4, 4, -4, -4), QColor(0, 0, 0), 90));
}

} // namespace
} // namespace Kvl::UiToolkit
