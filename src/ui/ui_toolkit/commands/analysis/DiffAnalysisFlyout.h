#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Hwx/Graphics/QVMRenderNode.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Ostrel/Veridane/Common/UnitType.h>

#include <QMap>
#include <QString>
#include <QWidget>

class QTimer;

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Ui {
class DiffAnalysisFlyout;
}

namespace Mavix::Graphics {
class IDiffAnalysisTool;
class QvmScene;
class ToolsControllerReactor;
} // namespace Mavix::Graphics

namespace Kvl::UiBase {
class BaseView;
}

namespace Kvl::UiWidget {
class DimensionBoundingBoxWidget;
}

namespace Kvl::UiToolkit {

class ColorBand;
class MeshView;

// The panel of the difference analysis: the current model's path, the
// reference model chosen from disk, either shown or hidden, the comparison
// range and the two tolerances (in the model's unit) on three fields and the
// colour band, Compare and Export (a PNG report). The tool that compares is
// attached by the command while it is active.
//
// The reference loads on the document service's thread; its node enters the
// view's scene once, on the GUI thread, after a successful load and only
// through its check box, and always leaves it again (a new reference, a
// failed load, the command's end).
class KVL_UI_TOOLKIT_EXPORT DiffAnalysisFlyout : public QWidget {
    Q_OBJECT

public:
    // Asks for a file: the caption, the proposed path or folder, the filter.
    // Empty when the user cancelled. Replaceable for tests.
    using PathChooser = std::function<QString(const QString& caption, const QString& proposal, const QString& filter)>;

    explicit DiffAnalysisFlyout(Kvl::UiBase::BaseView* view);
    ~DiffAnalysisFlyout() override;

    void setDiffAnalysisTool(Mavix::Graphics::IDiffAnalysisTool* tool);
    Mavix::Graphics::IDiffAnalysisTool* diffAnalysisTool() const;
    void resetForm();
    void resetReferenceModel();
    // The box with the reference's lengths in its unit, made anew around where
    // the reference stands now; shown with the reference. Nothing without one.
    void updateReferenceBox();
    void syncMaxDeviationFromTool();
    void updateColorBand();
    void enableControls(bool enabled);
    // While a comparison or an alignment runs: the controls are held, the
    // run's fraction is shown and Cancel stops it; afterwards the controls are
    // as they were.
    void setRunning(bool running);
    bool isRunning() const;
    int runProgress() const; // the shown fraction, 0..100
    void refreshFromTool();
    void applySettingsToTool();

    // Opens the reference; false (and an error dialog) when the service refuses the file.
    bool loadReferenceModel(const QString& path);
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> referenceNode() const;
    bool isReferenceShown() const;
    Kvl::UiWidget::DimensionBoundingBoxWidget* referenceBox() const; // null when none
    bool isExportPending() const;
    QString reportPath() const;
    // Why the last report was not written; empty after one was.
    QString lastReportError() const;
    ColorBand* colorBand() const;

    void setOpenPathChooser(PathChooser chooser);
    void setSavePathChooser(PathChooser chooser);

signals:
    void StartDiffAnalysis();
    // The tool's alignment mode is set; the command runs the alignment.
    void StartAutoAlignment();
    // The Transform model box was clicked: the hand manipulators on or off.
    void transformwidget_button_clicked(bool checked);
    // A reference finished loading: whether it can be compared.
    void ReferenceLoaded(bool loaded);
    // A report was asked for and the outcome is known: the path when written.
    void ReportFinished(bool written, const QString& pathOrReason);

public slots:
    void on_apply_button_clicked();
    // Align: the reference is moved onto the current model from where it lies.
    void on_refine_button_clicked();
    // After a load, when the two models share three survey points: placed by them.
    void OnAlignBySurveyPoints();
    void on_browse_button_clicked();
    void OnSettingsChanged(bool isTolerance, bool isNegative, double value);
    void on_le_neg_tolerance_returnPressed();
    void on_le_pos_tolerance_returnPressed();
    void on_le_max_deviation_returnPressed();
    void on_export_button_clicked();
    void OnExportReport();
    void on_refModelShown_checkBox_toggled(bool checked);
    void on_oriModelShown_checkBox_toggled(bool checked);
    void on_cancel_compare_button_clicked();

private slots:
    void onRunProgressTick();

public:
    // The current and the reference model share at least three survey points by label.
    virtual bool hasCommonSurveyPoints() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Mavix::Graphics::QvmScene* viewScene() const;
    MeshView* meshView() const;
    Ostrel::Veridane::Common::UnitType modelUnit() const;
    QString unitText() const;
    void showModelUnit(); // the captions and the band in the model's unit
    void referenceFinished(int status, Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node, quint64 load);
    void showReference(bool shown);
    void writeReport();
    void reportFailed(const QString& reason);
    void notify(const QString& text, int fade, int interval);

    std::unique_ptr<Ui::DiffAnalysisFlyout> ui;
    Kvl::UiBase::BaseView* m_view;
    // Hears the tool's progress on the thread that runs it, while a run is on.
    std::unique_ptr<Mavix::Graphics::ToolsControllerReactor> m_runReactor;
    std::shared_ptr<std::atomic<int>> m_runPercent = std::make_shared<std::atomic<int>>(0);
    QTimer* m_runTimer = nullptr;
    std::vector<std::pair<QWidget*, bool>> m_heldControls; // enabled before the run
    bool m_running = false;
    Mavix::Graphics::IDiffAnalysisTool* m_tool = nullptr;
    QMap<int, QString> m_unitTexts;
    bool m_exportPending = false;
    bool m_referenceShown = false; // the reference node is in the view's scene
    QString m_reportPath;
    QString m_reportError;
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> m_referenceNode;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> m_referenceScene; // where the node was put
    std::unique_ptr<Kvl::UiWidget::DimensionBoundingBoxWidget> m_referenceBox;
    QString m_referencePath;
    quint64 m_load = 0; // the latest load; earlier ones are dropped when they end
    bool m_loading = false;
    PathChooser m_openChooser;
    PathChooser m_saveChooser;
};

} // namespace Kvl::UiToolkit
