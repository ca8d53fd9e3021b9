/*
 * Puts the document service and the package repair behind IMeshDocumentWorks, with instance()
 * giving one shared object.
 */
#pragma once

#include "IMeshDocumentWorks.h"

namespace Kvl::UiToolkit {

// The document service and the mesh package service doing the work.
class MeshDocumentServiceWorks : public IMeshDocumentWorks {
public:
    static MeshDocumentServiceWorks& instance();

    bool startLoad(const QString& path, Mavix::IO::EPackageCheck check,
                   const Kvl::Services::DocumentCompletionHandler& ended,
                   const Kvl::Services::DocumentProgressHandler& progress) override;
    QString documentIdOf(const QString& path) override;
    bool cancelLoad(const QString& documentId) override;
    bool startConversion(const QString& source, const QString& target,
                         const Kvl::Services::DocumentStatusHandler& ended, const Fraction& progress) override;
    // Both handlers are called from the dispatched job, so a caller that touches the view must
    // first bring them to the main thread.
    bool startRepair(const QString& path, const std::function<void(bool)>& ended, const Fraction& progress) override;
};

} // namespace Kvl::UiToolkit
