/*
 * Hands document operations and lookups to the DocumentRegistry singleton and questions about file
 * formats to DocumentConverter, while exports go to an exporter owned by the service. Initialize
 * gives the registry its converter; until then the registry refuses every conversion. An export
 * either runs on the calling thread or is queued with its own copy of the parameters and a
 * reference on the scene, and the queued form reports its outcome through the handler.
 */
#include "DocumentService.h"

#include "DocumentExporter.h"
#include "DocumentRegistry.h"
#include "ExportParameters.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/QvmScene.h>
#include <app_service/service/converters/DocumentConverter.h>
#include <app_service/service/converters/IConverter.h>
#include <app_service/service/reporting/AppServiceLog.h>

#include <exception>
#include <memory>

namespace Kvl::Services {
namespace {

// Keeps the scene alive for a queued export.
struct SceneReference {
    explicit SceneReference(Mavix::Graphics::QvmScene* s) : scene(s)
    {
        // A null scene is carried through unchanged, so the queued export still runs and hands the
        // null to the exporter.
        if (scene != nullptr)
            scene->AddRef();
    }
    ~SceneReference()
    {
        if (scene != nullptr)
            scene->ReleaseRef();
    }
    // A copy would call ReleaseRef a second time for a single AddRef, so the object is shared
    // through a shared_ptr instead.
    SceneReference(const SceneReference&) = delete;
    SceneReference& operator=(const SceneReference&) = delete;

    Mavix::Graphics::QvmScene* scene;
};

} // namespace

DocumentService& DocumentService::GetInstance()
{
    static DocumentService service;
    return service;
}

DocumentService::DocumentService() : m_exporter(std::make_unique<DocumentExporter>()) {}

DocumentService::~DocumentService() = default;

bool DocumentService::Initialize()
{
    DocumentConverter* converter = DocumentConverter::instance();
    // This empties the registry: open documents are forgotten and handlers still waiting are
    // dropped without a completion call. Call it before the first document is opened, not in the
    // middle of a load or save.
    DocumentRegistry::instance().initialize(converter);
    converter->initialize();
    return true;
}

bool DocumentService::openDocument(const QString& path, const DocumentCompletionHandler& completion,
                                   const DocumentProgressHandler& progress, Mavix::IO::EPackageCheck check)
{
    return DocumentRegistry::instance().openDocument(path, completion, progress, check);
}

bool DocumentService::closeDocument(const QString& id)
{
    return DocumentRegistry::instance().closeDocument(id);
}

bool DocumentService::saveDocument(const QString& id, std::shared_ptr<std::wstring> thumbnail,
                                   const DocumentCompletionHandler& completion, const DocumentProgressHandler& progress)
{
    return DocumentRegistry::instance().saveDocument(id, std::move(thumbnail), completion, progress);
}

bool DocumentService::saveAsDocument(const QString& id, const QString& target, std::shared_ptr<std::wstring> thumbnail,
                                     const DocumentCompletionHandler& completion,
                                     const DocumentProgressHandler& progress)
{
    return DocumentRegistry::instance().saveAsDocument(id, target, std::move(thumbnail), completion, progress);
}

bool DocumentService::exportScene(Mavix::Graphics::QvmScene* scene, const ExportParameters* parameters)
{
    // Blocks the caller until the export has ended; the result is the outcome itself.
    return m_exporter->exportScene(scene, parameters);
}

bool DocumentService::exportScene(Mavix::Graphics::QvmScene* scene, const ExportParameters* parameters,
                                  const DocumentStatusHandler& handler)
{
    // Refused before anything is queued, so the handler is not called in this case.
    if (parameters == nullptr)
        return false;
    const int kind = parameters->getType();
    // Image and video exports are queued as eQoSMain, any other kind as eQoSUserInitiated:
    // eExportVideo gives the first, a mesh export the second.
    const Mavix::Core::EQualityOfService qos =
        kind == eExportImage || kind == eExportVideo ? Mavix::Core::eQoSMain : Mavix::Core::eQoSUserInitiated;
    // The task reads this clone, so the caller may change or destroy its parameters as soon as the
    // call returns.
    std::shared_ptr<const ExportParameters> copy(parameters->clone());
    // The reference is taken here, before queueing, so the scene cannot go away while the task
    // waits. It is released with the last copy of the task.
    auto reference = std::make_shared<SceneReference>(scene);
    // The task does not own the exporter, so it must end before the service is destroyed. Queued
    // exports can share it because it keeps no state.
    DocumentExporter* exporter = m_exporter.get();
    return Mavix::Core::dispatchAsync(
        [exporter, reference, copy, handler]() {
            bool exported = false;
            try {
                exported = exporter->exportScene(reference->scene, copy.get());
            } catch (const std::exception& error) {
                // An export that throws ends as a failure: the handler is always answered.
                AppServiceLog(Mavix::Core::eLogError,
                              QStringLiteral("The export failed: %1").arg(QString::fromUtf8(error.what())));
            }
            // Called on the thread that ran the export, and outside the try block, so an exception
            // from the handler is not mistaken for a failed export.
            if (handler)
                handler(exported ? Exported : ExportFailed);
        },
        qos);
}

bool DocumentService::convertDocument(const QString& source, const QString& target,
                                      const DocumentStatusHandler& handler, QString* package,
                                      const ConversionProgressHandler& progress)
{
    return DocumentRegistry::instance().convertDocument(source, target, handler, package, progress);
}

std::shared_ptr<Kvl::Data::KvlDocument> DocumentService::getDocumentbyID(const QString& id)
{
    return DocumentRegistry::instance().getDocumentById(id);
}

std::shared_ptr<Kvl::Data::KvlDocument> DocumentService::getDocumentbyPath(const QString& path)
{
    DocumentRegistry& registry = DocumentRegistry::instance();
    // An unknown path yields an empty id, which in turn yields a null document. The two lookups
    // lock separately, so a close between them also ends in null.
    return registry.getDocumentById(registry.getIdByPath(path));
}

std::shared_ptr<Kvl::Data::KvlDocument> DocumentService::getDocumentbyScene(Mavix::Graphics::QvmScene* scene)
{
    return DocumentRegistry::instance().getDocumentByScene(scene);
}

QString DocumentService::getSupportedDocumentType(const QString& path) const
{
    const IConverter* converter = DocumentConverter::instance()->getConverterForFile(path);
    // Without a matching converter the name is empty.
    return converter != nullptr ? converter->getName() : QString();
}

bool DocumentService::isDocumentOpen(const QString& path) const
{
    return DocumentRegistry::instance().isDocumentOpen(path);
}

bool DocumentService::isDocumentTypeSupported(const QString& path) const
{
    // A package is opened directly and needs no converter, so it counts as supported on its own.
    return isQvmFile(path) || DocumentConverter::instance()->getConverterForFile(path) != nullptr;
}

bool DocumentService::isConversionRequired(const QString& path) const
{
    return DocumentConverter::isConversionRequired(path);
}

bool DocumentService::isQvmFile(const QString& path) const
{
    return DocumentConverter::isQvmFile(path);
}

QStringList DocumentService::getSupportedDocumentTypeList() const
{
    return DocumentConverter::instance()->getConverterNames();
}

QStringList DocumentService::getSupportedDocumentFilterList() const
{
    return getDocumentFilterList(getSupportedDocumentTypeList());
}

QStringList DocumentService::getDocumentFilterList(QStringList names) const
{
    return DocumentConverter::instance()->getFilterList(names);
}

} // namespace Kvl::Services
