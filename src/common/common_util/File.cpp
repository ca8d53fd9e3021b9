#include "File.h"

#include <QDir>
#include <QFileInfo>

namespace Kvl::Utilities {

namespace {

QString WithoutLeadingDot(const QString& extension)
{
    return extension.startsWith(QLatin1Char('.')) ? extension.mid(1) : extension;
}

// Index where the file name begins; both separators count, since paths may
// come from either platform.
int FileNameStart(const QString& path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const int backslash = path.lastIndexOf(QLatin1Char('\\'));
    return qMax(slash, backslash) + 1;
}

QString WithExtension(const QString& stem, const QString& extension)
{
    return extension.isEmpty() ? stem : stem + QLatin1Char('.') + extension;
}

} // namespace

QString File::ReplaceFileSuffix(const QString& path, const QString& suffix)
{
    const QFileInfo info(path);
    const QString name = WithExtension(info.completeBaseName(), WithoutLeadingDot(suffix));
    // Same notion of "has a folder" as QFileInfo's on this platform.
    if (!QDir::fromNativeSeparators(path).contains(QLatin1Char('/')))
        return name;
    const QString folder = info.path();
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString File::SetFileExt(const QString& path, const QString& extension)
{
    const int nameStart = FileNameStart(path);
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > nameStart;
    const QString stem = hasExtension ? path.left(dot) : path;
    return WithExtension(stem, WithoutLeadingDot(extension));
}

qint64 File::GetTotalBytes(const QStringList& paths)
{
    qint64 total = 0;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isFile())
            total += info.size();
    }
    return total;
}

} // namespace Kvl::Utilities
