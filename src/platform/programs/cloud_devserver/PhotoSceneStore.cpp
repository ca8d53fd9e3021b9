/*
 * Keeps scenes in a map guarded by one mutex and mirrors each of them in a JSON record in its own
 * folder under "jobs". Open comes before any other call, because it sets the root that the paths
 * are built from and fills the map from the records. Create and AddPhoto write the record first
 * and change the map only once that worked, while Remove drops the map entry before touching the
 * disk. Lookups hand out copies, so a caller's scene does not follow later changes.
 */
#include "PhotoSceneStore.h"

#include "AccountStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

namespace Kvl::DevServer {

namespace {

// 4 MiB. A larger record makes LoadScene fail, and Open with it.
constexpr qint64 kMaxRecordBytes = 4 << 20;

// Indexed by the value of ESceneState in both directions, so the order here must follow the enum.
// The texts are also what the records hold: after renaming one, records with the old text no
// longer load.
const char* const kStateTexts[] = {"CREATED", "SENT", "PROCESSING", "DONE", "ERROR", "CANCEL_BY_USER"};

// A missing key or a value that is not a string gives an empty string, so required fields are
// caught by the checks in LoadScene.
std::string Text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().toStdString();
}

// The keys must match those LoadScene reads; a field added on one side only is lost at the next
// start.
QJsonObject ToJson(const PhotoScene& scene)
{
    QJsonArray photos;
    for (const ScenePhoto& photo : scene.photos)
        photos.append(QJsonObject{{"fileId", QString::fromStdString(photo.fileId)},
                                  {"fileName", QString::fromStdString(photo.fileName)}});
    return QJsonObject{{"id", QString::fromStdString(scene.id)},
                       {"userId", QString::fromStdString(scene.userId)},
                       {"clientId", QString::fromStdString(scene.clientId)},
                       {"name", QString::fromStdString(scene.name)},
                       {"scan", scene.scan},
                       {"meshQuality", scene.meshQuality},
                       {"outputLocation", QString::fromStdString(scene.outputLocation)},
                       {"callback", QString::fromStdString(scene.callback)},
                       {"state", QLatin1String(SceneStateText(scene.state))},
                       {"progress", scene.progress},
                       {"errorId", scene.errorId},
                       {"errorText", QString::fromStdString(scene.errorText)},
                       {"created", static_cast<double>(scene.created)},
                       {"photos", photos}};
}

// Matches the exact, case-sensitive text and leaves `state` untouched when nothing fits.
bool StateFromText(const std::string& text, ESceneState& state)
{
    for (size_t i = 0; i < std::size(kStateTexts); ++i) {
        if (text == kStateTexts[i]) {
            state = static_cast<ESceneState>(i);
            return true;
        }
    }
    return false;
}

// Scene ids are made here and name folders: letters, digits and '-' only.
bool IsSceneId(const std::string& id)
{
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

} // namespace

// The value is not range-checked: an enumerator without an entry in kStateTexts would read past
// the array.
const char* SceneStateText(ESceneState state)
{
    return kStateTexts[static_cast<int>(state)];
}

// One unreadable record fails the whole call rather than being skipped, and `error` then names its
// file.
bool PhotoSceneStore::Open(const QString& dataFolder, QString& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_root = QDir(dataFolder).filePath(QStringLiteral("jobs"));
    if (!QDir().mkpath(m_root)) {
        error = QStringLiteral("cannot create the jobs folder %1").arg(m_root);
        return false;
    }
    for (const QString& entry : QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString record = QDir(QDir(m_root).filePath(entry)).filePath(QStringLiteral("scene.json"));
        // A scene whose creation stopped before its record was written is not a scene.
        if (!QFile::exists(record))
            continue;
        if (!LoadScene(record, error))
            return false;
    }
    // No job survives a restart, so a scene recorded as processing would never finish. It becomes
    // an error and is written back at once; queued scenes keep their state and come out of
    // QueuedScenes.
    for (auto& entry : m_scenes) {
        PhotoScene& scene = entry.second;
        if (scene.state != ESceneState::eProcessing)
            continue;
        scene.state = ESceneState::eError;
        scene.errorId = eSceneErrorServerStopped;
        scene.errorText = "the server stopped while the job ran";
        if (!SaveLocked(scene, error))
            return false;
    }
    return true;
}

// Expects the caller to hold m_mutex. The scene is built in a local and enters the map only at the
// end, so a rejected record leaves nothing behind.
bool PhotoSceneStore::LoadScene(const QString& recordPath, QString& error)
{
    QFile file(recordPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRecordBytes) {
        error = QStringLiteral("cannot read %1").arg(recordPath);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    const QJsonObject object = document.object();
    PhotoScene scene;
    scene.id = Text(object, "id");
    scene.userId = Text(object, "userId");
    // Broken JSON gives an empty object, so the texts read above are empty too. The last test also
    // fills scene.state as it checks it.
    if (parseError.error != QJsonParseError::NoError || !IsSceneId(scene.id) || !IsSafeStorageName(scene.userId)
        || !StateFromText(Text(object, "state"), scene.state)) {
        error = QStringLiteral("%1 is not a scene record").arg(recordPath);
        return false;
    }
    scene.clientId = Text(object, "clientId");
    scene.name = Text(object, "name");
    scene.scan = object.value(QLatin1String("scan")).toBool();
    // A record without a whole number here gets 7; the other optional fields fall back to false, 0
    // or empty.
    scene.meshQuality = object.value(QLatin1String("meshQuality")).toInt(7);
    scene.outputLocation = Text(object, "outputLocation");
    scene.callback = Text(object, "callback");
    // A stored 130 becomes 100, and a missing value becomes 0.
    scene.progress = std::clamp(object.value(QLatin1String("progress")).toDouble(), 0.0, 100.0);
    scene.errorId = object.value(QLatin1String("errorId")).toInt();
    scene.errorText = Text(object, "errorText");
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53.
    scene.created = static_cast<int64_t>(object.value(QLatin1String("created")).toDouble());
    for (const QJsonValue& value : object.value(QLatin1String("photos")).toArray()) {
        ScenePhoto photo{Text(value.toObject(), "fileId"), Text(value.toObject(), "fileName")};
        if (!IsSafeStorageName(photo.fileId) || !IsSafeStorageName(photo.fileName)) {
            error = QStringLiteral("%1 names a photo that cannot be stored").arg(recordPath);
            return false;
        }
        scene.photos.push_back(photo);
    }
    m_scenes[scene.id] = scene;
    return true;
}

// Expects m_mutex to be held and must not lock it itself, since std::mutex is not recursive.
bool PhotoSceneStore::SaveLocked(const PhotoScene& scene, QString& error) const
{
    const QString folder = SceneFolder(scene.id);
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    // QSaveFile writes to a temporary file and replaces the record only in commit(), so a failed
    // write keeps the previous record whole.
    QSaveFile file(QDir(folder).filePath(QStringLiteral("scene.json")));
    const QByteArray bytes = QJsonDocument(ToJson(scene)).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

std::vector<std::string> PhotoSceneStore::QueuedScenes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Pointers into the map avoid copying whole scenes, and stay valid because the lock is held
    // until the ids are taken.
    std::vector<const PhotoScene*> queued;
    for (const auto& entry : m_scenes)
        if (entry.second.state == ESceneState::eQueued)
            queued.push_back(&entry.second);
    // Oldest first, with the id deciding ties so that the order is the same on every start: (90,
    // "c"), (100, "b"), (100, "a") come out as c, a, b.
    std::sort(queued.begin(), queued.end(), [](const PhotoScene* a, const PhotoScene* b) {
        return std::tie(a->created, a->id) < std::tie(b->created, b->id);
    });
    std::vector<std::string> ids;
    for (const PhotoScene* scene : queued)
        ids.push_back(scene->id);
    return ids;
}

std::optional<PhotoScene> PhotoSceneStore::Create(PhotoScene scene, QString& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Replaces whatever id the caller passed. Id128 gives 32 lowercase hex digits without braces
    // or dashes, which IsSceneId accepts on loading.
    scene.id = QUuid::createUuid().toString(QUuid::Id128).toStdString();
    if (!SaveLocked(scene, error))
        return std::nullopt;
    m_scenes[scene.id] = scene;
    return scene;
}

std::optional<PhotoScene> PhotoSceneStore::Find(const std::string& sceneId, const std::string& userId) const
{
    // FindAny takes the lock, so it must not be held here. Another user's scene gives the same
    // empty result as an unknown id.
    std::optional<PhotoScene> scene = FindAny(sceneId);
    if (scene && scene->userId != userId)
        return std::nullopt;
    return scene;
}

std::optional<PhotoScene> PhotoSceneStore::FindAny(const std::string& sceneId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_scenes.find(sceneId);
    if (found == m_scenes.end())
        return std::nullopt;
    return found->second;
}

std::vector<PhotoScene> PhotoSceneStore::ScenesOf(const std::string& userId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<PhotoScene> scenes;
    for (const auto& entry : m_scenes)
        if (entry.second.userId == userId)
            scenes.push_back(entry.second);
    std::sort(scenes.begin(), scenes.end(), [](const PhotoScene& a, const PhotoScene& b) {
        return std::tie(a.created, a.id) < std::tie(b.created, b.id);
    });
    return scenes;
}

bool PhotoSceneStore::AddPhoto(const std::string& sceneId, const std::string& fileName, const QString& sourcePath,
                               bool move, QString& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_scenes.find(sceneId);
    if (found == m_scenes.end()) {
        error = QStringLiteral("no such scene");
        return false;
    }
    // Work on a copy, so that a failure below leaves the scene in the map as it was.
    PhotoScene changed = found->second;
    // The engine tells photos by their suffix; the rest of the name is the store's.
    const QString suffix = QFileInfo(QString::fromStdString(fileName)).suffix().toLower().left(8);
    // The number is the count of photos before this one: with two stored, "IMG.JPG" becomes
    // "2.jpg", and a name without a suffix becomes "2.". The uploaded name is kept only in the
    // record.
    ScenePhoto photo{QStringLiteral("%1.%2").arg(changed.photos.size()).arg(suffix).toStdString(), fileName};
    const QString folder = QDir(SceneFolder(sceneId)).filePath(QStringLiteral("photos"));
    const QString target = QDir(folder).filePath(QString::fromStdString(photo.fileId));
    // Neither rename nor copy overwrites an existing file, so a leftover from an add that was cut
    // short would block this number.
    QFile::remove(target);
    if (!QDir().mkpath(folder) || !(move ? QFile::rename(sourcePath, target) : QFile::copy(sourcePath, target))) {
        error = QStringLiteral("cannot keep the photo %1").arg(QString::fromStdString(fileName));
        return false;
    }
    changed.photos.push_back(photo);
    if (!SaveLocked(changed, error)) {
        // The count did not grow, so the next photo takes this same number.
        QFile::remove(target);
        return false;
    }
    found->second = changed;
    return true;
}

// Erasing first also proves the id belongs to a known scene before it is turned into a folder to
// delete. If the deletion then fails, the scene is already gone from the map and a second call
// answers "no such scene".
bool PhotoSceneStore::Remove(const std::string& sceneId, QString& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_scenes.erase(sceneId) == 0) {
        error = QStringLiteral("no such scene");
        return false;
    }
    // The record goes first, so that a removal cut short leaves no scene behind.
    const QString folder = SceneFolder(sceneId);
    QFile::remove(QDir(folder).filePath(QStringLiteral("scene.json")));
    if (!QDir(folder).removeRecursively()) {
        error = QStringLiteral("cannot remove %1").arg(folder);
        return false;
    }
    return true;
}

// Only builds the path: it neither creates the folder nor checks that the scene exists. It takes
// no lock, which lets methods already holding m_mutex call it.
QString PhotoSceneStore::SceneFolder(const std::string& sceneId) const
{
    return QDir(m_root).filePath(QString::fromStdString(sceneId));
}

QString PhotoSceneStore::PhotoFolder(const std::string& sceneId) const
{
    return QDir(SceneFolder(sceneId)).filePath(QStringLiteral("photos"));
}

QString PhotoSceneStore::WorkFolder(const std::string& sceneId) const
{
    return QDir(SceneFolder(sceneId)).filePath(QStringLiteral("work"));
}

// Lies inside the scene's folder, as photos and work files do, so Remove deletes it along with
// them.
QString PhotoSceneStore::PackagePath(const std::string& sceneId) const
{
    return QDir(SceneFolder(sceneId)).filePath(QStringLiteral("result.qvm"));
}

// Counts waiting scenes only; one being processed is not included.
size_t PhotoSceneStore::CountInQueue() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<size_t>(std::count_if(m_scenes.begin(), m_scenes.end(), [](const auto& entry) {
        return entry.second.state == ESceneState::eQueued;
    }));
}

} // namespace Kvl::DevServer
