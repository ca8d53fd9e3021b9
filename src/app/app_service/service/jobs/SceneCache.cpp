/*
 * Stores mesh jobs in an XML index in the data folder, with PNG previews in a folder beside it,
 * and turns the entries back into scene items. An operation on the index reads the whole file into
 * a tree of Element, and one that changes it writes the tree back through a file swap, under the
 * write lock throughout. ParseThumbnail and WriteThumbnail translate between entry and item, and
 * FindThumbnail decides which entry belongs to an item. The items map is a copy in memory that
 * GetItem answers from without touching the disk. Preview images are written, and unused ones
 * purged, on the global thread pool.
 */
#include "SceneCache.h"

#include "MeshCreationTask.h"

#include <app_service/service/scenedata/CachedPhotoSceneData.h>
#include <app_service/service/scenedata/CachedSceneData.h>
#include <app_service/service/scenedata/IRawPhotoData.h>
#include <app_service/service/scenedata/IRawPhotoSceneData.h>
#include <app_service/service/tasks/IUploadFileList.h>
#include <common_util/Dir.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMap>
#include <QPixmap>
#include <QPixmapCache>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QVector>
#include <QWriteLocker>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Kvl::Services {

const QString SceneCache::INDEX_FILE_NAME = QStringLiteral("kelvra_cache");
const QString SceneCache::PREVIEW_FOLDER_NAME = QStringLiteral("Previews");
const QString SceneCache::PREVIEW_SUFFIX = QStringLiteral(".png");
// The format carries no time zone. WriteThumbnail converts to UTC before it formats and
// ParseThumbnail labels the parsed time as UTC, so the two have to change together.
const QString SceneCache::DATE_TIME_FORMAT = QStringLiteral("yyyy-MM-dd'T'hh:mm:ss");

namespace {

// Element and attribute names of the index.
const QString kItems = QStringLiteral("Items");
const QString kVersion = QStringLiteral("Version");
const QString kThumbnails = QStringLiteral("Thumbnails");
const QString kThumbnail = QStringLiteral("Thumbnail");
const QString kId = QStringLiteral("Id");
const QString kModelId = QStringLiteral("ModelId");
const QString kFolderId = QStringLiteral("FolderId");
const QString kMeshFileId = QStringLiteral("MeshFileId");
const QString kMeshFolderId = QStringLiteral("MeshFolderId");
const QString kMeshIsZipped = QStringLiteral("MeshIsZipped");
const QString kName = QStringLiteral("Name");
const QString kStatus = QStringLiteral("Status");
const QString kProgress = QStringLiteral("Progress");
const QString kPreviewPath = QStringLiteral("PreviewPath");
const QString kMeshFileSize = QStringLiteral("MeshFileSize");
const QString kCreationDateTime = QStringLiteral("CreationDateTime");
// Kept beside the mesh task's attributes so that a finished job keeps them too.
const QString kLocalFolder = QStringLiteral("LocalFolder");
const QString kPlaceholderFileId = QStringLiteral("PlaceholderFileId");
const QString kMeshInSubfolder = QStringLiteral("MeshInSubfolder");
const QString kPendingSceneId = QStringLiteral("PendingSceneId");
const QString kMeshTask = QStringLiteral("MeshTask");
const QString kQuality = QStringLiteral("Quality");
const QString kSmartCrop = QStringLiteral("SmartCrop");
const QString kSmartTexture = QStringLiteral("SmartTexture");
const QString kUploadTask = QStringLiteral("UploadTask");
const QString kUploadFile = QStringLiteral("UploadFile");
const QString kFilePath = QStringLiteral("FilePath");
const QString kFileId = QStringLiteral("FileId");
const QString kExisting = QStringLiteral("Existing");
const QString kSelected = QStringLiteral("Selected");
// Only the exact text 1 reads as true. A missing attribute, or a word such as true, reads as
// false.
const QString kTrue = QStringLiteral("1");
const QString kFalse = QStringLiteral("0");
// VersionIsCurrent compares with the number 1 on its own, so a new version has to be set in both
// places.
const QString kCurrentVersion = QStringLiteral("1");

// The index as written is six levels deep: Items, Thumbnails, Thumbnail, MeshTask, UploadTask,
// UploadFile. Eight leaves room for two more.
constexpr int kMaxDepth = 8;

using Parameters = MeshCreationTask::CreationParameters;
using ParametersPtr = Kvl::Data::ISceneData::CreationParametersPtr;

QString Flag(bool value)
{
    return value ? kTrue : kFalse;
}

// One element of the index as read or to be written; text and comments are
// not kept.
struct Element {
    // Tags and attributes that the code does not know are kept in the tree as well, so they
    // survive a rewrite of the index, except in an entry that is itself replaced.
    QString tag;
    QVector<QPair<QString, QString>> attributes;
    QList<Element> children;
    // Why the element cannot be trusted (an over-long attribute), else empty.
    QString damage;

    // A missing attribute and an empty one both give an empty string. The readers count on this:
    // they test for empty, not for presence.
    QString Attribute(const QString& name) const
    {
        for (const auto& attribute : attributes)
            if (attribute.first == name)
                return attribute.second;
        return {};
    }
    // A name already present gets its new value in place, so the order of the attributes stays and
    // no name is added twice; a repeated attribute would make the XML unreadable.
    void SetAttribute(const QString& name, const QString& value)
    {
        for (auto& attribute : attributes) {
            if (attribute.first == name) {
                attribute.second = value;
                return;
            }
        }
        attributes.append({name, value});
    }
    int ChildIndex(const QString& childTag) const
    {
        for (int i = 0; i < children.size(); ++i)
            if (children.at(i).tag == childTag)
                return i;
        return -1;
    }
    // Gives the first child with the tag, or null. The pointer leads into the children list, so it
    // must not be used after that list has been changed.
    Element* Child(const QString& childTag)
    {
        const int index = ChildIndex(childTag);
        return index < 0 ? nullptr : &children[index];
    }
    const Element* Child(const QString& childTag) const
    {
        const int index = ChildIndex(childTag);
        return index < 0 ? nullptr : &children.at(index);
    }
};

// The Thumbnails child is needed even when it is empty: ReadIndex takes an index without it as
// damaged.
Element EmptyIndex()
{
    Element root;
    root.tag = kItems;
    root.SetAttribute(kVersion, kCurrentVersion);
    Element thumbnails;
    thumbnails.tag = kThumbnails;
    root.children.append(thumbnails);
    return root;
}

QString Where(const QXmlStreamReader& reader)
{
    return QStringLiteral("line %1, column %2").arg(reader.lineNumber()).arg(reader.columnNumber());
}

// Reads the whole document into root; iterative, with the depth, element
// and attribute budgets of SceneCache.
bool ParseDocument(const QByteArray& bytes, Element& root, QString& error)
{
    QXmlStreamReader reader(bytes);
    // The path from the root to the innermost open element. The pointers stay valid because a list
    // of children grows only while its owner is the innermost element, when none of its own
    // children is open.
    QList<Element*> open;
    int elements = 0;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // A document type declaration can define entities that expand to far more text than the
        // file holds, past the limit on the file's size, so it ends the parse.
        if (token == QXmlStreamReader::DTD) {
            error = QStringLiteral("a document type declaration is not allowed (%1)").arg(Where(reader));
            return false;
        }
        if (token == QXmlStreamReader::StartElement) {
            if (++elements > SceneCache::MAX_ELEMENTS) {
                error = QStringLiteral("more than %1 elements").arg(SceneCache::MAX_ELEMENTS);
                return false;
            }
            // The root is read with open empty, so the eighth level finds seven open elements and
            // passes, while a ninth finds eight and is refused.
            if (open.size() >= kMaxDepth) {
                error = QStringLiteral("elements nested deeper than %1 (%2)").arg(kMaxDepth).arg(Where(reader));
                return false;
            }
            Element element;
            element.tag = reader.name().toString();
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (attribute.value().size() > SceneCache::MAX_ATTRIBUTE_CHARS) {
                    element.damage = QStringLiteral("attribute %1 is %2 characters long, more than %3 (%4)")
                                         .arg(attribute.name().toString())
                                         .arg(attribute.value().size())
                                         .arg(SceneCache::MAX_ATTRIBUTE_CHARS)
                                         .arg(Where(reader));
                    // Kept as read (the file's budget bounds it) so that a
                    // rewrite of the index does not lose it.
                }
                element.attributes.append({attribute.name().toString(), attribute.value().toString()});
            }
            if (open.isEmpty()) {
                root = element;
                haveRoot = true;
                open.append(&root);
            } else {
                // The element joins the tree before its children are read. They are added through
                // the pointer pushed here, not to the local copy, which would lose them.
                open.last()->children.append(element);
                open.append(&open.last()->children.last());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // The reader reports an end tag only for an element it has opened, and a mismatch is
            // an error instead, so open is not empty here.
            open.removeLast();
        }
    }
    // An error ends the loop just as the end of the document does, so the two are told apart only
    // here. By then root may hold part of a tree, which the caller must not use.
    if (reader.hasError()) {
        error = QStringLiteral("not readable as XML at %1: %2").arg(Where(reader), reader.errorString());
        return false;
    }
    if (!haveRoot) {
        error = QStringLiteral("the file holds no element");
        return false;
    }
    return true;
}

// Calls itself once per level. A tree from ParseDocument is at most kMaxDepth levels deep, which
// bounds the recursion.
void WriteElement(QXmlStreamWriter& writer, const Element& element)
{
    writer.writeStartElement(element.tag);
    for (const auto& attribute : element.attributes)
        writer.writeAttribute(attribute.first, attribute.second);
    for (const Element& child : element.children)
        WriteElement(writer, child);
    writer.writeEndElement();
}

// The id becomes a file name, and it may come from the index file, so only letters, digits,
// braces, underscores, dots and hyphens are accepted, up to 200 of them. An id such as {a1-b2}
// passes; a/b is refused for its slash and a..b for its two dots in a row.
bool IsSafeFileStem(const QString& id)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9{}_.-]{1,200}$"));
    return allowed.match(id).hasMatch() && !id.contains(QStringLiteral(".."));
}

// Writes atomically: a synced temporary file renamed over the target.
bool SaveImageAtomically(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "png");
    if (!writer.write(image)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Looks at the file's size and then at the picture's width and height before it decodes anything,
// because a small PNG can unpack to a very large image. Whatever fails a test gives a null image,
// which the callers take as no preview.
QImage LoadPreview(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > SceneCache::MAX_PREVIEW_BYTES)
        return {};
    QImageReader reader(path, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > SceneCache::MAX_PREVIEW_SIDE || size.height() > SceneCache::MAX_PREVIEW_SIDE)
        return {};
    return reader.read();
}

// A null scene gives false too, since dynamic_cast of a null pointer is null.
bool IsPhotoScene(const Kvl::Data::ISceneData* scene)
{
    return dynamic_cast<const Kvl::Data::IUploadFileList*>(scene)
           || dynamic_cast<const Kvl::Data::IRawPhotoSceneData*>(scene);
}

// The scene's photos as its upload records them; false for a scene without photos.
bool UploadFilesOf(Kvl::Data::ISceneData* scene, QList<Kvl::Data::UploadFile>& files)
{
    if (const auto* list = dynamic_cast<const Kvl::Data::IUploadFileList*>(scene)) {
        files = list->GetUploadFiles();
        return true;
    }
    // Raw photos have no upload record yet, so one is made from the path alone; null photos are
    // left out.
    auto* raw = dynamic_cast<Kvl::Data::IRawPhotoSceneData*>(scene);
    if (!raw)
        return false;
    files.clear();
    for (const auto& photo : raw->GetPhotos()) {
        if (photo)
            files.append({photo->GetFilePath(), QString(), false, true});
    }
    return true;
}

// The index knows four states; any other value is stored as finished.
int StoredStatus(int status)
{
    switch (status) {
    case SceneCache::EStatus_Finished:
    case SceneCache::EStatus_Failed:
    case SceneCache::EStatus_Uploading:
    case SceneCache::EStatus_CloudProcessing: return status;
    default: return SceneCache::EStatus_Finished;
    }
}

// Text that is no number, or a number outside Draft to Best, gives Draft, so the cast cannot
// produce a value beyond the range of the enum.
Parameters::EMeshQuality QualityFrom(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (ok && value >= Parameters::EMeshQuality_Draft && value <= Parameters::EMeshQuality_Best)
        return static_cast<Parameters::EMeshQuality>(value);
    return Parameters::EMeshQuality_Draft;
}

void WriteQuality(Element& element, const Parameters& parameters)
{
    element.SetAttribute(kQuality, QString::number(parameters.quality));
    element.SetAttribute(kSmartCrop, Flag(parameters.smartCrop));
    element.SetAttribute(kSmartTexture, Flag(parameters.smartTexture));
}

void ReadQuality(const Element& element, Parameters& parameters)
{
    parameters.quality = QualityFrom(element.Attribute(kQuality));
    parameters.smartCrop = element.Attribute(kSmartCrop) == kTrue;
    parameters.smartTexture = element.Attribute(kSmartTexture) == kTrue;
}

} // namespace

class SceneCachePrivate {
public:
    explicit SceneCachePrivate(const QString& folder) : dataFolder(folder) {}

    // Damaged is the one answer that makes EnsureIndex move the file aside before it writes a new
    // index.
    enum class Read { Done, Missing, Damaged };

    QString dataFolder;
    // Held for writing across each operation's whole read-modify-write;
    // GetItem reads under it.
    mutable QReadWriteLock lock;
    // Keyed by the item's GetId(). The loading and storing operations fill it; a second item with
    // the same key replaces the first.
    QMap<QString, SceneCacheItem> items;
    // Can hold text although the operation succeeded: EnsureIndex leaves a note here when it has
    // set a damaged index aside.
    QString lastError;
    // One reason for each entry that the latest LoadItems or LoadPendingUploadItems could not
    // read.
    QStringList skipped;

    QString IndexPath() const
    {
        return dataFolder.isEmpty() ? QString() : QDir(dataFolder).absoluteFilePath(SceneCache::INDEX_FILE_NAME);
    }
    QString PreviewFolder() const
    {
        return dataFolder.isEmpty()
                   ? QString()
                   : QDir(dataFolder).absolutePath() + QDir::separator() + SceneCache::PREVIEW_FOLDER_NAME;
    }
    // Empty for an id that cannot safely name a file.
    QString PreviewPath(const QString& id) const
    {
        if (dataFolder.isEmpty() || !IsSafeFileStem(id))
            return {};
        return QDir(PreviewFolder()).absoluteFilePath(id + SceneCache::PREVIEW_SUFFIX);
    }

    // Records the reason and gives false, so that a caller can fail in one return statement. Since
    // it changes lastError, the lock has to be held for writing, which is why even the operations
    // that only read the index take the write lock.
    bool Fail(const QString& why)
    {
        lastError = why;
        return false;
    }

    Read ReadIndex(Element& root)
    {
        const QString path = IndexPath();
        if (path.isEmpty()) {
            Fail(QStringLiteral("the scene cache has no data folder"));
            return Read::Missing;
        }
        QFile file(path);
        if (!file.exists()) {
            Fail(QStringLiteral("the scene cache index %1 does not exist").arg(path));
            return Read::Missing;
        }
        if (file.size() > SceneCache::MAX_INDEX_BYTES) {
            Fail(QStringLiteral("the scene cache index %1 is %2 bytes, more than %3")
                     .arg(path)
                     .arg(file.size())
                     .arg(SceneCache::MAX_INDEX_BYTES));
            return Read::Damaged;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(QStringLiteral("the scene cache index %1 cannot be opened: %2").arg(path, file.errorString()));
            return Read::Missing;
        }
        // One byte more than the limit is asked for. Getting it proves that the file grew after
        // the size check above, while a file of exactly the limit still passes.
        const QByteArray bytes = file.read(SceneCache::MAX_INDEX_BYTES + 1);
        if (bytes.size() > SceneCache::MAX_INDEX_BYTES) {
            Fail(QStringLiteral("the scene cache index %1 grew beyond %2 bytes while read")
                     .arg(path)
                     .arg(SceneCache::MAX_INDEX_BYTES));
            return Read::Damaged;
        }
        QString error;
        if (!ParseDocument(bytes, root, error)) {
            Fail(QStringLiteral("the scene cache index %1 is damaged: %2").arg(path, error));
            return Read::Damaged;
        }
        if (root.tag != kItems || !root.Child(kThumbnails)) {
            Fail(QStringLiteral("the scene cache index %1 is damaged: it has no %2 with %3")
                     .arg(path, kItems, kThumbnails));
            return Read::Damaged;
        }
        return Read::Done;
    }

    // QSaveFile writes to a temporary file that commit puts in place of the index, so a failure
    // before that leaves the old index as it was. The whole text is built in memory first, which
    // lets a single comparison catch a short write.
    bool SaveIndex(const Element& root)
    {
        const QString path = IndexPath();
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return Fail(QStringLiteral("the scene cache index %1 cannot be written: %2").arg(path, file.errorString()));
        QByteArray text;
        QXmlStreamWriter writer(&text);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(1);
        WriteElement(writer, root);
        // The formatter opens with a line break where a declaration would be.
        if (text.startsWith('\n'))
            text.remove(0, 1);
        if (file.write(text) != text.size()) {
            file.cancelWriting();
            return Fail(QStringLiteral("the scene cache index %1 cannot be written: %2").arg(path, file.errorString()));
        }
        if (!file.commit())
            return Fail(QStringLiteral("the scene cache index %1 cannot be written: %2").arg(path, file.errorString()));
        return true;
    }

    // Moves a damaged index aside so that nothing of it is lost.
    QString SetAside()
    {
        const QString path = IndexPath();
        const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
        QString target = path + QStringLiteral(".damaged-") + stamp;
        // A name already taken gets -1, -2 and so on after the time stamp, so an index set aside
        // earlier is not overwritten.
        for (int n = 1; QFile::exists(target); ++n)
            target = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
        return QFile::rename(path, target) ? target : QString();
    }

    // The index as read, or a new empty one (a damaged file is set aside first).
    bool EnsureIndex(Element& root)
    {
        if (dataFolder.isEmpty())
            return Fail(QStringLiteral("the scene cache has no data folder"));
        if (!Kvl::Utilities::Dir::CreateDir(dataFolder) || !Kvl::Utilities::Dir::CreateDir(PreviewFolder()))
            return Fail(QStringLiteral("the scene cache folders cannot be created in %1").arg(dataFolder));
        const Read read = ReadIndex(root);
        if (read == Read::Done)
            return true;
        QString note;
        if (read == Read::Damaged) {
            const QString why = lastError;
            const QString kept = SetAside();
            // Writing a new index now would destroy the only copy of the damaged one, so the
            // operation fails instead and the file stays where it is.
            if (kept.isEmpty())
                return Fail(why + QStringLiteral("; it cannot be set aside, so it is left as it is"));
            note = why + QStringLiteral("; it was set aside as ") + kept;
        }
        root = EmptyIndex();
        if (!SaveIndex(root))
            return false;
        // ReadIndex has left its complaint in lastError. If there was nothing to set aside, note
        // is empty and this erases the complaint; for a damaged index it tells where the old file
        // went, although the result is true.
        lastError = note;
        return true;
    }

    // Reads the index for an operation that does not create one.
    bool ReadExisting(Element& root) { return ReadIndex(root) == Read::Done; }

    // Dereferences the child without a test, so it is only for a root that ReadIndex accepted or
    // EmptyIndex made; both are sure to have it.
    static Element& Thumbnails(Element& root) { return *root.Child(kThumbnails); }

    static bool VersionIsCurrent(const Element& root)
    {
        bool ok = false;
        const int version = root.Attribute(kVersion).toInt(&ok, 10);
        return root.tag == kItems && ok && version == 1;
    }

    // Compares the model ids when both sides have one, and the task ids otherwise. A job stored
    // during its upload has no model id yet, so when its scene later carries model id M, the entry
    // is still found by its task id. Once both sides have model ids, the task ids are not looked
    // at. The first match wins, and -1 means none.
    static int FindThumbnail(const Kvl::Data::ISceneData* scene, const Element& thumbnails)
    {
        if (!scene)
            return -1;
        const QString taskId = scene->GetTaskIndependentId();
        const QString modelId = scene->GetId();
        for (int i = 0; i < thumbnails.children.size(); ++i) {
            const Element& element = thumbnails.children.at(i);
            if (element.tag != kThumbnail)
                continue;
            const QString elementModelId = element.Attribute(kModelId);
            const bool byModel = !elementModelId.isEmpty() && !modelId.isEmpty();
            if (byModel ? elementModelId == modelId : element.Attribute(kId) == taskId)
                return i;
        }
        return -1;
    }

    void StoreItem(const SceneCacheItem& item) { items.insert(item.GetId(), item); }

    // Takes out the entry, the item in memory and the preview file. The picture has to go because
    // WriteThumbnail leaves an existing file alone, so an update would otherwise go on showing the
    // old one. An item without scene finds no entry, which is why sceneData can be dereferenced
    // after the test on index.
    bool RemoveThumbnail(const SceneCacheItem& item, Element& thumbnails)
    {
        const int index = FindThumbnail(item.sceneData.get(), thumbnails);
        if (index < 0)
            return false;
        thumbnails.children.removeAt(index);
        items.remove(item.GetId());
        const QString preview = PreviewPath(item.sceneData->GetTaskIndependentId());
        if (!preview.isEmpty() && QFile::exists(preview))
            QFile::remove(preview);
        return true;
    }

    // Fills meshTask only after all tests have passed, so an answer of false leaves it empty. The
    // photo list is wanted during the upload and while a cloud job stands at progress 0; for a job
    // in the cloud at progress 5 nothing is written.
    bool WriteMeshTaskDetails(const SceneCacheItem& item, Element& meshTask)
    {
        const bool uploading = item.status == SceneCache::EStatus_Uploading;
        const bool startingInCloud = item.status == SceneCache::EStatus_CloudProcessing && item.progress == 0;
        if (!uploading && !startingInCloud)
            return false;
        const ParametersPtr parameters = item.sceneData->GetCreationParams();
        if (!parameters)
            return false;
        QList<Kvl::Data::UploadFile> files;
        if (!UploadFilesOf(item.sceneData.get(), files))
            return false;
        meshTask.tag = kMeshTask;
        WriteQuality(meshTask, *parameters);
        Element uploadTask;
        uploadTask.tag = kUploadTask;
        for (const Kvl::Data::UploadFile& file : files) {
            Element uploadFile;
            uploadFile.tag = kUploadFile;
            uploadFile.SetAttribute(kFilePath, file.filePath);
            uploadFile.SetAttribute(kFileId, file.fileId);
            uploadFile.SetAttribute(kExisting, Flag(file.existing));
            uploadFile.SetAttribute(kSelected, Flag(file.selected));
            uploadTask.children.append(uploadFile);
        }
        meshTask.children.append(uploadTask);
        return true;
    }

    // An empty mesh task would make the entry unreadable, so only a complete
    // one is appended.
    bool WriteMeshTask(const SceneCacheItem& item, Element& thumbnail)
    {
        // The item goes into memory whether or not an upload record follows. WriteThumbnail has no
        // other call that does this, so finished jobs depend on it as well.
        StoreItem(item);
        const bool uploading = item.status == SceneCache::EStatus_Uploading;
        const bool waitingForCloud =
            item.status == SceneCache::EStatus_CloudProcessing && item.sceneData->GetId().isEmpty();
        if (!uploading && !waitingForCloud)
            return false;
        Element meshTask;
        if (!WriteMeshTaskDetails(item, meshTask))
            return false;
        thumbnail.children.append(meshTask);
        return true;
    }

    bool WriteThumbnail(const SceneCacheItem& item, Element& root)
    {
        if (!item.sceneData)
            return false;
        const Kvl::Data::ISceneData& scene = *item.sceneData;
        Element thumbnail;
        thumbnail.tag = kThumbnail;
        const QString preview = PreviewPath(scene.GetTaskIndependentId());
        if (!preview.isEmpty() && !QFile::exists(preview)) {
            Kvl::Utilities::Dir::CreateDir(PreviewFolder());
            if (!item.preview.isNull()) {
                // The deep copy gives the pool task pixels of its own, so the PNG can be encoded
                // after this method has returned and without holding the cache's lock. The entry
                // may therefore reach the disk before its picture does.
                const QImage image = item.preview.copy();
                QThreadPool::globalInstance()->start([image, preview] { SaveImageAtomically(image, preview); });
            }
        }
        thumbnail.SetAttribute(kId, scene.GetTaskIndependentId());
        thumbnail.SetAttribute(kModelId, scene.GetId());
        thumbnail.SetAttribute(kName, item.GetName());
        thumbnail.SetAttribute(kStatus, QString::number(StoredStatus(item.status)));
        thumbnail.SetAttribute(kProgress, QString::number(item.progress));
        thumbnail.SetAttribute(kPreviewPath, preview);
        if (const ParametersPtr parameters = scene.GetCreationParams()) {
            thumbnail.SetAttribute(kFolderId, parameters->folderId);
            thumbnail.SetAttribute(kMeshFileId, parameters->meshFileId);
            thumbnail.SetAttribute(kMeshFolderId, parameters->meshFolderId);
            thumbnail.SetAttribute(kMeshFileSize, QString::number(parameters->meshFileSize));
            thumbnail.SetAttribute(kMeshIsZipped, Flag(parameters->meshIsZipped));
            thumbnail.SetAttribute(kCreationDateTime,
                                   parameters->creationDateTime.toUTC().toString(SceneCache::DATE_TIME_FORMAT));
            thumbnail.SetAttribute(kLocalFolder, parameters->localFolder);
            thumbnail.SetAttribute(kPlaceholderFileId, parameters->placeholderFileId);
            thumbnail.SetAttribute(kPendingSceneId, parameters->pendingSceneId);
            thumbnail.SetAttribute(kMeshInSubfolder, Flag(parameters->meshInSubfolder));
            // The quality is stored in the entry itself too, so it outlives the mesh task that
            // RemoveUploadDetails takes out. ParseThumbnail reads it from here when the entry has
            // no mesh task.
            WriteQuality(thumbnail, *parameters);
        }
        // The result is not looked at, because false is the normal answer for a job past its
        // upload, whose entry is stored without a mesh task.
        WriteMeshTask(item, thumbnail);
        if (root.tag == kItems)
            root.SetAttribute(kVersion, kCurrentVersion);
        Thumbnails(root).children.append(thumbnail);
        return true;
    }

    // Also gives the element's mesh task, when it has one.
    static bool IsUploadComplete(const Element& thumbnail, const Element** meshTaskOut = nullptr)
    {
        // A file counts as done when it is marked existing or has a file id. With three files, one
        // existing, one with an id and one with neither, the answer is false; whether a file is
        // selected plays no part. An entry without a mesh task or without an upload list has
        // nothing to wait for and counts as complete.
        const Element* meshTask = thumbnail.Child(kMeshTask);
        if (meshTaskOut)
            *meshTaskOut = meshTask;
        const Element* uploadTask = meshTask ? meshTask->Child(kUploadTask) : nullptr;
        if (!uploadTask)
            return true;
        for (const Element& file : uploadTask->children) {
            if (file.tag == kUploadFile && file.Attribute(kExisting) != kTrue && file.Attribute(kFileId).isEmpty())
                return false;
        }
        return true;
    }

    // A file that has an id is recorded twice in the scene, as a file of the job and as one
    // already uploaded. A single damaged file element refuses the whole job, since its photo list
    // would no longer be complete.
    static bool ParseMeshTask(const Element& meshTask, CachedPhotoSceneData& scene, QString& why)
    {
        const ParametersPtr parameters = scene.GetCreationParams();
        ReadQuality(meshTask, *parameters);
        const Element* uploadTask = meshTask.Child(kUploadTask);
        if (!uploadTask) {
            why = QStringLiteral("its mesh task has no upload list");
            return false;
        }
        for (const Element& file : uploadTask->children) {
            if (file.tag != kUploadFile)
                continue;
            if (!file.damage.isEmpty()) {
                why = file.damage;
                return false;
            }
            const QString path = file.Attribute(kFilePath);
            const QString fileId = file.Attribute(kFileId);
            scene.AddUploadFile(path, fileId, file.Attribute(kExisting) == kTrue, file.Attribute(kSelected) == kTrue);
            if (!fileId.isEmpty())
                scene.AddUploadedFile(path, fileId);
        }
        return true;
    }

    // Assigns to item only at the end, so a refused entry leaves it as it was and gives the reason
    // in why.
    bool ParseThumbnail(const Element& element, SceneCacheItem& item, QString& why)
    {
        if (element.tag != kThumbnail) {
            why = QStringLiteral("it is a %1, not a %2").arg(element.tag, kThumbnail);
            return false;
        }
        if (!element.damage.isEmpty()) {
            why = element.damage;
            return false;
        }
        const QString id = element.Attribute(kId);
        if (id.isEmpty()) {
            why = QStringLiteral("it has no %1").arg(kId);
            return false;
        }
        const QString modelId = element.Attribute(kModelId);
        bool statusOk = false;
        int status = element.Attribute(kStatus).toInt(&statusOk, 10);
        if (!statusOk)
            status = 0;
        const bool needsModel = status == SceneCache::EStatus_Finished || status == SceneCache::EStatus_Failed
                                || status == SceneCache::EStatus_CloudProcessing;
        if (modelId.isEmpty() && needsModel) {
            why = QStringLiteral("job %1 has no model id in status %2").arg(id).arg(status);
            return false;
        }
        const Element* meshTask = nullptr;
        const bool uploadComplete = IsUploadComplete(element, &meshTask);
        // The photo list matters only while the upload or the cloud scene is outstanding. An entry
        // whose files are all uploaded and which has a model id becomes a plain cached scene, even
        // if its mesh task is still in the index.
        const bool photoScene = meshTask && (!uploadComplete || modelId.isEmpty());
        // Covers a job stored as uploading whose last file got its id before a model id was
        // recorded. With two photos, both with ids, and a stored progress of 60, it is restored as
        // processing in the cloud, and its progress is put back to 0 further down.
        if (meshTask && uploadComplete && modelId.isEmpty())
            status = SceneCache::EStatus_CloudProcessing;

        std::shared_ptr<CachedSceneData> scene;
        std::shared_ptr<CachedPhotoSceneData> photo;
        if (photoScene) {
            // For a photo job, scene and photo are the same object; photo keeps the type that
            // ParseMeshTask needs.
            photo = std::make_shared<CachedPhotoSceneData>();
            scene = photo;
        } else {
            scene = std::make_shared<CachedSceneData>();
        }
        auto parameters = ParametersPtr::create();
        scene->SetTaskIndependentId(id);
        scene->SetId(modelId);
        parameters->name = element.Attribute(kName);
        bool sizeOk = false;
        const qint64 size = element.Attribute(kMeshFileSize).toLongLong(&sizeOk, 10);
        // A negative or unreadable size counts as 0.
        parameters->meshFileSize = sizeOk && size >= 0 ? size : 0;
        // The text is parsed as local time, and setTimeSpec then changes the label without moving
        // the clock: 12:30:00 in the file becomes 12:30:00 UTC. Converting with toUTC instead
        // would shift it by the local offset.
        QDateTime created = QDateTime::fromString(element.Attribute(kCreationDateTime), SceneCache::DATE_TIME_FORMAT);
        if (created.isValid())
            created.setTimeSpec(Qt::UTC);
        parameters->creationDateTime = created;
        parameters->folderId = element.Attribute(kFolderId);
        parameters->meshFileId = element.Attribute(kMeshFileId);
        parameters->meshIsZipped = element.Attribute(kMeshIsZipped) == kTrue;
        parameters->meshFolderId = element.Attribute(kMeshFolderId);
        parameters->localFolder = element.Attribute(kLocalFolder);
        parameters->placeholderFileId = element.Attribute(kPlaceholderFileId);
        parameters->pendingSceneId = element.Attribute(kPendingSceneId);
        parameters->meshInSubfolder = element.Attribute(kMeshInSubfolder) == kTrue;
        ReadQuality(meshTask ? *meshTask : element, *parameters);
        // Has to come before ParseMeshTask, which dereferences the attached parameters and sets
        // the quality in them.
        scene->AttachCreationParams(parameters);
        if (photo && !ParseMeshTask(*meshTask, *photo, why))
            return false;

        // Unreadable progress becomes 0 and a number is held within 0 to 100, so 130 reads as 100.
        // A job with a model id that stood at 100 in the cloud is then restored as finished.
        bool progressOk = false;
        int progress = element.Attribute(kProgress).toInt(&progressOk, 10);
        progress = progressOk ? qBound(0, progress, 100) : 0;
        if (status == SceneCache::EStatus_CloudProcessing) {
            if (modelId.isEmpty())
                progress = 0;
            else if (progress == 100)
                status = SceneCache::EStatus_Finished;
        }
        item.sceneData = scene;
        item.status = status;
        item.progress = progress;
        // The preview is taken from the cache's own folder, never from a path
        // the file names.
        item.preview = LoadPreview(PreviewPath(id));
        CachePreviewOf(item);
        return true;
    }

    // The pixmap is stored under the job's folder id, so an item without one is not cached. On a
    // thread other than the GUI thread the answer is false, but the item keeps its image, and
    // CachePreview can be called for it later from the GUI thread.
    static bool CachePreviewOf(const SceneCacheItem& item)
    {
        if (!item.sceneData || item.preview.isNull())
            return false;
        const ParametersPtr parameters = item.sceneData->GetCreationParams();
        if (!parameters || parameters->folderId.isEmpty())
            return false;
        // Pixmaps exist only on the GUI thread of a GUI application.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())
            || QThread::currentThread() != QCoreApplication::instance()->thread())
            return false;
        return QPixmapCache::insert(parameters->folderId, QPixmap::fromImage(item.preview));
    }

    // The list of files to keep is built here, under the caller's lock, so the pool task works on
    // copies and reads nothing of the cache. It is made from the raw elements, not from parsed
    // items, so an entry that does not read keeps its picture too. An id that PreviewPath refuses
    // adds an empty string, which matches no file.
    void PurgePreviews(const Element& thumbnails)
    {
        QStringList keep;
        for (const Element& element : thumbnails.children)
            keep << PreviewPath(element.Attribute(kId));
        const QString folder = PreviewFolder();
        QThreadPool::globalInstance()->start([keep, folder] {
            const QDir dir(folder);
            const QStringList files = dir.entryList({QStringLiteral("*") + SceneCache::PREVIEW_SUFFIX}, QDir::Files);
            for (const QString& name : files) {
                // The path is put together through QDir as in PreviewPath, because the comparison
                // below is by exact text and another spelling of the same path would get a used
                // picture deleted.
                const QString path = dir.absoluteFilePath(name);
                if (!keep.contains(path, Qt::CaseSensitive))
                    QFile::remove(path);
            }
        });
    }
};

SceneCache::SceneCache() : SceneCache(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)) {}

SceneCache::SceneCache(const QString& dataFolder) : d(std::make_unique<SceneCachePrivate>(dataFolder)) {}

SceneCache::~SceneCache() = default;

// False means that the index itself could not be read, and the list is empty then. An entry that
// does not read is left out with its reason noted, and the load still succeeds with the others.
bool SceneCache::LoadItems(QList<SceneCacheItem>& items)
{
    QWriteLocker locker(&d->lock);
    d->lastError.clear();
    d->skipped.clear();
    items.clear();
    d->items.clear();
    Element root;
    if (!d->ReadExisting(root))
        return false;
    const Element& thumbnails = SceneCachePrivate::Thumbnails(root);
    for (const Element& element : thumbnails.children) {
        SceneCacheItem item;
        QString why;
        if (d->ParseThumbnail(element, item, why))
            items.append(item);
        else
            d->skipped << why;
    }
    // Items from an index of another version are still handed to the caller, but they stay out of
    // memory, so GetItem does not find them.
    if (SceneCachePrivate::VersionIsCurrent(root)) {
        for (const SceneCacheItem& item : qAsConst(items))
            d->StoreItem(item);
    }
    d->PurgePreviews(thumbnails);
    return true;
}

// Replaces only entries that the index already has; unknown items are passed over without an
// error. A replaced entry moves to the end, so from A, B, C an update of A gives B, C, A.
bool SceneCache::UpdateItems(const QList<SceneCacheItem>& items)
{
    QWriteLocker locker(&d->lock);
    d->lastError.clear();
    Element root;
    if (!d->EnsureIndex(root))
        return false;
    for (const SceneCacheItem& item : items) {
        if (d->RemoveThumbnail(item, SceneCachePrivate::Thumbnails(root)))
            d->WriteThumbnail(item, root);
    }
    return d->SaveIndex(root);
}

// An id that the index does not have gives true and leaves item untouched, so the caller has to
// tell from item whether something was found. Only an unreadable index or an entry that does not
// parse gives false.
bool SceneCache::ReadItem(SceneCacheItem& item, const QString& id)
{
    QWriteLocker locker(&d->lock);
    d->lastError.clear();
    Element root;
    if (!d->ReadExisting(root))
        return false;
    for (const Element& element : SceneCachePrivate::Thumbnails(root).children) {
        if (element.Attribute(kId) != id)
            continue;
        SceneCacheItem parsed;
        QString why;
        if (!d->ParseThumbnail(element, parsed, why))
            return d->Fail(QStringLiteral("the scene cache entry %1 does not read: %2").arg(id, why));
        item = parsed;
        return true;
    }
    return true;
}

bool SceneCache::AddItem(const SceneCacheItem& item)
{
    // Done before the lock is taken, as it works on the item and the pixmap cache alone.
    SceneCachePrivate::CachePreviewOf(item);
    QWriteLocker locker(&d->lock);
    d->lastError.clear();
    if (!item.sceneData)
        return d->Fail(QStringLiteral("a scene cache item without scene cannot be stored"));
    Element root;
    if (!d->EnsureIndex(root))
        return false;
    // Dropping the job's old entry first makes a second AddItem a replacement instead of a
    // duplicate. For a new job there is nothing to drop, so the result does not matter.
    d->RemoveThumbnail(item, SceneCachePrivate::Thumbnails(root));
    if (!d->WriteThumbnail(item, root))
        return false;
    return d->SaveIndex(root);
}

bool SceneCache::RemoveItem(const SceneCacheItem& item)
{
    QWriteLocker locker(&d->lock);
    d->lastError.clear();
    Element root;
    // ReadExisting, not EnsureIndex, so that a removal neither creates an index nor moves a
    // damaged one aside.
    if (!d->ReadExisting(root))
        return false;
    if (!d->RemoveThumbnail(item, SceneCachePrivate::Thumbnails(root)))
        return d->Fail(QStringLiteral("the scene cache has no entry for the item"));
    return d->SaveIndex(root);
}

bool SceneCache::CachePreview(const SceneCacheItem& item)
{
    return SceneCachePrivate::CachePreviewOf(item);
}

// True means that the purge was handed to the thread pool; the files may still be there when this
// returns.
bool SceneCache::PurgeUnusedPreviews()
{
    QWriteLocker locker(&d->lock);
    d->lastError.clear();
    Element root;
    if (!d->ReadExisting(root))
        return false;
    d->PurgePreviews(SceneCachePrivate::Thumbnails(root));
    return true;
}

// Gives only the jobs that still have files to upload. The items in memory stay as they were, but
// the list of skipped entries is replaced.
bool SceneCache::LoadPendingUploadItems(QList<SceneCacheItem>& items)
{
    QWriteLocker locker(&d->lock);
    d->lastError.clear();
    d->skipped.clear();
    items.clear();
    Element root;
    if (!d->ReadExisting(root))
        return false;
    for (const Element& element : SceneCachePrivate::Thumbnails(root).children) {
        if (SceneCachePrivate::IsUploadComplete(element))
            continue;
        SceneCacheItem item;
        QString why;
        if (d->ParseThumbnail(element, item, why))
            items.append(item);
        else
            d->skipped << why;
    }
    return true;
}

bool SceneCache::RemoveUploadDetails(const SceneCacheItem& item)
{
    QWriteLocker locker(&d->lock);
    d->lastError.clear();
    if (!item.sceneData)
        return d->Fail(QStringLiteral("a scene cache item without scene has no entry"));
    Element root;
    if (!d->EnsureIndex(root))
        return false;
    Element& thumbnails = SceneCachePrivate::Thumbnails(root);
    const int index = SceneCachePrivate::FindThumbnail(item.sceneData.get(), thumbnails);
    if (index < 0)
        return d->Fail(QStringLiteral("the scene cache has no entry for the item"));
    Element& thumbnail = thumbnails.children[index];
    const int meshTask = thumbnail.ChildIndex(kMeshTask);
    if (meshTask < 0)
        return d->Fail(QStringLiteral("the scene cache entry has no upload record"));
    // Only the mesh task goes; the entry stays with its attributes, among them its own copy of the
    // quality.
    thumbnail.children.removeAt(meshTask);
    // The copy in memory goes too, so GetItem does not find the item until it is stored or loaded
    // again.
    d->items.remove(item.GetId());
    return d->SaveIndex(root);
}

// The paths only choose the photos; the file ids come from the scene, which must have them by the
// time of the call. Given the paths a and b, where the scene knows an id for a alone, a is marked
// and b is passed over without an error.
bool SceneCache::SetUploadedFiles(const SceneCacheItem& item, const QStringList& filePaths)
{
    QWriteLocker locker(&d->lock);
    d->lastError.clear();
    QList<Kvl::Data::UploadFile> files;
    if (!item.sceneData || !IsPhotoScene(item.sceneData.get()) || !UploadFilesOf(item.sceneData.get(), files))
        return d->Fail(QStringLiteral("only a photo job records uploaded files"));
    Element root;
    if (!d->EnsureIndex(root))
        return false;
    Element& thumbnails = SceneCachePrivate::Thumbnails(root);
    int index = SceneCachePrivate::FindThumbnail(item.sceneData.get(), thumbnails);
    if (index < 0) {
        if (!d->WriteThumbnail(item, root))
            return d->Fail(QStringLiteral("the scene cache entry cannot be written"));
        // WriteThumbnail appends, so the entry just made is the last one.
        index = thumbnails.children.size() - 1;
    }
    Element& thumbnail = thumbnails.children[index];
    thumbnail.SetAttribute(kProgress, QString::number(item.progress));
    // An entry without a mesh task gets its photo list now. WriteMeshTask refuses if the item is
    // neither uploading nor waiting for its cloud scene, and then there is no list to mark, so the
    // call fails before anything is saved.
    if (SceneCachePrivate::IsUploadComplete(thumbnail) && !thumbnail.Child(kMeshTask)
        && !d->WriteMeshTask(item, thumbnail))
        return d->Fail(QStringLiteral("the scene cache entry's upload record cannot be written"));
    Element* meshTask = thumbnail.Child(kMeshTask);
    Element* uploadTask = meshTask ? meshTask->Child(kUploadTask) : nullptr;
    if (!uploadTask)
        return d->Fail(QStringLiteral("the scene cache entry has no upload record"));
    for (const QString& path : filePaths) {
        const auto recorded = std::find_if(
            files.cbegin(), files.cend(), [&path](const Kvl::Data::UploadFile& file) { return file.filePath == path; });
        if (recorded == files.cend() || recorded->fileId.isEmpty())
            continue;
        // Goes through the whole list without stopping, so a path that is listed twice gets the id
        // in both places.
        for (Element& file : uploadTask->children) {
            if (file.tag == kUploadFile && file.Attribute(kFilePath) == path)
                file.SetAttribute(kFileId, recorded->fileId);
        }
    }
    d->StoreItem(item);
    return d->SaveIndex(root);
}

// Looks in memory only, so an item can be found here only after this object has loaded or stored
// it.
bool SceneCache::GetItem(const QString& modelId, SceneCacheItem& item)
{
    QReadLocker locker(&d->lock);
    const auto found = d->items.constFind(modelId);
    if (found == d->items.constEnd())
        return false;
    item = found.value();
    return true;
}

// The preview files are not deleted here; with no entry left to keep them, the next purge removes
// them. Without a data folder only the memory is emptied.
void SceneCache::Clear()
{
    QWriteLocker locker(&d->lock);
    d->items.clear();
    if (!d->IndexPath().isEmpty() && Kvl::Utilities::Dir::CreateDir(d->dataFolder))
        d->SaveIndex(EmptyIndex());
}

QString SceneCache::LastError() const
{
    QReadLocker locker(&d->lock);
    return d->lastError;
}

QStringList SceneCache::SkippedEntries() const
{
    QReadLocker locker(&d->lock);
    return d->skipped;
}

// Needs no lock, because the data folder is set in the constructor and does not change afterwards.
QString SceneCache::IndexFilePath() const
{
    return d->IndexPath();
}

QString SceneCache::PreviewFilePath(const QString& id) const
{
    return d->PreviewPath(id);
}

} // namespace Kvl::Services
