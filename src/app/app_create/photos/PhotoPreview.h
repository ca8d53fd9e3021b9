#pragma once

#include <kvl_app_create_export.h>

#include <app_create/cloud/CloudFile.h>
#include <app_service/service/tasks/UploadTask.h>

#include <QFutureWatcher>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QWidget>

#include <memory>

class QModelIndex;

namespace Kvl::AppDashboard {
class DashboardThumbnailBase;
}
namespace Kvl::UiToolkit {
class ImageViewerCreator;
}

namespace Ui {
class PhotoPreview;
}

namespace Kvl::AppCreate {

class CloudThumbnailLoader;
class CreateViewController;
class DragNDropWidget;
class LocalReconstruct;
class MainState;
class PhotoItemPainter;
class PhotoModel;
class PhotoThumbnailLoader;
class ProgressDialog;
struct StitchVerdict;

// The photo page of the creation workflow: the project's photos as a grid of
// thumbnails decoded in the background, sorted by stitch status, name, date or
// size; the ticks that choose the model's photos, with the count against the
// limits; the full-size viewer; the drop and browse area while the project has
// no photo; validation of the chosen photos by the engine's stitching step;
// and the button that asks for the model. The main state owns the project;
// the page follows it.
class KVL_APP_CREATE_EXPORT PhotoPreview : public QWidget {
    Q_OBJECT

public:
    PhotoPreview(CreateViewController* controller, MainState* state, QWidget* parent);
    // Stops a validation still running and waits for it.
    ~PhotoPreview() override;

    PhotoPreview(const PhotoPreview&) = delete;
    PhotoPreview& operator=(const PhotoPreview&) = delete;

    PhotoModel* Model() const { return m_model; }
    PhotoThumbnailLoader* Loader() const { return m_loader; }
    CloudThumbnailLoader* CloudLoader() const { return m_cloudLoader; }
    // The current folder's photos whose picture the drive did not give in
    // its last load; the reload button fetches them again.
    QList<Kvl::Services::SCloudFile> FailedDownloads() const;
    DragNDropWidget* DropArea() const { return m_dropArea; }
    ProgressDialog* Progress() const { return m_progress; }

    int ListedPhotoCount() const;
    QString SelectionText() const;
    bool CanCreate() const;
    bool CanValidate() const;

    // Runs the stitching on the chosen photos after a question; false when it
    // did not start (the reason was shown).
    bool ValidatePhotos();
    // From the start of a validation until its run has ended, a cancelled
    // one included.
    bool IsValidating() const;
    // Stops the running validation; the page is idle again at once.
    void CancelLocalStitching();
    // Which photos a model made after the verdict would leave out, and why:
    // the groups other than the first, and the photos in no group; empty
    // when none is left out.
    static QString LeftOutText(const StitchVerdict& verdict);
    // Frames each photo by whether it stitched; stitched ones first while the
    // page sorts by status. The next change of the selection takes them off.
    // The verdict passes through the main state's stitch groups.
    void ShowStitchVerdict(const StitchVerdict& verdict);
    // Frames the chosen local photos by the main state's stitch groups and
    // unstitched photos, then empties those.
    void ShowStitchResults();
    void ClearStitchResults();

    // Rebuilds the items from the project's photos; their pictures follow
    // StartThumbnailLoading.
    void ReloadPhotos();
    // Decodes the pictures of the items that have none, local photos from
    // disk and the folder's photos from the drive, off the GUI thread.
    void StartThumbnailLoading();
    // Pictures still on their way are dropped; a later start asks again for
    // every item without one.
    void StopThumbnailLoading();
    // The item of a local photo, by the path it was added (or is uploaded)
    // under; null for a photo the cloud holds already or one not listed.
    PhotoItemPainter* FindPhotoThumbnail(const QString& name) const;
    // The same in `folder`: null unless it is the folder the page shows.
    PhotoItemPainter* FindPhotoThumbnail(const Kvl::Services::SCloudFile& folder, const QString& name) const;
    // Takes the photo out of the project; its item too when asked (the
    // model has already dropped the item of a photo deleted on it).
    void RemovePhotoThumbnail(const Kvl::Services::SCloudFile& photo, bool removeFromModel);
    // Marks the folder's photo that the local photo of that file name is to
    // replace; a marked photo is shown as such and not counted.
    void MarkPhotoToBeOverwritten(const QString& filePath, bool mark);
    // A local photo's part in an upload: `status` uploading shows its bar,
    // any other ends it; a photo the cloud stored takes its id and address
    // from `cloudFile` and keeps the path it is listed under.
    void SetPhotoUploadStatus(const Kvl::Services::SCloudFile& folder, const QString& name,
                              const Kvl::Services::SCloudFile& cloudFile, int status, bool resetProgress);
    // While an upload of the shown folder runs.
    void SetUploadBusy(bool busy);
    bool IsUploadBusy() const;

    // Whether the drop area shows while the project has no photo.
    void SetDropAreaAllowed(bool allowed);
    bool BrowseForFiles();
    void UpdateSelectionInfo();

signals:
    // Files dropped on the page or chosen in its browse area.
    void AddLocalPhotos(const QStringList& paths);
    // The user cancelled a validation.
    void CancelStitching();
    // A validation's run has ended and its verdict, if any, is shown.
    void ValidationFinished();

public slots:
    void on_sort_type_combobox_currentIndexChanged(int index);
    void on_sort_direction_combobox_currentIndexChanged(int index);
    void on_sort_stitchdirection_combobox_currentIndexChanged(int index);
    void on_create_model_toolbutton_clicked();
    void on_validate_button_clicked();
    void on_reload_button_clicked();
    void OnLocalStitchStopped();
    void OnCancelLocalStitching();
    void OnRequestToLoadFiles(const QStringList& files);
    // The cloud upload's report: each photo in flight shows its progress on its item.
    void OnSetUploadProgressDetails(const Kvl::Services::UploadTask::ProgressDetails& details);
    // The model has dropped the item; the photo leaves the project.
    void OnDeletePhoto(QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase> thumbnail);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnPhotosChanged();
    void SyncThumbnails();
    void ApplySort();
    void PlaceDropArea();
    void UpdateDropArea();
    void CenterOnView(QWidget* widget) const;
    void ResetAfterLocalStitch();
    // What a local run needs before its settings are asked for: a project
    // folder that can be written, room there, and a run that can start;
    // false when one is missing (the reason was shown).
    bool PrepareLocalRun();
    void ShowStitchSummary(bool stitchedAny, int stitched, int unstitched, const QString& failure,
                           const QString& leftOut);
    QStringList ChosenPaths() const;
    void OnThumbnailLoaded(const QString& path, const QImage& image);
    void OnThumbnailRefused(const QString& path, const QString& reason);
    void OnCloudThumbnailLoaded(const Kvl::Services::SCloudFile& folder, const Kvl::Services::SCloudFile& photo,
                                const QImage& image);
    void OnCloudLoadFinished(const Kvl::Services::SCloudFile& folder, const QList<Kvl::Services::SCloudFile>& asked,
                             const QList<Kvl::Services::SCloudFile>& failed);
    // Items for the current folder's photos in the cloud that no local photo
    // stands for; `listed` gains their names, `toFetch` those without a picture.
    void SyncCloudThumbnails(QSet<QString>& listed, QList<PhotoItemPainter*>& added,
                             QList<Kvl::Services::SCloudFile>& toFetch);
    void OnSelectionChanged(QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase> thumbnail);
    void OnShowImageViewer(const QModelIndex& index);

    Ui::PhotoPreview* m_ui;
    CreateViewController* m_controller;
    MainState* m_state;
    PhotoModel* m_model;
    PhotoThumbnailLoader* m_loader;
    CloudThumbnailLoader* m_cloudLoader;
    // By the folder's lower-case name.
    QMap<QString, QList<Kvl::Services::SCloudFile>> m_failedDownloads;
    DragNDropWidget* m_dropArea;
    ProgressDialog* m_progress;
    // Made at the first zoom.
    Kvl::UiToolkit::ImageViewerCreator* m_viewerCreator = nullptr;
    // The validation's run; kept until its future has finished, even after a
    // cancel, so that the worker never outlives it.
    std::unique_ptr<LocalReconstruct> m_run;
    QFutureWatcher<bool> m_watcher;
    bool m_validationCancelled = false;
    bool m_uploadBusy = false;
    // Pictures to ask for at the next StartThumbnailLoading.
    QStringList m_toLoad;
    QList<Kvl::Services::SCloudFile> m_toFetch;
    // A stop dropped what was asked: the next start asks again for every item
    // without its picture.
    bool m_loadingStopped = false;
    bool m_dropAreaAllowed = true;
    int m_sortKey = 0;
    bool m_ascending = true;
    bool m_stitchedFirst = true;
};

} // namespace Kvl::AppCreate
