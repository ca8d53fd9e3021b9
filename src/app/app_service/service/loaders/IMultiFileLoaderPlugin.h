#pragma once

#include "IFileLoader.h"

namespace Kvl::Services {

// A loader that turns a set of files into one scene.
class KVL_APP_SERVICE_EXPORT IMultiFileLoaderPlugin : public IFileLoader {
    Q_OBJECT
public:
    using IFileLoader::IFileLoader;

    // A multi-file loader loads sets only: the single-file calls do nothing.
    std::shared_ptr<Kvl::Data::ISceneData> LoadFile(const QString&) override { return {}; }
    void Load(const QString&) override {}

    virtual unsigned GetMinimumFileCount() const = 0;
    virtual unsigned GetMaximumFileCount() const = 0;
    // Loads in the caller's thread and emits LoadCompleted.
    virtual std::shared_ptr<Kvl::Data::ISceneData> LoadFiles(const QStringList& files) = 0;
    // Loads on the loader's own thread; LoadCompleted comes from that thread.
    virtual void LoadFilesAsync(const QStringList& files) = 0;
};

} // namespace Kvl::Services
