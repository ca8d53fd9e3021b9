/*
 * Runs the 3D print workspace: it sets up the tool and panel for the scene, asks for a target
 * file, and writes the print job on a worker thread. Opening the workspace creates the print tool,
 * which the panel and the action widget then use through raw pointers. Executing has three stages:
 * onBeforeExecute collects the panel's values on the main thread, onExecuteAsync applies them to
 * the tool and prints, and report brings the outcome back to the main thread. The pending record
 * carries the data between the first two stages, and a shared atomic flag lets the Cancel button
 * reach the running print.
 */
#include "Command3dPrint.h"

#include "PrintActionWidget.h"
#include "PrintSettingsFlyout.h"
#include "PrintTool.h"
#include "PrintWriter.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <app_service/service/reporting/AnalyticsLog.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_base/view/BaseViewController.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Kvl::App3dp {

namespace String = Kvl::Resource::String;

namespace {

// The least share of the view the model fills when the workspace opens.
constexpr double kLeastModelShare = 0.1;

constexpr int kNotificationMs = 3000;

// Guards both hooks below, which are shared by all instances of the command; the sink is read when
// a print is reported.
std::mutex g_hooksMutex;
Command3dPrint::FileChooser g_chooser;
Command3dPrint::OutcomeSink g_sink;

QString ChooseFile(QWidget* parent, const QString& title, const QString& proposed, const QString& filter)
{
    {
        std::lock_guard<std::mutex> lock(g_hooksMutex);
        if (g_chooser)
            return g_chooser(parent, title, proposed, filter);
    }
    return QFileDialog::getSaveFileName(parent, title, proposed, filter);
}

// A missing tool or printer counts as "not an archive printer", so the file name, suffix and
// filter fall back to STL.
bool IsArchivePrinter(const PrintTool* tool)
{
    return tool != nullptr && tool->printer() != nullptr && tool->printer()->output == EPrinterOutput::eArchive;
}

} // namespace

// What the main thread hands the worker: the target and the panel's values.
struct Command3dPrint::Pending {
    QString target;
    PrintJobSettings settings;
    QString make;
    QString printer;
    QString material;
    // Shared ownership keeps the tool alive for the worker when onSafeFinalize drops the command's
    // own pointer during a print.
    std::shared_ptr<PrintTool> tool;
    // The same flag as m_running: the main thread sets it and the worker reads it. It outlives
    // endBusy, because the worker holds this reference.
    std::shared_ptr<std::atomic<bool>> cancel;
};

// Delegates so that the one new panel can be passed both to the flyout made for the base class and
// to m_settingsPanel.
Command3dPrint::Command3dPrint(Kvl::UiToolkit::MeshViewController* controller)
    : Command3dPrint(new PrintSettingsFlyout(controller), controller)
{}

Command3dPrint::Command3dPrint(PrintSettingsFlyout* panel, Kvl::UiToolkit::MeshViewController* controller)
    : MeshFlyoutCommand(Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(String::ACTION_PANEL_3D_PRINT_SETTING, panel,
                                                                          nullptr, true, false, true, true),
                        controller),
      m_settingsPanel(panel)
{
    setObjectName(commandId());
    setText(String::ACTION_PANEL_3D_PRINT_SETTING);
    setToolTip(String::ACTION_PANEL_3D_PRINT_SETTING);
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(String::ICON_3D_PRINT_SETTING));
    setExecutionQoS(Mavix::Core::eQoSBackground);
    if (Kvl::UiBase::FlyoutBase* frame = flyout()) {
        frame->SetApplyButtonText(String::ACTION_PANEL_3D_GROUP_NAME);
        // While a print runs, its button reads Cancel and stops the archive step.
        frame->SetCancelButtonText(String::CANCEL_BUTTON_TEXT);
        frame->SetToggleApplyButtonEnabled(true);
        connect(frame, &Kvl::UiBase::FlyoutBase::CancelChanges, this, &Command3dPrint::cancelPrint);
    }
}

void Command3dPrint::cancelPrint()
{
    // Only raises the flag and returns. The print counts as running until its outcome is reported,
    // and with no print running a click does nothing.
    if (m_running)
        *m_running = true;
}

bool Command3dPrint::isPrinting() const
{
    return m_running != nullptr;
}

// Must follow each successful onBeforeExecute exactly as the worker ends, or the panel would stay
// busy and isPrinting would stay true.
void Command3dPrint::endBusy()
{
    m_running.reset();
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->OnExitBusyMode();
}

Command3dPrint::~Command3dPrint()
{
    // A frame with a parent is deleted by that parent under Qt's ownership rules, so only a
    // parentless one is deleted here; otherwise it would be freed twice.
    if (Kvl::UiBase::FlyoutBase* frame = flyout(); frame != nullptr && frame->parent() == nullptr)
        delete frame;
}

// An empty function restores the normal file dialog.
void Command3dPrint::setFileChooser(FileChooser chooser)
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    g_chooser = std::move(chooser);
}

// An empty function restores the error dialog and the success notification.
void Command3dPrint::setOutcomeSink(OutcomeSink sink)
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    g_sink = std::move(sink);
}

PrintSettingsFlyout* Command3dPrint::settingsPanel() const
{
    return m_settingsPanel;
}

// Null while the workspace is closed, and also when it was opened without a scene.
PrintTool* Command3dPrint::printTool() const
{
    return m_printTool.get();
}

PrintActionWidget* Command3dPrint::actionWidget() const
{
    return m_actionWidget;
}

PrintOutcome Command3dPrint::lastOutcome() const
{
    return m_lastOutcome;
}

void Command3dPrint::onSafeBegin()
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    // Leaves m_printTool null, which makes onBeforeExecute refuse to print and the other handlers
    // do nothing.
    if (scene == nullptr || m_settingsPanel == nullptr)
        return;
    m_printTool = std::make_shared<PrintTool>(scene);
    m_actionWidget = new PrintActionWidget(m_printTool.get(), getViewController(), this);
    m_settingsPanel->SetMaterials(m_printTool->materialList());
    // The panel gets the tool and the widget as plain pointers before it is initialized;
    // onSafeFinalize has to take them back before either is destroyed.
    m_settingsPanel->setPrintTool(m_printTool.get());
    m_settingsPanel->setActionWidget(m_actionWidget);
    m_settingsPanel->Initialize();
    // The model keeps its size: one too large shows so, and "Auto-fit" scales it on request.
    m_printTool->moveToBed();
    m_settingsPanel->OnPrinterChanged();
    m_settingsPanel->ResetHollowThickness();
    m_settingsPanel->setEnabled(true);
    frameWorkspace();
}

// Returns the share of the view, from 0.1 to 1, that the model may fill so that the build volume
// is visible too. For a volume 200 wide, deep and high standing on z = 0 and centred in x and y, a
// 100 cube resting in the middle has radius 86.6 and a farthest corner at 206.2, which gives 0.42.
// A 20 cube gives 17.3 / 236.9 = 0.07, which is raised to 0.1.
float Command3dPrint::FrameFactor(const Mavix::Objects::Box<double>& model, const Mavix::Objects::Box<double>& volume)
{
    if (model.isEmpty())
        return 1.0f;
    // The fit centres the model's bounding sphere; the whole volume must lie in a sphere about the same centre.
    const Mavix::Objects::Vector3<double> centre = model.center();
    const double modelRadius = (model.max - model.min).length() * 0.5;
    // Starting from the model's own radius keeps the result at 1 or below, even when the model is
    // larger than the volume.
    double radius = modelRadius;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the counter picks min or max on one axis, so 0 to 7 visit all eight corners.
        // Corner 5, binary 101, is max x, min y, max z.
        const Mavix::Objects::Vector3<double> at((corner & 1) ? volume.max.x : volume.min.x,
                                                 (corner & 2) ? volume.max.y : volume.min.y,
                                                 (corner & 4) ? volume.max.z : volume.min.z);
        radius = std::max(radius, (at - centre).length());
    }
    // Written as !(x > 0) so that NaN is refused along with zero. A model shrunk to a single point
    // has radius 0 and gets the plain fit.
    if (!std::isfinite(radius) || !(modelRadius > 0.0))
        return 1.0f;
    // A model far smaller than the volume stays large enough to be seen, with the plate around it.
    return float(std::max(modelRadius / radius, kLeastModelShare));
}

void Command3dPrint::frameWorkspace()
{
    Mavix::Graphics::CameraController* camera = getCameraController();
    if (camera == nullptr || !m_printTool)
        return;
    // Seen from above and to the front right of the current view.
    const Mavix::Objects::Vector3<float> a = camera->getVerticalAxis(), b = camera->getHorizontalAxis();
    // The cross product supplies the third axis, along the depth of the view. With vertical (0, 1,
    // 0) and horizontal (1, 0, 0) it is (0, 0, 1), and the direction becomes (-1, -1, -1) scaled
    // to length 1, about -0.58 on each axis.
    const Mavix::Objects::Vector3<double> direction = (-(a + b + b.cross(a))).toDouble().normalized();
    // The plate and the volume with its dimensions show around the model, not only the model.
    double wx = 0, wy = 0, wz = 0, cx = 0, cy = 0, cz = 0;
    m_printTool->buildVolumeSize(wx, wy, wz);
    m_printTool->buildVolumeCentre(cx, cy, cz);
    // The tool gives size and centre while FrameFactor wants corners, hence half the size to
    // either side: width 200 about centre 0 runs from -100 to 100.
    const Mavix::Objects::Box<double> volume(
        Mavix::Objects::Vector3<double>(cx - wx * 0.5, cy - wy * 0.5, cz - wz * 0.5),
        Mavix::Objects::Vector3<double>(cx + wx * 0.5, cy + wy * 0.5, cz + wz * 0.5));
    Mavix::Objects::IQVMNode* model = m_printTool->modelNode();
    const float factor = model != nullptr ? FrameFactor(model->getBoundingBox(), volume) : 1.0f;
    camera->fitToScene(factor, direction, true);
}

void Command3dPrint::onSafeFinalize()
{
    if (m_settingsPanel != nullptr) {
        // The order matters: the panel lets go of its raw pointers first, then the widget goes,
        // and the tool last, because the widget was built on a pointer to it.
        m_settingsPanel->setPrintTool(nullptr);
        m_settingsPanel->setActionWidget(nullptr);
    }
    delete m_actionWidget;
    m_actionWidget = nullptr;
    // A print still running keeps its own hold on the tool.
    m_printTool.reset();
}

void Command3dPrint::onReset()
{
    if (m_printTool != nullptr) {
        m_printTool->reset();
        m_printTool->resetPlacement();
    }
    // Comes after the tool's reset so that the widgets are refreshed from the restored state.
    if (m_actionWidget != nullptr)
        m_actionWidget->UpdateWidgets();
}

bool Command3dPrint::mouseRelease(QMouseEvent* event)
{
    return m_actionWidget != nullptr && m_actionWidget->OnMouseRelease(event);
}

QString Command3dPrint::suggestedBaseName() const
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    const QString path = model != nullptr ? QString::fromStdWString(model->getFilePath()) : QString();
    // baseName stops at the first dot. "lower jaw.v2.qvm" with make "MakeA" and printer "P 1"
    // gives "lower jaw", then "lower jaw-MakeA-P 1", and finally "lower-jaw-MakeA-P-1".
    QString base = QFileInfo(path).baseName();
    if (base.isEmpty())
        base = String::DEFAULT_3D_FILE_NAME;
    QString make, printer;
    if (m_printTool != nullptr)
        m_printTool->currentPrinter(make, printer);
    // Names for archive printers leave out make and printer.
    if (!IsArchivePrinter(m_printTool.get()) && !printer.isEmpty())
        base += QLatin1Char('-') + make + QLatin1Char('-') + printer;
    base.replace(QLatin1Char(' '), QLatin1Char('-'));
    return base;
}

// Has to follow the same printer test as the suffix in askForPrintFile, or the dialog would
// propose a name its own filter does not match.
QString Command3dPrint::fileFilter() const
{
    return IsArchivePrinter(m_printTool.get()) ? QString(String::SAVE_DIALOG_WIN_FILE_EXT_TYVO)
                                               : QString(String::SAVE_DIALOG_FILE_EXT_STL);
}

QString Command3dPrint::askForPrintFile() const
{
    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    const QString modelPath = model != nullptr ? QString::fromStdWString(model->getFilePath()) : QString();
    // Proposes the model's own folder, or the home folder for a model that has no file path.
    const QString folder = modelPath.isEmpty() ? QDir::homePath() : QFileInfo(modelPath).absolutePath();
    const QString suffix =
        IsArchivePrinter(m_printTool.get()) ? String::FILE_EXTENSION_WITH_DOT_TAR_GZ : QStringLiteral(".stl");
    return ChooseFile(getView(), String::EXPORT_FILE_DIALOG_TITLE, QDir(folder).filePath(suggestedBaseName() + suffix),
                      fileFilter());
}

// On the main thread: a model that cannot fit is refused before the dialog;
// the panel's values are read here and handed to the worker.
bool Command3dPrint::onBeforeExecute()
{
    if (!MeshFlyoutCommand::onBeforeExecute() || m_printTool == nullptr || m_settingsPanel == nullptr)
        return false;
    // A refusal goes through report like a finished print, so it is shown, stored as the last
    // outcome and signalled with PrintCompleted(false).
    const PrintOutcome fits = m_printTool->checkFits();
    if (!fits.succeeded()) {
        report(fits);
        return false;
    }
    const QString target = askForPrintFile();
    // An empty name means the dialog was dismissed. Nothing has been stored and busy mode has not
    // begun, so there is nothing to undo.
    if (target.isEmpty())
        return false;
    auto pending = std::make_unique<Pending>();
    pending->target = target;
    pending->settings.unit = m_settingsPanel->GetUnit();
    pending->settings.generateInfill = m_settingsPanel->GetGenerateInfill();
    pending->settings.hollowThicknessMm = m_settingsPanel->GetHollowThicknessInMM();
    pending->settings.layerThicknessUm = m_settingsPanel->GetLayerThickness();
    pending->settings.material = m_settingsPanel->GetMaterial().toUtf8();
    pending->make = m_settingsPanel->GetPrinterMake();
    pending->printer = m_settingsPanel->GetPrinter();
    pending->material = m_settingsPanel->GetMaterial();
    pending->tool = m_printTool;
    // A fresh flag for each print, so an earlier cancel cannot stop this one. It is published in
    // m_running before busy mode starts, which lets Cancel work even before the worker has begun.
    pending->cancel = std::make_shared<std::atomic<bool>>(false);
    m_running = pending->cancel;
    m_pending = std::move(pending);
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->OnEnterBusyMode();
    return true;
}

bool Command3dPrint::onExecuteAsync(bool /*checked*/)
{
    // Taking the record out leaves m_pending empty, so its values serve one run only.
    std::unique_ptr<Pending> pending = std::move(m_pending);
    // The command may be destroyed before the queued call runs on the main thread; the guarded
    // pointer is then null and the call does nothing.
    QPointer<Command3dPrint> self(this);
    if (!pending || !pending->tool) {
        // Nothing will be reported on this path, so busy mode has to be ended explicitly.
        Mavix::Core::dispatchAsync(
            [self]() {
                if (self)
                    self->endBusy();
            },
            Mavix::Core::eQoSMain);
        return false;
    }
    PrintTool& tool = *pending->tool;
    tool.setUnit(int(pending->settings.unit));
    tool.setGenerateInfill(pending->settings.generateInfill);
    tool.setHollowThickness(pending->settings.hollowThicknessMm);
    tool.setLayerThickness(pending->settings.layerThicknessUm);
    tool.setMaterial(pending->settings.material);
    {
        // Stored before printing, so the chosen make, printer and material are remembered even if
        // the print fails or is cancelled.
        QSettings settings;
        settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
        settings.setValue(String::RECENT_3D_PRINTER_MAKE, pending->make);
        settings.setValue(String::RECENT_3D_PRINTER_NAME, pending->printer);
        settings.setValue(String::RECENT_3D_PRINTER_MATERIAL, pending->material);
    }
    Kvl::UiToolkit::MeshViewController* controller = getViewController();
    if (controller != nullptr)
        controller->showNotification(QString(String::NOTIFICATION_3D_EXPORTING) + QFileInfo(pending->target).fileName(),
                                     Kvl::UiBase::ENotificationFadeOption(1), kNotificationMs, false);
    // Blocks this worker until the print has ended. The raw flag pointer stays valid because the
    // pending record lives to the end of this method.
    const PrintOutcome outcome = PrintWriter::Print(tool, pending->target, pending->cancel.get());
    const QFileInfo written(pending->target);
    Kvl::Services::AnalyticsLog::DocumentOpened(
        std::make_tuple((QStringLiteral("print.") + written.suffix()).toStdWString(),
                        outcome.succeeded() && written.exists() ? written.size() : qint64(0), false));
    // Hidden before the report is queued, so that this call cannot take away the success
    // notification that report shows.
    if (controller != nullptr)
        controller->hideNotification();
    Mavix::Core::dispatchAsync(
        [self, outcome]() {
            if (self)
                self->report(outcome);
        },
        Mavix::Core::eQoSMain);
    return outcome.succeeded();
}

void Command3dPrint::report(const PrintOutcome& outcome)
{
    // Comes first so that the panel is usable again, and isPrinting is false, before a dialog, the
    // sink or a slot runs.
    endBusy();
    // Stored before the sink and the signal, so that a listener calling lastOutcome gets this
    // print's result.
    m_lastOutcome = outcome;
    OutcomeSink sink;
    {
        std::lock_guard<std::mutex> lock(g_hooksMutex);
        // Copied under the lock and called outside it, so the sink may itself call setOutcomeSink
        // without a deadlock.
        sink = g_sink;
    }
    // A sink replaces both the error dialog and the success notification; the signal below is
    // emitted in either case.
    if (sink)
        sink(outcome);
    else if (!outcome.succeeded())
        Kvl::UiBase::TaskDialog::showErrorMessage(getView(), outcome.message(), Kvl::UiToolkit::EDialogButtons_Ok);
    else if (Kvl::UiToolkit::MeshViewController* controller = getViewController())
        controller->showNotification(outcome.message(), Kvl::UiBase::ENotificationFadeOption(1), kNotificationMs,
                                     false);
    emit PrintCompleted(outcome.succeeded());
}

} // namespace Kvl::App3dp
