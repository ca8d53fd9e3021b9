#include "Kvl/Platform/InstallLayout.h"

#include "Kvl/Platform/ProcessInfo.h"
#include "kvl_install_dirs.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace Kvl::Platform {

namespace {

// The shipped configuration's name; its place tells the two layouts apart.
const char* const kShippedConfig = "kelvra.cfg";

QString FromProgramFolder(const QString& programFolder, const char* relative)
{
    return QDir::cleanPath(QDir(programFolder).absoluteFilePath(QString::fromUtf8(relative)));
}

const char* RelativeFolder(EInstallFolder which)
{
    switch (which) {
    case EInstallFolder::ePlugins: return KVL_INSTALL_BIN_TO_PLUGINS;
    case EInstallFolder::eHelperPrograms: return KVL_INSTALL_BIN_TO_HELPERS;
    case EInstallFolder::eData: return KVL_INSTALL_BIN_TO_DATA;
    }
    return ".";
}

} // namespace

bool IsInstalledLayout(const std::wstring& programFolder)
{
    if (programFolder.empty())
        return false;
    const QString folder = QString::fromStdWString(programFolder);
    if (QFileInfo(QDir(folder).filePath(QString::fromUtf8(kShippedConfig))).exists())
        return false;
    const QString data = FromProgramFolder(folder, KVL_INSTALL_BIN_TO_DATA);
    return QFileInfo(QDir(data).filePath(QString::fromUtf8(kShippedConfig))).isFile();
}

std::wstring InstallFolder(EInstallFolder which, const std::wstring& programFolder)
{
    if (programFolder.empty())
        return {};
    const QString folder = QDir::cleanPath(QFileInfo(QString::fromStdWString(programFolder)).absoluteFilePath());
    if (!IsInstalledLayout(folder.toStdWString()))
        return folder.toStdWString();
    return FromProgramFolder(folder, RelativeFolder(which)).toStdWString();
}

std::wstring InstallFolder(EInstallFolder which)
{
    const std::wstring program = CurrentExecutablePath();
    if (program.empty())
        return {};
    return InstallFolder(which, QFileInfo(QString::fromStdWString(program)).absolutePath().toStdWString());
}

} // namespace Kvl::Platform
