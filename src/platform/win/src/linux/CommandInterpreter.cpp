#include "Kvl/Platform/CommandInterpreter.h"

#include "Kvl/Platform/InstallLayout.h"

#include <QDir>

namespace Kvl::Platform {

std::wstring CommandInterpreterPath()
{
    // Beside the program in the build folder, among the helper programs when
    // installed.
    const std::wstring folder = InstallFolder(EInstallFolder::eHelperPrograms);
    if (folder.empty())
        return {};
    return QDir(QString::fromStdWString(folder)).absoluteFilePath(QStringLiteral("cmd.exe")).toStdWString();
}

} // namespace Kvl::Platform
