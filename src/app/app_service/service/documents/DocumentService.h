#pragma once

#include "DocumentStatus.h"
#include "kvl_app_service_export.h"

#include <Mavix/IO/EPackageCheck.h>
#include <app_service/service/IManagerBase.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace Mavix::Graphics {
class QvmScene;
}

namespace Kvl::Data {
class KvlDocument;
}

namespace Kvl::Services {

class DocumentExporter;
class ExportParameters;

// The entry point through which every module opens, closes, saves, converts
// and exports documents, and asks which file types can be opened. Operations
// answer at once whether they were accepted; outcomes arrive through the
// handlers: open and save on the scene's workers, conversions on a
// background worker, exports with a handler on the main thread (image and
// video) or a worker (the other kinds). Handlers that touch widgets must
// re-dispatch to the main thread themselves.
class KVL_APP_SERVICE_EXPORT DocumentService : public IManagerBase {
public:
    static DocumentService& GetInstance();

    DocumentService(const DocumentService&) = delete;
    DocumentService& operator=(const DocumentService&) = delete;

    ~DocumentService() override;
    // Hands the converter to the registry and registers the converters.
    bool Initialize() override;

    // A package the user chose to open unrepaired is opened eAsItIs; any
    // other open judges the package for damage in its one read (LoadDamaged).
    bool openDocument(const QString& path, const DocumentCompletionHandler& completion,
                      const DocumentProgressHandler& progress,
                      Mavix::IO::EPackageCheck check = Mavix::IO::EPackageCheck::eJudgeDamage);
    // The id is the document's getId(), not a path.
    bool closeDocument(const QString& id);
    bool saveDocument(const QString& id, std::shared_ptr<std::wstring> thumbnail,
                      const DocumentCompletionHandler& completion, const DocumentProgressHandler& progress);
    bool saveAsDocument(const QString& id, const QString& target, std::shared_ptr<std::wstring> thumbnail,
                        const DocumentCompletionHandler& completion, const DocumentProgressHandler& progress);

    // Exports on the calling thread; true when the file was written.
    bool exportScene(Mavix::Graphics::QvmScene* scene, const ExportParameters* parameters);
    // Queues the export and returns whether it was queued; the handler gets
    // Exported or ExportFailed. The task keeps its own copy of the parameters
    // and a reference to the scene, so the caller may release both at once.
    bool exportScene(Mavix::Graphics::QvmScene* scene, const ExportParameters* parameters,
                     const DocumentStatusHandler& handler);

    // An empty target means the source with the package extension, or a free
    // name beside it ("<name>-1.qvm", ...) when another file has that name.
    // An accepted conversion stores the package's path in `package` (when
    // given) before returning, and always answers the handler.
    // The progress hears the converter's fraction (ConversionProgressHandler).
    bool convertDocument(const QString& source, const QString& target, const DocumentStatusHandler& handler,
                         QString* package = nullptr, const ConversionProgressHandler& progress = {});

    std::shared_ptr<Kvl::Data::KvlDocument> getDocumentbyID(const QString& id);
    std::shared_ptr<Kvl::Data::KvlDocument> getDocumentbyPath(const QString& path);
    std::shared_ptr<Kvl::Data::KvlDocument> getDocumentbyScene(Mavix::Graphics::QvmScene* scene);

    QString getSupportedDocumentType(const QString& path) const;
    bool isDocumentOpen(const QString& path) const;
    bool isDocumentTypeSupported(const QString& path) const;
    bool isConversionRequired(const QString& path) const;
    bool isQvmFile(const QString& path) const;
    QStringList getSupportedDocumentTypeList() const;
    QStringList getSupportedDocumentFilterList() const;
    QStringList getDocumentFilterList(QStringList names) const;

private:
    DocumentService();

    std::unique_ptr<DocumentExporter> m_exporter;
};

} // namespace Kvl::Services
