/*
 * Asks the user where a project's mesh should go, downloads it in the background and settles how
 * the attempt ended. StartDownload picks the target and makes a private temporary folder,
 * StartDownloadTask hands a task to the task manager, and OnProgressUpdateCompleted reads the
 * task's placement afterwards. A failed attempt can go back to StartDownload for a new choice of
 * place. Otherwise the run closes with the Stopped signal, whose flag is true when it was
 * abandoned and false when the mesh is in place.
 */
#include "DashboardTaskDownloader.h"

#include "../DashboardUtil.h"
#include "DashboardNubeoTaskManager.h"

#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/jobs/MeshJobBuilder.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <common_res/String.h>
#include <common_util/Dir.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace Kvl::AppDashboard {

namespace {

// The folder chosen last in this run of the program; main thread only.
QString g_lastDownloadFolder;

const char* const kIgnoreIcon = ":/resources/images/sys_issue_ignore.png";
const char* const kYesIcon = ":/ui_base/dialog/images/sys_message_box_button_yes.png";

// Leaves room for a counter and the mesh file's extension within the 255
// bytes most file systems allow a name.
constexpr int kMaxLocalNameLength = 120;

} // namespace

// Turns a project name into one usable as a file or folder name. For example, " My:Chair. "
// becomes " My_Chair. ", is trimmed to "My_Chair." and loses its dot to give "My_Chair".
QString DashboardTaskDownloader::LocalName(const QString& projectName)
{
    QString name;
    name.reserve(projectName.size());
    for (const QChar c : projectName) {
        // Control characters, path separators and the characters Windows refuses in names are each
        // replaced by one underscore, so the name cannot lead into another folder.
        const bool refused = c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c);
        name.append(refused ? QLatin1Char('_') : c);
    }
    // Cut before trimming, because the cut itself can leave a blank at the end.
    name = name.left(kMaxLocalNameLength).trimmed();
    // A name ending in a dot or a blank is not kept as given on every system.
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    // A name such as "..." has nothing left at this point and falls back to the fixed one.
    return name.isEmpty() ? QStringLiteral("Mesh") : name;
}

DashboardTaskDownloader::DashboardTaskDownloader(QWidget* dialogParent, std::shared_ptr<Kvl::Data::ISceneData> scene)
    : DashboardInProgressTaskWatcher(dialogParent, std::move(scene))
{}

DashboardTaskDownloader::~DashboardTaskDownloader() = default;

QString DashboardTaskDownloader::OutputFilePath() const
{
    return outputFile;
}

QString DashboardTaskDownloader::StartFolder() const
{
    // The parameters are used unchecked; StartDownload has tested them before it calls this.
    const auto parameters = scene->GetCreationParams();
    if (!parameters->localFolder.isEmpty())
        return parameters->localFolder;
    // Tried in order: the folder last chosen in this run, the recently used one, then the home
    // folder. A later one is looked up only if those before it are empty.
    QString folder = g_lastDownloadFolder;
    if (folder.isEmpty())
        folder = DashboardUtil::RetrieveMruFolder();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    // A home folder with a Downloads folder inside leads there. If the remembered folder is
    // Downloads itself, it normally has no such subfolder and is returned as it is.
    const QDir downloads(QDir(folder).filePath(QStringLiteral("Downloads")));
    return downloads.exists() ? QDir::toNativeSeparators(downloads.absolutePath()) : folder;
}

bool DashboardTaskDownloader::Abandon()
{
    // Destroying the QTemporaryDir deletes the folder with whatever was downloaded so far, before
    // listeners hear of the end. The result is false so that StartDownload can return this call
    // directly.
    downloadFolder.reset();
    temporaryPath.clear();
    emit Stopped(this, true);
    return false;
}

bool DashboardTaskDownloader::StartDownload()
{
    const auto parameters = scene ? scene->GetCreationParams() : nullptr;
    if (!parameters || parameters->meshFileId.isEmpty()) {
        // A finished row learns its model's file at the next sync; a click
        // before then must not pass without a word.
        ShowError(tr("The model of this project is not listed yet."),
                  tr("The cloud list is being brought up to date; try the download again in a moment."));
        return Abandon();
    }
    const QString start = StartFolder();
    if (parameters->meshIsZipped) {
        const QString chosen = ChooseFolder(start);
        // A cancelled dialog gives an empty path, which ends the attempt without an error message.
        if (chosen.isEmpty() || !QDir(chosen).exists())
            return Abandon();
        const QString base = LocalName(parameters->name);
        QString name = base;
        // Looks for a free name, so an archive is never unpacked into an existing folder: with
        // "Chair" and "Chair-1" present, the result is "Chair-2".
        for (int counter = 1; QDir(chosen).exists(name); ++counter)
            name = QStringLiteral("%1-%2").arg(base).arg(counter);
        if (!QDir(chosen).mkdir(name)) {
            ShowError(tr("I can't create the folder \"%1\" for your project.").arg(name),
                      tr("Try downloading to a different location or\ncheck permissions on the selected folder"));
            return Abandon();
        }
        // Remembered only after the new folder was created, so a place that refused it is not
        // proposed next time.
        g_lastDownloadFolder = chosen;
        outputFolder = QDir(QDir(chosen).filePath(name)).absolutePath();
    } else {
        // The dialog opens with the project's cleaned name already filled in; the user may change
        // both folder and name.
        outputFile = ChooseFile(Utilities::Dir::CombinePaths(start, LocalName(parameters->name)));
        if (outputFile.isEmpty())
            return Abandon();
        outputFolder = QFileInfo(outputFile).absolutePath();
        g_lastDownloadFolder = outputFolder;
    }
    // Nobody else can put a file or a link under the download's name in a folder only this user may enter.
    downloadFolder = std::make_unique<QTemporaryDir>();
    if (!downloadFolder->isValid()) {
        ShowError(tr("I can't create a file on your machine."),
                  tr("I may not have enough privilege or it's just a system error."));
        // Cleared so that OutputFilePath does not name a file that was never written.
        outputFile.clear();
        outputFolder.clear();
        return Abandon();
    }
    // The data arrives under this fixed name, away from the user's folder, so a broken download
    // leaves no partial file at the chosen place.
    temporaryPath = downloadFolder->filePath(QStringLiteral("mesh.download"));
    Reset();
    StartDownloadTask();
    return true;
}

void DashboardTaskDownloader::StartDownloadTask()
{
    const auto parameters = scene->GetCreationParams();
    Kvl::Services::MeshDownloadTask::Target target;
    target.fileId = parameters->meshFileId;
    target.downloadPath = temporaryPath;
    target.zipped = parameters->meshIsZipped;
    // Just one of the two targets is filled: a folder for an archive, a file for a plain mesh.
    if (target.zipped)
        target.folder = outputFolder;
    else
        target.file = outputFile;
    Kvl::Services::MeshJobBuilder& builder = DashboardNubeoTaskManager::GetInstance()->JobBuilder();
    QString error;
    Kvl::Services::ITaskManager* manager = builder.TaskManager(error);
    // Without a manager no task is made, so the single null check below covers both failures, and
    // the manager is certain to exist when the task is run.
    downloadTask = manager ? NewDownloadTask(builder, target) : nullptr;
    if (!downloadTask) {
        ShowError(tr("I can't download the mesh."), error);
        Abandon();
        return;
    }
    futureWatcher.setFuture(manager->RunTask(downloadTask));
}

QSharedPointer<Kvl::Services::MeshDownloadTask>
DashboardTaskDownloader::NewDownloadTask(Kvl::Services::MeshJobBuilder& builder,
                                         const Kvl::Services::MeshDownloadTask::Target& target)
{
    return builder.NewMeshDownload(scene, target);
}

void DashboardTaskDownloader::OnProgressUpdateCompleted()
{
    using EPlacement = Kvl::Services::MeshDownloadTask::EPlacement;
    // A cancelled download ends here without a question or a Stopped signal from this method.
    if (futureWatcher.isCanceled() || Status() == EStatus_Canceled)
        return;
    // A missing task is treated like a download that never arrived, which leads to the offer of
    // another try.
    const EPlacement placement = downloadTask ? downloadTask->Placement() : EPlacement::eNotArrived;
    const QString mesh = downloadTask ? downloadTask->MeshPath() : QString();
    switch (placement) {
    case EPlacement::eUnpackFailed: {
        const int answer =
            Ask(tr("I can't extract your project\ninto the selected folder..."),
                tr("Try downloading to a different location or\ncheck permissions on the selected folder"),
                UiToolkit::EDialogButtons_CancelOk, {QStringLiteral("Close"), QStringLiteral("Choose Folder")},
                {QString(), QString()});
        // Starts over from the choice of folder, so the next attempt can go to another place; the
        // new temporary folder replaces the old one.
        if (answer == UiToolkit::EDialogResult_Ok)
            StartDownload();
        else
            Abandon();
        return;
    }
    case EPlacement::eSaveFailed:
        ShowError(tr("I can't create a file on your machine."),
                  tr("I may not have enough privilege or it's just a system error."));
        Abandon();
        return;
    // These three leave the switch, and the mesh path decides: empty means the retry question,
    // filled means success.
    case EPlacement::eNotArrived:
    case EPlacement::eNoMesh:
    case EPlacement::ePlaced: break;
    }
    if (mesh.isEmpty()) {
        // Nothing arrived, or no mesh came with it: another try is offered.
        const int answer = Ask(tr("I can't find the 3D mesh file.\nWant to try downloading it again?"),
                               tr("It may have corrupted during download, but if the\nproblem continues cancel and "
                                  "try re-creating the mesh"),
                               UiToolkit::EDialogButtons_NoYes, {QStringLiteral("Cancel"), QStringLiteral("Retry")},
                               {QLatin1String(kIgnoreIcon), QLatin1String(kYesIcon)});
        if (answer == UiToolkit::EDialogResult_Yes)
            StartDownload();
        else
            Abandon();
        return;
    }
    // From here on OutputFilePath names the mesh the task reports, which for an archive was not
    // known when the folder was chosen.
    outputFile = mesh;
    // The temporary folder is deleted before Stopped is emitted, as the mesh is already at its
    // final place.
    downloadFolder.reset();
    temporaryPath.clear();
    emit Stopped(this, false);
}

QString DashboardTaskDownloader::ChooseFolder(const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(dialogParent, tr("Select folder to extract mesh to"), startFolder,
                                             QFileDialog::ShowDirsOnly);
}

QString DashboardTaskDownloader::ChooseFile(const QString& proposedFile)
{
    return QFileDialog::getSaveFileName(dialogParent, QString(), proposedFile,
                                        Resource::String::FILE_FORMAT_QVM_FILTER_TEXT);
}

int DashboardTaskDownloader::Ask(const QString& message, const QString& detail, int buttons,
                                 const QStringList& buttonTexts, const QStringList& buttonIcons)
{
    QList<UiToolkit::SIconButton> custom;
    // The texts set the number of buttons. value(i) gives a default string where the icon list is
    // shorter, while at(i) stays in range through the loop condition.
    for (int i = 0; i < buttonTexts.size(); ++i)
        custom << UiToolkit::SIconButton{buttonIcons.value(i), buttonTexts.at(i)};
    return Kvl::UiBase::TaskDialog::showMessage(dialogParent, message, detail,
                                                static_cast<UiToolkit::EDialogButtons>(buttons),
                                                UiToolkit::EDialogIcon_NoIcon, custom);
}

void DashboardTaskDownloader::ShowError(const QString& message, const QString& detail)
{
    Kvl::UiBase::TaskDialog::showErrorMessage(dialogParent, message, detail, UiToolkit::EDialogButtons_Ok);
}

} // namespace Kvl::AppDashboard
