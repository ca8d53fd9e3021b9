#pragma once

#include <kvl_ui_toolkit_export.h>

#include <Hwx/Objects/XLine.h>
#include <Hwx/float3.h>
#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <QPointer>

#include <memory>

namespace Mavix::Graphics {
class IDiffAnalysisTool;
}

namespace Kvl::UiWidget {
class ThreeAxisRotateWidget;
class ThreeAxisTranslateWidget;
} // namespace Kvl::UiWidget

namespace Kvl::UiToolkit {

class DiffAnalysisFlyout;

// "Difference analysis": compares the view's model with a reference model
// chosen in its flyout and shows the signed deviation in colour, the flyout's
// colour band being the legend. While the flyout is open the dimensioned
// bounding box is shown and the selection commands are off.
//
// One comparison or alignment runs at a time, on a worker; meanwhile the document and
// edit commands are disabled (their context is the one taken back when the
// run ends, whatever else was pushed or popped), the flyout is disabled and a
// notice says what happens. Every run ends with a notice, ExportReport() and
// the flyout enabled. Closing the flyout during a run cancels it; the tool is
// released when the run has let go of it.
class KVL_UI_TOOLKIT_EXPORT DiffAnalysisCommand : public MeshFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit DiffAnalysisCommand(MeshViewController* controller);
    ~DiffAnalysisCommand() override;

    DiffAnalysisFlyout* form() const;
    Mavix::Graphics::IDiffAnalysisTool* tool() const;
    bool isRunning() const;
    Kvl::UiBase::CommandContext getBeginCommandContext() const override;

signals:
    void ExportReport();
    // A run ended with the tool's status (0 success).
    void RunFinished(int status);

public slots:
    // Nothing to do; true.
    bool onExecuteAsync(bool checked) override;
    // Starts a comparison; false (and nothing started) while one runs or without a tool.
    bool onDiffAnalysis();
    // Starts the alignment of the reference in the mode the form set on the
    // tool; false as for a comparison. It ends like one but exports nothing.
    bool onMeshAutoAlign();
    // A manipulator's move, applied to the reference model.
    void onWidgetAxisRotate(float radians, const Hwx::Objects::XLine<float>& axis);
    void onWidgetAxisTranslate(const Hwx::float3& offset);
    // Scales the reference model uniformly about its own middle; the centre
    // is not used. No manipulator of the command is connected to it.
    void onWidgetScale(float factor, const Hwx::float3& centre);
    // The form's Transform model box: shows the translate arrows and rotate
    // rings on the reference (nothing without one), or takes them away.
    void on_transformwidget_button_clicked(bool checked);

public:
    Kvl::UiWidget::ThreeAxisTranslateWidget* translateWidget() const;
    Kvl::UiWidget::ThreeAxisRotateWidget* rotateWidget() const;

protected:
    // Every hand move of the reference ends here: the comparison no longer holds.
    virtual void onReferenceModelMoved();

protected:
    void onSafeBegin() override;
    void onSafeFinalize() override;
    // The operation's context turns this command off with the others; its
    // panel stays on for the operation's Cancel, the form holding its inputs.
    bool event(QEvent* event) override;

private:
    enum class ERun { Comparison, Alignment };

    DiffAnalysisCommand(DiffAnalysisFlyout* form, MeshViewController* controller);
    bool startRun(ERun kind);
    void removeManipulators();
    void finishRun(quint64 run, int status);

    QPointer<DiffAnalysisFlyout> m_form;
    std::shared_ptr<Mavix::Graphics::IDiffAnalysisTool> m_tool; // a running comparison holds it too
    bool m_running = false;
    ERun m_runKind = ERun::Comparison;
    Kvl::UiWidget::ThreeAxisTranslateWidget* m_translate = nullptr; // owned; both or neither
    Kvl::UiWidget::ThreeAxisRotateWidget* m_rotate = nullptr;
    quint64 m_run = 0;
    quint64 m_runContext = 0;
};

} // namespace Kvl::UiToolkit
