#pragma once

#include <kvl_common_util_export.h>

#include <QDir>
#include <QString>
#include <QStringList>

#include <memory>

namespace Kvl::Utilities {

class TemporaryDirPrivate;

// A QDir on a folder it creates and, by default, deletes with all its
// contents when destroyed. Only the folder this object created is ever
// deleted, whatever the QDir has been pointed at since.
class KVL_COMMON_UTIL_EXPORT TemporaryDir : public QDir {
public:
    // Creates base/name, or base/name-1, name-2, ... when taken. When no folder
    // can be made the path is empty, IsValid() is false and nothing will be
    // deleted; note that QDir operations on an empty path refer to the current
    // or root folder, so check IsValid() before writing into it.
    TemporaryDir(const QString& base, const QString& name);
    virtual ~TemporaryDir();

    TemporaryDir(const TemporaryDir&) = delete;
    TemporaryDir& operator=(const TemporaryDir&) = delete;

    // True when the folder was created.
    bool IsValid() const;
    // Whether the destructor deletes the folder; on from construction.
    void AutoRemove(bool enabled);
    bool IsAutoRemove() const;

    // Files (not folders) directly in the folder that match the name filters
    // (all files for an empty list), as absolute paths or as bare names.
    // Empty when the folder was not created.
    QStringList Files(const QStringList& filters, bool fullPaths) const;

private:
    std::unique_ptr<TemporaryDirPrivate> d;
};

} // namespace Kvl::Utilities
