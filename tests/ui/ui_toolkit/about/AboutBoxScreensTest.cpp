// The about box as a user sees it, on a real display; the picture is kept.
#include <ui_toolkit/about/AboutBox.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTextEdit>

namespace Kvl::UiToolkit {
namespace {

QImage Shoot(QWidget& widget, const QString& name)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 50)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    EXPECT_TRUE(image.save(QStringLiteral(KVL_ARTIFACT_DIR "/") + name + QStringLiteral(".png")));
    return image;
}

// True when some pixel of the area is close to the colour.
bool HasColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 30)
{
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) <= tolerance && std::abs(c.green() - colour.green()) <= tolerance
                && std::abs(c.blue() - colour.blue()) <= tolerance)
                return true;
        }
    }
    return false;
}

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
