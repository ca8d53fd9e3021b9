#pragma once

#include "MainState.h"
#include <kvl_app_create_export.h>

#include <QImage>
#include <QSharedPointer>
#include <QWidget>

namespace Kvl::AppDashboard {
class DashboardThumbnailBase;
}
namespace Kvl::UiToolkit {
class ImageViewerCreator;
}

namespace Ui {
class CreateProjectPanel;
}

namespace Kvl::AppCreate {

struct StitchVerdict;
class PhotoModel;
class PhotoThumbnailLoader;

// The creation page's project: where it stands, its folder, its photos as
// thumbnails (decoded in the background; ticked ones go into the model), the
// selection against the photo limits, the photos left out with their
// reasons, and the buttons that add photos and ask for the model. It follows
// the main state.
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
    bool CanCreate() const;
    PhotoModel* Model() const { return m_model; }
    PhotoThumbnailLoader* Loader() const { return m_loader; }
    // Frames each photo by whether it stitched, stitched ones first; the
    // next change of the selection takes the frames off again.
    void ShowStitchVerdict(const StitchVerdict& verdict);
    void ClearStitchVerdict();

public slots:
    void on_add_button_clicked();
    void on_folder_button_clicked();
    void on_create_button_clicked();

private:
    void OnStepChanged(EWorkflowStep step);
    void OnPhotosChanged();
    void OnPhotosRefused(const QList<RefusedPhoto>& photos);
    void OnPhotoLimitExceeded(int wanted, int limit);
    void UpdateFolder();
    void UpdateCounts();
    void SyncThumbnails();
    void OnThumbnailLoaded(const QString& path, const QImage& image);
    void OnThumbnailRefused(const QString& path, const QString& reason);
    void OnSelectionChanged(QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase> thumbnail);
    void OnPhotoDeleted(QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase> thumbnail);
    void OnShowImageViewer(const QModelIndex& index);

    Ui::CreateProjectPanel* m_ui;
    MainState* m_state;
    PhotoModel* m_model;
    PhotoThumbnailLoader* m_loader;
    // Made at the first zoom.
    Kvl::UiToolkit::ImageViewerCreator* m_viewerCreator = nullptr;
};

} // namespace Kvl::AppCreate
