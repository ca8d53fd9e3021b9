/*
 * Drives LoaderPhotoScene with an in-memory cloud, so scenes are rebuilt from prepared answers
 * without a network. SetUp fills the fake with a scene that loads and installs it through a static
 * setter. A test then changes the few fields it cares about, calls Load and compares the scene,
 * the reported codes and the fake's record of what it was asked. TearDown removes the cloud and
 * clears the application's closing flag, because both live outside the fixture and would carry
 * over into later tests.
 */
#include "KernelTestLog.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/ICloudSceneSource.h>
#include <app_service/service/loaders/LoaderPhotoScene.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/scenedata/RawPhotoData.h>
#include <app_service/service/scenedata/RawPhotoSceneData.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QMap>

using Kvl::Data::ISceneData;
using Kvl::Data::RawPhotoSceneData;
using Kvl::Services::FileInfo;
using Kvl::Services::ICloudSceneSource;
using Kvl::Services::IFileLoader;
using Kvl::Services::LidoraWebApiWrapper;
using Kvl::Services::LoaderPhotoScene;
using Kvl::Services::SceneCacheItem;

namespace {

// Encodes a real image, so a loader that decodes these bytes gets a non-null result. The buffer
// writes straight into the returned array.
QByteArray PngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A cloud that answers from its fields and counts what it was asked.
class FakeCloud : public ICloudSceneSource {
public:
    bool IsLoggedIn() override { return loggedIn; }
    bool QueryProperties(const QString& sceneId, LidoraWebApiWrapper::SceneProperties& out) override
    {
        // Counted even when no answer is given, so a count of zero proves that the loader did not
        // ask.
        ++propertyQueries;
        if (!answerProperties)
            return false;
        // The requested id is written over the copied properties, so tests need not keep the two
        // in step.
        out = properties;
        out.sceneId = sceneId;
        return true;
    }
    bool LookupCachedScene(const QString&, SceneCacheItem& item) override
    {
        // A scene or a preview alone is enough for a hit. Both are unset by default, so a test
        // gets a cache miss unless it fills one in.
        if (!cached.sceneData && cached.preview.isNull())
            return false;
        item = cached;
        return true;
    }
    bool GetFileInfo(const QString& fileId, QString& name, qint64& size, QString& parentId) override
    {
        // Recorded before the lookup, so failed queries count too; the test of the repeated mesh
        // folder query depends on that.
        fileInfoQueries.append(fileId);
        const auto folder = folderOf.find(fileId);
        if (folder == folderOf.end())
            return false;
        name = fileId;
        size = 1;
        parentId = folder.value();
        return true;
    }
    // Gives the same listing for whatever folder is asked, so a test that cares about the folder
    // has to look at listedFolders.
    std::vector<FileInfo> ListFolderContents(const QString& folderId, const QString&) override
    {
        listedFolders.append(folderId);
        return listing;
    }
    QImage Thumbnail(const QString&, int size) override
    {
        ++thumbnailQueries;
        // Checked inside the fake, so a request for any other size fails whichever test caused it.
        EXPECT_EQ(size, 2);
        return thumbnail;
    }
    QStringList StorageHosts() override { return {"storage.example.test"}; }
    QByteArray Download(const QUrl& address, qint64 maxBytes) override
    {
        // The address is noted before the size check, so a download that comes back empty for
        // being too large still shows as attempted.
        downloads.append(address.toString());
        return download.size() <= maxBytes ? download : QByteArray();
    }

    bool loggedIn = true;
    bool answerProperties = true;
    LidoraWebApiWrapper::SceneProperties properties;
    SceneCacheItem cached;
    QMap<QString, QString> folderOf; // file id -> its folder
    std::vector<FileInfo> listing;
    QImage thumbnail;
    QByteArray download;
    int propertyQueries = 0;
    int thumbnailQueries = 0;
    QStringList fileInfoQueries;
    QStringList listedFolders;
    QStringList downloads;
};

FileInfo File(const QString& id, const QString& name, qint64 size = 0, const QString& thumbnailUrl = QString())
{
    FileInfo file;
    file.id = id;
    file.name = name;
    file.size = size;
    file.thumbnailUrl = thumbnailUrl;
    return file;
}

class LoaderPhotoSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_cloud = std::make_shared<FakeCloud>();
        m_cloud->properties.name = "Statue";
        m_cloud->properties.sceneType = 1;
        m_cloud->properties.quality = LidoraWebApiWrapper::EMeshQuality_Best;
        m_cloud->properties.creationDate = QDateTime(QDate(2026, 5, 4), QTime(3, 2, 1));
        m_cloud->properties.outputFileName = "out-file";
        m_cloud->properties.files = {{"f1", "a.jpg"}, {"f2", "b.jpg"}, {"f3", "c.jpg"}};
        // Only the first photo and the output file have a folder here; a query for another id
        // fails. The two folders differ, which is what makes meshInSubfolder true in the test that
        // rebuilds the job.
        m_cloud->folderOf = {{"f1", "photo-folder"}, {"out-file", "mesh-folder"}};
        LoaderPhotoScene::SetCloudSceneSource(m_cloud);
        // The direct connection records the code during LoadFile itself. The list has no lock
        // because these tests call LoadFile directly on the test's own thread and never start a
        // threaded load.
        QObject::connect(
            &m_loader, &IFileLoader::LoadCompleted, &m_loader,
            [this](int code, std::shared_ptr<ISceneData>) { m_codes.append(code); }, Qt::DirectConnection);
    }

    void TearDown() override
    {
        LoaderPhotoScene::SetCloudSceneSource(nullptr);
        // Despite its name, this overload sets the flag.
        Kvl::Services::ApplicationService::GetInstance().IsAppClosing(false);
    }

    std::shared_ptr<RawPhotoSceneData> Load(const QString& id = "scene-1")
    {
        // Null when the load fails, and also when the scene is not a RawPhotoSceneData.
        return std::dynamic_pointer_cast<RawPhotoSceneData>(m_loader.LoadFile(id));
    }

    std::shared_ptr<FakeCloud> m_cloud;
    LoaderPhotoScene m_loader;
    QList<int> m_codes;
};

TEST_F(LoaderPhotoSceneTest, RebuildsTheScenesPhotosAndItsJob)
{
    // The scene is called "Statue", so this file also shows that the mesh is matched by name
    // without regard to case.
    m_cloud->listing = {File("q1", "statue.qvm", 500)};
    const auto scene = Load();

    ASSERT_TRUE(scene);
    EXPECT_EQ(m_codes, QList<int>{IFileLoader::eLoadSucceeded});
    EXPECT_EQ(scene->GetId(), "scene-1");
    ASSERT_EQ(scene->GetPhotoCount(), 3u);
    // Photos keep the order of the scene's file list, and their key is the file id "f1", not the
    // name "a.jpg".
    EXPECT_EQ(scene->GetPhoto(0)->GetThumbnailKey(), "f1");
    EXPECT_EQ(scene->GetPhoto(2)->GetThumbnailKey(), "f3");
    const auto parameters = scene->GetCreationParams();
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->name, "Statue");
    EXPECT_EQ(parameters->quality, Kvl::Services::MeshCreationTask::CreationParameters::EMeshQuality_Best);
    EXPECT_EQ(parameters->creationDateTime, m_cloud->properties.creationDate);
    EXPECT_EQ(parameters->folderId, "photo-folder");
    EXPECT_EQ(parameters->meshFolderId, "mesh-folder");
    EXPECT_TRUE(parameters->meshInSubfolder);
    EXPECT_EQ(parameters->meshFileId, "q1");
    EXPECT_FALSE(parameters->meshIsZipped);
    EXPECT_EQ(scene->thread(), QCoreApplication::instance()->thread());
}

// One folder listing and what the loader should make of it. An empty meshFileId means that no file
// matched.
struct ListingCase {
    const char* name;
    std::vector<FileInfo> listing;
    const char* meshFileId;
    qint64 size;
    bool zipped;
};

class LoaderPhotoSceneListingTest : public LoaderPhotoSceneTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(LoaderPhotoSceneListingTest, TheLastMatchingMeshFileWins)
{
    m_cloud->listing = GetParam().listing;
    const auto scene = Load();

    // Holds for the "Neither" row as well: a scene without a matching mesh file still loads, with
    // an empty mesh id.
    ASSERT_TRUE(scene);
    const auto parameters = scene->GetCreationParams();
    EXPECT_EQ(parameters->meshFileId, QString::fromUtf8(GetParam().meshFileId));
    EXPECT_EQ(parameters->meshFileSize, GetParam().size);
    EXPECT_EQ(parameters->meshIsZipped, GetParam().zipped);
}

// A file matches when it is named after the scene, with either ".qvm" or ".qvm.zip" behind it. The
// two mixed rows hold the same files in opposite order, so they show that position decides and not
// the kind of file.
INSTANTIATE_TEST_SUITE_P(
    Listings, LoaderPhotoSceneListingTest,
    ::testing::Values(
        ListingCase{"Plain", {File("p", "STATUE.qvm", 7)}, "p", 0, false},
        ListingCase{"Zipped", {File("z", "statue.qvm.zip", 9)}, "z", 9, true},
        ListingCase{"PlainThenZipped", {File("p", "statue.qvm", 7), File("z", "statue.qvm.zip", 9)}, "z", 9, true},
        // The zipped flag describes the file that won, never an earlier one.
        ListingCase{"ZippedThenPlain", {File("z", "statue.qvm.zip", 9), File("p", "statue.qvm", 7)}, "p", 9, false},
        ListingCase{"Neither", {File("o", "other.qvm", 3)}, "", 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderPhotoSceneTest, ACachedJobSuppliesItsFoldersFileAndPreview)
{
    auto cachedScene = std::make_shared<RawPhotoSceneData>(QStringList{"x.jpg"});
    QSharedPointer<Kvl::Services::MeshCreationTask::CreationParameters> cachedParameters(
        new Kvl::Services::MeshCreationTask::CreationParameters);
    cachedParameters->name = "Statue";
    // Both folders are the same, so meshInSubfolder is expected to be false, unlike in the
    // uncached scene, where they differ.
    cachedParameters->folderId = "cached-folder";
    cachedParameters->meshFolderId = "cached-folder";
    cachedParameters->meshFileId = "cached-mesh";
    cachedParameters->meshFileSize = 42;
    cachedParameters->meshIsZipped = true;
    cachedScene->AttachCreationParams(cachedParameters);
    m_cloud->cached.sceneData = cachedScene;
    m_cloud->cached.preview = QImage(40, 20, QImage::Format_RGB32);

    const auto scene = Load();

    ASSERT_TRUE(scene);
    const auto parameters = scene->GetCreationParams();
    EXPECT_EQ(parameters->folderId, "cached-folder");
    EXPECT_FALSE(parameters->meshInSubfolder);
    EXPECT_EQ(parameters->meshFileId, "cached-mesh");
    EXPECT_EQ(parameters->meshFileSize, 42);
    EXPECT_TRUE(parameters->meshIsZipped);
    // The cached job already names the folders and the mesh file, so the loader must not ask the
    // cloud for either.
    EXPECT_TRUE(m_cloud->fileInfoQueries.isEmpty());
    EXPECT_TRUE(m_cloud->listedFolders.isEmpty());
    // A cache hit with a preview needs no thumbnail.
    EXPECT_EQ(m_cloud->thumbnailQueries, 0);
    EXPECT_FALSE(scene->GetPhoto(0)->GetImage().isNull());
}

TEST_F(LoaderPhotoSceneTest, ACacheMissIsLoggedAndTheThumbnailIsAsked)
{
    // The log has to be set up before the load, or the message checked at the end would not be
    // captured.
    ASSERT_TRUE(KernelTestLog::Configure());
    // The cached entry is left empty, so the lookup misses and this thumbnail is the only image
    // the photo can get.
    m_cloud->thumbnail = QImage(30, 60, QImage::Format_RGB32);

    const auto scene = Load("missing-scene");

    ASSERT_TRUE(scene);
    EXPECT_EQ(m_cloud->thumbnailQueries, 1);
    EXPECT_FALSE(scene->GetPhoto(0)->GetImage().isNull());
    EXPECT_TRUE(KernelTestLog::Read().contains("Scene cache miss for 'missing-scene'"));
}

// Whether a download was tried and whether it gave an image are separate answers: "NotAnImage" is
// fetched but cannot be decoded.
struct PreviewCase {
    const char* name;
    const char* address;
    QByteArray bytes;
    bool downloaded;
    bool hasImage;
};

class LoaderPhotoScenePreviewTest : public LoaderPhotoSceneTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(LoaderPhotoScenePreviewTest, PreviewsComeOnlyFromTheStorageService)
{
    // The nameless first entry carries an address on the accepted host. If it were not skipped,
    // the rows that expect no download would fail.
    m_cloud->listing = {File("n", "", 0, "https://storage.example.test/skipped-without-name"),
                        File("q", "statue.qvm", 1, QString::fromUtf8(GetParam().address))};
    m_cloud->download = GetParam().bytes;

    const auto scene = Load();

    ASSERT_TRUE(scene);
    EXPECT_EQ(!m_cloud->downloads.isEmpty(), GetParam().downloaded);
    // The fake's thumbnail and cached preview are both null here, so an image can come only from
    // the download.
    EXPECT_EQ(!scene->GetPhoto(0)->GetImage().isNull(), GetParam().hasImage);
}

// The three refused addresses come with valid image bytes, so a missing image there is due to the
// address and not to decoding. The accepted host is the one StorageHosts returns, and it must be
// reached over https.
INSTANTIATE_TEST_SUITE_P(
    Addresses, LoaderPhotoScenePreviewTest,
    ::testing::Values(PreviewCase{"Storage", "https://storage.example.test/p.png", PngBytes(8, 8), true, true},
                      PreviewCase{"PlainHttp", "http://storage.example.test/p.png", PngBytes(8, 8), false, false},
                      PreviewCase{"OtherHost", "https://elsewhere.test/p.png", PngBytes(8, 8), false, false},
                      PreviewCase{"LocalFile", "file:///etc/passwd", PngBytes(8, 8), false, false},
                      PreviewCase{"NotAnImage", "https://storage.example.test/p.png", "junk", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*arrange)(FakeCloud& cloud);
    const char* sceneId;
};

class LoaderPhotoSceneFailureTest : public LoaderPhotoSceneTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoaderPhotoSceneFailureTest, ReportsCodeFourWithoutAScene)
{
    // SetUp has prepared a scene that loads, so the one thing changed here, or the id, is what
    // makes the load fail.
    GetParam().arrange(*m_cloud);

    EXPECT_FALSE(Load(QString::fromUtf8(GetParam().sceneId)));
    // Comparing the whole list catches a missing report as well as a second one.
    EXPECT_EQ(m_codes, QList<int>{IFileLoader::eLoadFailed});
}

// "EmptyId" leaves the fake as it is and fails through its id alone. "NoMeshFolder" drops the
// entry for the output file, so GetFileInfo answers false for it each time.
INSTANTIATE_TEST_SUITE_P(
    Failures, LoaderPhotoSceneFailureTest,
    ::testing::Values(FailureCase{"EmptyId", [](FakeCloud&) {}, ""},
                      FailureCase{"NotSignedIn", [](FakeCloud& cloud) { cloud.loggedIn = false; }, "scene-1"},
                      FailureCase{"NoProperties", [](FakeCloud& cloud) { cloud.answerProperties = false; }, "scene-1"},
                      FailureCase{"NoMeshFolder", [](FakeCloud& cloud) { cloud.folderOf.remove("out-file"); },
                                  "scene-1"},
                      // These two reported nothing at all before; a listener would wait forever.
                      FailureCase{"ScanToMesh", [](FakeCloud& cloud) { cloud.properties.sceneType = 2; }, "scene-1"},
                      FailureCase{"NoFiles", [](FakeCloud& cloud) { cloud.properties.files.clear(); }, "scene-1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderPhotoSceneTest, AnEmptyIdAsksNothingOfTheCloud)
{
    EXPECT_FALSE(Load(QString()));
    // The id has to be rejected before the first query, not after the cloud fails to find it.
    EXPECT_EQ(m_cloud->propertyQueries, 0);
}

TEST_F(LoaderPhotoSceneTest, TheMeshFolderIsAskedForThreeTimesAtMost)
{
    m_cloud->folderOf.remove("out-file");

    EXPECT_FALSE(Load());
    // One first try and two more. The limit matters because the fake never gives an answer for
    // this id, so a loop without one would not end.
    EXPECT_EQ(m_cloud->fileInfoQueries.count("out-file"), 3);
}

TEST_F(LoaderPhotoSceneTest, WithoutACloudEveryLoadFails)
{
    // Takes away the source that SetUp installed; the next test's SetUp puts a new one in.
    LoaderPhotoScene::SetCloudSceneSource(nullptr);

    EXPECT_FALSE(Load());
    EXPECT_EQ(m_codes, QList<int>{IFileLoader::eLoadFailed});
}

TEST_F(LoaderPhotoSceneTest, AClosingApplicationEndsTheLoadSilently)
{
    // The flag sits in an application-wide instance, so it would end the loads of later tests too
    // if TearDown did not clear it.
    Kvl::Services::ApplicationService::GetInstance().IsAppClosing(true);

    EXPECT_FALSE(Load());
    // Unlike the other failures, this one reports no code at all, so a listener must not count on
    // a completion while the application closes.
    EXPECT_TRUE(m_codes.isEmpty());
}

// Scenes are opened by id and not by path. The first two paths have an empty suffix, which must
// not be taken as a match for the empty extension this loader lists.
TEST_F(LoaderPhotoSceneTest, AcceptsNoOrdinaryFile)
{
    EXPECT_FALSE(m_loader.CanLoad("/data/scene"));
    EXPECT_FALSE(m_loader.CanLoad("/data/scene."));
    EXPECT_FALSE(m_loader.CanLoad("/data/scene.jpg"));
    EXPECT_EQ(m_loader.GetLoaderName(), "photoscene");
}

} // namespace
