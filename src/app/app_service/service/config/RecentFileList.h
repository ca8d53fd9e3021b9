#pragma once

#include "IConfigManager.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>

namespace Kvl::Services {

// The recent-file list in the per-user settings: group CFG_ELEM_MRU with
// subgroups "File1", "File2", ... holding "path" and "new". Every read and
// write holds one mutex, so concurrent changes from several threads are
// never lost. Paths are kept absolute and clean.
class RecentFileList {
public:
    explicit RecentFileList(int maxCount);

    // True when the list was rewritten (the caller then announces the file).
    bool Add(const QString& path, bool isNew);
    // True when the path was in the list and has been removed.
    bool Remove(const QString& path);

    MRUFile At(int index) const;
    QList<MRUFile> All() const;

    // Negative counts are taken as 0. A lower maximum hides the entries past
    // it at once and drops them with the next rewrite.
    void SetMaxCount(int count);
    int MaxCount() const;

    static QString NormalizedPath(const QString& path);

private:
    QList<MRUFile> ReadLocked() const;
    void WriteLocked(const QList<MRUFile>& files) const;

    mutable QMutex m_mutex;
    std::atomic<int> m_maxCount;
};

} // namespace Kvl::Services
