#include "AppManager.h"

#include <Kvl/Platform/InstallLayout.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/reporting/AppServiceLog.h>
#include <ui_base/IApp.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace Kvl::Services {

IAppManager::~IAppManager() = default;

namespace {

using Kvl::UiBase::IApp;
using Mavix::Core::EQvmStatus;

#if defined(Q_OS_WIN)
const char* const kPluginPrefix = "";
const char* const kPluginSuffix = ".dll";
#elif defined(Q_OS_DARWIN)
const char* const kPluginPrefix = "lib";
const char* const kPluginSuffix = ".dylib";
#else
const char* const kPluginPrefix = "lib";
const char* const kPluginSuffix = ".so";
#endif

bool IsAsciiAlnumOrUnderscore(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

struct LoadedApp {
    QString name;
    std::unique_ptr<QPluginLoader> loader;
    bool initialized = false; // its Initialize succeeded and no Terminate came since
};

// The app object, found again through its loader (which recreates it should it
// have been deleted).
IApp* AppOf(const LoadedApp& entry)
{
    return qobject_cast<IApp*>(entry.loader->instance());
}

} // namespace

class AppManagerPrivate {
public:
    explicit AppManagerPrivate(IConfigManager& configManager) : config(configManager) {}

    QString ResolvedPluginFolder() const;
    std::unique_ptr<QPluginLoader> CreateLoader(const QString& folder, const QString& name, const QString& path) const;
    bool LoadApps();
    void LoadApp(const QString& name, const QString& path, std::unique_ptr<QPluginLoader> loader);
    bool IsStored(const IApp* app) const;
    EQvmStatus InitializeApps();
    void TerminateApps();
    void UnloadApps();

    IConfigManager& config;
    QString pluginFolder;
    std::vector<LoadedApp> apps;
    bool initialized = false;
    EQvmStatus initResult = Mavix::Core::eQvmSuccess;
};

QString AppManagerPrivate::ResolvedPluginFolder() const
{
    const QString folder =
        pluginFolder.isEmpty()
            ? QString::fromStdWString(Kvl::Platform::InstallFolder(Kvl::Platform::EInstallFolder::ePlugins))
            : pluginFolder;
    return folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
}

// Null when there is no folder to load from or no memory for the loader. The
// file name is absolute, so the loader looks in that folder and nowhere else.
std::unique_ptr<QPluginLoader> AppManagerPrivate::CreateLoader(const QString& folder, const QString& name,
                                                               const QString& path) const
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        AppServiceLog(
            Mavix::Core::eLogError,
            QStringLiteral("Cannot create a plug-in loader for app \"%1\": the plug-in folder \"%2\" does not exist.")
                .arg(name, folder));
        return nullptr;
    }
    try {
        return std::make_unique<QPluginLoader>(path);
    } catch (const std::bad_alloc&) {
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("Cannot create a plug-in loader for app \"%1\": out of memory.").arg(name));
        return nullptr;
    }
}

// False when loading had to stop because no loader could be made.
bool AppManagerPrivate::LoadApps()
{
    const QString folder = ResolvedPluginFolder();
    for (const QString& name : config.GetAppNames()) {
        if (!AppManager::IsSafeAppName(name)) {
            AppServiceLog(
                Mavix::Core::eLogError,
                QStringLiteral("Refused app name \"%1\": only letters, digits and '_' are allowed.").arg(name));
            continue;
        }
        const QString path = QDir(folder).filePath(AppManager::PluginFileName(name));
        std::unique_ptr<QPluginLoader> loader = CreateLoader(folder, name, path);
        if (!loader)
            return false;
        LoadApp(name, path, std::move(loader));
    }
    return true;
}

void AppManagerPrivate::LoadApp(const QString& name, const QString& path, std::unique_ptr<QPluginLoader> loader)
{
    QObject* root = loader->instance();
    if (!root) {
        AppServiceLog(Mavix::Core::eLogError,
                      QStringLiteral("Cannot load app \"%1\" from \"%2\": %3").arg(name, path, loader->errorString()));
        return;
    }
    IApp* app = qobject_cast<IApp*>(root);
    if (!app) {
        AppServiceLog(
            Mavix::Core::eLogError,
            QStringLiteral("App does not have a compatible interface. (app \"%1\", file \"%2\")").arg(name, path));
        loader->unload();
        return;
    }
    // A library hands out one app object; listing it twice would initialise it
    // twice and contribute its commands twice.
    if (IsStored(app)) {
        AppServiceLog(Mavix::Core::eLogWarning,
                      QStringLiteral("App \"%1\" is a plug-in already loaded under another entry; skipped.").arg(name));
        loader->unload();
        return;
    }
    apps.push_back({name, std::move(loader)});
}

bool AppManagerPrivate::IsStored(const IApp* app) const
{
    for (const LoadedApp& entry : apps) {
        if (AppOf(entry) == app)
            return true;
    }
    return false;
}

// In list order, up to the first app that fails.
EQvmStatus AppManagerPrivate::InitializeApps()
{
    for (LoadedApp& entry : apps) {
        IApp* app = AppOf(entry);
        if (!app)
            continue;
        EQvmStatus status = Mavix::Core::eQvmFailure;
        try {
            status = app->Initialize();
        } catch (const std::exception& error) {
            AppServiceLog(Mavix::Core::eLogError, QStringLiteral("App \"%1\" threw while initialising: %2")
                                                      .arg(entry.name, QString::fromLocal8Bit(error.what())));
        } catch (...) {
            AppServiceLog(Mavix::Core::eLogError,
                          QStringLiteral("App \"%1\" threw while initialising.").arg(entry.name));
        }
        if (status != Mavix::Core::eQvmSuccess) {
            AppServiceLog(Mavix::Core::eLogError,
                          QStringLiteral("App \"%1\" failed to initialise (status %2).").arg(entry.name).arg(status));
            return Mavix::Core::eQvmFailure;
        }
        entry.initialized = true;
    }
    return Mavix::Core::eQvmSuccess;
}

// Only the apps whose Initialize succeeded are terminated.
void AppManagerPrivate::TerminateApps()
{
    for (LoadedApp& entry : apps) {
        IApp* app = entry.initialized ? AppOf(entry) : nullptr;
        entry.initialized = false;
        if (!app)
            continue;
        try {
            app->Terminate();
        } catch (...) {
            AppServiceLog(Mavix::Core::eLogError,
                          QStringLiteral("App \"%1\" threw while terminating.").arg(entry.name));
        }
    }
}

void AppManagerPrivate::UnloadApps()
{
    for (LoadedApp& entry : apps)
        entry.loader->unload();
    apps.clear();
}

AppManager::AppManager(IConfigManager& config) : d(std::make_unique<AppManagerPrivate>(config)) {}

AppManager::~AppManager()
{
    Terminate();
}

void AppManager::SetPluginFolder(const QString& folder)
{
    d->pluginFolder = folder;
}

QString AppManager::GetPluginFolder() const
{
    return d->ResolvedPluginFolder();
}

bool AppManager::IsSafeAppName(const QString& name)
{
    return !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), IsAsciiAlnumOrUnderscore);
}

QString AppManager::PluginFileName(const QString& appName)
{
    return QLatin1String(kPluginPrefix) + appName + QLatin1String(kPluginSuffix);
}

Mavix::Core::EQvmStatus AppManager::Initialize()
{
    if (d->initialized) {
        AppServiceLog(Mavix::Core::eLogDebug,
                      QStringLiteral("Apps are already initialised; the first result (%1) stands.").arg(d->initResult));
        return d->initResult;
    }
    d->UnloadApps();
    if (!d->LoadApps()) {
        d->UnloadApps();
        return Mavix::Core::eQvmError;
    }
    d->initResult = d->InitializeApps();
    d->initialized = true;
    if (d->initResult != Mavix::Core::eQvmSuccess) {
        // A partial start is taken down at once, in the order of a Terminate.
        d->TerminateApps();
        d->UnloadApps();
    }
    return d->initResult;
}

// All apps are terminated before any library is unloaded, so that an app may
// still reach another one while it terminates.
void AppManager::Terminate()
{
    d->TerminateApps();
    d->UnloadApps();
    d->initialized = false;
    d->initResult = Mavix::Core::eQvmSuccess;
}

QList<Kvl::UiBase::IApp*> AppManager::GetApps() const
{
    QList<IApp*> result;
    for (const LoadedApp& entry : d->apps)
        result.append(AppOf(entry));
    return result;
}

QList<Kvl::UiBase::CommandBase*> AppManager::createCommands(Kvl::UiBase::CmdsViewController* controller) const
{
    QList<Kvl::UiBase::CommandBase*> commands;
    for (const LoadedApp& entry : d->apps) {
        if (IApp* app = AppOf(entry))
            commands.append(app->createCommands(controller));
    }
    return commands;
}

Kvl::UiBase::IApp* AppManager::GetApp(const QString& name) const
{
    for (const LoadedApp& entry : d->apps) {
        if (entry.name == name)
            return AppOf(entry);
    }
    return nullptr;
}

} // namespace Kvl::Services
