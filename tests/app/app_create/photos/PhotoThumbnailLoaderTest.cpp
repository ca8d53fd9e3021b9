// The photos' thumbnails decoded in the background: the page's thread never
// waits, pictures arrive at the cell's size, and photos too damaged or too
// large to show are refused with their reasons.

#include "../CreateTestSupport.h"

#include <app_create/photos/PhotoThumbnailLoader.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace Kvl::AppCreate;
using namespace Kvl::AppCreate::Testing;

const QSize kPicture(158, 100);

// A real JPEG whose frame header claims the given size.
QString WriteJpegClaiming(const QDir& folder, const QString& name, int width, int height)
{
    folder.mkpath(QStringLiteral("source"));
    const QString path = WritePhotoSet(QDir(folder.filePath(QStringLiteral("source"))), 1, QSize(64, 48)).value(0);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    file.close();
    const int frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    if (frame < 0)
        return QString();
    // Marker, length and precision, then height and width, big-endian.
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height & 0xFF);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xFF);
    QFile::remove(path);
    return WriteTextFile(folder, name, bytes);
}

// Counts the longest time the event loop stood still while it runs.
class GapMeter {
public:
    GapMeter()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = qMax(m_longest, m_sinceTick.restart()); });
        m_sinceTick.start();
        m_timer.start();
    }
    qint64 Longest() const { return m_longest; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
};

TEST(PhotoThumbnailLoaderTest, TwoHundredPhotosArriveAtTheCellsSizeWhileThePageKeepsTurning)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList photos = WritePhotoSet(QDir(dir.path()), 200, QSize(1600, 1200));
    ASSERT_EQ(photos.size(), 200);
    PhotoThumbnailLoader loader;
    loader.SetPictureSize(kPicture);
    QMap<QString, QSize> arrived;
    QObject::connect(&loader, &PhotoThumbnailLoader::ThumbnailLoaded,
                     [&](const QString& path, const QImage& image) { arrived.insert(path, image.size()); });
    QSignalSpy refused(&loader, &PhotoThumbnailLoader::ThumbnailRefused);
    QSignalSpy finished(&loader, &PhotoThumbnailLoader::Finished);

    Settle(20);
    GapMeter meter;
    QElapsedTimer call;
    call.start();
    loader.Load(photos);
    EXPECT_LT(call.elapsed(), 20);
    ASSERT_TRUE(WaitFor([&] { return finished.size() == 1; }, 120000));
    Settle(20);

    EXPECT_EQ(arrived.size(), 200);
    EXPECT_TRUE(refused.isEmpty());
    for (const QSize& size : arrived)
        EXPECT_EQ(size, kPicture);
    EXPECT_FALSE(loader.IsLoading());
    EXPECT_LT(meter.Longest(), 50) << "the page's thread stood still for " << meter.Longest() << " ms";
    std::cout << "longest gap of the GUI thread while loading 200 photos: " << meter.Longest() << " ms\n";
}

TEST(PhotoThumbnailLoaderTest, PhotosThatCannotBeShownAreRefusedWithTheirReasonsAndTheRestArrive)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir folder(dir.path());
    QStringList paths = WritePhotoSet(folder, 3);
    const QString cut = WriteTruncatedJpeg(folder, QStringLiteral("cut.jpg"));
    const QString huge = WriteJpegClaiming(folder, QStringLiteral("huge.jpg"), 30000, 30000);
    const QString text = WriteTextFile(folder, QStringLiteral("text.jpg"), "no pixels here\n");
    const QString gone = folder.filePath(QStringLiteral("gone.jpg"));
    ASSERT_FALSE(cut.isEmpty());
    ASSERT_FALSE(huge.isEmpty());
    paths << cut << huge << text << gone;

    PhotoThumbnailLoader loader;
    loader.SetPictureSize(kPicture);
    QMap<QString, QString> reasons;
    QStringList shown;
    QObject::connect(&loader, &PhotoThumbnailLoader::ThumbnailRefused,
                     [&](const QString& path, const QString& why) { reasons.insert(QFileInfo(path).fileName(), why); });
    QObject::connect(&loader, &PhotoThumbnailLoader::ThumbnailLoaded,
                     [&](const QString& path, const QImage&) { shown << path; });
    loader.Load(paths);
    ASSERT_TRUE(loader.WaitForFinished(30000));

    EXPECT_EQ(shown.size(), 3);
    EXPECT_EQ(reasons.keys(), (QStringList{"cut.jpg", "gone.jpg", "huge.jpg", "text.jpg"}));
    EXPECT_TRUE(reasons.value("cut.jpg").contains(QStringLiteral("damaged"))) << reasons.value("cut.jpg").toStdString();
    EXPECT_TRUE(reasons.value("huge.jpg").contains(QStringLiteral("30000 x 30000")))
        << reasons.value("huge.jpg").toStdString();
    EXPECT_EQ(reasons.value("text.jpg"), QStringLiteral("is not an image"));
    EXPECT_TRUE(reasons.value("gone.jpg").startsWith(QStringLiteral("cannot be read")))
        << reasons.value("gone.jpg").toStdString();
}

TEST(PhotoThumbnailLoaderTest, APhotoOfManyMegapixelsIsDecodedStraightToTheCell)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString photo = WritePhotoSet(QDir(dir.path()), 1, QSize(4000, 3000)).value(0);
    ASSERT_FALSE(photo.isEmpty());
    const PhotoThumbnailLoader::SThumbnail thumbnail = PhotoThumbnailLoader::Decode(photo, kPicture);
    EXPECT_TRUE(thumbnail.reason.isEmpty()) << thumbnail.reason.toStdString();
    EXPECT_EQ(thumbnail.image.size(), kPicture);
    // The ball of the rendered photo is in the middle of the cut.
    const QColor middle = thumbnail.image.pixelColor(kPicture.width() / 2, kPicture.height() / 2);
    EXPECT_GT(middle.red(), middle.blue());
}

TEST(PhotoThumbnailLoaderTest, ACancelDropsWhatHasNotArrivedAndALaterLoadStillWorks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList photos = WritePhotoSet(QDir(dir.path()), 40, QSize(1600, 1200));
    PhotoThumbnailLoader loader;
    loader.SetPictureSize(kPicture);
    int loaded = 0;
    QObject::connect(&loader, &PhotoThumbnailLoader::ThumbnailLoaded, [&] { ++loaded; });
    loader.Load(photos);
    loader.Cancel();
    EXPECT_FALSE(loader.IsLoading());
    Settle(500);
    EXPECT_EQ(loaded, 0);

    loader.Load(photos.mid(0, 2));
    ASSERT_TRUE(loader.WaitForFinished(30000));
    Settle(100);
    EXPECT_EQ(loaded, 2);
}

} // namespace
