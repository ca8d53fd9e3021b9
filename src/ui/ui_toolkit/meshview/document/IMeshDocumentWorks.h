#pragma once

#include <Mavix/IO/EPackageCheck.h>
#include <app_service/service/documents/DocumentStatus.h>

#include <QString>

#include <functional>

namespace Kvl::UiToolkit {

// The work of a document operation that runs off the main thread: loading,
// converting and repairing. Each start answers at once whether the work was
// accepted; an accepted one reports its end exactly once, on any thread.
class IMeshDocumentWorks {
public:
    using Fraction = std::function<void(float)>;

    virtual ~IMeshDocumentWorks() = default;

    virtual bool startLoad(const QString& path, Mavix::IO::EPackageCheck check,
                           const Kvl::Services::DocumentCompletionHandler& ended,
                           const Kvl::Services::DocumentProgressHandler& progress) = 0;
    // The id of the document a load opened; empty when there is none.
    virtual QString documentIdOf(const QString& path) = 0;
    // Ends a load at once: it reports LoadAborted.
    virtual bool cancelLoad(const QString& documentId) = 0;
    virtual bool startConversion(const QString& source, const QString& target,
                                 const Kvl::Services::DocumentStatusHandler& ended, const Fraction& progress) = 0;
    // A repair cannot be stopped once begun.
    virtual bool startRepair(const QString& path, const std::function<void(bool)>& ended, const Fraction& progress) = 0;
};

} // namespace Kvl::UiToolkit
