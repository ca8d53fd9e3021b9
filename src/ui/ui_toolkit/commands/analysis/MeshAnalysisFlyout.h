#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Mavix/Objects/Defect.h>

#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace Ui {
class MeshAnalysisFlyout;
}

namespace Mavix::Graphics {
class IDefectManager;
}

namespace Kvl::UiToolkit {

class MeshAnalysisCommand;
class MeshView;

// The defects of the last analysis, one tab per kind: particles, holes,
// self-intersections and the topology faults (non-manifold edges and
// vertices, degenerate, duplicate and flipped faces). A kind's slider admits
// its smallest defects into the selection; the user steps through it (each
// defect selected in the view), fixes one or all, and detects again. While an
// operation runs the panel is busy and takes no second one; a detection shows
// its fraction and can be cancelled.
class KVL_UI_TOOLKIT_EXPORT MeshAnalysisFlyout : public QWidget {
    Q_OBJECT

public:
    static constexpr int kKinds = 4;
    // The defect type of each tab.
    static uint32_t KindOfTab(int tab);

    explicit MeshAnalysisFlyout(MeshView* view);
    ~MeshAnalysisFlyout() override;

    // Set by the command each time it begins.
    MeshAnalysisCommand* command = nullptr;

    // Selects the defect's faces in the view and makes it the current one.
    bool showDefect(const Mavix::Objects::DefectPtr& defect);
    Mavix::Objects::DefectIdList selection() const; // of the current tab
    Mavix::Objects::DefectPtr currentDefect() const;
    int count(int tab) const;
    QString statusText() const;

public slots:
    void OnBusyModeEntered();
    void OnDefectListChanged();
    // Leaves busy mode and lists what the defect manager holds; `message` is
    // shown under the tabs (empty clears it).
    void OnAllMeshOperationsCommitted(const QString& message = QString());
    void OnSceneReset();

private slots:
    void on_refresh_button_clicked();
    void on_cancel_detect_button_clicked();
    void onProgressTick();
    void on_prev_button_clicked();
    void on_next_button_clicked();
    void on_fix_button_clicked();
    void on_defect_tabs_currentChanged(int index);
    void onFixAll();
    void onSliderValueChanged(int value);
    void onSliderMoved(int value);
    void onStepClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct KindWidgets {
        QSlider* slider = nullptr;
        QLabel* count = nullptr;
        QPushButton* fixAll = nullptr;
        QPushButton* previous = nullptr;
        QPushButton* next = nullptr;
    };

    Mavix::Graphics::IDefectManager* manager() const;
    void updateKind(int tab);
    void updateButtons();
    // The defect tool draws the selection while the panel is shown.
    void drawSelection();
    int fillTypeOf(uint32_t type) const;
    void fix(const Mavix::Objects::DefectIdList& ids, uint32_t type);
    void showProgress(bool shown);

    std::unique_ptr<Ui::MeshAnalysisFlyout> m_form;
    MeshView* m_view;
    std::array<KindWidgets, kKinds> m_kinds;
    bool m_busy = false;
    bool m_detecting = false; // the busy operation is a detection this panel started
    QTimer* m_progressTimer = nullptr;
    bool m_updating = false;
    int m_position = -1;
};

} // namespace Kvl::UiToolkit
