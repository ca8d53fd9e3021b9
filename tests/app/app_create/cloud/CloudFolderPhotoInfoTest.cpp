// The project's photo bookkeeping per cloud folder, the drive's listings with
// what a hostile or broken server may send, and the follower of uploads,
// headless.
#include "../CreateTestSupport.h"

#include <app_create/cloud/CloudFolderPhotoInfo.h>
#include <app_create/cloud/CloudFolderStore.h>
#include <app_create/cloud/CloudUploadFollower.h>
#include <app_create/pages/CloudCreateViewController.h>
#include <app_create/pages/LocalCreateViewController.h>
#include <app_create/pages/MainState.h>
#include <app_service/service/tasks/ITaskManager.h>

#include <gtest/gtest.h>

#include <QFutureInterface>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace Kvl::AppCreate::Testing {
namespace {

using Kvl::Services::FileInfo;
using Kvl::Services::SCloudFile;

// The tests also look this folder up as "GARDEN" without an id: the bookkeeping finds a folder by
// its name in any letter case, and the id takes no part in that.
const SCloudFile kFolder(QStringLiteral("Garden"), QStringLiteral("f1"));

// Shows the difference between the two ways of adding: a batch leaves an entry that is there as it
// is, while a single add replaces its status and selection. Neither changes the stored key, so the
// first name and id stay.
TEST(CloudFolderPhotoInfoTest, PhotoKeysIgnoreLetterCaseAndBatchesKeepWhatIsThere)
{
    CloudFolderPhotoInfo info;
    // Three items make two entries: IMG_2.JPG equals img_2.jpg apart from letter case, so id "c"
    // is dropped and "b" stays.
    info.AddBatchPhotoInfo(kFolder, {{"IMG_1.jpg", "a"}, {"img_2.jpg", "b"}, {"IMG_2.JPG", "c"}}, PhotoInfo::kInCloud);
    info.SetPhotoSelection(kFolder, {"img_1.jpg", ""}, false);
    // Comes with another id and status after the photo was deselected; were it taken over, the id
    // would be "z" and the photo selected again.
    info.AddBatchPhotoInfo(kFolder, {{"img_1.JPG", "z"}}, PhotoInfo::kLocal);

    const PhotoMap all = info.PhotosInFolder(SCloudFile("GARDEN", ""), PhotoInfo::kAnyStatus);
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all.firstKey().id, QStringLiteral("a")) << "the first record stays";
    EXPECT_FALSE(all.first().selected) << "a batch never changes an entry";
    EXPECT_EQ(all.lastKey().id, QStringLiteral("b")) << "a duplicate within one batch adds nothing";

    // Same photo by name, now with another id. The status turns to local, yet the key keeps id
    // "a", as the checks below show.
    info.AddPhotoInfo(kFolder, {"IMG_1.JPG", "other"}, PhotoInfo::kLocal, true);
    int status = -1;
    ASSERT_TRUE(info.GetPhotoStatus(kFolder, {"img_1.jpg", ""}, status));
    EXPECT_EQ(status, PhotoInfo::kLocal) << "an add overwrites the info";
    EXPECT_EQ(info.PhotosInFolder(kFolder, PhotoInfo::kAnyStatus).firstKey().id, QStringLiteral("a"));
    EXPECT_TRUE(info.RemovePhoto(kFolder, {"Img_1.Jpg", "x"})) << "removal by either letter case";
    EXPECT_EQ(info.PhotosInFolder(kFolder, PhotoInfo::kAnyStatus).size(), 1);
}

// Builds a folder with two uploaded photos and a local one, b.jpg deselected, and asks each query
// for its part of them.
TEST(CloudFolderPhotoInfoTest, QueriesFilterAndLeaveOutArgumentsAloneWhenAbsent)
{
    CloudFolderPhotoInfo info;
    info.AddBatchPhotoInfo({"empty", ""}, {}, PhotoInfo::kLocal);
    EXPECT_TRUE(info.HasCloudFolder({"EMPTY", ""})) << "an empty batch still makes the folder";
    info.AddBatchPhotoInfo(kFolder, {{"a.jpg", "1"}, {"b.jpg", "2"}}, PhotoInfo::kInCloud);
    info.AddBatchPhotoInfo(kFolder, {{"/home/u/c.jpg", ""}}, PhotoInfo::kLocal);
    info.SetPhotoSelection(kFolder, {"b.jpg", ""}, false);

    EXPECT_EQ(info.PhotosInFolder(kFolder, PhotoInfo::kAnyStatus).size(), 3);
    EXPECT_EQ(info.PhotosInFolder(kFolder, PhotoInfo::kLocal).keys(), (QList<SCloudFile>{{"/home/u/c.jpg", ""}}));
    // Two of three: a.jpg and the local c.jpg; b.jpg was deselected above.
    EXPECT_EQ(info.SelectedPhotosInFolder(kFolder).size(), 2);
    EXPECT_EQ(info.SelectedPhotosInFolderWithStatus(kFolder, PhotoInfo::kInCloud).keys(),
              (QList<SCloudFile>{{"a.jpg", "1"}}));
    // Here the status is compared as it stands, and no photo has kAnyStatus as its own. It works
    // as a wildcard in PhotosInFolder but not in this query.
    EXPECT_TRUE(info.SelectedPhotosInFolderWithStatus(kFolder, PhotoInfo::kAnyStatus).isEmpty());
    // The first wanted item has the wrong id and the second the wrong letter case. This lookup is
    // stricter than the others, so b.jpg alone is found.
    EXPECT_EQ(info.PhotosInFolderByNames(kFolder, {{"a.jpg", "other"}, {"A.JPG", "1"}, {"b.jpg", "2"}}).keys(),
              (QList<SCloudFile>{{"b.jpg", "2"}}))
        << "by exact name and id";

    // Both start with values that the calls would not leave by chance, so a failed query that
    // wrote to its out argument would show.
    bool selected = true;
    int status = 42;
    EXPECT_FALSE(info.GetPhotoSelection({"nowhere", ""}, {"a.jpg", ""}, selected));
    EXPECT_FALSE(info.GetPhotoStatus(kFolder, {"missing.jpg", ""}, status));
    EXPECT_TRUE(selected);
    EXPECT_EQ(status, 42);
}

// A change to an unknown folder or photo returns false and adds nothing; what can be done is done
// all the same.
TEST(CloudFolderPhotoInfoTest, ChangesNeedTheFolderAndPhotoAndSayWhetherAllWereThere)
{
    CloudFolderPhotoInfo info;
    info.AddBatchPhotoInfo(kFolder, {{"a.jpg", "1"}, {"b.jpg", "2"}, {"c.jpg", "3"}}, PhotoInfo::kLocal);
    EXPECT_FALSE(info.SetPhotosSelection({"nowhere", ""}, false));
    EXPECT_FALSE(info.SetPhotoSelection(kFolder, {"missing.jpg", ""}, false));
    EXPECT_FALSE(info.SetPhotoStatus({"nowhere", ""}, {"a.jpg", ""}, PhotoInfo::kInCloud));
    EXPECT_FALSE(info.RemovePhotos({"nowhere", ""}, QList<SCloudFile>{{"a.jpg", ""}}));
    EXPECT_FALSE(info.HasCloudFolder({"nowhere", ""})) << "a change makes no folder";

    ASSERT_TRUE(info.SetPhotosSelection(kFolder, false));
    EXPECT_TRUE(info.SelectedPhotosInFolder(kFolder).isEmpty());
    // Named in other letters than it was added with; the status still lands on b.jpg, which the
    // next query reads back.
    ASSERT_TRUE(info.SetPhotoStatus(kFolder, {"B.JPG", ""}, PhotoInfo::kInCloud));
    int status = -1;
    ASSERT_TRUE(info.GetPhotoStatus(kFolder, {"b.jpg", ""}, status));
    EXPECT_EQ(status, PhotoInfo::kInCloud);

    // One of the two names is unknown. The result is false, but a.jpg is gone afterwards: a false
    // result does not mean that nothing has changed.
    EXPECT_FALSE(info.RemovePhotos(kFolder, QList<SCloudFile>{{"a.jpg", ""}, {"missing.jpg", ""}}))
        << "false when one was not there";
    EXPECT_EQ(info.PhotosInFolder(kFolder, PhotoInfo::kAnyStatus).keys(),
              (QList<SCloudFile>{{"b.jpg", "2"}, {"c.jpg", "3"}}))
        << "the ones there are removed all the same";
    EXPECT_TRUE(info.RemovePhotos(kFolder, QList<SCloudFile>{{"b.jpg", ""}, {"C.jpg", ""}}));
    EXPECT_TRUE(info.PhotosInFolder(kFolder, PhotoInfo::kAnyStatus).isEmpty());
}

// A local photo is kept under its full path without an id. Once it is uploaded, the entry has to
// move to the drive's file name and id, without losing the user's tick.
TEST(CloudFolderPhotoInfoTest, AnUploadReKeysTheLocalPhotoAndKeepsItsSelection)
{
    CloudFolderPhotoInfo info;
    info.AddBatchPhotoInfo(kFolder, {{"/p/one.jpg", ""}, {"/p/two.jpg", ""}}, PhotoInfo::kLocal);
    info.AddBatchPhotoInfo(kFolder, {{"three.jpg", "3"}}, PhotoInfo::kInCloud);
    // Deselected before the upload, so that a new entry with a default selection could be told
    // from the old one carried over.
    info.SetPhotoSelection(kFolder, {"/p/one.jpg", ""}, false);

    // This form takes the local path and the remote file. It swaps the key /p/one.jpg for one.jpg
    // with its id and sets the status to in the cloud.
    EXPECT_TRUE(info.SetPhotoStatus(kFolder, "/p/one.jpg", {"one.jpg", "id1"}));
    bool selected = true;
    int status = -1;
    ASSERT_TRUE(info.GetPhotoSelection(kFolder, {"one.jpg", ""}, selected));
    ASSERT_TRUE(info.GetPhotoStatus(kFolder, {"one.jpg", ""}, status));
    EXPECT_FALSE(selected);
    EXPECT_EQ(status, PhotoInfo::kInCloud);
    EXPECT_FALSE(info.HasCloudFolder({"x", ""}));

    // three.jpg is already there, and THREE.jpg is the same key. Re-keying would overwrite that
    // photo, so the call is refused and the local entry stays.
    EXPECT_FALSE(info.SetPhotoStatus(kFolder, "/p/two.jpg", {"THREE.jpg", "9"})) << "that name is in the folder";
    EXPECT_FALSE(info.SetPhotoStatus(kFolder, "/p/TWO.jpg", {"two.jpg", "2"})) << "the path is matched exactly";
    // two.jpg was named in both refused calls and is still there under its path, still local.
    EXPECT_EQ(info.PhotosInFolder(kFolder, PhotoInfo::kLocal).keys(), (QList<SCloudFile>{{"/p/two.jpg", ""}}));
}

// Covers moving a folder's photos to another key, with either folder missing, both being the same
// one, or the target already filled.
TEST(CloudFolderPhotoInfoTest, FoldersMoveAndNamedRemovalNeedsTheExactCase)
{
    CloudFolderPhotoInfo info;
    info.AddBatchPhotoInfo({"new", ""}, {{"a.jpg", ""}, {"b.jpg", ""}, {"c.jpg", ""}, {"d.jpg", ""}},
                           PhotoInfo::kLocal);
    info.AddBatchPhotoInfo({"present", "p"}, {{"z.jpg", "z"}}, PhotoInfo::kInCloud);

    // With no source but an existing target the move fails and leaves the target's photo alone, as
    // the next line checks.
    EXPECT_FALSE(info.UpdateCloudFolder(SCloudFile("absent", ""), SCloudFile("present", "")));
    EXPECT_EQ(info.PhotosInFolder({"present", ""}, PhotoInfo::kAnyStatus).size(), 1);
    // When neither folder is known the move succeeds and makes the target, empty.
    EXPECT_TRUE(info.UpdateCloudFolder(QStringLiteral("gone"), QStringLiteral("made")));
    EXPECT_TRUE(info.HasCloudFolder({"made", ""}));
    // Old and new name are the same key here. A move that inserts first and then removes the old
    // key would lose the four photos.
    EXPECT_TRUE(info.UpdateCloudFolder(SCloudFile("new", ""), SCloudFile("NEW", "id")));
    EXPECT_EQ(info.PhotosInFolder({"new", ""}, PhotoInfo::kAnyStatus).size(), 4);

    // This form takes plain names and compares them exactly. "B.jpg" does not match b.jpg, so the
    // result is false and b.jpg stays while the other three go.
    EXPECT_FALSE(info.RemovePhotos({"new", ""}, QStringList{"a.jpg", "B.jpg", "c.jpg", "d.jpg"}));
    EXPECT_EQ(info.PhotosInFolder({"new", ""}, PhotoInfo::kAnyStatus).keys(), (QList<SCloudFile>{{"b.jpg", ""}}));
    EXPECT_TRUE(info.UpdateCloudFolder(SCloudFile("new", ""), SCloudFile("present", "p")));
    EXPECT_EQ(info.PhotosInFolder({"present", ""}, PhotoInfo::kAnyStatus).keys(), (QList<SCloudFile>{{"b.jpg", ""}}))
        << "moving onto a present folder replaces its photos";
    // The move before took the old key away, so there is nothing left to remove.
    EXPECT_FALSE(info.RemoveCloudFolder({"new", ""}));
    EXPECT_TRUE(info.RemoveCloudFolder({"present", ""}));
}

// A drive whose listings the test writes.
class ScriptedStore : public ICloudFolderStore {
public:
    bool IsLoggedIn() override { return true; }
    std::vector<FileInfo> ListFolder(const QString& folderId) override
    {
        // Counted atomically, because the page lists folders in the background while the test
        // reads the count from its own thread.
        ++listCalls;
        // An id without a script gives an empty listing, and value() does not add it to the map.
        // The scripts are filled in before a listing starts, as the map itself has no lock.
        return listings.value(folderId);
    }
    QImage FolderPreview(const QString&, const QStringList&) override { return QImage(); }
    bool CreateFolder(const QString&, QString&) override { return false; }

    QMap<QString, std::vector<FileInfo>> listings;
    std::atomic<int> listCalls{0};
};

// The defaults describe a harmless small file, so a test names just what is special about its
// item.
FileInfo Item(const QString& name, const QString& id, qint64 size = 10, bool folder = false)
{
    FileInfo item;
    item.name = name;
    item.id = id;
    item.size = size;
    item.isFolder = folder;
    return item;
}

// Every refused row breaks a single rule and is otherwise well formed, so a rule that stops
// working fails on its own row. The first row guards against refusing too much.
TEST(CloudFolderStoreTest, HostileItemsAreRefusedWithTheirReason)
{
    struct Case {
        FileInfo item;
        bool refused;
    };
    const QList<Case> cases = {
        {Item("IMG_0001.JPG", "abc-1"), false},
        {Item("", "id"), true},
        {Item("..", "id"), true},
        {Item("../../.bashrc.jpg", "id"), true},
        {Item("a\\b.jpg", "id"), true},
        {Item(QString(300, QLatin1Char('x')) + ".jpg", "id"), true},
        {Item(QStringLiteral("bell\a.jpg"), "id"), true},
        {Item("ok.jpg", ""), true},
        {Item("ok.jpg", "two words"), true},
        {Item("ok.jpg", QString(400, QLatin1Char('i'))), true},
        {Item("ok.jpg", "id", -1), true},
    };
    // An empty reason means that the item is accepted. The name is cut to 40 characters for the
    // message, as the longest one has 304.
    for (const Case& c : cases)
        EXPECT_EQ(!RefusalOfCloudItem(c.item).isEmpty(), c.refused) << c.item.name.left(40).toStdString();
}

// Checks what a listing keeps, what it passes over in silence and what it reports as refused; only
// the last is meant for the user's eyes.
TEST(CloudFolderStoreTest, ListingsKeepTheServersOrderAndRefuseDuplicates)
{
    ScriptedStore store;
    store.listings.insert("f", {Item("b.jpg", "1", 100), Item("A.jpg", "2"), Item("notes.txt", "3"), Item("B.JPG", "4"),
                                Item("sub", "5", 0, true), Item("../x.jpeg", "6"), Item("c.JPEG", "7", 5),
                                // an earlier model's texture, no photo of the project
                                Item("tex_0.jpg", "8")});
    store.listings.insert(
        "", {Item("Zeta", "z", 0, true), Item("photo.jpg", "p"), Item("alpha", "a", 0, true), Item("", "e", 0, true)});

    // Of the eight items three are kept. B.JPG repeats b.jpg and ../x.jpeg has a path in its name,
    // so these two are refused. The text file, the subfolder and tex_0.jpg are left out without a
    // reason given.
    const CloudFolderListing photos = ListFolderPhotos(store, "f", {"jpg", "jpeg"});
    EXPECT_EQ(photos.entries, (QList<SCloudFile>{{"b.jpg", "1"}, {"A.jpg", "2"}, {"c.JPEG", "7"}}));
    EXPECT_EQ(photos.refused.size(), 2) << photos.refused.join("; ").toStdString();
    // B.JPG came later with a size of 10. The size is still 100, so a refused duplicate does not
    // touch the record of the first.
    EXPECT_EQ(photos.sizes.value("b.jpg"), 100);
    EXPECT_TRUE(ListFolderPhotos(store, QString(), {"jpg"}).entries.isEmpty()) << "no id, no folder";

    const CloudFolderListing folders = ListCloudFolders(store);
    // Neither sorted nor mixed with files: photo.jpg is passed over, and the nameless folder is
    // the one refusal.
    EXPECT_EQ(folders.entries, (QList<SCloudFile>{{"Zeta", "z"}, {"alpha", "a"}}));
    EXPECT_EQ(folders.refused.size(), 1);

    // One item more than the limit. The listing is dropped whole, with a single reason, instead of
    // being cut off at the limit.
    store.listings.insert("huge", std::vector<FileInfo>(size_t(kMaxListedCloudItems) + 1, Item("x.jpg", "x")));
    const CloudFolderListing huge = ListFolderPhotos(store, "huge", {"jpg"});
    EXPECT_TRUE(huge.entries.isEmpty());
    EXPECT_EQ(huge.refused.size(), 1);
}

// Name without letter case and size in bytes together decide whether a local photo is already on
// the drive. The three photos take the three ways this can end.
TEST(CloudFolderStoreTest, LocalPhotosAnEarlierRunSentAreNotSentAgain)
{
    QTemporaryDir dir;
    const QStringList local = WritePhotoSet(QDir(dir.path()), 3, QSize(64, 48));
    ASSERT_EQ(local.size(), 3);
    CloudFolderListing cloud;
    cloud.entries = {{"PHOTO_00.jpg", "c0"}, {"photo_01.jpg", "c1"}, {"elsewhere.jpg", "c9"}};
    // Sizes are entered under the lower-case name, although the entry is written PHOTO_00.jpg;
    // this is how the listing itself keys them.
    cloud.sizes.insert("photo_00.jpg", QFileInfo(local[0]).size());
    // One byte more than the local file: the same name but another photo. It is neither sent nor
    // recorded as local, and comes back in clashes.
    cloud.sizes.insert("photo_01.jpg", QFileInfo(local[1]).size() + 1);
    cloud.sizes.insert("elsewhere.jpg", 7);

    CloudFolderPhotoInfo info;
    QStringList clashes;
    const QStringList toUpload = MergeFolderPhotos(info, kFolder, cloud, local, clashes);
    EXPECT_EQ(toUpload, QStringList{local[2]});
    EXPECT_EQ(clashes, QStringList{local[1]}) << "same name, other photo";
    // The three are the drive's own entries, elsewhere.jpg among them; the clash does not push the
    // cloud photo out.
    EXPECT_EQ(info.PhotosInFolder(kFolder, PhotoInfo::kInCloud).size(), 3);
    EXPECT_EQ(info.PhotosInFolder(kFolder, PhotoInfo::kLocal).keys(), (QList<SCloudFile>{{local[2], ""}}));
}

// The wished name is used if it is free, otherwise with the first free number from 2 on. The taken
// names are given in lower case, as a listing's subfolders are.
TEST(CloudFolderStoreTest, ASecondModelFromAFolderGetsAFreeName)
{
    EXPECT_EQ(FreeModelName("Bench", {}), QStringLiteral("Bench"));
    EXPECT_EQ(FreeModelName("Bench", {"bench"}), QStringLiteral("Bench 2"));
    // Bench, Bench 2 and Bench 3 are taken, so the count goes on to 4.
    EXPECT_EQ(FreeModelName("Bench", {"bench", "bench 2", "bench 3"}), QStringLiteral("Bench 4"));

    ScriptedStore store;
    store.listings.insert("f", {Item("a.jpg", "1"), Item("Bench", "m", 0, true), Item("..", "x", 0, true)});
    // The folder comes back as "bench", ready to be handed to FreeModelName. The ".." item is
    // refused and does not count as a taken name.
    EXPECT_EQ(ListFolderPhotos(store, "f", {"jpg"}).subfolders, QSet<QString>{"bench"});
}

// An upload task that reports its progress as the test says.
class ReportingUpload : public Kvl::Services::UploadTask {
public:
    // Made without the usual argument; the tests never run this task. The using line below makes
    // the protected progress call open to them.
    ReportingUpload() : UploadTask(nullptr) {}
    using ITask::SetProgressTextAndValue;
};

// An upload whose run the test reports by hand: its progress through the
// task's own signals, its end through the task manager.
struct HandReportedUpload {
    // A default future already counts as finished. Reporting the start makes this one count as
    // running until the test ends it.
    HandReportedUpload() : upload(QSharedPointer<ReportingUpload>::create()) { run.reportStarted(); }
    QSharedPointer<ReportingUpload> upload;
    // What the manager's start returned.
    QFutureInterface<QVariant> run;
};

// A task manager that only announces ends.
class AnnouncingManager : public Kvl::Services::ITaskManager {
public:
    // The empty answers are enough, since the tests hand Follow a start function of their own and
    // use this manager just for its TaskFinished signal.
    QFuture<QVariant> RunTaskGroup(QSharedPointer<Kvl::Services::SequentialTaskGroup>) override { return {}; }
    QFuture<QVariant> RunTask(QSharedPointer<Kvl::Services::ITask>) override { return {}; }
    int GetRunningTaskCount() override { return 0; }
    QList<QSharedPointer<Kvl::Services::ITask>> GetRunningTasks() override { return {}; }
    QSharedPointer<Kvl::Services::ITask> GetTaskBySceneData(std::shared_ptr<Kvl::Data::ISceneData>) override
    {
        return {};
    }
    QSharedPointer<Kvl::Services::ITask> GetTaskBySceneId(const QString&) override { return {}; }
    void RequestSyncStates() override {}
    void CancelSyncStates() override {}
    void BeginSyncStates() override {}
    void EndSyncStates() override {}
    bool Initialize() override { return true; }
};

// Follows an upload from start to end into a folder that has no id yet. Each file report has to
// re-key one local photo, and the first one also teaches the follower the folder's id.
TEST(CloudUploadFollowerTest, TheFirstUploadIntoANewFolderReKeysItsPhotos)
{
    CloudFolderPhotoInfo info;
    const SCloudFile folder("new project", "");
    info.AddBatchPhotoInfo(folder, {{"/p/a.jpg", ""}, {"/p/b.jpg", ""}}, PhotoInfo::kLocal);
    CloudUploadFollower follower(info);
    follower.SetCurrentFolder(folder);
    QSignalSpy busy(&follower, &CloudUploadFollower::UploadBusyChanged);
    QSignalSpy finished(&follower, &CloudUploadFollower::UploadFinished);
    QSignalSpy details(&follower, &CloudUploadFollower::SetUploadProgressDetails);
    QSignalSpy total(&follower, &CloudUploadFollower::UploadProgress);
    AnnouncingManager manager;
    HandReportedUpload run;
    // The follower starts the upload through this function and gets the future that the test
    // controls. Busy is reported before Follow returns, as the check right after it needs.
    follower.Follow(run.upload, folder, &manager, [&run]() { return run.run.future(); });
    ASSERT_EQ(busy.size(), 1);
    EXPECT_TRUE(busy.at(0).at(0).toBool());
    ASSERT_TRUE(follower.CloudFolders().isEmpty()) << "no listing yet: the folder is known from the upload";

    // The last field gives a path and its percentage for each file, parted by "|". The test reads
    // 100 for a.jpg and a count of two files back from it; the 40 passed beside the text is the
    // total.
    run.upload->SetProgressTextAndValue(QStringLiteral("Uploading;;50;;1;;2;;40;;100;;/p/a.jpg,100|/p/b.jpg,0"), 40);
    run.upload->SetLocalAndRemoteFileMap("/p/a.jpg", "a.jpg", "ida", "folder-id");
    // Waits for the progress and the re-keying, as either report may arrive after the call that
    // sent it.
    ASSERT_TRUE(WaitFor([&]() { return !details.isEmpty() && info.PhotosInFolder(folder, 0).size() == 1; }));
    const auto shown = details.last().at(0).value<Kvl::Services::UploadTask::ProgressDetails>();
    EXPECT_EQ(shown.filePercents.value("/p/a.jpg"), 100);
    EXPECT_EQ(shown.fileCount, 2);
    ASSERT_FALSE(total.isEmpty());
    EXPECT_EQ(total.last().at(0).toInt(), 40);
    EXPECT_EQ(follower.FolderNameById("folder-id"), folder.name) << "the id is learnt from the report";

    // Another task's end does not end this upload's reports.
    emit manager.TaskFinished(QSharedPointer<Kvl::Services::UploadTask>::create(nullptr));
    // Sent after a stranger's TaskFinished. If the follower took that as its own end, b.jpg would
    // stay local and the wait would fail.
    run.upload->SetLocalAndRemoteFileMap("/p/b.jpg", "b.jpg", "idb", "folder-id");
    ASSERT_TRUE(WaitFor([&]() { return info.PhotosInFolder(folder, 0).size() == 2; }));
    EXPECT_TRUE(info.PhotosInFolder(folder, PhotoInfo::kLocal).isEmpty());

    // A text the upload's format does not read still reaches the page.
    const int shownBefore = details.size();
    // Called directly, so the details are there when it returns and no wait is needed.
    follower.OnProgressTextChanged(QStringLiteral("Waiting for the network"));
    ASSERT_EQ(details.size(), shownBefore + 1);
    EXPECT_EQ(details.last().at(0).value<Kvl::Services::UploadTask::ProgressDetails>().description,
              QStringLiteral("Waiting for the network"));

    // The future is still running at this point; the manager's announcement for this very task is
    // enough to end the upload.
    emit manager.TaskFinished(run.upload);
    ASSERT_TRUE(WaitFor([&]() { return finished.size() == 1; }));
    // The second argument says whether the upload succeeded; the third, used in the next test, is
    // its message.
    EXPECT_TRUE(finished.at(0).at(1).toBool());
    EXPECT_FALSE(busy.last().at(0).toBool());
    EXPECT_EQ(follower.UploadCount(), 0);
}

// The upload goes to a folder the page does not show, and is then cancelled. Its photos are
// re-keyed while it runs, but the page's busy state is never touched, and reports after the end
// change nothing.
TEST(CloudUploadFollowerTest, ReportsAfterTheUploadsEndAndOtherFoldersAreLeftAlone)
{
    CloudFolderPhotoInfo info;
    const SCloudFile shown("shown", "s");
    const SCloudFile other("other", "o");
    info.AddBatchPhotoInfo(other, {{"/p/a.jpg", ""}, {"/p/b.jpg", ""}}, PhotoInfo::kLocal);
    CloudUploadFollower follower(info);
    follower.SetCurrentFolder(shown);
    follower.SetCloudFolders({shown, other});
    QSignalSpy busy(&follower, &CloudUploadFollower::UploadBusyChanged);
    QSignalSpy finished(&follower, &CloudUploadFollower::UploadFinished);
    AnnouncingManager manager;
    HandReportedUpload run;
    // The sources let the follower tell how many photos are missing at the end: two given, one
    // reported as sent, one left.
    run.upload->AddSourceUrls({"/p/a.jpg", "/p/b.jpg"});
    follower.Follow(run.upload, other, &manager, [&run]() { return run.run.future(); });
    EXPECT_TRUE(busy.isEmpty()) << "the page shows another folder";

    run.upload->SetLocalAndRemoteFileMap("/p/a.jpg", "a.jpg", "ida", "o");
    ASSERT_TRUE(WaitFor([&]() { return info.PhotosInFolder(other, 0).size() == 1; }));
    // Cancelled, as the dashboard cancels a task, and ended by the manager.
    run.upload->GetFuture().cancel();
    emit manager.TaskFinished(run.upload);
    // Both late reports would have an effect if the follower still listened: b.jpg would be
    // re-keyed, and progress would be passed on.
    run.upload->SetLocalAndRemoteFileMap("/p/b.jpg", "b.jpg", "idb", "o");
    run.upload->SetProgressTextAndValue(QStringLiteral("late"), 90);
    Settle();
    EXPECT_EQ(info.PhotosInFolder(other, PhotoInfo::kLocal).size(), 1) << "ended: no more re-keying";
    ASSERT_TRUE(WaitFor([&]() { return finished.size() == 1; }));
    // Cancelling counts as a failed upload, even though one photo has arrived.
    EXPECT_FALSE(finished.at(0).at(1).toBool());
    EXPECT_TRUE(finished.at(0).at(2).toString().contains(QLatin1String("photos left to upload: 1")))
        << finished.at(0).at(2).toString().toStdString();
    EXPECT_TRUE(busy.isEmpty());
}

// Installs a drive and an answer of the photo source for the test's life.
struct ChosenSource {
    // Store and asker are global to the process, so they are taken back in the destructor, also
    // when a failed ASSERT leaves the test early.
    ChosenSource(std::shared_ptr<ICloudFolderStore> store, bool answered, SCloudFile folder)
    {
        SetCloudFolderStore(std::move(store));
        // The answer is captured by value, because the function is called long after the
        // constructor's arguments are gone.
        MainState::SetPhotoSourceAsker([answered, folder](QWidget*, SCloudFile& chosen) {
            chosen = folder;
            return answered;
        });
    }
    ~ChosenSource()
    {
        MainState::SetPhotoSourceAsker({});
        SetCloudFolderStore(nullptr);
    }
};

// Asks for the photo source three times with a new state each: a cloud folder, the local drive,
// and a closed question.
TEST(MainStatePhotoSourceTest, ACloudFolderChosenBecomesTheProjectsWithItsPhotos)
{
    auto store = std::make_shared<ScriptedStore>();
    // Only what the page takes from disk is a photo of the folder: .jpg in any case.
    store->listings.insert("bench", {Item("one.jpg", "1"), Item("two.jpg", "2"), Item("../three.jpg", "3"),
                                     Item("four.jpeg", "4"), Item("FIVE.JPG", "5")});
    const SCloudFile bench("Bench", "bench");
    // The third field is what SelectProjectFolder returns. It is true for a cloud folder and for a
    // closed question alike, so the return value cannot tell them apart; the current folder does.
    struct Case {
        bool answered;
        SCloudFile chosen;
        bool existingOrClosed;
        int photos;
    };
    // The folder gives 3 photos: one.jpg, two.jpg and FIVE.JPG. The .jpeg file is not taken and
    // ../three.jpg is refused.
    const QList<Case> cases = {
        {true, bench, true, 3},
        {true, SCloudFile(), false, 0}, // the local drive
        {false, bench, true, 0},        // closed
    };
    for (const Case& c : cases) {
        MainState state(nullptr);
        StartProject(state, true);
        // Installed after the project has started, and for this round alone, so the answer serves
        // the SelectProjectFolder call below.
        ChosenSource source(store, c.answered, c.chosen);
        const SCloudFile before = state.CurrentFolder();
        QSignalSpy listed(&state, &MainState::FolderPhotosListed);
        EXPECT_EQ(state.SelectProjectFolder(), c.existingOrClosed);
        state.WaitForFolderPhotos();
        Settle();
        if (!c.answered) {
            EXPECT_EQ(state.CurrentFolder(), before) << "a closed question changes nothing";
            continue;
        }
        if (c.chosen.id.isEmpty()) {
            EXPECT_TRUE(state.IsNewProject());
            EXPECT_TRUE(state.CurrentFolder().id.isEmpty()) << "a new folder, made by the first upload";
            EXPECT_NE(state.CurrentFolder().name, before.name) << "every new project has a fresh name";
            EXPECT_EQ(state.ProjectName(), state.CurrentFolder().name);
            continue;
        }
        EXPECT_FALSE(state.IsNewProject());
        EXPECT_EQ(state.CurrentFolder(), bench);
        EXPECT_EQ(state.ProjectName(), bench.name);
        // One signal for the whole listing, whose argument holds the refusals and not the photos.
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed.at(0).at(0).toStringList().size(), 1) << "the path-like name is refused";
        EXPECT_EQ(state.PhotoBookkeeping().PhotosInFolder(bench, PhotoInfo::kInCloud).size(), c.photos);
    }
}

// Tells a folder shown again from a folder chosen anew, by the number of listings and by whether
// an unticked photo stays unticked.
TEST(MainStatePhotoSourceTest, TheFolderAlreadyCurrentIsNotListedAgainAndAnotherIsBuiltAfresh)
{
    auto store = std::make_shared<ScriptedStore>();
    store->listings.insert("bench", {Item("one.jpg", "1"), Item("two.jpg", "2")});
    store->listings.insert("shed", {Item("roof.jpg", "r")});
    const SCloudFile bench("Bench", "bench");
    const SCloudFile shed("Shed", "shed");
    SetCloudFolderStore(store);
    MainState state(nullptr);
    StartProject(state, true);
    EXPECT_TRUE(state.ChooseCloudFolder(bench));
    state.WaitForFolderPhotos();
    Settle();
    ASSERT_EQ(store->listCalls, 1);
    // Leaves one of two photos chosen. This mark shows below whether the folder was built again:
    // the count is 1 if it was kept and 2 if it was listed afresh.
    state.SetPhotoSelected(QStringLiteral("one.jpg"), false);

    EXPECT_TRUE(state.ChooseCloudFolder(bench));
    state.WaitForFolderPhotos();
    Settle();
    EXPECT_EQ(store->listCalls, 1) << "the current folder is only shown again";
    EXPECT_EQ(state.ChosenPhotoCount(), 1) << "with the user's ticks";

    EXPECT_TRUE(state.ChooseCloudFolder(shed));
    state.WaitForFolderPhotos();
    Settle();
    EXPECT_EQ(state.PhotoBookkeeping().PhotosInFolder(shed, PhotoInfo::kAnyStatus).size(), 1)
        << "the earlier folder's photos stay with it";
    // This is roof.jpg alone; the photos of Bench stay in the bookkeeping but do not count for the
    // current folder.
    EXPECT_EQ(state.ChosenPhotoCount(), 1);
    EXPECT_TRUE(state.ChooseCloudFolder(bench));
    state.WaitForFolderPhotos();
    Settle();
    // One listing for the first choice of Bench, none for the repeat, one for Shed and one for the
    // return to Bench.
    EXPECT_EQ(store->listCalls, 3);
    EXPECT_EQ(state.ChosenPhotoCount(), 2) << "a folder chosen anew is listed afresh";
    EXPECT_EQ(state.PhotoBookkeeping().PhotosInFolder(bench, PhotoInfo::kInCloud).size(), 2);
    SetCloudFolderStore(nullptr);
}

TEST(MainStatePhotoSourceTest, ALocalPageNeverAsksWhereThePhotosComeFrom)
{
    QPointer<QWidget> view;
    QString error;
    bool asked = false;
    // Holds a reference to a local variable, so it has to be taken out again before the test ends.
    MainState::SetPhotoSourceAsker([&asked](QWidget*, SCloudFile&) {
        asked = true;
        return false;
    });
    auto* local = new LocalCreateViewController();
    ASSERT_TRUE(InitializeCreatePage(*local, view, error)) << error.toStdString();
    auto* localState = qobject_cast<MainState*>(local->GetCurrentState());
    ASSERT_NE(localState, nullptr);
    // False starts a local project; the cloud page's test passes true here and gets the question.
    localState->Start(QVariant(false));
    EXPECT_FALSE(asked);
    EXPECT_TRUE(localState->IsStarted());
    EXPECT_TRUE(localState->IsNewProject());
    MainState::SetPhotoSourceAsker({});
    delete view.data();
}

// The user's ticks on a folder's photos are work the page would lose.
TEST(MainStatePhotoSourceTest, AFolderWithEveryPhotoTickedIsLeftWithoutAQuestionAndOneUntickedAsks)
{
    auto store = std::make_shared<ScriptedStore>();
    store->listings.insert("bench", {Item("one.jpg", "1"), Item("two.jpg", "2")});
    SetCloudFolderStore(store);
    MessageRecorder recorder;
    // The answer to any question is No, so CanLeave comes back false exactly when it asked.
    recorder.answer = Kvl::UiToolkit::EDialogResult_No;
    auto* controller = new CloudCreateViewController();
    QPointer<QWidget> view;
    QString error;
    ASSERT_TRUE(OpenCreatePage(*controller, view, true, error)) << error.toStdString();
    auto* state = qobject_cast<MainState*>(controller->GetCurrentState());
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->ChooseCloudFolder(SCloudFile("Bench", "bench")));
    state->WaitForFolderPhotos();
    Settle();
    // A listed folder starts with every photo ticked, which is the state that may be left without
    // asking.
    ASSERT_EQ(state->ChosenPhotoCount(), 2);
    EXPECT_TRUE(state->CanLeave());
    EXPECT_TRUE(recorder.messages.isEmpty());

    // One unticked photo is enough to make the question appear, though nothing was added or
    // uploaded.
    state->SetPhotoSelected(QStringLiteral("two.jpg"), false);
    EXPECT_FALSE(state->CanLeave());
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("Cancel this project?"));
    delete view.data();
    SetCloudFolderStore(nullptr);
}

// An upload's end may have made a folder: the state lists the drive's
// top-level folders anew, and only folders, so that later reports of that
// folder's id are understood.
TEST(MainStatePhotoSourceTest, TheEndOfAnUploadListsTheDrivesFoldersAnew)
{
    auto store = std::make_shared<ScriptedStore>();
    store->listings.insert("", {Item("Bench", "bench", 0, true), Item("notes.txt", "n"), Item("Kettle", "k", 0, true)});
    ChosenSource source(store, true, SCloudFile());
    MainState state(nullptr);
    AnnouncingManager manager;
    HandReportedUpload run;
    // The folder is followed by name without an id, as for a folder that the upload itself makes;
    // the id has to come from the listing at the end.
    state.Uploads().Follow(run.upload, SCloudFile("Kettle", ""), &manager, [&run]() { return run.run.future(); });
    // Following alone asks the drive for nothing, so the one call counted below is caused by the
    // end of the upload.
    EXPECT_EQ(store->listCalls, 0);

    emit manager.TaskFinished(run.upload);
    state.WaitForCloudFolderList();
    EXPECT_EQ(store->listCalls, 1);
    // The text file is left out and the server's order kept. Kettle now has its id, which the next
    // line looks up.
    EXPECT_EQ(state.Uploads().CloudFolders(), (QList<SCloudFile>{{"Bench", "bench"}, {"Kettle", "k"}}));
    EXPECT_EQ(state.Uploads().FolderNameById("k"), QStringLiteral("Kettle"));

    // Another task's end lists nothing.
    emit manager.TaskFinished(QSharedPointer<Kvl::Services::UploadTask>::create(nullptr));
    state.WaitForCloudFolderList();
    EXPECT_EQ(store->listCalls, 1);
    // Ends the future that was started by hand and lets its reports be handled while the state and
    // the follower still exist.
    run.run.reportFinished();
    Settle();
}

} // namespace
} // namespace Kvl::AppCreate::Testing
