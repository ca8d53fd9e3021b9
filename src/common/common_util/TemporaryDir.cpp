#include "TemporaryDir.h"

#include "Dir.h"

#include <QtDebug>

namespace Kvl::Utilities {

class TemporaryDirPrivate {
public:
    QString createdPath; // empty when nothing was created
    bool autoRemove = true;
};

TemporaryDir::TemporaryDir(const QString& base, const QString& name) : d(std::make_unique<TemporaryDirPrivate>())
{
    d->createdPath = Dir::CreateFolderWithUniqueName(base, name);
    setPath(d->createdPath);
}

TemporaryDir::~TemporaryDir()
{
    if (d->createdPath.isEmpty() || !d->autoRemove)
        return;
    if (!QDir(d->createdPath).removeRecursively())
        qWarning("Cannot delete the temporary folder \"%s\"", qUtf8Printable(d->createdPath));
}

bool TemporaryDir::IsValid() const
{
    return !d->createdPath.isEmpty();
}

void TemporaryDir::AutoRemove(bool enabled)
{
    d->autoRemove = enabled;
}

bool TemporaryDir::IsAutoRemove() const
{
    return d->autoRemove;
}

QStringList TemporaryDir::Files(const QStringList& filters, bool fullPaths) const
{
    if (!IsValid())
        return {};
    const QDir folder(d->createdPath);
    const QStringList names = folder.entryList(filters, QDir::Files, QDir::Name);
    if (!fullPaths)
        return names;
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths << folder.absoluteFilePath(name);
    return paths;
}

} // namespace Kvl::Utilities
