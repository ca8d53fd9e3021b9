#pragma once

#include "IFileLoaderManager.h"

#include <memory>

namespace Kvl::Services {

class FileLoaderManagerPrivate;

// Owns one instance of each built-in loader. The table is filled at
// construction and only read afterwards, from any thread.
class KVL_APP_SERVICE_EXPORT FileLoaderManager : public IFileLoaderManager {
public:
    FileLoaderManager();
    ~FileLoaderManager() override;
    FileLoaderManager(const FileLoaderManager&) = delete;
    FileLoaderManager& operator=(const FileLoaderManager&) = delete;

    bool Initialize() override;
    QMap<QString, IFileLoader*> GetLoaders() const override;
    IFileLoader* GetLoader(const QString& name) const override;
    IFileLoader* GetLoaderForFile(const QString& path) const override;
    QStringList GetFileFilters(const QStringList& names, bool withAll) const override;

    // Filters of every registered loader, in name order, without the "All" entry.
    QStringList GetAllFileFilters() const;

private:
    void Register(IFileLoader* loader);

    std::unique_ptr<FileLoaderManagerPrivate> d;
};

} // namespace Kvl::Services
