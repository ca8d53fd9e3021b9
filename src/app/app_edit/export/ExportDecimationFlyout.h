#pragma once

#include <kvl_app_edit_export.h>

#include <app_edit/export/ExportKind.h>

#include <QWidget>

#include <memory>

namespace Ui {
class ExportDecimationFlyout;
}

namespace Kvl::UiToolkit {
class MeshView;
}

namespace Kvl::AppEdit {

// How far a mesh is reduced: a slider (per cent of faces removed) and a typed
// target face count kept consistent, checked against 1 % of the faces, the
// face count and, while textures are rebaked, a budget of the texture size.
// An out-of-range count shows red and switches off the Apply button of the
// flyout that holds the panel. Without faces nothing can be reduced: the
// ratio is 0 and Apply stays off.
class KVL_APP_EDIT_EXPORT ExportDecimationFlyout : public QWidget {
    Q_OBJECT

public:
    ExportDecimationFlyout(Kvl::UiToolkit::MeshView* view, QWidget* parent = nullptr);
    ~ExportDecimationFlyout() override;

    // Recounts the faces and brings the labels, target and count in line with
    // the slider position.
    void refreshFaceCount(int position);
    void refreshFaceCount();
    // Count the selected faces instead of the whole model; refresh afterwards.
    void setSelectionOnly(bool selectionOnly);

    qint64 faceCount() const;
    qint64 targetFaceCount() const;
    // The share of faces to remove, 0 to 1; 0 without faces.
    double decimationRatio() const;
    // Whether the target passed the last range check.
    bool isTargetValid() const;
    // The largest count the texture-size budget allows.
    qint64 faceBudget() const;
    int sliderPosition() const;
    void setSliderPosition(int position);
    void setTypedFaceCount(const QString& text);

public slots:
    // The edge length of the rebaked texture; -1 when there is no single size.
    void UpdateDecimationValue(int textureSize);
    void updateTextureModeChange(Kvl::AppEdit::TextureMode mode);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void OnSliderValueChanged(int position);
    void OnFaceCountTextChanged(const QString& text);

private:
    qint64 targetAt(int position) const;
    int budgetPosition() const;
    qint64 lowerBound() const;
    void checkRange(qint64 target);
    void recount();
    void moveSliderQuietly(int position);

    std::unique_ptr<Ui::ExportDecimationFlyout> m_form;
    Kvl::UiToolkit::MeshView* m_view = nullptr;
    qint64 m_faceCount = 0;
    qint64 m_target = 0;
    bool m_writingCount = false;
    bool m_skipNextRewrite = false;
    bool m_targetValid = true;
    bool m_selectionOnly = false;
    bool m_budgetCheck = false;
    int m_textureSize = -1;
};

} // namespace Kvl::AppEdit
