#pragma once

#include "IMultiFileLoaderPlugin.h"

#include <memory>

namespace Kvl::Services {

class LoaderMultiplePrivate;

// Base of the multi-file loaders: name, extensions, file-count limits, the
// extension test and the loader thread.
class KVL_APP_SERVICE_EXPORT LoaderMultiple : public IMultiFileLoaderPlugin {
    Q_OBJECT
public:
    // Minimum 4 and maximum 250 files; no description.
    LoaderMultiple(const QString& name, const QStringList& extensions);
    LoaderMultiple(const QString& name, const QString& extension, unsigned minimumCount, unsigned maximumCount);
    ~LoaderMultiple() override;

    const QString& GetDescription() const override;
    const QStringList& GetExtensions() const override;
    const QString& GetLoaderName() const override;
    bool CanLoad(const QString& path) const override;
    unsigned GetMinimumFileCount() const override;
    unsigned GetMaximumFileCount() const override;
    // Queues the set on the loader thread, which runs LoadFiles with it.
    void LoadFilesAsync(const QStringList& files) override;

    // Blocks until every queued load has run (shutdown and tests).
    void WaitForLoads();

protected:
    LoaderMultiplePrivate* d_func() const { return d_ptr; }

private:
    friend class LoaderMultiplePrivate;
    void RunLoad(const QStringList& files);

    LoaderMultiplePrivate* const d_ptr;
};

} // namespace Kvl::Services
