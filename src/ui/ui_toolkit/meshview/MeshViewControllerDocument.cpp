// Opening, converting and closing the mesh view's document: the controller's
// entry points and its part as the host of a MeshDocumentOperation.
#include "MeshView.h"
#include "MeshViewController.h"
#include "MeshViewControllerPrivate.h"
#include "document/MeshDocumentCheck.h"
#include "document/MeshDocumentOperation.h"
#include "document/MeshDocumentServiceWorks.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/MeshIOService.h>
#include <Mavix/Objects/Vector3.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <common_res/String.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/dialog/NotificationBar.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/progress/JobProgress.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <mutex>

namespace Kvl::UiToolkit {

namespace {

using Kvl::Services::DocumentService;
using Kvl::Services::DocumentStatus;
using Kvl::UiBase::TaskDialog;

// The longest a first load waits for its fraction to be drawn.
constexpr int NOTICE_WAIT_MS = 150;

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

// Entry points.

bool MeshViewController::onEsc()
{
    const std::shared_ptr<MeshDocumentOperation> operation = d->io.operation;
    return operation && operation->onCancel();
}

bool MeshViewController::openFile(const QString& path)
{
    return openChecked(MeshDocumentCheck::of(path));
}

bool MeshViewController::openChecked(const MeshDocumentCheck& check)
{
    if (isIOInProgress())
        return false;
    if (!check.canOpen()) {
        warn(check.refusal());
        return false;
    }
    return MeshDocumentOperation::create(*this, MeshDocumentServiceWorks::instance(), check)->open();
}

bool MeshViewController::convertFile(const QString& path)
{
    const MeshDocumentCheck check(path, true);
    return MeshDocumentOperation::create(*this, MeshDocumentServiceWorks::instance(), check)->convert();
}

// Main thread: the document service's handlers bring every report here
// through the main queue.
void MeshViewController::openCompletionHandler(std::shared_ptr<Kvl::Data::KvlDocument> document,
                                               Kvl::Services::DocumentStatus status)
{
    if (!Mavix::Core::isMainThread()) {
        QPointer<MeshViewController> guard(this);
        Mavix::Core::dispatchAsync(
            [guard, document, status] {
                if (guard)
                    guard->openCompletionHandler(document, status);
            },
            Mavix::Core::eQoSMain);
        return;
    }
    if (const std::shared_ptr<MeshDocumentOperation> operation = d->io.operation)
        operation->onLoadEnded(document, status);
    else
        endStrayLoad(document, status);
}

void MeshViewController::progressHandler(std::shared_ptr<Kvl::Data::KvlDocument> document,
                                         Kvl::Services::DocumentStatus status, float fraction)
{
    if (!Mavix::Core::isMainThread()) {
        QPointer<MeshViewController> guard(this);
        Mavix::Core::dispatchAsync(
            [guard, document, status, fraction] {
                if (guard)
                    guard->progressHandler(document, status, fraction);
            },
            Mavix::Core::eQoSMain);
        return;
    }
    if (const std::shared_ptr<MeshDocumentOperation> operation = d->io.operation) {
        operation->onLoadReported(document, status);
    } else if (status == Kvl::Services::LoadProgress) {
        repaintLoad();
    } else if (status == Kvl::Services::LoadReady && document) {
        showScene(document);
        frameModel(document);
    }
}

void MeshViewController::endStrayLoad(const Document& document, DocumentStatus status)
{
    setIOInProgress(false);
    if (status == Kvl::Services::Loaded && document) {
        showScene(document);
        finishShownScene(document);
        return;
    }
    QPointer<MeshViewController> guard(this);
    dropFailedDocument(document);
    const QString message = MeshDocumentOperation::loadFailureText(status);
    if (guard && !message.isEmpty())
        warn(message);
}

void MeshViewController::setIOInProgress(bool inProgress)
{
    std::lock_guard<std::mutex> lock(d->io.ioMutex);
    d->io.ioInProgress = inProgress;
}

bool MeshViewController::isIOInProgress() const
{
    std::lock_guard<std::mutex> lock(d->io.ioMutex);
    return d->io.ioInProgress;
}

// The host: input/output turns.

bool MeshViewController::beginDocumentIO(const std::shared_ptr<MeshDocumentOperation>& operation)
{
    std::lock_guard<std::mutex> lock(d->io.ioMutex);
    if (d->io.ioInProgress)
        return false;
    d->io.ioInProgress = true;
    d->io.operation = operation;
    return true;
}

void MeshViewController::endDocumentIO(const MeshDocumentOperation& operation)
{
    std::shared_ptr<MeshDocumentOperation> ended;
    std::lock_guard<std::mutex> lock(d->io.ioMutex);
    if (d->io.operation.get() != &operation)
        return;
    ended = std::move(d->io.operation);
    d->io.ioInProgress = false;
}

bool MeshViewController::isCurrent(const MeshDocumentOperation& operation) const
{
    return d->io.operation.get() == &operation;
}

// The host: the fraction and the questions.

void MeshViewController::showProgress(const std::shared_ptr<JobProgress>& progress)
{
    Kvl::UiBase::CommandContext loading = disabledContext(Kvl::Resource::String::TAG_EDIT);
    loading |= disabledContext(Kvl::Resource::String::TAG_DOCUMENT);
    d->io.operationContextToken = pushContext(loading);
    progress->show(*this);
}

// Takes back exactly what showProgress did, and nothing else.
void MeshViewController::hideProgress()
{
    hideNotification();
    popContext(d->io.operationContextToken);
    d->io.operationContextToken = 0;
}

// The fraction's show is queued on the main queue before this step, so the
// step begins once it has been made and drawn.
void MeshViewController::whenProgressShown(const std::function<void()>& step)
{
    QPointer<MeshViewController> guard(this);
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

// Empty when the user keeps the existing package and does not choose another.
QString MeshViewController::chooseConversionTarget(const QString& source, const QString& target)
{
    const QFileInfo sourceInfo(source);
    const int answer = TaskDialog::showMessage(
        getView(), Kvl::Resource::String::MSG_IMPORTING_FORMAT.arg(sourceInfo.suffix().toUpper()),
        Kvl::Resource::String::MSG_FILE_ALREADY_EXISTS.arg(QFileInfo(target).fileName()), EDialogButtons_CancelNoYes,
        EDialogIcon_Warning,
        {SIconButton{}, SIconButton{QString(), Kvl::Resource::String::OVERWRITE_BUTTON_TEXT},
         SIconButton{QString(), Kvl::Resource::String::SAVE_AS_BUTTON_TEXT}},
        0, 0);
    if (answer == EDialogResult_No)
        return target;
    if (answer != EDialogResult_Yes)
        return QString();
    return WithPackageSuffix(QFileDialog::getSaveFileName(getView(), Kvl::Resource::String::SAVE_FILE_AS_DIALOG_TITLE,
                                                          sourceInfo.canonicalPath(),
                                                          Kvl::Resource::String::FILE_FORMAT_QVM_FILTER_TEXT));
}

bool MeshViewController::askRepair()
{
    return TaskDialog::showQuestionMessage(getView(), Kvl::Resource::String::MSG_QVM_ISSUES_FOUND,
                                           Kvl::Resource::String::MSG_QVM_ATTEMPT_REPAIR, EDialogButtons_NoYes, {}, 0,
                                           0)
           == EDialogResult_Yes;
}

void MeshViewController::warn(const QString& text)
{
    TaskDialog::showWarningMessage(getView(), text, EDialogButtons_Ok, {}, 0, 0);
}

void MeshViewController::showError(const QString& text)
{
    TaskDialog::showErrorMessage(getView(), text, EDialogButtons_Ok, {}, 0, 0);
}

// The host: the scene on the view.

void MeshViewController::showScene(const Document& document)
{
    MeshView* view = getView();
    if (view && view->getScene3D() != document->getScene())
        view->setScene3D(document->getScene());
}

void MeshViewController::finishShownScene(const Document& document)
{
    MeshView* view = getView();
    if (!view || view->getScene3D() != document->getScene())
        return;
    Mavix::Graphics::QvmScene* scene = view->getScene3D();
    scene->setDirty(false);
    if (Mavix::Graphics::IRenderSettingController* render = view->getRenderController())
        render->finishModelLoad(-1);
    add3DHandlers();
    addMeshObservers();
    resetTools();
    // The swap of scenes left only Open usable; the commands go back to their
    // default states. Contexts others pushed stay on the stack for their owners.
    setContext(defaultContext());
    view->update();
    scene->notifyObservers();
}

void MeshViewController::frameModel(const Document& document)
{
    MeshView* view = getView();
    Mavix::Graphics::CameraController* camera = view ? view->getCameraController() : nullptr;
    if (!camera || !document || !document->getScene())
        return;
    const Mavix::Graphics::QvmScene* scene = document->getScene();
    camera->orientCamera(scene->getUCSUp(), scene->getUCSFront());
    camera->fitToScene(1.0f, Mavix::Objects::Vector3<double>(0.0, 0.0, 0.0), false);
}

void MeshViewController::repaintLoad()
{
    MeshView* view = getView();
    if (!view)
        return;
    const int64_t now = MeshDocumentOperation::calendarSeconds();
    if (now <= d->io.ioRepaintTime)
        return;
    d->io.ioRepaintTime = now;
    view->update();
}

// The unfinished document goes without the close of a finished one: no save
// question and no thumbnail, so a damaged package is left exactly as it was.
void MeshViewController::dropFailedDocument(const Document& document)
{
    QPointer<MeshViewController> guard(this);
    if (document) {
        MeshView* view = getView();
        const bool shown = view && view->getScene3D() == document->getScene();
        DocumentService::GetInstance().closeDocument(document->getId());
        if (!guard)
            return;
        if (shown) {
            resetTools();
            view->setScene3D(nullptr);
        }
    }
    setContext(defaultContext());
}

// Closing.

bool MeshViewController::closeShownDocument(const std::function<void()>& closed)
{
    return closeFile(closed);
}

bool MeshViewController::closeFile(const CloseCallback& done)
{
    if (isIOInProgress())
        return false;
    MeshView* view = getView();
    Mavix::Graphics::QvmScene* scene = view ? view->getScene3D() : nullptr;
    const Document document = DocumentService::GetInstance().getDocumentbyScene(scene);
    if (!document) {
        if (done)
            done();
        return true;
    }
    if (scene->isDirty()) {
        QPointer<MeshViewController> guard(this);
        const int answer = TaskDialog::showMessage(
            view, Kvl::Resource::String::MSG_SAVE_CHANGES_BEFORE_LEAVING, EDialogButtons_CancelNoYes,
            EDialogIcon_Exclamation,
            {SIconButton{}, SIconButton{QString(), Kvl::Resource::String::DONT_SAVE_BUTTON_TEXT},
             SIconButton{QString(), Kvl::Resource::String::SAVE_BUTTON_TEXT}},
            0, 0);
        // The question ran an event loop: the controller, its scene or its
        // state may have changed meanwhile.
        if (!guard || isIOInProgress() || view->getScene3D() != scene)
            return false;
        if (answer == EDialogResult_Yes)
            return saveBeforeClose(done);
        if (answer != EDialogResult_No)
            return false;
    } else {
        writeMissingThumbnail(document);
    }
    if (!DocumentService::GetInstance().closeDocument(document->getId()))
        return false;
    resetTools();
    view->setScene3D(nullptr);
    if (done)
        done();
    else
        Kvl::Services::ApplicationService::GetInstance().ShowHomeView();
    return true;
}

// The save reports on its own thread; the close runs again on the main queue
// once the save has finished, and finds the scene saved.
bool MeshViewController::saveBeforeClose(const CloseCallback& done)
{
    QPointer<MeshViewController> guard(this);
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
    return saveFile(closeAfterSave, {});
}

// Only a scene that matches the file may stand for it: a modified scene the
// user chose not to save never reaches the package's thumbnail.
void MeshViewController::writeMissingThumbnail(const Document& document)
{
    MeshView* view = getView();
    const QString path = document->getFilePath();
    if (!view || path.isEmpty() || view->getScene3D()->isDirty() || !DocumentService::GetInstance().isQvmFile(path))
        return;
    Mavix::IO::MeshIOService* io = Mavix::IO::GetMeshIOService();
    if (io->HasThumbnail(path.toStdWString()))
        return;
    const std::shared_ptr<std::wstring> thumbnail = view->generateThumbnail();
    if (thumbnail && !thumbnail->empty())
        io->WriteThumbnailPNGFile(path.toStdWString(), *thumbnail);
}

} // namespace Kvl::UiToolkit
