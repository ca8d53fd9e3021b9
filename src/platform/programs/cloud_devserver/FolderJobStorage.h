#pragma once

// Job storage in plain folders: <root>/<user>/<file id>, the id being the
// file's name there. Folders and hidden files are not modelled; the names
// given to AddFile are kept only as the id's tail, for people looking at it.
#include "IJobStorage.h"

#include <mutex>

namespace Kvl::DevServer {

class FolderJobStorage : public IJobStorage {
public:
    explicit FolderJobStorage(QString root);

    bool FilePath(const std::string& userId, const std::string& fileId, QString& path, QString& error) const override;
    bool AddFile(const std::string& userId, const std::string& folderId, const std::string& name,
                 const QString& sourcePath, bool hidden, std::string& fileId, QString& error) override;
    bool ReplaceFile(const std::string& userId, const std::string& fileId, const QString& sourcePath,
                     QString& error) override;

private:
    QString UserFolder(const std::string& userId) const;

    const QString m_root;
    mutable std::mutex m_mutex;
};

} // namespace Kvl::DevServer
