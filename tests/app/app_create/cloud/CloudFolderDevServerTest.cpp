// A cloud photo project against the development server: an existing folder
// of the user's drive chosen, its photos listed, local photos uploaded into
// it with their progress followed, photos an earlier (interrupted) run sent
// not sent again after a restart, a failed upload named with its reason and
// the project left as it was, and items of the drive that cannot be taken
// refused.
#include "../CreateDevServerFixture.h"
#include "../CreateTestSupport.h"

#include <Kvl/Platform/Connectivity.h>
#include <app_create/cloud/CloudFolderStore.h>
#include <app_create/pages/CloudCreateViewController.h>
#include <app_create/pages/CreateView.h>
#include <app_create/pages/MainState.h>
#include <app_create/photos/PhotoItemPainter.h>
#include <app_create/photos/PhotoModel.h>
#include <app_create/photos/PhotoPreview.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/UploadTask.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace Kvl::AppCreate::Testing {
namespace {

using Kvl::Services::SCloudFile;
using Kvl::Services::Test::PhotoSceneServer;

// Drives cloud photo pages through choosing photos, uploading them and ordering a mesh, then
// checks the outcome both in the page's state and on the server. MakeFolder fills a drive folder
// directly through the session, and NewPage builds a page and hands back its MainState, on which
// the tests act. Uploads and meshes end after the call that began them, so a test sets up its
// signal spies first, makes the call and then waits. A photo that has been stored moves from
// kLocal to kInCloud in the bookkeeping. The task manager is shared by all pages, so tests that
// order a mesh wait until it has no running task.
class CloudFolderDevServerTest : public CreateDevServerFixture {
protected:
    void TearDown() override
    {
        // A QPointer becomes null when its widget is deleted elsewhere, and deleting null does
        // nothing, so a view that is already gone is not deleted twice.
        for (QPointer<QWidget>& view : m_views)
            delete view.data();
    }

    // A folder of the drive holding `photos` under their file names.
    SCloudFile MakeFolder(const QString& name, const QStringList& photos)
    {
        // The id starts empty and is filled in by CreateFolder. A failure is recorded but the
        // folder is still returned, so a caller can recognise it by the empty id.
        SCloudFile folder(name, QString());
        EXPECT_TRUE(Session().CreateFolder(name, folder.id, QStringLiteral("root"), false));
        for (const QString& path : photos) {
            QString id;
            // These uploads bypass the page and its follower, so a page can learn of the photos
            // only by listing the folder. The id of the single photo is not kept.
            EXPECT_TRUE(Session().Upload(QFileInfo(path).fileName(), path, id, folder.id, QUuid(), false));
        }
        return folder;
    }

    // Returns null when the controller's current state is not a MainState, so callers assert on
    // the result before using it. The checks inside are EXPECT because ASSERT needs a function
    // that returns nothing.
    MainState* NewPage()
    {
        auto* controller = new CloudCreateViewController();
        // The view is remembered before anything can fail, so TearDown deletes it even when the
        // set-up below goes wrong.
        m_views.append(controller->getView());
        EXPECT_TRUE(controller->GetCreateView()->Initialize(nullptr));
        EXPECT_TRUE(controller->InitializeWorkflow());
        auto* state = qobject_cast<MainState*>(controller->GetCurrentState());
        if (state != nullptr)
            StartProject(*state, true);
        return state;
    }

    // Asks the server rather than the page, which makes it an independent check of the
    // bookkeeping. The names are sorted so that comparisons do not depend on the server's order.
    static QStringList CloudNames(const QString& folderId)
    {
        QStringList names;
        for (const Kvl::Services::FileInfo& item : Session().ListFolderContents(folderId, QString()))
            names << item.name;
        names.sort();
        return names;
    }

    // Pages stay alive until the test ends, so a test that opens several has them side by side.
    QList<QPointer<QWidget>> m_views;
};

// Three pages work on one folder in turn: the first sends three photos, the second sends the last
// one and orders a mesh, and the third orders a mesh with nothing to send.
TEST_F(CloudFolderDevServerTest, PhotosGoIntoTheChosenFolderAndAreNotSentAgainAfterARestart)
{
    const QStringList photos = WritePhotoSet(QDir(m_photos.path()), 6, QSize(320, 240));
    ASSERT_EQ(photos.size(), 6);
    // An earlier run sent two photos before the program ended.
    const SCloudFile folder = MakeFolder(QStringLiteral("Garden bench"), photos.mid(0, 2));
    ASSERT_FALSE(folder.id.isEmpty());
    MessageRecorder recorder;

    MainState* state = NewPage();
    ASSERT_NE(state, nullptr);
    // The spy is connected before the folder is chosen, so the signal is caught even if it comes
    // during that call.
    QSignalSpy listed(state, &MainState::FolderPhotosListed);
    state->ChooseCloudFolder(folder);
    ASSERT_TRUE(WaitFor([&]() { return listed.size() == 1; }));
    EXPECT_TRUE(listed.at(0).at(0).toStringList().isEmpty());
    EXPECT_EQ(state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kInCloud).size(), 2);
    EXPECT_EQ(state->ProjectName(), folder.name);

    // Five photos are added, of which photo_00 and photo_01 are already in the folder, leaving 5 -
    // 2 = 3 to send. The sixth is held back for the second page.
    ASSERT_TRUE(state->AddLocalPhotos(photos.mid(0, 5)));
    ASSERT_TRUE(WaitFor([state]() { return state->Step() == EWorkflowStep::eReady; }));
    EXPECT_EQ(state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kLocal).size(), 3)
        << "the two photos already in the folder are not sent again";

    QSignalSpy details(&state->Uploads(), &CloudUploadFollower::SetUploadProgressDetails);
    QSignalSpy uploaded(&state->Uploads(), &CloudUploadFollower::PhotoUploaded);
    QSignalSpy finished(&state->Uploads(), &CloudUploadFollower::UploadFinished);
    QSignalSpy busy(&state->Uploads(), &CloudUploadFollower::UploadBusyChanged);
    ASSERT_TRUE(state->UploadPhotos());
    ASSERT_TRUE(WaitFor([&]() { return finished.size() == 1; }, 60000));
    // In UploadFinished, argument 1 tells success and argument 2 carries the reason, which is
    // printed if this check fails.
    EXPECT_TRUE(finished.at(0).at(1).toBool()) << finished.at(0).at(2).toString().toStdString();
    ASSERT_FALSE(busy.isEmpty());
    // Only the first and last busy signals are fixed, true and then false; how many come between
    // them is left open.
    EXPECT_TRUE(busy.first().at(0).toBool());
    EXPECT_FALSE(busy.last().at(0).toBool());
    EXPECT_EQ(uploaded.size(), 3);
    ASSERT_FALSE(details.isEmpty());
    // The last report must cover only this upload's three photos, not the five now in the folder.
    const auto last = details.last().at(0).value<Kvl::Services::UploadTask::ProgressDetails>();
    EXPECT_EQ(last.fileCount, 3);
    EXPECT_EQ(last.filePercents.size(), 3) << "progress per photo";
    const PhotoMap inCloud = state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kInCloud);
    EXPECT_EQ(inCloud.size(), 5);
    // Both the listed and the newly uploaded photos need their cloud id, as an entry with a name
    // alone could not be tied to a file on the server.
    for (auto it = inCloud.constBegin(); it != inCloud.constEnd(); ++it)
        EXPECT_FALSE(it.key().id.isEmpty()) << it.key().name.toStdString();
    EXPECT_TRUE(state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kLocal).isEmpty());
    EXPECT_EQ(CloudNames(folder.id),
              QStringList({"photo_00.jpg", "photo_01.jpg", "photo_02.jpg", "photo_03.jpg", "photo_04.jpg"}));

    // After a restart the same project: only the sixth photo is still to send,
    // and the model is ordered from all six.
    MainState* again = NewPage();
    // The restart is played by a second page in the same process. Its state is new, so what it
    // knows of the folder has to come from the listing.
    ASSERT_NE(again, nullptr);
    again->ChooseCloudFolder(folder);
    // The listing is awaited before the photos are added, since it shows which of the six are
    // already stored.
    again->WaitForFolderPhotos();
    ASSERT_TRUE(again->AddLocalPhotos(photos));
    ASSERT_TRUE(WaitFor([again]() { return again->Step() == EWorkflowStep::eReady; }));
    const PhotoMap toSend = again->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kLocal);
    ASSERT_EQ(toSend.size(), 1);
    // A local photo is keyed by its full path, a cloud photo by its bare name, so the path is cut
    // down to the file name here.
    EXPECT_EQ(QFileInfo(toSend.firstKey().name).fileName(), QStringLiteral("photo_05.jpg"));
    ASSERT_TRUE(
        again->CreateModel(Kvl::Services::MeshCreationTask::CreationParameters::EMeshQuality_Standard, false, false))
        << (recorder.messages.isEmpty() ? std::string() : recorder.messages.last().text.toStdString());
    ASSERT_TRUE(again->SubmittedGroup());
    EXPECT_EQ(again->SubmittedGroup()->Count(), 2) << "the missing photo's upload, then the mesh";
    Kvl::Services::ITaskManager& manager = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
    // CreateModel only submits the group. The upload and the mesh run afterwards, so the results
    // are read once the manager is idle.
    ASSERT_TRUE(WaitFor([&manager]() { return manager.GetRunningTaskCount() == 0; }, 90000));
    Settle();
    // Only the .jpg names are counted, so other files that the mesh order may leave in the folder
    // do not disturb the number.
    EXPECT_EQ(CloudNames(folder.id).filter(QStringLiteral(".jpg")).size(), 6) << "each photo once";
    EXPECT_EQ(again->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kInCloud).size(), 6);
    const std::shared_ptr<Kvl::Data::ISceneData> job = again->GetController()->GetCreateView()->GetSceneData();
    ASSERT_TRUE(job && job->GetCreationParams());
    EXPECT_FALSE(job->GetCreationParams()->meshFileId.isEmpty()) << "the mesh was made";

    // Every photo in the folder: the model is ordered without an upload.
    MainState* third = NewPage();
    ASSERT_NE(third, nullptr);
    third->ChooseCloudFolder(folder);
    third->WaitForFolderPhotos();
    EXPECT_EQ(third->ProjectName(), QStringLiteral("Garden bench 2")) << "the first model has the folder's name";
    ASSERT_TRUE(
        third->CreateModel(Kvl::Services::MeshCreationTask::CreationParameters::EMeshQuality_Draft, false, false))
        << (recorder.messages.isEmpty() ? std::string() : recorder.messages.last().text.toStdString());
    ASSERT_TRUE(third->SubmittedGroup());
    // One task against the second page's two: with all six photos in the folder the upload task is
    // left out and the mesh stands alone.
    EXPECT_EQ(third->SubmittedGroup()->Count(), 1);
    ASSERT_TRUE(WaitFor([&manager]() { return manager.GetRunningTaskCount() == 0; }, 90000));
    Settle();
    const std::shared_ptr<Kvl::Data::ISceneData> scene = third->GetController()->GetCreateView()->GetSceneData();
    ASSERT_TRUE(scene && scene->GetCreationParams());
    EXPECT_EQ(scene->GetCreationParams()->folderId, folder.id);
    EXPECT_FALSE(scene->GetCreationParams()->meshFileId.isEmpty()) << "the mesh was made of the folder's photos";
}

TEST_F(CloudFolderDevServerTest, AFailedUploadNamesItsReasonAndKeepsTheUnsentPhotos)
{
    const QStringList photos = WritePhotoSet(QDir(m_photos.path()), 4, QSize(320, 240));
    ASSERT_EQ(photos.size(), 4);
    MessageRecorder recorder;
    MainState* state = NewPage();
    ASSERT_NE(state, nullptr);
    // No folder is chosen here, only a project name. The folder is read from CurrentFolder after
    // the upload has ended.
    state->SetProjectName(QStringLiteral("Broken bench"));
    ASSERT_TRUE(state->AddLocalPhotos(photos));
    ASSERT_TRUE(WaitFor([state]() { return state->Step() == EWorkflowStep::eReady; }));
    // Signed out between the choice of the photos and their upload.
    ASSERT_TRUE(Session().Logout());

    QSignalSpy finished(&state->Uploads(), &CloudUploadFollower::UploadFinished);
    QSignalSpy busy(&state->Uploads(), &CloudUploadFollower::UploadBusyChanged);
    // Being signed out does not make this call return false. The failure arrives later through
    // UploadFinished, so both the return value and the signal have to be checked.
    ASSERT_TRUE(state->UploadPhotos());
    ASSERT_TRUE(WaitFor([&]() { return finished.size() == 1; }, 60000));
    EXPECT_FALSE(finished.at(0).at(1).toBool());
    const QString reason = finished.at(0).at(2).toString();
    // The reason must give the cause as well as the number of photos left, here all 4.
    EXPECT_TRUE(reason.contains(QLatin1String("signed out")) && reason.contains(QLatin1String("to upload: 4")))
        << reason.toStdString();
    ASSERT_FALSE(busy.isEmpty());
    EXPECT_FALSE(busy.last().at(0).toBool()) << "the page is free again";
    const SCloudFile folder = state->CurrentFolder();
    // A failed upload must not move any photo: 4 stay local and none is in the cloud, so the
    // upload can be tried again.
    EXPECT_EQ(state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kLocal).size(), 4);
    EXPECT_TRUE(state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kInCloud).isEmpty());
    EXPECT_EQ(state->Photos().size(), 4) << "the project keeps every photo";
    EXPECT_FALSE(state->IsCompleted());
}

// A new photo named like one of the folder's is asked about: No leaves it
// out; Yes lists it and marks the folder's photo, which is then counted by
// neither number and not ordered, until the new one, sent, takes its place.
TEST_F(CloudFolderDevServerTest, APhotoNamedLikeOneOfTheFoldersIsSentInItsPlaceWhenTheUserSaysSo)
{
    const QStringList photos = WritePhotoSet(QDir(m_photos.path()), 4, QSize(160, 120));
    QTemporaryDir retaken;
    // Both sets are numbered from photo_00, so this one photo clashes with the folder's first. Its
    // different picture size lets the stored file size tell the two apart later.
    const QStringList replacements = WritePhotoSet(QDir(retaken.path()), 1, QSize(240, 180));
    ASSERT_EQ(photos.size(), 4);
    ASSERT_EQ(replacements.size(), 1);
    const SCloudFile folder = MakeFolder(QStringLiteral("Retaken bench"), photos);
    MessageRecorder recorder;
    MainState* state = NewPage();
    ASSERT_NE(state, nullptr);
    state->ChooseCloudFolder(folder);
    state->WaitForFolderPhotos();
    PhotoPreview* page = state->GetPhotoPreview();
    ASSERT_NE(page, nullptr);
    const QString name = QStringLiteral("photo_00.jpg");
    // The old photo's id is kept to prove at the end that the file was written over and not joined
    // by a second one.
    QString oldId;
    for (const SCloudFile& photo : state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kInCloud).keys())
        if (photo.name == name)
            oldId = photo.id;
    ASSERT_FALSE(oldId.isEmpty());
    // Looks the item up afresh on every call, because removing, adding and uploading can change
    // the item behind the name. The bare name finds the cloud photo; the local replacement is
    // listed under its full path.
    const auto cloudItem = [page, &name]() {
        return qobject_cast<PhotoItemPainter*>(page->Model()->ThumbnailOfPath(name).data());
    };
    ASSERT_NE(cloudItem(), nullptr);

    recorder.answer = Kvl::UiToolkit::EDialogResult_No;
    // Answering No still returns true although nothing is added, so the outcome has to be read
    // from RefusedPhotos and Photos.
    EXPECT_TRUE(state->AddLocalPhotos(replacements));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("Duplicate file names are found."));
    ASSERT_EQ(state->RefusedPhotos().size(), 1);
    EXPECT_TRUE(state->RefusedPhotos().first().reason.contains(QLatin1String("cloud folder")));
    EXPECT_TRUE(state->Photos().isEmpty());
    EXPECT_FALSE(cloudItem()->IsToBeOverwritten());

    // Cleared so that the count below is of this attempt's question alone.
    recorder.messages.clear();
    recorder.answer = Kvl::UiToolkit::EDialogResult_Yes;
    ASSERT_TRUE(state->AddLocalPhotos(replacements));
    state->WaitForPhotos();
    ASSERT_TRUE(WaitFor([state]() { return state->Step() == EWorkflowStep::eReady; }));
    EXPECT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(state->Photos().size(), 1);
    EXPECT_TRUE(state->IsToBeOverwritten(name));
    ASSERT_NE(cloudItem(), nullptr) << "the folder's photo stays listed, marked";
    EXPECT_TRUE(cloudItem()->IsToBeOverwritten());
    // Three unmarked cloud photos and the one replacement make 4; counting the marked one too
    // would give 5.
    EXPECT_EQ(state->ChosenPhotoCount(), 4) << "the marked photo counts no more";
    EXPECT_EQ(state->ListedPhotoCount(), 4);
    EXPECT_EQ(state->CloudOnlyPhotos().size(), 3);

    // Taken out again, the folder's photo counts again; then added back.
    page->RemovePhotoThumbnail(SCloudFile(replacements.first(), QString()), true);
    Settle();
    EXPECT_TRUE(state->Photos().isEmpty());
    ASSERT_NE(cloudItem(), nullptr);
    EXPECT_FALSE(cloudItem()->IsToBeOverwritten());
    EXPECT_EQ(state->CloudOnlyPhotos().size(), 4);
    // The recorder still answers Yes, so the photo is taken again and the mark returns.
    ASSERT_TRUE(state->AddLocalPhotos(replacements));
    state->WaitForPhotos();
    ASSERT_TRUE(WaitFor([state]() { return state->Step() == EWorkflowStep::eReady; }));
    EXPECT_TRUE(cloudItem()->IsToBeOverwritten());
    EXPECT_EQ(state->CloudOnlyPhotos().size(), 3);
    const PhotoMap toSend = state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kLocal);
    ASSERT_EQ(toSend.size(), 1);
    EXPECT_EQ(toSend.firstKey().name, QFileInfo(replacements.first()).absoluteFilePath());

    // The storage keeps one file of a name: the photo is written into the
    // folder's file of its name, which keeps its id.
    QSignalSpy replaced(state, &MainState::PhotosReplaced);
    ASSERT_TRUE(state->UploadPhotos());
    // True straight after the call, which shows that the replacement goes on after UploadPhotos
    // has returned. Its end is announced by PhotosReplaced, with success first and the reason
    // second.
    EXPECT_TRUE(state->IsReplacingPhotos());
    ASSERT_TRUE(WaitFor([&]() { return replaced.size() == 1; }, 60000));
    ASSERT_TRUE(replaced.at(0).at(0).toBool()) << replaced.at(0).at(1).toString().toStdString();
    Settle();
    EXPECT_FALSE(state->IsReplacingPhotos());
    EXPECT_FALSE(state->IsToBeOverwritten(name));
    EXPECT_TRUE(state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kLocal).isEmpty());
    QStringList ids;
    // The names are compared without regard to case, so a second entry that differs only in its
    // letters would show up as an extra id.
    for (const SCloudFile& photo : state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kInCloud).keys())
        if (photo.name.compare(name, Qt::CaseInsensitive) == 0)
            ids << photo.id;
    ASSERT_EQ(ids, QStringList{oldId}) << "one photo of the name, the same file";
    QString storedName, storedFolder;
    // Starts at -1, a size no file has, so a value that was never filled in cannot pass the
    // comparison.
    qint64 storedSize = -1;
    ASSERT_TRUE(Session().GetFileInfo(oldId, storedName, storedSize, storedFolder));
    EXPECT_EQ(storedSize, QFileInfo(replacements.first()).size()) << "the file holds the new photo";
    EXPECT_EQ(CloudNames(folder.id).filter(QStringLiteral(".jpg")).size(), 4);
    EXPECT_EQ(state->ChosenPhotoCount(), 4);
    EXPECT_EQ(page->FindPhotoThumbnail(replacements.first()), nullptr) << "the photo is the cloud's now";
    // After the upload the item is found under the local path but carries the old cloud id, while
    // the lookup by bare name finds nothing.
    auto* item = qobject_cast<PhotoItemPainter*>(page->Model()->ThumbnailOfPath(replacements.first()).data());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->CloudId(), oldId);
    EXPECT_EQ(cloudItem(), nullptr) << "the old photo's item is gone";

    // Ordered with a photo that replaces another: the model is asked once
    // the photo is written, and made of the folder's files alone.
    QTemporaryDir again;
    // Two photos are written only to get one named photo_01.jpg. The first would clash with
    // photo_00.jpg, which has already been replaced.
    const QStringList second = WritePhotoSet(QDir(again.path()), 2, QSize(280, 210));
    ASSERT_EQ(second.size(), 2);
    ASSERT_TRUE(state->AddLocalPhotos({second.at(1)}));
    state->WaitForPhotos();
    ASSERT_TRUE(WaitFor([state]() { return state->Step() == EWorkflowStep::eReady; }));
    ASSERT_TRUE(state->IsToBeOverwritten(QStringLiteral("photo_01.jpg")));
    // The spy still holds the earlier replacement. Without clearing it, the wait below would be
    // satisfied at once.
    replaced.clear();
    ASSERT_TRUE(
        state->CreateModel(Kvl::Services::MeshCreationTask::CreationParameters::EMeshQuality_Draft, false, false))
        << (recorder.messages.isEmpty() ? std::string() : recorder.messages.last().text.toStdString());
    // The step changes to submitted before the photo is written. The group is therefore checked
    // only after PhotosReplaced has come.
    EXPECT_EQ(state->Step(), EWorkflowStep::eSubmitted);
    ASSERT_TRUE(WaitFor([&]() { return replaced.size() == 1; }, 60000));
    ASSERT_TRUE(replaced.at(0).at(0).toBool()) << replaced.at(0).at(1).toString().toStdString();
    ASSERT_TRUE(state->SubmittedGroup()) << state->LastError().toStdString();
    EXPECT_EQ(state->SubmittedGroup()->Count(), 1) << "the mesh only: nothing is left to upload";
    Kvl::Services::ITaskManager& manager = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
    ASSERT_TRUE(WaitFor([&manager]() { return manager.GetRunningTaskCount() == 0; }, 90000));
    Settle();
    EXPECT_EQ(CloudNames(folder.id).filter(QStringLiteral(".jpg")).size(), 4) << "each name once";
    const std::shared_ptr<Kvl::Data::ISceneData> job = state->GetController()->GetCreateView()->GetSceneData();
    ASSERT_TRUE(job && job->GetCreationParams());
    EXPECT_FALSE(job->GetCreationParams()->meshFileId.isEmpty()) << "the mesh was made";
}

TEST_F(CloudFolderDevServerTest, ItemsOfTheDriveThatCannotBeTakenAreRefused)
{
    const QStringList photos = WritePhotoSet(QDir(m_photos.path()), 2, QSize(160, 120));
    ASSERT_EQ(photos.size(), 2);
    const SCloudFile folder = MakeFolder(QStringLiteral("Odd names"), photos);
    // A second photo of one name in other letters; the names a path would
    // make count only where the server takes them.
    QString id;
    ASSERT_TRUE(Session().Upload(QStringLiteral("PHOTO_00.JPG"), photos[1], id, folder.id, QUuid(), false));
    // Starts at 1 for PHOTO_00.JPG, which must be refused as a second photo of one name, and grows
    // by one for each odd name the server accepts. The expected number of refusals is thus between
    // 1 and 3.
    int hostile = 1;
    for (const QString& name : {QStringLiteral("..\\..\\evil.jpg"), QStringLiteral("tab\there.jpg")})
        hostile += Session().Upload(name, photos[1], id, folder.id, QUuid(), false) ? 1 : 0;
    const CloudFolderListing listing = ListFolderPhotos(*GetCloudFolderStore(), folder.id, {"jpg"});
    QStringList names;
    // Lower case makes the result the same whichever spelling was kept.
    for (const SCloudFile& entry : listing.entries)
        names << entry.name.toLower();
    names.sort();
    // Which of the two of one name is kept follows the server's order.
    EXPECT_EQ(names.join(QLatin1Char(',')).toStdString(), "photo_00.jpg,photo_01.jpg");
    EXPECT_EQ(listing.refused.size(), hostile) << listing.refused.join("; ").toStdString();
    bool listedFolder = false;
    for (const SCloudFile& listed : ListCloudFolders(*GetCloudFolderStore()).entries)
        listedFolder = listedFolder || listed == folder;
    EXPECT_TRUE(listedFolder);
}

// The page hears an upload as the dashboard and the task manager do: an
// upload the task manager's user cancels, or one that fails on a photo gone
// from the disk, ends the page's follow as the task ended, with the photos
// it did not store kept to upload. The upload is held from its start, so
// that each case begins with no photo sent.
TEST_F(CloudFolderDevServerTest, AnUploadCancelledOrFailedThroughTheTaskManagerEndsAsTheTaskDid)
{
    // One way of ending the upload: cancel chooses between cancelling the task and removing a
    // photo, reason is the exact text expected, and photosLeft is how many of the 4 photos stay
    // local.
    struct Case {
        const char* name;
        bool cancel;
        const char* reason;
        int photosLeft;
    };
    const Case cases[] = {
        {"cancelled", true, "The upload was cancelled; photos left to upload: 4.", 4},
        {"failed", false, "A photo could not be read. Photos not uploaded, kept in the project to upload: 1.", 1},
    };
    Kvl::Services::ITaskManager& manager = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own photos, because the failing one deletes a file from the disk.
        QTemporaryDir photoDir;
        ASSERT_TRUE(photoDir.isValid());
        const QStringList photos = WritePhotoSet(QDir(photoDir.path()), 4, QSize(320, 240));
        ASSERT_EQ(photos.size(), 4);
        MessageRecorder recorder;
        MainState* state = NewPage();
        ASSERT_NE(state, nullptr);
        state->SetProjectName(QStringLiteral("Held bench %1").arg(QLatin1String(c.name)));
        ASSERT_TRUE(state->AddLocalPhotos(photos));
        ASSERT_TRUE(WaitFor([state]() { return state->Step() == EWorkflowStep::eReady; }));

        QSharedPointer<Kvl::Services::ITask> upload;
        // Pauses the upload as soon as it is announced and keeps a pointer to it. TaskStarted has
        // to come while UploadPhotos is running, since the connection is cut right after that
        // call.
        const QMetaObject::Connection hold = QObject::connect(
            &manager, &Kvl::Services::ITaskManager::TaskStarted, [&upload](QSharedPointer<Kvl::Services::ITask> task) {
                // The manager announces tasks of other kinds too; those are neither kept nor
                // paused.
                if (qobject_cast<Kvl::Services::UploadTask*>(task.data()) == nullptr)
                    return;
                upload = task;
                task->Pause();
            });
        QSignalSpy finished(&state->Uploads(), &CloudUploadFollower::UploadFinished);
        QSignalSpy busy(&state->Uploads(), &CloudUploadFollower::UploadBusyChanged);
        QSignalSpy total(&state->Uploads(), &CloudUploadFollower::UploadProgress);
        ASSERT_TRUE(state->UploadPhotos());
        QObject::disconnect(hold);
        ASSERT_TRUE(upload) << "the upload went through the task manager";
        EXPECT_EQ(state->Uploads().UploadCount(), 1);
        if (c.cancel) {
            upload->GetFuture().cancel();
        } else {
            // The file goes while the upload is still paused, so it is certainly missing when its
            // turn comes. The other three are still sent, which leaves 1.
            ASSERT_TRUE(QFile::remove(photos.at(2)));
            upload->Resume();
        }
        ASSERT_TRUE(WaitFor([&]() { return finished.size() == 1; }, 60000));
        EXPECT_FALSE(finished.at(0).at(1).toBool());
        EXPECT_EQ(finished.at(0).at(2).toString(), QLatin1String(c.reason));
        // A cancelled upload does not count as failed, although the page reports both endings as
        // unsuccessful.
        EXPECT_EQ(upload->Failed(), !c.cancel);
        // The page's progress is the task's own (a cancel may come before
        // the run said any).
        ASSERT_TRUE(c.cancel || !total.isEmpty());
        // If no progress was reported before the cancel, 0 is compared with the task's own value.
        EXPECT_EQ(total.isEmpty() ? 0 : total.last().at(0).toInt(), upload->ProgressValue());
        if (!c.cancel) {
            EXPECT_GT(upload->ProgressValue(), 0) << "three photos went up";
        }
        ASSERT_FALSE(busy.isEmpty());
        EXPECT_FALSE(busy.last().at(0).toBool()) << "the page is free again";
        EXPECT_EQ(state->Uploads().UploadCount(), 0);
        const SCloudFile folder = state->CurrentFolder();
        EXPECT_EQ(state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kLocal).size(), c.photosLeft);
        // What is not left is in the cloud: 4 - 4 = 0 after the cancel and 4 - 1 = 3 after the
        // failure.
        EXPECT_EQ(state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kInCloud).size(), 4 - c.photosLeft);
        EXPECT_EQ(state->Photos().size(), 4) << "the project keeps every photo";
        // The manager serves the next case as well, so it must be idle before that begins. The
        // wait also gives a second end signal time to arrive, which the last check would catch.
        ASSERT_TRUE(WaitFor([&manager]() { return manager.GetRunningTaskCount() == 0; }, 60000));
        Settle();
        EXPECT_EQ(finished.size(), 1) << "one end";
    }
}

} // namespace
} // namespace Kvl::AppCreate::Testing
