/*
 * Writes a plain-text summary of the started program: version, configuration file, log file and
 * the state of each configured app. Write reads from the services at the time of the call, so they
 * must be initialised by then and outlive the report.
 */
#include "StartupReport.h"

#include <Mavix/Core/Kernel.h>
#include <Mavix/Objects/Util.h>
#include <app_service/appapi/IAppManager.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>

#include <QDir>

namespace Kvl {

StartupReport::StartupReport(const Services::ApplicationService& services) : m_services(services) {}

// Static and independent of the services, because the start-up code asks for the version before
// they run.
QString StartupReport::VersionText()
{
    Mavix::Objects::Util::VersionInfo info{};
    if (Mavix::Objects::Util::QueryVersionInfo(info) != Mavix::Core::eQvmSuccess)
        return QStringLiteral("unknown");
    return QString::fromStdWString(info.text);
}

void StartupReport::Write(QTextStream& out) const
{
    const Services::IConfigManager& config = m_services.GetConfigManager();
    out << "Kelvra " << VersionText() << '\n';
    out << "Configuration: " << QDir::toNativeSeparators(config.GetConfigFilePath()) << '\n';

    const QString log = QString::fromStdWString(m_services.Kernel().Logger()->FilePath());
    // An empty path means that the logger has no file.
    out << "Log: " << (log.isEmpty() ? QStringLiteral("(standard error only)") : QDir::toNativeSeparators(log)) << '\n';

    const QStringList apps = config.GetAppNames();
    out << "Apps:" << (apps.isEmpty() ? " none" : "") << '\n';
    for (const QString& name : apps) {
        // The names come from the configuration, so an app can be listed there and still have no
        // loaded object; a null from GetApp tells the two apart.
        const bool loaded = m_services.GetAppManager().GetApp(name) != nullptr;
        out << "  " << name << (loaded ? " (loaded)" : " (not loaded, see the log)") << '\n';
    }
}

} // namespace Kvl
