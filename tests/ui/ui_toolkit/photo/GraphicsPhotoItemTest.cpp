/*
 * Drives a photo tile through overlapping, failing and abandoned image loads, then through sizing,
 * transitions, mouse presses and scene selection. Most load tests swap in a loader whose slow
 * paths block on a semaphore, so a test decides which of two loads ends first. Loads run on the
 * global thread pool and their results come back through the event queue. A test must therefore
 * run events, with WaitFor or DrainPool, before it looks at the picture, the ready state or the
 * signal counts. A few tests keep the tile's own file reader and feed it a missing file, a real
 * JPEG or a PNG with a forged header.
 */
#include <ui_toolkit/animation/TransitAnims.h>
#include <ui_toolkit/photo/GraphicsPhotoItem.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

namespace Kvl::UiToolkit {
namespace {

QImage Solid(const QColor& color, const QSize& size = QSize(16, 12))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The mask drops the alpha byte, so the result compares directly with 0xRRGGBB values. The pixmap
// must not be null, which is why callers first wait for a picture.
QRgb CentreOf(const QPixmap* pixmap)
{
    const QImage image = pixmap->toImage();
    return image.pixel(image.width() / 2, image.height() / 2) & 0xffffff;
}

// Polls in 2 ms steps with qWait, which runs the event loop; a plain sleep would keep queued load
// results from arriving. The condition is checked once more at the end, so one that turns true
// during the last wait still counts. A timeout gives false.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QTest::qWait(2);
    }
    return done();
}

// Loads that finish when the test says so: each path has its own gate, and a
// path starting with "fast" passes at once. Shared by pointer, because the
// pool may still run a load after the test body ends.
struct GatedLoader {
    struct State {
        // Starts with no permits, so a load that reaches it blocks. Each released permit lets one
        // waiting load go on, whatever its path.
        QSemaphore slowGate;
        // Atomic because pool threads count up while the test thread reads.
        std::atomic<int> calls{0};
        QMutex mutex;
        // Guarded by the mutex. Until a load writes it, it holds the invalid default QSize(-1,
        // -1).
        QSize lastSize;
    };
    std::shared_ptr<State> state = std::make_shared<State>();

    GraphicsPhotoItem::ImageLoader Function() const
    {
        // The lambda takes its own copy of the pointer, so the state outlives both the GatedLoader
        // and the tile for as long as a load can still run.
        std::shared_ptr<State> s = state;
        return [s](const QString& path, const QSize& size) {
            // Counted before the gate, so this is the number of loads started, not finished. A
            // test can wait for it to know that a load is under way.
            ++s->calls;
            {
                // The lock ends with this block, before the wait at the gate. Held any longer, it
                // would stop the test thread from reading lastSize while a load is blocked.
                QMutexLocker lock(&s->mutex);
                s->lastSize = size;
            }
            if (path.startsWith(QLatin1String("fast"))) {
                return Solid(Qt::blue);
            }
            // Bounded, so a faulty tile can fail the test instead of hanging it.
            s->slowGate.tryAcquire(1, 5000);
            // A null image stands for a failed load. Reached with a permit or after the five
            // seconds, so a slow path still gives red when nobody opens the gate.
            return path.startsWith(QLatin1String("missing")) ? QImage() : Solid(Qt::red);
        };
    }
};

void DrainPool()
{
    // The order matters: a worker posts its result before it ends, so once the pool is idle the
    // results are in the queue, and the two calls below deliver them. Waiting here runs no events
    // itself. A load still at the gate holds this up until its time limit passes.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

TEST(GraphicsPhotoItemTest, AnOlderLoadFinishingLastNeverReplacesTheNewerPicture)
{
    GatedLoader loader;
    GraphicsPhotoItem tile;
    tile.resize(100, 80);
    tile.SetImageLoader(loader.Function());
    QSignalSpy loaded(&tile, &GraphicsPhotoItem::ImageLoaded);

    tile.SetImageUrl(QStringLiteral("slow.jpg"));
    tile.ShowImage();
    // Asked for while slow.jpg is still held at the gate, so the second request overtakes the
    // first.
    tile.SetImageUrl(QStringLiteral("fast.jpg"));
    tile.ShowImage();
    ASSERT_TRUE(WaitFor([&] { return loaded.count() == 1; }));
    EXPECT_EQ(CentreOf(tile.OriginalImage()), 0x0000ffu);

    // Lets the red picture finish after the blue one. Once its result has been drained, the signal
    // count must still be 1 and the centre still blue.
    loader.state->slowGate.release();
    DrainPool();
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(CentreOf(tile.OriginalImage()), 0x0000ffu);
    EXPECT_TRUE(tile.Ready());
}

TEST(GraphicsPhotoItemTest, AFailedOlderLoadDoesNotPutThePlaceholderOverANewerPicture)
{
    GatedLoader loader;
    GraphicsPhotoItem tile;
    tile.resize(100, 80);
    tile.SetImageLoader(loader.Function());
    // This path also waits at the gate, then returns a null image, so the failure arrives after
    // fast.jpg has been shown.
    tile.SetImageUrl(QStringLiteral("missing.jpg"));
    tile.ShowImage();
    tile.SetImageUrl(QStringLiteral("fast.jpg"));
    tile.ShowImage();
    ASSERT_TRUE(WaitFor([&] { return tile.Ready(); }));
    loader.state->slowGate.release();
    DrainPool();
    EXPECT_EQ(CentreOf(tile.OriginalImage()), 0x0000ffu);
}

TEST(GraphicsPhotoItemTest, DestroyingATileWithLoadsInFlightWaitsForNoneAndIsSafe)
{
    GatedLoader loader;
    auto tile = std::make_unique<GraphicsPhotoItem>();
    tile->resize(50, 50);
    tile->SetImageLoader(loader.Function());
    tile->SetImageUrl(QStringLiteral("slow.jpg"));
    // Each call starts a load of its own even though the path stays the same; the count of 3 at
    // the end relies on that.
    for (int i = 0; i < 3; ++i) {
        tile->ShowImage();
    }
    // Waits for one load instead of three, because a pool with few threads may keep the others
    // queued.
    ASSERT_TRUE(WaitFor([&] { return loader.state->calls.load() >= 1; }));
    EXPECT_TRUE(tile->IsLoading());

    QElapsedTimer timer;
    timer.start();
    tile.reset();
    // The gate holds a load for up to 5000 ms, so a destructor that waited for its loads would go
    // well past this limit.
    EXPECT_LT(timer.elapsed(), 1000);

    // One permit for each load. They run to their end without the tile, which shows that queued
    // loads are not cancelled.
    loader.state->slowGate.release(3);
    DrainPool();
    EXPECT_EQ(loader.state->calls.load(), 3);
}

TEST(GraphicsPhotoItemTest, DestroyingATileWhoseResultIsAlreadyQueuedDropsTheResult)
{
    GatedLoader loader;
    auto tile = std::make_unique<GraphicsPhotoItem>();
    tile->SetImageLoader(loader.Function());
    tile->SetImageUrl(QStringLiteral("fast.jpg"));
    tile->ShowImage();
    // The result is posted but not delivered: no event loop runs here.
    QThreadPool::globalInstance()->waitForDone();
    // The tile goes while its result waits in the event queue. Running events afterwards must not
    // reach the deleted tile; getting to the end without a crash is the whole check.
    tile.reset();
    QCoreApplication::processEvents();
    SUCCEED();
}

TEST(GraphicsPhotoItemTest, FrameMarginGrowsWithTheShorterSide)
{
    // The margin is 3 for an empty tile and 4.7 when the shorter side is 100. For 200 x 100 that
    // leaves 200 - 2 * 4.7 = 190.6 by 90.6. A 0 x 0 tile gives a negative size of -6, which is not
    // clamped.
    struct Case {
        QSizeF size;
        QRectF inset;
    };
    const Case cases[] = {
        {QSizeF(200, 100), QRectF(4.7, 4.7, 190.6, 90.6)},
        {QSizeF(100, 200), QRectF(4.7, 4.7, 90.6, 190.6)},
        {QSizeF(0, 0), QRectF(3, 3, -6, -6)},
    };
    for (const Case& c : cases) {
        GraphicsPhotoItem tile;
        // A position away from the origin shows that the inset is in the tile's own coordinates,
        // since no expected value contains 37 or -12.
        tile.setPos(37, -12);
        tile.resize(c.size);
        const QRectF inset = tile.InsetRect();
        EXPECT_NEAR(inset.x(), c.inset.x(), 1e-9) << c.size.width();
        EXPECT_NEAR(inset.y(), c.inset.y(), 1e-9);
        EXPECT_NEAR(inset.width(), c.inset.width(), 1e-9);
        EXPECT_NEAR(inset.height(), c.inset.height(), 1e-9);
    }
}

TEST(GraphicsPhotoItemTest, WithoutAPathNothingLoads)
{
    GatedLoader loader;
    GraphicsPhotoItem tile;
    tile.SetImageLoader(loader.Function());
    QSignalSpy loaded(&tile, &GraphicsPhotoItem::ImageLoaded);
    tile.ShowImage();
    tile.ShowThumbnail(2);
    DrainPool();
    EXPECT_EQ(loader.state->calls.load(), 0);
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_FALSE(tile.IsLoading());
}

TEST(GraphicsPhotoItemTest, ThumbnailLevelsGiveTheirSizeAndUnknownOnesFullSize)
{
    // A registered level passes its size to the loader. An unregistered one passes the invalid
    // QSize(-1, -1), which asks for the full size.
    struct Case {
        bool registered;
        QSize expected;
    };
    for (const Case& c : {Case{true, QSize(64, 48)}, Case{false, QSize(-1, -1)}}) {
        GatedLoader loader;
        GraphicsPhotoItem tile;
        tile.SetImageLoader(loader.Function());
        if (c.registered) {
            tile.SetThumbnailSize(1, QSize(64, 48));
        }
        tile.SetImageUrl(QStringLiteral("fast.jpg"));
        tile.ShowThumbnail(1);
        DrainPool();
        // Declared last in the loop body, so it unlocks before the loader and its mutex are
        // destroyed.
        QMutexLocker lock(&loader.state->mutex);
        EXPECT_EQ(loader.state->lastSize, c.expected);
        EXPECT_EQ(tile.GetThumbnailSize(1), c.expected);
    }
}

TEST(GraphicsPhotoItemTest, AMissingFileGivesThePlaceholderWithoutReadyOrSignal)
{
    GraphicsPhotoItem tile;
    tile.resize(120, 90);
    QSignalSpy loaded(&tile, &GraphicsPhotoItem::ImageLoaded);
    tile.SetImageUrl(QStringLiteral("/nonexistent/photo.jpg"));
    tile.ShowImage();
    // Waits on the picture itself, because a failed load sets no ready state and sends no signal
    // that could be waited for.
    ASSERT_TRUE(WaitFor([&] { return !tile.OriginalImage()->isNull(); }));
    EXPECT_FALSE(tile.Ready());
    EXPECT_EQ(loaded.count(), 0);
    EXPECT_EQ(tile.OriginalImage()->size(), QSize(120, 90));
    // Near the left edge at half height, where the placeholder is white.
    EXPECT_EQ(tile.OriginalImage()->toImage().pixel(5, 45) & 0xffffff, 0xffffffu);
}

TEST(GraphicsPhotoItemTest, ARealJpegLoadsAtTheThumbnailSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    // 320 x 240 and 80 x 60 have the same 4:3 shape, so the result is exactly 80 x 60 whether or
    // not the scaling keeps the aspect ratio.
    ASSERT_TRUE(Solid(QColor(20, 200, 40), QSize(320, 240)).save(path, "JPG"));
    GraphicsPhotoItem tile;
    tile.SetThumbnailSize(0, QSize(80, 60));
    tile.SetImageUrl(path);
    tile.ShowThumbnail(0);
    ASSERT_TRUE(WaitFor([&] { return tile.Ready(); }));
    EXPECT_EQ(tile.OriginalImage()->size(), QSize(80, 60));
}

// A PNG whose header claims width x height pixels; its data is a 1 x 1 image.
QByteArray PngClaiming(quint32 width, quint32 height)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Solid(Qt::red, QSize(1, 1)).save(&buffer, "PNG");
    // The IHDR chunk follows the 8-byte signature: length, type, width, height ..., CRC.
    const auto put = [&](int at, quint32 value) {
        // PNG numbers are big-endian: 20000 is 0x4E20 and is written as 00 00 4E 20.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(value >> (24 - 8 * i));
    };
    // The signature, length and type take 8 + 4 + 4 bytes, so the width starts at 16 and the
    // height at 20.
    put(16, width);
    put(20, height);
    // The changed header needs a new CRC-32, or a reader would reject the chunk for its checksum
    // before the size matters. It covers the type and the 13 data bytes, 12 to 28, and its
    // complement is stored at 29.
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 12; i < 29; ++i) {
        crc ^= uchar(bytes[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    put(29, ~crc);
    return bytes;
}

TEST(GraphicsPhotoItemTest, AFileClaimingMorePixelsThanTheCapIsNotDecodedEvenForAThumbnail)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("huge.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(PngClaiming(20000, 20000));
    file.close();
    // Shows that Qt accepts the forged header and reports 400 million pixels, so ReadImageFile
    // meets the claimed size and not an unreadable file.
    ASSERT_EQ(QImageReader(path).size(), QSize(20000, 20000));
    EXPECT_TRUE(GraphicsPhotoItem::ReadImageFile(path, QSize(80, 60)).isNull());
    EXPECT_TRUE(GraphicsPhotoItem::ReadImageFile(path, QSize()).isNull());
}

TEST(GraphicsPhotoItemTest, TransitionsShowThePreviousPictureOnlyWhileARunnerRuns)
{
    // A load is expected when the runner or the previous picture is missing, because the tile then
    // goes to its new photo directly.
    struct Case {
        bool withRunner;
        bool withPicture;
        bool running;
        int loads;
    };
    // An empty runner cannot start, so the tile goes straight back to its photo.
    const Case cases[] = {{true, true, false, 0}, {false, true, false, 1}, {true, false, false, 1}};
    for (const Case& c : cases) {
        GatedLoader loader;
        GraphicsPhotoItem tile;
        tile.resize(40, 30);
        tile.SetImageLoader(loader.Function());
        tile.SetImageUrl(QStringLiteral("fast.jpg"));
        TransitAnims runner;
        QPixmap previous(40, 30);
        previous.fill(Qt::green);
        tile.TransitAnim(c.withRunner ? &runner : nullptr, c.withPicture ? &previous : nullptr, 100);
        DrainPool();
        EXPECT_EQ(tile.TransitionRunning(), c.running);
        EXPECT_EQ(loader.state->calls.load(), c.loads);
    }
}

TEST(GraphicsPhotoItemTest, ATransitionWithoutAPathDoesNothing)
{
    GraphicsPhotoItem tile;
    TransitAnims runner;
    QPixmap previous(4, 4);
    tile.TransitAnim(&runner, &previous, 100);
    EXPECT_FALSE(tile.TransitionRunning());
    EXPECT_TRUE(tile.TransitionPicture()->isNull());
}

// One row of the mouse test: the key flag given to the tile, and whether a left click should leave
// it selected.
struct MouseCase {
    bool keyImage;
    bool selectedAfterPress;
};

class GraphicsPhotoItemMouseTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(GraphicsPhotoItemMouseTest, ALeftPressClicksAndSelectsOnlyWithoutTheKeyFlag)
{
    QGraphicsScene scene;
    // The scene owns the tile once it is added. The spies are declared after the scene and so are
    // gone before it deletes the tile.
    auto* tile = new GraphicsPhotoItem;
    tile->resize(50, 50);
    tile->setFlag(QGraphicsItem::ItemIsSelectable);
    tile->KeyImage(GetParam().keyImage);
    scene.addItem(tile);
    QSignalSpy clicked(tile, &GraphicsPhotoItem::Clicked);
    QSignalSpy selected(tile, &GraphicsPhotoItem::Selected);
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    press.setButtons(Qt::LeftButton);
    press.setScenePos(QPointF(10, 10));
    press.setPos(QPointF(10, 10));
    // Goes straight to the item, so no view is needed. For the same reason the item and scene
    // positions have to be filled in by hand above.
    scene.sendEvent(tile, &press);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setButton(Qt::LeftButton);
    release.setScenePos(QPointF(10, 10));
    release.setPos(QPointF(10, 10));
    scene.sendEvent(tile, &release);
    // Clicked is sent once for the press and release together, with or without the key flag; the
    // flag holds back the selection alone.
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(tile->isSelected(), GetParam().selectedAfterPress);
    EXPECT_EQ(selected.count(), GetParam().selectedAfterPress ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(KeyFlag, GraphicsPhotoItemMouseTest,
                         ::testing::Values(MouseCase{false, true}, MouseCase{true, false}));

TEST(GraphicsPhotoItemTest, SceneSelectionIsReported)
{
    QGraphicsScene scene;
    auto* tile = new GraphicsPhotoItem;
    tile->setFlag(QGraphicsItem::ItemIsSelectable);
    scene.addItem(tile);
    QSignalSpy selected(tile, &GraphicsPhotoItem::Selected);
    QSignalSpy deselected(tile, &GraphicsPhotoItem::Deselected);
    // Selection set from code has to send the same signals as a click, and clearing it through the
    // scene has to reach the tile as well.
    tile->setSelected(true);
    scene.clearSelection();
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(deselected.count(), 1);
}

} // namespace
} // namespace Kvl::UiToolkit
