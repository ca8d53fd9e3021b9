#include "DocumentRegistry.h"

#include "KvlDocument.h"

#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmBorderInfoTool.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/converters/DocumentConverter.h>
#include <app_service/service/converters/IConverter.h>
#include <app_service/service/reporting/AnalyticsLog.h>
#include <app_service/service/reporting/AppServiceLog.h>
#include <common_res/String.h>
#include <common_util/File.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

#include <optional>
#include <tuple>

namespace Kvl::Services {

using Kvl::Data::KvlDocument;
using Mavix::Graphics::QvmScene;
using DocumentPtr = std::shared_ptr<KvlDocument>;

namespace {

enum class EOperation { Load, Write };

// The handlers of the one load or write in flight for a document.
struct PendingOperation {
    EOperation kind = EOperation::Load;
    DocumentCompletionHandler completion;
    DocumentProgressHandler progress;
};

// A write's handlers and its document, once its final report has come.
struct FinishedWrite {
    DocumentPtr document;
    PendingOperation pending;
};

QString CanonicalPath(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

// Enough for any real folder; it only keeps a full one from looping forever.
constexpr int kMaximumNameAttempts = 100000;

// Reserves the first free "<name>-<n>.<suffix>" beside the path by creating it
// empty (never opening an existing file), so that nothing made meanwhile is
// taken over; the conversion then moves the package over its own placeholder.
// Empty when no name can be made.
QString ReserveFreeName(const QString& path)
{
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    for (int n = 1; n < kMaximumNameAttempts; ++n) {
        const QString candidate =
            folder.filePath(QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(n).arg(info.suffix()));
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return candidate;
        if (!file.exists())
            break; // not a name clash: the folder cannot be written
    }
    AppServiceLog(Mavix::Core::eLogWarning, QStringLiteral("No free name beside %1.").arg(path));
    return QString();
}

// Removes a name reserved by ReserveFreeName that no package has replaced.
void RemovePlaceholder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isFile() && info.size() == 0)
        QFile::remove(path);
}

IConfigManager& Config()
{
    return ApplicationService::GetInstance().GetConfigManager();
}

void ReportOpened(const QString& path)
{
    const QFileInfo info(path);
    AnalyticsLog::DocumentOpened(std::make_tuple(info.suffix().toStdWString(), info.exists() ? info.size() : 0, false));
}

bool IsProgress(EOperation kind, Mavix::IO::MeshStatus code)
{
    if (kind == EOperation::Load)
        return code == Mavix::IO::eMeshProgress || code == Mavix::IO::eMeshReadyToShow;
    return code == Mavix::IO::eMeshProgress || code == Mavix::IO::eMeshWriteProgress;
}

// The writer runs two phases (geometry, then textures and thumbnail), each
// from 0 to 1; the one waiting for the save hears one fraction that rises.
float SaveFraction(Mavix::IO::MeshStatus code, float value)
{
    constexpr float kGeometryShare = 0.9f;
    return code == Mavix::IO::eMeshWriteProgress ? kGeometryShare + (1.0f - kGeometryShare) * value
                                                 : kGeometryShare * value;
}

DocumentStatus LoadStatus(Mavix::IO::MeshStatus code)
{
    switch (code) {
    case Mavix::IO::eMeshVersionNotSupported: return VersionNotSupported;
    case Mavix::IO::eMeshUpdateRequired: return UpdateRequired;
    case Mavix::IO::eMeshLoaded: return Loaded;
    case Mavix::IO::eMeshAborted: return LoadAborted;
    case Mavix::IO::eMeshCorrupted: return LoadDamaged;
    default: return LoadFailed;
    }
}

// A model loaded without its boundary loops gets them now, so that every
// later user of the model finds them.
void EnsureBorderInfo(QvmScene* scene, int modelId)
{
    auto* model = dynamic_cast<Mavix::Graphics::QvmModel*>(scene->getModelById(modelId));
    if (model == nullptr || model->borderInfo() == nullptr || model->borderInfo()->IsInitialized())
        return;
    Mavix::Graphics::IToolsController* tools = Mavix::Graphics::GetYgsCtrl()->toolsController();
    Mavix::Graphics::QvmBorderInfoTool* tool = tools->createBorderInfoTool(scene);
    if (tool == nullptr) {
        AppServiceLog(Mavix::Core::eLogWarning,
                      QStringLiteral("No border-information tool: the model's boundary loops stay unknown."));
        return;
    }
    tool->Asyn(false);
    tool->Execute(nullptr);
    tools->releaseTool(tool);
}

} // namespace

class DocumentRegistryPrivate {
public:
    // All members below are guarded by `lock`.
    DocumentConverter* converter = nullptr;
    QMap<QString, DocumentPtr> documents;
    QMap<QString, QString> idsByPath;
    QMap<QvmScene*, QString> idsByScene;
    QMap<QString, PendingOperation> handlers;
    // Documents closed while their write ran: the write goes on (the scene
    // holds what it writes), and its own report answers the caller.
    QMap<QvmScene*, DocumentPtr> closing;
    mutable QReadWriteLock lock;

    // The open document of the scene, or the closed one whose write still runs.
    DocumentPtr writerOf(QvmScene* scene) const
    {
        QReadLocker reading(&lock);
        const QString id = idsByScene.value(scene);
        return id.isEmpty() ? closing.value(scene) : documents.value(id);
    }

    // Ends the write of the scene's document in one step under the lock, so
    // that a close cannot come between: takes its handlers, forgets a closed
    // document, and on success commits the path (indexed only while open: the
    // index may hold the path for a document opened since the close).
    std::optional<FinishedWrite> finishWrite(QvmScene* scene, bool saved)
    {
        QWriteLocker writing(&lock);
        const QString openId = idsByScene.value(scene);
        const DocumentPtr document = openId.isEmpty() ? closing.take(scene) : documents.value(openId);
        if (!document)
            return std::nullopt;
        const auto it = handlers.find(document->getId());
        if (it == handlers.end() || it->kind != EOperation::Write)
            return std::nullopt;
        FinishedWrite finished{document, *it};
        handlers.erase(it);
        if (saved) {
            if (!openId.isEmpty())
                idsByPath.remove(document->getFilePath());
            document->commitFilePath();
            if (!openId.isEmpty())
                idsByPath.insert(document->getFilePath(), openId);
        }
        return finished;
    }

    // The progress handler of the operation of that kind in flight.
    DocumentProgressHandler progressOf(const QString& id, EOperation kind) const
    {
        QReadLocker reading(&lock);
        const auto it = handlers.constFind(id);
        return it != handlers.constEnd() && it->kind == kind ? it->progress : DocumentProgressHandler();
    }

    // Removes and returns the operation in flight, when it is of that kind.
    // Whoever takes it makes the one completion call.
    std::optional<PendingOperation> take(const QString& id, EOperation kind)
    {
        QWriteLocker writing(&lock);
        const auto it = handlers.find(id);
        if (it == handlers.end() || it->kind != kind)
            return std::nullopt;
        PendingOperation pending = *it;
        handlers.erase(it);
        return pending;
    }

    // Stores the operation unless one is in flight; false when one is.
    bool startLocked(const QString& id, const PendingOperation& operation)
    {
        if (handlers.contains(id))
            return false;
        handlers.insert(id, operation);
        return true;
    }
};

DocumentRegistry& DocumentRegistry::instance()
{
    static DocumentRegistry registry;
    return registry;
}

DocumentRegistry::DocumentRegistry() : d(std::make_unique<DocumentRegistryPrivate>()) {}

DocumentRegistry::~DocumentRegistry() = default;

void DocumentRegistry::initialize(DocumentConverter* converter)
{
    QWriteLocker writing(&d->lock);
    d->documents.clear();
    d->idsByPath.clear();
    d->idsByScene.clear();
    d->handlers.clear();
    d->closing.clear();
    d->converter = converter;
}

bool DocumentRegistry::openDocument(const QString& path, const DocumentCompletionHandler& completion,
                                    const DocumentProgressHandler& progress, Mavix::IO::EPackageCheck check)
{
    const QString canonical = CanonicalPath(path);
    if (!canOpen(canonical)) {
        AppServiceLog(Mavix::Core::eLogWarning,
                      QStringLiteral("Cannot open %1: not a readable mesh package.").arg(path));
        // A missing file has no canonical form; its recent entry goes by its absolute path.
        Config().RemoveRecentFile(canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical);
        return false;
    }
    ReportOpened(canonical);

    if (const DocumentPtr open = getDocumentById(getIdByPath(canonical))) {
        bool busy = false;
        {
            QReadLocker reading(&d->lock);
            busy = d->handlers.contains(open->getId());
        }
        if (busy) {
            AppServiceLog(Mavix::Core::eLogWarning,
                          QStringLiteral("%1 is being loaded or written; the open waits for nothing.").arg(canonical));
            return false;
        }
        if (completion)
            completion(open, Loaded);
        return true;
    }

    const auto document = std::make_shared<KvlDocument>(canonical);
    {
        QWriteLocker writing(&d->lock);
        d->documents.insert(document->getId(), document);
        d->idsByPath.insert(canonical, document->getId());
        d->idsByScene.insert(document->getScene(), document->getId());
        d->startLocked(document->getId(), PendingOperation{EOperation::Load, completion, progress});
    }
    AppServiceLog(Mavix::Core::eLogInfo, QStringLiteral("Opening %1.").arg(canonical));
    document->getScene()->loadModel(&DocumentRegistry::onSceneLoadEvent, canonical.toStdWString(), check);
    return true;
}

bool DocumentRegistry::closeDocument(const QString& id)
{
    if (id.isEmpty())
        return false;
    DocumentPtr document;
    std::optional<PendingOperation> pending;
    {
        QWriteLocker writing(&d->lock);
        const auto it = d->documents.find(id);
        if (it == d->documents.end())
            return false;
        document = *it;
        d->idsByScene.remove(document->getScene());
        d->idsByPath.remove(document->getFilePath());
        d->documents.erase(it);
        const auto operation = d->handlers.constFind(id);
        if (operation != d->handlers.constEnd() && operation->kind == EOperation::Write)
            d->closing.insert(document->getScene(), document);
        else if (operation != d->handlers.constEnd())
            pending = d->handlers.take(id);
    }
    // Outside the lock: observers of the scene and of the recent files may
    // call back into the registry.
    QvmScene* scene = document->getScene();
    scene->unloadAllModels();
    for (Mavix::Graphics::SceneItemType type :
         {Mavix::Graphics::eSceneItemManipulator, Mavix::Graphics::eSceneItemDisplayAid,
          Mavix::Graphics::eSceneItemGround, Mavix::Graphics::eSceneItemModel})
        scene->clearScene(type);
    Config().announceFileClosed(document->getFilePath());
    AppServiceLog(Mavix::Core::eLogInfo, QStringLiteral("Closed %1.").arg(document->getFilePath()));

    // A load ends with the unload, and its report no longer finds the
    // document: answer it here, so that its caller is not left waiting. A
    // write answers for itself once the file is written or left as it was.
    if (pending && pending->completion)
        pending->completion(document, LoadAborted);
    return true;
}

bool DocumentRegistry::saveDocument(const QString& id, std::shared_ptr<std::wstring> thumbnail,
                                    const DocumentCompletionHandler& completion,
                                    const DocumentProgressHandler& progress)
{
    const DocumentPtr document = getDocumentById(id);
    if (!document)
        return false;
    return saveAsDocument(id, document->getFilePath(), std::move(thumbnail), completion, progress);
}

bool DocumentRegistry::saveAsDocument(const QString& id, const QString& target, std::shared_ptr<std::wstring> thumbnail,
                                      const DocumentCompletionHandler& completion,
                                      const DocumentProgressHandler& progress)
{
    const DocumentPtr document = getDocumentById(id);
    if (target.isEmpty() || !document)
        return false;
    const QString packagePath =
        DocumentConverter::isQvmFile(target)
            ? target
            : Kvl::Utilities::File::ReplaceFileSuffix(target, Kvl::Resource::String::FILE_EXTENSION_QVM);
    ReportOpened(packagePath);
    {
        QWriteLocker writing(&d->lock);
        const QString holder = d->idsByPath.value(CanonicalPath(packagePath));
        if (!holder.isEmpty() && holder != id) {
            AppServiceLog(Mavix::Core::eLogWarning,
                          QStringLiteral("Cannot save over %1: another open document holds it.").arg(packagePath));
            return false;
        }
        if (!d->startLocked(id, PendingOperation{EOperation::Write, completion, progress})) {
            AppServiceLog(Mavix::Core::eLogWarning,
                          QStringLiteral("Cannot save %1: the document is being loaded or written.").arg(packagePath));
            return false;
        }
    }
    document->setFilePath(packagePath);
    AppServiceLog(Mavix::Core::eLogInfo, QStringLiteral("Saving %1.").arg(packagePath));
    // A refused write still reports once (as a failure) through the callback.
    document->getScene()->writeMainModel(&DocumentRegistry::onSceneWriteEvent, packagePath.toStdWString(),
                                         std::move(thumbnail));
    return true;
}

bool DocumentRegistry::convertDocument(const QString& source, const QString& target,
                                       const DocumentStatusHandler& handler, QString* chosen,
                                       const ConversionProgressHandler& progress)
{
    const QString canonical = CanonicalPath(source);
    if (!canConvert(canonical)) {
        AppServiceLog(Mavix::Core::eLogWarning,
                      QStringLiteral("Cannot convert %1: not a readable file of a convertible format.").arg(source));
        return false;
    }
    ReportOpened(canonical);
    QString package = target;
    DocumentStatusHandler answer = handler;
    bool reservedName = false;
    if (package.isEmpty()) {
        package = Kvl::Utilities::File::ReplaceFileSuffix(canonical, Kvl::Resource::String::FILE_EXTENSION_QVM);
        // The default target is the caller's convenience, not its choice: it
        // may replace the source itself (migration), never another file.
        const QString existing = CanonicalPath(package);
        if (!existing.isEmpty() && existing != canonical) {
            const QString reserved = ReserveFreeName(package);
            AppServiceLog(Mavix::Core::eLogInfo, QStringLiteral("%1 exists already; %2 is converted into %3.")
                                                     .arg(package, canonical, reserved.isEmpty() ? package : reserved));
            if (reserved.isEmpty())
                return false;
            package = reserved;
            reservedName = true;
            answer = [handler, reserved](DocumentStatus status) {
                if (status != Converted)
                    RemovePlaceholder(reserved);
                if (handler)
                    handler(status);
            };
        }
    }
    QReadLocker reading(&d->lock);
    DocumentConverter* converter = d->converter;
    reading.unlock();
    if (converter == nullptr || !converter->convert(canonical, package, answer, progress)) {
        if (reservedName)
            RemovePlaceholder(package);
        return false;
    }
    if (chosen)
        *chosen = package;
    return true;
}

DocumentPtr DocumentRegistry::getDocumentById(const QString& id) const
{
    if (id.isEmpty())
        return DocumentPtr();
    QReadLocker reading(&d->lock);
    return d->documents.value(id);
}

QString DocumentRegistry::getIdByPath(const QString& path) const
{
    const QString canonical = CanonicalPath(path);
    if (canonical.isEmpty())
        return QString();
    QReadLocker reading(&d->lock);
    return d->idsByPath.value(canonical);
}

DocumentPtr DocumentRegistry::getDocumentByScene(QvmScene* scene) const
{
    if (scene == nullptr)
        return DocumentPtr();
    QReadLocker reading(&d->lock);
    const QString id = d->idsByScene.value(scene);
    return id.isEmpty() ? DocumentPtr() : d->documents.value(id);
}

bool DocumentRegistry::isDocumentOpen(const QString& path) const
{
    return !getIdByPath(path).isEmpty();
}

bool DocumentRegistry::canOpen(const QString& canonicalPath) const
{
    if (canonicalPath.isEmpty())
        return false;
    const QFileInfo info(canonicalPath);
    return info.isFile() && info.isReadable() && DocumentConverter::isQvmFile(canonicalPath);
}

bool DocumentRegistry::canConvert(const QString& canonicalPath) const
{
    if (canonicalPath.isEmpty())
        return false;
    const QFileInfo info(canonicalPath);
    if (!info.isFile() || !info.isReadable() || !DocumentConverter::isConversionRequired(canonicalPath))
        return false;
    QReadLocker reading(&d->lock);
    return d->converter != nullptr && d->converter->getConverterForFile(canonicalPath) != nullptr;
}

void DocumentRegistry::onSceneLoadEvent(QvmScene* scene, int modelId, Mavix::IO::MeshStatus code, float value)
{
    DocumentRegistry& registry = instance();
    const DocumentPtr document = registry.getDocumentByScene(scene);
    if (!document)
        return;
    const QString id = document->getId();
    if (IsProgress(EOperation::Load, code)) {
        if (const DocumentProgressHandler progress = registry.d->progressOf(id, EOperation::Load)) {
            const bool ready = code == Mavix::IO::eMeshReadyToShow;
            progress(document, ready ? LoadReady : LoadProgress, ready ? 0.0f : value);
        }
        return;
    }
    // Taken first: a close that took it already has answered the caller.
    const std::optional<PendingOperation> pending = registry.d->take(id, EOperation::Load);
    if (!pending)
        return;
    const DocumentStatus status = LoadStatus(code);
    if (status == Loaded) {
        EnsureBorderInfo(scene, modelId);
        Config().AddRecentFile(document->getFilePath(), false);
    }
    AppServiceLog(status == Loaded ? Mavix::Core::eLogInfo : Mavix::Core::eLogWarning,
                  QStringLiteral("Load of %1 ended: %2 (code %3).")
                      .arg(document->getFilePath(), DocumentStatusName(status))
                      .arg(code));
    if (pending->completion)
        pending->completion(document, status);
}

// The document is the one whose scene writes; with several open documents the
// first one in id order may not be it.
void DocumentRegistry::onSceneWriteEvent(QvmScene* scene, int /*modelId*/, Mavix::IO::MeshStatus code, float value)
{
    DocumentRegistry& registry = instance();
    if (scene == nullptr)
        return;
    if (IsProgress(EOperation::Write, code)) {
        const DocumentPtr document = registry.d->writerOf(scene);
        if (!document)
            return;
        if (const DocumentProgressHandler progress = registry.d->progressOf(document->getId(), EOperation::Write))
            progress(document, SaveProgress, SaveFraction(code, value));
        return;
    }
    const std::optional<FinishedWrite> finished = registry.d->finishWrite(scene, code == Mavix::IO::eMeshSaved);
    if (!finished)
        return;
    const DocumentPtr& document = finished->document;
    DocumentStatus status = Saved;
    if (code == Mavix::IO::eMeshSaved) {
        // Only now is the file known to be saved.
        Config().announceFileSaved(document->getFilePath());
    } else {
        document->discardFilePath();
        status = code == Mavix::IO::eMeshTargetNotWritable ? SaveNotWritable : SaveFailed;
    }
    AppServiceLog(status == Saved ? Mavix::Core::eLogInfo : Mavix::Core::eLogWarning,
                  QStringLiteral("Save of %1 ended: %2 (code %3).")
                      .arg(document->getFilePath(), DocumentStatusName(status))
                      .arg(code));
    if (finished->pending.completion)
        finished->pending.completion(document, status);
}

} // namespace Kvl::Services
