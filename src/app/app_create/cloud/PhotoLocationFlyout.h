#pragma once

#include "CloudFile.h"
#include <kvl_app_create_export.h>

#include <QDialog>
#include <QVariant>

#include <memory>

namespace Ui {
class PhotoLocationFlyout;
}

namespace Kvl::AppCreate {

class CreateView;
class ICloudFolderStore;
class NubeoFolderListFlyout;

// Where a cloud photo project takes its photos from: the local drive (an
// accepted dialog with an empty record) or a folder of the cloud drive,
// chosen in the folder list that unfolds under the buttons (after a sign-in
// when nobody is signed in). Frameless and modal; the choice is read only
// after the dialog was accepted. Every way out folds the list again.
class KVL_APP_CREATE_EXPORT PhotoLocationFlyout : public QDialog {
    Q_OBJECT

public:
    // Without a store the signed-in session's drive, and SignIn() asks the
    // session to sign in.
    PhotoLocationFlyout(CreateView* view, QWidget* parent, std::shared_ptr<ICloudFolderStore> store = {});
    ~PhotoLocationFlyout() override;

    PhotoLocationFlyout(const PhotoLocationFlyout&) = delete;
    PhotoLocationFlyout& operator=(const PhotoLocationFlyout&) = delete;

    // A Kvl::Services::SCloudFile; all empty for the local drive.
    QVariant SelectedCloudFolder() const;
    // Blocks until the folder list's background jobs have ended.
    void WaitForFolderLoading();
    bool IsCloudListShown() const;
    NubeoFolderListFlyout* FolderList() const;

signals:
    void SignIn();
    void Closed();

public slots:
    void on_close_button_clicked();
    void on_hdd_toolButton_clicked();
    void on_cloud_toolButton_clicked();
    void OnOpenButtonClicked();
    void OnSignedIn();

private:
    void ToggleCloudList();
    void FoldCloudList();

    Ui::PhotoLocationFlyout* m_ui;
    bool m_cloudListShown = false;
    CreateView* m_view;
    std::shared_ptr<ICloudFolderStore> m_store;
    Kvl::Services::SCloudFile m_selected;
};

} // namespace Kvl::AppCreate
