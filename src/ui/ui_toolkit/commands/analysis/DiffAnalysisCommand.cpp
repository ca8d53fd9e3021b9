/*
 * Runs the difference analysis of a mesh view: a tool is created when the command begins, driven
 * from the form in its flyout and let go when the command finalizes. The form's signals start a
 * comparison or an automatic alignment, both through startRun, which works in the background and
 * comes back to finishRun on the main side. A single running flag and a run number serve both
 * kinds, so one run at a time is in progress. The tool has shared ownership between the command
 * and the worker's job, while the form gets a bare pointer that must be cleared before the command
 * lets go. Between runs the reference model can be moved by hand with arrows and rings placed in
 * the view.
 */
#include <Mavix/Core/WorkThenMain.h>
#include <Mavix/Graphics/IDiffAnalysisTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Objects/IQVMNode.h>
#include <common_res/String.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/analysis/DiffAnalysisCommand.h>
#include <ui_toolkit/commands/analysis/DiffAnalysisFlyout.h>
#include <ui_toolkit/commands/environment/BoundingBoxCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_widgets/widgets/ThreeAxisRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslateWidget.h>

#include <cmath>

namespace Kvl::UiToolkit {
namespace {

namespace Str = Kvl::Resource::String;
using Kvl::UiBase::CommandState;
using Kvl::UiBase::State;
using Mavix::Graphics::IDiffAnalysisTool;

constexpr int kNoticeMs = 3000;

// Ends and hands back the tool once nobody holds it any more.
std::shared_ptr<IDiffAnalysisTool> HoldTool(IDiffAnalysisTool* tool)
{
    // Undoes onSafeBegin in reverse: the started operation is ended first, then the tool goes back
    // to the controller that created it. It runs when the last copy is dropped, be it m_tool or
    // the one captured by a run's job.
    return std::shared_ptr<IDiffAnalysisTool>(tool, [](IDiffAnalysisTool* held) {
        held->EndOperation();
        Mavix::Graphics::GetYgsCtrl()->toolsController()->releaseTool(held);
    });
}

} // namespace

DiffAnalysisCommand::DiffAnalysisCommand(MeshViewController* controller)
    : DiffAnalysisCommand(new DiffAnalysisFlyout(controller != nullptr ? controller->getView() : nullptr), controller)
{}

// The base is built before m_form, so the flyout has to be made from the parameter form; m_form
// has no value yet at that point.
DiffAnalysisCommand::DiffAnalysisCommand(DiffAnalysisFlyout* form, MeshViewController* controller)
    : MeshFlyoutCommand(Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(Str::MESH_DIFF_ANALYSIS_LABEL_TEXT, form,
                                                                          nullptr, true, false, false, false),
                        controller),
      m_form(form)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_diffanalysis")));
    setText(Str::MESH_DIFF_ANALYSIS_BUTTON_TEXT);
    setToolTip(Str::MESH_DIFF_ANALYSIS_TOOLTIP);
    setExecutionQoS(Mavix::Core::eQoSBackground);
    enableExecutionNotification(true);
    // For as long as both live: the box is the form's, shown only while the flyout is open.
    if (m_form != nullptr)
        connect(m_form, SIGNAL(transformwidget_button_clicked(bool)), this,
                SLOT(on_transformwidget_button_clicked(bool)));
}

DiffAnalysisCommand::~DiffAnalysisCommand()
{
    // The form is told to forget the tool while m_tool still holds it, since the member is
    // released only after this body. A job still under way keeps its own copy, and its way back
    // finds the guarded pointer null and leaves finishRun uncalled.
    removeManipulators();
    if (m_tool != nullptr)
        m_tool->cancelOperation();
    if (m_form != nullptr)
        m_form->setDiffAnalysisTool(nullptr);
}

DiffAnalysisFlyout* DiffAnalysisCommand::form() const
{
    return m_form;
}

IDiffAnalysisTool* DiffAnalysisCommand::tool() const
{
    return m_tool.get();
}

bool DiffAnalysisCommand::isRunning() const
{
    return m_running;
}

// Does no work of its own: the analysis starts from the form's signals, not from executing the
// command.
bool DiffAnalysisCommand::onExecuteAsync(bool /*checked*/)
{
    return true;
}

Kvl::UiBase::CommandContext DiffAnalysisCommand::getBeginCommandContext() const
{
    Kvl::UiBase::CommandContext context;
    // Without a controller this entry is the whole context; otherwise the selection commands are
    // switched off in their own context first and then merged in.
    context.overwrite(BoundingBoxCommand::className(), CommandState(State::Unchanged, State::On));
    if (MeshViewController* controller = getViewController()) {
        Kvl::UiBase::CommandContext selection = controller->disabledContext(Str::TAG_SELECTION);
        selection.overwrite(CommandState(State::Off, State::Off));
        context |= selection;
    }
    return context;
}

// Each early return leaves m_tool empty, which startRun and the manipulator slots take as nothing
// to do.
void DiffAnalysisCommand::onSafeBegin()
{
    MeshView* view = getView();
    if (view == nullptr || view->getViewport() == nullptr)
        return;
    IDiffAnalysisTool* made =
        Mavix::Graphics::GetYgsCtrl()->toolsController()->createDiffAnalysisTool(view->getViewport());
    if (made == nullptr)
        return;
    // The job in startRun reads OperationStatus directly after DoOperation, so the operation has
    // to be over when that call returns.
    made->Asyn(false);
    made->StartOperation();
    m_tool = HoldTool(made);
    if (m_form != nullptr) {
        // The form gets its tool before it is reset, and its start signals are connected last, so
        // no run can be asked for before both are in place.
        m_form->setDiffAnalysisTool(m_tool.get());
        m_form->resetForm();
        (void)safeConnect(m_form, SIGNAL(StartDiffAnalysis()), this, SLOT(onDiffAnalysis()));
        (void)safeConnect(m_form, SIGNAL(StartAutoAlignment()), this, SLOT(onMeshAutoAlign()));
        (void)safeConnect(this, SIGNAL(ExportReport()), m_form, SLOT(OnExportReport()));
    }
}

void DiffAnalysisCommand::onSafeFinalize()
{
    removeManipulators();
    if (m_form != nullptr) {
        // The form holds only the bare pointer, so it must drop it before the reset below can
        // destroy the tool.
        m_form->setDiffAnalysisTool(nullptr);
        m_form->resetReferenceModel();
    }
    if (m_tool != nullptr && m_running)
        m_tool->cancelOperation(); // the run holds the tool until it ends
    // If a run is still ending, finishRun then finds m_tool empty: it pops the context and emits
    // RunFinished, but skips reading the deviation and the export.
    m_tool.reset();
}

Kvl::UiWidget::ThreeAxisTranslateWidget* DiffAnalysisCommand::translateWidget() const
{
    return m_translate;
}

Kvl::UiWidget::ThreeAxisRotateWidget* DiffAnalysisCommand::rotateWidget() const
{
    return m_rotate;
}

// Can be called repeatedly, as deleting null does nothing. Deleting the widgets also cuts their
// connections, so no further rotation or translation reaches the command from them.
void DiffAnalysisCommand::removeManipulators()
{
    delete m_translate;
    m_translate = nullptr;
    delete m_rotate;
    m_rotate = nullptr;
}

void DiffAnalysisCommand::on_transformwidget_button_clicked(bool checked)
{
    // Old manipulators go in every case: unchecking ends here, and checking again builds a fresh
    // pair instead of a second one.
    removeManipulators();
    MeshViewController* controller = getViewController();
    const auto* reference =
        m_tool != nullptr ? dynamic_cast<const Mavix::Objects::IQVMNode*>(m_tool->referenceModel()) : nullptr;
    if (!checked || reference == nullptr || controller == nullptr || getView() == nullptr)
        return;
    // On the reference's middle, sized to the view: arrows 0.3 and rings 0.6
    // of 15 % of its mean side.
    const Mavix::Objects::Box<double> box = reference->getBoundingBox();
    // The middle is computed in double and narrowed to float last; a box from -10 to 30 in x gives
    // 10.
    const Hwx::vec3<float> middle(float((box.min.x + box.max.x) * 0.5), float((box.min.y + box.max.y) * 0.5),
                                  float((box.min.z + box.max.z) * 0.5));
    // A view of 1200 by 800 has a mean side of 1000, so size is 150, the arrows get 45 and the
    // rings 90.
    const float size = float(getView()->width() + getView()->height()) * 0.5f * 0.15f;
    m_translate = Kvl::UiWidget::ThreeAxisTranslateWidget::createWidget3D(controller->getWidget3DHandler(),
                                                                          Mavix::Graphics::eSceneItemManipulator);
    m_rotate = Kvl::UiWidget::ThreeAxisRotateWidget::createWidget3D(controller->getWidget3DHandler(),
                                                                    Mavix::Graphics::eSceneItemManipulator);
    // It is both or neither: if one cannot be made, the other is removed again.
    if (m_translate == nullptr || m_rotate == nullptr) {
        removeManipulators();
        return;
    }
    m_translate->setPosition(middle);
    m_translate->setScreenSize(int(size * 0.3f), 1.0f);
    m_rotate->setPosition(middle);
    m_rotate->setScreenSize(int(size * 0.6f), 1.0f);
    // The rings follow the arrows.
    connect(m_translate, &Kvl::UiWidget::IWidget3D::widgetTransform, m_rotate,
            &Kvl::UiWidget::IWidget3D::OnWidgetTransform);
    connect(m_rotate, &Kvl::UiWidget::ThreeAxisRotateWidget::widgetThreeAxisRotate, this,
            &DiffAnalysisCommand::onWidgetAxisRotate);
    connect(m_translate, &Kvl::UiWidget::ThreeAxisTranslateWidget::widgetThreeAxisTranslate, this,
            &DiffAnalysisCommand::onWidgetAxisTranslate);
}

void DiffAnalysisCommand::onWidgetAxisRotate(float radians, const Hwx::Objects::XLine<float>& axis)
{
    // The reference is looked up anew at every step, so a model that was replaced or cleared
    // meanwhile is never moved through an old pointer. The cast of a null model gives null as
    // well.
    auto* reference = m_tool != nullptr ? dynamic_cast<Mavix::Objects::IQVMNode*>(m_tool->referenceModel()) : nullptr;
    if (reference == nullptr)
        return;
    reference->rotate(radians, axis);
    onReferenceModelMoved();
}

void DiffAnalysisCommand::onWidgetAxisTranslate(const Hwx::float3& offset)
{
    auto* reference = m_tool != nullptr ? dynamic_cast<Mavix::Objects::IQVMNode*>(m_tool->referenceModel()) : nullptr;
    if (reference == nullptr)
        return;
    reference->translate(offset);
    onReferenceModelMoved();
}

void DiffAnalysisCommand::onWidgetScale(float factor, const Hwx::float3& /*centre*/)
{
    auto* reference = m_tool != nullptr ? dynamic_cast<Mavix::Objects::IQVMNode*>(m_tool->referenceModel()) : nullptr;
    // The finite check is needed beside the sign check, because NaN compares false with everything
    // and would pass factor <= 0.
    if (reference == nullptr || !std::isfinite(factor) || factor <= 0.0f)
        return;
    reference->scale(factor);
    onReferenceModelMoved();
}

// Common end of every manual move: the tool hears of it first, then the form refreshes its box.
void DiffAnalysisCommand::onReferenceModelMoved()
{
    if (m_tool != nullptr && m_tool->referenceModel() != nullptr)
        m_tool->referenceModelMoved();
    if (m_form != nullptr)
        m_form->updateReferenceBox();
}

bool DiffAnalysisCommand::onDiffAnalysis()
{
    return startRun(ERun::Comparison);
}

bool DiffAnalysisCommand::onMeshAutoAlign()
{
    return startRun(ERun::Alignment);
}

// True means the run was accepted, not that it succeeded; the outcome arrives with RunFinished.
// False means a run is in progress, or the tool or controller is absent, and nothing has changed.
bool DiffAnalysisCommand::startRun(ERun kind)
{
    MeshViewController* controller = getViewController();
    if (m_running || m_tool == nullptr || controller == nullptr)
        return false;
    // Set before the context is pushed, because event() looks at this flag when the push changes
    // the command's state.
    m_running = true;
    m_runKind = kind;
    const bool aligning = kind == ERun::Alignment;
    const quint64 run = ++m_run;
    Kvl::UiBase::CommandContext context = controller->disabledContext(Str::TAG_EDIT);
    context |= controller->disabledContext(Str::TAG_DOCUMENT);
    // Kept so that finishRun can pop exactly this context; a push without that pop would leave the
    // edit and document commands disabled.
    m_runContext = controller->pushContext(context);
    // The panel stays open to the run's Cancel; its controls wait for the end.
    if (m_form != nullptr)
        m_form->setRunning(true);
    controller->showNotification(aligning ? Str::MESH_ALIGNMENT_START_INDICATOR
                                          : Str::MESH_DIFF_ANALYSIS_START_INDICATOR,
                                 Kvl::UiBase::ENotificationFadeOption_FadeInPulse, kNoticeMs, false);

    // The job captures the tool and the kind but not the command, which may be destroyed
    // meanwhile. The guarded pointer is tested before finishRun is called through it.
    QPointer<DiffAnalysisCommand> self(this);
    std::shared_ptr<IDiffAnalysisTool> tool = m_tool;
    // The tool goes with the worker's job unless the command still holds it.
    const bool queued = Mavix::Core::workThenMain(
        Mavix::Core::eQoSUserInitiated,
        [tool, aligning] {
            // Both branches yield one status: the alignment returns its own, while the comma runs
            // the comparison first and then takes the status from the tool.
            return aligning ? tool->alignReferenceModel() : (tool->DoOperation(), tool->OperationStatus());
        },
        [self] { return self != nullptr; }, [self, run](int status) { self->finishRun(run, status); });
    // Nothing will call back in this case, so the run is ended here to clear the flag and restore
    // the commands.
    if (!queued)
        finishRun(run, Mavix::Graphics::eOpFailed);
    return true;
}

void DiffAnalysisCommand::finishRun(quint64 run, int status)
{
    // Accepts one ending per run: a second call for run 1 finds the flag down, and a late one
    // during run 2 carries the wrong number.
    if (!m_running || run != m_run)
        return;
    m_running = false;
    MeshViewController* controller = getViewController();
    if (controller != nullptr) {
        QString text;
        if (m_runKind == ERun::Alignment)
            text = status == Mavix::Graphics::eOpSuccess ? QString(Str::MESH_ALIGNMENT_FINISH_INDICATOR)
                                                         : QString(Str::MESH_ALIGNMENT_FAIL_INDICATOR);
        else
            text = status == Mavix::Graphics::eOpSuccess     ? QString(Str::MESH_DIFF_ANALYSIS_FINISH_INDICATOR)
                   : status == Mavix::Graphics::eOpCancelled ? QString(Str::MESH_DIFF_ANALYSIS_CANCELLED_INDICATOR)
                                                             : QString(Str::MESH_DIFF_ANALYSIS_FAIL_INDICATOR);
        controller->showNotification(text, Kvl::UiBase::ENotificationFadeOption_FadeInFadeOut, kNoticeMs, false);
        controller->popContext(m_runContext);
    }
    if (flyout() != nullptr)
        flyout()->setEnabled(true);
    if (m_form != nullptr)
        m_form->setRunning(false);
    // The tool may have been let go during the run; then there is no result to read back into the
    // form.
    if (m_form != nullptr && m_tool != nullptr) {
        m_form->syncMaxDeviationFromTool();
        m_form->setEnabled(true);
        if (m_runKind == ERun::Alignment)
            m_form->updateReferenceBox(); // the reference has moved
    }
    // Emitted after the flag, the context and the form are restored, so a listener meets a command
    // that is ready again.
    emit RunFinished(status);
    if (m_tool != nullptr && m_runKind == ERun::Comparison)
        emit ExportReport();
}

bool DiffAnalysisCommand::event(QEvent* event)
{
    // The base handles the event first, so that enabling the panel afterwards has the last word
    // and Cancel stays within reach while the command itself is disabled during a run.
    const bool handled = MeshFlyoutCommand::event(event);
    if (event != nullptr && event->type() == QEvent::ActionChanged && m_running)
        if (Kvl::UiBase::FlyoutBase* panel = flyout())
            panel->setEnabled(true);
    return handled;
}

} // namespace Kvl::UiToolkit
