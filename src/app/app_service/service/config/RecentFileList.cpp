/*
 * Keeps a most-recent-first file list whose only copy is in the per-user settings; nothing is
 * cached between calls. A change reads the list, edits it in memory and rewrites it under one
 * mutex, and the boolean result tells whether a rewrite was made. Paths passed in are normalized
 * before they are compared or stored, so different spellings of one location meet in one entry.
 */
#include "RecentFileList.h"

#include "UserSettings.h"

#include <common_util/ConfigKeys.h>

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>

#include <algorithm>

namespace Kvl::Services {

namespace {

const QString kPathKey = QStringLiteral("path");
const QString kNewKey = QStringLiteral("new");

QString EntryGroup(int index)
{
    // Indexes count from 0 but the stored groups from 1: index 0 is "File1".
    return QStringLiteral("File%1").arg(index + 1);
}

// Compares spelling only, so callers normalize their path first.
bool SamePath(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

MRUFile ReadEntry(QSettings& settings, int index)
{
    settings.beginGroup(EntryGroup(index));
    MRUFile file{settings.value(kPathKey).toString(), settings.value(kNewKey, false).toBool()};
    settings.endGroup();
    // Without a path the entry becomes a default MRUFile, so a leftover "new" flag is not passed
    // on.
    return file.path.isEmpty() ? MRUFile() : file;
}

} // namespace

RecentFileList::RecentFileList(int maxCount) : m_maxCount(std::max(0, maxCount)) {}

bool RecentFileList::Add(const QString& path, bool isNew)
{
    const QString normalized = NormalizedPath(path);
    if (normalized.isEmpty())
        return false;
    // Held from the read to the write so that no other change slips in between. ReadLocked and
    // WriteLocked rely on it and do not lock themselves, since a QMutex is not recursive by
    // default.
    QMutexLocker lock(&m_mutex);
    QList<MRUFile> files = ReadLocked();
    // A path already in front needs a rewrite only when its flag changes.
    if (!files.isEmpty() && SamePath(files.front().path, normalized)) {
        if (files.front().isNew == isNew)
            return false;
        files.front().isNew = isNew;
    } else {
        // Removing before prepending moves a known path instead of listing it twice: adding C to
        // A, B, C gives C, A, B.
        files.erase(std::remove_if(files.begin(), files.end(),
                                   [&](const MRUFile& file) { return SamePath(file.path, normalized); }),
                    files.end());
        files.prepend(MRUFile{normalized, isNew});
    }
    WriteLocked(files);
    return true;
}

bool RecentFileList::Remove(const QString& path)
{
    const QString normalized = NormalizedPath(path);
    if (normalized.isEmpty())
        return false;
    QMutexLocker lock(&m_mutex);
    QList<MRUFile> files = ReadLocked();
    const auto kept = std::remove_if(files.begin(), files.end(),
                                     [&](const MRUFile& file) { return SamePath(file.path, normalized); });
    if (kept == files.end())
        return false;
    files.erase(kept, files.end());
    WriteLocked(files);
    return true;
}

MRUFile RecentFileList::At(int index) const
{
    if (index < 0 || index >= MaxCount())
        return MRUFile();
    QMutexLocker lock(&m_mutex);
    const auto settings = UserSettings::Open();
    settings->beginGroup(Kvl::Utilities::CFG_ELEM_MRU);
    return ReadEntry(*settings, index);
}

QList<MRUFile> RecentFileList::All() const
{
    QMutexLocker lock(&m_mutex);
    return ReadLocked();
}

void RecentFileList::SetMaxCount(int count)
{
    m_maxCount = std::max(0, count);
}

int RecentFileList::MaxCount() const
{
    return m_maxCount;
}

QString RecentFileList::NormalizedPath(const QString& path)
{
    if (path.trimmed().isEmpty())
        return QString();
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// Entries with an empty path (edited by hand) are left out.
QList<MRUFile> RecentFileList::ReadLocked() const
{
    const auto settings = UserSettings::Open();
    settings->beginGroup(Kvl::Utilities::CFG_ELEM_MRU);
    QList<MRUFile> files;
    // Taken once, so a concurrent SetMaxCount cannot move the bound during the loop.
    const int maxCount = MaxCount();
    for (int index = 0; index < maxCount; ++index) {
        const MRUFile file = ReadEntry(*settings, index);
        if (!file.path.isEmpty())
            files.append(file);
    }
    return files;
}

void RecentFileList::WriteLocked(const QList<MRUFile>& files) const
{
    const auto settings = UserSettings::Open();
    settings->beginGroup(Kvl::Utilities::CFG_ELEM_MRU);
    // An empty key removes everything in the open group. Without it, going from five entries to
    // four would leave the old File5 behind.
    settings->remove(QString());
    // With a maximum of ten, an eleventh file in front pushes out the last one here.
    const int count = std::min(static_cast<int>(files.size()), MaxCount());
    for (int index = 0; index < count; ++index) {
        settings->beginGroup(EntryGroup(index));
        settings->setValue(kPathKey, files.at(index).path);
        settings->setValue(kNewKey, files.at(index).isNew);
        settings->endGroup();
    }
    settings->endGroup();
    UserSettings::CheckWritten(*settings, QStringLiteral("the recent-file list"));
}

} // namespace Kvl::Services
