#pragma once

#include <kvl_app_create_export.h>

#include <app_create/reconstruction/LocalReconstructProject.h>

#include <QDialog>
#include <QFutureWatcher>
#include <QPointer>

#include <memory>

namespace Ui {
class PhotoProjectionFlyout;
}

namespace Kvl::AppCreate {

class LocalReconstruct;
class ProgressDialog;

// The texture-reprojection flyout of the local page: an existing model and a
// folder of photos, and a run that writes a new model beside the old one
// with its textures projected anew from those photos. The run works on the
// global thread pool behind the progress dialog, whose confirmed close
// cancels it; the end is reported with the new model's path or the reason.
class KVL_APP_CREATE_EXPORT PhotoProjectionFlyout : public QDialog {
    Q_OBJECT

public:
    explicit PhotoProjectionFlyout(QWidget* parent);
    ~PhotoProjectionFlyout() override;

    PhotoProjectionFlyout(const PhotoProjectionFlyout&) = delete;
    PhotoProjectionFlyout& operator=(const PhotoProjectionFlyout&) = delete;

    // The run's project for a model path as typed and a photo folder: the
    // model's folder, and its file name without the extension, spaces
    // removed, followed by "_reproject".
    static LocalReconstructProject ProjectFor(const QString& packagePath, const QString& photoFolder);

    bool IsRunning() const;
    ProgressDialog* Progress() const;

signals:
    // After the end of a run has been reported.
    void ReprojectionFinished(bool succeeded);

public slots:
    void on_uploadqvm_button_clicked();
    void on_uploadphoto_button_clicked();
    void on_reproject_button_clicked();
    void OnLocalReprojecionFinish();

private:
    // Why the two fields cannot start a run; empty when they can.
    QString FieldProblem() const;
    void OnCancelRequested();

    Ui::PhotoProjectionFlyout* m_ui;
    std::unique_ptr<LocalReconstruct> m_run;
    QFutureWatcher<bool> m_watcher;
    QPointer<ProgressDialog> m_progress;
};

} // namespace Kvl::AppCreate
