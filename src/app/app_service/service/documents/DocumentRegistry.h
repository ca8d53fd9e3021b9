#pragma once

#include "DocumentStatus.h"
#include "kvl_app_service_export.h"

#include <Mavix/IO/EPackageCheck.h>
#include <Mavix/IO/MeshStatus.h>

#include <QString>

#include <memory>
#include <string>

namespace Mavix::Graphics {
class QvmScene;
}

namespace Kvl::Data {
class KvlDocument;
}

namespace Kvl::Services {

class DocumentConverter;
class DocumentRegistryPrivate;

// The open documents, indexed by id, canonical path and scene, and the open,
// close, save, save-as and convert operations behind DocumentService. Each
// operation answers at once whether it was accepted; the outcome arrives
// through the handlers, on the scene's worker threads (never moved to the
// main thread). Every accepted open or write ends in exactly one completion
// call, a close while it runs included: a close ends a load at once (as
// LoadAborted), while a write goes on and reports its own result, so that
// the answer matches the file on disk. One operation at a time per document:
// a second one is refused while the first is in flight.
class KVL_APP_SERVICE_EXPORT DocumentRegistry {
public:
    static DocumentRegistry& instance();

    DocumentRegistry(const DocumentRegistry&) = delete;
    DocumentRegistry& operator=(const DocumentRegistry&) = delete;

    // Forgets every document and keeps the converter.
    void initialize(DocumentConverter* converter);

    // A package the user chose to open unrepaired is opened eAsItIs; any
    // other open judges the package for damage in its one read (LoadDamaged).
    bool openDocument(const QString& path, const DocumentCompletionHandler& completion,
                      const DocumentProgressHandler& progress,
                      Mavix::IO::EPackageCheck check = Mavix::IO::EPackageCheck::eJudgeDamage);
    bool closeDocument(const QString& id);
    bool saveDocument(const QString& id, std::shared_ptr<std::wstring> thumbnail,
                      const DocumentCompletionHandler& completion, const DocumentProgressHandler& progress);
    bool saveAsDocument(const QString& id, const QString& target, std::shared_ptr<std::wstring> thumbnail,
                        const DocumentCompletionHandler& completion, const DocumentProgressHandler& progress);
    // An empty target means the source with the package extension; that
    // default never replaces a different file that already exists: the first
    // free "<name>-<n>.qvm" beside it is taken instead. An accepted conversion
    // stores the package's path in `package` (when given) before returning.
    bool convertDocument(const QString& source, const QString& target, const DocumentStatusHandler& handler,
                         QString* package = nullptr, const ConversionProgressHandler& progress = {});

    std::shared_ptr<Kvl::Data::KvlDocument> getDocumentById(const QString& id) const;
    QString getIdByPath(const QString& path) const;
    std::shared_ptr<Kvl::Data::KvlDocument> getDocumentByScene(Mavix::Graphics::QvmScene* scene) const;
    bool isDocumentOpen(const QString& path) const;
    bool canOpen(const QString& canonicalPath) const;
    bool canConvert(const QString& canonicalPath) const;

    // The scene's load and write callbacks.
    static void onSceneLoadEvent(Mavix::Graphics::QvmScene* scene, int modelId, Mavix::IO::MeshStatus code,
                                 float value);
    static void onSceneWriteEvent(Mavix::Graphics::QvmScene* scene, int modelId, Mavix::IO::MeshStatus code,
                                  float value);

private:
    DocumentRegistry();
    ~DocumentRegistry();

    std::unique_ptr<DocumentRegistryPrivate> d;
};

} // namespace Kvl::Services
