#pragma once

#include <kvl_common_util_export.h>

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace Kvl::Utilities {

// File-name operations. None of them touches a file except GetTotalBytes.
class KVL_COMMON_UTIL_EXPORT File {
public:
    File() = delete;

    // The path's folder, its name up to the last dot and the new suffix:
    // ("a/model.tar.gz", "zip") gives "a/model.tar.zip". A path without a folder
    // stays without one. A leading dot of the suffix is ignored; an empty
    // suffix removes the last one.
    static QString ReplaceFileSuffix(const QString& path, const QString& suffix);
    // Sets the extension (given without a dot) of the path's file name: a name
    // without one gets it appended, otherwise the last extension is replaced,
    // so "x.qvm" with "qvm.zip" gives "x.qvm.zip". A dot that begins the file
    // name (".profile") does not start an extension.
    static QString SetFileExt(const QString& path, const QString& extension);
    // Sum of the sizes of the listed files; a missing path or a folder counts 0.
    static qint64 GetTotalBytes(const QStringList& paths);
};

} // namespace Kvl::Utilities
