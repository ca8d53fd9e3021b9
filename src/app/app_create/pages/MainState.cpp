/*
 * Drives the creation page from choosing photos to handing over an order, either to the cloud or
 * to a local run. Added files pass the name and limit checks, then a background header reader, and
 * land in the project's list as well as in the bookkeeping of the current cloud folder, so a
 * change to one has to be mirrored in the other. The workflow step decides which commands are
 * enabled; once an order is handed over, it is left only by an explicit step change when an upload
 * or run ends. The cloud path first writes replacement photos, then runs upload and mesh tasks as
 * one sequential group. The page is optional, so the state also works without one. Results come
 * back through signals, which update the bookkeeping before the page is told.
 */
#include "MainState.h"

#include "CloudCreateViewController.h"
#include "CreateMessages.h"
#include "CreateView.h"
#include "CreateViewController.h"
#include "CreationBookkeeping.h"

#include <Mavix/Core/WorkThenMain.h>
#include <app_create/cloud/PhotoLocationFlyout.h>
#include <app_create/jobs/CreationJobBuilder.h>
#include <app_create/local/LocalCreation.h>
#include <app_create/local/PhotoLimitCommand.h>
#include <app_create/local/ValidatePhotosCommand.h>
#include <app_create/photos/AddPhotosCommand.h>
#include <app_create/photos/PhotoItemPainter.h>
#include <app_create/photos/PhotoPreview.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/jobs/IMeshResult.h>
#include <app_service/service/scenedata/CachedPhotoSceneData.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/IUploadFileList.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/UploadTask.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QTemporaryFile>
#include <QUrl>
#include <QUuid>

namespace Kvl::AppCreate {

namespace {

using Kvl::Services::MeshCreationTask;

// The key for every name comparison here. The folder is dropped and the case ignored, so
// "C:/Trip/IMG_01.JPG" and "D:/Old/img_01.jpg" both give "img_01.jpg" and clash, just as they
// would inside one cloud folder.
QString LowerFileName(const QString& path)
{
    return QFileInfo(path).fileName().toLower();
}

// One asker is shared by all states of the process. It is returned by reference so that the setter
// can assign through it; while it is empty it tests false and the location flyout is shown
// instead.
MainState::PhotoSourceAsker& InstalledPhotoSourceAsker()
{
    static MainState::PhotoSourceAsker asker;
    return asker;
}

MainState::ProjectFolderAsker& InstalledProjectFolderAsker()
{
    static MainState::ProjectFolderAsker asker;
    return asker;
}

// Read once, when a state is constructed. A later change of the setting does not reach a state
// that already exists; only SetPhotoLimit changes its limit.
int ConfiguredPhotoLimit()
{
    using namespace Kvl::Utilities;
    return Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetIntValue(
        CFG_ELEM_WS_CREATE_PHOTO_COUNT_UPPER_LIMIT, CFG_ELEM_WS_CREATE_PHOTO_COUNT_UPPER_LIMIT_DEFAULT_VALUE,
        Kvl::Services::IConfigManager::eSystemSettings);
}

// A folder can be written when a file can be made in it; one that is missing
// is made first.
bool CheckWritableFolder(const QString& folder, QString& reason)
{
    if (folder.isEmpty()) {
        reason = MainState::tr("no folder was given");
        return false;
    }
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        reason = MainState::tr("it is a file, not a folder");
        return false;
    }
    // mkpath makes missing parent folders too. A folder made here stays even if the write probe
    // below then fails.
    if (!info.exists() && !QDir().mkpath(folder)) {
        reason = MainState::tr("it cannot be created");
        return false;
    }
    // Really creating a file finds out what permission flags may not tell. The X's are replaced by
    // a unique suffix, so no existing file is touched, and the probe is deleted again when it goes
    // out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kelvra-write-XXXXXX")));
    if (!probe.open()) {
        reason = probe.errorString();
        return false;
    }
    return true;
}

} // namespace

// Without a controller the state counts as a cloud one. The mode is only a first guess from the
// page's kind: Start replaces it with the location it is given.
MainState::MainState(CreateViewController* controller)
    : AState(controller), m_photoLimit(ConfiguredPhotoLimit()), m_cloud(controller == nullptr || !controller->IsLocal())
{
    // Registered so that these types can be carried by queued signal connections, which store
    // copies of their arguments.
    qRegisterMetaType<Kvl::AppCreate::EWorkflowStep>();
    qRegisterMetaType<QList<Kvl::AppCreate::RefusedPhoto>>();
    connect(&m_reader, &PhotoHeaderReader::HeadersRead, this, &MainState::OnHeadersRead);
    connect(&m_reader, &PhotoHeaderReader::Finished, this, &MainState::OnHeadersFinished);
    CloudUploadFollower* uploads = &m_jobs.Uploads();
    connect(uploads, &CloudUploadFollower::UploadFinished, this, &MainState::OnUploadFinished);
    connect(uploads, &CloudUploadFollower::SetUploadProgressDetails, this, &MainState::OnUploadProgressDetails);
    connect(uploads, &CloudUploadFollower::PhotoUploaded, this, &MainState::OnPhotoUploaded);
    connect(uploads, &CloudUploadFollower::UploadBusyChanged, this, &MainState::OnUploadBusyChanged);
    connect(uploads, &CloudUploadFollower::CloudFolderListOutdated, this, &MainState::RefreshCloudFolderList);
    connect(&m_jobs, &CreationBookkeeping::FolderListed, this, &MainState::OnFolderPhotosListed);
    // The application's task manager runs the local model. The one end of
    // the mesh jobs, there before any page, hears of a made model first and
    // opens it before the page closes.
    connect(&Kvl::Services::ApplicationService::GetInstance().GetTaskManager(),
            &Kvl::Services::ITaskManager::TaskFinished, this, &MainState::OnTaskFinished);
}

// The page may be null. Code that calls into it tests m_page first, and a new use has to do the
// same.
void MainState::SetPage(PhotoPreview* page)
{
    m_page = page;
}

PhotoPreview* MainState::GetPhotoPreview() const
{
    return m_page.data();
}

void MainState::OnUploadProgressDetails(const Kvl::Services::UploadTask::ProgressDetails& details)
{
    if (m_page)
        m_page->OnSetUploadProgressDetails(details);
}

void MainState::OnPhotoUploaded(const Kvl::Services::SCloudFile& folder, const QString& localFilePath,
                                const Kvl::Services::SCloudFile& uploaded)
{
    if (m_page)
        m_page->SetPhotoUploadStatus(folder, localFilePath, uploaded, ePhotoInCloud, false);
}

bool MainState::IsReplacingPhotos() const
{
    return m_jobs.IsReplacing();
}

// The storage keeps one file of a name in a folder: a photo that replaces
// the folder's photo of its name is written into that file, which keeps its
// id. Runs on a worker; `then` hears on the GUI thread whether every photo
// was written, and why not.
void MainState::StartReplacements(const QStringList& paths, std::function<void(bool, const QString&)> then)
{
    // One local photo, the cloud file it is written into, and the outcome. An empty cloud id means
    // that no file of its name was found in the folder, which counts as a failed write.
    struct Replacement {
        QString path;
        Kvl::Services::SCloudFile cloud;
        bool written = false;
    };
    QList<Replacement> replacements;
    // Taken on the calling thread before the worker starts, so that the worker never reads the
    // bookkeeping.
    const PhotoMap inCloud = m_jobs.Photos().PhotosInFolder(m_jobs.CurrentFolder(), PhotoInfo::kInCloud);
    for (const QString& path : paths) {
        Replacement replacement{path, {}, false};
        for (auto it = inCloud.constBegin(); it != inCloud.constEnd(); ++it) {
            if (LowerFileName(it.key().name) == LowerFileName(path) && !it.key().id.isEmpty())
                replacement.cloud = it.key();
        }
        replacements.append(replacement);
    }
    // The page shows the photos as uploading before the flag goes up. While the flag is set,
    // SubmitToCloud and UploadPhotos refuse to start.
    ShowUploadStarting(paths);
    m_jobs.SetReplacing(true);
    // The folder is fixed here. If another one is chosen while the files are written, the results
    // are still booked on the folder they were written to.
    const Kvl::Services::SCloudFile folder = m_jobs.CurrentFolder();
    const QPointer<MainState> self(this);
    // Works on copies only and touches no member of the state, as it runs on a worker. It is
    // mutable because it marks each replacement in its own copy of the list, which it returns as
    // the result.
    const auto write = [replacements, folder]() mutable {
        Kvl::Services::CloudPlatformSession& session = Kvl::Services::CloudService::GetInstance().CloudSession();
        // The id is tested first, so the storage is never asked to update a file without an id.
        // One failed photo does not stop the ones after it.
        for (Replacement& replacement : replacements)
            replacement.written = !replacement.cloud.id.isEmpty()
                                  && session.Update(replacement.path, replacement.cloud.id, folder.id, QString());
        return replacements;
    };
    const auto written = [self, folder, then](const QList<Replacement>& done) {
        QStringList failed;
        for (const Replacement& replacement : done) {
            // A photo that was not written keeps its local entry and its mark, so it is still
            // there to be sent with the next try.
            if (!replacement.written) {
                failed << QFileInfo(replacement.path).fileName();
                continue;
            }
            // The folder's photo is the local one's now, chosen as it was.
            (void)self->m_jobs.Photos().RemovePhoto(folder, {replacement.path, QString()});
            (void)self->m_jobs.Photos().SetPhotoSelection(folder, replacement.cloud, true);
            // The mark goes only after the write succeeded; from here the folder's photo of that
            // name counts as an ordinary one again.
            self->m_jobs.UnmarkToBeOverwritten(LowerFileName(replacement.path));
        }
        // Cleared before `then` is called: the continuation may order the model, and SubmitToCloud
        // refuses an order while replacing is still set.
        self->m_jobs.SetReplacing(false);
        // The marked items go before the local ones take their ids.
        emit self->PhotosChanged();
        // Goes over the whole list again, since failed photos also have to leave the uploading
        // state. They get an empty cloud file and the local status.
        for (const Replacement& replacement : done) {
            if (self->m_page)
                self->m_page->SetPhotoUploadStatus(
                    folder, replacement.path, replacement.written ? replacement.cloud : Kvl::Services::SCloudFile(),
                    replacement.written ? ePhotoInCloud : ePhotoLocal, false);
        }
        const QString reason = failed.isEmpty()
                                   ? QString()
                                   : tr("The cloud storage did not take the photos that replace the folder's ones: %1.")
                                         .arg(failed.join(QStringLiteral(", ")));
        // The signal goes out for every caller, also for UploadPhotos, which passes no
        // continuation. `then` runs last, when the page and the bookkeeping already show the
        // result.
        emit self->PhotosReplaced(failed.isEmpty(), reason);
        if (then)
            then(failed.isEmpty(), reason);
    };
    // A worker queue that takes no job writes nothing: every photo stays local.
    if (!Mavix::Core::workThenMain(
            Mavix::Core::eQoSUserInitiated, write, [self] { return !self.isNull(); }, written))
        written(replacements);
}

void MainState::RefreshCloudFolderList()
{
    m_jobs.ListCloudFolders(GetCloudFolderStore());
}

void MainState::OnUploadBusyChanged(bool busy)
{
    if (m_page)
        m_page->SetUploadBusy(busy);
}

// Sets the busy look before any transfer has reported. Later status calls for the same paths
// replace it; OnUploadFinished does so for the ones that were not stored.
void MainState::ShowUploadStarting(const QStringList& paths)
{
    if (!m_page)
        return;
    for (const QString& path : paths)
        m_page->SetPhotoUploadStatus(m_jobs.CurrentFolder(), path, Kvl::Services::SCloudFile(), ePhotoUploading, true);
}

void MainState::SetStitchResults(const StitchGroupMap& groups, const QList<Kvl::Services::SCloudFile>& unstitched)
{
    m_jobs.SetStitchResults(groups, unstitched);
}

const MainState::StitchGroupMap& MainState::StitchGroups() const
{
    return m_jobs.StitchGroups();
}

const QList<Kvl::Services::SCloudFile>& MainState::UnstitchedPhotos() const
{
    return m_jobs.UnstitchedPhotos();
}

void MainState::ClearStitchResults()
{
    m_jobs.ClearStitchResults();
}

void MainState::WaitForCloudFolderList()
{
    m_jobs.WaitForCloudFolderList();
}

// Hears the end of plain uploads as well as of ordered models. Only the latter have the submitted
// step, so for a plain upload the method ends after the page and the folder id are brought up to
// date.
void MainState::OnUploadFinished(const Kvl::Services::SCloudFile& folder, bool succeeded, const QString& reason)
{
    // Folders are compared by name because a new one has no id when its first upload starts. An
    // upload to a folder that is no longer current changes nothing here.
    if (folder.name.toLower() != m_jobs.CurrentFolder().name.toLower())
        return;
    // Photos the upload did not store are idle again, still to upload.
    if (m_page) {
        const PhotoMap unsent = m_jobs.Photos().PhotosInFolder(m_jobs.CurrentFolder(), PhotoInfo::kLocal);
        for (auto it = unsent.constBegin(); it != unsent.constEnd(); ++it)
            m_page->SetPhotoUploadStatus(m_jobs.CurrentFolder(), it.key().name, Kvl::Services::SCloudFile(),
                                         ePhotoLocal, false);
    }
    // A new folder gets its id from its first upload.
    (void)m_jobs.TakeFolderIdFromUploads();
    if (m_step != EWorkflowStep::eSubmitted)
        return;
    // The cloud makes the model from here on.
    if (succeeded) {
        SetStep(EWorkflowStep::eUploaded);
        return;
    }
    // A failed upload opens the project again. SetStep is called directly because UpdateStep does
    // nothing while the step is a handed-over one.
    m_lastError = reason;
    m_jobs.SetSubmittedGroup({});
    ClearCompleted();
    SetStep(EWorkflowStep::eReady);
    emit PhotosChanged();
}

void MainState::OnSignIn()
{
    if (auto* cloud = qobject_cast<CloudCreateViewController*>(GetController()))
        cloud->SignInAndOrder();
}

// The reader is stopped first, so that no header batch is worked on while the members go. Deleting
// the flyout is harmless when none was made.
MainState::~MainState()
{
    m_reader.Cancel();
    // No listing of the flyout's folder list outlives the state.
    if (m_locationFlyout)
        m_locationFlyout->WaitForFolderLoading();
    delete m_locationFlyout.data();
}

void MainState::Start(const QVariant& location)
{
    // The location is read as a plain boolean: true for the cloud, false for this machine. It
    // decides whether PreparePhotoSource asks for a folder or goes straight to a new project.
    m_cloud = location.toBool();
    if (GetController() != nullptr)
        GetController()->SetValidationRunning(false);
    PreparePhotoSource();
    // Set last, because choosing the source may run a modal dialog. Code that runs from its event
    // loop still sees the state as not started.
    m_started = true;
}

void MainState::PreparePhotoSource()
{
    if (!m_cloud) {
        StartNewProject();
        return;
    }
    (void)SelectProjectFolder();
}

// Every new project gets a fresh name; its cloud folder is named after it.
void MainState::StartNewProject()
{
    // A listing still under way belongs to the old folder and has to end before the current folder
    // changes, or its photos would be booked on the new one.
    WaitForFolderPhotos();
    m_projectName = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // An empty id marks a folder that does not exist in the cloud yet. Other methods test exactly
    // this to tell a new folder from an existing one.
    const Kvl::Services::SCloudFile folder(m_projectName, QString());
    // Must come before SetCurrentFolder, since it takes the photos from whatever folder is current
    // at that moment.
    CarryLocalPhotosTo(folder);
    m_jobs.SetCurrentFolder(folder, true);
    m_jobs.ForgetFolderListing();
    EnableCommands(!IsHandedOver());
    UpdateStep();
}

void MainState::Reset()
{
    // The queue is emptied before the reader is cancelled: if the end of a set is still delivered,
    // OnHeadersFinished finds no further set to start.
    m_queuedPaths.clear();
    m_reader.Cancel();
    m_started = false;
    m_photos.clear();
    m_refused.clear();
    m_pendingNames.clear();
    m_projectName.clear();
    m_lastError.clear();
    WaitForFolderPhotos();
    m_jobs.Photos().Clear();
    m_jobs.ForgetFolderListing();
    // The folder is emptied, but whether it counts as new is kept as it was.
    m_jobs.SetCurrentFolder(Kvl::Services::SCloudFile(), m_jobs.IsNewFolder());
    emit PhotosChanged();
    UpdateStep();
}

// Asks only when there is something to lose. An order already handed over, or a state without a
// controller, lets the user go without a question.
bool MainState::CanLeave()
{
    if (!HasPendingWork() || IsCompleted())
        return true;
    CreateViewController* controller = GetController();
    if (controller == nullptr)
        return true;
    return controller->IsLocal() ? ConfirmCancelMeshCreation() : ConfirmCancelProject();
}

// Unticked photos of a cloud folder are a choice the user would lose.
bool MainState::HasPendingWork()
{
    // Any listed local photo counts, ticked or not, and so does a set whose headers are still
    // being read.
    if (!m_photos.isEmpty() || IsReadingPhotos())
        return true;
    if (GetController() == nullptr || GetController()->IsLocal())
        return false;
    // Leaving all photos ticked is no choice worth keeping. With 10 photos in the folder, 10
    // ticked gives false, while 8 or 0 ticked gives true.
    const PhotoMap inCloud = CloudOnlyPhotos();
    int chosen = 0;
    for (auto it = inCloud.constBegin(); it != inCloud.constEnd(); ++it)
        chosen += it->selected ? 1 : 0;
    return !inCloud.isEmpty() && chosen != inCloud.size();
}

bool MainState::ConfirmCancelMeshCreation()
{
    return AskYesNo(QString(Kvl::Resource::String::DASHBOARD_MESHCREATION_CANCEL_TEXT));
}

bool MainState::ConfirmCancelProject()
{
    return AskYesNo(tr("Cancel this project?"));
}

// Drops the waiting sets before stopping the reader, for the same reason as in Reset, and leaves
// the rest to the base class.
void MainState::Abort()
{
    m_queuedPaths.clear();
    m_reader.Cancel();
    AState::Abort();
}

bool MainState::IsStarted() const
{
    return m_started;
}

bool MainState::IsCloud() const
{
    return m_cloud;
}

EWorkflowStep MainState::Step() const
{
    return m_step;
}

// True for a cloud order, whether uploading or uploaded, and for a local run. In these steps the
// add, validate and limit commands are off and UpdateStep leaves the step alone.
bool MainState::IsHandedOver() const
{
    return m_step == EWorkflowStep::eSubmitted || m_step == EWorkflowStep::eUploaded
           || m_step == EWorkflowStep::eLocalHandedOver;
}

QString MainState::ProjectName() const
{
    return m_projectName;
}

void MainState::SetProjectName(const QString& name)
{
    m_projectName = name;
    // A folder not yet in the cloud is named after the project.
    const Kvl::Services::SCloudFile folder = m_jobs.CurrentFolder();
    // An empty name is stored but never given to the folder. A folder with an id keeps its name in
    // the storage, so for it only the project's own name changes.
    if (folder.id.isEmpty() && !name.isEmpty()) {
        const Kvl::Services::SCloudFile renamed(name, QString());
        if (m_jobs.Photos().HasCloudFolder(folder))
            (void)m_jobs.Photos().UpdateCloudFolder(folder, renamed);
        m_jobs.SetCurrentFolder(renamed, m_jobs.IsNewFolder());
    }
}

// Nothing is stored until the folder has passed the check, so a refused folder leaves the former
// one in place and only fills the error. HandOverToLocal calls this again with the same folder; as
// the signal is tied to a change, that second check stays silent.
bool MainState::SetProjectFolder(const QString& folder, QString& error)
{
    QString reason;
    // An empty path is passed on as it is, so that the check can report that no folder was given.
    const QString absolute = folder.isEmpty() ? folder : QFileInfo(folder).absoluteFilePath();
    if (!CheckWritableFolder(absolute, reason)) {
        error = tr("The project folder \"%1\" cannot be written: %2.").arg(QDir::toNativeSeparators(folder), reason);
        return false;
    }
    const bool changed = m_projectFolder != absolute;
    m_projectFolder = absolute;
    StoreMruFolder(QDir(absolute).filePath(QStringLiteral("project")));
    if (changed)
        emit ProjectFolderChanged(absolute);
    return true;
}

QString MainState::ProjectFolder() const
{
    return m_projectFolder;
}

// False with an empty error means the user cancelled; false with a text means the chosen folder
// was refused. Callers need the error to tell the two apart, hence it is cleared first.
bool MainState::AskProjectFolder(QWidget* parent, QString& error)
{
    error.clear();
    const QString start = m_projectFolder.isEmpty() ? RetrieveMruFolder() : m_projectFolder;
    const QString folder = InstalledProjectFolderAsker()
                               ? InstalledProjectFolderAsker()(parent)
                               : QFileDialog::getExistingDirectory(parent, tr("Project folder"), start);
    if (folder.isEmpty())
        return false;
    return SetProjectFolder(folder, error);
}

void MainState::SetProjectFolderAsker(ProjectFolderAsker asker)
{
    InstalledProjectFolderAsker() = std::move(asker);
}

int MainState::PhotoLimit() const
{
    return m_photoLimit;
}

void MainState::SetPhotoLimit(int limit)
{
    // A negative limit becomes 0. Photos already listed stay even when they exceed a lowered
    // limit, which only AddLocalPhotos checks; the signal lets listeners read the new limit.
    m_photoLimit = qMax(limit, 0);
    emit PhotosChanged();
}

const QList<ProjectPhoto>& MainState::Photos() const
{
    return m_photos;
}

// The three counts differ. With 5 local photos, 4 of them ticked, and 3 photos only in the folder,
// 2 of them ticked, this gives 4, ChosenPhotoCount gives 6 and ListedPhotoCount gives 8.
int MainState::PhotoCount() const
{
    int count = 0;
    for (const ProjectPhoto& photo : m_photos)
        count += photo.selected ? 1 : 0;
    return count;
}

int MainState::ChosenPhotoCount() const
{
    int count = PhotoCount();
    const PhotoMap inCloud = CloudOnlyPhotos();
    for (auto it = inCloud.constBegin(); it != inCloud.constEnd(); ++it)
        count += it->selected ? 1 : 0;
    return count;
}

int MainState::ListedPhotoCount() const
{
    return m_photos.size() + CloudOnlyPhotos().size();
}

// The folder's photos without the ones that are also listed from disk, so that adding the two
// lists counts no photo twice. The result is built anew on each call; loops should hold on to it.
PhotoMap MainState::CloudOnlyPhotos() const
{
    PhotoMap photos;
    // A folder without an id holds nothing in the cloud yet.
    if (m_jobs.CurrentFolder().id.isEmpty())
        return photos;
    // An uploaded photo that is also listed from disk is the local one.
    QSet<QString> localNames;
    for (const ProjectPhoto& photo : m_photos)
        localNames.insert(LowerFileName(photo.header.path));
    const PhotoMap inCloud = m_jobs.Photos().PhotosInFolder(m_jobs.CurrentFolder(), PhotoInfo::kInCloud);
    // The local names are already lower case, so the cloud name has to be lowered for the lookup
    // to match.
    for (auto it = inCloud.constBegin(); it != inCloud.constEnd(); ++it) {
        if (!it.key().id.isEmpty() && !localNames.contains(it.key().name.toLower()))
            photos.insert(it.key(), it.value());
    }
    return photos;
}

bool MainState::IsToBeOverwritten(const QString& cloudName) const
{
    return m_jobs.IsToBeOverwritten(cloudName);
}

bool MainState::IsPhotoListEmpty() const
{
    return PhotoCount() == 0;
}

// Accepts the path of a local photo or the name of one that is only in the folder. Local photos
// are searched first, and a match ends the search even when the tick did not change.
void MainState::SetPhotoSelected(const QString& path, bool selected)
{
    for (ProjectPhoto& photo : m_photos) {
        if (photo.header.path != path)
            continue;
        // An unchanged tick sends no signal, which keeps a view that writes its own state back
        // from going round in circles.
        if (photo.selected != selected) {
            photo.selected = selected;
            // Uploaded photos are kept under their cloud name.
            const QFileInfo file(path);
            if (!m_jobs.Photos().SetPhotoSelection(m_jobs.CurrentFolder(), {file.absoluteFilePath(), QString()},
                                                   selected))
                (void)m_jobs.Photos().SetPhotoSelection(m_jobs.CurrentFolder(), {file.fileName(), QString()}, selected);
            emit PhotosChanged();
            UpdateStep();
        }
        return;
    }
    // A photo only in the folder is ticked in the bookkeeping the job sends from.
    const PhotoMap inCloud = CloudOnlyPhotos();
    const auto photo = inCloud.constFind(Kvl::Services::SCloudFile(path, QString()));
    // A name that is not in the folder, or a tick that is already right, changes nothing.
    if (photo == inCloud.constEnd() || photo->selected == selected)
        return;
    (void)m_jobs.Photos().SetPhotoSelection(m_jobs.CurrentFolder(), photo.key(), selected);
    emit PhotosChanged();
    UpdateStep();
}

// Takes the photo out of every place that knows it: the list, the names in use, the overwrite
// marks and the folder's bookkeeping. Missing one would block a later add of the same name or keep
// sending the file. Refused once an order is handed over, as the job relies on the photos.
bool MainState::RemovePhoto(const QString& path)
{
    if (IsCompleted())
        return false;
    for (int i = 0; i < m_photos.size(); ++i) {
        if (m_photos.at(i).header.path != path)
            continue;
        m_photos.removeAt(i);
        m_pendingNames.remove(LowerFileName(path));
        // The folder's photo it was to replace counts again.
        m_jobs.UnmarkToBeOverwritten(LowerFileName(path));
        const QFileInfo file(path);
        // A photo not yet sent is kept under its full path, an uploaded one under its bare file
        // name, so the second form is tried when the first finds nothing.
        if (!m_jobs.Photos().RemovePhoto(m_jobs.CurrentFolder(), {file.absoluteFilePath(), QString()}))
            (void)m_jobs.Photos().RemovePhoto(m_jobs.CurrentFolder(), {file.fileName(), QString()});
        emit PhotosChanged();
        UpdateStep();
        return true;
    }
    return false;
}

// For photos that exist in the cloud: the id must be set. It removes the photo from this project's
// bookkeeping and calls no storage here.
bool MainState::RemoveFolderPhoto(const Kvl::Services::SCloudFile& photo)
{
    if (IsCompleted() || photo.id.isEmpty() || !m_jobs.Photos().RemovePhoto(m_jobs.CurrentFolder(), photo))
        return false;
    emit PhotosChanged();
    UpdateStep();
    return true;
}

// Removes a photo that is already listed and records why. An unknown path gives false and leaves
// no record; the signal carries just this one refusal, not the whole list.
bool MainState::RefusePhoto(const QString& path, const QString& reason)
{
    if (!RemovePhoto(path))
        return false;
    m_refused.append({path, reason});
    emit PhotosRefused({m_refused.last()});
    return true;
}

const QList<RefusedPhoto>& MainState::RefusedPhotos() const
{
    return m_refused;
}

void MainState::OnAddLocalPhotos(const QStringList& paths)
{
    (void)AddLocalPhotos(paths);
}

// Works in two passes: the first finds clashes without changing the project, the second applies
// the user's answer. Only after the limit check is anything replaced, marked or read. False means
// that nothing was added because of empty input, a handed-over order, a cancel or the limit; true
// also covers the case where every file was refused one by one.
bool MainState::AddLocalPhotos(const QStringList& paths)
{
    if (paths.isEmpty() || IsCompleted())
        return false;
    m_refused.clear();
    const QString already = tr("has the name of a photo already in the project");
    // The photo of each name the project lists now, by lower-case name.
    QHash<QString, QString> listed;
    for (const ProjectPhoto& photo : qAsConst(m_photos))
        listed.insert(LowerFileName(photo.header.path), photo.header.path);
    QStringList candidates;
    QHash<QString, int> clashes; // name -> how many of this add carry it
    QSet<QString> cloudClashes;
    bool clash = false;
    for (const QString& path : paths) {
        const QString name = LowerFileName(path);
        if (GetController() != nullptr && !GetController()->IsSupportedFile(path)) {
            Refuse(path, tr("is not a JPEG photo (.jpg)"));
            continue;
        }
        // The names in use cover listed photos and those whose headers are still being read, so
        // two quick adds of one file are caught as well.
        if (m_pendingNames.contains(name)) {
            // The same file again, or one still being read, has nothing to replace.
            const QString present = listed.value(name);
            // A name without a listed path is still being read. The absolute paths are compared so
            // that a relative and a full path to the same file count as one.
            if (present.isEmpty() || QFileInfo(present).absoluteFilePath() == QFileInfo(path).absoluteFilePath()) {
                Refuse(path, already);
                continue;
            }
            clash = true;
        }
        // A different photo of that name in the folder; the same one is
        // taken as sent.
        const auto inFolder = m_jobs.FolderListing().sizes.constFind(name);
        if (inFolder != m_jobs.FolderListing().sizes.constEnd() && *inFolder != QFileInfo(path).size()
            && !IsToBeOverwritten(name)) {
            clash = true;
            // Kept apart from the other clashes: these names need a mark in the bookkeeping if the
            // user says Yes, and get a refusal of their own if the user says No.
            cloudClashes.insert(name);
        }
        // The test comes before the increment, since indexing the hash inserts the name. The first
        // file of a name is no clash by itself; the second one is.
        clash = clash || clashes.contains(name);
        ++clashes[name];
        candidates.append(path);
    }
    bool overwrite = false;
    if (clash) {
        const int answer = AskDuplicateAction();
        // Any answer but Yes or No, closing the prompt included, cancels the whole add. The
        // project has not been touched at this point.
        if (answer != Kvl::UiToolkit::EDialogResult_Yes && answer != Kvl::UiToolkit::EDialogResult_No) {
            m_refused.clear();
            return false;
        }
        overwrite = answer == Kvl::UiToolkit::EDialogResult_Yes;
    }
    // Yes: the last file of each name is added, replacing the project's
    // photo of that name. No: only files whose name is new are added, the
    // first of each.
    QStringList accepted;
    QStringList replaced;
    QStringList overwriting;
    QSet<QString> names;
    for (int i = 0; i < candidates.size(); ++i) {
        const QString& path = candidates.at(i);
        const QString name = LowerFileName(path);
        // Counts down to the last file of a name. With three files called a.jpg the count goes 3,
        // 2, 1, 0: the first two are refused and the third is taken. The count is only lowered
        // when overwriting.
        const bool laterOfName = overwrite && --clashes[name] > 0;
        if (laterOfName || (!overwrite && (names.contains(name) || m_pendingNames.contains(name)))) {
            Refuse(path, already);
            continue;
        }
        if (!overwrite && cloudClashes.contains(name)) {
            Refuse(path, tr("a different photo of that name is already in the cloud folder"));
            continue;
        }
        if (cloudClashes.contains(name))
            overwriting.append(path);
        if (m_pendingNames.contains(name))
            replaced.append(listed.value(name));
        names.insert(name);
        accepted.append(path);
    }
    // Refused before any header is read: a limit hit halfway would leave a
    // project that is neither the old one nor what was asked for.
    const int wanted = m_pendingNames.size() - replaced.size() + accepted.size();
    if (wanted > m_photoLimit) {
        m_refused.clear();
        emit PhotoLimitExceeded(wanted, m_photoLimit);
        CreateMessage message;
        message.kind = EMessageKind::eWarning;
        message.title = tr("Too many photos");
        message.text = tr("The project would hold %1 photos, but at most %2 are allowed. No photo was added.")
                           .arg(wanted)
                           .arg(m_photoLimit);
        ShowCreateMessage(GetView(), message);
        return false;
    }
    // Replaced photos go before their names are added to the names in use below, because
    // RemovePhoto takes the name out again.
    for (const QString& path : qAsConst(replaced)) {
        if (m_page)
            m_page->RemovePhotoThumbnail(Kvl::Services::SCloudFile(path, QString()), true);
        else
            (void)RemovePhoto(path);
    }
    // Marked after the removal above, since RemovePhoto also clears the overwrite mark of the
    // name.
    for (const QString& path : qAsConst(overwriting)) {
        m_jobs.MarkToBeOverwritten(LowerFileName(path));
        if (m_page)
            m_page->MarkPhotoToBeOverwritten(path, true);
    }
    if (!m_refused.isEmpty())
        emit PhotosRefused(m_refused);
    // Every file was refused with its reason and the refusals were sent, so the request was dealt
    // with and the reader has nothing to do.
    if (accepted.isEmpty())
        return true;
    // A second add while a set is read is read after it: the photos keep the
    // order they were added in, and the page never waits for a reader.
    m_pendingNames.unite(names);
    if (m_readerBusy) {
        m_queuedPaths.append(accepted);
    } else {
        m_readerBusy = true;
        // OnHeadersFinished ends this set, or starts the queued ones one after the other; the busy
        // flag stays set until the last of them.
        m_reader.Start(accepted);
    }
    SetStep(EWorkflowStep::eReadingPhotos);
    return true;
}

int MainState::AskDuplicateAction()
{
    CreateMessage message;
    message.kind = EMessageKind::eWarning;
    message.title = tr("Duplicate file names are found.");
    message.text = tr("Click \"Cancel\" to cancel this operation.\nClick \"No\" to add non-duplicate files only.\n"
                      "Click \"Yes\" to overwrite existing files.");
    message.buttons = Kvl::UiToolkit::EDialogButtons_CancelNoYes;
    return ShowCreateMessage(GetView(), message);
}

bool MainState::IsReadingPhotos() const
{
    return m_readerBusy;
}

void MainState::WaitForPhotos()
{
    // Each wait delivers the set's end, which starts the next queued set.
    while (m_readerBusy)
        m_reader.WaitForFinished();
}

// Called for each batch while a set is read, so photos show up before the set is complete. Each
// usable photo is ticked from the start.
void MainState::OnHeadersRead(const QList<PhotoHeader>& headers)
{
    QList<RefusedPhoto> refused;
    for (const PhotoHeader& header : headers) {
        // An empty text means accepted. An unusable header is refused with the reader's own error
        // and is never noted in the bookkeeping.
        const QString clash = header.IsUsable() ? NoteLocalPhoto(header.path) : header.error;
        if (clash.isEmpty()) {
            m_photos.append({header, true});
            continue;
        }
        // The name is given back, so that a corrected file of that name can be added, and the
        // folder's photo it was to replace counts again.
        m_pendingNames.remove(LowerFileName(header.path));
        m_jobs.UnmarkToBeOverwritten(LowerFileName(header.path));
        m_refused.append({header.path, clash});
        // m_refused gathers the whole add, while the signal below carries only this batch, so
        // listeners do not hear a refusal twice.
        refused.append(m_refused.last());
    }
    emit PhotosChanged();
    if (!refused.isEmpty())
        emit PhotosRefused(refused);
}

void MainState::OnHeadersFinished()
{
    // The flag stays up when another set waits, so there is no gap in which an order could slip in
    // between two sets.
    m_readerBusy = !m_queuedPaths.isEmpty();
    if (m_readerBusy) {
        // Copied and cleared before the start, so the same paths cannot be started a second time
        // when that set ends.
        const QStringList next = m_queuedPaths;
        m_queuedPaths.clear();
        m_reader.Start(next);
    }
    UpdateStep();
}

// The one place where the step changes. The commands are updated before the signal, so a listener
// finds them already right; setting the current step again does nothing.
void MainState::SetStep(EWorkflowStep step)
{
    if (m_step == step)
        return;
    m_step = step;
    EnableCommands(!IsHandedOver());
    emit StepChanged(step);
}

void MainState::EnableCommands(bool on)
{
    CreateViewController* controller = GetController();
    if (controller == nullptr)
        return;
    using Kvl::UiBase::State;
    const auto enable = [controller](const QString& id, bool enabled) {
        // A command the page does not have is skipped, so the same list serves different kinds of
        // page.
        if (Kvl::UiBase::CommandBase* command = controller->findCommand(id))
            command->setCommandState(
                Kvl::UiBase::CommandState(State(enabled ? State::On : State::Off), State(State::Unchanged)));
    };
    enable(AddPhotosCommand::className(), on);
    // Validating is offered only while the folder has no id. A change between a new and an
    // existing folder therefore needs a call of this method, even when the step stays the same.
    enable(ValidatePhotosCommand::className(), on && m_jobs.CurrentFolder().id.isEmpty());
    enable(PhotoLimitCommand::className(), on);
}

// Derives the step from the photos, in order of weight: a handed-over order stays, then reading
// counts, then the notice that no local engine is there stays, and only then does the number of
// listed photos decide. Unticked photos count as listed, so unticking all of them keeps the
// project ready.
void MainState::UpdateStep()
{
    if (IsHandedOver())
        return;
    if (IsReadingPhotos())
        SetStep(EWorkflowStep::eReadingPhotos);
    else if (m_step == EWorkflowStep::eLocalUnavailable)
        return;
    else
        SetStep(ListedPhotoCount() == 0 ? EWorkflowStep::eChoosingPhotos : EWorkflowStep::eReady);
}

QStringList MainState::SelectedPaths() const
{
    QStringList paths;
    for (const ProjectPhoto& photo : m_photos) {
        if (photo.selected)
            paths.append(photo.header.path);
    }
    return paths;
}

void MainState::Refuse(const QString& path, const QString& reason)
{
    m_refused.append({path, reason});
}

// Always returns false, so that a caller can record the error, show it and leave in one statement.
bool MainState::Fail(const QString& title, const QString& message)
{
    m_lastError = message;
    CreateMessage prompt;
    prompt.kind = EMessageKind::eError;
    prompt.title = title;
    prompt.text = message;
    prompt.buttons = Kvl::UiToolkit::EDialogButtons_Close;
    ShowCreateMessage(GetView(), prompt);
    return false;
}

void MainState::OnCreateModel(EMeshQuality quality, bool smartCrop, bool smartTexture)
{
    (void)CreateModel(quality, smartCrop, smartTexture);
}

bool MainState::CreateModel(EMeshQuality quality, bool smartCrop, bool smartTexture)
{
    MeshCreationTask::CreationParameters order;
    order.quality = quality;
    order.smartCrop = smartCrop;
    order.smartTexture = smartTexture;
    return CreateModel(order);
}

// The mesh of photos already in the cloud is the photo page's; this page's
// photos are all local, so a mesh alone is asked like a model.
void MainState::OnCreateMesh(const MeshCreationTask::CreationParameters& parameters)
{
    if (!parameters.name.isEmpty())
        m_projectName = parameters.name;
    (void)CreateModel(parameters);
}

// The common end of all the create calls. It checks what both paths need, then hands over to one
// of them; the state is marked completed only after that succeeded, so a refused order leaves the
// project open for another try.
bool MainState::CreateModel(const MeshCreationTask::CreationParameters& order)
{
    if (IsCompleted())
        return false;
    if (IsReadingPhotos())
        return Fail(QString(Kvl::Resource::String::CREATE_CANNOT_PROCEED_TITLE),
                    tr("The photos are still being read."));
    // The cloud model is made of new photos, replacements and ticked photos already in the folder;
    // 12 + 3 + 10 would count as 25. A local run uses only the ticked photos from disk.
    const int count =
        m_cloud ? m_jobs.PhotosToUpload().size() + m_jobs.PhotosToReplace().size() + m_jobs.SelectedCloudPhotos().size()
                : PhotoCount();
    if (count < kMinimumPhotoCount)
        return Fail(QString(Kvl::Resource::String::CREATE_CANNOT_PROCEED_TITLE),
                    tr("Please select at least %1 photos.").arg(kMinimumPhotoCount));
    if (m_projectName.isEmpty())
        m_projectName = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const bool handedOver = m_cloud ? SubmitToCloud(order) : HandOverToLocal(order);
    if (!handedOver)
        return false;
    m_lastError.clear();
    SetCompleted();
    return true;
}

// The job's record of its photos, in order: one with an id is in the cloud
// already; the named ones are sent but make no part of the model.
std::shared_ptr<Kvl::Data::ISceneData> MainState::BuildSceneData(const QList<Kvl::Services::SCloudFile>& photos,
                                                                 const QStringList& notSelected) const
{
    if (photos.isEmpty())
        return nullptr;
    auto scene = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    scene->SetTaskIndependentId(QUuid::createUuid().toString());
    for (const Kvl::Services::SCloudFile& photo : photos)
        scene->AddUploadFile(photo.name, photo.id, !photo.id.isEmpty(), !notSelected.contains(photo.name));
    return scene;
}

namespace {

// The photo list is a second interface of the scene object. Null comes back for a null scene and
// for one that does not offer the list.
const Kvl::Data::IUploadFileList* PhotosOf(const std::shared_ptr<Kvl::Data::ISceneData>& scene)
{
    return dynamic_cast<const Kvl::Data::IUploadFileList*>(scene.get());
}

// The folder of the first photo still on this machine; empty when all are
// in the cloud.
QString LocalFolderOf(const std::shared_ptr<Kvl::Data::ISceneData>& scene)
{
    if (const Kvl::Data::IUploadFileList* photos = PhotosOf(scene)) {
        for (const Kvl::Data::UploadFile& photo : photos->GetUploadFiles()) {
            if (!photo.existing)
                return QFileInfo(photo.filePath).absolutePath();
        }
    }
    return QString();
}

} // namespace

// A null task has two meanings: with an empty error there is nothing to send, with a text
// something failed. SubmitToCloud goes on without an upload in the first case, while UploadPhotos
// reports both.
QSharedPointer<Kvl::Services::UploadTask>
MainState::BuildUploadTask(const std::shared_ptr<Kvl::Data::ISceneData>& scene, const QString& destination,
                           const QStringList& leftOut, QString& error)
{
    error.clear();
    const Kvl::Data::IUploadFileList* photos = PhotosOf(scene);
    if (photos == nullptr)
        return {};
    QStringList sources;
    // The left-out names are compared with the path exactly as the scene holds it. For a photo in
    // the cloud that is its bare name, for a local one its full path.
    for (const Kvl::Data::UploadFile& photo : photos->GetUploadFiles()) {
        if (!leftOut.contains(photo.filePath))
            sources.append(photo.filePath);
    }
    if (sources.isEmpty())
        return {};
    // A job's own parameters stay: they are what its record keeps for a
    // restart, and the upload only needs the folder the photos come from.
    if (scene->GetCreationParams().isNull()) {
        auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
        parameters->name = destination;
        parameters->localFolder = LocalFolderOf(scene);
        scene->AttachCreationParams(parameters);
    }
    CreateViewController* controller = GetController();
    if (controller == nullptr) {
        error = tr("The page has no controller.");
        return {};
    }
    QSharedPointer<Kvl::Services::UploadTask> upload = controller->CreationJobs().NewUploadTask(scene, error);
    if (!upload)
        return upload;
    upload->AddSourceUrls(sources);
    upload->SetSourceSceneData(scene);
    upload->SetDestinationFolderUrl(QUrl(destination));
    upload->SetRenameExistingDestinationFolder(false);
    return upload;
}

// Attaches the order to the shared scene and makes the task from it. The parameters have to be
// attached before the task is asked for, and BuildUploadTask later leaves them as they are.
QSharedPointer<MeshCreationTask> MainState::BuildMeshTask(const std::shared_ptr<Kvl::Data::ISceneData>& scene,
                                                          const QString& jobName, const QString& folderId,
                                                          const MeshCreationTask::CreationParameters& order,
                                                          QString& error)
{
    const Kvl::Data::IUploadFileList* photos = PhotosOf(scene);
    if (photos == nullptr) {
        error = tr("Please select some photos.");
        return {};
    }
    // Counts all photos of the scene, those already in the cloud included.
    if (photos->GetUploadFiles().size() < kMinimumPhotoCount) {
        error = tr("Please select at least %1 photos.").arg(kMinimumPhotoCount);
        return {};
    }
    CreateViewController* controller = GetController();
    if (controller == nullptr) {
        error = tr("The page has no controller.");
        return {};
    }
    auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
    parameters->name = jobName;
    parameters->folderId = folderId;
    const QString localFolder = LocalFolderOf(scene);
    // With every photo in the cloud there is no local folder to take, so the project folder stands
    // in.
    parameters->localFolder = localFolder.isEmpty() ? m_projectFolder : localFolder;
    parameters->quality = order.quality;
    parameters->smartCrop = order.smartCrop;
    parameters->smartTexture = order.smartTexture;
    parameters->meshInSubfolder = true;
    scene->AttachCreationParams(parameters);
    return controller->CreateMeshTask(scene, error);
}

// May run twice for one order: when photos have to be replaced, the first call only starts the
// writing and the second, made from the continuation, builds and starts the job.
bool MainState::SubmitToCloud(const MeshCreationTask::CreationParameters& order)
{
    CreateViewController* controller = GetController();
    if (controller == nullptr)
        return Fail(QString(Kvl::Resource::String::CREATE_CANNOT_PROCEED_TITLE), tr("The page has no controller."));
    const QString title = tr("The model could not be ordered");
    QString error;
    Kvl::Services::ITaskManager* manager = controller->CreationJobs().TaskManager(error);
    if (manager == nullptr)
        return Fail(title, error);
    if (m_jobs.IsReplacing())
        return Fail(title, tr("The photos that replace the folder's ones are still being written."));
    // The model is ordered once the photos that replace the folder's ones
    // are written: it is made of the folder's files.
    const QStringList replacing = m_jobs.PhotosToReplace();
    if (!replacing.isEmpty()) {
        // The submitted step keeps the commands off while the files are written, and UpdateStep
        // cannot undo it.
        SetStep(EWorkflowStep::eSubmitted);
        // The step goes back to ready first, so that a refusal leaves the project usable.
        // StartReplacements calls this only while the state still exists, which is why `this` may
        // be captured.
        const auto submit = [this, title, order](bool written, const QString& reason) {
            SetStep(EWorkflowStep::eReady);
            // Refused here or by the order itself, the project opens again.
            const bool ordered = written ? SubmitToCloud(order) : Fail(title, reason);
            if (!ordered) {
                ClearCompleted();
                emit PhotosChanged();
            }
        };
        StartReplacements(replacing, submit);
        return true;
    }
    // Only the selected photos leave the machine: an unticked photo is one
    // the user chose not to send; those already in the folder are not sent
    // again.
    const QStringList paths = m_jobs.PhotosToUpload();
    QList<Kvl::Services::SCloudFile> photos = m_jobs.SelectedCloudPhotos();
    // The names of photos already in the folder. They stay in the scene, as the model needs them,
    // but are left out of the upload.
    QStringList inCloud;
    for (const Kvl::Services::SCloudFile& photo : qAsConst(photos))
        inCloud.append(photo.name);
    for (const QString& path : paths)
        photos.append(Kvl::Services::SCloudFile(path, QString()));
    const std::shared_ptr<Kvl::Data::ISceneData> scene = BuildSceneData(photos, {});
    if (!scene)
        return Fail(title, tr("Please select some photos."));

    // The mesh task first: the job's record, shared by both tasks, is made
    // with the first and keeps the model's parameters for a restart. The
    // upload still runs first in the group.
    const QSharedPointer<MeshCreationTask> mesh =
        BuildMeshTask(scene, m_projectName, m_jobs.CurrentFolder().id, order, error);
    if (!mesh)
        return Fail(title, error);
    const QSharedPointer<Kvl::Services::UploadTask> upload =
        BuildUploadTask(scene, m_jobs.CurrentFolder().name, inCloud, error);
    if (!upload && !error.isEmpty())
        return Fail(title, error);

    // The tasks run one after the other in the order they are added, so the mesh is not started
    // before its photos have been sent.
    auto group = QSharedPointer<Kvl::Services::SequentialTaskGroup>::create();
    if (upload)
        group->AddTask(upload);
    group->AddTask(mesh);
    QFuture<QVariant> future;
    // Holds the future by reference so that its state can be looked at below. It must therefore
    // have run before this method returns.
    const auto start = [&future, manager, group]() { return future = manager->RunTaskGroup(group); };
    // The bookkeeping learns which photos arrived.
    if (upload) {
        ShowUploadStarting(paths);
        m_jobs.Uploads().Follow(upload, m_jobs.CurrentFolder(), manager, start);
    } else
        (void)start();
    // A default-made QFuture is cancelled, finished and without results. This combination is how a
    // job that was never started is told from one that runs.
    if (future.isCanceled() && future.isFinished() && future.resultCount() == 0)
        return Fail(title, tr("The task manager did not start the job."));
    m_jobs.SetSubmittedGroup(group);
    if (CreateView* view = controller->GetCreateView())
        view->SetSceneData(scene);
    // A job of photos all in the cloud already uploads nothing.
    SetStep(upload ? EWorkflowStep::eSubmitted : EWorkflowStep::eUploaded);
    emit Submitted();
    return true;
}

// Every check comes before the engine is called, so a refusal has started nothing. A missing
// engine is not shown as an error prompt but as a step of its own, with the text kept for
// LastError.
bool MainState::HandOverToLocal(const MeshCreationTask::CreationParameters& order)
{
    QString error;
    if (m_projectFolder.isEmpty())
        return Fail(QString(Kvl::Resource::String::CREATE_CANNOT_PROCEED_TITLE),
                    tr("Please choose a project folder for the model."));
    // Checked again: the folder may have gone or been locked since it was chosen.
    if (!SetProjectFolder(m_projectFolder, error))
        return Fail(QString(Kvl::Resource::String::CREATE_CANNOT_PROCEED_TITLE), error);
    const std::shared_ptr<ILocalCreation> local = GetLocalCreation();
    if (!local) {
        m_lastError = tr("Local reconstruction is not available in this program yet; nothing was started and the "
                         "project is kept.");
        SetStep(EWorkflowStep::eLocalUnavailable);
        return false;
    }
    // The order's choices; the name, photos and folder are the project's.
    MeshCreationTask::CreationParameters job;
    // Only plain spaces are taken out: "My House 2" is run as "MyHouse2". The project's own name
    // is not changed.
    job.name = QString(m_projectName).remove(QLatin1Char(' '));
    job.quality = order.quality;
    job.smartCrop = order.smartCrop;
    job.smartTexture = order.smartTexture;
    // The order's local options are copied whole first; the photos and the folder are then set
    // from the project, whatever the order carried in them.
    job.local = order.local;
    job.local.photos = SelectedPaths();
    job.local.projectFolder = m_projectFolder;
    const QSharedPointer<Kvl::Services::ITask> task = local->Start(job, error);
    if (!task)
        return Fail(tr("The model could not be made"), error);
    // Only the end of this hand-over's own run counts.
    m_jobs.SetLocalJob(task);
    SetStep(EWorkflowStep::eLocalHandedOver);
    return true;
}

// The manager reports every task of the application. EndLocalJob picks out the one this state
// started and the others are ignored. A task without a mesh result gives an empty path, which
// counts as a run without a model.
void MainState::OnTaskFinished(QSharedPointer<Kvl::Services::ITask> task)
{
    if (!m_jobs.EndLocalJob(task))
        return;
    const auto* result = dynamic_cast<const Kvl::Services::IMeshResult*>(task.data());
    OnLocalRunFinished(result != nullptr ? result->MeshPath() : QString());
}

// A run that made its model has opened it in the editor: the creation page is
// done. One that failed or was cancelled leaves the project as it was, to be
// run again.
void MainState::OnLocalRunFinished(const QString& package)
{
    // Nothing is closed or reopened unless the state is still waiting for a local run.
    if (m_step != EWorkflowStep::eLocalHandedOver)
        return;
    if (!package.isEmpty()) {
        if (CreateViewController* controller = GetController())
            controller->Close();
        return;
    }
    // Completed is cleared so that CreateModel accepts an order again. The direct step change
    // leaves the handed-over step; UpdateStep can then correct it, for instance when no photo is
    // listed.
    ClearCompleted();
    SetStep(EWorkflowStep::eReady);
    UpdateStep();
}

QSharedPointer<Kvl::Services::SequentialTaskGroup> MainState::SubmittedGroup() const
{
    return m_jobs.SubmittedGroup();
}

QString MainState::LastError() const
{
    return m_lastError;
}

Kvl::Services::SCloudFile MainState::CurrentFolder() const
{
    return m_jobs.CurrentFolder();
}

CloudFolderPhotoInfo& MainState::PhotoBookkeeping()
{
    return m_jobs.Photos();
}

CloudUploadFollower& MainState::Uploads()
{
    return m_jobs.Uploads();
}

// Enters a photo whose header was read into the folder's bookkeeping. An empty text means it was
// taken; otherwise the text is the reason for the refusal, which OnHeadersRead passes on.
QString MainState::NoteLocalPhoto(const QString& path)
{
    // It is sent in place of the folder's photo of its name.
    if (IsToBeOverwritten(LowerFileName(path))) {
        m_jobs.Photos().AddPhotoInfo(m_jobs.CurrentFolder(), {QFileInfo(path).absoluteFilePath(), QString()},
                                     PhotoInfo::kLocal, true);
        return QString();
    }
    QStringList clashes;
    (void)MergeFolderPhotos(m_jobs.Photos(), m_jobs.CurrentFolder(), m_jobs.FolderListing(), {path}, clashes);
    if (!clashes.isEmpty())
        return tr("a different photo of that name is already in the cloud folder");
    return QString();
}

// Local photos listed before stay in the project; an earlier cloud folder's
// photos stay with that folder.
void MainState::CarryLocalPhotosTo(const Kvl::Services::SCloudFile& folder)
{
    // Nothing to do when the current folder has no bookkeeping or the target has the same name,
    // compared without case.
    if (!m_jobs.Photos().HasCloudFolder(m_jobs.CurrentFolder())
        || folder.name.toLower() == m_jobs.CurrentFolder().name.toLower())
        return;
    // A folder that was never in the cloud holds only this project's photos, so its entry is
    // renamed instead of copied.
    if (m_jobs.CurrentFolder().id.isEmpty()) {
        (void)m_jobs.Photos().UpdateCloudFolder(m_jobs.CurrentFolder(),
                                                Kvl::Services::SCloudFile(folder.name, QString()));
        return;
    }
    // Each local photo keeps its info, the tick included. The entries of the old folder are not
    // removed.
    const PhotoMap local = m_jobs.Photos().PhotosInFolder(m_jobs.CurrentFolder(), PhotoInfo::kLocal);
    for (auto it = local.constBegin(); it != local.constEnd(); ++it)
        m_jobs.Photos().AddPhotoInfo(folder, it.key(), it.value());
}

bool MainState::SelectProjectFolder()
{
    Kvl::Services::SCloudFile chosen;
    if (m_cloud) {
        const QVariant answer = ChooseCloudFolder();
        // No folder in the answer means that the user cancelled, and the page closes. A folder
        // with an empty id is an answer too: it asks for a new project.
        if (!answer.canConvert<Kvl::Services::SCloudFile>()) {
            m_jobs.SetCurrentFolder(m_jobs.CurrentFolder(), false);
            if (GetController() != nullptr)
                GetController()->Close();
            return true;
        }
        chosen = answer.value<Kvl::Services::SCloudFile>();
    }
    return ChooseCloudFolder(chosen);
}

// An invalid value means cancelled. An installed asker takes the place of the flyout and is asked
// even when there is no view to show one on.
QVariant MainState::ChooseCloudFolder()
{
    QWidget* view = GetView();
    if (const PhotoSourceAsker& asker = InstalledPhotoSourceAsker()) {
        Kvl::Services::SCloudFile chosen;
        if (!asker(view, chosen))
            return {};
        return QVariant::fromValue(chosen);
    }
    CreateView* createView = GetController() != nullptr ? GetController()->GetCreateView() : nullptr;
    if (view == nullptr || createView == nullptr)
        return {};
    if (!m_locationFlyout)
        m_locationFlyout = new PhotoLocationFlyout(createView, view);
    m_locationFlyout->adjustSize();
    // Centres the flyout on the view, in screen coordinates. With the view's middle at (800, 500)
    // and a flyout of 400 by 300, its corner goes to (600, 350). The size has to be adjusted
    // before, as the position depends on it.
    m_locationFlyout->move(view->mapToGlobal(view->rect().center())
                           - QPoint(m_locationFlyout->width() / 2, m_locationFlyout->height() / 2));
    if (m_locationFlyout->exec() != QDialog::Accepted)
        return {};
    const QVariant selected = m_locationFlyout->SelectedCloudFolder();
    if (!selected.canConvert<Kvl::Services::SCloudFile>())
        return {};
    return selected;
}

// False stands for a new project and true for a folder that exists in the cloud. Its photos are
// not there yet on return: the listing started at the end comes back through OnFolderPhotosListed.
bool MainState::ChooseCloudFolder(const Kvl::Services::SCloudFile& folder)
{
    // An empty list is announced, so that whoever waits for the folder's photos is answered for a
    // new project as well.
    if (folder.id.isEmpty()) {
        StartNewProject();
        emit FolderPhotosListed({});
        return false;
    }
    // Choosing the same folder again keeps its ticks, as nothing is listed or rebuilt.
    if (folder == m_jobs.CurrentFolder()) {
        m_jobs.SetCurrentFolder(folder, false);
        // Its pictures are fetched again where they are missing.
        ShowFolderPhotosOnPage();
        return true;
    }
    WaitForFolderPhotos();
    // The folder's photos are built afresh from the drive; local photos
    // listed before it was chosen move into it, an earlier folder's cloud
    // photos stay with that folder.
    if (m_jobs.Photos().HasCloudFolder(folder))
        (void)m_jobs.Photos().RemoveCloudFolder(folder);
    CarryLocalPhotosTo(folder);
    m_jobs.SetCurrentFolder(folder, false);
    m_projectName = folder.name;
    m_jobs.ForgetFolderListing();
    // The folder has an id now, which turns the validate command off although the step may not
    // have changed.
    EnableCommands(!IsHandedOver());
    RefreshFolderPhotos();
    return true;
}

// The page's items are made again from the folder's photos; the change
// that follows has the page ask for their pictures.
void MainState::ShowFolderPhotosOnPage()
{
    if (m_page)
        m_page->ReloadPhotos();
    emit PhotosChanged();
}

void MainState::RefreshFolderPhotos()
{
    m_jobs.ListFolderPhotos(GetCloudFolderStore(), ListedFormats());
}

// The page's own formats: a photo it would refuse from disk is no photo of the
// folder either.
QStringList MainState::ListedFormats() const
{
    const QStringList formats = GetController() != nullptr ? GetController()->GetSupportedFileFormats() : QStringList();
    return formats.isEmpty() ? QStringList{QString(Kvl::Resource::String::FILE_EXTENSION_JPG)} : formats;
}

// Returns the listing straight to the caller and leaves the bookkeeping alone, unlike
// RefreshFolderPhotos. Without an id or a store the listing is empty.
CloudFolderListing MainState::ListFolderPhotos(const Kvl::Services::SCloudFile& folder) const
{
    const std::shared_ptr<ICloudFolderStore> store = GetCloudFolderStore();
    if (folder.id.isEmpty() || !store)
        return {};
    // Qualified in full because the member of the same name would otherwise hide the free
    // function.
    return Kvl::AppCreate::ListFolderPhotos(*store, folder.id, ListedFormats());
}

void MainState::SetPhotoSourceAsker(PhotoSourceAsker asker)
{
    InstalledPhotoSourceAsker() = std::move(asker);
}

bool MainState::IsNewProject() const
{
    return m_jobs.IsNewFolder();
}

bool MainState::IsListingFolderPhotos() const
{
    return m_jobs.IsListingFolderPhotos();
}

void MainState::WaitForFolderPhotos()
{
    m_jobs.WaitForFolderPhotos();
}

// Order matters: local notes of photos the folder already holds are dropped first, then the
// listing is merged, and only then are the page and the step brought up to date from the result.
void MainState::OnFolderPhotosListed(const CloudFolderListing& listing)
{
    // A second model from the folder gets its own mesh folder.
    m_projectName = FreeModelName(m_jobs.CurrentFolder().name, listing.subfolders);
    QStringList local;
    for (const ProjectPhoto& photo : qAsConst(m_photos))
        local.append(QFileInfo(photo.header.path).absoluteFilePath());
    // Photos listed before the folder was chosen were noted as local: the
    // ones the folder already holds are taken as sent.
    for (const QString& path : qAsConst(local)) {
        const QFileInfo file(path);
        // Name and size together decide. A local IMG_1.jpg of 2000 bytes is taken as sent when the
        // folder has an img_1.jpg of 2000 bytes, but stays a local photo when that one has 2100.
        const auto size = listing.sizes.constFind(file.fileName().toLower());
        if (size != listing.sizes.constEnd() && *size == file.size())
            (void)m_jobs.Photos().RemovePhoto(m_jobs.CurrentFolder(), {path, QString()});
    }
    QStringList clashes;
    (void)MergeFolderPhotos(m_jobs.Photos(), m_jobs.CurrentFolder(), listing, {}, clashes);
    ShowFolderPhotosOnPage();
    UpdateStep();
    emit FolderPhotosListed(listing.refused);
}

void MainState::OnAddPhotos()
{
    if (m_page)
        (void)m_page->BrowseForFiles();
}

void MainState::OnLocalStitch()
{
    if (m_page)
        (void)m_page->ValidatePhotos();
}

void MainState::OnUploadPhotos()
{
    (void)UploadPhotos();
}

// Sends the photos without ordering a model, so the step stays as it is and more photos can be
// added meanwhile. True means that something was started, not that it arrived.
bool MainState::UploadPhotos()
{
    CreateViewController* controller = GetController();
    const QStringList paths = m_jobs.PhotosToUpload();
    const QStringList replacing = m_jobs.PhotosToReplace();
    if (controller == nullptr || (paths.isEmpty() && replacing.isEmpty()) || IsCompleted() || m_jobs.IsReplacing())
        return false;
    // The replacements are written by a worker on their own, beside the upload of the new photos.
    // Their outcome is told by the PhotosReplaced signal, as no continuation is given.
    if (!replacing.isEmpty())
        StartReplacements(replacing, {});
    if (paths.isEmpty())
        return true;
    const QString title = tr("The photos could not be uploaded");
    QString error;
    Kvl::Services::ITaskManager* manager = controller->CreationJobs().TaskManager(error);
    if (manager == nullptr)
        return Fail(title, error);
    // No model is made of this upload: every photo is marked unselected in it.
    QList<Kvl::Services::SCloudFile> photos;
    for (const QString& path : paths)
        photos.append(Kvl::Services::SCloudFile(path, QString()));
    const QSharedPointer<Kvl::Services::UploadTask> upload =
        BuildUploadTask(BuildSceneData(photos, paths), m_jobs.CurrentFolder().name, {}, error);
    // A missing task is always a failure here, since there are paths to send; when no reason was
    // given, a general text is shown.
    if (!upload)
        return Fail(title, error.isEmpty() ? tr("Please select some photos.") : error);
    // The group holds just the upload; no mesh task follows it. Follow is given the call that
    // starts the group together with the task it is to watch.
    auto group = QSharedPointer<Kvl::Services::SequentialTaskGroup>::create();
    group->AddTask(upload);
    ShowUploadStarting(paths);
    m_jobs.Uploads().Follow(upload, m_jobs.CurrentFolder(), manager,
                            [manager, group]() { return manager->RunTaskGroup(group); });
    return true;
}

} // namespace Kvl::AppCreate
