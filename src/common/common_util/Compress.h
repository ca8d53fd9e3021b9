#pragma once

#include <kvl_common_util_export.h>

#include <QString>
#include <QStringList>

namespace Kvl::Utilities {

// What one extraction may write. Archives come from outside and a few
// kilobytes can claim terabytes, so both hold for the archive as a whole.
struct UnzipLimits {
    qint64 maxTotalBytes = qint64(4) << 30; // uncompressed bytes of all entries together
    int maxEntries = 65536;
};

// Zip archives.
class KVL_COMMON_UTIL_EXPORT Compress {
public:
    Compress() = delete;

    // Extracts every entry of the archive into folder (created when missing)
    // under its stored name, creating sub-folders; an entry whose file already
    // exists there is left alone. Archives come from outside, so every entry
    // name is checked before anything is written: an absolute name, a drive
    // letter, or a ".." component (with "/" or "\" as separator) refuses the
    // whole archive. So do more entries or more declared bytes than the
    // limits allow, or more declared bytes than the target's disk has free;
    // bytes beyond an entry's declared size end the extraction. False when
    // the archive cannot be read, is refused or an entry cannot be written;
    // *error then says why (and which entry) and the same text is logged as
    // a warning.
    static bool UnzipFile(const QString& archive, const QString& folder, QString* error = nullptr);
    static bool UnzipFile(const QString& archive, const QString& folder, const UnzipLimits& limits,
                          QString* error = nullptr);

    // Writes a zip archive holding each listed file under its bare file name,
    // deflated at the default level. The archive is written beside its target
    // and renamed over it only when complete, so an existing archive is either
    // replaced whole or left as it was. False, with *error set and no partial
    // archive left behind, when a file cannot be read, two files share a name,
    // or the archive cannot be written.
    static bool CompressFiles(const QString& archive, const QStringList& files, QString* error = nullptr);
};

} // namespace Kvl::Utilities
