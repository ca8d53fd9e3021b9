#include "../CreateTestSupport.h"
#include "FakeCloud.h"

#include <app_create/cloud/CloudCreateModelFlyout.h>
#include <app_create/jobs/CreateMeshCommand.h>
#include <app_create/jobs/CreationJobBuilder.h>
#include <app_create/local/LocalCreateModelFlyout.h>
#include <app_create/local/LocalCreation.h>
#include <app_create/local/LocalCreationRun.h>
#include <app_create/local/PhotoLimitCommand.h>
#include <app_create/local/PhotoLimitFlyout.h>
#include <app_create/local/PhotoProjectionCommand.h>
#include <app_create/local/ValidatePhotosCommand.h>
#include <app_create/pages/CloudCreateViewController.h>
#include <app_create/pages/CreateProjectPanel.h>
#include <app_create/pages/CreateView.h>
#include <app_create/pages/LocalCreateViewController.h>
#include <app_create/pages/MainState.h>
#include <app_create/photos/AddPhotosCommand.h>
#include <app_create/reconstruction/LocalReconstructionTask.h>
#include <app_create/reconstruction/MachineRequirements.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/ICloudFileSink.h>
#include <app_service/service/cloud/IPhotoSceneService.h>
#include <app_service/service/jobs/PhotoToMeshTask.h>
#include <app_service/service/jobs/SceneCacheJournal.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/IUploadFileList.h>
#include <app_service/service/tasks/TaskManager.h>
#include <app_service/service/tasks/UploadTask.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_toolkit/popup/PopUpWidget.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace Kvl::AppCreate::Testing {
namespace {

using Kvl::Services::MeshCreationTask;

// A cloud storage that keeps what it was sent.
class RecordingSink : public Kvl::Services::ICloudFileSink {
public:
    // Both sign-in answers are yes, so an upload job is not held up by the account. The signed-out
    // case is played at the flyout instead, by ScriptedAccount.
    bool IsLoggedIn() override { return true; }
    bool SilentLogin() override { return true; }
    bool FindOrCreateFolder(const QString& name, bool, QString& folderId) override
    {
        // The id is made from the name, so a test can read back which folder a job asked for: a
        // project named "Kettle-2" leaves its photos under "folder-Kettle-2".
        folderId = QStringLiteral("folder-") + name;
        return true;
    }
    // No file is ever found, so a job that looks before it sends is told that the photo is not in
    // the storage yet.
    bool FindFile(const QString&, const QString&, QString&, qint64&) override { return false; }
    bool Upload(const QString& localPath, const QString& folderId, const QUuid&, const Progress& progress,
                QString& fileId) override
    {
        // The whole size is reported in one step, as sent and as total. This happens before the
        // lock is taken, so the callback runs without the mutex held. QMutex is not recursive by
        // default, and a callback that came back to UploadedNames under the lock would block for
        // good.
        const QFileInfo info(localPath);
        progress(quint64(info.size()), quint64(info.size()));
        QMutexLocker locker(&mutex);
        fileId = QStringLiteral("cloud-") + info.fileName();
        uploaded.insert(info.fileName(), folderId);
        return true;
    }
    void CancelUpload(const QUuid&) override {}
    void RestoreUpload(const QUuid&) override {}

    // The keys of a QMap come sorted, so the names are in alphabetical order whatever order the
    // uploads ended in, and a name sent twice is listed once. Tests can therefore compare the
    // result with the photo set's own ascending names.
    QStringList UploadedNames()
    {
        QMutexLocker locker(&mutex);
        return uploaded.keys();
    }

    // Guards `uploaded`, which a job's thread may fill while the test reads it. A test that goes
    // to the map directly, without UploadedNames, must first wait until the manager has no running
    // task.
    QMutex mutex;
    QMap<QString, QString> uploaded; // name -> folder id
};

// The fakes the page's job builder is given as its services, and what the
// builder asked of them.
class TestJobs {
public:
    // The builder over these services; without the manager when it is not offered.
    std::shared_ptr<CreationJobBuilder> Builder(bool withManager = true)
    {
        // The closures below hold a plain `this`, and the builder returned does not keep this
        // object alive. The builder and its jobs must be finished before TestJobs goes, which is
        // why the fixture's TearDown waits for the running tasks.
        Kvl::Services::MeshJobServices services;
        services.uploadStorage = [this]() { return std::shared_ptr<Kvl::Services::ICloudFileSink>(sink); };
        services.meshStorage = [this]() { return std::shared_ptr<Kvl::Services::ICloudFileStore>(cloud); };
        // Counts the requests for the photo scene service. An upload that orders no model is
        // expected to leave the count at zero.
        services.photoScenes = [this]() {
            ++meshTasks;
            return std::shared_ptr<Kvl::Services::IPhotoSceneService>(cloud);
        };
        // No journal is kept; what it would keep is recorded.
        services.journal = [this](const std::shared_ptr<Kvl::Data::ISceneData>& scene) {
            Record(scene);
            return std::shared_ptr<Kvl::Services::SceneCacheJournal>();
        };
        // Comes back at once with true whatever number is asked for, so a job that pauses through
        // this service does not slow the test.
        services.pause = [](int) { return true; };
        // A null manager is how a test brings about a submission that cannot be handed over: the
        // page then answers "The task manager is not available." and keeps its project.
        services.taskManager = withManager ? &manager : nullptr;
        return std::make_shared<CreationJobBuilder>(std::move(services));
    }

    // What a job's record keeps is made with the job's first task.
    void Record(const std::shared_ptr<Kvl::Data::ISceneData>& scene)
    {
        // Each call adds its scene to the list, but the parameters are taken from the first scene
        // that has them and are not overwritten. They are copied by value, so a later change to
        // the scene does not alter what was recorded.
        jobScenes.append(scene);
        if (!recorded && scene->GetCreationParams())
            recorded = *scene->GetCreationParams();
    }

    // Empty until a job with creation parameters has asked for its journal, so a test checks
    // has_value() before it reads the fields.
    std::optional<MeshCreationTask::CreationParameters> recorded;
    // The scenes of the jobs built.
    QList<std::shared_ptr<Kvl::Data::ISceneData>> jobScenes;
    int meshTasks = 0;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    std::shared_ptr<Kvl::Tests::FakeCloud> cloud = std::make_shared<Kvl::Tests::FakeCloud>();
    // This is not the application's task manager. Tests of cloud jobs wait on this one, while
    // RecordingLocalCreation::End speaks through the one of ApplicationService.
    Kvl::Services::TaskManager manager;
};

// A run that never works; the test announces its end.
class IdleTask : public Kvl::Services::ITask {
public:
    // A default-built QFuture has no result and counts as canceled, so waiting on it does not
    // block. Together with the null scene, this makes the task a mere identity that the page can
    // hold and compare.
    QFuture<QVariant> GetFuture() const override { return QFuture<QVariant>(); }
    const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const override { return nullptr; }

protected:
    QFuture<QVariant> Run() override { return QFuture<QVariant>(); }
};

// Accepts local orders without running anything. `orders` and `tasks` grow together, so an index
// means the same order in both: after two orders, End(0) announces the end of the first and End(1)
// that of the second.
class RecordingLocalCreation : public ILocalCreation {
public:
    QSharedPointer<Kvl::Services::ITask> Start(const CreationParameters& order, QString&) override
    {
        orders.append(order);
        // A new task for each order lets the page tell the runs apart. With one shared task, a
        // late end of the first run would look like the end of the second.
        tasks.append(QSharedPointer<IdleTask>::create());
        return tasks.last();
    }
    // The end of the order's run, as the application's task manager tells it.
    void End(int order) const
    {
        // The task passed along is the same pointer that Start returned, which is what ties the
        // signal to an order. The index must be that of an order already started, because
        // QList::at does not accept one out of range.
        emit Kvl::Services::ApplicationService::GetInstance().GetTaskManager().TaskFinished(tasks.at(order));
    }
    QList<CreationParameters> orders;
    QList<QSharedPointer<Kvl::Services::ITask>> tasks;
};

// Holds one page at a time together with the services it works on. A test that opens several pages
// deletes the old view itself before the next OpenPage, since TearDown deletes just the view held
// last.
class CreateWorkflowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The page's own behaviour, whatever local creation an app registered.
        SetLocalCreation(nullptr);
        jobs = std::make_shared<TestJobs>();
        jobs->cloud->requestMs = 0;
    }
    // The order matters. Reading photos ends while the state still exists, then the page goes, and
    // last the jobs run out, because their closures point into TestJobs and their photos lie in
    // the temporary folder. If a test has deleted the page already, state() is null and deleting
    // the null view does nothing.
    void TearDown() override
    {
        SetLocalCreation(nullptr);
        if (state() != nullptr)
            state()->WaitForPhotos();
        delete view.data();
        WaitFor([this]() { return jobs->manager.GetRunningTaskCount() == 0; }, 30000);
        Settle();
    }

    void OpenPage(bool cloud)
    {
        // The cast gives both branches of the conditional a common type, since pointers to two
        // sibling classes have none by themselves.
        controller = cloud ? static_cast<CreateViewController*>(new CloudCreateViewController())
                           : new LocalCreateViewController();
        // The fakes are set before the page opens, so a job built from then on uses them. A test
        // may set another builder later on the same page, as the failed submission does.
        controller->SetCreationJobs(jobs->Builder());
        QString error;
        ASSERT_TRUE(OpenCreatePage(*controller, view, cloud, error)) << error.toStdString();
    }

    // A local project of `photos` on the page, kept in "out" of the test's folder, ready to create.
    void OpenReadyLocalProject(const QStringList& photos)
    {
        // The assertions here leave this helper and not the test that called it. A caller that
        // must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE. The folder "out" need not
        // exist beforehand: it is named here for the first time and is still accepted.
        OpenPage(false);
        QString error;
        ASSERT_TRUE(state()->SetProjectFolder(QDir(folder.path()).filePath(QStringLiteral("out")), error))
            << error.toStdString();
        ASSERT_TRUE(state()->AddLocalPhotos(photos));
        ASSERT_TRUE(WaitFor([this]() { return state()->Step() == EWorkflowStep::eReady; }));
    }

    // The raw controller pointer is not reset when the page is deleted, so the view's QPointer
    // stands for both: once the view is gone, the controller is not touched and the answer is
    // null. The state is looked up anew on each call, so no test holds on to a stale one.
    MainState* state() const
    {
        return controller != nullptr && view ? qobject_cast<MainState*>(controller->GetCurrentState()) : nullptr;
    }
    CreateProjectPanel* panel() const { return view->findChild<CreateProjectPanel*>(); }

    void Picture(const QString& name)
    {
        QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
        EXPECT_TRUE(view->grab().save(QDir(QStringLiteral(KVL_ARTIFACT_DIR)).filePath(name + QStringLiteral(".png"))));
    }

    // Declared first and so destroyed last. QTemporaryDir removes its contents when it is
    // destroyed, and by then the jobs and their manager, which may read the photos, are gone.
    QTemporaryDir folder;
    std::shared_ptr<TestJobs> jobs;
    CreateViewController* controller = nullptr;
    QPointer<QWidget> view;
    MessageRecorder recorder;
};

TEST_F(CreateWorkflowTest, RenderedPhotosGoThroughEachStepToAJobTheServiceAccepts)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 6);
    ASSERT_EQ(photos.size(), 6);
    OpenPage(true);
    // The spy starts when the page already stands at eChoosingPhotos, so that step is not counted.
    // The four changes expected at the end are to eReadingPhotos, eReady, eSubmitted and
    // eUploaded.
    QSignalSpy steps(state(), &MainState::StepChanged);
    EXPECT_EQ(state()->Step(), EWorkflowStep::eChoosingPhotos);
    Picture(QStringLiteral("1_choosing_photos"));

    ASSERT_TRUE(state()->AddLocalPhotos(photos));
    EXPECT_EQ(state()->Step(), EWorkflowStep::eReadingPhotos);
    Picture(QStringLiteral("2_reading_photos"));
    ASSERT_TRUE(WaitFor([this]() { return state()->Step() == EWorkflowStep::eReady; }));
    EXPECT_EQ(panel()->ListedPhotoCount(), 6);
    EXPECT_EQ(state()->Photos().first().header.size, QSize(640, 480));
    // An unticked photo stays on this machine.
    state()->SetPhotoSelected(photos.last(), false);
    Picture(QStringLiteral("3_ready"));

    ASSERT_TRUE(state()->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Standard, false, false));
    EXPECT_EQ(state()->Step(), EWorkflowStep::eSubmitted);
    EXPECT_TRUE(state()->IsCompleted());
    Picture(QStringLiteral("4_submitted"));
    EXPECT_TRUE(recorder.messages.isEmpty());

    // Read once the group ran out: the service's record is written by the job's thread.
    ASSERT_TRUE(WaitFor([this]() { return jobs->manager.GetRunningTaskCount() == 0; }, 30000));
    EXPECT_EQ(jobs->cloud->scenesCreated, 1);
    // Six photos were added and the last was unticked, which leaves five for the service. The same
    // five names are expected in the sink below, so the unticked one was neither ordered nor
    // uploaded.
    EXPECT_EQ(jobs->cloud->photoAddsTotal, 5);
    QStringList expected;
    for (int i = 0; i < 5; ++i)
        expected << QFileInfo(photos.at(i)).fileName();
    EXPECT_EQ(jobs->sink->UploadedNames(), expected);
    // The manager can run out of tasks before the page has heard of it. The last step arrives
    // through the event loop, so it is waited for separately instead of being read at once.
    ASSERT_TRUE(WaitFor([&steps]() { return steps.size() == 4; }));
    EXPECT_EQ(steps.last().at(0).value<EWorkflowStep>(), EWorkflowStep::eUploaded);
    EXPECT_EQ(panel()->StepText(), QStringLiteral("The photos are in the cloud, which is making the model."));
}

TEST_F(CreateWorkflowTest, DamagedAndPretendedPhotosAreNamedAndLeftOut)
{
    const QDir dir(folder.path());
    QStringList paths = WritePhotoSet(dir, 4);
    const QString truncated = WriteTruncatedJpeg(dir, QStringLiteral("damaged.jpg"));
    const QString text = WriteTextFile(dir, QStringLiteral("notes.jpg"), "these are not pixels\n");
    // The name and the first six bytes are those of a PNG, and nothing follows them. The hex
    // escape ends after 89 because P is not a hex digit. The refusal has to speak of JPEG here,
    // whereas the plain text in notes.jpg is called no image at all.
    const QString png = WriteTextFile(dir, QStringLiteral("drawing.png"), "\x89PNG\r\n");
    ASSERT_FALSE(truncated.isEmpty());
    paths << truncated << text << png;
    OpenPage(true);

    ASSERT_TRUE(state()->AddLocalPhotos(paths));
    state()->WaitForPhotos();
    // Three refused files do not keep the project back: it becomes ready with the four good ones,
    // which is just enough for a model.
    ASSERT_TRUE(WaitFor([this]() { return state()->Step() == EWorkflowStep::eReady; }));
    EXPECT_EQ(state()->Photos().size(), 4);
    QMap<QString, QString> reasons;
    for (const RefusedPhoto& refused : state()->RefusedPhotos())
        reasons.insert(QFileInfo(refused.path).fileName(), refused.reason);
    // The map sorts the refused files by name, so the comparison does not depend on the order in
    // which the files were read.
    EXPECT_EQ(reasons.keys(), (QStringList{"damaged.jpg", "drawing.png", "notes.jpg"}));
    EXPECT_TRUE(reasons.value("damaged.jpg").contains(QStringLiteral("damaged")))
        << reasons.value("damaged.jpg").toStdString();
    EXPECT_EQ(reasons.value("notes.jpg"), QStringLiteral("is not an image"));
    EXPECT_TRUE(reasons.value("drawing.png").contains(QStringLiteral("JPEG")));
    EXPECT_EQ(panel()->RefusedPhotoCount(), 3);
    Picture(QStringLiteral("5_photos_left_out"));

    // The same names again are duplicates, named as such.
    ASSERT_TRUE(state()->AddLocalPhotos({paths.first()}));
    // One refusal and not four: the list speaks of the latest adding, and the three files left out
    // before are no longer in it.
    ASSERT_EQ(state()->RefusedPhotos().size(), 1);
    EXPECT_TRUE(state()->RefusedPhotos().first().reason.contains(QStringLiteral("already")));
    EXPECT_EQ(state()->Photos().size(), 4);
}

TEST_F(CreateWorkflowTest, TooManyPhotosAreRefusedUntilTheLimitFlyoutBoostsTheLimit)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 6, QSize(160, 120));
    OpenPage(false);
    state()->SetPhotoLimit(5);

    // Six photos against a limit of five refuse the whole set, and the first five are not taken in
    // place of it. Waiting for photos afterwards makes sure that nothing was being read behind the
    // refusal.
    EXPECT_FALSE(state()->AddLocalPhotos(photos));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("Too many photos"));
    EXPECT_TRUE(recorder.messages.first().text.contains(QStringLiteral("6 photos")));
    EXPECT_TRUE(recorder.messages.first().text.contains(QStringLiteral("at most 5")));
    state()->WaitForPhotos();
    Settle();
    EXPECT_TRUE(state()->Photos().isEmpty());
    EXPECT_EQ(state()->Step(), EWorkflowStep::eChoosingPhotos);
    Picture(QStringLiteral("6_limit_refused"));

    auto* command =
        dynamic_cast<PhotoLimitCommand*>(controller->findCommand(QStringLiteral("Kvl::AppCreate::PhotoLimitCommand")));
    ASSERT_NE(command, nullptr);
    // The injected machine stays in force to the end of the test, so both clicks on the box see
    // the same memory. 64ull << 30 is 64 GiB, or 68,719,476,736 bytes; the suffix is needed
    // because the shift would overflow a 32-bit int.
    InjectedFigures strong([] {
        MachineFigures figures = ThresholdMachine();
        figures.systemMemoryBytes = 64ull << 30;
        return figures;
    }());
    auto* box = command->Panel()->findChild<QCheckBox*>(QStringLiteral("photo_limit_checkBox"));
    box->click();
    Settle();
    EXPECT_EQ(state()->PhotoLimit(), PhotoLimitCommand::kBoostedLimit);
    ASSERT_TRUE(state()->AddLocalPhotos(photos));
    state()->WaitForPhotos();
    EXPECT_EQ(state()->Photos().size(), 6);

    box->click();
    Settle();
    // Unticking the box goes back to 250 and not to the 5 that this test had set by hand. The six
    // photos taken under the boosted limit bring no message either, so the count below is still
    // that of the first refusal.
    EXPECT_EQ(state()->PhotoLimit(), 250);
    EXPECT_EQ(recorder.messages.size(), 1);
}

TEST_F(CreateWorkflowTest, AProjectFolderThatCannotBeWrittenIsRefusedBeforeAnyWork)
{
    OpenPage(false);
    const QString file = WriteTextFile(QDir(folder.path()), QStringLiteral("plain.txt"), "x");
    QString error;
    EXPECT_FALSE(state()->SetProjectFolder(file, error));
    EXPECT_TRUE(error.contains(QStringLiteral("plain.txt"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("not a folder"))) << error.toStdString();
    // The path runs through plain.txt, where a folder would have to stand, so it can neither exist
    // nor be made. With no folder accepted so far, the project's folder stays empty.
    EXPECT_FALSE(state()->SetProjectFolder(QDir(file).filePath(QStringLiteral("below")), error));
    EXPECT_TRUE(state()->ProjectFolder().isEmpty());

    const QString good = QDir(folder.path()).filePath(QStringLiteral("project"));
    ASSERT_TRUE(state()->SetProjectFolder(good, error)) << error.toStdString();
    EXPECT_EQ(state()->ProjectFolder(), good);
    EXPECT_FALSE(state()->SetProjectFolder(file, error));
    // A refused folder does not replace the one accepted before it, so a wrong second choice costs
    // the user nothing.
    EXPECT_EQ(state()->ProjectFolder(), good);
}

TEST_F(CreateWorkflowTest, LocalCreationStopsAtTheHandOverAndSaysSoWhileNoReconstructionIsThere)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120));
    ASSERT_NO_FATAL_FAILURE(OpenReadyLocalProject(photos));

    EXPECT_FALSE(state()->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Best, true, false));
    EXPECT_EQ(state()->Step(), EWorkflowStep::eLocalUnavailable);
    EXPECT_FALSE(state()->IsCompleted());
    EXPECT_EQ(state()->Photos().size(), 4);
    EXPECT_TRUE(panel()->NoticeText().contains(QStringLiteral("not available"))) << panel()->NoticeText().toStdString();
    EXPECT_TRUE(panel()->FolderText().contains(QStringLiteral("out"))) << panel()->FolderText().toStdString();
    Picture(QStringLiteral("7_local_unavailable"));

    // Installed while the page is already open and has been turned down once. The next order finds
    // it, which shows that the page looks the local creation up when it orders, and that the
    // project can be ordered again without adding its photos anew.
    auto local = std::make_shared<RecordingLocalCreation>();
    SetLocalCreation(local);
    ASSERT_TRUE(state()->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Best, true, false));
    ASSERT_EQ(local->orders.size(), 1);
    EXPECT_EQ(local->orders.first().local.photos, photos);
    EXPECT_EQ(local->orders.first().quality, MeshCreationTask::CreationParameters::EMeshQuality_Best);
    // The quality travels in two forms: the order keeps the enum value, and LocalProjectOf turns
    // EMeshQuality_Best into 9 for the engine's record.
    EXPECT_EQ(LocalProjectOf(local->orders.first()).quality, 9);
    EXPECT_TRUE(local->orders.first().smartCrop);
    EXPECT_EQ(state()->Step(), EWorkflowStep::eLocalHandedOver);
    Picture(QStringLiteral("8_local_handed_over"));
}

TEST_F(CreateWorkflowTest, ALocalRunThatMadeNoModelLeavesTheProjectReadyToRunAgain)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120));
    auto local = std::make_shared<RecordingLocalCreation>();
    SetLocalCreation(local);
    ASSERT_NO_FATAL_FAILURE(OpenReadyLocalProject(photos));
    ASSERT_TRUE(state()->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Best, false, false));
    ASSERT_EQ(local->orders.size(), 1);
    EXPECT_FALSE(panel()->CanCreate());

    // Failed or cancelled: no package.
    local->End(0);
    // No waiting is needed: the signal is sent from this thread, and the page has gone back to
    // eReady by the time End returns.
    EXPECT_EQ(state()->Step(), EWorkflowStep::eReady);
    EXPECT_FALSE(state()->IsCompleted());
    EXPECT_TRUE(panel()->CanCreate());
    EXPECT_EQ(state()->Photos().size(), 4);
    ASSERT_TRUE(state()->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Best, false, false));
    ASSERT_EQ(local->orders.size(), 2);
    EXPECT_EQ(local->orders.last().local.photos, photos);
    // A late word from the first run changes nothing now.
    local->End(0);
    // Task 0 is no longer the one the page waits for, so its end is passed over. If the page took
    // the end of whatever local task it heard of, the second run would lose its project here.
    EXPECT_EQ(state()->Step(), EWorkflowStep::eLocalHandedOver);
    EXPECT_TRUE(state()->IsCompleted());
}

TEST_F(CreateWorkflowTest, AFailedSubmissionLeavesTheProjectAsItWas)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120));
    OpenPage(true);
    ASSERT_TRUE(state()->AddLocalPhotos(photos));
    ASSERT_TRUE(WaitFor([this]() { return state()->Step() == EWorkflowStep::eReady; }));
    // The builder is exchanged after the photos were read, so the failure falls on the handing
    // over itself and not on an earlier step. The sink is still offered, which gives meaning to
    // the later check that nothing was uploaded.
    controller->SetCreationJobs(jobs->Builder(false));
    QSignalSpy cancelled(controller->GetCreateView(), &CreateView::ProjectCancelled);

    EXPECT_FALSE(state()->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Draft, false, false));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().text, QStringLiteral("The task manager is not available."));
    EXPECT_EQ(state()->Step(), EWorkflowStep::eReady);
    EXPECT_FALSE(state()->IsCompleted());
    EXPECT_EQ(state()->Photos().size(), 4);
    EXPECT_TRUE(jobs->sink->UploadedNames().isEmpty());

    // Too few photos are refused the same way.
    state()->SetPhotoSelected(photos.first(), false);
    controller->SetCreationJobs(jobs->Builder());
    // Three of the four photos are ticked, one below what a model needs. Ticking the fourth again
    // is enough for the order further down to succeed, so neither refusal has spoiled the project.
    EXPECT_FALSE(state()->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Draft, false, false));
    EXPECT_EQ(recorder.messages.last().title, QStringLiteral("Can not proceed!"));
    state()->SetPhotoSelected(photos.first(), true);

    ASSERT_TRUE(state()->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Draft, false, false));
    // A page closed after its job was handed over cancels nothing.
    EXPECT_TRUE(controller->viewWillClose());
    EXPECT_EQ(cancelled.size(), 0);
}

TEST_F(CreateWorkflowTest, ClosingAnUnsubmittedProjectAsksAndCancelsItOnce)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120));
    OpenPage(true);
    ASSERT_TRUE(state()->AddLocalPhotos(photos));
    state()->WaitForPhotos();
    QSignalSpy cancelled(controller->GetCreateView(), &CreateView::ProjectCancelled);

    recorder.answer = Kvl::UiToolkit::EDialogResult_No;
    EXPECT_FALSE(controller->viewWillClose());
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("Cancel this project?"));
    EXPECT_EQ(cancelled.size(), 0);

    recorder.answer = Kvl::UiToolkit::EDialogResult_Yes;
    EXPECT_TRUE(controller->viewWillClose());
    // The spy has run since before the first question, so one signal is the total of both
    // closings: none from the No and one from the Yes.
    EXPECT_EQ(cancelled.size(), 1);
}

// Photos not handed over make leaving a question of the page's kind; an
// empty project, or one handed over, is left without a word.
TEST_F(CreateWorkflowTest, LeavingAsksTheQuestionOfThePagesKindWhileItsPhotosAreNotHandedOver)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120));
    struct Case {
        bool cloud;
        bool withPhotos;
        int answer;
        QString question; // empty: none
        bool leaves;
    };
    // The refusing answer differs by page: No for the cloud question and Cancel for the local one.
    // The empty projects are given No as well, so they can be left only because nothing is asked.
    const QList<Case> cases = {
        {true, false, Kvl::UiToolkit::EDialogResult_No, QString(), true},
        {false, false, Kvl::UiToolkit::EDialogResult_No, QString(), true},
        {true, true, Kvl::UiToolkit::EDialogResult_No, QStringLiteral("Cancel this project?"), false},
        {true, true, Kvl::UiToolkit::EDialogResult_Yes, QStringLiteral("Cancel this project?"), true},
        {false, true, Kvl::UiToolkit::EDialogResult_Cancel, QStringLiteral("Cancel mesh creation?"), false},
        {false, true, Kvl::UiToolkit::EDialogResult_Yes, QStringLiteral("Cancel mesh creation?"), true},
    };
    for (const Case& c : cases) {
        OpenPage(c.cloud);
        if (c.withPhotos) {
            ASSERT_TRUE(state()->AddLocalPhotos(photos));
            state()->WaitForPhotos();
        }
        recorder.messages.clear();
        recorder.answer = c.answer;
        EXPECT_EQ(state()->CanLeave(), c.leaves) << c.cloud << c.withPhotos;
        ASSERT_EQ(recorder.messages.size(), c.question.isEmpty() ? 0 : 1) << c.cloud << c.withPhotos;
        if (!c.question.isEmpty()) {
            EXPECT_EQ(recorder.messages.first().title, c.question);
        }
        // The page is deleted here because the next round's OpenPage overwrites both pointers,
        // after which nothing in the fixture could reach the old page.
        delete view.data();
        Settle();
    }
}

TEST_F(CreateWorkflowTest, AHandedOverProjectIsLeftWithoutAQuestion)
{
    OpenReadyLocalProject(WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120)));
    auto local = std::make_shared<RecordingLocalCreation>();
    SetLocalCreation(local);
    ASSERT_TRUE(state()->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Standard, false, false));
    ASSERT_EQ(state()->Step(), EWorkflowStep::eLocalHandedOver);
    recorder.messages.clear();
    recorder.answer = Kvl::UiToolkit::EDialogResult_No;
    EXPECT_TRUE(state()->CanLeave());
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// The page asks for no restore of interrupted jobs itself: the dashboard
// restores them.
TEST_F(CreateWorkflowTest, ASyncOfInterruptedJobsLeavesThePageAsItWas)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120));
    OpenPage(true);
    ASSERT_TRUE(state()->AddLocalPhotos(photos));
    state()->WaitForPhotos();
    // A restore begun by the page would show as a started sync or as a running task on this
    // manager, so both are checked after the request and its cancelling have passed.
    QSignalSpy started(&jobs->manager, &Kvl::Services::ITaskManager::SyncStatesStarted);
    emit jobs->manager.SyncStatesRequested();
    emit jobs->manager.SyncStatesCanceled();
    Settle();
    EXPECT_EQ(jobs->manager.GetRunningTaskCount(), 0);
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(state()->Step(), EWorkflowStep::eReady);
    EXPECT_EQ(state()->PhotoCount(), 4);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// A state that notes the keys of the widgets it filters.
class KeyNotingState : public AState {
public:
    using AState::AState;
    void OnKeyPressed(int key) override { keys.append(key); }
    QList<int> keys;
};

TEST_F(CreateWorkflowTest, AStateHearsTheKeysOfWhatItFiltersAndItsReturnButtonHidesItsPopup)
{
    OpenPage(true);
    KeyNotingState noting(controller);
    // The field is on the stack although the page is its parent. It is destroyed at the end of the
    // test, before TearDown deletes the page, and takes itself off the page's children, so it is
    // not deleted twice.
    QLineEdit field(view);
    field.installEventFilter(&noting);
    QTest::keyClick(&field, Qt::Key_Escape);
    QTest::keyClick(&field, Qt::Key_A);
    // The filter notes the keys in the order they were pressed and does not swallow them. Key_A
    // without Shift reaches the field as a small "a", and Escape adds no text.
    EXPECT_EQ(noting.keys, QList<int>({Qt::Key_Escape, Qt::Key_A}));
    EXPECT_EQ(field.text(), QStringLiteral("a")) << "the key still reaches the field";

    ASSERT_NE(noting.Popup(), nullptr);
    noting.Popup()->show();
    QSignalSpy returned(&noting, &AState::ReturnButtonClicked);
    noting.OnReturnButtonClicked();
    EXPECT_EQ(returned.size(), 1);
    EXPECT_FALSE(noting.Popup()->isVisible());
}

TEST_F(CreateWorkflowTest, AnErrorWithoutATitleStillTellsTheUserThatTheProjectClosed)
{
    OpenPage(true);
    emit state()->PromptError(QString(), QStringLiteral("The storage refused the folder."));
    ASSERT_TRUE(WaitFor([this]() { return !recorder.messages.isEmpty(); }));
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("The project was closed."));
    EXPECT_EQ(recorder.messages.first().text, QStringLiteral("The storage refused the folder."));
    // After the message the page may already have let go of its state. A null state is therefore
    // accepted, and one that is still there must know that its error was shown.
    EXPECT_TRUE(state() == nullptr || state()->IsErrorPrompted());
}

} // namespace
// The program's own local creation refuses what it cannot run and says why.
// Fills the model flyout that opens next and starts it, or closes it.
void AnswerModelFlyout(const std::function<void(QWidget*)>& fill, bool start = true)
{
    // The timer fires inside the flyout's own event loop, so this must be called before the click
    // that opens it. `fill` is captured by value because the helper returns long before it runs.
    // If no flyout opens, the timer still fires at a later turn of the loop and the ASSERT fails
    // the test, though it leaves just the lambda.
    QTimer::singleShot(0, [fill, start]() {
        QWidget* flyout = QApplication::activeModalWidget();
        ASSERT_NE(qobject_cast<CreateModelFlyout*>(flyout), nullptr);
        fill(flyout);
        QTest::mouseClick(flyout->findChild<QAbstractButton*>(start ? QStringLiteral("start_button")
                                                                    : QStringLiteral("close_toolButton")),
                          Qt::LeftButton);
    });
}

TEST_F(CreateWorkflowTest, TheLocalFlyoutsChoicesReachTheLocalRequestAndAClosedFlyoutOrdersNothing)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120));
    auto local = std::make_shared<RecordingLocalCreation>();
    SetLocalCreation(local);
    ASSERT_NO_FATAL_FAILURE(OpenReadyLocalProject(photos));
    QPushButton* create = view->findChild<QPushButton*>(QStringLiteral("create_model_toolbutton"));
    ASSERT_NE(create, nullptr);

    AnswerModelFlyout(
        [](QWidget* flyout) {
            flyout->findChild<QLineEdit*>(QStringLiteral("modelname_lineedit"))->setText(QStringLiteral("ignored"));
        },
        false);
    QTest::mouseClick(create, Qt::LeftButton);
    // Closing the flyout ends the matter before the long-run question, so there is no order and no
    // message, and the name typed into it has no effect.
    EXPECT_TRUE(local->orders.isEmpty());
    EXPECT_EQ(state()->Step(), EWorkflowStep::eReady);
    EXPECT_TRUE(recorder.messages.isEmpty());

    // The long run starts on a clear Yes only: No, or closing the question, orders nothing.
    for (const int answer : {int(Kvl::UiToolkit::EDialogResult_No), int(Kvl::UiToolkit::EDialogResult_None)}) {
        recorder.messages.clear();
        recorder.answer = answer;
        AnswerModelFlyout([](QWidget* flyout) {
            flyout->findChild<QLineEdit*>(QStringLiteral("modelname_lineedit"))->setText(QStringLiteral("Owl_2"));
        });
        QTest::mouseClick(create, Qt::LeftButton);
        EXPECT_TRUE(local->orders.isEmpty()) << answer;
        ASSERT_EQ(recorder.messages.size(), 1);
        EXPECT_EQ(recorder.messages.first().buttons, Kvl::UiToolkit::EDialogButtons_NoYes);
        EXPECT_EQ(state()->Step(), EWorkflowStep::eReady);
    }
    recorder.messages.clear();
    recorder.answer = Kvl::UiToolkit::EDialogResult_Yes;

    AnswerModelFlyout([this](QWidget* flyout) {
        flyout->findChild<QLineEdit*>(QStringLiteral("modelname_lineedit"))->setText(QStringLiteral("Owl_3"));
        flyout->findChild<QCheckBox*>(QStringLiteral("smarttex_checkbox"))->setChecked(true);
        flyout->findChild<QCheckBox*>(QStringLiteral("generateTextures_checkBox"))->setChecked(false);
        // Both sliders are set to 1, yet the order below carries 5 for the surface and 8 for the
        // resolution. A slider's position is thus translated on its way and is not itself the
        // value the engine gets.
        flyout->findChild<QSlider*>(QStringLiteral("smooth_slider"))->setValue(1);
        flyout->findChild<QSlider*>(QStringLiteral("details_slider"))->setValue(1);
        Picture(QStringLiteral("9_local_model_flyout"));
        EXPECT_TRUE(flyout->grab().save(
            QDir(QStringLiteral(KVL_ARTIFACT_DIR)).filePath(QStringLiteral("9_local_model_flyout_alone.png"))));
    });
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_EQ(local->orders.size(), 1);
    const MeshCreationTask::CreationParameters& order = local->orders.first();
    EXPECT_EQ(order.name, QStringLiteral("Owl_3"));
    EXPECT_EQ(order.local.photos, photos);
    // The quality was not chosen in the flyout, so Best is what a local order carries by default.
    // Smart crop was not touched either and stays off, while smart texture and texture generation
    // arrive as they were set, one on and the other off.
    EXPECT_EQ(order.quality, MeshCreationTask::CreationParameters::EMeshQuality_Best);
    EXPECT_FALSE(order.smartCrop);
    EXPECT_TRUE(order.smartTexture);
    EXPECT_FALSE(order.local.generateTextures);
    EXPECT_EQ(order.local.surface, 5);
    EXPECT_EQ(order.local.resolution, 8);
    // The engine's record of the run is made of that order alone.
    const LocalReconstructProject project = LocalProjectOf(order);
    EXPECT_EQ(project.name, QStringLiteral("Owl_3"));
    EXPECT_EQ(project.images.size(), photos.size());
    EXPECT_EQ(project.quality, 9);
    EXPECT_TRUE(project.smartTexture);
    EXPECT_FALSE(project.generateTextures);
    EXPECT_EQ(project.surface, 5);
    EXPECT_EQ(project.resolution, 8);
    EXPECT_EQ(project.outputDir, QDir(state()->ProjectFolder()));
    EXPECT_EQ(state()->Step(), EWorkflowStep::eLocalHandedOver);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages.first().title.contains(QStringLiteral("Do you really want to continue?")));
}

// The account of the cloud flyout: enough credits for Ultra.
class RichAccount : public ICloudCredits {
public:
    bool IsSignedIn() override { return true; }
    // Status 0 with a balance of 50 against a price of 5 leaves Ultra well within reach, so
    // credits do not get in the way of an order in these tests.
    int Balance(bool, int& status) override
    {
        status = 0;
        return 50;
    }
    int UltraPrice() override { return 5; }
    // Each name counts as free and comes back unchanged, so a model called "Kettle" keeps that
    // name all the way into the job.
    QString AvailableName(const QString& name, const QString&) override { return name; }
};

// A local creation that would start nothing now, for its reason.
class RefusingLocalCreation : public RecordingLocalCreation {
public:
    // Start is still the recording one and would accept an order. The refusal can therefore show
    // itself only if the page asks here first.
    bool CanStart(QString& error) const override
    {
        error = QStringLiteral("The engine is busy with another project.");
        return false;
    }
};

// Shuts a model flyout that opens in the next turn of the event loop, and
// tells that it did.
void ShutAnyModelFlyout(bool& shown)
{
    // Unlike AnswerModelFlyout, finding no flyout is a valid outcome here and not a failure.
    // `shown` is held by reference, so the caller must let the timer fire, by Settle, while its
    // flag is still in scope.
    QTimer::singleShot(0, [&shown]() {
        auto* flyout = qobject_cast<CreateModelFlyout*>(QApplication::activeModalWidget());
        if (flyout == nullptr)
            return;
        shown = true;
        QTest::mouseClick(flyout->findChild<QAbstractButton*>(QStringLiteral("close_toolButton")), Qt::LeftButton);
    });
}

// Installs a project folder chooser for the test's life; it counts its questions.
class FolderAnswer {
public:
    FolderAnswer()
    {
        // The asker belongs to MainState as a whole and not to one page, so the destructor must
        // take it back. It also points at this object, which is why copying is ruled out below.
        MainState::SetProjectFolderAsker([this](QWidget*) {
            ++asked;
            return answer;
        });
    }
    ~FolderAnswer() { MainState::SetProjectFolderAsker({}); }
    FolderAnswer(const FolderAnswer&) = delete;
    FolderAnswer& operator=(const FolderAnswer&) = delete;

    QString answer;
    int asked = 0;
};

TEST_F(CreateWorkflowTest, ALocalPageAsksForItsProjectFolderAndChecksItBeforeTheFlyoutAndTheQuestion)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120));
    auto local = std::make_shared<RecordingLocalCreation>();
    SetLocalCreation(local);
    OpenPage(false);
    ASSERT_TRUE(state()->AddLocalPhotos(photos));
    ASSERT_TRUE(WaitFor([this]() { return state()->Step() == EWorkflowStep::eReady; }));
    ASSERT_TRUE(state()->ProjectFolder().isEmpty());
    QPushButton* create = view->findChild<QPushButton*>(QStringLiteral("create_model_toolbutton"));
    ASSERT_NE(create, nullptr);
    FolderAnswer chooser;

    // Each case: what the chooser answers or what befell the folder; whether
    // the flyout came, and the message that came instead.
    const QString plain = WriteTextFile(QDir(folder.path()), QStringLiteral("plain.txt"), "x");
    const QString chosen = QDir(folder.path()).filePath(QStringLiteral("chosen"));
    // `asked` is a running total and not a count per case. The chooser is asked once in each round
    // because no folder has been accepted yet: 1, then 2, and then 3 for the good folder at the
    // end.
    struct Case {
        const char* what;
        QString answer;
        int asked;
        QString message;
    };
    const Case refusals[] = {
        {"no folder chosen", QString(), 1, QString()},
        {"a file chosen", plain, 2, QStringLiteral("plain.txt")},
    };
    for (const Case& c : refusals) {
        recorder.messages.clear();
        chooser.answer = c.answer;
        bool flyoutShown = false;
        ShutAnyModelFlyout(flyoutShown);
        QTest::mouseClick(create, Qt::LeftButton);
        Settle();
        EXPECT_FALSE(flyoutShown) << c.what;
        EXPECT_EQ(chooser.asked, c.asked) << c.what;
        // Choosing no folder is the user's own step back and passes without a word, while a choice
        // that cannot be used is answered with an error naming it.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(recorder.messages.isEmpty()) << c.what;
        } else {
            ASSERT_EQ(recorder.messages.size(), 1) << c.what;
            EXPECT_EQ(recorder.messages.first().kind, EMessageKind::eError) << c.what;
            EXPECT_TRUE(recorder.messages.first().text.contains(c.message))
                << c.what << ": " << recorder.messages.first().text.toStdString();
        }
        EXPECT_TRUE(state()->ProjectFolder().isEmpty()) << c.what;
        EXPECT_TRUE(local->orders.isEmpty()) << c.what;
        EXPECT_EQ(state()->Step(), EWorkflowStep::eReady) << c.what;
    }

    // A folder that can be written: taken, and then the flyout and the question.
    recorder.messages.clear();
    recorder.answer = Kvl::UiToolkit::EDialogResult_Yes;
    chooser.answer = chosen;
    // The starting value of -1 also tells whether the flyout was answered at all: if the lambda
    // never ran, the comparison with 3 fails. A 3 means that the folder was settled before the
    // flyout came.
    int askedBeforeFlyout = -1;
    AnswerModelFlyout([&](QWidget* flyout) {
        askedBeforeFlyout = chooser.asked;
        EXPECT_TRUE(recorder.messages.isEmpty()) << "a question came before the flyout";
        flyout->findChild<QLineEdit*>(QStringLiteral("modelname_lineedit"))->setText(QStringLiteral("Owl"));
    });
    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_EQ(askedBeforeFlyout, 3);
    EXPECT_EQ(state()->ProjectFolder(), chosen);
    EXPECT_TRUE(panel()->FolderText().contains(QStringLiteral("chosen"))) << panel()->FolderText().toStdString();
    ASSERT_EQ(local->orders.size(), 1);
    EXPECT_EQ(local->orders.first().local.projectFolder, chosen);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages.first().title.contains(QStringLiteral("Do you really want to continue?")));
}

TEST_F(CreateWorkflowTest, ALocalPageRefusesBeforeTheFlyoutAFolderGoneOneWithoutRoomAndARunThatCannotStart)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120));
    SetLocalCreation(std::make_shared<RecordingLocalCreation>());
    ASSERT_NO_FATAL_FAILURE(OpenReadyLocalProject(photos));
    const QString out = state()->ProjectFolder();
    QPushButton* create = view->findChild<QPushButton*>(QStringLiteral("create_model_toolbutton"));
    ASSERT_NE(create, nullptr);
    FolderAnswer chooser;

    MachineFigures small = ThresholdMachine();
    // One byte below what is needed, so this is the largest amount that must still be refused. The
    // message gives it as 9GB.
    small.freeDiskBytes = MachineThresholds::kFreeDiskBytes - 1;
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<void()> restore;
        QString message;
    };
    // Figures are injected for as long as the object lives. Holding it by pointer lets one case
    // put the small disk in place and its restore step take it away before the next case.
    std::unique_ptr<InjectedFigures> figures;
    const Case cases[] = {
        {"the folder became a file",
         [&] {
             ASSERT_TRUE(QDir(out).removeRecursively());
             WriteTextFile(QDir(folder.path()), QStringLiteral("out"), "x");
         },
         [&] {
             ASSERT_TRUE(QFile::remove(out));
             ASSERT_TRUE(QDir().mkpath(out));
         },
         QStringLiteral("not a folder")},
        {"9 GiB free", [&] { figures = std::make_unique<InjectedFigures>(small); }, [&] { figures.reset(); },
         QStringLiteral("has 9GB of free disk space")},
        {"the run cannot start", [&] { SetLocalCreation(std::make_shared<RefusingLocalCreation>()); },
         [&] { SetLocalCreation(std::make_shared<RecordingLocalCreation>()); },
         QStringLiteral("The engine is busy with another project.")},
    };
    for (const Case& c : cases) {
        recorder.messages.clear();
        c.arrange();
        bool flyoutShown = false;
        ShutAnyModelFlyout(flyoutShown);
        QTest::mouseClick(create, Qt::LeftButton);
        Settle();
        // The arrangement is undone before the checks, because a failing ASSERT would leave the
        // test at once. The next round also needs the folder, the figures and the local creation
        // as they were.
        c.restore();
        EXPECT_FALSE(flyoutShown) << c.what;
        ASSERT_EQ(recorder.messages.size(), 1) << c.what;
        EXPECT_EQ(recorder.messages.first().kind, EMessageKind::eError) << c.what;
        EXPECT_TRUE(recorder.messages.first().text.contains(c.message))
            << c.what << ": " << recorder.messages.first().text.toStdString();
        EXPECT_EQ(chooser.asked, 0) << c.what << ": a folder was chosen already";
        EXPECT_EQ(state()->Step(), EWorkflowStep::eReady) << c.what;
    }
    // The project keeps its folder through all the refusals, even though a file stood in its place
    // for a while. A failed check does not make the page forget the choice.
    EXPECT_EQ(state()->ProjectFolder(), out);
}

// The action panel's commands by rank: adding and validating on every page,
// the local page's boost and texture reprojection after them.
TEST_F(CreateWorkflowTest, TheCloudPageAddsAndValidatesAtRanksTwoAndThree)
{
    OpenPage(true);
    Kvl::UiBase::CommandGroup* group = controller->ActionPanelGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getCommandRank(AddPhotosCommand::className()), 2);
    EXPECT_EQ(group->getCommandRank(ValidatePhotosCommand::className()), 3);
    EXPECT_NE(controller->findCommand(ValidatePhotosCommand::className()), nullptr);
    EXPECT_EQ(controller->findCommand(PhotoLimitCommand::className()), nullptr);
    EXPECT_EQ(controller->findCommand(PhotoProjectionCommand::className()), nullptr);
    // isVisibleTo asks whether the button would show if the page did, so the result does not
    // depend on the page being on the screen.
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("validate_button"))->isVisibleTo(view));
}

TEST_F(CreateWorkflowTest, TheLocalPageRanksItsBoostAndReprojectionFourAndFiveAfterAddingAndValidating)
{
    OpenPage(false);
    Kvl::UiBase::CommandGroup* group = controller->ActionPanelGroup();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getCommandRank(AddPhotosCommand::className()), 2);
    EXPECT_EQ(group->getCommandRank(ValidatePhotosCommand::className()), 3);
    EXPECT_EQ(group->getCommandRank(PhotoLimitCommand::className()), 4);
    EXPECT_EQ(group->getCommandRank(PhotoProjectionCommand::className()), 5);
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("validate_button"))->isVisibleTo(view));
}

TEST_F(CreateWorkflowTest, TheCloudFlyoutsChoicesReachTheSubmittedJobsParameters)
{
    const QString terms = Kvl::Utilities::CFG_ELEM_GENERAL + QLatin1Char('/')
                          + Kvl::Utilities::CFG_ELEM_WS_CREATE_CLOUD_TERM_AND_CONDITION_ACCEPTED;
    // The application's settings outlive the test, so the key is removed again in the last line.
    QSettings().setValue(terms, true);
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120));
    OpenPage(true);
    static_cast<CloudCreateViewController*>(controller)->SetCloudCredits(std::make_shared<RichAccount>());
    ASSERT_TRUE(state()->AddLocalPhotos(photos));
    ASSERT_TRUE(WaitFor([this]() { return state()->Step() == EWorkflowStep::eReady; }));

    AnswerModelFlyout([](QWidget* flyout) {
        flyout->findChild<QLineEdit*>(QStringLiteral("modelname_lineedit"))->setText(QStringLiteral("Kettle"));
        // Index 0 of the crop box stands for smart crop turned on, as the submitted parameters
        // show. The best button is found checked without a click, and that is where the Best
        // quality further down comes from.
        flyout->findChild<QComboBox*>(QStringLiteral("smartCropComboBox"))->setCurrentIndex(0);
        EXPECT_TRUE(flyout->findChild<QPushButton*>(QStringLiteral("best_button"))->isChecked());
        EXPECT_TRUE(flyout->grab().save(
            QDir(QStringLiteral(KVL_ARTIFACT_DIR)).filePath(QStringLiteral("10_cloud_model_flyout.png"))));
    });
    Kvl::UiBase::CommandBase* command = controller->findCommand(CreateMeshCommand::className());
    ASSERT_NE(command, nullptr);
    // Runs the command itself and not the page's button. It returns after the flyout has closed,
    // so the answer had to be queued above, and the scene of the submitted job can be read right
    // away.
    EXPECT_TRUE(command->onExecute(false));
    ASSERT_EQ(state()->Step(), EWorkflowStep::eSubmitted) << state()->LastError().toStdString();
    const auto scene = controller->GetCreateView()->GetSceneData();
    ASSERT_TRUE(scene);
    const auto parameters = scene->GetCreationParams();
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->name, QStringLiteral("Kettle"));
    EXPECT_EQ(parameters->quality, MeshCreationTask::CreationParameters::EMeshQuality_Best);
    EXPECT_TRUE(parameters->smartCrop);
    EXPECT_FALSE(parameters->smartTexture);
    // The record a restart takes the job up from has the model's choices too.
    ASSERT_TRUE(jobs->recorded.has_value());
    EXPECT_EQ(jobs->recorded->name, QStringLiteral("Kettle"));
    EXPECT_EQ(jobs->recorded->quality, MeshCreationTask::CreationParameters::EMeshQuality_Best);
    EXPECT_TRUE(jobs->recorded->smartCrop);
    QSettings().remove(terms);
}

// The state's slots for the page's browse area and validation are reached
// by name; on an empty page the validation says why it cannot run.
TEST_F(CreateWorkflowTest, TheLocalStitchSlotByNameValidatesThePagesPhotos)
{
    OpenPage(false);
    ASSERT_NE(state()->GetPhotoPreview(), nullptr);
    recorder.messages.clear();
    // invokeMethod gives false when the state has no slot of that name, so a renamed slot fails
    // here. The call is direct within one thread, and its message is therefore there on the next
    // line. For OnAddPhotos it is enough that the slot exists, as indexOfSlot gives -1 for one
    // that does not.
    ASSERT_TRUE(QMetaObject::invokeMethod(state(), "OnLocalStitch"));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("There are not enough images to validate!"));
    EXPECT_GE(state()->metaObject()->indexOfSlot("OnAddPhotos()"), 0);
}

// Photos sent without ordering a model: only the ticked local ones, each
// marked as no part of a model, and no mesh task.
TEST_F(CreateWorkflowTest, AnUploadWithoutAModelSendsTheTickedPhotosMarkedAsNoPartOfAModel)
{
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120));
    OpenPage(true);
    ASSERT_TRUE(state()->AddLocalPhotos(photos));
    ASSERT_TRUE(WaitFor([this]() { return state()->Step() == EWorkflowStep::eReady; }));
    state()->SetPhotoSelected(photos.last(), false);

    ASSERT_TRUE(state()->UploadPhotos());
    EXPECT_FALSE(state()->IsCompleted()) << "no model was ordered";
    EXPECT_EQ(jobs->meshTasks, 0);
    ASSERT_EQ(jobs->jobScenes.size(), 1);
    // The job's own list is read and not just the sink, because the marks are found there:
    // `selected` false means no part of a model, and `existing` false means still to be sent. The
    // unticked fourth photo is not in the list at all.
    const auto* sent = dynamic_cast<const Kvl::Data::IUploadFileList*>(jobs->jobScenes.first().get());
    ASSERT_NE(sent, nullptr);
    QStringList names;
    for (const Kvl::Data::UploadFile& photo : sent->GetUploadFiles()) {
        names << QFileInfo(photo.filePath).fileName();
        EXPECT_FALSE(photo.selected) << photo.filePath.toStdString();
        EXPECT_FALSE(photo.existing) << photo.filePath.toStdString();
    }
    QStringList expected;
    for (int i = 0; i < 3; ++i)
        expected << QFileInfo(photos.at(i)).fileName();
    EXPECT_EQ(names, expected);
    ASSERT_TRUE(WaitFor([this]() { return jobs->manager.GetRunningTaskCount() == 0; }, 30000));
    EXPECT_EQ(jobs->sink->UploadedNames(), expected);
}

// An account whose sign-in and free folder names the test decides.
class ScriptedAccount : public RichAccount {
public:
    bool IsSignedIn() override { return signedIn; }
    // The outcome is whatever signInWorks says, and it is remembered: after a sign-in that worked,
    // IsSignedIn answers yes and a further order does not add to `signIns`.
    bool SignIn(QObject*) override
    {
        ++signIns;
        signedIn = signInWorks;
        return signedIn;
    }
    QString AvailableName(const QString& name, const QString& folderId) override
    {
        // Name and folder id are joined by "@", so "Kettle@" is a question about "Kettle" with an
        // empty folder id. An empty `freeName` plays a drive that has no name to give.
        asked << name + QLatin1Char('@') + folderId;
        return freeName;
    }

    bool signedIn = false;
    bool signInWorks = false;
    int signIns = 0;
    QString freeName;
    QStringList asked;
};

TEST_F(CreateWorkflowTest, ACloudModelIsOrderedOnlySignedInAndUnderAFolderNameTheDriveHasFree)
{
    const QString terms = Kvl::Utilities::CFG_ELEM_GENERAL + QLatin1Char('/')
                          + Kvl::Utilities::CFG_ELEM_WS_CREATE_CLOUD_TERM_AND_CONDITION_ACCEPTED;
    QSettings().setValue(terms, true);
    const QStringList photos = WritePhotoSet(QDir(folder.path()), 4, QSize(160, 120));
    OpenPage(true);
    auto account = std::make_shared<ScriptedAccount>();
    static_cast<CloudCreateViewController*>(controller)->SetCloudCredits(account);
    ASSERT_TRUE(state()->AddLocalPhotos(photos));
    ASSERT_TRUE(WaitFor([this]() { return state()->Step() == EWorkflowStep::eReady; }));
    QPushButton* create = view->findChild<QPushButton*>(QStringLiteral("create_model_toolbutton"));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(controller->findCommand(AddPhotosCommand::className()), nullptr);
    EXPECT_TRUE(controller->findCommand(AddPhotosCommand::className())->isEnabled());
    const auto name = [](QWidget* flyout) {
        flyout->findChild<QLineEdit*>(QStringLiteral("modelname_lineedit"))->setText(QStringLiteral("Kettle"));
    };

    // Signed out, and the sign-in does not happen: nothing is ordered, and the user is told.
    AnswerModelFlyout(name);
    QTest::mouseClick(create, Qt::LeftButton);
    EXPECT_EQ(account->signIns, 1);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("The model was not ordered"));
    // The drive is not asked for a name before the user is signed in, so a sign-in that fails ends
    // the order at that point.
    EXPECT_TRUE(account->asked.isEmpty());
    EXPECT_EQ(state()->Step(), EWorkflowStep::eReady);

    // Signed in, but the drive gives no name: the flyout asks again, closed it orders nothing.
    account->signInWorks = true;
    recorder.messages.clear();
    AnswerModelFlyout(name);
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().title, QStringLiteral("Nubeo DriveError"));
    EXPECT_EQ(recorder.messages.first().text,
              QStringLiteral("Failed to create folder 'Kettle'.\nPlease select another name."));
    bool reopened = false;
    // The flyout comes back from the event loop after the click has returned. The closing answer
    // is queued behind it, and Settle runs the loop so that both take place. Closing it drops the
    // order that was kept for another try, so nothing is pending afterwards.
    AnswerModelFlyout([&reopened](QWidget*) { reopened = true; }, false);
    Settle(200);
    EXPECT_TRUE(reopened);
    EXPECT_EQ(state()->Step(), EWorkflowStep::eReady);
    EXPECT_FALSE(static_cast<CloudCreateViewController*>(controller)->HasPendingOrder());

    // The name is taken: the new project's folder gets the drive's free one, at the top of the drive.
    account->freeName = QStringLiteral("Kettle-2");
    recorder.messages.clear();
    AnswerModelFlyout(name);
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_EQ(state()->Step(), EWorkflowStep::eSubmitted) << state()->LastError().toStdString();
    Kvl::UiBase::CommandBase* addPhotos = controller->findCommand(AddPhotosCommand::className());
    ASSERT_NE(addPhotos, nullptr);
    EXPECT_FALSE(addPhotos->isEnabled()) << "an ordered project takes no more photos";
    EXPECT_EQ(account->asked.last(), QStringLiteral("Kettle@"));
    EXPECT_EQ(account->signIns, 2) << "signed in already";
    EXPECT_EQ(state()->CurrentFolder().name, QStringLiteral("Kettle-2"));
    EXPECT_EQ(state()->ProjectName(), QStringLiteral("Kettle-2"));
    const auto scene = controller->GetCreateView()->GetSceneData();
    ASSERT_TRUE(scene && scene->GetCreationParams());
    EXPECT_EQ(scene->GetCreationParams()->name, QStringLiteral("Kettle-2"));
    ASSERT_TRUE(WaitFor([this]() { return jobs->manager.GetRunningTaskCount() == 0; }, 30000));
    // Iterating a QMap gives its values, here the folder ids. Reading it without the lock is
    // possible because no task is running any more. The loop would also pass on an empty map, so
    // the count of four below is what shows that the photos were sent.
    for (const QString& folderId : jobs->sink->uploaded)
        EXPECT_EQ(folderId, QStringLiteral("folder-Kettle-2"));
    EXPECT_EQ(jobs->sink->UploadedNames().size(), 4);
    EXPECT_TRUE(recorder.messages.isEmpty());
    QSettings().remove(terms);
}

TEST(LocalCreationRunTest, ARequestWithoutPhotosIsRefusedWithItsReason)
{
    // Needs no page: default parameters hold no photos, and the run turns them down itself. The
    // refusal has three parts that belong together, namely a null task, a reason in `error`, and a
    // run that does not count as running.
    LocalCreationRun run;
    QString error;
    EXPECT_TRUE(run.Start(MeshCreationTask::CreationParameters(), error).isNull());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(run.IsRunning());
}

} // namespace Kvl::AppCreate::Testing
