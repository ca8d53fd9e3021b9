#include "Kvl/Platform/CommandInterpreter.h"

#include "Kvl/Platform/ProcessInfo.h"

#include <QDir>
#include <QFileInfo>

namespace Kvl::Platform {

std::wstring CommandInterpreterPath()
{
    const std::wstring program = CurrentExecutablePath();
    if (program.empty())
        return {};
    const QDir programFolder = QFileInfo(QString::fromStdWString(program)).absoluteDir();
    return programFolder.absoluteFilePath(QStringLiteral("cmd.exe")).toStdWString();
}

} // namespace Kvl::Platform
