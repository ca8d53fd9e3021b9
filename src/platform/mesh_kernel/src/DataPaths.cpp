/*
 * Maps each data-path kind to a folder, creating the user data and log folders on the way and
 * returning an empty string on failure.
 */
#include "DataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace Mavix::Core {
namespace {

QString CreatedFolder(const QString& path)
{
    // mkpath also succeeds when the folder already exists.
    if (path.isEmpty() || !QDir().mkpath(path))
        return {};
    return path;
}

QString UserDataFolder()
{
    return CreatedFolder(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

QString ProgramFolder()
{
    // applicationDirPath needs the application object to know the program.
    if (QCoreApplication::instance() == nullptr)
        return {};
    return QCoreApplication::applicationDirPath();
}

} // namespace

QString ResolveDataPath(EDataPath which)
{
    switch (which) {
    case eDataPathUserData:
    case eDataPathCrashDumps: return UserDataFolder();
    // Cache and temp paths are returned without being created.
    case eDataPathCache: return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    case eDataPathTemp: return QDir::tempPath();
    case eDataPathProgram: return ProgramFolder();
    case eDataPathLogs: {
        const QString userData = UserDataFolder();
        // Without the check an empty base would turn into "/logs" at the file system root.
        return userData.isEmpty() ? QString() : CreatedFolder(userData + QStringLiteral("/logs"));
    }
    }
    return {};
}

} // namespace Mavix::Core
