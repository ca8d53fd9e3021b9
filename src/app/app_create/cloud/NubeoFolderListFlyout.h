#pragma once

#include "CloudFile.h"
#include <kvl_app_create_export.h>

#include <QFuture>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QReadWriteLock>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <memory>

class QListWidgetItem;
class QMovie;

namespace Ui {
class NubeoFolderListFlyout;
}

namespace Kvl::AppCreate {

class CreateView;
class ICloudFolderStore;

// The folders at the top level of the user's cloud drive, sorted by name,
// with a preview of the pointed-at folder's photos; Open confirms the
// folder. The listing and the previews come from the drive on two
// background jobs, so the panel answers while the network is slow. Items
// the drive should never send are left out (ListCloudFolders).
class KVL_APP_CREATE_EXPORT NubeoFolderListFlyout : public QWidget {
    Q_OBJECT

public:
    using SCloudFile = Kvl::Services::SCloudFile;

    explicit NubeoFolderListFlyout(QWidget* parent = nullptr, std::shared_ptr<ICloudFolderStore> store = {});
    ~NubeoFolderListFlyout() override;

    NubeoFolderListFlyout(const NubeoFolderListFlyout&) = delete;
    NubeoFolderListFlyout& operator=(const NubeoFolderListFlyout&) = delete;

    // The drive it lists; before it is first shown.
    void SetStore(std::shared_ptr<ICloudFolderStore> store);
    // The creation view, whose photo formats a folder's preview is made of.
    void SetView(CreateView* view);
    // Stops the preview job and blocks until both jobs have ended.
    void WaitForLoading();
    SCloudFile SelectedFolder() const;
    // The folders in the list's order.
    QList<SCloudFile> Folders() const;
    bool IsLoading() const;

signals:
    void Open();
    void CloudFolderPopulated();
    void CloudFolderPixmapRetrieved(const Kvl::Services::SCloudFile& folder, const QImage& picture);

public slots:
    void on_refresh_toolButton_clicked();
    void on_folder_listWidget_currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void on_folder_listWidget_itemSelectionChanged();
    void on_open_button_clicked();
    void OnCloudFolderPopulated();
    void OnCloudFolderPixmapRetrieved(const Kvl::Services::SCloudFile& folder, const QImage& picture);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void LoadFolders();
    void SortFolders();
    void LoadFolderThumbnails(const QStringList& formats, const QSet<QString>& cached);
    void RetrieveFolderPixmap(const SCloudFile& folder, const QStringList& formats);
    QPixmap ScaleToPreview(const QPixmap& pixmap) const;
    SCloudFile CurrentFolder() const;
    void UpdateOpenButton();
    void ShowPreviewOf(const QString& folderId);

    Ui::NubeoFolderListFlyout* m_ui;
    std::shared_ptr<ICloudFolderStore> m_store;
    QList<SCloudFile> m_folders;
    QMovie* m_busy;
    SCloudFile m_selected;
    mutable QReadWriteLock m_lock;
    QMutex m_stop;
    QFuture<void> m_folderJob;
    QFuture<void> m_thumbnailJob;
    // A refresh asked for while a listing ran: it follows that one.
    bool m_refreshAgain = false;
    CreateView* m_view = nullptr;
};

} // namespace Kvl::AppCreate
