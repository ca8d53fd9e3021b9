// Kelvra's entry point. The services start here; the main window, welcome
// screen and batch driver join them as they are built. Until then the program
// starts its services, reports what it started and shuts down in order.
#include "StartupReport.h"

#include <app_service/service/AnalyticsLog.h>
#include <app_service/service/ApplicationService.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <stdexcept>

namespace {

constexpr int kStartFailed = -1;

// Stops the services on every way out of main while the application object
// still exists: app plug-ins must not be terminated in static destruction.
class ServicesStop {
public:
    explicit ServicesStop(Kvl::Services::ApplicationService& services) : m_services(services) {}
    ~ServicesStop() { m_services.Uninitialize(); }

    ServicesStop(const ServicesStop&) = delete;
    ServicesStop& operator=(const ServicesStop&) = delete;

private:
    Kvl::Services::ApplicationService& m_services;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // These also decide where the per-user settings and data live.
    QCoreApplication::setOrganizationName(Kvl::Resource::String::COMPANY_NAME);
    QCoreApplication::setApplicationName(Kvl::Resource::String::PROJECT_NAME);
    QCoreApplication::setApplicationVersion(Kvl::StartupReport::VersionText());

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    auto& services = Kvl::Services::ApplicationService::GetInstance();
    services.SetConfigFilePath(Kvl::Utilities::GLOBAL_CFG_FILE);
    const ServicesStop stop(services);
    try {
        if (!services.Initialize()) {
            err << "Kelvra could not start its services; the log says why.\n";
            return kStartFailed;
        }
    } catch (const std::exception& failure) {
        err << "Kelvra cannot start: " << failure.what() << '\n';
        return kStartFailed;
    }
    Kvl::Services::AnalyticsLog::Initialize();

    Kvl::StartupReport(services).Write(out);
    out.flush();

    Kvl::Services::AnalyticsLog::Uninitialize();
    return 0;
}
