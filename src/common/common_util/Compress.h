#pragma once

#include <kvl_common_util_export.h>

#include <QString>
#include <QStringList>

namespace Kvl::Utilities {

// Zip archives.
class KVL_COMMON_UTIL_EXPORT Compress {
public:
    Compress() = delete;

    // Extracts every entry of the archive into folder (created when missing)
    // under its stored name, creating sub-folders; an entry whose file already
    // exists there is left alone. Archives come from outside, so every entry
    // name is checked before anything is written: an absolute name, a drive
    // letter, or a ".." component (with "/" or "\" as separator) refuses the
    // whole archive. False when the archive cannot be read, an entry is
    // refused or an entry cannot be written; *error then says why (and which
    // entry) and the same text is logged as a warning.
    static bool UnzipFile(const QString& archive, const QString& folder, QString* error = nullptr);

    // Writes a zip archive holding each listed file under its bare file name,
    // deflated at the default level. The archive replaces an existing file only
    // when it is complete. False, with *error set and no archive left behind,
    // when a file cannot be read, two files share a name, or the archive
    // cannot be written.
    static bool CompressFiles(const QString& archive, const QStringList& files, QString* error = nullptr);
};

} // namespace Kvl::Utilities
