#include "ProgramStartup.h"

#include "BatchCommandLine.h"
#include "CloudSessionLink.h"
#include "KernelApplication.h"
#include "KvlMainWindow.h"
#include "MainResources.h"
#include "ProgramArguments.h"
#include "ProgramTranslator.h"
#include "RenderSettings.h"
#include "StartupReport.h"

#include <Mavix/Core/ILogger.h>
#include <Mavix/Core/Kernel.h>
#include <Mavix/Graphics/IErrorHandler.h>
#include <Mavix/Graphics/IGraphicsSettings.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Qanto/ZfmFacade.h>
#include <app_service/cloud/CloudAddresses.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/reporting/AnalyticsLog.h>
#include <app_service/service/reporting/CrashErrorReport.h>
#include <common_res/Fonts.h>
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QFile>
#include <QLocale>
#include <QPixmapCache>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QTranslator>

#include <memory>
#include <stdexcept>

// Asks switchable-graphics drivers for the discrete GPU.
extern "C" {
__attribute__((visibility("default"))) int NvOptimusEnablement = 1;
}

namespace Kvl {

namespace {

using Mavix::Graphics::IGraphicsSystem;
using Services::ApplicationService;

constexpr int kPixmapCacheKb = 102400;
constexpr int32_t kGraphicsErrorSeverity = 10000;

// Graphics errors go to the program's log; only with debugging on.
class KernelErrorHandler : public Mavix::Graphics::IErrorHandler {
public:
    explicit KernelErrorHandler(Mavix::Core::ILogger* logger) : m_logger(logger) {}

    void report(const char* component, const char* operation, const char* message, const char* location,
                const char* file, int line) override
    {
        if (m_logger == nullptr)
            return;
        if (location != nullptr && location[0] != '\0')
            m_logger->Log(kGraphicsErrorSeverity, L"%S%S%S\n\t%S (%S: %d)", Text(component), Text(operation),
                          Text(message), location, Text(file), line);
        else
            m_logger->Log(kGraphicsErrorSeverity, L"%S%S%S", Text(component), Text(operation), Text(message));
    }

private:
    static const char* Text(const char* text) { return text != nullptr ? text : ""; }

    Mavix::Core::ILogger* m_logger;
};

void SetApplicationIdentity()
{
    QCoreApplication::setOrganizationName(Resource::String::COMPANY_NAME);
    QCoreApplication::setApplicationName(Resource::String::PROJECT_NAME);
    QCoreApplication::setApplicationVersion(StartupReport::VersionText());
    // Ties the windows to the installed desktop entry (icon, name, file types).
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvra"));
}

// Says why the start stopped: on stderr always, and in a message box when a
// person is looking at a screen.
int Fail(int code, const QString& message)
{
    QTextStream(stderr) << message << '\n';
    if (QGuiApplication::platformName() != QLatin1String("offscreen")
        && QGuiApplication::platformName() != QLatin1String("minimal"))
        UiBase::TaskDialog::showErrorMessage(nullptr, message, UiToolkit::EDialogButtons_Ok);
    return code;
}

void ApplyStyleSheet(QApplication& app)
{
    RegisterMainResources();
    QFile sheet(QStringLiteral(":/qss/default.qss"));
    if (!sheet.open(QIODevice::ReadOnly)) {
        qWarning("The program's style sheet is missing; Qt's default style is used.");
        return;
    }
    app.setStyleSheet(QString::fromLatin1(sheet.readAll()));
}

void ApplyStyles(const Services::IConfigManager& config)
{
    Resource::StyleSettings styles;
    styles.fontSizeOffset =
        config.GetRealValue(QStringLiteral("fontsizeoffset"), 0.0, Services::IConfigManager::eUISettings);
    if (!Resource::Styles::Instance().Configure(styles))
        qWarning("The configured font size offset was refused; the default sizes are used.");
    if (!Resource::Fonts::RegisterApplicationFonts())
        qWarning("The interface font is missing; a substitute is used.");
}

// Crash reports leave the machine's program only with the user's consent;
// without it the dump stays waiting for a later start.
bool SendDumpWithConsent(const std::wstring& dumpPath)
{
    return Qanto::ZfmFacade::Instance().IsConsentGiven() && Services::CrashErrorReport::sendDump(dumpPath);
}

// The cloud session with the configured server set, shown to the frame; its
// silent sign-in follows once the window is up. Without the deployment's
// cloud values the program runs signed out.
void StartCloudSession(const Services::IConfigManager& config, std::unique_ptr<CloudSessionLink>& link)
{
    QString refusal;
    if (!Services::TrustConfiguredCertificateAuthorities(refusal))
        Mavix::Core::Kernel::Instance().Logger()->LogText(Mavix::Core::eLogWarning, refusal.toStdWString());
    Services::CloudPlatformSession& session = Services::CloudService::GetInstance().CloudSession();
    session.Server(static_cast<Services::CloudPlatformSession::ServerType>(config.GetServerConfig()));
    if (!Services::CloudService::GetInstance().Initialize())
        Mavix::Core::Kernel::Instance().Logger()->LogText(
            Mavix::Core::eLogInfo, L"The cloud session is not configured; the program stays signed out.");
    link = std::make_unique<CloudSessionLink>(session);
    UiToolkit::ICloudSession::SetCurrent(link.get());
    QTimer::singleShot(1500, &session, &Services::CloudPlatformSession::OnSignIn);
}

// The steps after the event loop, also taken by every failed step once the
// services run, so that nothing keeps a pointer to a window that is gone.
class OrderedShutdown {
public:
    OrderedShutdown(IGraphicsSystem* graphics, ApplicationService& services)
        : m_graphics(graphics), m_services(services)
    {}
    ~OrderedShutdown()
    {
        m_window.reset();
        m_cloudLink.reset();
        if (m_graphics != nullptr) {
            m_graphics->setErrorHandler(nullptr);
            m_graphics->Shutdown();
        }
        m_services.setDelegate(nullptr);
        m_services.Uninitialize();
        // The storage's login closes here, while the storage library holds it,
        // not from the cloud service's static destructor.
        Services::CloudService::GetInstance().Uninitialize();
        if (m_analytics)
            Services::AnalyticsLog::Uninitialize();
        m_errorHandler.reset();
    }

    OrderedShutdown(const OrderedShutdown&) = delete;
    OrderedShutdown& operator=(const OrderedShutdown&) = delete;

    std::unique_ptr<KvlMainWindow> m_window;
    std::unique_ptr<CloudSessionLink> m_cloudLink;
    std::unique_ptr<KernelErrorHandler> m_errorHandler;
    bool m_analytics = false;

private:
    IGraphicsSystem* m_graphics;
    ApplicationService& m_services;
};

} // namespace

int RunProgram(int argc, char** argv, const StartupHooks& hooks)
{
    // Batch jobs run headless and need none of the services or the window.
    const int batchExitCode = RunBatchCommandLine(argc, argv);
    if (batchExitCode != eBatchNoRequest)
        return batchExitCode;
    // Help, version and a command line that cannot be used are answered
    // before anything starts, so that they work without a display too.
    SetApplicationIdentity();
    const ProgramArguments early = ParseProgramArguments(WithoutQtOptions(ArgumentsFromArgv(argc, argv)));
    if (!early.error.isEmpty()) {
        QTextStream(stderr) << "Kelvra cannot use its command line: " << early.error << '\n';
        return eExitUsage;
    }
    if (early.helpOrVersionShown) {
        QTextStream(stdout) << early.shownText;
        return eExitSuccess;
    }

    auto& services = ApplicationService::GetInstance();
    Mavix::Core::Kernel& kernel = services.Kernel();
    // Sizes in device-independent pixels, icons drawn from their 2x images on
    // high-density screens; both only take effect before the application exists.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    Mavix::Core::KernelApplication app(&kernel, argc, argv);
    SetApplicationIdentity();
    // Before any window: every text is translated when it is shown.
    const std::unique_ptr<QTranslator> translator =
        InstallProgramTranslator(QLocale::system(), ProgramTranslationsFolder());
    app.SetDumpFolder(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdWString());
    // Decoded as the platform hands them over (the wide command line on Windows).
    const ProgramArguments arguments = ParseProgramArguments(QCoreApplication::arguments());

    QPixmapCache::setCacheLimit(kPixmapCacheKb);
    IGraphicsSystem* graphics = Mavix::Graphics::GetYgsCtrl();
    if (graphics == nullptr || graphics->Initialize() != Mavix::Core::eQvmSuccess)
        return Fail(eExitStartFailed,
                    QCoreApplication::translate("Kvl::ProgramStartup",
                                                "Kelvra cannot start: the graphics system did not initialise."));
    services.SetConfigFilePath(Utilities::GLOBAL_CFG_FILE);
    (void)kernel.SetProfilerSource(graphics->profilerSource());
    (void)kernel.SetSendCrashDumpHandler(&SendDumpWithConsent);

    OrderedShutdown shutdown(graphics, services);
    try {
        if (!services.Initialize())
            return Fail(eExitStartFailed,
                        QCoreApplication::translate("Kvl::ProgramStartup",
                                                    "Kelvra could not start its services; the log says why."));
    } catch (const std::exception& failure) {
        return Fail(eExitStartFailed, QCoreApplication::translate("Kvl::ProgramStartup", "Kelvra cannot start: ")
                                          + QString::fromUtf8(failure.what()));
    }
    app.ArmCrashGuard();
    if (arguments.startupReport) {
        Services::AnalyticsLog::Initialize();
        shutdown.m_analytics = true;
        QTextStream out(stdout);
        StartupReport(services).Write(out);
        return eExitSuccess;
    }
    shutdown.m_window = std::make_unique<KvlMainWindow>();
    Services::AnalyticsLog::Initialize();
    shutdown.m_analytics = true;

    graphics->settings()->setContinuousRendering(false);
    ApplyStyleSheet(app);
    const Services::IConfigManager& config = services.GetConfigManager();
    ApplyStyles(config);
    ApplyRenderSettings(config, *graphics->settings());

    if (!Services::DocumentService::GetInstance().Initialize())
        return Fail(eExitDocumentsFailed,
                    QCoreApplication::translate("Kvl::ProgramStartup",
                                                "Kelvra cannot start: the document service did not start."));
    if (config.IsDebugEnabled()) {
        shutdown.m_errorHandler = std::make_unique<KernelErrorHandler>(kernel.Logger());
        graphics->setErrorHandler(shutdown.m_errorHandler.get());
    }
    KvlMainWindow& window = *shutdown.m_window;
    if (!window.Initialize())
        return Fail(eExitWindowFailed,
                    QCoreApplication::translate("Kvl::ProgramStartup",
                                                "Kelvra cannot start: its main window could not be set up."));

    StartCloudSession(config, shutdown.m_cloudLink);
    window.show();
    // Once the event loop runs, so that a message about the files stands over
    // the shown window.
    QTimer::singleShot(0, &window, [&window, files = arguments.filesToOpen] { window.OpenStartFiles(files); });
    if (hooks.windowShown)
        hooks.windowShown(window);
    return QApplication::exec();
}

} // namespace Kvl
