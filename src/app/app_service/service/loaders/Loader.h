#pragma once

#include "IFileLoader.h"

#include <memory>

namespace Kvl::Services {

class LoaderPrivate;

// Base of the single-file loaders: name, extensions and description, the
// extension test, and the loader thread.
class KVL_APP_SERVICE_EXPORT Loader : public IFileLoader {
    Q_OBJECT
public:
    Loader(const QString& name, const QString& extension, const QString& description);
    Loader(const QString& name, const QStringList& extensions, const QString& description);
    ~Loader() override;

    const QString& GetDescription() const override;
    const QStringList& GetExtensions() const override;
    const QString& GetLoaderName() const override;
    bool CanLoad(const QString& path) const override;
    // The base loads nothing: it returns an empty scene and emits nothing.
    std::shared_ptr<Kvl::Data::ISceneData> LoadFile(const QString& path) override;
    void Load(const QString& path) override;

    // Blocks until every queued load has run (shutdown and tests).
    void WaitForLoads();

    // True when the file's suffix is one of the extensions, whole and without
    // regard to case; a path without a suffix matches nothing.
    static bool HasExtension(const QStringList& extensions, const QString& path);

protected:
    // Runs one load on the loader thread; failures, exceptions included, end
    // as LoadCompleted(eLoadFailed) and never escape the thread.
    void RunLoad(const QString& path);

    LoaderPrivate* d_func() const { return d_ptr; }

private:
    friend class LoaderPrivate;
    LoaderPrivate* const d_ptr;
};

} // namespace Kvl::Services
