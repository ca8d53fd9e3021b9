#include "Dir.h"

#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace Kvl::Utilities {

namespace {

// Enough for any real use; it only keeps a full folder from looping forever.
constexpr int maxUniqueNameAttempts = 100000;

Qt::CaseSensitivity PathCase()
{
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

bool IsPlainFolderName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// True when path is protected or lies inside it (both canonical).
bool IsSameOrInside(const QString& path, const QString& protectedPath)
{
    if (protectedPath.isEmpty())
        return false;
    if (QString::compare(path, protectedPath, PathCase()) == 0)
        return true;
    const QString prefix = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    return protectedPath.startsWith(prefix, PathCase());
}

bool IsProtectedFolder(const QString& canonicalPath)
{
    return QDir(canonicalPath).isRoot() || IsSameOrInside(canonicalPath, QDir::current().canonicalPath())
           || IsSameOrInside(canonicalPath, QDir::home().canonicalPath());
}

bool RemoveEntry(const QFileInfo& entry)
{
    if (entry.isDir() && !entry.isSymLink())
        return QDir(entry.absoluteFilePath()).removeRecursively();
    return QFile::remove(entry.absoluteFilePath());
}

} // namespace

QString Dir::CombinePaths(const QString& first, const QString& second)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(first).filePath(second)));
}

QString Dir::CombinePaths(const QStringList& parts)
{
    return QDir::toNativeSeparators(QDir::cleanPath(parts.join(QLatin1Char('/'))));
}

QString Dir::CombinePaths(const QString& folder, const QString& name, const QString& extension)
{
    if (extension.isEmpty() || extension.startsWith(QLatin1Char('.')))
        return CombinePaths(folder, name + extension);
    return CombinePaths(folder, name + QLatin1Char('.') + extension);
}

bool Dir::CreateDir(const QString& path)
{
    if (path.isEmpty())
        return false;
    QDir().mkpath(path);
    return QFileInfo(path).isDir();
}

QString Dir::CreateFolderWithUniqueName(const QString& folder, const QString& name)
{
    if (folder.isEmpty() || !IsPlainFolderName(name) || !QFileInfo(folder).isDir())
        return QString();
    const QDir parent(folder);
    for (int attempt = 0; attempt < maxUniqueNameAttempts; ++attempt) {
        const QString candidate = attempt == 0 ? name : QStringLiteral("%1-%2").arg(name).arg(attempt);
        // mkdir fails on an existing entry, so a folder made by someone else
        // between the test and the creation is never taken over.
        if (parent.mkdir(candidate))
            return QDir::cleanPath(parent.absoluteFilePath(candidate));
        if (!QFileInfo::exists(parent.filePath(candidate)))
            break; // not a name clash: the folder cannot be written
    }
    qWarning("Cannot create a folder named \"%s\" in \"%s\"", qUtf8Printable(name), qUtf8Printable(folder));
    return QString();
}

bool Dir::DeleteAllFilesInFolder(const QDir& dir, bool includingSelf)
{
    // Tested first: exists() on an empty path only complains.
    if (dir.path().isEmpty()) {
        qWarning("Refused to delete the contents of a folder without a path");
        return false;
    }
    if (!dir.exists())
        return false;
    const QString target = dir.canonicalPath();
    if (target.isEmpty() || IsProtectedFolder(target)) {
        qWarning("Refused to delete the contents of \"%s\"", qUtf8Printable(dir.absolutePath()));
        return false;
    }
    const QDir folder(target);
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!RemoveEntry(entry))
            return false;
    }
    return !includingSelf || QDir().rmdir(target);
}

} // namespace Kvl::Utilities
