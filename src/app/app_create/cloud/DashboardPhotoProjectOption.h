#pragma once

#include "CloudFile.h"
#include <kvl_app_create_export.h>

#include <QDialog>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QMap>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QVariant>

#include <atomic>
#include <memory>

class QListView;
class QMovie;

namespace Ui {
class DashboardPhotoProjectOption;
}

namespace Kvl::Data {
class ISceneData;
}

namespace Kvl::AppCreate {
class ICloudFolderStore;
}

namespace Kvl::AppDashboard {

class DashboardNubeoListModel;
class DashboardThumbnailBase;
class DashboardView;

// Starts a cloud photo project: a new one under a name of the user's (a new
// folder of the cloud drive), or an existing top-level folder to make a
// model from, with a preview of its photos; or the continuation of one of
// the running upload-only tasks listed below. The outcome is read after an
// accepted run from Result(): a Kvl::Services::SCloudFileInfo, whose
// continue flag tells a task to continue, and then ContinuedTask() is its
// scene. A name that is empty, that a listed folder has already (letter case
// aside), or whose folder the drive refuses is refused with the reason and
// the dialog stays open.
class KVL_APP_CREATE_EXPORT DashboardPhotoProjectOption : public QDialog {
    Q_OBJECT

public:
    using SCloudFile = Kvl::Services::SCloudFile;

    DashboardPhotoProjectOption(DashboardView* view, QWidget* parent,
                                std::shared_ptr<Kvl::AppCreate::ICloudFolderStore> store = {});
    ~DashboardPhotoProjectOption() override;

    DashboardPhotoProjectOption(const DashboardPhotoProjectOption&) = delete;
    DashboardPhotoProjectOption& operator=(const DashboardPhotoProjectOption&) = delete;

    // Invalid until the user confirmed.
    QVariant Result() const;
    // The scene of the task to continue; null unless one was chosen.
    std::shared_ptr<Kvl::Data::ISceneData> ContinuedTask() const;
    DashboardNubeoListModel* TaskModel() const;
    QList<SCloudFile> Folders() const;
    SCloudFile SelectedFolder() const;
    bool IsLoading() const;
    // Blocks until the background jobs have ended.
    void WaitForLoading();
    // True when no listed folder has the name, letter case aside.
    bool IsNewProjectName(const QString& name) const;

signals:
    void CloudFolderPopulated();
    void CloudFolderPixmapRetrieved(const Kvl::Services::SCloudFile& folder);

public slots:
    void on_close_button_clicked();
    void on_ok_button_clicked();
    void on_existing_folders_combobox_currentIndexChanged(int index);
    void on_new_project_radio_button_clicked();
    void on_existing_project_radio_button_clicked();
    void on_refresh_button_clicked();
    void OnListViewMouseMove(QListView* view);
    void OnListViewThumbnailClicked(const QModelIndex& index);
    void OnInProgressThumbnailCreated(QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase> thumbnail);
    void OnCloudFolderPopulated();
    void OnCloudFolderPixmapRetrieved(const Kvl::Services::SCloudFile& folder);
    void OnViewResized(QListView* view);
    void OnViewUnhighlighted(QListView* view);
    void OnThumbnailRemoved(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateProjectChoice();
    void LoadFolders();
    void LoadFolderThumbnails(const QStringList& formats);
    void RetrieveFolderPixmap(const SCloudFile& folder, const QStringList& formats);
    SCloudFile CurrentFolder() const;
    void ShowPreview();
    void SetPreview(const QPixmap& pixmap);
    void Refuse(const QString& text);
    bool CreateProjectFolder(const QString& name, QString& id);

    Ui::DashboardPhotoProjectOption* m_ui;
    DashboardView* m_view;
    std::shared_ptr<Kvl::AppCreate::ICloudFolderStore> m_store;
    QVariant m_result;
    QList<SCloudFile> m_folders;
    QMovie* m_busy;
    SCloudFile m_selected;
    DashboardNubeoListModel* m_taskModel;
    QMap<SCloudFile, QImage> m_folderImages;
    QMap<QString, QSharedPointer<DashboardThumbnailBase>> m_taskThumbnails;
    std::shared_ptr<Kvl::Data::ISceneData> m_continuedTask;
    mutable QReadWriteLock m_lock;
    QFuture<void> m_folderJob;
    QFuture<void> m_thumbnailJob;
    std::atomic<bool> m_stop{false};
    bool m_refreshAgain = false;
    QString m_previewText;
};

} // namespace Kvl::AppDashboard
