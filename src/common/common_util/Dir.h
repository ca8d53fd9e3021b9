#pragma once

#include <kvl_common_util_export.h>

#include <QDir>
#include <QString>
#include <QStringList>

namespace Kvl::Utilities {

// Folder operations.
class KVL_COMMON_UTIL_EXPORT Dir {
public:
    Dir() = delete;

    // second taken relative to the folder first (an absolute second wins),
    // cleaned, with native separators.
    static QString CombinePaths(const QString& first, const QString& second);
    // The parts joined with the directory separator, cleaned, with native separators.
    static QString CombinePaths(const QStringList& parts);
    // As CombinePaths(folder, name + "." + extension); no dot is added when the
    // extension is empty or already starts with one.
    static QString CombinePaths(const QString& folder, const QString& name, const QString& extension);

    // Creates the folder with its missing parents; true when it exists afterwards.
    static bool CreateDir(const QString& path);
    // Creates in the existing folder a sub-folder called name, or name-1,
    // name-2, ... (the first free one). Returns its absolute path, or an empty
    // string when none could be created or name is not a plain folder name.
    static QString CreateFolderWithUniqueName(const QString& folder, const QString& name);
    // Deletes every file and sub-folder in dir, and dir itself when
    // includingSelf. Symbolic links are removed, never followed. Stops with
    // false at the first failure, and when dir does not exist. Refuses (false,
    // nothing deleted) the root, the current directory, the home folder and
    // any folder holding one of them: an empty QDir is the current directory.
    static bool DeleteAllFilesInFolder(const QDir& dir, bool includingSelf);
};

} // namespace Kvl::Utilities
