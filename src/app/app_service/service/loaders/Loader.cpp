/*
 * Gives single-file loaders their name, extension test and a background queue. Load puts a path on
 * the loader's thread, the thread calls RunLoad, and RunLoad calls the virtual LoadFile, so a
 * derived class overrides LoadFile once for direct and queued use. The scene of a queued load
 * reaches listeners through LoadCompleted alone, as the return value is dropped.
 */
#include "Loader.h"

#include "LoaderThread.h"

#include <QFileInfo>

namespace Kvl::Services {

class LoaderPrivate {
public:
    // Runs inside the owner's constructor, so the callback just stores the address and must not
    // use the owner yet.
    LoaderPrivate(Loader* owner, const QString& loaderName, const QStringList& loaderExtensions,
                  const QString& loaderDescription)
        : name(loaderName), description(loaderDescription), extensions(loaderExtensions),
          thread([owner](const QString& path) { owner->RunLoad(path); })
    {}

    QString name;
    QString description;
    QStringList extensions;
    LoaderThread<QString> thread;
};

Loader::Loader(const QString& name, const QString& extension, const QString& description)
    : Loader(name, QStringList{extension}, description)
{}

Loader::Loader(const QString& name, const QStringList& extensions, const QString& description)
    : d_ptr(new LoaderPrivate(this, name, extensions, description))
{}

Loader::~Loader()
{
    // The thread calls back into this object: stop it before the members go.
    d_ptr->thread.Stop();
    delete d_ptr;
}

const QString& Loader::GetDescription() const
{
    return d_func()->description;
}

const QStringList& Loader::GetExtensions() const
{
    return d_func()->extensions;
}

const QString& Loader::GetLoaderName() const
{
    return d_func()->name;
}

bool Loader::HasExtension(const QStringList& extensions, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    // LoaderPhotoScene lists an empty string as its extension; without this test it would match a
    // path that has no suffix.
    if (suffix.isEmpty())
        return false;
    return extensions.contains(suffix, Qt::CaseInsensitive);
}

bool Loader::CanLoad(const QString& path) const
{
    return HasExtension(d_func()->extensions, path);
}

std::shared_ptr<Kvl::Data::ISceneData> Loader::LoadFile(const QString&)
{
    return {};
}

void Loader::Load(const QString& path)
{
    d_func()->thread.Enqueue(path);
}

void Loader::WaitForLoads()
{
    d_func()->thread.wait();
}

void Loader::RunLoad(const QString& path)
{
    RunGuardedLoad(*this, QLatin1Char('\'') + path + QLatin1Char('\''), [&] { LoadFile(path); });
}

} // namespace Kvl::Services
