/*
 * Carries out the loads, conversions and repairs of mesh documents. Loads, id lookups, cancels and
 * conversions are passed straight to the DocumentService singleton, while the repair runs here on
 * a dispatched worker. Results come back through the handlers the caller passes in.
 */
#include "MeshDocumentServiceWorks.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/IO/MeshIOService.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/documents/KvlDocument.h>

namespace Kvl::UiToolkit {

using Kvl::Services::DocumentService;

MeshDocumentServiceWorks& MeshDocumentServiceWorks::instance()
{
    // Built on the first call and shared from then on; C++ makes this initialisation thread-safe.
    static MeshDocumentServiceWorks works;
    return works;
}

bool MeshDocumentServiceWorks::startLoad(const QString& path, Mavix::IO::EPackageCheck check,
                                         const Kvl::Services::DocumentCompletionHandler& ended,
                                         const Kvl::Services::DocumentProgressHandler& progress)
{
    return DocumentService::GetInstance().openDocument(path, ended, progress, check);
}

QString MeshDocumentServiceWorks::documentIdOf(const QString& path)
{
    const std::shared_ptr<Kvl::Data::KvlDocument> document = DocumentService::GetInstance().getDocumentbyPath(path);
    // An empty id means the service has no document for this path.
    return document ? document->getId() : QString();
}

bool MeshDocumentServiceWorks::cancelLoad(const QString& documentId)
{
    // Cancelling is closing: the service is asked to close the document with this id, which
    // documentIdOf can supply.
    return DocumentService::GetInstance().closeDocument(documentId);
}

bool MeshDocumentServiceWorks::startConversion(const QString& source, const QString& target,
                                               const Kvl::Services::DocumentStatusHandler& ended,
                                               const Fraction& progress)
{
    return DocumentService::GetInstance().convertDocument(source, target, ended, nullptr, progress);
}

// The repair reads and writes the whole package: a worker's job.
bool MeshDocumentServiceWorks::startRepair(const QString& path, const std::function<void(bool)>& ended,
                                           const Fraction& progress)
{
    const std::wstring package = path.toStdWString();
    // The lambda copies the path and both handlers, because it can run after this call has
    // returned. The returned bool comes from the dispatch; the outcome of the repair reaches only
    // `ended`.
    return Mavix::Core::dispatchAsync(
        [package, ended, progress] {
            const bool repaired =
                Mavix::IO::GetMeshIOService()->repairQvm(package, [progress](Mavix::IO::MeshStatus, float done) {
                    progress(done);
                    return true;
                });
            ended(repaired);
        },
        Mavix::Core::eQoSUserInitiated);
}

} // namespace Kvl::UiToolkit
