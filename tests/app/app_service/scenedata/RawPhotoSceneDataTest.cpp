// Raw photo scenes: the photo cache, marking from task threads, unmarked
// photos and the reduced images.
#include <app_service/service/scenedata/RawPhotoData.h>
#include <app_service/service/scenedata/RawPhotoSceneData.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>
#include <QSet>
#include <QTemporaryDir>

#include <thread>
#include <vector>

namespace Kvl::Data {
namespace {

// The number in each name equals its index in the scene: FileNames(3) gives p0, p1 and p2. The
// files need not exist for tests that load no image.
QStringList FileNames(int count)
{
    QStringList files;
    for (int index = 0; index < count; ++index)
        files << QStringLiteral("/photos/p%1.jpg").arg(index);
    return files;
}

TEST(RawPhotoSceneDataTest, EmptyListHasNoNameAndNoPhotos)
{
    RawPhotoSceneData scene({});
    EXPECT_TRUE(scene.GetName().isNull());
    EXPECT_EQ(scene.GetPhotoCount(), 0u);
    // With no files, index 0 is already out of range and gives a null pointer.
    EXPECT_FALSE(scene.GetPhoto(0));
    EXPECT_TRUE(scene.GetPhotos().isEmpty());
    EXPECT_TRUE(scene.GetId().isEmpty());
}

TEST(RawPhotoSceneDataTest, IdNameAndCachedPhotos)
{
    RawPhotoSceneData scene(FileNames(3));
    scene.SetId(QStringLiteral("cloud-7"));
    EXPECT_EQ(scene.GetId(), QStringLiteral("cloud-7"));
    EXPECT_EQ(scene.GetName(), QStringLiteral("/photos/p0.jpg"));
    EXPECT_EQ(scene.GetPhotoCount(), 3u);

    const auto second = scene.GetPhoto(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetFilePath(), QStringLiteral("/photos/p1.jpg"));
    // Comparing shared pointers compares addresses: lookup by index, by path and through the list
    // must yield the same object, or flags set through one would be missing in another.
    EXPECT_EQ(scene.GetPhotoByPath(QStringLiteral("/photos/p1.jpg")), second);
    EXPECT_EQ(scene.GetPhotos().at(1), second);
    // Three files make 0 to 2 the valid indices; the values just outside on either side give null.
    EXPECT_FALSE(scene.GetPhoto(3));
    EXPECT_FALSE(scene.GetPhoto(-1));
    // A path outside the list still gets a photo, and its path is cleaned first: the double slash
    // collapses and "x/.." cancels out, leaving /photos/q.jpg, compared in the platform's
    // separators.
    EXPECT_EQ(scene.GetPhotoByPath(QStringLiteral("/photos//x/../q.jpg"))->GetFilePath(),
              QDir::toNativeSeparators(QStringLiteral("/photos/q.jpg")));
}

TEST(RawPhotoSceneDataTest, PhotoFlagsAndKey)
{
    RawPhotoSceneData scene(FileNames(1));
    const auto photo = scene.GetPhoto(0);
    EXPECT_FALSE(photo->IsListed());
    EXPECT_FALSE(photo->IsKeyed());
    photo->SetListed(true);
    photo->SetKeyed(true);
    photo->SetThumbnailKey(QStringLiteral("thumb-0"));
    EXPECT_TRUE(photo->IsListed());
    EXPECT_TRUE(photo->IsKeyed());
    EXPECT_EQ(photo->GetThumbnailKey(), QStringLiteral("thumb-0"));
}

// The return value tells whether the path belongs to the scene, not whether the mark is new: the
// second call for p3 is true as well, yet adds no second entry.
TEST(RawPhotoSceneDataTest, MarkingRecordsKnownPathsOnce)
{
    RawPhotoSceneData scene(FileNames(5));
    EXPECT_TRUE(scene.MarkPhoto(QStringLiteral("/photos/p3.jpg"), QStringLiteral("key-3")));
    EXPECT_TRUE(scene.MarkPhoto(QStringLiteral("/photos/p1.jpg"), QString()));
    // The repeat passes an empty key, which must not wipe the "key-3" stored by the first call.
    EXPECT_TRUE(scene.MarkPhoto(QStringLiteral("/photos/p3.jpg"), QString()));
    EXPECT_FALSE(scene.MarkPhoto(QStringLiteral("/photos/elsewhere.jpg"), QStringLiteral("key-x")));

    // Indices come in the order of first marking, not sorted: p3 was marked before p1.
    EXPECT_EQ(scene.GetMarkedIndices(), (QList<int>{3, 1}));
    EXPECT_EQ(scene.GetPhoto(3)->GetThumbnailKey(), QStringLiteral("key-3"));
    EXPECT_TRUE(scene.GetPhoto(1)->GetThumbnailKey().isEmpty());

    QList<IRawPhotoSceneData::PhotoPtr> photos;
    // The leftover 42 shows that the output list is replaced and not appended to.
    QList<int> unmarked{42};
    scene.GetUnmarkedPhotos(photos, unmarked);
    EXPECT_EQ(unmarked, (QList<int>{0, 2, 4}));
    // The first list receives all five photos, marked ones included; the second holds the
    // positions of the unmarked ones, here 0 to 4 without 1 and 3.
    ASSERT_EQ(photos.size(), 5);
    EXPECT_EQ(photos.at(4), scene.GetPhoto(4));
}

TEST(RawPhotoSceneDataTest, MarkingFromSeveralThreads)
{
    constexpr int kFiles = 64;
    constexpr int kThreads = 8;
    const QStringList files = FileNames(kFiles);
    RawPhotoSceneData scene(files);

    // Every thread marks every second file from its own start, so each file
    // is marked by several threads at once.
    std::vector<std::thread> workers;
    // Even workers take files 0, 2 up to 62 and odd ones 1, 3 up to 63. With eight workers, each
    // file is marked four times.
    for (int worker = 0; worker < kThreads; ++worker) {
        // The worker number is captured by value because the loop changes it while the thread
        // runs. The scene and the file list are captured by reference and must outlive the joins
        // below.
        workers.emplace_back([&, worker] {
            for (int index = worker % 2; index < kFiles; index += 2)
                scene.MarkPhoto(files.at(index), QStringLiteral("key-%1").arg(index));
        });
    }
    // These reads overlap with the marking, so any count up to 64 is right; a larger one would
    // mean that an index was recorded twice.
    for (int reads = 0; reads < 200; ++reads)
        EXPECT_LE(scene.GetMarkedIndices().size(), kFiles);
    for (auto& worker : workers)
        worker.join();

    const QList<int> marked = scene.GetMarkedIndices();
    EXPECT_EQ(marked.size(), kFiles);
    // A set drops duplicates, so an unchanged size of 64 proves that the indices are distinct.
    EXPECT_EQ(QSet<int>(marked.begin(), marked.end()).size(), kFiles);
    for (int index = 0; index < kFiles; ++index) {
        const auto photo = scene.GetPhoto(index);
        // Threads marking the same file pass the same key, so the result does not depend on which
        // of them came first.
        EXPECT_EQ(photo->GetThumbnailKey(), QStringLiteral("key-%1").arg(index));
        // A QObject belongs to the thread that creates it unless it is moved. A photo left with
        // one of the finished workers would no longer get queued events.
        EXPECT_EQ(photo->thread(), QCoreApplication::instance()->thread());
    }
}

// One source image and the size expected after loading. The name ends up in the test name and in
// the pixmap cache key, so it must be unique and made of letters, digits or underscores.
struct ReductionCase {
    const char* name;
    int width, height;
    bool throughPixmapCache;
    int reducedWidth, reducedHeight;
};

class RawPhotoImageTest : public ::testing::TestWithParam<ReductionCase> {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }
    QTemporaryDir folder;
};

// Both sides are scaled by 1024 divided by the longer one, upwards as well as downwards: 4000x3000
// is multiplied by 0.256 to give 1024x768, and 200x100 by 5.12 to give 1024x512.
TEST_P(RawPhotoImageTest, LongerSideBecomes1024)
{
    const ReductionCase& c = GetParam();
    QImage source(c.width, c.height, QImage::Format_RGB32);
    source.fill(Qt::darkCyan);
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    QString key;
    if (c.throughPixmapCache) {
        key = QStringLiteral("raw-photo-test-%1").arg(c.name);
        // No file is written in this branch, so the image can come only from the pixmap cache.
        ASSERT_TRUE(QPixmapCache::insert(key, QPixmap::fromImage(source)));
    } else {
        ASSERT_TRUE(source.save(path, "JPG"));
    }

    RawPhotoSceneData scene({path});
    const auto photo = scene.GetPhoto(0);
    photo->SetThumbnailKey(key);
    // The sizes stay 0 until GetImage has loaded something, and then describe the reduced image,
    // not the source.
    EXPECT_EQ(photo->GetWidth(), 0);
    EXPECT_EQ(photo->GetHeight(), 0);

    const QImage image = photo->GetImage();
    EXPECT_EQ(image.size(), QSize(c.reducedWidth, c.reducedHeight));
    EXPECT_EQ(photo->GetWidth(), c.reducedWidth);
    EXPECT_EQ(photo->GetHeight(), c.reducedHeight);
    // The pixmap cache is shared by the whole application, so the entry would otherwise outlive
    // this test.
    if (c.throughPixmapCache)
        QPixmapCache::remove(key);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RawPhotoImageTest,
                         ::testing::Values(ReductionCase{"Landscape", 4000, 3000, false, 1024, 768},
                                           ReductionCase{"Portrait", 3000, 4000, false, 768, 1024},
                                           ReductionCase{"Square", 2000, 2000, false, 1024, 1024},
                                           ReductionCase{"SmallFromPixmapCache", 200, 100, true, 1024, 512},
                                           ReductionCase{"SmallPortraitFromPixmapCache", 60, 120, true, 512, 1024}),
                         [](const ::testing::TestParamInfo<ReductionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(RawPhotoImageFallbackTest, UnknownKeyFallsBackToTheFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    QImage source(400, 300, QImage::Format_RGB32);
    source.fill(Qt::red);
    ASSERT_TRUE(source.save(path));

    RawPhotoSceneData scene({path});
    const auto photo = scene.GetPhoto(0);
    photo->SetThumbnailKey(QStringLiteral("not-in-the-pixmap-cache"));
    EXPECT_EQ(photo->GetImage().size(), QSize(1024, 768));
}

// A failed load is not remembered. The same photo object gives a null image while the file is
// missing and loads it once it exists, 100x200 becoming 512x1024.
TEST(RawPhotoImageFallbackTest, MissingImageIsTriedAgain)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("later.png"));
    RawPhotoSceneData scene({path});
    const auto photo = scene.GetPhoto(0);
    EXPECT_TRUE(photo->GetImage().isNull());
    EXPECT_EQ(photo->GetWidth(), 0);

    QImage source(100, 200, QImage::Format_RGB32);
    source.fill(Qt::blue);
    ASSERT_TRUE(source.save(path));
    EXPECT_EQ(photo->GetImage().size(), QSize(512, 1024));
}

TEST(RawPhotoImageFallbackTest, GivenImageIsReducedAndReplacesLoading)
{
    RawPhotoSceneData scene({QStringLiteral("/nowhere/p0.jpg")});
    // SetImage is called on the concrete class, hence the cast; it is unchecked and relies on the
    // scene creating RawPhotoData.
    const auto photo = std::static_pointer_cast<RawPhotoData>(scene.GetPhoto(0));
    QImage preview(300, 150, QImage::Format_RGB32);
    preview.fill(Qt::green);
    photo->SetImage(preview);
    // No file exists at the photo's path, so this size can come only from the preview, scaled from
    // 300x150.
    EXPECT_EQ(photo->GetImage().size(), QSize(1024, 512));
    // A null image drops the preview, and with no file to fall back on the answer is null again.
    photo->SetImage(QImage());
    EXPECT_TRUE(photo->GetImage().isNull());
}

} // namespace
} // namespace Kvl::Data
