#pragma once

#include "DashboardInProgressTaskWatcher.h"

#include <QSharedPointer>
#include <QString>

#include <memory>

class QTemporaryDir;

namespace Kvl::Services {
class ITask;
}

namespace Kvl::AppDashboard {

// Brings a finished cloud job's mesh to this computer: asks where it goes,
// downloads it through a download task into a private temporary folder (only
// this user may enter it; it goes with the attempt), then unpacks it into a
// new folder named after the project (a zipped result) or puts it in the
// chosen file, which is replaced only once the whole mesh is written beside
// it. Ends in Stopped; false there means OutputFilePath holds the mesh. The
// project list follows it through its progress and Stopped.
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

private:
    QString StartFolder() const;
    void StartDownloadTask();
    // Stopped with true after clearing what this attempt prepared.
    bool Abandon();

    // Kept while it runs: the task's end cancels its work.
    QSharedPointer<Kvl::Services::ITask> downloadTask;
    std::unique_ptr<QTemporaryDir> downloadFolder;
    QString temporaryPath;
    QString outputFolder;
    QString outputFile;
    bool zipped = false;
};

} // namespace Kvl::AppDashboard
