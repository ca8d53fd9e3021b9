#pragma once

// Every user's cloud storage on disk, under <data>/storage/<uid>/: the item
// tree in items.json (rewritten atomically after each change, and the change
// undone in memory when the write fails), file contents in files/, uploads in
// progress in incoming/ until they are committed. A partial upload never
// becomes a file: the incoming folder is emptied when the store opens, and an
// upload that is not committed removes its bytes when it ends.
#include <QString>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Kvl::DevServer {

struct StorageItem {
    std::string id;
    std::string parentId; // "root" at the top level
    std::string name;
    std::string mimeType; // empty for folders
    std::string etag;
    std::string createdBy;
    std::string modifiedBy;
    std::string blob; // the file's name under files/, empty for folders
    int64_t createdTime = 0;
    int64_t modifiedTime = 0;
    int64_t size = 0;
    bool hidden = false;
    bool deleted = false; // in the trash; what lies below it goes with it

    bool IsFolder() const { return mimeType.empty(); }
};

enum class EStorageResult { eOk, eNotFound, eConflict, eBadName, eQuotaExceeded, eWriteFailed };

// What a listing shows. By default: items in the folder that are neither in
// the trash nor hidden.
struct StorageFilter {
    enum class EState { eActive, eDeleted, eAny } state = EState::eActive;
    enum class EVisibility { eVisible, eHidden, eAny } visibility = EVisibility::eVisible;
    std::string name;      // exact, when not empty
    std::string extension; // suffix after the last '.', case-insensitive, when not empty
};

// Reads "key=value[;key=value]" with the keys x-ujx-state (Active, Deleted,
// any), x-ujx-visibility (visible, hide, any), name and ext; values may be in
// single quotes. False with the reason for anything else.
bool ParseStorageFilter(const std::string& text, StorageFilter& filter, std::string& error);

class StorageStore;

// Bytes of one file on their way in. Quota is reserved as they arrive; when
// the object ends without Commit…, the bytes and the reservation are dropped.
class StorageUpload {
public:
    ~StorageUpload();
    StorageUpload(const StorageUpload&) = delete;
    StorageUpload& operator=(const StorageUpload&) = delete;

    // False once the quota is exceeded or the disk refuses; Result() says which.
    bool Write(const char* data, size_t length);
    int64_t Size() const { return m_size; }
    EStorageResult Result() const { return m_result; }

private:
    friend class StorageStore;
    StorageUpload(StorageStore& store, std::string uid, QString path);
    bool Close();
    void Drop();

    StorageStore& m_store;
    const std::string m_uid;
    const QString m_path;
    std::FILE* m_file = nullptr;
    int64_t m_size = 0;
    EStorageResult m_result = EStorageResult::eOk;
    bool m_done = false;
};

class StorageStore {
public:
    explicit StorageStore(int64_t defaultQuota = int64_t(10) << 30);
    ~StorageStore();

    // Creates <dataFolder>/storage and empties what earlier runs left in
    // incoming/ folders. False with the reason in `error`.
    bool Open(const QString& dataFolder, QString& error);
    void SetDefaultQuota(int64_t bytes);
    void SetQuota(const std::string& uid, int64_t bytes);

    // Every call checks that `uid` owns the ids it is given: another user's id
    // is eNotFound, as is an id that is in the trash or below a folder that is.
    EStorageResult Item(const std::string& uid, const std::string& id, StorageItem& out);
    EStorageResult List(const std::string& uid, const std::string& folderId, const StorageFilter& filter,
                        std::vector<StorageItem>& out);
    EStorageResult CreateFolder(const std::string& uid, const std::string& parentId, const std::string& name,
                                StorageItem& out);
    // To the trash, or for good with everything below it (also from the trash).
    EStorageResult Remove(const std::string& uid, const std::string& id, bool toTrash);
    // `replace`: a sibling of the new name goes to the trash; otherwise it is eConflict.
    EStorageResult Rename(const std::string& uid, const std::string& id, const std::string& name, bool replace,
                          StorageItem& out);

    // Null when the user's incoming folder cannot take a file.
    std::unique_ptr<StorageUpload> BeginUpload(const std::string& uid);
    EStorageResult CommitNewFile(StorageUpload& upload, const std::string& folderId, const std::string& name,
                                 bool hidden, StorageItem& out);
    EStorageResult CommitContent(StorageUpload& upload, const std::string& fileId, StorageItem& out);

    int64_t Quota(const std::string& uid);
    int64_t Usage(const std::string& uid);
    int64_t TrashCount(const std::string& uid);
    EStorageResult EmptyTrash(const std::string& uid);

    // For other route files: adds a finished local file (copied) into a folder
    // of the user; the new id, or empty with the reason in `error`.
    std::string addFile(const std::string& uid, const std::string& folderId, const std::string& name,
                        const QString& sourcePath, bool hidden, std::string* error = nullptr);
    // The local path of a stored file's content, or empty when the user has no such file.
    QString filePath(const std::string& uid, const std::string& fileId);

    static const char* ResultText(EStorageResult result);

private:
    friend class StorageUpload;
    struct UserTree;

    UserTree* TreeLocked(const std::string& uid);
    bool SaveLocked(const std::string& uid, const UserTree& tree, QString& error) const;
    // Drops the items for good from a copy of the tree, saves it in the tree's
    // place and only then removes their contents, so that a failed save keeps
    // every file.
    template<class Ids>
    EStorageResult PurgeLocked(const std::string& uid, UserTree& tree, const Ids& ids);
    bool ReserveLocked(const std::string& uid, int64_t bytes);
    void Release(const std::string& uid, int64_t bytes);
    QString UserFolder(const std::string& uid) const;
    EStorageResult CommitLocked(StorageUpload& upload, UserTree& tree, StorageItem item, StorageItem& out);

    std::mutex m_mutex;
    QString m_root; // <data>/storage
    int64_t m_defaultQuota;
    std::map<std::string, int64_t> m_quotas;
    std::map<std::string, std::unique_ptr<UserTree>> m_trees;
};

} // namespace Kvl::DevServer
