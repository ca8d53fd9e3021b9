#pragma once

#include <kvl_app_edit_export.h>

#include <Vistrel/CameraParameters.h>
#include <app_service/service/documents/ExportParameters.h>

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <memory>

class QActionGroup;
class QColorDialog;
class QComboBox;
class QPushButton;
class QSlider;

namespace Ui {
class exportvideoflyout;
}

namespace Kvl::UiToolkit {
class MeshView;
}

namespace Kvl::AppEdit {

class TurnTableWidget;

// The video export's resolution, background, watermark, display mode and
// camera path: a turntable around handles in the view, or key frames marked
// from the camera. The turntable preview turns the camera from a timer, so the
// GUI thread stays free; it ends when its time is up, when stopped, and when
// the panel hides or goes.
class KVL_APP_EDIT_EXPORT ExportVideoFlyout : public QWidget {
    Q_OBJECT

public:
    // One turn step of the preview, in seconds of wall time.
    static constexpr double kStepSeconds = 1.0 / 60.0;

    ExportVideoFlyout(Kvl::UiToolkit::MeshView* view, QActionGroup* displayModes, QWidget* parent = nullptr);
    ~ExportVideoFlyout() override;

    void fillParameters(Kvl::Services::AVIExportParameters& parameters);
    // 0 4K, 1 1080p, 2 720p.
    int resolutionType() const;
    bool isPreviewRunning() const;
    // The turn steps the running or last preview took.
    int previewSteps() const;
    const QList<Kvl::Services::AVIExportParameters::KeyFrame>& keyFrames() const;
    TurnTableWidget* turnTable() const;

    QComboBox* resolutionComboBox() const;
    QSlider* durationSlider() const;
    QPushButton* previewButton() const;
    QPushButton* keyFrameButton() const;
    void chooseKeyFrames(bool keyFrames);

public slots:
    void OnStopPreview();
    void OnColorDialogColorSelected(const QColor& color);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void OnDurationChanged(int seconds);
    void OnIntervalChanged(int milliseconds);
    void OnBackgroundColorClicked();
    void OnMarkKeyFrame();
    void OnPreview();
    void OnPreviewTick();
    void updateCameraPathMode();

private:
    struct PreviewState;

    void updateKeyFrameButtonText();
    void endPreview();

    std::unique_ptr<Ui::exportvideoflyout> m_form;
    Kvl::UiToolkit::MeshView* m_view = nullptr;
    QColor m_backgroundColor = Qt::white;
    QColorDialog* m_colorDialog = nullptr;
    QList<Kvl::Services::AVIExportParameters::KeyFrame> m_keyFrames;
    std::unique_ptr<TurnTableWidget> m_turnTable;
    QTimer m_previewTimer;
    std::unique_ptr<PreviewState> m_preview;
    int m_previewSteps = 0;
};

} // namespace Kvl::AppEdit
