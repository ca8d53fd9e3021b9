#include "ApplicationService.h"

#include <Kvl/Platform/InstallLayout.h>
#include <Mavix/Core/Kernel.h>
#include <app_service/appapi/AppManager.h>
#include <app_service/service/config/ConfigManager.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/loaders/FileLoaderManager.h>
#include <app_service/service/reporting/AppServiceLog.h>
#include <app_service/service/reporting/FeedbackPostManager.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/TaskManager.h>
#include <common_util/ConfigKeys.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaType>

#include <atomic>

namespace Kvl::Services {

namespace {

std::wstring Wide(const QString& text)
{
    return text.toStdWString();
}

Mavix::Core::LoggerSettings LoggerSettingsFrom(const LogConfig& config, const Mavix::Core::Kernel& kernel)
{
    const QString folder = config.folder.isEmpty()
                               ? QString::fromStdWString(kernel.GetDataPath(Mavix::Core::eDataPathLogs))
                               : config.folder;
    const QString fileName = config.fileName.isEmpty() ? QStringLiteral("kelvra.log") : config.fileName;

    Mavix::Core::LoggerSettings settings;
    settings.filePath = Wide(QDir(folder).filePath(fileName));
    settings.pattern = config.pattern.toStdString();
    settings.level = config.level;
    return settings;
}

} // namespace

class ApplicationServicePrivate {
public:
    ApplicationServicePrivate()
        // Creation order matters: later managers may read the configuration.
        : config(std::make_unique<ConfigManager>()), apps(std::make_unique<AppManager>(*config)),
          loaders(std::make_unique<FileLoaderManager>()), tasks(std::make_unique<TaskManager>()),
          sceneCache(std::make_unique<SceneCache>())
    {}

    ~ApplicationServicePrivate()
    {
        // Reverse order of creation, except that the task manager ends (and
        // waits for) the running jobs before the cache they write goes.
        tasks.reset();
        sceneCache.reset();
        loaders.reset();
        apps.reset();
        config.reset();
    }

    bool ConfigureLogging();
    bool Start();
    void Stop();

    QString configFilePath = Utilities::GLOBAL_CFG_FILE;
    std::unique_ptr<ConfigManager> config;
    std::unique_ptr<AppManager> apps;
    std::unique_ptr<FileLoaderManager> loaders;
    std::unique_ptr<TaskManager> tasks;
    std::unique_ptr<SceneCache> sceneCache;
    bool initialized = false;
    std::atomic<bool> appClosing{false};
};

bool ApplicationServicePrivate::ConfigureLogging()
{
    auto& kernel = Mavix::Core::Kernel::Instance();
    const Mavix::Core::LoggerSettings settings = LoggerSettingsFrom(config->GetLogConfig(), kernel);
    if (!QDir().mkpath(QFileInfo(QString::fromStdWString(settings.filePath)).absolutePath())) {
        AppServiceLog(
            Mavix::Core::eLogWarning,
            QStringLiteral("Cannot create the log folder of %1").arg(QString::fromStdWString(settings.filePath)));
    }
    return kernel.Logger()->Configure(settings);
}

// The steps of a start, in order. False at the first that fails.
bool ApplicationServicePrivate::Start()
{
    // A relative configuration path names a shipped file: next to the program
    // in the build folder, in the data folder of an installed tree.
    const QString baseFolder =
        QString::fromStdWString(Kvl::Platform::InstallFolder(Kvl::Platform::EInstallFolder::eData));
    config->SetConfigFilePath(QDir(baseFolder).absoluteFilePath(configFilePath));
    if (!config->Initialize()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("The configuration manager did not start."));
        return false;
    }

    // A log file that cannot be opened is no reason not to start: the logger
    // goes on writing to stderr and says why.
    ConfigureLogging();

    FeedbackPostManager::GetInstance().Configure(FeedbackPostManager::SettingsFromConfiguration(*config));

    const Mavix::Core::EQvmStatus appStatus = apps->Initialize();
    if (appStatus != Mavix::Core::eQvmSuccess) {
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("The app plug-ins did not start (status %1).").arg(appStatus));
        return false;
    }
    // Loaders hand their scenes over in queued signals.
    qRegisterMetaType<std::shared_ptr<Kvl::Data::ISceneData>>("std::shared_ptr<Kvl::Data::ISceneData>");
    return true;
}

// Takes down whatever a start got to, in reverse order: the apps that
// initialised are terminated and unloaded, then the kernel shuts down.
void ApplicationServicePrivate::Stop()
{
    apps->Terminate();
    AppServiceLog(Mavix::Core::eLogInfo, QStringLiteral("Services stopped."));
    Mavix::Core::Kernel::Instance().Shutdown();
}

ApplicationService& ApplicationService::GetInstance()
{
    static ApplicationService instance;
    return instance;
}

ApplicationService::ApplicationService() : d(std::make_unique<ApplicationServicePrivate>()) {}

ApplicationService::~ApplicationService() = default;

Mavix::Core::Kernel& ApplicationService::Kernel() const
{
    return Mavix::Core::Kernel::Instance();
}

void ApplicationService::SetConfigFilePath(const QString& path)
{
    d->configFilePath = path;
}

bool ApplicationService::Initialize()
{
    if (d->initialized)
        return true;
    // A partial start is taken down here, while the application object still
    // exists: left to static destruction, the apps would terminate after it.
    bool started = false;
    try {
        started = d->Start();
    } catch (...) {
        d->Stop();
        throw;
    }
    if (!started) {
        d->Stop();
        return false;
    }
    d->initialized = true;
    AppServiceLog(Mavix::Core::eLogInfo,
                  QStringLiteral("Services started from %1").arg(d->config->GetConfigFilePath()));
    return true;
}

void ApplicationService::Uninitialize()
{
    if (!d->initialized)
        return;
    d->initialized = false;
    d->Stop();
}

bool ApplicationService::IsInitialized() const
{
    return d->initialized;
}

IConfigManager& ApplicationService::GetConfigManager() const
{
    return *d->config;
}

IAppManager& ApplicationService::GetAppManager() const
{
    return *d->apps;
}

IFileLoaderManager& ApplicationService::GetFileLoaderManager() const
{
    return *d->loaders;
}

ITaskManager& ApplicationService::GetTaskManager() const
{
    return *d->tasks;
}

SceneCache& ApplicationService::GetSceneCache() const
{
    return *d->sceneCache;
}

void ApplicationService::IsAppClosing(bool closing)
{
    d->appClosing = closing;
}

bool ApplicationService::IsAppClosing() const
{
    return d->appClosing;
}

// Requests that answer go to the delegate synchronously (inline on the main
// thread); requests without an answer are delivered through the main queue.

bool ApplicationService::openFile(const QString& path)
{
    return askDelegate(&ApplicationWindowProtocol::openFile, path);
}

QAction* ApplicationService::openFileAction()
{
    return askDelegateFor(&ApplicationWindowProtocol::openFileAction);
}

QAction* ApplicationService::quitAction()
{
    return askDelegateFor(&ApplicationWindowProtocol::quitAction);
}

bool ApplicationService::ShowHomeView()
{
    return askDelegate(&ApplicationWindowProtocol::showHomeView);
}

bool ApplicationService::ShowEditorView()
{
    return askDelegate(&ApplicationWindowProtocol::showEditorView);
}

bool ApplicationService::AreControlsVisible(Kvl::UiBase::EShowControls controls)
{
    return askDelegate(&ApplicationWindowProtocol::areControlsVisible, controls);
}

void ApplicationService::SetControlsVisible(bool visible, Kvl::UiBase::EShowControls controls)
{
    delegate(&ApplicationWindowProtocol::setControlsVisible, visible, controls);
}

void ApplicationService::SetMenuBar(QWidget* menuBar)
{
    delegate(&ApplicationWindowProtocol::setMenuBar, menuBar);
}

void ApplicationService::EnableWorkspaceSwitching(bool enable)
{
    delegate(&ApplicationWindowProtocol::enableWorkspaceSwitching, enable);
}

void ApplicationService::setMainWindowTitle(const QString& title)
{
    delegate(&ApplicationWindowProtocol::setMainWindowTitle, title);
}

void ApplicationService::showFeedBackDialog()
{
    delegate(&ApplicationWindowProtocol::showFeedbackDialog);
}

void ApplicationService::addShutdownProtocolDelegate(std::shared_ptr<ShutdownProtocol> observer)
{
    if (observer)
        delegate(&ApplicationWindowProtocol::addShutdownProtocolDelegate, std::move(observer));
}

void ApplicationService::removeShutdownProtocolDelegate(std::shared_ptr<ShutdownProtocol> observer)
{
    if (observer)
        delegate(&ApplicationWindowProtocol::removeShutdownProtocolDelegate, std::move(observer));
}

} // namespace Kvl::Services
