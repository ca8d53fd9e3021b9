#pragma once

#include "AState.h"
#include "CreationBookkeeping.h"

#include <app_create/cloud/CloudFolderPhotoInfo.h>
#include <app_create/cloud/CloudFolderStore.h>
#include <app_create/cloud/CloudUploadFollower.h>
#include <app_create/local/LocalCreation.h>
#include <app_create/photos/PhotoHeaders.h>
#include <app_service/service/jobs/MeshCreationTask.h>

#include <QFuture>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace Kvl::Data {
class ISceneData;
}
namespace Kvl::Services {
class SequentialTaskGroup;
}

namespace Kvl::AppCreate {

class PhotoLocationFlyout;
class PhotoPreview;

// Where the project stands; the view shows one page per step.
enum class EWorkflowStep {
    eChoosingPhotos,  // no photo yet
    eReadingPhotos,   // headers of added photos are being read
    eReady,           // photos listed; a model can be asked for
    eSubmitted,       // the cloud job is with the task manager, its photos being uploaded
    eUploaded,        // the job's photos are all in the cloud, which makes the model
    eLocalHandedOver, // local reconstruction took the project
    eLocalUnavailable // the local way stopped at the hand-over: nothing runs
};

// One photo of the project.
struct KVL_APP_CREATE_EXPORT ProjectPhoto {
    PhotoHeader header;
    bool selected = true;
};

// A photo left out, and why.
struct KVL_APP_CREATE_EXPORT RefusedPhoto {
    QString path;
    QString reason;
};

// The one state of the creation workflow. It owns the project: its name, its
// folder, its photos (added from disk, read off the GUI thread, unusable ones
// named and left out), the photo limit, and the hand-over of the finished
// selection: in the cloud an upload and a photo-to-mesh task in one
// sequential group for the task manager; locally the model's order, with the
// project's photos and folder, to local reconstruction, whose task's end the
// state hears from the application's task manager. A refused hand-over leaves
// the project as it was. The record of its cloud folder and of the jobs it
// handed over is kept by its CreationBookkeeping; the state drives the page's
// workflow.
class KVL_APP_CREATE_EXPORT MainState : public AState {
    Q_OBJECT

public:
    using EMeshQuality = Kvl::Services::MeshCreationTask::CreationParameters::EMeshQuality;

    static constexpr int kMinimumPhotoCount = 4;

    explicit MainState(CreateViewController* controller);
    ~MainState() override;

    void Start(const QVariant& location) override;
    void Reset() override;
    // Photos not handed over yet make the user confirm: "Cancel this project?"
    // on a cloud page, "Cancel mesh creation?" on a local one.
    bool CanLeave() override;
    // Local photos in the project, or a cloud folder whose photos are not all
    // chosen.
    bool HasPendingWork() override;
    void Abort() override;
    // True exactly for Yes.
    virtual bool ConfirmCancelMeshCreation();
    virtual bool ConfirmCancelProject();

    bool IsStarted() const;
    bool IsCloud() const;
    EWorkflowStep Step() const;
    // Submitted or handed to the local run: the project takes no change.
    bool IsHandedOver() const;
    QString ProjectName() const;
    void SetProjectName(const QString& name);

    // The folder the project writes to (local: the model; both: the record of
    // the job). Refused, with the reason, when it cannot be written; then the
    // project keeps the folder it had.
    bool SetProjectFolder(const QString& folder, QString& error);
    QString ProjectFolder() const;
    // Asks the user for the project folder (a folder chooser over `parent`)
    // and takes it; false when none was chosen (error empty) or the chosen
    // one cannot be written (error says why).
    bool AskProjectFolder(QWidget* parent, QString& error);
    // Answers AskProjectFolder in place of the chooser (tests): the folder, or
    // empty for none chosen; an empty function restores the chooser.
    using ProjectFolderAsker = std::function<QString(QWidget* parent)>;
    static void SetProjectFolderAsker(ProjectFolderAsker asker);

    int PhotoLimit() const;
    // The page's upper limit; photos already listed stay.
    void SetPhotoLimit(int limit);

    const QList<ProjectPhoto>& Photos() const;
    // Selected local photos.
    int PhotoCount() const;
    // The photos a model would be made of: the selected local ones and the
    // selected ones of the chosen cloud folder, a photo both local and in the
    // folder once.
    int ChosenPhotoCount() const;
    // Every photo the page lists: the local ones and those only in the folder.
    int ListedPhotoCount() const;
    // The chosen folder's photos that no local photo stands for, with their
    // selection.
    PhotoMap CloudOnlyPhotos() const;
    // A photo of the chosen cloud folder that a new local photo of its name
    // is to replace: listed and marked, but not counted; the new photo is
    // written into its file when the photos are sent.
    bool IsToBeOverwritten(const QString& cloudName) const;
    bool IsPhotoListEmpty() const;
    // A local photo by its path, or a photo only in the chosen cloud folder
    // by its name there.
    void SetPhotoSelected(const QString& path, bool selected);
    // Takes the photo out of the project (its name may be added again).
    bool RemovePhoto(const QString& path);
    // Takes a photo of the current cloud folder out of the project; the
    // drive keeps it.
    bool RemoveFolderPhoto(const Kvl::Services::SCloudFile& photo);
    // Takes out a listed photo that turned out unusable, naming it with the reason.
    bool RefusePhoto(const QString& path, const QString& reason);
    // Of the last add; cleared by the next.
    const QList<RefusedPhoto>& RefusedPhotos() const;

    // Adds photos: refused at once, adding nothing, when the project would
    // exceed its photo limit; otherwise unsupported names, duplicates and
    // photos whose header is unusable are left out and named, the others are
    // listed as their headers arrive. False when the add was refused.
    // Files named like a photo of the project or of its cloud folder, or
    // like each other, are asked about once: Yes adds the last of each name
    // in place of the project's photo (the folder's is marked to be
    // overwritten by it), No only the files of new names, Cancel nothing.
    bool AddLocalPhotos(const QStringList& paths);
    bool IsReadingPhotos() const;
    void WaitForPhotos();

    // Hands the selected photos over with the model's order (its quality,
    // crop, smart texture and local part; the name, photos and folders are
    // the project's). False, with the project unchanged and the reason
    // shown, when that cannot happen.
    bool CreateModel(const Kvl::Services::MeshCreationTask::CreationParameters& order);
    // An order of these choices and the local part's defaults.
    bool CreateModel(EMeshQuality quality, bool smartCrop, bool smartTexture);
    // The group a cloud submission gave the task manager.
    QSharedPointer<Kvl::Services::SequentialTaskGroup> SubmittedGroup() const;
    // Why the last hand-over did not happen; empty after one that did.
    QString LastError() const;

    // The project's cloud folder: a new project's is named after the project
    // and has no id until its first upload made it.
    Kvl::Services::SCloudFile CurrentFolder() const;
    // Which photos of each folder are selected and which are in the cloud.
    CloudFolderPhotoInfo& PhotoBookkeeping();
    CloudUploadFollower& Uploads();
    // Where the photos come from: a local project starts a new one at once; a
    // cloud project asks (SelectProjectFolder). A new project's photos then
    // come through the page's drop-and-browse area.
    void PreparePhotoSource();
    // Asks where a cloud project's photos come from and takes the answer:
    // the local drive starts a new project, a cloud folder becomes the
    // project's. Closing the question closes the page. True when an existing
    // folder was taken or the page closed; false for a new project.
    bool SelectProjectFolder();
    // The photo location flyout over the view: the chosen folder (an empty id
    // for the local drive), or nothing when it was closed.
    QVariant ChooseCloudFolder();
    // Takes the folder as if chosen in the flyout: an empty id starts a new
    // project under a fresh name; an existing folder's photos are listed
    // from the drive on a worker (FolderPhotosListed follows) and local
    // photos that an earlier run already sent there are not sent again. The
    // folder already current is only shown again. True for an existing folder.
    bool ChooseCloudFolder(const Kvl::Services::SCloudFile& folder);
    // Lists the current folder's photos anew on a worker.
    void RefreshFolderPhotos();
    // The folder's photos and sub-folders as the drive lists them; blocks on
    // the network, so a worker calls it. Empty for a folder not in the cloud.
    CloudFolderListing ListFolderPhotos(const Kvl::Services::SCloudFile& folder) const;
    bool IsNewProject() const;
    bool IsListingFolderPhotos() const;
    // Answers ChooseCloudFolder in place of the flyout (tests); empty restores
    // the flyout. True with the choice, false when none was made.
    using PhotoSourceAsker = std::function<bool(QWidget* view, Kvl::Services::SCloudFile& chosen)>;
    static void SetPhotoSourceAsker(PhotoSourceAsker asker);
    void WaitForFolderPhotos();
    // Lists the folders at the top of the drive anew on a worker, for the
    // uploads to tell their folders by id.
    void RefreshCloudFolderList();
    void WaitForCloudFolderList();
    // Uploads the selected local photos to the project's folder without
    // ordering a model; the page follows it through Uploads(). False, with
    // the reason shown, when nothing could be started.
    bool UploadPhotos();
    // Photos that replace the folder's photos of their names are being
    // written (PhotosReplaced follows).
    bool IsReplacingPhotos() const;
    // Adding photos, their validation (only for a project whose photos are all
    // on this machine yet) and the photo limit follow `on`; a project handed
    // over takes no photos until it is open again.
    void EnableCommands(bool on);

    // The photo page this state drives: the adds, the deletes and the
    // uploads reach its items through it. Set by the page.
    void SetPage(PhotoPreview* page);
    PhotoPreview* GetPhotoPreview() const;

    // The last validation's verdict, until the page has shown it: the
    // photos of each stitch group by group number, and those that did not
    // stitch.
    using StitchGroupMap = CreationBookkeeping::StitchGroupMap;
    void SetStitchResults(const StitchGroupMap& groups, const QList<Kvl::Services::SCloudFile>& unstitched);
    const StitchGroupMap& StitchGroups() const;
    const QList<Kvl::Services::SCloudFile>& UnstitchedPhotos() const;
    void ClearStitchResults();

signals:
    void StepChanged(Kvl::AppCreate::EWorkflowStep step);
    void PhotosChanged();
    void ProjectFolderChanged(const QString& folder);
    void PhotosRefused(const QList<Kvl::AppCreate::RefusedPhoto>& photos);
    void PhotoLimitExceeded(int wanted, int limit);
    void Submitted();
    // The chosen folder's photos are known; `refused` names what the drive
    // sent that could not be taken.
    void FolderPhotosListed(const QStringList& refused);
    // The photos that replace the folder's photos of their names are written,
    // or the reason they are not all.
    void PhotosReplaced(bool succeeded, const QString& reason);

public slots:
    void OnAddLocalPhotos(const QStringList& paths);
    void OnCreateModel(Kvl::AppCreate::MainState::EMeshQuality quality, bool smartCrop, bool smartTexture);
    void OnCreateMesh(const Kvl::Services::MeshCreationTask::CreationParameters& parameters);
    void OnUploadPhotos();
    // The page's browse area, and its validation by stitching; the commands
    // call the page themselves, these reach it by the slots' names.
    void OnAddPhotos();
    void OnLocalStitch();
    // The end of the local run this project was handed to: the package, or
    // empty when it made none.
    void OnLocalRunFinished(const QString& package);
    // Signs in to the cloud, then carries out the model order waiting for it.
    void OnSignIn() override;

private:
    void OnHeadersRead(const QList<PhotoHeader>& headers);
    void OnHeadersFinished();
    void SetStep(EWorkflowStep step);
    void UpdateStep();
    QStringList SelectedPaths() const;
    void Refuse(const QString& path, const QString& reason);
    // The question about files of names already taken; the dialog's result.
    int AskDuplicateAction();
    bool Fail(const QString& title, const QString& message);
    bool SubmitToCloud(const Kvl::Services::MeshCreationTask::CreationParameters& order);
    bool HandOverToLocal(const Kvl::Services::MeshCreationTask::CreationParameters& order);
    // The application's task manager announced a task's end: the local run
    // this project was handed to ends with it.
    void OnTaskFinished(QSharedPointer<Kvl::Services::ITask> task);
    // The job's photos: one with an id is in the cloud already; those named
    // in `notSelected` are sent but make no part of the model. Null for none.
    std::shared_ptr<Kvl::Data::ISceneData> BuildSceneData(const QList<Kvl::Services::SCloudFile>& photos,
                                                          const QStringList& notSelected) const;
    // An upload of the scene's photos, but those `leftOut`, into the cloud
    // folder `destination`, which keeps its name there. Null with `error`
    // empty when there is nothing to send, set when no upload can be made.
    QSharedPointer<Kvl::Services::UploadTask> BuildUploadTask(const std::shared_ptr<Kvl::Data::ISceneData>& scene,
                                                              const QString& destination, const QStringList& leftOut,
                                                              QString& error);
    // The model's task for the scene, with the model's parameters attached to
    // it; null with the reason for no scene or too few photos.
    QSharedPointer<Kvl::Services::MeshCreationTask>
    BuildMeshTask(const std::shared_ptr<Kvl::Data::ISceneData>& scene, const QString& jobName, const QString& folderId,
                  const Kvl::Services::MeshCreationTask::CreationParameters& order, QString& error);
    // The file formats the folder's photos are listed in.
    QStringList ListedFormats() const;
    // Writes the photos that replace the folder's photos of their names; `then`
    // hears whether all were written, and why not.
    void StartReplacements(const QStringList& paths, std::function<void(bool, const QString&)> then);
    void OnFolderPhotosListed(const CloudFolderListing& listing);
    // A submission whose upload failed opens the project again, with the
    // photos the cloud did store kept as sent.
    void OnUploadFinished(const Kvl::Services::SCloudFile& folder, bool succeeded, const QString& reason);
    // Makes a new, not yet made, cloud folder the project's, under a fresh name.
    void StartNewProject();
    void ShowFolderPhotosOnPage();
    void CarryLocalPhotosTo(const Kvl::Services::SCloudFile& folder);
    // The page's items follow the upload.
    void OnUploadProgressDetails(const Kvl::Services::UploadTask::ProgressDetails& details);
    void OnPhotoUploaded(const Kvl::Services::SCloudFile& folder, const QString& localFilePath,
                         const Kvl::Services::SCloudFile& uploaded);
    void OnUploadBusyChanged(bool busy);
    // The items of the photos about to be sent show their bars from the start.
    void ShowUploadStarting(const QStringList& paths);
    // Why a new local photo cannot join the folder; empty when it can.
    QString NoteLocalPhoto(const QString& path);

    PhotoHeaderReader m_reader;
    // From a set's start until its end has been handled: results still on
    // their way count as reading.
    bool m_readerBusy = false;
    // Photos added while a set is read; read next, in the order they came.
    QStringList m_queuedPaths;
    QList<ProjectPhoto> m_photos;
    QList<RefusedPhoto> m_refused;
    // Lower-case file names listed or being read: two photos of one name would
    // meet in the same cloud folder.
    QSet<QString> m_pendingNames;
    QString m_projectName;
    QString m_projectFolder;
    QString m_lastError;
    int m_photoLimit = 0;
    bool m_started = false;
    bool m_cloud = true;
    EWorkflowStep m_step = EWorkflowStep::eChoosingPhotos;
    // The project's cloud folder and the jobs handed over, with their
    // bookkeeping.
    CreationBookkeeping m_jobs;
    // Made on first use and kept for the next runs.
    QPointer<PhotoLocationFlyout> m_locationFlyout;
    QPointer<PhotoPreview> m_page;
};

} // namespace Kvl::AppCreate

Q_DECLARE_METATYPE(Kvl::AppCreate::EWorkflowStep)
Q_DECLARE_METATYPE(Kvl::AppCreate::RefusedPhoto)
