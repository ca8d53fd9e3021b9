#include "StartupReport.h"

#include <common_util/ConfigKeys.h>
#include <Mavix/Objects/Util.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Kvl {

StartupReport::StartupReport(const QString& programFolder)
    : m_programFolder(programFolder)
{
}

QString StartupReport::VersionText()
{
    Mavix::Objects::Util::VersionInfo info{};
    if (Mavix::Objects::Util::QueryVersionInfo(info) != Mavix::Core::eQvmSuccess)
        return QStringLiteral("unknown");
    return QString::fromStdWString(info.text);
}

QString StartupReport::ConfigurationPath() const
{
    return QDir(m_programFolder).filePath(Utilities::GLOBAL_CFG_FILE);
}

bool StartupReport::HasConfiguration() const
{
    return QFileInfo(ConfigurationPath()).isFile();
}

bool StartupReport::Write(QTextStream& out) const
{
    out << "Kelvra " << VersionText() << '\n';
    const QString path = QDir::toNativeSeparators(ConfigurationPath());
    if (!HasConfiguration()) {
        out << "Configuration: none found at " << path << '\n';
        return true;
    }
    QFile file(ConfigurationPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        out << "Configuration: cannot read " << path << ": " << file.errorString() << '\n';
        return false;
    }
    out << "Configuration: " << path << '\n' << QString::fromUtf8(file.readAll());
    return true;
}

} // namespace Kvl
