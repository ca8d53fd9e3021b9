#include "MeshDocumentFlow.h"

#include "MeshView.h"
#include "MeshViewController.h"
#include "MeshViewControllerPrivate.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/Objects/Vector3.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/DocumentService.h>
#include <app_service/service/KvlDocument.h>
#include <common_res/String.h>
#include <common_util/File.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/dialog/NotificationBar.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/progress/JobProgress.h>

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <mutex>
#include <string>

namespace Kvl::UiToolkit {
namespace {

using Kvl::Services::DocumentService;
using Kvl::Services::DocumentStatus;
using Kvl::UiBase::TaskDialog;

constexpr int NOTICE_INTERVAL_MS = 3000;
// The longest a first load waits for its notice to be drawn.
constexpr int NOTICE_WAIT_MS = 150;

QString LoadingNotice()
{
    return Kvl::Resource::String::NOTICE_LOADING_MODEL;
}

QString RepairNotice()
{
    return Kvl::Resource::String::NOTICE_REPAIRING_PACKAGE;
}

QString ConversionNotice(bool sourceIsPackage)
{
    return sourceIsPackage ? Kvl::Resource::String::NOTICE_OPTIMIZING_MESH
                           : Kvl::Resource::String::NOTICE_CONVERTING_MESH;
}

QString NotWritableText(bool sourceIsPackage)
{
    return sourceIsPackage ? Kvl::Resource::String::MSG_FILE_NOT_WRITABLE_QVM_UPGRADE_FAILED
                           : Kvl::Resource::String::MSG_FILE_NOT_WRITABLE;
}

QString ConversionFailedText(bool sourceIsPackage)
{
    return sourceIsPackage ? Kvl::Resource::String::MSG_QVM_UPGRADE_FAILED
                           : Kvl::Resource::String::MSG_MESH_CONVERSION_FAILED;
}

// Empty for a cancelled load: the user asked for it and needs no message.
QString LoadFailureText(DocumentStatus status)
{
    switch (status) {
    case Kvl::Services::VersionNotSupported: return Kvl::Resource::String::MSG_MESH_VERSION_NOT_SUPPORTED;
    case Kvl::Services::UpdateRequired: return Kvl::Resource::String::MSG_MESH_UPDATE_REQUIRED;
    case Kvl::Services::LoadAborted: return QString();
    default: return Kvl::Resource::String::MSG_UNABLE_TO_LOAD_MESH;
    }
}

int64_t SystemSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

// Read by the service's threads, which filter the progress reports.
std::atomic<MeshDocumentFlow::Clock> g_clock{&SystemSeconds};

int64_t CalendarSeconds()
{
    return g_clock.load()();
}

// Runs `step` once, after the notice's window has been drawn for the first
// time, or at the latest after NOTICE_WAIT_MS. The first notice of a view makes
// its window, loads its font and fills a window-sized buffer; done while the
// workers fill memory with a model, that stalls the event loop for a long time.
class NoticeWaiter : public QObject {
public:
    // Not a child of the window: a window closed meanwhile must not take the
    // step with it, which would leave the controller busy for good.
    NoticeWaiter(QWindow* window, std::function<void()> step) : m_window(window), m_step(std::move(step))
    {
        window->installEventFilter(this);
        QTimer::singleShot(NOTICE_WAIT_MS, this, [this] { run(); });
    }
    ~NoticeWaiter() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // The expose paints the window once this filter returns; the step
        // follows on the main queue.
        if (event->type() == QEvent::Expose && !m_queued) {
            m_queued = true;
            QPointer<NoticeWaiter> self(this);
            Mavix::Core::dispatchAsync(
                [self] {
                    if (self)
                        self->run();
                },
                Mavix::Core::eQoSMain);
        }
        return false;
    }

private:
    void run()
    {
        if (!m_step)
            return;
        const std::function<void()> step = std::move(m_step);
        m_step = nullptr;
        deleteLater();
        step();
    }

    QPointer<QWindow> m_window;
    std::function<void()> m_step;
    bool m_queued = false;
};

// A save name typed without the package extension still names a package.
QString WithPackageSuffix(const QString& path)
{
    if (path.isEmpty() || DocumentService::GetInstance().isQvmFile(path))
        return path;
    return path + QLatin1Char('.') + Kvl::Resource::String::FILE_EXTENSION_QVM;
}

} // namespace

void MeshDocumentFlow::setClock(Clock clock)
{
    g_clock = clock ? clock : &SystemSeconds;
}

void MeshDocumentFlow::warn(MeshViewController& controller, const QString& text)
{
    TaskDialog::showWarningMessage(controller.getView(), text, EDialogButtons_Ok, {}, 0, 0);
}

MeshDocumentFlow::RequestPtr MeshDocumentFlow::beginRequest(MeshViewController& controller,
                                                            MeshDocumentRequest::EKind kind, const QString& path,
                                                            bool sourceIsPackage)
{
    MeshViewControllerIOState& io = controller.d->io;
    std::lock_guard<std::mutex> lock(io.ioMutex);
    if (io.ioInProgress)
        return nullptr;
    io.ioInProgress = true;
    io.ioRequest = std::make_shared<MeshDocumentRequest>(kind, path, sourceIsPackage);
    return io.ioRequest;
}

void MeshDocumentFlow::finishRequest(MeshViewController& controller, const RequestPtr& request)
{
    MeshViewControllerIOState& io = controller.d->io;
    std::lock_guard<std::mutex> lock(io.ioMutex);
    if (io.ioRequest != request)
        return;
    io.ioRequest.reset();
    io.ioInProgress = false;
}

void MeshDocumentFlow::disableDocumentCommands(MeshViewController& controller, MeshDocumentRequest& request)
{
    if (request.contextPushed)
        return;
    Kvl::UiBase::CommandContext loading = controller.disabledContext(Kvl::Resource::String::TAG_EDIT);
    loading |= controller.disabledContext(Kvl::Resource::String::TAG_DOCUMENT);
    request.contextToken = controller.pushContext(loading);
    request.contextPushed = true;
}

void MeshDocumentFlow::showBusy(MeshViewController& controller, MeshDocumentRequest& request, const QString& notice)
{
    if (request.noticeShown)
        return;
    disableDocumentCommands(controller, request);
    controller.showNotification(notice, Kvl::UiBase::ENotificationFadeOption_FadeInPulse, NOTICE_INTERVAL_MS, false);
    request.noticeShown = true;
}

// The request's fraction, made on first use; the handlers given to the
// service hold it before it is shown.
const std::shared_ptr<JobProgress>& MeshDocumentFlow::fractionOf(MeshDocumentRequest& request, const QString& notice)
{
    if (!request.progress)
        request.progress = JobProgress::create(notice, request.jobStage, request.jobStageCount);
    return request.progress;
}

void MeshDocumentFlow::showFraction(MeshViewController& controller, MeshDocumentRequest& request, const QString& notice)
{
    if (request.noticeShown)
        return;
    disableDocumentCommands(controller, request);
    fractionOf(request, notice)->show(controller);
    request.noticeShown = true;
}

// Takes back exactly what showBusy or showFraction did for this request, and nothing else.
void MeshDocumentFlow::hideBusy(MeshViewController& controller, MeshDocumentRequest& request)
{
    if (request.noticeShown)
        controller.hideNotification();
    if (request.contextPushed)
        controller.popContext(request.contextToken);
    if (request.progress)
        request.progress->close();
    request.progress.reset();
    request.noticeShown = false;
    request.contextPushed = false;
}

void MeshDocumentFlow::continueOpening(MeshViewController& controller, const QString& path)
{
    if (DocumentService::GetInstance().isConversionRequired(path)) {
        controller.convertFile(path);
        return;
    }
    if (const RequestPtr request = beginRequest(controller, MeshDocumentRequest::EKind::eLoad, path, false)) {
        request->stage = MeshDocumentRequest::EStage::eChecking;
        showFraction(controller, *request, LoadingNotice());
        QPointer<MeshViewController> guard(&controller);
        whenNoticeShown(controller, [guard, request] {
            if (guard && isCurrent(*guard, request))
                startLoad(*guard, request);
        });
    }
}

// The notice's show is queued on the main queue before this step, so the
// step begins once it has been made and drawn.
void MeshDocumentFlow::whenNoticeShown(MeshViewController& controller, const std::function<void()>& step)
{
    QPointer<MeshViewController> guard(&controller);
    Mavix::Core::dispatchAsync(
        [guard, step] {
            if (!guard)
                return;
            MeshView* view = guard->getView();
            const Kvl::UiBase::NotificationBar* bar = view ? view->findChild<Kvl::UiBase::NotificationBar*>() : nullptr;
            QWindow* window = bar ? bar->window()->windowHandle() : nullptr;
            if (!window || window->isExposed()) {
                step();
                return;
            }
            new NoticeWaiter(window, step);
        },
        Mavix::Core::eQoSMain);
}

// A package the converter has just written needs no check for damage.
void MeshDocumentFlow::openConverted(MeshViewController& controller, const QString& path)
{
    QPointer<MeshViewController> guard(&controller);
    controller.closeFile([guard, path] {
        if (!guard)
            return;
        if (const RequestPtr request = beginRequest(*guard, MeshDocumentRequest::EKind::eLoad, path, false)) {
            request->jobStage = 2;
            request->jobStageCount = 2;
            startLoad(*guard, request);
        }
    });
}

bool MeshDocumentFlow::isCurrent(MeshViewController& controller, const RequestPtr& request)
{
    return controller.d->io.ioRequest == request && !request->cancelled;
}

void MeshDocumentFlow::askRepair(MeshViewController& controller, const RequestPtr& request)
{
    hideBusy(controller, *request);
    request->repairAsked = true;
    request->documentId.clear();
    request->framePending = false;
    QPointer<MeshViewController> guard(&controller);
    const int answer =
        TaskDialog::showQuestionMessage(controller.getView(), Kvl::Resource::String::MSG_QVM_ISSUES_FOUND,
                                        Kvl::Resource::String::MSG_QVM_ATTEMPT_REPAIR, EDialogButtons_NoYes, {}, 0, 0);
    if (!guard || !isCurrent(controller, request))
        return;
    if (answer == EDialogResult_Yes) {
        repairPackage(controller, request);
        return;
    }
    // Declined: the package opens as far as its load can read it.
    Mavix::IO::GetMeshIOService()->openNextAsIs(request->path.toStdWString());
    startLoad(controller, request);
}

void MeshDocumentFlow::repairPackage(MeshViewController& controller, const RequestPtr& request)
{
    request->stage = MeshDocumentRequest::EStage::eRepairing;
    // The repair and the load of its result are one job of two stages.
    request->jobStage = 1;
    request->jobStageCount = 2;
    QPointer<MeshViewController> guard(&controller);
    const std::wstring path = request->path.toStdWString();
    const std::shared_ptr<JobProgress> fraction = fractionOf(*request, RepairNotice());
    const bool queued = Mavix::Core::dispatchAsync(
        [guard, request, path, fraction] {
            const bool repaired =
                Mavix::IO::GetMeshIOService()->repairQvm(path, [fraction](Mavix::IO::MeshStatus, float done) {
                    fraction->report(done);
                    return true;
                });
            Mavix::Core::dispatchAsync(
                [guard, request, repaired] {
                    if (guard && guard->d->io.ioRequest == request)
                        repairEnded(*guard, request, repaired);
                },
                Mavix::Core::eQoSMain);
        },
        Mavix::Core::eQoSUserInitiated);
    if (!queued) {
        repairEnded(controller, request, false);
        return;
    }
    showFraction(controller, *request, RepairNotice());
}

// A repair cannot be stopped: after Esc the controller stays busy until it
// has let the file go, and then loads nothing.
void MeshDocumentFlow::repairEnded(MeshViewController& controller, const RequestPtr& request, bool repaired)
{
    hideBusy(controller, *request);
    if (request->cancelled) {
        finishRequest(controller, request);
        return;
    }
    QPointer<MeshViewController> guard(&controller);
    if (!repaired)
        warn(controller, Kvl::Resource::String::MSG_QVM_REPAIR_FAILED);
    if (!guard || !isCurrent(controller, request))
        return;
    if (repaired)
        request->jobStage = 2;
    else
        request->jobStageCount = 1;
    startLoad(controller, request);
}

void MeshDocumentFlow::startLoad(MeshViewController& controller, const RequestPtr& request)
{
    request->stage = MeshDocumentRequest::EStage::eLoading;
    // A load stopped for the repair question has ended for good.
    request->ended = false;
    const QString path = request->path;
    const int64_t now = CalendarSeconds();
    controller.d->io.ioRepaintTime = now;
    request->lastRepaint = now;

    // The service may call these on its own threads, and after the controller
    // is gone: they only mark the request and post to the main queue.
    QPointer<MeshViewController> guard(&controller);
    const std::shared_ptr<JobProgress> fraction = fractionOf(*request, LoadingNotice());
    auto completion = [guard, request](Document document, DocumentStatus status) {
        request->ended = true;
        Mavix::Core::dispatchAsync(
            [guard, request, document, status] {
                if (guard && guard->d->io.ioRequest == request)
                    guard->openCompletionHandler(document, status);
            },
            Mavix::Core::eQoSMain);
    };
    auto progress = [guard, request, fraction](Document document, DocumentStatus status, float done) {
        if (status == Kvl::Services::LoadProgress) {
            // The bar hears every report and thins them itself; the view
            // repaints the growing model once a second at most.
            fraction->report(done);
            const int64_t now = CalendarSeconds();
            int64_t last = request->lastRepaint.load();
            if (now <= last || !request->lastRepaint.compare_exchange_strong(last, now))
                return;
        } else if (status != Kvl::Services::LoadReady) {
            return;
        }
        Mavix::Core::dispatchAsync(
            [guard, request, document, status, done] {
                if (guard && guard->d->io.ioRequest == request)
                    guard->progressHandler(document, status, done);
            },
            Mavix::Core::eQoSMain);
    };

    DocumentService& service = DocumentService::GetInstance();
    if (!service.openDocument(path, completion, progress)) {
        // The service refuses a file it cannot read or one it is still
        // loading or writing; the log says which.
        finishRequest(controller, request);
        warn(controller, Kvl::Resource::String::MSG_UNABLE_TO_LOAD_MESH);
        return;
    }
    // The end may have been reported inside openDocument (a document open
    // already): its queued step finishes the request, so show nothing.
    if (request->ended)
        return;
    // The scene goes on the view only once the load has found the package
    // sound (LoadReady), so nothing of a damaged one is ever drawn.
    if (const Document document = service.getDocumentbyPath(path))
        request->documentId = document->getId();
    if (!request->ended)
        showFraction(controller, *request, LoadingNotice());
}

void MeshDocumentFlow::loadEnded(MeshViewController& controller, const Document& document, DocumentStatus status)
{
    const RequestPtr request = controller.d->io.ioRequest;
    if (endsDamaged(controller, request, document, status))
        return;
    if (request) {
        hideBusy(controller, *request);
        finishRequest(controller, request);
    } else {
        controller.setIOInProgress(false);
    }
    if (status == Kvl::Services::Loaded && document) {
        showLoadedScene(controller, document);
        if (request && request->framePending)
            frameModel(controller, document);
        return;
    }
    QPointer<MeshViewController> guard(&controller);
    closeFailedDocument(controller, document);
    if (guard)
        releaseSceneLock(controller);
    const QString message = LoadFailureText(status);
    if (guard && !message.isEmpty())
        warn(controller, message);
}

void MeshDocumentFlow::showLoadedScene(MeshViewController& controller, const Document& document)
{
    MeshView* view = controller.getView();
    if (!view)
        return;
    view->setScene3D(document->getScene());
    Mavix::Graphics::QvmScene* scene = view->getScene3D();
    scene->setDirty(false);
    if (Mavix::Graphics::IRenderSettingController* render = view->getRenderController())
        render->finishModelLoad(-1);
    controller.add3DHandlers();
    controller.addMeshObservers();
    controller.resetTools();
    releaseSceneLock(controller);
    view->update();
    scene->notifyObservers();
}

// A damaged package's first load ends in the repair question, after Esc in
// nothing; the load after the answer fails as any other would.
bool MeshDocumentFlow::endsDamaged(MeshViewController& controller, const RequestPtr& request, const Document& document,
                                   DocumentStatus status)
{
    if (status != Kvl::Services::LoadDamaged || !request || request->repairAsked)
        return false;
    QPointer<MeshViewController> guard(&controller);
    closeFailedDocument(controller, document);
    if (!guard)
        return true;
    releaseSceneLock(controller);
    if (request->cancelled) {
        hideBusy(controller, *request);
        finishRequest(controller, request);
    } else {
        askRepair(controller, request);
    }
    return true;
}

// The swap of scenes left only Open usable; the commands go back to their
// default states. Contexts others pushed stay on the stack for their owners.
void MeshDocumentFlow::releaseSceneLock(MeshViewController& controller)
{
    controller.setContext(controller.defaultContext());
}

// The unfinished document goes without the close of a finished one: no save
// question and no thumbnail, so a damaged package is left exactly as it was.
void MeshDocumentFlow::closeFailedDocument(MeshViewController& controller, const Document& document)
{
    if (!document)
        return;
    MeshView* view = controller.getView();
    const bool shown = view && view->getScene3D() == document->getScene();
    DocumentService::GetInstance().closeDocument(document->getId());
    if (shown) {
        controller.resetTools();
        view->setScene3D(nullptr);
    }
}

void MeshDocumentFlow::loadProgressed(MeshViewController& controller, const Document& document, DocumentStatus status)
{
    MeshView* view = controller.getView();
    if (!view)
        return;
    if (status == Kvl::Services::LoadProgress) {
        const int64_t now = CalendarSeconds();
        if (now <= controller.d->io.ioRepaintTime)
            return;
        controller.d->io.ioRepaintTime = now;
        view->update();
    } else if (status == Kvl::Services::LoadReady) {
        // The load has judged the package sound: its scene may be seen now.
        if (document && view->getScene3D() != document->getScene())
            view->setScene3D(document->getScene());
        const RequestPtr request = controller.d->io.ioRequest;
        if (request && request->ended) {
            request->framePending = true;
            return;
        }
        frameModel(controller, document);
    }
}

void MeshDocumentFlow::frameModel(MeshViewController& controller, const Document& document)
{
    MeshView* view = controller.getView();
    Mavix::Graphics::CameraController* camera = view ? view->getCameraController() : nullptr;
    if (!camera || !document || !document->getScene())
        return;
    const Mavix::Graphics::QvmScene* scene = document->getScene();
    camera->orientCamera(scene->getUCSUp(), scene->getUCSFront());
    camera->fitToScene(1.0f, Mavix::Objects::Vector3<double>(0.0, 0.0, 0.0), false);
}

// Empty when the user keeps the existing package and does not choose another.
QString MeshDocumentFlow::chooseConversionTarget(MeshViewController& controller, const QString& path)
{
    const QString target = Kvl::Utilities::File::ReplaceFileSuffix(path, Kvl::Resource::String::FILE_EXTENSION_QVM);
    const QFileInfo source(path);
    const int answer = TaskDialog::showMessage(
        controller.getView(), Kvl::Resource::String::MSG_IMPORTING_FORMAT.arg(source.suffix().toUpper()),
        Kvl::Resource::String::MSG_FILE_ALREADY_EXISTS.arg(QFileInfo(target).fileName()), EDialogButtons_CancelNoYes,
        EDialogIcon_Warning,
        {SIconButton{}, SIconButton{QString(), Kvl::Resource::String::OVERWRITE_BUTTON_TEXT},
         SIconButton{QString(), Kvl::Resource::String::SAVE_AS_BUTTON_TEXT}},
        0, 0);
    if (answer == EDialogResult_No)
        return target;
    if (answer != EDialogResult_Yes)
        return QString();
    return WithPackageSuffix(
        QFileDialog::getSaveFileName(controller.getView(), Kvl::Resource::String::SAVE_FILE_AS_DIALOG_TITLE,
                                     source.canonicalPath(), Kvl::Resource::String::FILE_FORMAT_QVM_FILTER_TEXT));
}

bool MeshDocumentFlow::convert(MeshViewController& controller, const QString& path)
{
    DocumentService& service = DocumentService::GetInstance();
    const bool sourceIsPackage = service.isQvmFile(path);
    QString target = Kvl::Utilities::File::ReplaceFileSuffix(path, Kvl::Resource::String::FILE_EXTENSION_QVM);
    if (!sourceIsPackage && QFileInfo::exists(target)) {
        QPointer<MeshViewController> guard(&controller);
        target = chooseConversionTarget(controller, path);
        if (!guard || target.isEmpty())
            return false;
    }
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() && !targetInfo.isWritable()) {
        warn(controller, NotWritableText(sourceIsPackage));
        return false;
    }

    // The converter writes into a private folder beside the target and moves
    // the finished package over it, so a failed run leaves the file as it was.
    const RequestPtr request =
        beginRequest(controller, MeshDocumentRequest::EKind::eConversion, target, sourceIsPackage);
    if (!request)
        return false;
    request->jobStageCount = 2;
    showFraction(controller, *request, ConversionNotice(sourceIsPackage));
    QPointer<MeshViewController> guard(&controller);
    whenNoticeShown(controller, [guard, request, path] {
        if (guard)
            startConversion(*guard, request, path);
    });
    return true;
}

// Esc before the conversion began leaves nothing running: the request ends here.
void MeshDocumentFlow::startConversion(MeshViewController& controller, const RequestPtr& request, const QString& source)
{
    if (controller.d->io.ioRequest != request)
        return;
    if (request->cancelled) {
        hideBusy(controller, *request);
        finishRequest(controller, request);
        return;
    }
    QPointer<MeshViewController> guard(&controller);
    auto ended = [guard, request](DocumentStatus status) {
        request->ended = true;
        Mavix::Core::dispatchAsync(
            [guard, request, status] {
                if (guard)
                    conversionEnded(*guard, request, status);
            },
            Mavix::Core::eQoSMain);
    };
    const std::shared_ptr<JobProgress> fraction = fractionOf(*request, ConversionNotice(request->sourceIsPackage));
    auto progress = [fraction](float done) { fraction->report(done); };
    if (!DocumentService::GetInstance().convertDocument(source, request->path, ended, nullptr, progress)) {
        hideBusy(controller, *request);
        finishRequest(controller, request);
        TaskDialog::showErrorMessage(controller.getView(), ConversionFailedText(request->sourceIsPackage),
                                     EDialogButtons_Ok, {}, 0, 0);
    }
}

void MeshDocumentFlow::conversionEnded(MeshViewController& controller, const RequestPtr& request, DocumentStatus status)
{
    if (controller.d->io.ioRequest != request)
        return;
    hideBusy(controller, *request);
    finishRequest(controller, request);
    if (request->cancelled)
        return;
    if (status == Kvl::Services::Converted)
        openConverted(controller, request->path);
    else
        TaskDialog::showErrorMessage(controller.getView(), ConversionFailedText(request->sourceIsPackage),
                                     EDialogButtons_Ok, {}, 0, 0);
}

// A load stops at once when its document is closed (the service answers it
// as cancelled); a conversion cannot be stopped, so its result is dropped
// and the controller stays busy until the converter has let the file go.
bool MeshDocumentFlow::cancel(MeshViewController& controller)
{
    const RequestPtr request = controller.d->io.ioRequest;
    if (!request || request->cancelled)
        return false;
    if (request->ended)
        return false;
    request->cancelled = true;
    if (request->kind == MeshDocumentRequest::EKind::eConversion
        || request->stage == MeshDocumentRequest::EStage::eRepairing) {
        hideBusy(controller, *request);
        return true;
    }
    // Still waiting for the notice: nothing has begun, the controller is free at once.
    if (request->stage == MeshDocumentRequest::EStage::eChecking) {
        hideBusy(controller, *request);
        finishRequest(controller, request);
        return true;
    }
    if (request->documentId.isEmpty())
        return false;
    DocumentService::GetInstance().closeDocument(request->documentId);
    return true;
}

bool MeshDocumentFlow::close(MeshViewController& controller, const std::function<void()>& done)
{
    if (controller.isIOInProgress())
        return false;
    MeshView* view = controller.getView();
    Mavix::Graphics::QvmScene* scene = view ? view->getScene3D() : nullptr;
    const Document document = DocumentService::GetInstance().getDocumentbyScene(scene);
    if (!document) {
        if (done)
            done();
        return true;
    }
    const bool modified = scene->isDirty();
    if (modified) {
        QPointer<MeshViewController> guard(&controller);
        const int answer = TaskDialog::showMessage(
            view, Kvl::Resource::String::MSG_SAVE_CHANGES_BEFORE_LEAVING, EDialogButtons_CancelNoYes,
            EDialogIcon_Exclamation,
            {SIconButton{}, SIconButton{QString(), Kvl::Resource::String::DONT_SAVE_BUTTON_TEXT},
             SIconButton{QString(), Kvl::Resource::String::SAVE_BUTTON_TEXT}},
            0, 0);
        // The question ran an event loop: the controller, its scene or its
        // state may have changed meanwhile.
        if (!guard || controller.isIOInProgress() || view->getScene3D() != scene)
            return false;
        if (answer == EDialogResult_Yes)
            return saveBeforeClose(controller, done);
        if (answer != EDialogResult_No)
            return false;
    } else {
        writeMissingThumbnail(*view, document);
    }
    if (!DocumentService::GetInstance().closeDocument(document->getId()))
        return false;
    controller.resetTools();
    view->setScene3D(nullptr);
    if (done)
        done();
    else
        Kvl::Services::ApplicationService::GetInstance().ShowHomeView();
    return true;
}

// The save reports on its own thread; the close runs again on the main queue
// once the save has finished, and finds the scene saved.
bool MeshDocumentFlow::saveBeforeClose(MeshViewController& controller, const std::function<void()>& done)
{
    QPointer<MeshViewController> guard(&controller);
    auto closeAfterSave = [guard, done](Document document, DocumentStatus status) {
        Mavix::Core::dispatchAsync(
            [guard, done, document, status] {
                if (!guard)
                    return;
                guard->saveCompletionHandler(document, status);
                if (status != Kvl::Services::Saved)
                    return;
                Mavix::Core::dispatchAsync(
                    [guard, done] {
                        if (guard)
                            guard->closeFile(done);
                    },
                    Mavix::Core::eQoSMain);
            },
            Mavix::Core::eQoSMain);
    };
    return controller.saveFile(closeAfterSave, {});
}

// Only a scene that matches the file may stand for it: a modified scene the
// user chose not to save never reaches the package's thumbnail.
void MeshDocumentFlow::writeMissingThumbnail(MeshView& view, const Document& document)
{
    const QString path = document->getFilePath();
    if (path.isEmpty() || view.getScene3D()->isDirty() || !DocumentService::GetInstance().isQvmFile(path))
        return;
    Mavix::IO::MeshIOService* io = Mavix::IO::GetMeshIOService();
    if (io->HasThumbnail(path.toStdWString()))
        return;
    const std::shared_ptr<std::wstring> thumbnail = view.generateThumbnail();
    if (thumbnail && !thumbnail->empty())
        io->WriteThumbnailPNGFile(path.toStdWString(), *thumbnail);
}

} // namespace Kvl::UiToolkit
