#pragma once

#include "MainState.h"
#include <kvl_app_create_export.h>

#include <QWidget>

namespace Ui {
class CreateProjectPanel;
}

namespace Kvl::AppCreate {

class PhotoModel;
class PhotoPreview;
class PhotoThumbnailLoader;

// The creation page's project: where it stands, its folder, the photo page
// with its thumbnails, the photos left out with their reasons, and the button
// that adds photos. It follows the main state.
class KVL_APP_CREATE_EXPORT CreateProjectPanel : public QWidget {
    Q_OBJECT

public:
    CreateProjectPanel(MainState* state, QWidget* parent);
    ~CreateProjectPanel() override;

    CreateProjectPanel(const CreateProjectPanel&) = delete;
    CreateProjectPanel& operator=(const CreateProjectPanel&) = delete;

    int ListedPhotoCount() const;
    int RefusedPhotoCount() const;
    QString StepText() const;
    QString NoticeText() const;
    QString FolderText() const;
    QString SelectionText() const;
    // The cloud upload as the page shows it: what is sent, and how far.
    QString UploadText() const;
    int UploadPercent() const;
    bool IsUploadProgressShown() const;
    bool CanCreate() const;
    PhotoPreview* Preview() const { return m_preview; }
    PhotoModel* Model() const;
    PhotoThumbnailLoader* Loader() const;

public slots:
    void on_add_button_clicked();
    void on_folder_button_clicked();

private:
    void OnStepChanged(EWorkflowStep step);
    void OnPhotosRefused(const QList<RefusedPhoto>& photos);
    void OnPhotoLimitExceeded(int wanted, int limit);
    void OnUploadProgress(const Kvl::Services::UploadTask::ProgressDetails& details);
    void OnUploadBusyChanged(bool busy);
    void OnUploadFinished(const Kvl::Services::SCloudFile& folder, bool succeeded, const QString& reason);
    void UpdateFolder();
    void UpdateCounts();

    Ui::CreateProjectPanel* m_ui;
    MainState* m_state;
    PhotoPreview* m_preview;
};

} // namespace Kvl::AppCreate
