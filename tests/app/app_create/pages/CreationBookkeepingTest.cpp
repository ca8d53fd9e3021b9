// The creation page's bookkeeping on its own: the folder's listing and the
// drive's folder list go to a worker and come back on the GUI thread (or at
// once to a wait), a listing of a folder the project left is dropped, none
// reaches a record that is gone; the overwrite marks belong to their folder;
// a new folder learns its id from the uploads; only the local run handed
// over ends it, once.
#include "../CreateTestSupport.h"

#include <app_create/cloud/CloudFolderPhotoInfo.h>
#include <app_create/cloud/CloudFolderStore.h>
#include <app_create/cloud/CloudUploadFollower.h>
#include <app_create/pages/CreationBookkeeping.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/UploadTask.h>

#include <gtest/gtest.h>

#include <QSemaphore>

#include <atomic>
#include <memory>

namespace Kvl::AppCreate::Testing {
namespace {

using Kvl::Services::FileInfo;
using Kvl::Services::SCloudFile;

FileInfo Item(const QString& name, const QString& id, bool folder = false)
{
    FileInfo item;
    item.name = name;
    item.id = id;
    item.size = 10;
    item.isFolder = folder;
    return item;
}

// A drive whose listings wait, when gated, until the test lets each go.
class GatedStore : public ICloudFolderStore {
public:
    bool IsLoggedIn() override { return true; }
    std::vector<FileInfo> ListFolder(const QString& folderId) override
    {
        ++calls;
        if (gated)
            gate.acquire();
        return listings.value(folderId);
    }
    QImage FolderPreview(const QString&, const QStringList&) override { return QImage(); }
    bool CreateFolder(const QString&, QString&) override { return false; }

    QMap<QString, std::vector<FileInfo>> listings;
    std::atomic<bool> gated{false};
    std::atomic<int> calls{0};
    QSemaphore gate;
};

std::shared_ptr<GatedStore> DriveWithBench()
{
    auto store = std::make_shared<GatedStore>();
    store->listings.insert("", {Item("Bench", "bench", true), Item("notes.txt", "n"), Item("Kettle", "k", true)});
    store->listings.insert("bench", {Item("a.jpg", "1"), Item("b.JPG", "2"), Item("c.png", "3")});
    return store;
}

TEST(CreationBookkeepingTest, AFolderListingComesBackOnTheGuiThreadOrAtOnceToAWait)
{
    struct Case {
        const char* name;
        bool wait;
    };
    for (const Case& c : {Case{"delivered by the hop", false}, Case{"taken by a wait", true}}) {
        SCOPED_TRACE(c.name);
        const auto store = DriveWithBench();
        CreationBookkeeping jobs;
        QList<CloudFolderListing> listed;
        QObject::connect(&jobs, &CreationBookkeeping::FolderListed,
                         [&listed](const CloudFolderListing& listing) { listed.append(listing); });
        jobs.SetCurrentFolder(SCloudFile("Bench", "bench"), false);
        jobs.ListFolderPhotos(store, {"jpg"});
        EXPECT_TRUE(jobs.IsListingFolderPhotos());
        if (c.wait) {
            jobs.WaitForFolderPhotos();
            EXPECT_EQ(listed.size(), 1) << "handed over inside the wait";
        } else {
            ASSERT_TRUE(WaitFor([&]() { return listed.size() == 1; }));
        }
        EXPECT_FALSE(jobs.IsListingFolderPhotos());
        EXPECT_EQ(listed.at(0).entries.size(), 2) << "only the photos of the formats asked for";
        EXPECT_EQ(jobs.FolderListing().entries.size(), 2);
        // The hop's own delivery finds the listing taken.
        Settle();
        EXPECT_EQ(listed.size(), 1);
        jobs.ForgetFolderListing();
        EXPECT_TRUE(jobs.FolderListing().entries.isEmpty());
    }
}

TEST(CreationBookkeepingTest, AListingOfAFolderTheProjectLeftIsDroppedAndNoneReachesARecordThatIsGone)
{
    const auto store = DriveWithBench();
    store->gated = true;
    CreationBookkeeping jobs;
    int listed = 0;
    QObject::connect(&jobs, &CreationBookkeeping::FolderListed, [&listed]() { ++listed; });
    jobs.SetCurrentFolder(SCloudFile("Bench", "bench"), false);
    jobs.ListFolderPhotos(store, {"jpg"});
    jobs.SetCurrentFolder(SCloudFile("Kettle", "k"), false);
    store->gate.release();
    jobs.WaitForFolderPhotos();
    Settle();
    EXPECT_EQ(listed, 0);
    EXPECT_TRUE(jobs.FolderListing().entries.isEmpty());
    EXPECT_FALSE(jobs.IsListingFolderPhotos());

    // A folder without an id is not in the cloud: nothing is listed.
    const int before = store->calls;
    jobs.SetCurrentFolder(SCloudFile("New project", QString()), true);
    jobs.ListFolderPhotos(store, {"jpg"});
    EXPECT_FALSE(jobs.IsListingFolderPhotos());
    EXPECT_EQ(store->calls, before);

    // The record goes while its listings run: it waits for their workers,
    // and their deliveries find nobody.
    store->gated = false;
    auto gone = std::make_unique<CreationBookkeeping>();
    int reached = 0;
    QObject::connect(gone.get(), &CreationBookkeeping::FolderListed, [&reached]() { ++reached; });
    gone->SetCurrentFolder(SCloudFile("Bench", "bench"), false);
    gone->ListFolderPhotos(store, {"jpg"});
    gone->ListCloudFolders(store);
    gone.reset();
    Settle();
    EXPECT_EQ(reached, 0);
}

TEST(CreationBookkeepingTest, TheDrivesFolderListReachesTheUploadsAndANewFolderLearnsItsIdFromThem)
{
    const auto store = DriveWithBench();
    CreationBookkeeping jobs;
    jobs.SetCurrentFolder(SCloudFile("Kettle", QString()), true);
    EXPECT_TRUE(jobs.IsNewFolder());
    EXPECT_FALSE(jobs.TakeFolderIdFromUploads()) << "no list yet";

    jobs.ListCloudFolders(store);
    ASSERT_TRUE(WaitFor([&]() { return jobs.Uploads().CloudFolders().size() == 2; }));
    EXPECT_EQ(jobs.Uploads().CloudFolders(), (QList<SCloudFile>{{"Bench", "bench"}, {"Kettle", "k"}}));
    EXPECT_TRUE(jobs.TakeFolderIdFromUploads());
    EXPECT_EQ(jobs.CurrentFolder(), SCloudFile("Kettle", "k"));
    EXPECT_FALSE(jobs.TakeFolderIdFromUploads()) << "it has its id";

    // A newer list taken by a wait; a second wait finds nothing more.
    store->listings[""].push_back(Item("Vase", "v", true));
    jobs.ListCloudFolders(store);
    jobs.WaitForCloudFolderList();
    EXPECT_EQ(jobs.Uploads().CloudFolders().size(), 3);
    jobs.WaitForCloudFolderList();
    EXPECT_EQ(jobs.Uploads().FolderNameById("v"), QStringLiteral("Vase"));
}

TEST(CreationBookkeepingTest, OverwriteMarksBelongToTheirFolder)
{
    CreationBookkeeping jobs;
    const SCloudFile bench("Bench", "bench");
    const SCloudFile kettle("Kettle", "k");
    jobs.SetCurrentFolder(bench, false);
    jobs.MarkToBeOverwritten("a.jpg");
    EXPECT_TRUE(jobs.IsToBeOverwritten("A.JPG")) << "names ignore letter case";
    EXPECT_FALSE(jobs.IsToBeOverwritten("b.jpg"));

    jobs.SetCurrentFolder(kettle, false);
    EXPECT_FALSE(jobs.IsToBeOverwritten("a.jpg")) << "another folder's mark";
    jobs.MarkToBeOverwritten("b.jpg");
    jobs.SetCurrentFolder(bench, false);
    EXPECT_FALSE(jobs.IsToBeOverwritten("a.jpg")) << "a mark in another folder started the marks afresh";

    jobs.SetCurrentFolder(kettle, false);
    EXPECT_TRUE(jobs.IsToBeOverwritten("b.jpg"));
    jobs.UnmarkToBeOverwritten("B.jpg");
    EXPECT_FALSE(jobs.IsToBeOverwritten("b.jpg"));

    EXPECT_FALSE(jobs.IsReplacing());
    jobs.SetReplacing(true);
    EXPECT_TRUE(jobs.IsReplacing());
}

// What a hand-over sends: the chosen local photos, apart from those that
// overwrite the folder's photos of their names, which are written into them;
// and the chosen photos already in the folder but those overwritten.
TEST(CreationBookkeepingTest, TheChosenPhotosSplitIntoUploadsReplacementsAndPhotosInTheCloud)
{
    CreationBookkeeping jobs;
    const SCloudFile bench("Bench", "bench");
    jobs.SetCurrentFolder(bench, false);
    CloudFolderPhotoInfo& photos = jobs.Photos();
    photos.AddBatchPhotoInfo(bench, {{"/p/a.jpg", ""}, {"/p/B.jpg", ""}, {"/p/c.jpg", ""}}, PhotoInfo::kLocal);
    photos.AddBatchPhotoInfo(bench, {{"b.jpg", "2"}, {"d.jpg", "4"}, {"e.jpg", "5"}}, PhotoInfo::kInCloud);
    (void)photos.SetPhotoSelection(bench, {"/p/c.jpg", ""}, false);
    (void)photos.SetPhotoSelection(bench, {"e.jpg", "5"}, false);
    jobs.MarkToBeOverwritten("b.jpg");

    EXPECT_EQ(jobs.PhotosToUpload(), QStringList{"/p/a.jpg"}) << "an unticked photo stays home";
    EXPECT_EQ(jobs.PhotosToReplace(), QStringList{"/p/B.jpg"});
    EXPECT_EQ(jobs.SelectedCloudPhotos(), QList<SCloudFile>{SCloudFile("d.jpg", "4")});

    // Another folder's marks overwrite nothing here.
    jobs.SetCurrentFolder(SCloudFile("Kettle", "k"), false);
    jobs.MarkToBeOverwritten("x.jpg");
    jobs.SetCurrentFolder(bench, false);
    EXPECT_EQ(jobs.PhotosToUpload().size(), 2);
    EXPECT_TRUE(jobs.PhotosToReplace().isEmpty());
    EXPECT_EQ(jobs.SelectedCloudPhotos().size(), 2);
}

TEST(CreationBookkeepingTest, OnlyTheLocalRunHandedOverEndsItOnceAndTheRecordKeepsTheHandOvers)
{
    CreationBookkeeping jobs;
    const QSharedPointer<Kvl::Services::ITask> run = QSharedPointer<Kvl::Services::UploadTask>::create(nullptr);
    const QSharedPointer<Kvl::Services::ITask> other = QSharedPointer<Kvl::Services::UploadTask>::create(nullptr);
    EXPECT_FALSE(jobs.EndLocalJob(run)) << "nothing handed over";
    jobs.SetLocalJob(run);
    EXPECT_FALSE(jobs.EndLocalJob(other));
    EXPECT_FALSE(jobs.EndLocalJob({}));
    EXPECT_TRUE(jobs.EndLocalJob(run));
    EXPECT_FALSE(jobs.EndLocalJob(run)) << "once";

    EXPECT_FALSE(jobs.SubmittedGroup());
    const auto group = QSharedPointer<Kvl::Services::SequentialTaskGroup>::create();
    jobs.SetSubmittedGroup(group);
    EXPECT_EQ(jobs.SubmittedGroup(), group);
    jobs.SetSubmittedGroup({});
    EXPECT_FALSE(jobs.SubmittedGroup());

    jobs.SetStitchResults({{0, {SCloudFile("a.jpg", "1")}}}, {SCloudFile("b.jpg", "2")});
    EXPECT_EQ(jobs.StitchGroups().value(0).size(), 1);
    EXPECT_EQ(jobs.UnstitchedPhotos().size(), 1);
    jobs.ClearStitchResults();
    EXPECT_TRUE(jobs.StitchGroups().isEmpty());
    EXPECT_TRUE(jobs.UnstitchedPhotos().isEmpty());
}

} // namespace
} // namespace Kvl::AppCreate::Testing
