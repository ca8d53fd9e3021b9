#pragma once

#include <kvl_app_edit_export.h>

#include <QWidget>

#include <cstdint>
#include <memory>

namespace Ui {
class DecimationOptionsFlyout;
}

namespace Kvl::AppEdit {

// The panel of the decimate command: the current face count (of the
// selection or of the whole model), a slider of the share to keep and the
// target face count it gives (which may also be typed), the best-geometry
// choice, and the two buttons, "Decimate selection" while something is
// selected and "Decimate all" otherwise.
class KVL_APP_EDIT_EXPORT DecimationFlyout : public QWidget {
    Q_OBJECT

public:
    explicit DecimationFlyout(QWidget* parent = nullptr);
    ~DecimationFlyout() override;

    // Switches the buttons, unchecks "Best geometry" and offers it only for
    // the whole model.
    void setSelectionMode(bool hasSelection);
    void showBestGeometryOption(bool show);
    // The faces a run would start from; the target follows the slider.
    void setFaceCount(int64_t faces);
    int64_t faceCount() const;
    // The typed or slid target, at most the current count; the current count
    // (nothing removed) when the field holds no count.
    int64_t targetFaceCount() const;
    // The share of the current faces to remove: (C - min(C, T)) / C, 0 without faces.
    double decimationFraction() const;
    bool keepTextures() const;

signals:
    void LocalDecimate();
    void GlobalDecimate();

private slots:
    void on_local_decimation_button_clicked();
    void on_global_decimation_button_clicked();
    void on_DecimationSlider_valueChanged(int value);

private:
    std::unique_ptr<Ui::DecimationOptionsFlyout> m_form;
    int64_t m_faces = 0;
};

} // namespace Kvl::AppEdit
