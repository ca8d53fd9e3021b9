#pragma once

// What the photo-to-mesh jobs need of a user's cloud storage: the file behind
// a storage reference, for photos named by reference, and a place for the
// finished package. The storage endpoints' own store implements it;
// FolderJobStorage keeps one plain folder per user.
#include <QString>

#include <string>

namespace Kvl::DevServer {

class IJobStorage {
public:
    virtual ~IJobStorage() = default;

    // The local path of the user's file `fileId`; false with the reason when
    // the user has no such file.
    virtual bool FilePath(const std::string& userId, const std::string& fileId, QString& path,
                          QString& error) const = 0;
    // Adds the file at `sourcePath` as `name` to the user's folder `folderId`
    // (empty: the top folder); the new file's id in `fileId`, or false with the reason.
    virtual bool AddFile(const std::string& userId, const std::string& folderId, const std::string& name,
                         const QString& sourcePath, bool hidden, std::string& fileId, QString& error) = 0;
    // Puts the content of `sourcePath` into the user's existing file `fileId`
    // in one step (a reader sees the old or the new content, never a mix).
    virtual bool ReplaceFile(const std::string& userId, const std::string& fileId, const QString& sourcePath,
                             QString& error) = 0;
    // A finished job's package: its content into the output file and, where
    // the storage has folders, a visible file called `name` beside it, as the
    // client waits for one in the mesh folder.
    virtual bool PublishPackage(const std::string& userId, const std::string& outputFileId, const std::string& name,
                                const QString& sourcePath, QString& error)
    {
        (void)name;
        return ReplaceFile(userId, outputFileId, sourcePath, error);
    }
};

} // namespace Kvl::DevServer
