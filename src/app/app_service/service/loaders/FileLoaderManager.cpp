/*
 * Builds the table of built-in loaders and answers lookups by name, by path and for dialog
 * filters. The constructor fills the table through Initialize and Register; the lookups then read
 * it, and the pointers they return stay owned by the table. Since QMap sorts by key, loader names
 * decide both the order of the filters in GetAllFileFilters and which loader wins when several
 * accept a path.
 */
#include "FileLoaderManager.h"

#include "IFileLoader.h"
#include "LoaderJpeg.h"
#include "LoaderMesh.h"
#include "LoaderPhotoScene.h"
#include "LoaderQvp.h"

#include <common_res/String.h>

#include <QObject>

namespace Kvl::Services {

class FileLoaderManagerPrivate {
public:
    ~FileLoaderManagerPrivate() { qDeleteAll(loaders); }

    QMap<QString, IFileLoader*> loaders;
};

FileLoaderManager::FileLoaderManager() : d(std::make_unique<FileLoaderManagerPrivate>())
{
    Initialize();
}

FileLoaderManager::~FileLoaderManager() = default;

void FileLoaderManager::Register(IFileLoader* loader)
{
    // For a new name operator[] adds a null entry, so the delete below does nothing on a first
    // registration.
    IFileLoader*& entry = d->loaders[loader->GetLoaderName()];
    // A second registration under a name replaces the first, which goes.
    delete entry;
    entry = loader;
}

// Running this again replaces the loaders, which leaves pointers handed out earlier dangling.
bool FileLoaderManager::Initialize()
{
    Register(new LoaderQvp);
    Register(new LoaderJpeg);
    Register(new LoaderQvm);
    Register(new LoaderPhotoScene);
    Register(new LoaderOBJ);
    Register(new LoaderPLY);
    Register(new LoaderSTL);
    return true;
}

QMap<QString, IFileLoader*> FileLoaderManager::GetLoaders() const
{
    return d->loaders;
}

IFileLoader* FileLoaderManager::GetLoader(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    return d->loaders.value(name, nullptr);
}

IFileLoader* FileLoaderManager::GetLoaderForFile(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    // The result can be the multi-file LoaderJpeg, whose single-file Load does nothing.
    for (IFileLoader* loader : d->loaders) {
        if (loader->CanLoad(path))
            return loader;
    }
    return nullptr;
}

QStringList FileLoaderManager::GetFileFilters(const QStringList& names, bool withAll) const
{
    QString all;
    QStringList filters;
    for (const QString& name : names) {
        const IFileLoader* loader = GetLoader(name);
        if (!loader)
            continue;
        QStringList patterns;
        for (const QString& extension : loader->GetExtensions())
            patterns.append(QStringLiteral("*.") + extension);
        // Extensions "a" and "b" with the description "Mesh" give the filter "Mesh (*.a *.b)".
        const QString entry = patterns.join(QLatin1Char(' '));
        all += entry;
        if (!entry.isEmpty()) {
            filters.append(loader->GetDescription() + QStringLiteral(" (") + entry + QLatin1Char(')'));
            all += QLatin1Char(' ');
        }
    }
    if (withAll && !all.isEmpty())
        filters.prepend(Kvl::Resource::String::FILE_FORMAT_ALL_SUPPORTED_TEXT.toString() + QLatin1Char('(')
                        + all.trimmed() + QLatin1Char(')'));
    return filters;
}

QStringList FileLoaderManager::GetAllFileFilters() const
{
    return GetFileFilters(d->loaders.keys(), false);
}

} // namespace Kvl::Services
