// Pictures of a photo strip and a photo grid filled with real JPEG files, on
// a real X display. They are kept under artifacts/ui_toolkit for people to
// look at; the test checks their sizes and a few pixels.
#include "ScreenshotSupport.h"

#include <ui_toolkit/image/ImageStrip.h>
#include <ui_toolkit/image/ImageWidget.h>
#include <ui_toolkit/photo/GraphicsPhotoItem.h>
#include <ui_toolkit/photo/PlanGridLayout.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <vector>

namespace Kvl::UiToolkit {
namespace {

using namespace Kvl::TestSupport;

// A landscape "photo": sky, sun, hills and a lake, varied by its index.
QImage DrawPhoto(int index, const QSize& size)
{
    // The index shifts hues, sun and hills, so the photos differ yet come out the same in each
    // run.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    // The modulo keeps the hue in the 0 to 359 that fromHsv accepts: photo 7 gives 200 + 161 =
    // 361, which becomes 1.
    sky.setColorAt(0, QColor::fromHsv((200 + index * 23) % 360, 120, 240));
    sky.setColorAt(1, QColor::fromHsv((30 + index * 17) % 360, 60, 250));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(255, 220, 90));
    painter.setPen(Qt::NoPen);
    // The sun's centre moves from 0.2 to 0.69 of the width over eight photos and then starts
    // again.
    painter.drawEllipse(QPointF(size.width() * (0.2 + 0.07 * (index % 8)), size.height() * 0.25), size.height() * 0.1,
                        size.height() * 0.1);
    QPainterPath hills;
    hills.moveTo(0, size.height() * 0.7);
    hills.cubicTo(size.width() * 0.3, size.height() * (0.35 + 0.03 * (index % 5)), size.width() * 0.6,
                  size.height() * 0.9, size.width(), size.height() * 0.55);
    hills.lineTo(size.width(), size.height());
    hills.lineTo(0, size.height());
    painter.fillPath(hills, QColor::fromHsv((90 + index * 11) % 360, 160, 130));
    painter.fillRect(QRectF(0, size.height() * 0.85, size.width(), size.height() * 0.15), QColor(60, 110, 170));
    return image;
}

// Keeps the event loop running between checks, so image loads and layout animations can progress
// while the test waits. Returns false if the condition still fails after the timeout.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 8000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QTest::qWait(10);
    }
    return done();
}

class PhotoScreensTest : public ::testing::Test {
protected:
    // A failed assertion here is fatal, so the test body does not run with an incomplete set of
    // photos.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (int i = 0; i < 12; ++i) {
            // Photos 3, 7 and 11 are portrait and the other nine landscape, so both shapes appear
            // in each screenshot.
            const QSize size = i % 4 == 3 ? QSize(480, 640) : QSize(640, 480);
            const QString path = dir.filePath(QStringLiteral("photo_%1.jpg").arg(i));
            ASSERT_TRUE(DrawPhoto(i, size).save(path, "JPG", 90));
            photos.push_back(path);
        }
    }

    // Deletes the JPEG files when it is destroyed. Each test gets a fixture of its own, so the
    // photos are drawn again for each.
    QTemporaryDir dir;
    std::vector<QString> photos;
};

TEST_F(PhotoScreensTest, PhotoStrip)
{
    ImageStrip strip;
    strip.setAttribute(Qt::WA_TranslucentBackground, false);
    strip.setStyleSheet(QStringLiteral("background: rgb(240, 240, 240);"));
    for (size_t i = 0; i < photos.size(); ++i) {
        // The index as text is the picture's key; the progress call below uses "1" to reach the
        // second picture.
        ASSERT_TRUE(strip.AddImage(QImage(photos[i]), QString::number(i)));
    }
    strip.resize(900, 140);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    strip.UpdateImages();
    strip.SetImageProgress(QStringLiteral("1"), 60);
    QTest::qWait(700);
    const QImage shot = strip.grab().toImage();
    ASSERT_TRUE(shot.save(ArtifactPath(QStringLiteral("photo_strip.png"))));
    EXPECT_EQ(shot.size(), QSize(900, 140));
    // The twelve pictures together must be wider than the 900 pixel strip, so the screenshot shows
    // a strip with more content than fits.
    ASSERT_GT(strip.HolderWidth(), 900);
    // The first picture sits at the strip's start with its white frame band.
    const ImageWidget* first = strip.Image(0);
    // The screenshot is in strip coordinates, so points inside the first picture have to be mapped
    // to the strip. Four pixels from the left edge lies in the frame; a third of the way down the
    // middle lies in the photo.
    const QPoint inFrame = first->mapTo(&strip, QPoint(4, first->height() / 2));
    const QPoint inPicture = first->mapTo(&strip, QPoint(first->width() / 2, first->height() / 3));
    EXPECT_GT(qGray(shot.pixel(inFrame)), 230);
    EXPECT_NE(shot.pixel(inPicture) & 0xffffff, shot.pixel(inFrame) & 0xffffff);
}

TEST_F(PhotoScreensTest, PhotoGrid)
{
    // The scene has the same size as the view, which has no frame or scroll bars, so scene units
    // and screenshot pixels match one to one.
    QGraphicsScene scene(0, 0, 1000, 720);
    scene.setBackgroundBrush(QColor(60, 60, 66));
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(1000, 720);
    PlanGridLayout layout;
    const ERegion regions[] = {ERegion_KeyImage, ERegion_Left, ERegion_Right, ERegion_Top, ERegion_Bottom};
    // Plain pointers, because the scene owns the tiles. The layout and the view are declared after
    // the scene and are destroyed before it.
    std::vector<GraphicsPhotoItem*> tiles;
    for (size_t i = 0; i < photos.size(); ++i) {
        auto* tile = new GraphicsPhotoItem;
        tile->resize(160, 120);
        tile->SetThumbnailSize(0, QSize(320, 240));
        tile->SetImageUrl(photos[i]);
        tile->ShowThumbnail(0);
        scene.addItem(tile);
        // Photo 0 is the key image; the others take left, right, top and bottom in turn. Photo 5
        // gives 1 + 4 % 4 = 1, left again. That makes three tiles on the left, three on the right,
        // three on top and two at the bottom.
        layout.AppendItem(*tile, regions[i == 0 ? 0 : 1 + (i - 1) % 4]);
        tiles.push_back(tile);
    }
    layout.SetBoundsRect(scene.sceneRect());
    layout.SetPileRect(QRectF(0, 0, 40, 30));
    layout.SetKeyImageMode(false);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Loads finish in no fixed order, so the layout starts after the last tile is ready. Otherwise
    // a tile could be captured without its photo.
    ASSERT_TRUE(WaitFor([&] {
        for (const GraphicsPhotoItem* tile : tiles) {
            if (!tile->Ready()) {
                return false;
            }
        }
        return true;
    }));
    QPoint unused;
    layout.GenerateLayout(unused);
    // Tiles move to their places over time; a screenshot taken earlier would catch them on the
    // way.
    ASSERT_TRUE(WaitFor([&] { return !layout.IsAnimating(); }));
    QTest::qWait(50);
    const QImage shot = view.grab().toImage();
    ASSERT_TRUE(shot.save(ArtifactPath(QStringLiteral("photo_grid.png"))));
    EXPECT_EQ(shot.size(), QSize(1000, 720));
    // Centre of the key tile: photo, not the scene's background.
    const QPointF keyCentre = tiles[0]->mapToScene(tiles[0]->rect().center());
    const QPoint at = view.mapFromScene(keyCentre);
    EXPECT_NE(shot.pixel(at) & 0xffffff, QColor(60, 60, 66).rgb() & 0xffffff);
    // The corner has to stay free of tiles, which also shows that the background colour compared
    // with above is the one really painted.
    EXPECT_EQ(shot.pixel(2, 2) & 0xffffff, QColor(60, 60, 66).rgb() & 0xffffff);
}

} // namespace
} // namespace Kvl::UiToolkit
