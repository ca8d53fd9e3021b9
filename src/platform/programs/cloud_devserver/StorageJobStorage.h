#pragma once

// The photo-to-mesh jobs' view of the storage endpoints' own store, so that a
// photo uploaded through the storage API can be named by reference and the
// package lands in the user's file there. A file the store does not know is
// looked for in the plain job-storage folders, which tests fill directly.
#include "FolderJobStorage.h"
#include "IJobStorage.h"

namespace Kvl::DevServer {

class StorageStore;

class StorageJobStorage : public IJobStorage {
public:
    StorageJobStorage(StorageStore& store, QString folderRoot);

    bool FilePath(const std::string& userId, const std::string& fileId, QString& path, QString& error) const override;
    bool AddFile(const std::string& userId, const std::string& folderId, const std::string& name,
                 const QString& sourcePath, bool hidden, std::string& fileId, QString& error) override;
    bool ReplaceFile(const std::string& userId, const std::string& fileId, const QString& sourcePath,
                     QString& error) override;
    bool PublishPackage(const std::string& userId, const std::string& outputFileId, const std::string& name,
                        const QString& sourcePath, QString& error) override;

private:
    StorageStore& m_store;
    FolderJobStorage m_folders;
};

} // namespace Kvl::DevServer
