#pragma once

#include "DashboardInProgressTaskWatcher.h"

#include <app_service/service/jobs/MeshDownloadTask.h>

#include <QSharedPointer>
#include <QString>

#include <memory>

class QTemporaryDir;

namespace Kvl::Services {
class MeshJobBuilder;
}

namespace Kvl::AppDashboard {

// Brings a finished cloud job's mesh to this computer: asks where it goes,
// then follows the mesh download task that fetches it into a private
// temporary folder (only this user may enter it; it goes with the attempt)
// and unpacks it into a new folder named after the project (a zipped result)
// or puts it in the chosen file, which is replaced only once the whole mesh
// is written beside it. The task is the job's end: the one observer of the
// finished mesh jobs opens its mesh. What went wrong is asked or told here
// after the task ended. Ends in Stopped; false there means OutputFilePath
// holds the mesh. The project list follows it through its progress and Stopped.
class KVL_APP_DASHBOARD_EXPORT DashboardTaskDownloader : public DashboardInProgressTaskWatcher {
    Q_OBJECT

public:
    DashboardTaskDownloader(QWidget* dialogParent, std::shared_ptr<Kvl::Data::ISceneData> scene);
    ~DashboardTaskDownloader() override;

    // False (after Stopped with true) when the user cancelled or the target cannot be prepared.
    virtual bool StartDownload();
    // The mesh file written, once the download ended well.
    virtual QString OutputFilePath() const;
    // The project's name as one file or folder name of this computer: no
    // separator or character a file system refuses, never "." or "..", and
    // short enough for any file system; "Mesh" when nothing is left.
    static QString LocalName(const QString& projectName);

protected slots:
    void OnProgressUpdateCompleted() override;

protected:
    // The user's choices; the tests answer them.
    virtual QString ChooseFolder(const QString& startFolder);
    virtual QString ChooseFile(const QString& proposedFile);
    // A TaskDialog::showMessage answer.
    virtual int Ask(const QString& message, const QString& detail, int buttons, const QStringList& buttonTexts,
                    const QStringList& buttonIcons);
    virtual void ShowError(const QString& message, const QString& detail);
    // The task that brings the mesh into the target; null when none can be made.
    virtual QSharedPointer<Kvl::Services::MeshDownloadTask>
    NewDownloadTask(Kvl::Services::MeshJobBuilder& builder, const Kvl::Services::MeshDownloadTask::Target& target);

private:
    QString StartFolder() const;
    void StartDownloadTask();
    // Stopped with true after clearing what this attempt prepared.
    bool Abandon();

    // Kept while it runs: the task's end cancels its work.
    QSharedPointer<Kvl::Services::MeshDownloadTask> downloadTask;
    std::unique_ptr<QTemporaryDir> downloadFolder;
    QString temporaryPath;
    QString outputFolder;
    QString outputFile;
};

} // namespace Kvl::AppDashboard
