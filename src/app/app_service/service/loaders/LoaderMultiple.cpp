/*
 * Gives multi-file loaders their name, extension test, count limits and a background queue.
 * LoadFilesAsync queues a whole set as one item, the loader's thread passes it to RunLoad, and
 * RunLoad calls the virtual LoadFiles, whose scene reaches listeners through LoadCompleted since
 * the return value is dropped. The limits are stored and reported, but not applied to a queued
 * set.
 */
#include "LoaderMultiple.h"

#include "Loader.h"
#include "LoaderThread.h"

namespace Kvl::Services {

class LoaderMultiplePrivate {
public:
    LoaderMultiplePrivate(LoaderMultiple* owner, const QString& loaderName, const QStringList& loaderExtensions,
                          unsigned minimum, unsigned maximum)
        : name(loaderName), extensions(loaderExtensions), minimumCount(minimum), maximumCount(maximum),
          thread([owner](const QStringList& files) { owner->RunLoad(files); })
    {}

    QString name;
    // No constructor sets this, so GetDescription returns an empty string.
    QString description;
    QStringList extensions;
    unsigned minimumCount;
    unsigned maximumCount;
    // Declared last, so it is built after the fields above and destroyed before them.
    LoaderThread<QStringList> thread;
};

LoaderMultiple::LoaderMultiple(const QString& name, const QStringList& extensions)
    : d_ptr(new LoaderMultiplePrivate(this, name, extensions, 4, 250))
{}

LoaderMultiple::LoaderMultiple(const QString& name, const QString& extension, unsigned minimumCount,
                               unsigned maximumCount)
    : d_ptr(new LoaderMultiplePrivate(this, name, QStringList{extension}, minimumCount, maximumCount))
{}

LoaderMultiple::~LoaderMultiple()
{
    // The thread's callback uses this object, so it has to end before the private data and the
    // base go.
    d_ptr->thread.Stop();
    delete d_ptr;
}

const QString& LoaderMultiple::GetDescription() const
{
    return d_func()->description;
}

const QStringList& LoaderMultiple::GetExtensions() const
{
    return d_func()->extensions;
}

const QString& LoaderMultiple::GetLoaderName() const
{
    return d_func()->name;
}

bool LoaderMultiple::CanLoad(const QString& path) const
{
    return Loader::HasExtension(d_func()->extensions, path);
}

unsigned LoaderMultiple::GetMinimumFileCount() const
{
    return d_func()->minimumCount;
}

unsigned LoaderMultiple::GetMaximumFileCount() const
{
    return d_func()->maximumCount;
}

void LoaderMultiple::LoadFilesAsync(const QStringList& files)
{
    d_func()->thread.Enqueue(files);
}

void LoaderMultiple::WaitForLoads()
{
    d_func()->thread.wait();
}

void LoaderMultiple::RunLoad(const QStringList& files)
{
    RunGuardedLoad(*this, QStringLiteral("%1 files").arg(files.size()), [&] { LoadFiles(files); });
}

} // namespace Kvl::Services
