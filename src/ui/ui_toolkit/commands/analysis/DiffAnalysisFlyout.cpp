/*
 * Runs the panel in which a reference mesh is chosen, compared with the view's model or aligned to
 * it, and exported as a report. Loading is asynchronous: a counter tells the current load from
 * superseded ones, and the finished node is kept here and given to the tool and, when shown, to
 * the scene. Ranges and tolerances pass between the text fields, the colour band and the tool. The
 * panel starts no run itself: it prepares the tool, then emits a signal. While a run lasts,
 * setRunning(true) holds the controls and polls progress; when it ends, setRunning(false) restores
 * them, and OnExportReport() writes a pending report.
 */
#include "ui_DiffAnalysisFlyout.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/IDiffAnalysisTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Mavix/Objects/SurveyPoint.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <common_util/Conversion.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/view/BaseView.h>
#include <ui_base/view/BaseViewController.h>
#include <ui_toolkit/commands/analysis/ColorBand.h>
#include <ui_toolkit/commands/analysis/DiffAnalysisFlyout.h>
#include <ui_toolkit/commands/analysis/DiffAnalysisReport.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_widgets/widgets/DimensionBoundingBoxWidget.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Kvl::UiToolkit {
namespace {

namespace Str = Kvl::Resource::String;
using Mavix::Graphics::IDiffAnalysisTool;

constexpr double kSmallestRange = 0.0001;
// Passed as the opening notice's interval. The end of the load also hides the notice explicitly,
// so a short load does not leave it standing.
constexpr int kNoticeMs = 3000;

QString FieldText(double value)
{
    return QString::number(value, 'f', 4);
}

bool Usable(double value)
{
    return std::isfinite(value);
}

// The reference's orange, set apart from the accent of the model's own box.
Mavix::Objects::Color4 ReferenceOrange(const char* alphaSuffix)
{
    // The suffix carries the comma, the alpha and the closing bracket: ",10%)" completes the text
    // to "rgba(255, 136, 26,10%)".
    const QString text = QStringLiteral("rgba(") + QStringLiteral("255, 136, 26") + QLatin1String(alphaSuffix);
    return Kvl::Utilities::Conversion::ToColor4(Kvl::Resource::Styles::ColorFromString(text));
}

// Each label near the minimum end of its edge, clear of the model's centred ones.
constexpr double kReferenceLabelOffset = 0.1;

// Keeps the last fraction one tool reports while it runs; called on the
// tool's worker, read on the GUI thread.
class RunProgress final : public Mavix::Graphics::ToolsControllerReactor {
public:
    // The counter is shared with the flyout, so worker and GUI meet only in this atomic and no
    // widget is touched from the worker.
    RunProgress(const Mavix::Graphics::ITool* tool, std::shared_ptr<std::atomic<int>> percent)
        : m_tool(tool), m_percent(std::move(percent))
    {}
    void OperationStateChanged(Mavix::Graphics::ITool* tool, Mavix::Graphics::QvmOperationState state) override
    {
        // Reports of other tools and of other phases are skipped, so the last running value stays.
        // The clamp keeps the number within the bar's 0 to 100.
        if (tool == m_tool && state.status == Mavix::Graphics::eOpPhaseRunning)
            m_percent->store(std::clamp(int(state.progress), 0, 100));
    }

private:
    // Used for its address only, to recognise the tool; it is not dereferenced here.
    const Mavix::Graphics::ITool* m_tool;
    std::shared_ptr<std::atomic<int>> m_percent;
};

// Null when there is no graphics system. Callers test the result; a run then simply goes without
// progress.
Mavix::Graphics::IToolsController* Tools()
{
    Mavix::Graphics::IGraphicsSystem* graphics = Mavix::Graphics::GetYgsCtrl();
    return graphics != nullptr ? graphics->toolsController() : nullptr;
}

} // namespace

// The generated setupUi() also connects slots by the on_object_signal naming pattern, which is why
// the buttons have no connect() here. Renaming a widget or such a slot breaks its link without a
// compile error.
DiffAnalysisFlyout::DiffAnalysisFlyout(Kvl::UiBase::BaseView* view)
    : QWidget(nullptr), ui(std::make_unique<Ui::DiffAnalysisFlyout>()), m_view(view)
{
    ui->setupUi(this);
    ui->export_button->setText(Str::MESH_EXPORT_BUTTON_TEXT);
    for (QWidget* button : {static_cast<QWidget*>(ui->browse_button), static_cast<QWidget*>(ui->export_button),
                            static_cast<QWidget*>(ui->apply_button), static_cast<QWidget*>(ui->refine_button)}) {
        // One effect per button: Qt moves an effect that is set on a second widget away from the
        // first. The button owns its effect.
        auto* shadow = new QGraphicsDropShadowEffect(button);
        shadow->setBlurRadius(7);
        shadow->setOffset(0);
        button->setGraphicsEffect(shadow);
    }
    // clicked() comes from the user alone; setChecked() does not emit it. Code that unchecks the
    // box and needs the manipulators gone must emit the signal itself, as resetReferenceModel()
    // does.
    connect(ui->transformwidget_button, &QCheckBox::clicked, this, &DiffAnalysisFlyout::transformwidget_button_clicked);
    // These are set on the band first because setDiffAnalysisTool() reads them back from it, so
    // legend and model use the same pair.
    ui->colorBand->SetPositiveOutOfRangeColor(QColor(128, 0, 128, 255));
    ui->colorBand->SetNegativeOutOfRangeColor(QColor(0, 128, 128, 255));
    m_unitTexts.insert(Ostrel::Veridane::Common::UT_Micrometer, Str::UNIT_MICRON_TEXT);
    m_unitTexts.insert(Ostrel::Veridane::Common::UT_Millimeter, Str::UNIT_MILLIMETER_SHORT_TEXT);
    m_unitTexts.insert(Ostrel::Veridane::Common::UT_Centimeter, Str::UNIT_CENTIMETER_SHORT_TEXT);
    m_unitTexts.insert(Ostrel::Veridane::Common::UT_Meter, Str::UNIT_METER_SHORT_TEXT);
    m_unitTexts.insert(Ostrel::Veridane::Common::UT_Inch, Str::UNIT_INCH_SHORT_TEXT);
    connect(ui->colorBand, &ColorBand::SettingsChanged, this, &DiffAnalysisFlyout::OnSettingsChanged);
    // Return also ends editing; the handlers give the same result twice.
    connect(ui->le_max_deviation, &QLineEdit::editingFinished, this,
            &DiffAnalysisFlyout::on_le_max_deviation_returnPressed);
    connect(ui->le_neg_tolerance, &QLineEdit::editingFinished, this,
            &DiffAnalysisFlyout::on_le_neg_tolerance_returnPressed);
    connect(ui->le_pos_tolerance, &QLineEdit::editingFinished, this,
            &DiffAnalysisFlyout::on_le_pos_tolerance_returnPressed);
    // Both choosers are replaceable functions that return the chosen path, or an empty string for
    // a cancelled dialog.
    m_openChooser = [this](const QString& caption, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(this, caption, folder, filter);
    };
    m_saveChooser = [](const QString& caption, const QString& proposal, const QString& filter) {
        return QFileDialog::getSaveFileName(nullptr, caption, proposal, filter);
    };
    ui->cancel_compare_button->setText(Str::CANCEL_BUTTON_TEXT);
    // The bar is fed by polling: the reactor is called on the tool's worker, and the tick copies
    // its last value on the GUI thread.
    m_runTimer = new QTimer(this);
    m_runTimer->setInterval(50);
    connect(m_runTimer, &QTimer::timeout, this, &DiffAnalysisFlyout::onRunProgressTick);
    ui->compare_progress->hide();
    ui->cancel_compare_button->hide();
}

// The running state must end first: the tools controller holds a plain pointer to the reactor,
// which is destroyed with this object.
DiffAnalysisFlyout::~DiffAnalysisFlyout()
{
    setRunning(false);
    // The node never outlives the flyout in the user's scene.
    showReference(false);
}

// Null is accepted and leaves the panel without a tool. The band takes over the tool's values only
// if it is disabled at this moment, see updateColorBand().
void DiffAnalysisFlyout::setDiffAnalysisTool(IDiffAnalysisTool* tool)
{
    m_tool = tool;
    if (m_tool != nullptr) {
        const Mavix::Graphics::DeviationColorScale scale = ui->colorBand->ColorScale();
        m_tool->setOutOfRangeColors(scale.negativeOutOfRange, scale.positiveOutOfRange);
    }
    updateColorBand();
}

IDiffAnalysisTool* DiffAnalysisFlyout::diffAnalysisTool() const
{
    return m_tool;
}

// Clears the shown path but keeps a loaded reference node; resetReferenceModel() is the one that
// lets go of it.
void DiffAnalysisFlyout::resetForm()
{
    enableControls(false);
    ui->le_model_path->clear();
    refreshFromTool();
    // Also when the panel is not shown anew: the model may have changed its unit meanwhile.
    showModelUnit();
}

void DiffAnalysisFlyout::showModelUnit()
{
    ui->colorBand->SetUnitType(modelUnit());
    ui->label_max_deviation->setText(tr("Comparison range (%1):").arg(unitText()));
    ui->label_tolerance->setText(tr("Tolerance (%1):").arg(unitText()));
    ui->colorBand->Update();
}

// Takes the panel back to having no reference, from whatever state: loading, loaded, shown or
// empty. loadReferenceModel() begins with it, and a failed load ends with it.
void DiffAnalysisFlyout::resetReferenceModel()
{
    ++m_load; // a load still running is dropped when it ends
    // The load disabled the whole flyout, and its completion will now be dropped, so the flyout
    // has to be enabled and the notice hidden here.
    if (m_loading) {
        m_loading = false;
        setDisabled(false);
        if (m_view != nullptr && m_view->getViewController() != nullptr)
            m_view->getViewController()->hideNotification();
    }
    ui->le_model_path->clear();
    m_referenceBox.reset();
    enableControls(false);
    // Must come before the node is cleared: showReference() returns at once without a node, and
    // the old one would stay in the scene.
    showReference(false);
    if (m_tool != nullptr)
        m_tool->setReferenceModel(nullptr);
    m_referenceNode = nullptr;
    m_referencePath.clear();
    // The node is already out of the scene and the box gone, so the toggled handler has nothing
    // left to do.
    ui->refModelShown_checkBox->blockSignals(true);
    ui->refModelShown_checkBox->setChecked(false);
    ui->refModelShown_checkBox->blockSignals(false);
    if (ui->transformwidget_button->isChecked()) {
        ui->transformwidget_button->setChecked(false);
        emit transformwidget_button_clicked(false); // the manipulators go with the reference
    }
}

// Brings a range changed on the tool to the band and the fields.
void DiffAnalysisFlyout::syncMaxDeviationFromTool()
{
    if (m_tool == nullptr)
        return;
    // A range of practically zero is not passed on; the band then keeps the one it has.
    if (std::abs(m_tool->comparisonRange()) > 1e-5)
        ui->colorBand->SetMaxDeviation(m_tool->comparisonRange());
    refreshFromTool();
}

// Copies the tool's values to the band, but only while the band is disabled, so an enabled band
// keeps the user's settings. Callers that need the copy disable the controls first.
void DiffAnalysisFlyout::updateColorBand()
{
    if (ui->colorBand->isEnabled() || m_tool == nullptr)
        return;
    ColorBand* band = ui->colorBand;
    band->SetNegativeMaxTolerance(m_tool->negativeTolerance());
    band->SetPositiveMaxTolerance(m_tool->positiveTolerance());
    band->SetMaxDeviation(m_tool->comparisonRange());
    // The tolerance span is never narrower than one section; the tool keeps its values.
    if (band->SectionUnit() > band->PositiveMaxTolerance() - band->NegativeMaxTolerance()) {
        // With a section of 0.1 and tolerances of -0.02 and 0.03 the span is 0.05, less than a
        // section, so the band gets -0.05 and 0.05.
        band->SetNegativeMaxTolerance(-0.5 * band->SectionUnit());
        band->SetPositiveMaxTolerance(0.5 * band->SectionUnit());
    }
}

// Covers what needs a reference. The browse button is left out, so that one can still be chosen
// while the rest is off.
void DiffAnalysisFlyout::enableControls(bool enabled)
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->apply_button, ui->colorBand, ui->le_max_deviation, ui->le_neg_tolerance,
                                         ui->le_pos_tolerance, ui->export_button, ui->refModelShown_checkBox,
                                         ui->oriModelShown_checkBox, ui->refine_button, ui->transformwidget_button})
        w->setEnabled(enabled);
}

void DiffAnalysisFlyout::setRunning(bool running)
{
    // A repeated call must do nothing: a second start would record the controls as disabled, and
    // they would stay so after the run.
    if (running == m_running)
        return;
    m_running = running;
    if (running) {
        m_heldControls.clear();
        for (QWidget* w : std::initializer_list<QWidget*>{
                 ui->apply_button, ui->colorBand, ui->le_max_deviation, ui->le_neg_tolerance, ui->le_pos_tolerance,
                 ui->export_button, ui->refModelShown_checkBox, ui->oriModelShown_checkBox, ui->refine_button,
                 ui->transformwidget_button, ui->browse_button, ui->le_model_path}) {
            // isEnabled() is also false under a disabled parent, so a run has to start with the
            // flyout itself enabled for the right states to be restored.
            m_heldControls.emplace_back(w, w->isEnabled());
            w->setEnabled(false);
        }
        // Reset before the reactor is registered, otherwise the first value reported by the worker
        // could be overwritten with 0.
        m_runPercent->store(0);
        if (Mavix::Graphics::IToolsController* tools = Tools(); tools != nullptr && m_tool != nullptr) {
            m_runReactor = std::make_unique<RunProgress>(m_tool, m_runPercent);
            // The controller gets a plain pointer; ownership stays in m_runReactor until the
            // reactor has been removed.
            tools->addReactor(m_runReactor.get());
        }
        ui->compare_progress->setValue(0);
        ui->cancel_compare_button->setEnabled(true);
        ui->compare_progress->show();
        ui->cancel_compare_button->show();
        m_runTimer->start();
        return;
    }
    m_runTimer->stop();
    if (m_runReactor != nullptr) {
        if (Mavix::Graphics::IToolsController* tools = Tools())
            tools->removeReactor(m_runReactor.get()); // returns once no call is in flight
        m_runReactor.reset();
    }
    ui->compare_progress->hide();
    ui->cancel_compare_button->hide();
    for (const auto& [w, enabled] : m_heldControls)
        w->setEnabled(enabled);
    m_heldControls.clear();
}

bool DiffAnalysisFlyout::isRunning() const
{
    return m_running;
}

// The value on the bar, which can lag behind the worker's last report by a timer interval.
int DiffAnalysisFlyout::runProgress() const
{
    return ui->compare_progress->value();
}

void DiffAnalysisFlyout::onRunProgressTick()
{
    ui->compare_progress->setValue(m_runPercent->load());
}

// Only asks the tool to stop. The controls stay held until setRunning(false).
void DiffAnalysisFlyout::on_cancel_compare_button_clicked()
{
    if (!m_running || m_tool == nullptr)
        return;
    // The run ends as cancelled through the command, which ends the running state.
    ui->cancel_compare_button->setEnabled(false);
    m_tool->cancelOperation();
}

// The tool keeps the negative tolerance as a signed value while its field shows the magnitude:
// -0.05 appears as 0.0500.
void DiffAnalysisFlyout::refreshFromTool()
{
    if (m_tool == nullptr)
        return;
    ui->le_max_deviation->setText(FieldText(m_tool->comparisonRange()));
    ui->le_neg_tolerance->setText(FieldText(-m_tool->negativeTolerance()));
    ui->le_pos_tolerance->setText(FieldText(m_tool->positiveTolerance()));
    // The band's range is not touched here; callers that change it set it on the band before they
    // call this.
    ui->colorBand->SetNegativeMaxTolerance(m_tool->negativeTolerance());
    ui->colorBand->SetPositiveMaxTolerance(m_tool->positiveTolerance());
}

// The band, not the text fields, is the source of the numbers. Without a loaded reference the tool
// is given null. Callers run this before they signal a start, so the run sees the current
// settings.
void DiffAnalysisFlyout::applySettingsToTool()
{
    if (m_tool == nullptr)
        return;
    m_tool->setReferenceModel(m_referenceNode.get());
    m_tool->setNegativeTolerance(ui->colorBand->NegativeMaxTolerance());
    m_tool->setPositiveTolerance(ui->colorBand->PositiveMaxTolerance());
    m_tool->setComparisonRange(ui->colorBand->MaxDeviation());
}

Mavix::Graphics::QvmScene* DiffAnalysisFlyout::viewScene() const
{
    const MeshView* view = meshView();
    return view != nullptr ? view->getScene3D() : nullptr;
}

// Null also for a view of another kind. viewScene() is then null too, and whatever depends on the
// scene is skipped.
MeshView* DiffAnalysisFlyout::meshView() const
{
    return dynamic_cast<MeshView*>(m_view);
}

Ostrel::Veridane::Common::UnitType DiffAnalysisFlyout::modelUnit() const
{
    const Mavix::Graphics::QvmScene* scene = viewScene();
    const Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    return model != nullptr ? model->getUnit() : Ostrel::Veridane::Common::UT_Millimeter;
}

// A unit without an entry in the table gets the millimetre text, matching the fallback of
// modelUnit().
QString DiffAnalysisFlyout::unitText() const
{
    return m_unitTexts.value(int(modelUnit()), Str::UNIT_MILLIMETER_SHORT_TEXT);
}

// Without a model in the view the form is left as it was.
void DiffAnalysisFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Mavix::Graphics::QvmScene* scene = viewScene();
    if (scene == nullptr || scene->getMainModel() == nullptr)
        return;
    refreshFromTool();
    if (auto document = Kvl::Services::DocumentService::GetInstance().getDocumentbyScene(scene))
        ui->currentModel_lineEdit->setText(document->getFilePath());
    showModelUnit();
    // Has to precede updateColorBand(), which does nothing while the band is enabled.
    enableControls(false);
    updateColorBand();
    ui->colorBand->Update();
    // setChecked() emits toggled() only on a change. Going through false makes sure that the
    // handler runs with true and the tool shows the base model, even if the box was already
    // checked.
    ui->oriModelShown_checkBox->setChecked(false);
    ui->oriModelShown_checkBox->setChecked(true);
    ui->refModelShown_checkBox->setChecked(false);
    ui->transformwidget_button->setChecked(false);
    // An export left over from before must not write its file after the next comparison.
    m_exportPending = false;
    // A reference kept from before can be compared again at once.
    if (m_referenceNode)
        enableControls(true);
}

// The reference stays loaded; showEvent() enables the controls again if there is one.
void DiffAnalysisFlyout::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_tool != nullptr)
        enableControls(false);
}

void DiffAnalysisFlyout::notify(const QString& text, int fade, int interval)
{
    if (m_view != nullptr && m_view->getViewController() != nullptr)
        m_view->getViewController()->showNotification(text, Kvl::UiBase::ENotificationFadeOption(fade), interval,
                                                      false);
}

void DiffAnalysisFlyout::on_browse_button_clicked()
{
    auto& documents = Kvl::Services::DocumentService::GetInstance();
    const QString filter = documents.getDocumentFilterList({Str::FILE_EXTENSION_QVM}).join(QStringLiteral(";;"));
    auto& config = Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
    const QString path = m_openChooser(tr("Select a reference mesh model"), config.GetLastOpenedFolder(true), filter);
    if (path.isEmpty())
        return;
    const QString current = ui->currentModel_lineEdit->text();
    // Canonical paths have links and ".." resolved, so the same file is recognised under another
    // spelling.
    if (!current.isEmpty() && QFileInfo(path).canonicalFilePath() == QFileInfo(current).canonicalFilePath())
        return; // the current model cannot be its own reference
    config.SetLastOpenedFolder(QFileInfo(path).absolutePath(), true);
    loadReferenceModel(path);
}

// Drops the old reference before opening the new one, so a failed load leaves none. True means
// only that the load has begun; its outcome arrives through ReferenceLoaded().
bool DiffAnalysisFlyout::loadReferenceModel(const QString& path)
{
    resetReferenceModel();
    enableControls(false);
    setDisabled(true);
    notify(Str::MESH_DIFF_REFERENCE_OPENING_TEXT, Kvl::UiBase::ENotificationFadeOption_FadeInPulse, kNoticeMs);
    // The number identifies this load. From 4, the reset above makes it 5 and this load 6; a reset
    // in the meantime makes it 7, and the completion carrying 6 is ignored.
    const quint64 load = ++m_load;
    m_loading = true;
    // The load can outlast the flyout; the pointer then reads null and the result is dropped.
    QPointer<DiffAnalysisFlyout> self(this);
    // Reported on the loader's thread: only the finished model is taken, and
    // it goes into the view's scene later, on the GUI thread.
    const auto completion = [self, load](std::shared_ptr<Kvl::Data::KvlDocument> document,
                                         Kvl::Services::DocumentStatus status) {
        // Stays empty unless the document is loaded and has a scene, which referenceFinished()
        // treats as a failure. It is taken now because the document is closed before the node is
        // handed over.
        Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node;
        QString id;
        if (document != nullptr) {
            id = document->getId();
            if (status == Kvl::Services::Loaded && document->getScene() != nullptr)
                node = document->getScene()->getMainModelInternal();
        }
        Mavix::Core::dispatchAsync(
            [self, load, status, node, id] {
                // Outside the test of self, so the document is closed even when the flyout is gone
                // or the load superseded.
                if (!id.isEmpty())
                    Kvl::Services::DocumentService::GetInstance().closeDocument(id);
                if (self != nullptr)
                    self->referenceFinished(int(status), node, load);
            },
            Mavix::Core::eQoSMain);
    };
    const auto progress = [](std::shared_ptr<Kvl::Data::KvlDocument>, Kvl::Services::DocumentStatus, float) {};
    // Set after the reset, which clears it, and before opening, because referenceFinished() shows
    // it as the model's path.
    m_referencePath = path;
    if (!Kvl::Services::DocumentService::GetInstance().openDocument(path, completion, progress)) {
        // A refused opening takes the same way out as a failed load: flyout enabled,
        // ReferenceLoaded(false) and the error message, before false is returned.
        referenceFinished(Kvl::Services::LoadFailed, nullptr, load);
        return false;
    }
    return true;
}

// Ends a load on the GUI thread, whether it succeeded or not.
void DiffAnalysisFlyout::referenceFinished(int status, Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node,
                                           quint64 load)
{
    if (load != m_load)
        return; // superseded: its node never enters the scene
    m_loading = false;
    setDisabled(false);
    if (m_view != nullptr && m_view->getViewController() != nullptr)
        m_view->getViewController()->hideNotification();
    if (status == Kvl::Services::Loaded && node) {
        m_referenceNode = node;
        ui->le_model_path->setText(m_referencePath);
        enableControls(true);
        // The box is built hidden, before the check box is set: the toggled handler then adds the
        // node to the scene and makes the box visible with it.
        updateReferenceBox();
        applySettingsToTool();
        ui->refModelShown_checkBox->setChecked(true);
        emit ReferenceLoaded(true);
        // With enough points in common the alignment starts by itself, without a click.
        if (hasCommonSurveyPoints())
            OnAlignBySurveyPoints();
        return;
    }
    resetReferenceModel();
    emit ReferenceLoaded(false);
    Kvl::UiBase::TaskDialog::showErrorMessage(this, tr("The selected model is not valid mesh!"),
                                              Kvl::UiToolkit::EDialogButtons_Ok);
}

// Decides by number alone; where the points lie is not examined.
bool DiffAnalysisFlyout::hasCommonSurveyPoints() const
{
    Mavix::Graphics::QvmScene* scene = viewScene();
    const Mavix::Objects::IQVMNode* current = scene != nullptr ? scene->getMainModel() : nullptr;
    const auto* reference = dynamic_cast<const Mavix::Objects::IQVMNode*>(m_referenceNode.get());
    if (current == nullptr || reference == nullptr)
        return false;
    int shared = 0;
    for (const Mavix::Objects::SurveyPoint& point : current->getSurveyPoints()) {
        Mavix::Objects::SurveyPoint partner(point.getLabel(), Mavix::Objects::Vector3<float>());
        // If the reference has partners for the first, third and fourth of four points, the count
        // goes 1, 1, 2, 3 and the fourth ends the search. With two partners the answer is false.
        if (reference->getSurveyPoint(partner) && ++shared >= 3)
            return true;
    }
    return false;
}

// The mode must be on the tool before the signal, because the receiver starts the alignment in
// whatever mode is set.
void DiffAnalysisFlyout::on_refine_button_clicked()
{
    if (m_tool == nullptr || !m_referenceNode)
        return;
    applySettingsToTool();
    (void)m_tool->setAlignmentMode(Mavix::Graphics::IDiffAnalysisTool::eAlignAutomatically);
    ui->refModelShown_checkBox->setChecked(true);
    emit StartAutoAlignment();
}

// Like the refine button, but with the survey point mode. Also called when a load ends, hence the
// guards for tool and reference.
void DiffAnalysisFlyout::OnAlignBySurveyPoints()
{
    if (m_tool == nullptr || !m_referenceNode)
        return;
    applySettingsToTool();
    (void)m_tool->setAlignmentMode(Mavix::Graphics::IDiffAnalysisTool::eAlignBySurveyPoints);
    ui->refModelShown_checkBox->setChecked(true);
    emit StartAutoAlignment();
}

// Repeated calls with the same value change nothing, so the node is neither added twice nor
// removed twice. m_referenceShown becomes true only after the scene has accepted the node.
void DiffAnalysisFlyout::showReference(bool shown)
{
    if (!m_referenceNode)
        return;
    if (shown && !m_referenceShown) {
        Mavix::Graphics::QvmScene* scene = viewScene();
        if (scene == nullptr || !scene->addSceneItem(m_referenceNode.get(), Mavix::Graphics::eSceneItemModel))
            return;
        m_referenceScene = scene;
        m_referenceShown = true;
    } else if (!shown && m_referenceShown) {
        // From the scene it went into, even when the view has moved on to another.
        m_referenceScene->removeSceneItem(m_referenceNode.get(), Mavix::Graphics::eSceneItemModel);
        m_referenceScene = nullptr;
        m_referenceShown = false;
    }
}

void DiffAnalysisFlyout::on_refModelShown_checkBox_toggled(bool checked)
{
    showReference(checked);
    // Follows the real state rather than the check box, so a node the scene refused gets no box.
    if (m_referenceBox)
        m_referenceBox->setVisible(m_referenceShown);
}

// Replaces the box with a new one built from the bounds at this moment. After the reference has
// moved, it has to be called again.
void DiffAnalysisFlyout::updateReferenceBox()
{
    const auto* reference = dynamic_cast<const Mavix::Objects::IQVMNode*>(m_referenceNode.get());
    const MeshView* view = meshView();
    const MeshViewController* controller = view != nullptr ? view->getViewController() : nullptr;
    if (reference == nullptr || controller == nullptr || controller->getWidget3DHandler() == nullptr)
        return;
    m_referenceBox.reset(Kvl::UiWidget::DimensionBoundingBoxWidget::createWidget3D(
        controller->getWidget3DHandler(), Mavix::Graphics::eSceneItemDisplayAid));
    if (!m_referenceBox)
        return;
    const Mavix::Objects::Color4 boxColor = ReferenceOrange(",10%)");
    m_referenceBox->setColor(boxColor);
    m_referenceBox->setTextColor(ReferenceOrange(",90%)"));
    m_referenceBox->setInactiveColor(boxColor);
    m_referenceBox->setBoxColor(boxColor);
    m_referenceBox->setInteractive(false);
    // World bounds, so the box follows an alignment or a manual move.
    m_referenceBox->updateToBox(reference->getBoundingBox(), reference->getUnit(), kReferenceLabelOffset);
    m_referenceBox->setVisible(m_referenceShown);
}

void DiffAnalysisFlyout::on_oriModelShown_checkBox_toggled(bool checked)
{
    if (m_tool != nullptr && viewScene() != nullptr)
        m_tool->showBaseModel(checked);
}

// Only tolerances are passed on at once. A range changed on the band reaches the tool with
// applySettingsToTool().
void DiffAnalysisFlyout::OnSettingsChanged(bool isTolerance, bool isNegative, double value)
{
    if (m_tool == nullptr || !isTolerance)
        return;
    if (isNegative)
        m_tool->setNegativeTolerance(value);
    else
        m_tool->setPositiveTolerance(value);
}

// The sign is ignored: -0.5 is taken as 0.5. Zero, text that is no number and infinite input put
// the tool's present range back in the field.
void DiffAnalysisFlyout::on_le_max_deviation_returnPressed()
{
    double x = std::abs(ui->le_max_deviation->text().toDouble());
    if (x == 0.0 || !Usable(x)) {
        if (m_tool != nullptr)
            ui->le_max_deviation->setText(FieldText(m_tool->comparisonRange()));
        return;
    }
    x = std::max(x, kSmallestRange);
    ui->colorBand->SetMaxDeviation(x);
    if (m_tool != nullptr)
        m_tool->setComparisonRange(x);
    refreshFromTool();
}

// Takes a magnitude and stores it negated, no larger than the range. With a range of 0.2, typing
// 0.3 stores -0.2 and the field shows 0.2000. Zero is allowed; a negative entry is replaced by the
// present value.
void DiffAnalysisFlyout::on_le_neg_tolerance_returnPressed()
{
    const double a = ui->le_neg_tolerance->text().toDouble();
    if (a < 0.0 || !Usable(a)) {
        if (m_tool != nullptr)
            ui->le_neg_tolerance->setText(FieldText(-m_tool->negativeTolerance()));
        return;
    }
    // The limit comes from the range field as it stands. If that holds no usable range, band and
    // tool keep their tolerance.
    const double r = std::abs(ui->le_max_deviation->text().toDouble());
    if (r == 0.0 || !Usable(r))
        return;
    ui->colorBand->SetNegativeMaxTolerance(-std::min(a, r));
    if (m_tool != nullptr) {
        m_tool->setNegativeTolerance(-std::min(a, r));
        ui->le_neg_tolerance->setText(FieldText(-m_tool->negativeTolerance()));
    }
}

// Mirrors the negative side without the change of sign: 0.3 under a range of 0.2 is stored as 0.2.
void DiffAnalysisFlyout::on_le_pos_tolerance_returnPressed()
{
    const double a = ui->le_pos_tolerance->text().toDouble();
    if (a < 0.0 || !Usable(a)) {
        if (m_tool != nullptr)
            ui->le_pos_tolerance->setText(FieldText(m_tool->positiveTolerance()));
        return;
    }
    const double r = std::abs(ui->le_max_deviation->text().toDouble());
    if (r == 0.0 || !Usable(r))
        return;
    ui->colorBand->SetPositiveMaxTolerance(std::min(a, r));
    if (m_tool != nullptr) {
        m_tool->setPositiveTolerance(std::min(a, r));
        ui->le_pos_tolerance->setText(FieldText(m_tool->positiveTolerance()));
    }
}

void DiffAnalysisFlyout::on_apply_button_clicked()
{
    applySettingsToTool();
    ui->refModelShown_checkBox->setChecked(false); // the model is compared alone
    emit StartDiffAnalysis();
    on_le_max_deviation_returnPressed();
}

// An export always starts with a fresh comparison. This method only picks the path and marks the
// export as pending; OnExportReport() does the writing once the run has ended.
void DiffAnalysisFlyout::on_export_button_clicked()
{
    if (m_tool == nullptr)
        return;
    QString proposal;
    if (const Mavix::Objects::IQVMNode* base = m_tool->baseModel()) {
        const QFileInfo file(QString::fromStdWString(base->getFilePath()));
        // baseName() stops at the first dot, so a model named bracket.v2.qvm contributes
        // "bracket", followed by the default report name, in the model's own folder.
        proposal = QDir(file.absolutePath()).filePath(file.baseName() + Str::MESH_DIFF_REPORT_DEFAULT_NAME);
    }
    const QString path = m_saveChooser(Str::MESH_DIFF_REPORT_DIALOG_TITLE, proposal, Str::FILE_EXTENSION_PNG);
    if (path.isEmpty())
        return; // a cancelled dialog cancels the export
    m_reportPath = path;
    // Must be set before the comparison is started, since the end of the run looks at it.
    m_exportPending = true;
    on_apply_button_clicked();
}

// Meant for the end of a run, with or without an export waiting. In both cases the base model is
// switched on again first, through the same false and true steps as in showEvent().
void DiffAnalysisFlyout::OnExportReport()
{
    ui->oriModelShown_checkBox->setChecked(false);
    ui->oriModelShown_checkBox->setChecked(true);
    if (!m_exportPending)
        return;
    // Cleared before the outcome is known, so a failed export is not repeated by a later run.
    m_exportPending = false;
    if (m_tool == nullptr || !m_tool->hasResult()) {
        reportFailed(Str::MESH_DIFF_REPORT_NO_RESULT_TEXT);
        return;
    }
    writeReport();
}

// Relies on OnExportReport() having checked the tool and its result.
void DiffAnalysisFlyout::writeReport()
{
    const MeshView* view = meshView();
    std::string why;
    // One path serves twice: the tool writes the view's picture there, QImage reads it into
    // memory, and the finished report then overwrites the file.
    const QString picturePath = m_reportPath;
    if (view == nullptr || !m_tool->writeAnalysedView(picturePath.toStdString(), &why)) {
        reportFailed(Str::MESH_DIFF_REPORT_NOT_SAVED_TEXT.arg(QString::fromStdString(why)));
        return;
    }
    DiffReportContent content;
    content.picture = QImage(picturePath);
    if (content.picture.isNull()) {
        reportFailed(Str::MESH_DIFF_REPORT_NOT_SAVED_TEXT.arg(tr("the picture of the view cannot be read")));
        return;
    }
    content.baseModel = ui->currentModel_lineEdit->text();
    content.referenceModel = m_referencePath;
    if (const Mavix::Objects::IQVMNode* base = m_tool->baseModel()) {
        const Mavix::Objects::Box<double> box = base->getBoundingBox();
        // Width, height and depth are the model's extents along x, y and z.
        content.width = box.xLength();
        content.height = box.yLength();
        content.depth = box.zLength();
    }
    content.maximumDeviation = m_tool->maximumDeviation();
    content.minimumDeviation = m_tool->minimumDeviation();
    content.unitText = unitText();
    // Composed from the live band, so the legend in the report has the settings on screen.
    const QImage report = DiffAnalysisReport::Compose(*ui->colorBand, content);
    // save() takes the image format from the file name's suffix and returns false if it cannot
    // write it.
    if (report.isNull() || !report.save(m_reportPath)) {
        reportFailed(Str::MESH_DIFF_REPORT_NOT_SAVED_TEXT.arg(m_reportPath));
        return;
    }
    m_reportError.clear();
    emit ReportFinished(true, m_reportPath);
}

// The second argument of ReportFinished() is the reason here and the file's path on success. The
// signal goes out before the message is shown.
void DiffAnalysisFlyout::reportFailed(const QString& reason)
{
    m_reportError = reason;
    emit ReportFinished(false, reason);
    Kvl::UiBase::TaskDialog::showErrorMessage(this, reason, Kvl::UiToolkit::EDialogButtons_Ok);
}

Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> DiffAnalysisFlyout::referenceNode() const
{
    return m_referenceNode;
}

// True while the node is in a scene, whatever the check box says.
bool DiffAnalysisFlyout::isReferenceShown() const
{
    return m_referenceShown;
}

// Still owned by the flyout and replaced by updateReferenceBox(), so the pointer should not be
// kept. Null without a reference.
Kvl::UiWidget::DimensionBoundingBoxWidget* DiffAnalysisFlyout::referenceBox() const
{
    return m_referenceBox.get();
}

bool DiffAnalysisFlyout::isExportPending() const
{
    return m_exportPending;
}

// The path chosen last; it stays after the export has ended, also after a failed one.
QString DiffAnalysisFlyout::reportPath() const
{
    return m_reportPath;
}

// Empty after a successful export, otherwise the reason of the last failure.
QString DiffAnalysisFlyout::lastReportError() const
{
    return m_reportError;
}

ColorBand* DiffAnalysisFlyout::colorBand() const
{
    return ui->colorBand;
}

// The function is called without a test, so it must be callable. It receives the caption, the
// start folder and the filter.
void DiffAnalysisFlyout::setOpenPathChooser(PathChooser chooser)
{
    m_openChooser = std::move(chooser);
}

// Here the second argument is a proposed file path, not a folder; it is empty when the tool has no
// base model.
void DiffAnalysisFlyout::setSavePathChooser(PathChooser chooser)
{
    m_saveChooser = std::move(chooser);
}

} // namespace Kvl::UiToolkit
