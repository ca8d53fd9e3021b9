/*
 * Carries an export from the flyout to the document service and back, across two threads.
 * onBeforeExecute snapshots the flyout's choices into m_pending on the main thread; onExecuteAsync
 * takes the snapshot on the worker, starts the export and sleeps on an ExportEnd until the
 * service's handler reports. The result travels back by the MeshExportCompleted signal, whose slot
 * stops the progress polling, restores the camera, closes the flyout and shows a failure. The
 * small classes at the end select a kind and add their own id, shortcut or context.
 */
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IExportTool.h>
#include <Mavix/Graphics/ITransferMapTool.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Objects/IQVMNode.h>
#include <app_edit/export/ExportCommand.h>
#include <app_edit/export/ExportFlyout.h>
#include <app_edit/export/ExportPanelSupport.h>
#include <app_edit/workspace/EditableMeshVC.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/DocumentStatus.h>
#include <app_service/service/documents/ExportParameters.h>
#include <app_service/service/reporting/AnalyticsLog.h>
#include <common_res/String.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/State.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/environment/CoordinateGridCommand.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <condition_variable>
#include <mutex>

namespace Kvl::AppEdit {

namespace String = Kvl::Resource::String;

namespace {

constexpr int kProgressIntervalMs = 2000;
constexpr double kOneMetreMm = 1000.0;

struct KindLook {
    const char* icon;
    QString text;
};

KindLook LookOf(ExportKind kind)
{
    switch (kind) {
    case eExportKindModel: return {"ap_exportmodel", String::MESH_EXPORT_3D_MODEL_TOOLTIP};
    case eExportKindTemplate: return {"ap_exporttemplate", String::MESH_EXPORT_TEMPLATE_TOOLTIP};
    case eExportKindOption: return {"ap_exportoption", String::MESH_EXPORT_OPTION_TOOLTIP};
    case eExportKindImage: return {"ap_exportimage", String::MESH_EXPORT_IMAGE_TOOLTIP};
    case eExportKindVideo: return {"ap_exportvideo", String::MESH_EXPORT_VIDEO_TOOLTIP};
    }
    // Reached by a value outside the five kinds, which gets the general icon and tooltip.
    return {"ap_export", String::MESH_EXPORT_TOOLTIP};
}

// The end of one accepted export, shared by the worker and the callback.
struct ExportEnd {
    std::mutex mutex;
    std::condition_variable ended;
    // The wait tests this flag, so a handler that fires before the worker starts waiting is not
    // missed.
    bool done = false;
    bool succeeded = false;
};

ExportCommand::ExportRunner& Runner()
{
    // One runner shared by all export commands, empty until set. The worker reads it without a
    // lock, so it must be replaced only while no export runs.
    static ExportCommand::ExportRunner runner;
    return runner;
}

bool RunExport(Mavix::Graphics::QvmScene* scene, const Kvl::Services::ExportParameters* parameters,
               const std::function<void(Kvl::Services::DocumentStatus)>& handler)
{
    if (Runner())
        return Runner()(scene, parameters, handler);
    return Kvl::Services::DocumentService::GetInstance().exportScene(scene, parameters, handler);
}

} // namespace

// What the main thread hands the worker: a snapshot of the flyout's choices
// and the folder of the target.
struct ExportCommand::Pending {
    // Never null in a snapshot that reaches m_pending: onBeforeExecute stores it only after the
    // build succeeded.
    std::unique_ptr<Kvl::Services::ExportParameters> parameters;
    QString folder;
    bool folderMadeForExport = false;
};

// Creates the panel first and delegates, so that the same pointer can go into CreateFlyout and
// into m_content.
ExportCommand::ExportCommand(EditableMeshVC* controller, ExportKind kind)
    : ExportCommand(new ExportFlyout(kind, controller), controller, kind)
{}

ExportCommand::ExportCommand(ExportFlyout* content, EditableMeshVC* controller, ExportKind kind)
    : EditFlyoutCommand(Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(String::MESH_EXPORT_BUTTON_TEXT, content,
                                                                          nullptr, true, false, true, false),
                        controller),
      m_content(content), m_progressTimer(new QTimer(this)), m_kind(kind)
{
    m_progressTimer->setObjectName(QStringLiteral("export progress timer"));
    m_progressTimer->setInterval(kProgressIntervalMs);
    // Queued, so a timeout can still be delivered after the timer was stopped; PollProgress then
    // finds m_polledTool null and returns.
    connect(m_progressTimer, &QTimer::timeout, this, &ExportCommand::PollProgress, Qt::QueuedConnection);
    // The signal is emitted on the worker, so the default connection queues the slot to the
    // command's own thread, where widgets and dialogs may be used.
    connect(this, &ExportCommand::MeshExportCompleted, this, &ExportCommand::onMeshExportCompleted);

    const KindLook look = LookOf(kind);
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QString::fromLatin1(look.icon)));
    setText(look.text);
    setToolTip(look.text);
    if (Kvl::UiBase::FlyoutBase* frame = flyout()) {
        frame->SetTitle(look.text);
        frame->SetApplyButtonText(String::MESH_EXPORT_BUTTON_TEXT);
    }
    if (kind == eExportKindTemplate) {
        content->fileTypeLabel()->setText(String::MESH_EXPORT_TEMPLATE_EXPORT_AS_LABEL);
        content->setMinimumHeight(0);
    }
    enableExecutionNotification(true);
    setExecutionNotificationMessage(ExecutionBegin, String::MESH_CANVAS_BUSY_INDICATOR_MESH_EXPORT_STARTED_TOOLTIP);
    setExecutionNotificationMessage(ExecutionEnd, String::MESH_EXPORT_COMPLETE);
}

ExportCommand::~ExportCommand() = default;

void ExportCommand::setExportRunner(ExportRunner runner)
{
    Runner() = std::move(runner);
}

ExportKind ExportCommand::kind() const
{
    return m_kind;
}

ExportFlyout* ExportCommand::content() const
{
    return m_content;
}

QString ExportCommand::lastFailure() const
{
    return m_lastFailure;
}

void ExportCommand::onSafeBegin()
{
    // Without a view controller the base step is left out, and with it the end of isolation and
    // the clearing of the selection.
    if (getViewController() != nullptr)
        EditFlyoutCommand::onSafeBegin();
    (void)safeConnect(this, SIGNAL(StopPreview()), m_content, SIGNAL(StopPreview()));
    Mavix::Graphics::CameraController* camera = getCameraController();
    // Recomputed at every opening: true only for an image export that starts from a perspective
    // view. onMeshExportCompleted reads it to switch back if the projection has changed by then.
    m_restorePerspective = m_kind == eExportKindImage && camera != nullptr && camera->isPerspectiveProjection();
}

bool ExportCommand::onBeforeExecute()
{
    // The base is asked first, so no file is requested for a run that it refuses.
    if (!EditFlyoutCommand::onBeforeExecute() || m_content == nullptr)
        return false;
    // A false answer ends the run without a message and leaves m_lastFailure alone, whereas
    // parameters that cannot be built are reported with their reason.
    if (!m_content->chooseTargetFile())
        return false;
    QString why;
    auto pending = std::make_unique<Pending>();
    pending->parameters = m_content->buildExportParameters(&why);
    if (!pending->parameters) {
        showFailure(why);
        return false;
    }
    const QFileInfo target(pending->parameters->filePath);
    // The folder without the file name: for /work/out/chair.obj this is /work/out.
    pending->folder = target.absolutePath();
    pending->folderMadeForExport = m_content->targetFolderWasMade();
    // Stored last, so the worker only ever finds a complete snapshot; one that no run has taken is
    // replaced.
    m_pending = std::move(pending);
    return true;
}

bool ExportCommand::onExecuteAsync(bool /*checked*/)
{
    // The move empties m_pending, so a snapshot serves one run at most. A run that finds none
    // reports a failure by the same signal as any other.
    std::unique_ptr<Pending> pending = std::move(m_pending);
    if (!pending) {
        emit MeshExportCompleted(false);
        return true;
    }
    // Read before the export: nothing of the set is touched once it runs.
    const Kvl::Services::ExportParameters& parameters = *pending->parameters;
    // These are copies: the reference above dangles once pending->parameters is reset, while the
    // path and the tag are still needed for the log.
    const QString filePath = parameters.filePath;
    const int exportType = parameters.getType();
    const QString suffix = QFileInfo(filePath).suffix();
    // For chair.obj this gives "export.obj", or "export.rebake.obj" when diffuseMaps is set.
    // QFileInfo::suffix takes what follows the last dot, so a.tar.gz counts as "gz".
    const QString usageTag =
        (parameters.diffuseMaps ? QStringLiteral("export.rebake.") : QStringLiteral("export.")) + suffix;

    Mavix::Graphics::QvmScene* scene = getScene3D();
    Mavix::Objects::IQVMNode* model = scene != nullptr ? scene->getMainModel() : nullptr;
    if (exportType == Kvl::Services::eExportScanProject && model != nullptr) {
        const auto box = model->getBoundingBox();
        // One short side is enough: 2500 x 1800 x 900 warns because of the 900, while a side of
        // exactly 1000 does not. The warning does not stop the export.
        if (box.xLength() < kOneMetreMm || box.yLength() < kOneMetreMm || box.zLength() < kOneMetreMm) {
            // The view may be destroyed before the main thread gets to the block; the QPointer is
            // then null and no warning is shown.
            QPointer<Kvl::UiToolkit::MeshView> view(getView());
            // The dialog has to run on the main thread; the worker goes on without waiting for it
            // to be closed.
            Mavix::Core::dispatchAsync(
                [view]() {
                    if (view)
                        Kvl::UiBase::TaskDialog::showWarningMessage(view, tr("The point cloud is less than 1 Meter"),
                                                                    Kvl::UiToolkit::EDialogButtons_Ok);
                },
                Mavix::Core::eQoSMain);
        }
    }

    // Shared ownership keeps the mutex and the condition alive for as long as the handler exists,
    // even if that is longer than this call.
    auto end = std::make_shared<ExportEnd>();
    const bool accepted = RunExport(scene, pending->parameters.get(), [end](Kvl::Services::DocumentStatus status) {
        std::lock_guard<std::mutex> lock(end->mutex);
        // Any status but Exported counts as a failure, yet it sets done too, or the worker would
        // sleep on. Both flags change under one lock, so the waiter never sees done with an
        // outdated result.
        end->succeeded = status == Kvl::Services::Exported;
        end->done = true;
        end->ended.notify_all();
    });
    // The service works on its own copy.
    pending->parameters.reset();
    bool succeeded = false;
    // A refused export never calls the handler, so waiting for it would block the worker for good.
    if (accepted) {
        std::unique_lock<std::mutex> lock(end->mutex);
        // The predicate covers spurious wake-ups and a handler that already ran inside RunExport;
        // in that case the wait returns at once.
        end->ended.wait(lock, [&end] { return end->done; });
        succeeded = end->succeeded;
    }
    // A failed export wrote nothing in place (the service writes privately
    // first); the folder made for this export alone goes again with it.
    if (!succeeded && pending->folderMadeForExport)
        QDir(pending->folder).removeRecursively();
    // Logged for failed exports as well, with size 0 when no file exists at the path. If an older
    // file is still there, its size is logged.
    Kvl::Services::AnalyticsLog::DocumentOpened(
        std::make_tuple(usageTag.toStdWString(), QFileInfo(filePath).exists() ? QFileInfo(filePath).size() : 0, false));
    // Emitted after the folder clean-up, so the slot meets the target folder in its final state.
    emit MeshExportCompleted(succeeded);
    // True for a failed export too: the outcome is told by the signal, not by this value.
    return true;
}

void ExportCommand::onMeshExportCompleted(bool succeeded)
{
    m_progressTimer->stop();
    // The pointer does not own the tool. Clearing it here keeps a late poll from touching a tool
    // whose export is over.
    m_polledTool = nullptr;
    Mavix::Graphics::CameraController* camera = getCameraController();
    // Switches only if the view was in perspective when the flyout opened and is not now.
    if (m_restorePerspective && camera != nullptr && !camera->isPerspectiveProjection())
        camera->setPerspectiveProjection(true);
    // The flyout closes on failure as well, before the error box appears.
    if (Kvl::UiBase::FlyoutBase* frame = flyout())
        frame->CloseMe();
    if (succeeded) {
        m_lastFailure.clear();
        return;
    }
    // No reason is passed on from the worker, so the message is the headline alone.
    showFailure(QString());
}

void ExportCommand::showFailure(const QString& reason)
{
    // Read from the flyout, not from the worker's snapshot; if the flyout is gone the name is
    // empty and the message shows empty quotes. With a reason the text has two lines, "Export to
    // 'chair.obj' failed!" and the reason below it.
    const QString name = m_content != nullptr ? QFileInfo(m_content->filepath()).fileName() : QString();
    QString text = tr("Export to '%1' failed!").arg(name);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    // Set before the dialog opens, so lastFailure() already answers while the box is up.
    m_lastFailure = text;
    Kvl::UiBase::TaskDialog::showErrorMessage(getView(), text, Kvl::UiToolkit::EDialogButtons_Ok);
}

void ExportCommand::onSafeFinalize()
{
    SyncCoordinateGrid(getViewController(), 0, false);
    FitModelIntoView(getViewController());
}

void ExportCommand::OnMeshExportUpdate(Mavix::Graphics::IExportTool* tool)
{
    // A null tool, or one that is not an ITransferMapTool, gives null here and no progress is
    // polled.
    auto* maps = dynamic_cast<Mavix::Graphics::ITransferMapTool*>(tool);
    if (maps == nullptr)
        return;
    m_polledTool = maps;
    // Starting a running timer begins its interval anew, so the next poll comes 2000 ms after the
    // latest update.
    m_progressTimer->start();
}

void ExportCommand::PollProgress()
{
    // A tool that is not running shows nothing, but the timer keeps ticking until the export
    // completes.
    if (m_polledTool == nullptr || !m_polledTool->isRunning())
        return;
    // progress() is taken as a fraction: 0.37 becomes 37 and is shown without decimals as "37%".
    // In the text only %1 is replaced; the last percent sign stays.
    const double percent = double(m_polledTool->progress()) * 100.0;
    if (Kvl::UiToolkit::MeshViewController* controller = getViewController())
        controller->showNotification(tr("Exporting model... %1%").arg(percent, 0, 'f', 0),
                                     Kvl::UiBase::ENotificationFadeOption(3), 3000, false);
}

// Escape, Tab, the arrows, function and modifier keys stop a video preview.
bool ExportCommand::keyRelease(QKeyEvent* event)
{
    // Key_A is 0x41 and lacks this bit, so it gives false; Key_Escape is 0x01000000 and stops the
    // preview. The export kind is not tested.
    if (event == nullptr || (event->key() & 0x01000000) == 0)
        return false;
    emit StopPreview();
    return true;
}

ExportModelCommand::ExportModelCommand(EditableMeshVC* controller) : ExportCommand(controller, eExportKindModel)
{
    // Set in each derived constructor because in the base constructor commandId() could not yet
    // give the derived class's id.
    setObjectName(commandId());
    setShortcut(QKeySequence(tr("Ctrl+E")));
}

ExportTemplateCommand::ExportTemplateCommand(EditableMeshVC* controller)
    : ExportCommand(controller, eExportKindTemplate)
{
    setObjectName(commandId());
}

// It stands in for the model export, which is not made beside it, and so
// takes over its key.
ExportOptionCommand::ExportOptionCommand(EditableMeshVC* controller) : ExportCommand(controller, eExportKindOption)
{
    setObjectName(commandId());
    setShortcut(QKeySequence(tr("Ctrl+E")));
}

Kvl::UiBase::CommandContext ExportOptionCommand::getBeginCommandContext() const
{
    Kvl::UiBase::CommandContext context = ExportCommand::getBeginCommandContext();
    // Written after the base context is complete, so this entry wins for the grid command. Its
    // first state stays Unchanged and the second goes to On; the other entries, such as the
    // selection commands being off, remain.
    context.overwrite(Kvl::UiToolkit::CoordinateGridCommand::className(),
                      Kvl::UiBase::CommandState(Kvl::UiBase::State(Kvl::UiBase::State::Unchanged),
                                                Kvl::UiBase::State(Kvl::UiBase::State::On)));
    return context;
}

// This kind is the one for which onSafeBegin remembers a perspective view.
ExportImageCommand::ExportImageCommand(EditableMeshVC* controller) : ExportCommand(controller, eExportKindImage)
{
    setObjectName(commandId());
}

ExportVideoCommand::ExportVideoCommand(EditableMeshVC* controller) : ExportCommand(controller, eExportKindVideo)
{
    setObjectName(commandId());
}

} // namespace Kvl::AppEdit
