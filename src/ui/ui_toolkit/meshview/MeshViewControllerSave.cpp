// Saving the mesh view's document: into its own file, into a new package, and
// while the caller waits; closing while the caller waits (shutdown).
#include "MeshView.h"
#include "MeshViewController.h"
#include "MeshViewControllerPrivate.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/MeshIOService.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/documents/KvlDocument.h>
#include <common_res/String.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/dialog/ENotificationFadeOption.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_toolkit/progress/JobProgress.h>

#include <QEventLoop>
#include <QPointer>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace Kvl::UiToolkit {

namespace Str = Kvl::Resource::String;

namespace {

using Kvl::Data::KvlDocument;
using Kvl::Services::DocumentService;
using Kvl::Services::DocumentStatus;

constexpr int NOTICE_INTERVAL_MS = 3000;

// What a caller of saveFileSynchronously and the end of its save share. The
// end may come from any thread, or from inside the save request itself.
struct SynchronousSave {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool saved = false;
    // The waiter's nested event loop; touched on the main thread only.
    QPointer<QEventLoop> loop;

    void finish(bool success)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            saved = success;
            done = true;
        }
        ended.notify_all();
    }

    bool isDone()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return done;
    }
};

// The main thread keeps turning its event loop while it waits, so work that
// the save's end posts to the main queue cannot hold the wait up; user input
// waits until the save has ended.
void WaitOnMainThread(const std::shared_ptr<SynchronousSave>& wait)
{
    QEventLoop loop;
    wait->loop = &loop;
    while (!wait->isDone())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    wait->loop = nullptr;
}

void WaitOnWorker(const std::shared_ptr<SynchronousSave>& wait)
{
    std::unique_lock<std::mutex> lock(wait->mutex);
    wait->ended.wait(lock, [&wait] { return wait->done; });
}

// Wakes a main-thread waiter: the loop may only be ended on its own thread.
void WakeMainThreadWaiter(const std::shared_ptr<SynchronousSave>& wait)
{
    (void)Mavix::Core::dispatchAsync(
        [wait] {
            if (wait->loop)
                wait->loop->quit();
        },
        Mavix::Core::eQoSMain);
}

// The save's fraction, told by the writer on its thread, and the caller's own
// progress handler, if any, after it.
Kvl::Services::DocumentProgressHandler WithSavingFraction(const std::shared_ptr<JobProgress>& fraction,
                                                          const Kvl::Services::DocumentProgressHandler& progress)
{
    return [fraction, progress](std::shared_ptr<KvlDocument> document, DocumentStatus status, float done) {
        if (status == Kvl::Services::SaveProgress)
            fraction->report(done);
        if (progress)
            progress(std::move(document), status, done);
    };
}

// The save's end on whatever thread: its fraction stops on the main queue.
void EndSavingFraction(MeshViewControllerIOState& io)
{
    const std::shared_ptr<JobProgress> fraction = std::move(io.savingProgress);
    if (!fraction)
        return;
    (void)Mavix::Core::dispatchAsync([fraction] { fraction->close(); }, Mavix::Core::eQoSMain);
}

// Pushes the saving context (document and edit commands disabled, no check
// mark changed) and shows the fraction, unless the save's end was handled
// already, e.g. inside the request: then there is nothing to take back.
void BeginSavingNotice(MeshViewController& controller, MeshViewControllerIOState& io,
                       const std::shared_ptr<JobProgress>& fraction)
{
    // Built before the lock: reading the commands never waits for the end.
    Kvl::UiBase::CommandContext saving;
    for (const QString& tag : {Str::TAG_DOCUMENT, Str::TAG_EDIT}) {
        for (Kvl::UiBase::CommandBase* command : controller.findCommands(tag))
            saving.overwrite(command->commandId(), Kvl::UiBase::CommandState());
    }
    saving.overwrite(Kvl::UiBase::CommandState(Kvl::UiBase::State::Off, Kvl::UiBase::State::Unchanged));

    std::lock_guard<std::mutex> lock(io.ioMutex);
    if (!io.ioInProgress)
        return;
    io.savingContextToken = controller.pushContext(saving);
    io.savingContextPushed = true;
    // The bar is a widget: away from the main thread only the busy notice can be queued.
    if (!Mavix::Core::isMainThread()) {
        controller.showNotification(QString(Str::NOTICE_SAVING_MESH), Kvl::UiBase::ENotificationFadeOption_FadeInPulse,
                                    NOTICE_INTERVAL_MS, false);
        return;
    }
    io.savingProgress = fraction;
    fraction->show(controller);
}

// A package without a thumbnail gets one of the scene it holds; never a
// picture of changes the package does not hold.
void AddMissingThumbnail(MeshView& view, const KvlDocument& document, const Mavix::Graphics::QvmScene& scene)
{
    if (scene.isDirty() || document.getFilePath().isEmpty())
        return;
    const std::wstring package = document.getFilePath().toStdWString();
    Mavix::IO::MeshIOService* io = Mavix::IO::GetMeshIOService();
    if (io->HasThumbnail(package))
        return;
    if (const std::shared_ptr<std::wstring> png = view.generateThumbnail())
        (void)io->WriteThumbnailPNGFile(package, *png);
}

} // namespace

bool MeshViewController::saveFile(const Kvl::Services::DocumentCompletionHandler& completion,
                                  const Kvl::Services::DocumentProgressHandler& progress)
{
    if (isIOInProgress())
        return false;
    MeshViewController* self = this;
    const std::shared_ptr<SaveHandlerGate> gate = d->io.saveGate;
    Kvl::Services::DocumentCompletionHandler onEnd = completion;
    if (!onEnd) {
        onEnd = [self, gate](std::shared_ptr<KvlDocument> document, DocumentStatus status) {
            gate->pass([&] { self->saveCompletionHandler(std::move(document), status); });
        };
    }
    Kvl::Services::DocumentProgressHandler onProgress = progress;
    if (!onProgress) {
        onProgress = [self, gate](std::shared_ptr<KvlDocument> document, DocumentStatus status, float fraction) {
            gate->pass([&] { self->progressHandler(std::move(document), status, fraction); });
        };
    }
    const std::shared_ptr<KvlDocument> document = DocumentService::GetInstance().getDocumentbyScene(getScene3D());
    if (!document)
        return true;
    const std::shared_ptr<JobProgress> fraction = JobProgress::create(QString(Str::NOTICE_SAVING_MESH));
    if (Mavix::Core::isMainThread())
        fraction->prepare();
    setIOInProgress(true);
    if (!DocumentService::GetInstance().saveDocument(document->getId(), getView()->generateThumbnail(), onEnd,
                                                     WithSavingFraction(fraction, onProgress))) {
        setIOInProgress(false);
        return false;
    }
    BeginSavingNotice(*this, d->io, fraction);
    return true;
}

bool MeshViewController::saveAsFile(const QString& target)
{
    const std::shared_ptr<KvlDocument> document = DocumentService::GetInstance().getDocumentbyScene(getScene3D());
    if (isIOInProgress() || !document)
        return false;
    if (!DocumentService::GetInstance().isQvmFile(target)) {
        Kvl::UiBase::TaskDialog::showWarningMessage(getView(), Str::MSG_MESH_FORMAT_NOT_SUPPORTED,
                                                    Kvl::UiToolkit::EDialogButtons_Ok, {}, 0, 0);
        return false;
    }
    MeshViewController* self = this;
    const std::shared_ptr<SaveHandlerGate> gate = d->io.saveGate;
    const std::shared_ptr<JobProgress> fraction = JobProgress::create(QString(Str::NOTICE_SAVING_MESH));
    if (Mavix::Core::isMainThread())
        fraction->prepare();
    setIOInProgress(true);
    const bool accepted = DocumentService::GetInstance().saveAsDocument(
        document->getId(), target, getView()->generateThumbnail(),
        [self, gate](std::shared_ptr<KvlDocument> saved, DocumentStatus status) {
            gate->pass([&] { self->saveCompletionHandler(std::move(saved), status); });
        },
        WithSavingFraction(fraction,
                           [self, gate](std::shared_ptr<KvlDocument> saved, DocumentStatus status, float done) {
                               gate->pass([&] { self->progressHandler(std::move(saved), status, done); });
                           }));
    if (!accepted) {
        setIOInProgress(false);
        return false;
    }
    BeginSavingNotice(*this, d->io, fraction);
    return true;
}

bool MeshViewController::saveFileSynchronously()
{
    if (isIOInProgress())
        return false;
    const std::shared_ptr<KvlDocument> document = DocumentService::GetInstance().getDocumentbyScene(getScene3D());
    if (!document)
        return true;
    auto wait = std::make_shared<SynchronousSave>();
    MeshViewController* self = this;
    const std::shared_ptr<SaveHandlerGate> gate = d->io.saveGate;
    const bool onMainThread = Mavix::Core::isMainThread();
    setIOInProgress(true);
    const bool accepted = DocumentService::GetInstance().saveDocument(
        document->getId(), getView()->generateThumbnail(),
        [self, gate, wait, onMainThread](std::shared_ptr<KvlDocument> saved, DocumentStatus status) {
            gate->pass([&] { self->saveCompletionHandler(std::move(saved), status); });
            wait->finish(status == Kvl::Services::Saved);
            if (onMainThread)
                WakeMainThreadWaiter(wait);
        },
        Kvl::Services::DocumentProgressHandler([](std::shared_ptr<KvlDocument>, DocumentStatus, float) {}));
    if (!accepted) {
        setIOInProgress(false);
        return false;
    }
    if (onMainThread)
        WaitOnMainThread(wait);
    else
        WaitOnWorker(wait);
    std::lock_guard<std::mutex> lock(wait->mutex);
    return wait->saved;
}

void MeshViewController::saveCompletionHandler(std::shared_ptr<KvlDocument> document, DocumentStatus status)
{
    const QPointer<MeshViewController> self(this);
    std::lock_guard<std::mutex> lock(d->io.ioMutex);
    if (status == Kvl::Services::Saved) {
        // The scene flag and the title belong to the main thread, where the
        // view's scene can be read without racing a swap. Queued before the
        // saving context is taken back, so no edit made once the commands are
        // enabled again can be marked saved.
        (void)Mavix::Core::dispatchAsync(
            [self, document] {
                Mavix::Graphics::QvmScene* scene = document ? document->getScene() : nullptr;
                if (self && scene != nullptr && scene == self->getScene3D())
                    scene->setDirty(false);
                if (document)
                    Kvl::Services::ApplicationService::GetInstance().setMainWindowTitle(document->getFilePath());
            },
            Mavix::Core::eQoSMain);
        showNotification(Str::NOTICE_MESH_SAVED, Kvl::UiBase::ENotificationFadeOption_FadeOutOnly, NOTICE_INTERVAL_MS,
                         false);
    } else {
        hideNotification();
        const QString text = status == Kvl::Services::SaveNotWritable ? Str::MSG_FILE_NOT_WRITABLE.toString()
                                                                      : Str::MSG_MESH_SAVE_FAILED.toString();
        (void)Mavix::Core::dispatchAsync(
            [self, text] {
                if (self)
                    Kvl::UiBase::TaskDialog::showWarningMessage(self->getView(), text,
                                                                Kvl::UiToolkit::EDialogButtons_Ok, {}, 0, 0);
            },
            Mavix::Core::eQoSMain);
    }
    if (d->io.savingContextPushed) {
        popContext(d->io.savingContextToken);
        d->io.savingContextPushed = false;
    }
    EndSavingFraction(d->io);
    d->io.ioInProgress = false;
}

bool MeshViewController::closeFileSynchronously()
{
    if (isIOInProgress())
        return false;
    Mavix::Graphics::QvmScene* scene = getScene3D();
    const std::shared_ptr<KvlDocument> document = DocumentService::GetInstance().getDocumentbyScene(scene);
    if (!document)
        return true;
    if (scene->isDirty()) {
        const QList<Kvl::UiToolkit::SIconButton> buttons{
            {}, {QString(), Str::DONT_SAVE_BUTTON_TEXT}, {QString(), Str::SAVE_BUTTON_TEXT}};
        const int answer = Kvl::UiBase::TaskDialog::showMessage(getView(), Str::MSG_SAVE_CHANGES_BEFORE_LEAVING,
                                                                Kvl::UiToolkit::EDialogButtons_CancelNoYes,
                                                                Kvl::UiToolkit::EDialogIcon_Exclamation, buttons, 0, 0);
        if (answer == Kvl::UiToolkit::EDialogResult_Yes) {
            if (!saveFileSynchronously())
                return false;
        } else if (answer != Kvl::UiToolkit::EDialogResult_No) {
            return false;
        }
    }
    AddMissingThumbnail(*getView(), *document, *scene);
    if (!DocumentService::GetInstance().closeDocument(document->getId()))
        return false;
    resetTools();
    getView()->setScene3D(nullptr);
    return true;
}

} // namespace Kvl::UiToolkit
