/*
 * Turns open, close and convert requests into MeshDocumentFlow calls and brings the document
 * service's reports back to the main thread. An open first closes the current document and goes on
 * in the callback given to that close. The in-progress flag, shared with the save code under
 * ioMutex, makes openFile turn away a request while another operation runs.
 */
#include "MeshDocumentFlow.h"
#include "MeshViewController.h"
#include "MeshViewControllerPrivate.h"

#include <Mavix/Core/Dispatch.h>
#include <app_service/service/DocumentService.h>
#include <common_res/String.h>

#include <QFileInfo>
#include <QPointer>

#include <mutex>

namespace Kvl::UiToolkit {

bool MeshViewController::onEsc()
{
    return MeshDocumentFlow::cancel(*this);
}

// An empty result means the path may be opened. The order picks the message: a missing file of an
// unsupported type is reported as missing.
QString MeshViewController::openRefusal(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Kvl::Resource::String::MSG_FILE_DOES_NOT_EXIST;
    if (!Kvl::Services::DocumentService::GetInstance().isDocumentTypeSupported(path))
        return Kvl::Resource::String::MSG_MESH_FORMAT_NOT_SUPPORTED;
    // A folder or a pipe named as a mesh is no file a converter can read: a
    // pipe would hold its worker for good.
    if (!info.isFile() || !info.isReadable())
        return Kvl::Resource::String::MSG_FILE_NOT_READABLE;
    return QString();
}

bool MeshViewController::openFile(const QString& path)
{
    if (isIOInProgress())
        return false;
    // Checked before the close, so a refused path leaves the current document open.
    const QString refusal = openRefusal(path);
    if (!refusal.isEmpty()) {
        MeshDocumentFlow::warn(*this, refusal);
        return false;
    }
    // The callback may outlive the controller; the guard then turns it into a no-op.
    QPointer<MeshViewController> guard(this);
    return closeFile([guard, path] {
        if (guard)
            MeshDocumentFlow::continueOpening(*guard, path);
    });
}

bool MeshViewController::closeFile(const CloseCallback& done)
{
    return MeshDocumentFlow::close(*this, done);
}

bool MeshViewController::convertFile(const QString& path)
{
    return MeshDocumentFlow::convert(*this, path);
}

// Main thread: the document service's handlers bring every report here
// through the main queue.
void MeshViewController::openCompletionHandler(std::shared_ptr<Kvl::Data::KvlDocument> document,
                                               Kvl::Services::DocumentStatus status)
{
    // Off the main thread the call queues itself once more and returns; the lambda's shared
    // pointer keeps the document alive until then.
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
    MeshDocumentFlow::loadEnded(*this, document, status);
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
    // The fraction is not passed on; a save's fraction has already reached its JobProgress through
    // WithSavingFraction.
    MeshDocumentFlow::loadProgressed(*this, document, status);
}

// Never call this with ioMutex held: the mutex is not recursive, which is why
// saveCompletionHandler writes the field directly.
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

} // namespace Kvl::UiToolkit
