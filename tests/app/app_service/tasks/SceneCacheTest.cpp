// The scene cache: every field of a job back from disk, the status rules of
// the index, damaged and hostile index files, and a writer killed mid-write.
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/scenedata/CachedPhotoSceneData.h>
#include <app_service/service/scenedata/CachedSceneData.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPixmapCache>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <FileSupport.h>
#include <memory>

using Kvl::Data::UploadFile;
using Kvl::Services::CachedPhotoSceneData;
using Kvl::Services::CachedSceneData;
using Kvl::Services::MeshCreationTask;
using Kvl::Services::SceneCache;
using Kvl::Services::SceneCacheItem;
using Kvl::TestSupport::ReadFile;
using Kvl::TestSupport::WriteFile;
using Parameters = MeshCreationTask::CreationParameters;

namespace {

// A photo job whose upload list the test changes as the cloud confirms photos.
class UploadingScene : public CachedSceneData, public Kvl::Data::IUploadFileList {
public:
    QList<UploadFile> GetUploadFiles() const override { return files; }
    QList<UploadFile> files;
};

// Fills the fields and works the job name into the ids, so values that end up in the wrong job or
// the wrong field show in a comparison.
QSharedPointer<Parameters> FullParameters(const QString& name)
{
    auto parameters = QSharedPointer<Parameters>::create();
    parameters->quality = Parameters::EMeshQuality_Best;
    parameters->smartCrop = true;
    parameters->smartTexture = true;
    parameters->meshInSubfolder = true;
    parameters->name = name;
    parameters->localFolder = "/home/user/photos/" + name;
    parameters->folderId = "folder-" + name;
    parameters->meshFileId = "mesh-" + name;
    parameters->placeholderFileId = "placeholder-" + name;
    parameters->meshFolderId = "meshfolder-" + name;
    // Larger than 4,294,967,295, so a size that passes through 32 bits anywhere on its way to disk
    // and back comes out different.
    parameters->meshFileSize = 5'000'000'123LL;
    parameters->creationDateTime = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    parameters->meshIsZipped = true;
    parameters->pendingSceneId = "pending-" + name;
    return parameters;
}

// Width and height differ, and the format is the one the loaded previews are converted to before
// they are compared.
QImage Preview(QRgb colour)
{
    QImage image(16, 8, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Writes the ids and parameters into the scene it is given and shares that scene with the item, so
// two items need two scenes. Null parameters are not attached, and the preview stays null until
// the caller sets one.
SceneCacheItem Item(std::shared_ptr<CachedSceneData> scene, const QString& taskId, const QString& modelId,
                    QSharedPointer<Parameters> parameters, int status, int progress)
{
    scene->SetTaskIndependentId(taskId);
    scene->SetId(modelId);
    if (parameters)
        scene->AttachCreationParams(parameters);
    SceneCacheItem item;
    item.sceneData = scene;
    item.status = status;
    item.progress = progress;
    return item;
}

void ExpectSameParameters(const Parameters& read, const Parameters& written, const char* name)
{
    EXPECT_EQ(read.quality, written.quality) << name;
    EXPECT_EQ(read.smartCrop, written.smartCrop) << name;
    EXPECT_EQ(read.smartTexture, written.smartTexture) << name;
    EXPECT_EQ(read.meshInSubfolder, written.meshInSubfolder) << name;
    EXPECT_EQ(read.name, written.name) << name;
    EXPECT_EQ(read.localFolder, written.localFolder) << name;
    EXPECT_EQ(read.folderId, written.folderId) << name;
    EXPECT_EQ(read.meshFileId, written.meshFileId) << name;
    EXPECT_EQ(read.placeholderFileId, written.placeholderFileId) << name;
    EXPECT_EQ(read.meshFolderId, written.meshFolderId) << name;
    EXPECT_EQ(read.meshFileSize, written.meshFileSize) << name;
    EXPECT_EQ(read.creationDateTime, written.creationDateTime) << name;
    EXPECT_EQ(read.meshIsZipped, written.meshIsZipped) << name;
    EXPECT_EQ(read.pendingSceneId, written.pendingSceneId) << name;
}

// Reads the folder through a new cache object, so the answer comes from disk and not from the
// memory of the cache that wrote it. Work still queued on the global thread pool is finished
// first, so the load sees its files.
QList<SceneCacheItem> LoadFresh(const QString& folder, bool* loaded = nullptr)
{
    QThreadPool::globalInstance()->waitForDone();
    SceneCache cache(folder);
    QList<SceneCacheItem> items;
    const bool ok = cache.LoadItems(items);
    if (loaded)
        *loaded = ok;
    // Work queued by the load itself must end too, before the caller inspects the folder or the
    // temporary directory is removed.
    QThreadPool::globalInstance()->waitForDone();
    return items;
}

// The pointer leads into the list passed in, so it is valid only while that list lives unchanged.
// Null means that no item has this task id.
const SceneCacheItem* FindByTaskId(const QList<SceneCacheItem>& items, const QString& taskId)
{
    for (const SceneCacheItem& item : items)
        if (item.sceneData && item.sceneData->GetTaskIndependentId() == taskId)
            return &item;
    return nullptr;
}

// Inserts the entries as they are, without escaping or checks, so a test can place entries here
// that the cache would not write itself.
QByteArray IndexWith(const QByteArray& thumbnails)
{
    return "<Items Version=\"1\"><Thumbnails>" + thumbnails + "</Thumbnails></Items>";
}

} // namespace

TEST(SceneCacheTest, FirstStartHasNoIndexAndTheFirstAddCreatesIt)
{
    QTemporaryDir dir;
    // Neither of the two folder levels exists yet, so the first add has to create the whole path.
    const QString folder = dir.filePath("data/deeper");
    SceneCache cache(folder);
    QList<SceneCacheItem> items;
    // A missing index counts as a failed load with a message, not as an empty cache, yet the add
    // that follows still works.
    EXPECT_FALSE(cache.LoadItems(items));
    EXPECT_TRUE(items.isEmpty());
    EXPECT_FALSE(cache.LastError().isEmpty());

    auto item = Item(std::make_shared<CachedSceneData>(), "{task-1}", "model-1", FullParameters("a"), 2, 100);
    ASSERT_TRUE(cache.AddItem(item)) << cache.LastError().toStdString();
    EXPECT_TRUE(QDir(folder + "/Previews").exists());
    const QByteArray index = ReadFile(folder + "/kelvra_cache");
    EXPECT_TRUE(index.startsWith("<Items Version=\"1\">")) << index.toStdString();
    EXPECT_TRUE(index.contains("<Thumbnails>"));
    EXPECT_TRUE(index.contains("<Thumbnail Id=\"{task-1}\" ModelId=\"model-1\""));
}

TEST(SceneCacheTest, EveryFieldOfAJobComesBackFromDisk)
{
    QTemporaryDir dir;
    auto photo = std::make_shared<CachedPhotoSceneData>();
    photo->AddUploadFile("/p/a.jpg", "file-a", false, true);
    // The path holds commas, bars and semicolons, which would split it if the list were stored as
    // joined text.
    photo->AddUploadFile("/p/b,c|d;;e.jpg", "", false, false);
    photo->AddUploadFile("/p/f.jpg", "", true, true);
    struct Case {
        const char* name;
        SceneCacheItem item;
        QImage preview;
    };
    // The values are chosen so that the index rules leave them alone. The failed job has a model
    // id, as it would be dropped without one; the processing job is at 55, as 100 would turn it
    // into a finished one; the uploading job has a photo still to send, or it would come back as
    // status 6.
    const Case cases[] = {
        {"finished", Item(std::make_shared<CachedSceneData>(), "{t-done}", "m-done", FullParameters("done"), 2, 100),
         Preview(qRgb(200, 10, 10))},
        {"failed", Item(std::make_shared<CachedSceneData>(), "{t-failed}", "m-failed", FullParameters("x"), 3, 40),
         QImage()},
        {"processing", Item(std::make_shared<CachedSceneData>(), "{t-run}", "m-run", FullParameters("run"), 6, 55),
         Preview(qRgb(10, 200, 10))},
        {"uploading", Item(photo, "{t-up}", "", FullParameters("up"), 4, 30), Preview(qRgb(10, 10, 200))},
        {"no parameters", Item(std::make_shared<CachedSceneData>(), "{t-bare}", "m-bare", {}, 2, 100), QImage()},
    };
    {
        // The writing cache is gone at the end of this block, before anything is read back.
        SceneCache cache(dir.path());
        for (const Case& c : cases) {
            SceneCacheItem item = c.item;
            item.preview = c.preview;
            ASSERT_TRUE(cache.AddItem(item)) << c.name << cache.LastError().toStdString();
        }
    }
    bool loaded = false;
    const QList<SceneCacheItem> items = LoadFresh(dir.path(), &loaded);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(items.size(), int(std::size(cases)));
    for (const Case& c : cases) {
        const SceneCacheItem* read = FindByTaskId(items, c.item.sceneData->GetTaskIndependentId());
        ASSERT_NE(read, nullptr) << c.name;
        EXPECT_EQ(read->GetId(), c.item.GetId()) << c.name;
        EXPECT_EQ(read->status, c.item.status) << c.name;
        EXPECT_EQ(read->progress, c.item.progress) << c.name;
        // QImage counts a different pixel format as a difference, and a file may load in another
        // one, so the loaded image is converted first. A null image stays null and equals the
        // empty preview of the cases without one.
        EXPECT_EQ(read->preview.convertToFormat(QImage::Format_ARGB32), c.preview) << c.name;
        const auto written = c.item.sceneData->GetCreationParams();
        const auto back = read->sceneData->GetCreationParams();
        // A job written without parameters still comes back with a parameters object, filled with
        // empty values, so readers of a loaded job find one in both cases.
        ASSERT_TRUE(back) << c.name;
        if (written) {
            ExpectSameParameters(*back, *written, c.name);
        } else {
            EXPECT_TRUE(back->meshFileId.isEmpty()) << c.name;
            EXPECT_EQ(back->meshFileSize, 0) << c.name;
            EXPECT_FALSE(back->meshIsZipped) << c.name;
            EXPECT_FALSE(back->creationDateTime.isValid()) << c.name;
        }
        // The scene's own name was not set and is not filled from the parameters, which is where
        // the name of the job is kept.
        EXPECT_TRUE(read->sceneData->GetName().isEmpty()) << c.name;
    }
    // A job stored with an upload list comes back as a photo scene. The lookup can't be null here,
    // because the loop above has already asserted that each case was found.
    const auto* uploading = dynamic_cast<CachedPhotoSceneData*>(FindByTaskId(items, "{t-up}")->sceneData.get());
    ASSERT_NE(uploading, nullptr);
    EXPECT_EQ(uploading->GetUploadFiles(), photo->GetUploadFiles());
    // Of the three photos only a.jpg has a file id. The photo marked as existing has none and so
    // is not counted as uploaded.
    ASSERT_EQ(uploading->GetUploadedFiles().size(), 1);
    EXPECT_EQ(uploading->GetUploadedFiles().first().fileId, "file-a");
}

TEST(SceneCacheTest, StatusFollowsTheRulesOfTheIndex)
{
    struct Case {
        const char* name;
        QByteArray thumbnail;
        bool kept;
        int status;
        int progress;
    };
    // Nothing is left to send: the first photo has its file id and the second is marked as
    // existing, which needs none.
    const QByteArray allUploaded =
        "<MeshTask Quality=\"1\"><UploadTask><UploadFile FilePath=\"/a\" FileId=\"f1\" Existing=\"0\" "
        "Selected=\"1\"/><UploadFile FilePath=\"/b\" FileId=\"\" Existing=\"1\" Selected=\"1\"/></UploadTask>"
        "</MeshTask>";
    // The numbers are those expected after loading. An upload at 80 with nothing left to send
    // becomes status 6 at 0, since the 80 measured the upload and processing starts anew; a
    // progress of 900 is cut to 100.
    const Case cases[] = {
        {"processing at 100 is finished", "<Thumbnail Id=\"a\" ModelId=\"m\" Status=\"6\" Progress=\"100\"/>", true, 2,
         100},
        {"failed without model is dropped", "<Thumbnail Id=\"a\" Status=\"3\" Progress=\"10\"/>", false, 0, 0},
        {"uploaded photos wait for the cloud",
         "<Thumbnail Id=\"a\" Status=\"4\" Progress=\"80\">" + allUploaded + "</Thumbnail>", true, 6, 0},
        {"progress out of range is bounded", "<Thumbnail Id=\"a\" ModelId=\"m\" Status=\"3\" Progress=\"900\"/>", true,
         3, 100},
        {"without id is dropped", "<Thumbnail ModelId=\"m\" Status=\"2\"/>", false, 0, 0},
        {"another tag is dropped", "<Picture Id=\"a\" ModelId=\"m\" Status=\"2\"/>", false, 0, 0},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        // The index is written by hand, so the rules are tested on loading alone, without what
        // AddItem might change first.
        ASSERT_TRUE(WriteFile(dir.filePath("kelvra_cache"), IndexWith(c.thumbnail)));
        bool loaded = false;
        const QList<SceneCacheItem> items = LoadFresh(dir.path(), &loaded);
        // Dropping an entry is not a failed load: the result is true even when the list comes back
        // empty.
        EXPECT_TRUE(loaded) << c.name;
        ASSERT_EQ(items.size(), c.kept ? 1 : 0) << c.name;
        if (c.kept) {
            EXPECT_EQ(items.first().status, c.status) << c.name;
            EXPECT_EQ(items.first().progress, c.progress) << c.name;
        }
    }

    // Statuses the index gives no meaning to are stored as finished.
    QTemporaryDir dir;
    SceneCache cache(dir.path());
    for (int status : {0, 1, 5}) {
        // Each status gets its own task id and model id, so that the three jobs stand side by side
        // and do not replace each other.
        auto item = Item(std::make_shared<CachedSceneData>(), QString("{s%1}").arg(status), QString("m%1").arg(status),
                         FullParameters("s"), status, 100);
        ASSERT_TRUE(cache.AddItem(item));
    }
    for (const SceneCacheItem& item : LoadFresh(dir.path())) {
        EXPECT_EQ(item.status, 2);
    }
}

TEST(SceneCacheTest, ADamagedIndexIsRefusedWithItsReasonAndSetAsideNotLost)
{
    const QByteArray good = IndexWith("<Thumbnail Id=\"keep\" ModelId=\"m\" Status=\"2\" Progress=\"100\"/>");
    struct Case {
        const char* name;
        QByteArray content;
        qint64 size; // when set, the file is grown to this size
        const char* reason;
    };
    // Each reason is a part of the message the load must leave in LastError, so a file refused for
    // a different cause fails the test. The oversized case starts with a good index and is one
    // byte over the limit.
    const Case cases[] = {
        {"truncated", good.left(good.size() / 2), 0, "not readable as XML"},
        {"not XML", "PNG\x89 binary garbage", 0, "not readable as XML"},
        {"wrong root", "<Other><Thumbnails/></Other>", 0, "has no Items"},
        {"entity bomb", "<!DOCTYPE Items [<!ENTITY a \"aaaa\">]><Items Version=\"1\"><Thumbnails/></Items>", 0,
         "document type declaration"},
        {"oversized", good, SceneCache::MAX_INDEX_BYTES + 1, "more than"},
        {"too deep", "<Items><Thumbnails><a><b><c><d><e><f><g></g></f></e></d></c></b></a></Thumbnails></Items>", 0,
         "nested deeper"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString index = dir.filePath("kelvra_cache");
        ASSERT_TRUE(WriteFile(index, c.content));
        // Growing the file on disk spares a large buffer. The bytes added would not parse either,
        // so the expected size message shows that the size is checked before the XML.
        if (c.size > 0) {
            ASSERT_TRUE(QFile::resize(index, c.size));
        }
        ASSERT_TRUE(QDir(dir.path()).mkpath("Previews"));
        ASSERT_TRUE(WriteFile(dir.filePath("Previews/keep.png"), "png"));
        // Taken after the resize, so it holds exactly the bytes that must turn up again in the
        // file set aside.
        const QByteArray damaged = ReadFile(index);

        SceneCache cache(dir.path());
        QList<SceneCacheItem> items;
        EXPECT_FALSE(cache.LoadItems(items)) << c.name;
        EXPECT_TRUE(cache.LastError().contains(c.reason)) << c.name << ": " << cache.LastError().toStdString();
        // A cleanup of previews might still be queued, so the pool is emptied before looking. With
        // an unreadable index no preview can be known to be unused, and keep.png has to stay.
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_TRUE(QFile::exists(dir.filePath("Previews/keep.png"))) << c.name;

        auto item = Item(std::make_shared<CachedSceneData>(), "{new}", "m-new", FullParameters("n"), 2, 100);
        ASSERT_TRUE(cache.AddItem(item)) << c.name << cache.LastError().toStdString();
        // The add succeeds and still leaves a message, so LastError alone does not tell that a
        // call failed; the return value does.
        EXPECT_TRUE(cache.LastError().contains("set aside")) << c.name;
        const QStringList aside = QDir(dir.path()).entryList({"kelvra_cache.damaged-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << c.name;
        EXPECT_EQ(ReadFile(dir.filePath(aside.first())), damaged) << c.name;
        // The new index starts with the added job only; nothing is taken over from the damaged
        // one.
        EXPECT_EQ(LoadFresh(dir.path()).size(), 1) << c.name;
    }
}

TEST(SceneCacheTest, ADamagedEntrySkipsOnlyItselfAndStaysInTheIndex)
{
    QTemporaryDir dir;
    // One character over the limit, the shortest value that is refused.
    const QByteArray longName(SceneCache::MAX_ATTRIBUTE_CHARS + 1, 'x');
    ASSERT_TRUE(WriteFile(dir.filePath("kelvra_cache"),
                          IndexWith("<Thumbnail Id=\"one\" ModelId=\"m1\" Status=\"2\" Progress=\"100\"/>"
                                    "<!-- a note -->"
                                    "<Thumbnail Id=\"two\" ModelId=\"m2\" Status=\"2\" Name=\""
                                    + longName
                                    + "\"/>"
                                      "<Thumbnail Id=\"three\" ModelId=\"m3\" Status=\"2\" Progress=\"100\"/>")));
    SceneCache cache(dir.path());
    QList<SceneCacheItem> items;
    ASSERT_TRUE(cache.LoadItems(items));
    // Entries one and three load although two lies between them. The XML comment is neither an
    // item nor a skipped entry, which is why the skipped list below has one element.
    ASSERT_EQ(items.size(), 2);
    ASSERT_EQ(cache.SkippedEntries().size(), 1);
    EXPECT_TRUE(cache.SkippedEntries().first().contains("Name")) << cache.SkippedEntries().first().toStdString();

    auto item = Item(std::make_shared<CachedSceneData>(), "{four}", "m4", FullParameters("n"), 2, 100);
    ASSERT_TRUE(cache.AddItem(item));
    // The add rewrites the index and has to carry over the entry it could not read. Loading gives
    // one, three and four, while two is found only in the text of the file.
    EXPECT_EQ(LoadFresh(dir.path()).size(), 3);
    EXPECT_TRUE(ReadFile(dir.filePath("kelvra_cache")).contains("Id=\"two\""));
}

TEST(SceneCacheTest, IdsFromTheIndexNeverNameFilesOutsideThePreviewFolder)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath("victim.png");
    const QImage image = Preview(qRgb(1, 2, 3));
    // A real image, so a null preview below means that the path was refused and not that the
    // picture could not be read.
    ASSERT_TRUE(image.save(outside));
    SceneCache cache(dir.path() + "/data");
    // An empty path stands for an id that can't be used as a file name in the preview folder.
    // Braces and hyphens are fine, as in the task id below.
    EXPECT_TRUE(cache.PreviewFilePath("../victim").isEmpty());
    EXPECT_TRUE(cache.PreviewFilePath("/etc/passwd").isEmpty());
    EXPECT_FALSE(cache.PreviewFilePath("{0b6a4e0c-1d2e-4f00-9a00-000000000001}").isEmpty());

    ASSERT_TRUE(QDir(dir.path()).mkpath("data"));
    ASSERT_TRUE(WriteFile(dir.filePath("data/kelvra_cache"),
                          IndexWith("<Thumbnail Id=\"../victim\" ModelId=\"m\" Status=\"2\" Progress=\"100\" "
                                    "PreviewPath=\""
                                    + outside.toUtf8() + "\"/>")));
    QList<SceneCacheItem> items;
    // The entry itself is kept and only its preview is left out, although PreviewPath names an
    // image that exists.
    ASSERT_TRUE(cache.LoadItems(items));
    ASSERT_EQ(items.size(), 1);
    EXPECT_TRUE(items.first().preview.isNull());
    // Removing the job succeeds too, but must not follow the id or the stored path to a file
    // elsewhere.
    EXPECT_TRUE(cache.RemoveItem(items.first()));
    EXPECT_TRUE(QFile::exists(outside));
}

TEST(SceneCacheTest, ConfirmedUploadsAreRecordedSoOnlyTheRestIsPending)
{
    QTemporaryDir dir;
    auto scene = std::make_shared<UploadingScene>();
    // Two photos have to be sent. The third is marked as existing, so it does not keep the job
    // pending although it has no file id.
    scene->files = {{"/p/1.jpg", "", false, true}, {"/p/2.jpg", "", false, true}, {"/p/3.jpg", "", true, true}};
    SceneCacheItem item = Item(scene, "{job}", "", FullParameters("job"), 4, 0);
    SceneCache cache(dir.path());
    ASSERT_TRUE(cache.AddItem(item));

    QList<SceneCacheItem> pending;
    ASSERT_TRUE(cache.LoadPendingUploadItems(pending));
    ASSERT_EQ(pending.size(), 1);

    // The id goes into the scene first, because the call below passes only paths and the item
    // shares this scene.
    scene->files[0].fileId = "cloud-1";
    item.progress = 50;
    ASSERT_TRUE(cache.SetUploadedFiles(item, {"/p/1.jpg"})) << cache.LastError().toStdString();
    ASSERT_TRUE(cache.LoadPendingUploadItems(pending));
    // The list already held one item before this call and still holds one, so loading replaces its
    // content and does not append.
    ASSERT_EQ(pending.size(), 1);
    const auto* recorded = dynamic_cast<CachedPhotoSceneData*>(pending.first().sceneData.get());
    ASSERT_NE(recorded, nullptr);
    ASSERT_EQ(recorded->GetUploadedFiles().size(), 1);
    EXPECT_EQ(recorded->GetUploadedFiles().first().filePath, "/p/1.jpg");

    scene->files[1].fileId = "cloud-2";
    // A path the job does not have is ignored and does not make the call fail. With the second
    // photo confirmed nothing is pending any more.
    ASSERT_TRUE(cache.SetUploadedFiles(item, {"/p/2.jpg", "/p/unknown.jpg"}));
    ASSERT_TRUE(cache.LoadPendingUploadItems(pending));
    EXPECT_TRUE(pending.isEmpty());
    const QList<SceneCacheItem> all = LoadFresh(dir.path());
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first().status, 6);
    // The item said 50, but that was upload progress; once the last photo is recorded the job
    // changes from 4 to 6 and begins at 0.
    EXPECT_EQ(all.first().progress, 0);

    ASSERT_TRUE(cache.RemoveUploadDetails(item));
    EXPECT_FALSE(ReadFile(dir.filePath("kelvra_cache")).contains("UploadTask"));
    // This scene has no upload list, so there is nothing in which a file could be recorded and the
    // call reports failure.
    SceneCacheItem plain = Item(std::make_shared<CachedSceneData>(), "{x}", "m", {}, 2, 100);
    EXPECT_FALSE(cache.SetUploadedFiles(plain, {"/p/1.jpg"}));
}

TEST(SceneCacheTest, MemoryAnswersLookupsAndClearForgetsEverything)
{
    QTemporaryDir dir;
    SceneCache cache(dir.path());
    // The first two jobs have no model id yet, so both answer to the empty id; the lookup below
    // has to give the one added last.
    auto first = Item(std::make_shared<CachedSceneData>(), "{a}", "", FullParameters("a"), 4, 0);
    auto second = Item(std::make_shared<CachedSceneData>(), "{b}", "", FullParameters("b"), 4, 0);
    auto finished = Item(std::make_shared<CachedSceneData>(), "{c}", "model-c", FullParameters("c"), 2, 100);
    finished.preview = Preview(qRgb(9, 9, 9));
    for (const SceneCacheItem& item : {first, second, finished})
        cache.AddItem(item);
    SceneCacheItem found;
    ASSERT_TRUE(cache.GetItem("", found));
    EXPECT_EQ(found.sceneData, second.sceneData);
    ASSERT_TRUE(cache.GetItem("model-c", found));
    EXPECT_EQ(found.GetMeshFileId(), "mesh-c");
    QPixmap cached;
    // The preview is kept in the pixmap cache under the folder id from the creation parameters,
    // not under the task id or model id.
    EXPECT_TRUE(QPixmapCache::find("folder-c", &cached));

    const QByteArray before = ReadFile(dir.filePath("kelvra_cache"));
    auto stranger = Item(std::make_shared<CachedSceneData>(), "{z}", "model-z", {}, 2, 100);
    EXPECT_FALSE(cache.RemoveItem(stranger));
    // Removing an unknown job reports failure and leaves the index as it was, byte for byte.
    EXPECT_EQ(ReadFile(dir.filePath("kelvra_cache")), before);

    SceneCacheItem untouched;
    untouched.progress = 42;
    // An unknown task id is no error: the call returns true and leaves the item as it was. A
    // caller can't tell from the result whether the job was found.
    EXPECT_TRUE(cache.ReadItem(untouched, "{nobody}"));
    EXPECT_EQ(untouched.progress, 42);
    EXPECT_TRUE(cache.ReadItem(untouched, "{c}"));
    EXPECT_EQ(untouched.GetId(), "model-c");

    // A preview still waiting to be written could otherwise land in the folder after Clear has
    // emptied it.
    QThreadPool::globalInstance()->waitForDone();
    cache.Clear();
    EXPECT_FALSE(cache.GetItem("model-c", found));
    QList<SceneCacheItem> items;
    // Unlike on the first start, loading succeeds here, because an empty index counts as readable.
    EXPECT_TRUE(cache.LoadItems(items));
    EXPECT_TRUE(items.isEmpty());
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(QDir(dir.filePath("Previews")).entryList({"*.png"}, QDir::Files).isEmpty());
}

// A writer killed at any moment leaves the old index or the new one, whole.
namespace {
// The variable is both switch and argument: the kill test sets it for its child, and its value is
// the folder to write to.
const char* const kWriterFolder = "KVL_SCENE_CACHE_WRITER_FOLDER";
// Many photos make the index large, so that writing it takes long enough for a kill to land in the
// middle.
constexpr int kWriterPhotos = 3000;

// False for an index that is missing, can't be opened or holds no job yet, so the caller can
// simply ask again. The text searched for is the start of the name the writer gives its job.
bool IndexHoldsAJob(const QString& path)
{
    QFile index(path);
    return index.open(QIODevice::ReadOnly) && index.readAll().contains("generation ");
}

} // namespace

// Rewrites the same job without end until the parent kills the process, and leaves the loop by
// itself only when an add fails. An ordinary run of the tests does not set the variable and skips
// it.
TEST(SceneCacheCrashTest, WriterChild)
{
    const QString folder = qEnvironmentVariable(kWriterFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "runs only as the child of the kill test";
    SceneCache cache(folder);
    auto scene = std::make_shared<CachedPhotoSceneData>();
    for (int i = 0; i < kWriterPhotos; ++i)
        scene->AddUploadFile(QString("/photos/long/enough/path/photo-%1.jpg").arg(i), "", false, true);
    SceneCacheItem item = Item(scene, "{writer}", "", FullParameters("generation 0"), 4, 0);
    for (int generation = 1;; ++generation) {
        // The task id stays the same while the name changes, so each add replaces the entry, and
        // the index holds one job however many rounds the writer gets through.
        item.sceneData->GetCreationParams()->name = QString("generation %1").arg(generation);
        if (!cache.AddItem(item))
            return;
    }
}

TEST(SceneCacheCrashTest, AKilledWriterLeavesAWholeIndex)
{
    QTemporaryDir dir;
    // The rounds share one folder, so each writer after the first starts on the index that a
    // killed one left behind.
    for (int round = 0; round < 6; ++round) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kWriterFolder, dir.path());
        child.setProcessEnvironment(environment);
        // The child is this same program, limited by the filter to the writer test.
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SceneCacheCrashTest.WriterChild"});
        ASSERT_TRUE(child.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        // The first write is an empty index; wait for the writer's first job
        // so that every kill lands while a whole index is being replaced.
        while (!IndexHoldsAJob(dir.filePath("kelvra_cache")) && waited.elapsed() < 10000)
            QThread::msleep(5);
        // The delay grows from 50 ms in the first round to 235 ms in the last, so the kills hit
        // different moments of the write.
        QThread::msleep(50 + 37 * round);
        child.kill();
        ASSERT_TRUE(child.waitForFinished());

        bool loaded = false;
        // This load must succeed without any repair: whichever generation was last put in place
        // has to be complete.
        const QList<SceneCacheItem> items = LoadFresh(dir.path(), &loaded);
        ASSERT_TRUE(loaded) << "round " << round;
        ASSERT_EQ(items.size(), 1) << "round " << round;
        EXPECT_TRUE(items.first().GetName().startsWith("generation ")) << "round " << round;
        const auto* photo = dynamic_cast<CachedPhotoSceneData*>(items.first().sceneData.get());
        ASSERT_NE(photo, nullptr);
        // The full count of 3000 shows that the list was not cut short, which a check of the name
        // alone would miss.
        EXPECT_EQ(photo->GetUploadFiles().size(), kWriterPhotos) << "round " << round;
    }
}

TEST(SceneCacheCrashTest, ALeftOverTemporaryFileDoesNotDisturbTheIndex)
{
    QTemporaryDir dir;
    SceneCache cache(dir.path());
    auto item = Item(std::make_shared<CachedSceneData>(), "{old}", "m-old", FullParameters("old"), 2, 100);
    ASSERT_TRUE(cache.AddItem(item));
    // What a crash between writing and renaming leaves next to the index.
    ASSERT_TRUE(WriteFile(dir.filePath("kelvra_cache.Ab12Cd"), "<Items Version=\"1\"><Thumbnails><Thumb"));
    const QList<SceneCacheItem> items = LoadFresh(dir.path());
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.first().GetName(), "old");
    auto next = Item(std::make_shared<CachedSceneData>(), "{next}", "m-next", FullParameters("next"), 2, 100);
    EXPECT_TRUE(cache.AddItem(next));
    // Both the old job and the new one are there, so the add built on the real index and not on
    // the leftover.
    EXPECT_EQ(LoadFresh(dir.path()).size(), 2);
}
