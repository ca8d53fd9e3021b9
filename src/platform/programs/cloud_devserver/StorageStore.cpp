/*
 * Keeps a tree of folders and files for each user, in memory and in the user's items.json, with
 * file contents as separate blobs under random names. A tree is loaded on first use and changed as
 * a copy, which replaces the one in memory once it is on disk. An upload goes into the user's
 * incoming folder, reserving quota as it grows, and a commit then moves it into files and records
 * it in the tree. One mutex guards the trees and quotas, and the methods ending in Locked expect
 * it to be held.
 */
#include "StorageStore.h"

#include "AccountStore.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <set>

namespace Kvl::DevServer {

namespace {

// The limit is checked against the file's size before reading, so an oversized items.json is
// refused without being loaded into memory.
constexpr qint64 kMaxTreeBytes = 64 * 1024 * 1024;
constexpr size_t kMaxItems = 200000;
// The parent id of top-level items. The root has no entry in the tree, and its letters outside a
// to f keep it from matching a generated id.
constexpr const char* kRoot = "root";

// Two hex digits for each random byte, so RandomId(12) gives 24 characters. A byte of 0xa7 becomes
// "a7": the high half picks the first digit, the low half the second. The digits are the ones
// IsSafeId accepts, so the ids pass when the tree is loaded again.
std::string RandomId(int bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < bytes; ++i) {
        const quint32 value = QRandomGenerator::system()->bounded(256u);
        text += digits[value >> 4];
        text += digits[value & 0x0f];
    }
    return text;
}

int64_t NowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Takes off one pair of single quotes. A lone quote is shorter than a pair and stays as it is,
// while two quotes with nothing between give an empty value.
std::string Unquoted(const std::string& value)
{
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'')
        return value.substr(1, value.size() - 2);
    return value;
}

std::string Lower(const std::string& text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

std::string MimeTypeOf(const std::string& name)
{
    // Matching by extension judges the name alone, so the type is known without opening the
    // content, which lies under a blob name that has no extension.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(name), QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return "application/octet-stream";
    return type.name().toStdString();
}

// The 64-bit numbers go through double because JSON numbers are doubles in Qt. Sizes and
// millisecond times stay exact up to 2^53. TreeLocked reads the same keys back, so a field added
// here has to be added there as well.
QJsonObject ItemToJson(const StorageItem& item)
{
    return QJsonObject{{"id", QString::fromStdString(item.id)},
                       {"parentId", QString::fromStdString(item.parentId)},
                       {"name", QString::fromStdString(item.name)},
                       {"mimeType", QString::fromStdString(item.mimeType)},
                       {"etag", QString::fromStdString(item.etag)},
                       {"createdBy", QString::fromStdString(item.createdBy)},
                       {"modifiedBy", QString::fromStdString(item.modifiedBy)},
                       {"blob", QString::fromStdString(item.blob)},
                       {"createdTime", static_cast<double>(item.createdTime)},
                       {"modifiedTime", static_cast<double>(item.modifiedTime)},
                       {"size", static_cast<double>(item.size)},
                       {"hidden", item.hidden},
                       {"deleted", item.deleted}};
}

// A missing key or a value of another type gives an empty string, and Number gives 0 likewise.
// TreeLocked checks the fields that must not be empty.
std::string Text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().toStdString();
}

int64_t Number(const QJsonObject& object, const char* key)
{
    return static_cast<int64_t>(object.value(QLatin1String(key)).toDouble());
}

// Blob ids become file names under the user's files folder, so an id read from items.json may hold
// nothing but lowercase hex digits: no separator, no dot.
bool IsSafeId(const std::string& id)
{
    return !id.empty() && id.size() <= 64 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

// Reads terms of the form key=value, separated by semicolons, and joins them into one filter. For
// "x-ujx-state=deleted;ext='PDF'" the state becomes eDeleted and the extension "pdf". Empty terms
// are skipped, a repeated key keeps its last value, and an unknown key or value fails the whole
// text with a code in error. After a failure the filter may hold the terms read so far.
bool ParseStorageFilter(const std::string& text, StorageFilter& filter, std::string& error)
{
    filter = StorageFilter();
    if (text.size() > 1024) {
        error = "filter_too_long";
        return false;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string term = text.substr(start, end - start);
        // For the last term end is the text's size, so start passes it and the loop ends.
        start = end + 1;
        if (term.empty())
            continue;
        const size_t equals = term.find('=');
        if (equals == std::string::npos) {
            error = "filter_term_without_value";
            return false;
        }
        const std::string key = term.substr(0, equals);
        const std::string value = Unquoted(term.substr(equals + 1));
        const std::string lower = Lower(value);
        if (key == "x-ujx-state" && (lower == "active" || lower == "deleted" || lower == "any")) {
            filter.state = lower == "active"    ? StorageFilter::EState::eActive
                           : lower == "deleted" ? StorageFilter::EState::eDeleted
                                                : StorageFilter::EState::eAny;
        } else if (key == "x-ujx-visibility" && (lower == "visible" || lower == "hide" || lower == "any")) {
            filter.visibility = lower == "visible" ? StorageFilter::EVisibility::eVisible
                                : lower == "hide"  ? StorageFilter::EVisibility::eHidden
                                                   : StorageFilter::EVisibility::eAny;
        } else if (key == "name" && !value.empty()) {
            // The name keeps its case because List compares it exactly. The extension is stored in
            // lower case, to match the lowered extension List takes from the item.
            filter.name = value;
        } else if (key == "ext" && !value.empty()) {
            filter.extension = lower;
        } else {
            error = "filter_term_unknown";
            return false;
        }
    }
    return true;
}

// One user's items with their byte counts. The items are saved, usage is added up again from their
// sizes on load, and pending starts at 0 because unfinished uploads do not outlive a restart.
struct StorageStore::UserTree {
    std::map<std::string, StorageItem> items; // by id
    int64_t usage = 0;                        // bytes of every stored file, the trash's included
    int64_t pending = 0;                      // bytes reserved by uploads in progress

    const StorageItem* Find(const std::string& id) const
    {
        const auto found = items.find(id);
        return found == items.end() ? nullptr : &found->second;
    }

    // Neither the item nor a folder above it is in the trash.
    bool IsLive(const std::string& id) const
    {
        std::string current = id;
        // Climbs from the item to the root. A parent missing from the tree makes the item not
        // live, and the depth limit stops the climb if a loaded file holds folders that are each
        // other's parents.
        for (size_t depth = 0; current != kRoot; ++depth) {
            const StorageItem* item = Find(current);
            if (!item || item->deleted || depth > items.size())
                return false;
            current = item->parentId;
        }
        return true;
    }

    bool IsLiveFolder(const std::string& id) const
    {
        if (id == kRoot)
            return true;
        const StorageItem* item = Find(id);
        return item && item->IsFolder() && IsLive(id);
    }

    // Trashed items do not hold on to their names, so a new file may take the name of one in the
    // trash. Hidden items do count. An empty except leaves no item out, since stored ids are not
    // empty.
    bool HasSibling(const std::string& parentId, const std::string& name, const std::string& except) const
    {
        for (const auto& entry : items) {
            const StorageItem& item = entry.second;
            if (item.parentId == parentId && item.name == name && !item.deleted && item.id != except)
                return true;
        }
        return false;
    }

    // The item and everything below it.
    std::vector<std::string> Subtree(const std::string& id) const
    {
        std::vector<std::string> found{id};
        // The list grows while it is walked: children are appended and later visited as parents
        // themselves, so parents come before what they hold. Each step scans the whole tree.
        for (size_t next = 0; next < found.size(); ++next) {
            for (const auto& entry : items) {
                if (entry.second.parentId == found[next])
                    found.push_back(entry.first);
            }
        }
        return found;
    }

    // Ids in the trash count as taken too, as those items are still in the map.
    std::string NewId() const
    {
        std::string id;
        do
            id = RandomId(12);
        while (items.count(id));
        return id;
    }
};

// An upload refers to its store and gives its reservation back on destruction, so the store has to
// outlive it. A file that cannot be opened is reported through Result, which BeginUpload checks
// before handing the upload out.
StorageUpload::StorageUpload(StorageStore& store, std::string uid, QString path)
    : m_store(store), m_uid(std::move(uid)), m_path(std::move(path))
{
    m_file = std::fopen(QFile::encodeName(m_path).constData(), "wb");
    if (!m_file)
        m_result = EStorageResult::eWriteFailed;
}

StorageUpload::~StorageUpload()
{
    Drop();
}

// Reserves the quota first and writes afterwards, so the disk does not take bytes the user has no
// room for. The first failure is kept in m_result and refuses later writes, which keeps a file
// with a gap from being committed.
bool StorageUpload::Write(const char* data, size_t length)
{
    if (m_result != EStorageResult::eOk || m_done)
        return false;
    {
        // The lock covers the reservation alone; a slow disk write then does not hold up other
        // requests.
        std::lock_guard<std::mutex> lock(m_store.m_mutex);
        if (!m_store.ReserveLocked(m_uid, static_cast<int64_t>(length))) {
            m_result = EStorageResult::eQuotaExceeded;
            return false;
        }
    }
    // Counted right after the reservation and before the write, so that Drop gives back the full
    // amount even when the write fails or is cut short.
    m_size += static_cast<int64_t>(length);
    if (length > 0 && std::fwrite(data, 1, length, m_file) != length) {
        m_result = EStorageResult::eWriteFailed;
        return false;
    }
    return true;
}

// Closing flushes what is still buffered, so a full disk may show up here first. That is why
// commits close the file before moving it, and treat a failed close as a failed write.
bool StorageUpload::Close()
{
    if (!m_file)
        return false;
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!closed)
        m_result = EStorageResult::eWriteFailed;
    return closed && m_result == EStorageResult::eOk;
}

// Abandons an upload that was not committed: the temporary file goes and its reservation is
// returned. m_done makes a second call harmless and keeps the destructor from touching a committed
// upload. Release takes the store's mutex, which is not recursive, so this must not run while the
// mutex is held.
void StorageUpload::Drop()
{
    // Closed before it is removed, because Windows refuses to delete a file that is open this way.
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    if (!m_done) {
        QFile::remove(m_path);
        m_store.Release(m_uid, m_size);
        m_done = true;
    }
}

StorageStore::StorageStore(int64_t defaultQuota) : m_defaultQuota(defaultQuota) {}

StorageStore::~StorageStore() = default;

// Sets the root folder, without which TreeLocked gives no tree, so this comes before any other use
// of the storage. It empties the incoming folders and therefore must not run while uploads are in
// progress.
bool StorageStore::Open(const QString& dataFolder, QString& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_root = QDir(dataFolder).filePath(QStringLiteral("storage"));
    if (!QDir().mkpath(m_root)) {
        error = QStringLiteral("cannot create the storage folder %1").arg(m_root);
        return false;
    }
    // Uploads cut short by a stop or a crash.
    for (const QString& user : QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir incoming(QDir(m_root).filePath(user + QStringLiteral("/incoming")));
        if (incoming.exists() && !incoming.removeRecursively()) {
            error = QStringLiteral("cannot empty %1").arg(incoming.path());
            return false;
        }
    }
    return true;
}

void StorageStore::SetDefaultQuota(int64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_defaultQuota = bytes;
}

// A user's own quota takes the place of the default. It is held in memory and not written to
// items.json. Lowering it below the present usage removes nothing; it makes ReserveLocked refuse
// further bytes.
void StorageStore::SetQuota(const std::string& uid, int64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quotas[uid] = bytes;
}

QString StorageStore::UserFolder(const std::string& uid) const
{
    return QDir(m_root).filePath(QString::fromStdString(uid));
}

StorageStore::UserTree* StorageStore::TreeLocked(const std::string& uid)
{
    // The uid becomes a folder name below the root, so it has to pass the same check as the names
    // of items.
    if (!IsSafeStorageName(uid) || m_root.isEmpty())
        return nullptr;
    const auto found = m_trees.find(uid);
    if (found != m_trees.end())
        return found->second.get();
    auto tree = std::make_unique<UserTree>();
    QFile file(QDir(UserFolder(uid)).filePath(QStringLiteral("items.json")));
    if (file.exists()) {
        if (file.size() > kMaxTreeBytes || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "storage of %s: items.json cannot be read\n", uid.c_str());
            return nullptr;
        }
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (!document.isObject()) {
            std::fprintf(stderr, "storage of %s: items.json is not a JSON object\n", uid.c_str());
            return nullptr;
        }
        for (const QJsonValue& value : document.object().value(QLatin1String("items")).toArray()) {
            const QJsonObject object = value.toObject();
            StorageItem item{Text(object, "id"),
                             Text(object, "parentId"),
                             Text(object, "name"),
                             Text(object, "mimeType"),
                             Text(object, "etag"),
                             Text(object, "createdBy"),
                             Text(object, "modifiedBy"),
                             Text(object, "blob"),
                             Number(object, "createdTime"),
                             Number(object, "modifiedTime"),
                             Number(object, "size"),
                             object.value("hidden").toBool(),
                             object.value("deleted").toBool()};
            // One bad item refuses the whole tree. Leaving it out would lose it for good, because
            // the next save writes the file anew from memory. Folders are exempt from the blob
            // check, as they have no content.
            if (!IsSafeId(item.id) || !IsSafeStorageName(item.name) || (!item.IsFolder() && !IsSafeId(item.blob))
                || item.size < 0 || tree->items.size() >= kMaxItems) {
                std::fprintf(stderr, "storage of %s: items.json holds an item that cannot be stored\n", uid.c_str());
                return nullptr;
            }
            // Trashed items are added as well, so moving a file to the trash frees no quota.
            tree->usage += item.size;
            tree->items[item.id] = item;
        }
    }
    return m_trees.emplace(uid, std::move(tree)).first->second.get();
}

// Writes the whole tree, whatever the change was. The callers pass a changed copy and install it
// after this succeeds, so a failed save leaves memory and disk agreeing on the old state.
bool StorageStore::SaveLocked(const std::string& uid, const UserTree& tree, QString& error) const
{
    QJsonArray items;
    for (const auto& entry : tree.items)
        items.append(ItemToJson(entry.second));
    const QByteArray bytes = QJsonDocument(QJsonObject{{"items", items}}).toJson(QJsonDocument::Compact);
    if (!QDir().mkpath(UserFolder(uid))) {
        error = QStringLiteral("cannot create %1").arg(UserFolder(uid));
        return false;
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a crash midway
    // leaves the previous items.json whole.
    QSaveFile file(QDir(UserFolder(uid)).filePath(QStringLiteral("items.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return false;
    }
    return true;
}

int64_t StorageStore::Quota(const std::string& uid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_quotas.find(uid);
    return found == m_quotas.end() ? m_defaultQuota : found->second;
}

int64_t StorageStore::Usage(const std::string& uid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const UserTree* tree = TreeLocked(uid);
    return tree ? tree->usage : 0;
}

// Sets bytes aside for an upload so that parallel uploads cannot pass the quota together. With a
// quota of 100, usage of 60 and 30 pending, 10 more bytes fit and 11 are refused. New content for
// an existing file needs room beside the old content, which counts until the commit.
bool StorageStore::ReserveLocked(const std::string& uid, int64_t bytes)
{
    UserTree* tree = TreeLocked(uid);
    if (!tree)
        return false;
    const auto found = m_quotas.find(uid);
    const int64_t quota = found == m_quotas.end() ? m_defaultQuota : found->second;
    // Subtracting from the quota avoids adding a large request to the counts. When usage is
    // already over the quota the room is negative and even an empty write is refused.
    if (bytes > quota - tree->usage - tree->pending)
        return false;
    tree->pending += bytes;
    return true;
}

void StorageStore::Release(const std::string& uid, int64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Held at 0 so that a surplus release cannot turn into extra room.
    if (UserTree* tree = TreeLocked(uid))
        tree->pending = std::max<int64_t>(0, tree->pending - bytes);
}

// Copies the item out under the lock, so the caller's copy is unaffected by later changes. An item
// inside a trashed folder is not found, although its own deleted flag is unset.
EStorageResult StorageStore::Item(const std::string& uid, const std::string& id, StorageItem& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const UserTree* tree = TreeLocked(uid);
    if (!tree || !tree->IsLive(id))
        return EStorageResult::eNotFound;
    out = *tree->Find(id);
    return EStorageResult::eOk;
}

// Gives the direct children that pass all parts of the filter, in the order of their ids. The
// folder itself has to be live, so trashed items are listed from a live parent, and the contents
// of a trashed folder are not listed.
EStorageResult StorageStore::List(const std::string& uid, const std::string& folderId, const StorageFilter& filter,
                                  std::vector<StorageItem>& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    out.clear();
    const UserTree* tree = TreeLocked(uid);
    if (!tree || !tree->IsLiveFolder(folderId))
        return EStorageResult::eNotFound;
    for (const auto& entry : tree->items) {
        const StorageItem& item = entry.second;
        if (item.parentId != folderId)
            continue;
        if ((filter.state == StorageFilter::EState::eActive && item.deleted)
            || (filter.state == StorageFilter::EState::eDeleted && !item.deleted))
            continue;
        if ((filter.visibility == StorageFilter::EVisibility::eVisible && item.hidden)
            || (filter.visibility == StorageFilter::EVisibility::eHidden && !item.hidden))
            continue;
        if (!filter.name.empty() && item.name != filter.name)
            continue;
        if (!filter.extension.empty()) {
            // The extension is what follows the last dot: "Report.TXT" matches ext=txt, "a.tar.gz"
            // matches ext=gz, and a name without a dot matches none.
            const size_t dot = item.name.rfind('.');
            if (dot == std::string::npos || Lower(item.name.substr(dot + 1)) != filter.extension)
                continue;
        }
        out.push_back(item);
    }
    return EStorageResult::eOk;
}

// Blob and size stay unset, as a folder has no content and uses no quota. A full tree is answered
// as an exceeded quota, since the result type has no value for a limit on items.
EStorageResult StorageStore::CreateFolder(const std::string& uid, const std::string& parentId, const std::string& name,
                                          StorageItem& out)
{
    if (!IsSafeStorageName(name))
        return EStorageResult::eBadName;
    std::lock_guard<std::mutex> lock(m_mutex);
    UserTree* tree = TreeLocked(uid);
    if (!tree || !tree->IsLiveFolder(parentId))
        return EStorageResult::eNotFound;
    if (tree->HasSibling(parentId, name, {}))
        return EStorageResult::eConflict;
    if (tree->items.size() >= kMaxItems)
        return EStorageResult::eQuotaExceeded;
    StorageItem item;
    item.id = tree->NewId();
    item.parentId = parentId;
    item.name = name;
    item.etag = RandomId(8);
    item.createdBy = item.modifiedBy = uid;
    item.createdTime = item.modifiedTime = NowMs();
    UserTree changed = *tree;
    changed.items[item.id] = item;
    QString error;
    if (!SaveLocked(uid, changed, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return EStorageResult::eWriteFailed;
    }
    *tree = std::move(changed);
    out = item;
    return EStorageResult::eOk;
}

// Trashing marks the item alone. What lies below keeps its own flag and drops out of sight because
// IsLive checks the parents, so a trashed folder with three files is one entry in the trash.
// Deleting for good takes the whole subtree and also accepts items already in the trash.
EStorageResult StorageStore::Remove(const std::string& uid, const std::string& id, bool toTrash)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    UserTree* tree = TreeLocked(uid);
    // What is in the trash may still be deleted for good.
    if (!tree || id == kRoot || !tree->Find(id) || (toTrash && !tree->IsLive(id)))
        return EStorageResult::eNotFound;
    if (!toTrash)
        return PurgeLocked(uid, *tree, tree->Subtree(id));
    UserTree changed = *tree;
    StorageItem& item = changed.items[id];
    item.deleted = true;
    item.modifiedTime = NowMs();
    item.modifiedBy = uid;
    QString error;
    if (!SaveLocked(uid, changed, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return EStorageResult::eWriteFailed;
    }
    *tree = std::move(changed);
    return EStorageResult::eOk;
}

// Removes the given items and their blobs for good. A template because Remove passes a vector and
// EmptyTrash a set. The ids must cover whole subtrees, or children would be left with a parent
// that no longer exists.
template<class Ids>
EStorageResult StorageStore::PurgeLocked(const std::string& uid, UserTree& tree, const Ids& ids)
{
    UserTree changed = tree;
    std::vector<QString> blobs;
    for (const std::string& id : ids) {
        const StorageItem& item = changed.items[id];
        if (!item.blob.empty())
            blobs.push_back(
                QDir(UserFolder(uid)).filePath(QStringLiteral("files/") + QString::fromStdString(item.blob)));
        // Read before the erase, which ends the life of the item this refers to.
        changed.usage -= item.size;
        changed.items.erase(id);
    }
    QString error;
    if (!SaveLocked(uid, changed, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return EStorageResult::eWriteFailed;
    }
    // The blobs go after the saved tree has stopped naming them. A crash in between leaves stray
    // files, whereas the other order could leave items without content.
    tree = std::move(changed);
    for (const QString& blob : blobs)
        QFile::remove(blob);
    return EStorageResult::eOk;
}

// Changes the name within the same folder. A live sibling of that name is a conflict, or goes to
// the trash when replace is set, where its bytes still count. The item itself is skipped, so
// renaming it to its present name succeeds and gives it a new etag.
EStorageResult StorageStore::Rename(const std::string& uid, const std::string& id, const std::string& name,
                                    bool replace, StorageItem& out)
{
    if (!IsSafeStorageName(name))
        return EStorageResult::eBadName;
    std::lock_guard<std::mutex> lock(m_mutex);
    UserTree* tree = TreeLocked(uid);
    if (!tree || id == kRoot || !tree->IsLive(id))
        return EStorageResult::eNotFound;
    UserTree changed = *tree;
    StorageItem& item = changed.items[id];
    for (auto& entry : changed.items) {
        StorageItem& sibling = entry.second;
        if (sibling.parentId != item.parentId || sibling.name != name || sibling.deleted || sibling.id == id)
            continue;
        // Siblings may already be marked at this point, but in the copy, which is discarded on
        // return.
        if (!replace)
            return EStorageResult::eConflict;
        sibling.deleted = true;
    }
    item.name = name;
    if (!item.IsFolder())
        item.mimeType = MimeTypeOf(name);
    item.etag = RandomId(8);
    item.modifiedTime = NowMs();
    item.modifiedBy = uid;
    QString error;
    if (!SaveLocked(uid, changed, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return EStorageResult::eWriteFailed;
    }
    // The item lies inside the changed tree, so it is copied out before that tree is moved away.
    out = item;
    *tree = std::move(changed);
    return EStorageResult::eOk;
}

// Opens a temporary file for the user, to be filled with Write and handed to CommitNewFile or
// CommitContent. Null means that the tree, the folder or the file is unavailable. Destroying the
// upload without a commit cleans up after it.
std::unique_ptr<StorageUpload> StorageStore::BeginUpload(const std::string& uid)
{
    QString folder;
    {
        // The lock ends with this block, before the upload exists: if its file cannot be opened,
        // its destructor runs on return and takes the mutex itself.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!TreeLocked(uid))
            return nullptr;
        folder = QDir(UserFolder(uid)).filePath(QStringLiteral("incoming"));
    }
    if (!QDir().mkpath(folder))
        return nullptr;
    std::unique_ptr<StorageUpload> upload(
        new StorageUpload(*this, uid, QDir(folder).filePath(QString::fromStdString(RandomId(16)))));
    if (upload->Result() != EStorageResult::eOk)
        return nullptr;
    return upload;
}

// Turns a closed upload into the content of the item, new or existing, in the order move, save,
// delete the old blob. Until the save succeeds the old content and tree stay in place, and on
// failure the upload remains unfinished, so its destructor drops the file and the reservation.
EStorageResult StorageStore::CommitLocked(StorageUpload& upload, UserTree& tree, StorageItem item, StorageItem& out)
{
    const QString files = QDir(UserFolder(upload.m_uid)).filePath(QStringLiteral("files"));
    if (!QDir().mkpath(files))
        return EStorageResult::eWriteFailed;
    // A new name even for an existing file, so the new blob can stand beside the old one until the
    // tree is saved.
    item.blob = RandomId(16);
    item.size = upload.m_size;
    item.etag = RandomId(8);
    item.modifiedTime = NowMs();
    item.modifiedBy = upload.m_uid;
    const QString blobPath = QDir(files).filePath(QString::fromStdString(item.blob));
    // Moved before the save, so that items.json does not name a blob that is not yet in place.
    if (!QFile::rename(upload.m_path, blobPath))
        return EStorageResult::eWriteFailed;
    UserTree changed = tree;
    QString oldBlob;
    const auto previous = changed.items.find(item.id);
    if (previous != changed.items.end()) {
        // Replacing 40 bytes by 70 at a usage of 100 gives 60 here and 130 below, while the 70
        // leave pending.
        changed.usage -= previous->second.size;
        oldBlob = QDir(files).filePath(QString::fromStdString(previous->second.blob));
    }
    changed.items[item.id] = item;
    changed.usage += item.size;
    changed.pending = std::max<int64_t>(0, changed.pending - upload.m_size);
    QString error;
    if (!SaveLocked(upload.m_uid, changed, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        // Moved back to where Drop looks for it; otherwise the blob would stay in files with no
        // item naming it.
        QFile::rename(blobPath, upload.m_path);
        return EStorageResult::eWriteFailed;
    }
    tree = std::move(changed);
    upload.m_done = true;
    if (!oldBlob.isEmpty())
        QFile::remove(oldBlob);
    out = item;
    return EStorageResult::eOk;
}

// The folder and the name are checked here, after the body has arrived, because either may have
// changed during the upload. On a refusal the upload keeps its file and reservation until it is
// destroyed.
EStorageResult StorageStore::CommitNewFile(StorageUpload& upload, const std::string& folderId, const std::string& name,
                                           bool hidden, StorageItem& out)
{
    if (!upload.Close())
        return upload.Result();
    if (!IsSafeStorageName(name))
        return EStorageResult::eBadName;
    std::lock_guard<std::mutex> lock(m_mutex);
    UserTree* tree = TreeLocked(upload.m_uid);
    if (!tree || !tree->IsLiveFolder(folderId))
        return EStorageResult::eNotFound;
    if (tree->HasSibling(folderId, name, {}))
        return EStorageResult::eConflict;
    if (tree->items.size() >= kMaxItems)
        return EStorageResult::eQuotaExceeded;
    StorageItem item;
    item.id = tree->NewId();
    item.parentId = folderId;
    item.name = name;
    item.mimeType = MimeTypeOf(name);
    item.createdBy = upload.m_uid;
    item.createdTime = NowMs();
    item.hidden = hidden;
    return CommitLocked(upload, *tree, item, out);
}

// Passes a copy of the stored item on, so its id, folder, name, type and creation data stay while
// CommitLocked sets the blob, size, etag and modification data.
EStorageResult StorageStore::CommitContent(StorageUpload& upload, const std::string& fileId, StorageItem& out)
{
    if (!upload.Close())
        return upload.Result();
    std::lock_guard<std::mutex> lock(m_mutex);
    UserTree* tree = TreeLocked(upload.m_uid);
    if (!tree || !tree->IsLive(fileId) || tree->Find(fileId)->IsFolder())
        return EStorageResult::eNotFound;
    return CommitLocked(upload, *tree, *tree->Find(fileId), out);
}

// Counts the items marked themselves, not what lies inside a trashed folder, though EmptyTrash
// removes that too.
int64_t StorageStore::TrashCount(const std::string& uid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const UserTree* tree = TreeLocked(uid);
    if (!tree)
        return 0;
    return std::count_if(tree->items.begin(), tree->items.end(),
                         [](const auto& entry) { return entry.second.deleted; });
}

EStorageResult StorageStore::EmptyTrash(const std::string& uid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    UserTree* tree = TreeLocked(uid);
    if (!tree)
        return EStorageResult::eNotFound;
    // A set, because a file trashed before its folder was trashed turns up twice: as an entry of
    // its own and in the folder's subtree. Purging it twice would go wrong on the second lookup,
    // which expects the item to exist.
    std::set<std::string> gone;
    for (const auto& entry : tree->items) {
        if (entry.second.deleted) {
            for (const std::string& id : tree->Subtree(entry.first))
                gone.insert(id);
        }
    }
    return PurgeLocked(uid, *tree, gone);
}

// Stores a local file through the same steps as an upload, so quota and name rules apply. It
// returns the new id, or an empty string with the reason in error if that is given. The mutex is
// not taken here because the calls below lock it themselves. An early return destroys the upload,
// which removes the partial copy.
std::string StorageStore::addFile(const std::string& uid, const std::string& folderId, const std::string& name,
                                  const QString& sourcePath, bool hidden, std::string* error)
{
    const auto fail = [error](const std::string& reason) {
        if (error)
            *error = reason;
        return std::string();
    };
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return fail("cannot read " + sourcePath.toStdString() + ": " + source.errorString().toStdString());
    std::unique_ptr<StorageUpload> upload = BeginUpload(uid);
    if (!upload)
        return fail("the storage of user " + uid + " cannot take a file");
    QByteArray chunk;
    while (!(chunk = source.read(256 * 1024)).isEmpty()) {
        if (!upload->Write(chunk.constData(), static_cast<size_t>(chunk.size())))
            return fail(ResultText(upload->Result()));
    }
    // An empty read means the end or a failure, so the error is checked before a shortened copy
    // could be committed.
    if (source.error() != QFileDevice::NoError)
        return fail("cannot read " + sourcePath.toStdString() + ": " + source.errorString().toStdString());
    StorageItem item;
    const EStorageResult result = CommitNewFile(*upload, folderId, name, hidden, item);
    if (result != EStorageResult::eOk)
        return fail(ResultText(result));
    return item.id;
}

// The path is that of the present blob. A later CommitContent stores the content under another
// name and removes this one. An empty path stands for a folder or an item that is missing or in
// the trash.
QString StorageStore::filePath(const std::string& uid, const std::string& fileId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const UserTree* tree = TreeLocked(uid);
    if (!tree || !tree->IsLive(fileId) || tree->Find(fileId)->IsFolder())
        return {};
    return QDir(UserFolder(uid)).filePath(QStringLiteral("files/") + QString::fromStdString(tree->Find(fileId)->blob));
}

const char* StorageStore::ResultText(EStorageResult result)
{
    switch (result) {
    case EStorageResult::eOk: return "ok";
    case EStorageResult::eNotFound: return "not_found";
    case EStorageResult::eConflict: return "name_conflict";
    case EStorageResult::eBadName: return "name_refused";
    case EStorageResult::eQuotaExceeded: return "quota_exceeded";
    case EStorageResult::eWriteFailed: return "storage_not_written";
    }
    return "unknown";
}

} // namespace Kvl::DevServer
