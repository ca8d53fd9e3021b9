#pragma once

#include "IAppManager.h"
#include "kvl_app_service_export.h"

#include <QString>

#include <memory>

namespace Kvl::Services {

class IConfigManager;
class AppManagerPrivate;

// Loads the app plug-ins that the configuration names, from one plug-in folder
// only, and initialises each of them once.
//
// A configured app name is a bare name ([A-Za-z0-9_]+); the platform's library
// prefix and suffix are added here ("lib<name>.so", "<name>.dll"), so that the
// configuration file cannot point the program at code from elsewhere.
//
// Initialize: eQvmSuccess when every loaded app initialised, eQvmFailure when
// one of them failed: the apps after it are not initialised, those before it
// are terminated again, and no library stays loaded. eQvmError
// when no plug-in loader can be made for a valid name: the plug-in folder is
// empty or not an existing folder, or the loader cannot be allocated. Loading
// then stops and nothing stays loaded. Libraries that do not load, are no app
// or have a refused name are logged and skipped; they do not change the result.
//
// Once initialised, Initialize returns the first result again without loading
// or initialising anything; Terminate ends that state. Terminate calls the
// Terminate of every app that initialised, once, in list order, and then
// unloads the libraries; every object an app made (its commands) must be gone
// by then. The destructor
// terminates when Terminate was not called. Main thread only.
class KVL_APP_SERVICE_EXPORT AppManager : public IAppManager {
public:
    explicit AppManager(IConfigManager& config);
    ~AppManager() override;

    AppManager(const AppManager&) = delete;
    AppManager& operator=(const AppManager&) = delete;

    // The folder the next Initialize loads from; empty (the default) means the
    // program's folder.
    void SetPluginFolder(const QString& folder);
    // The folder as the next Initialize uses it.
    QString GetPluginFolder() const;

    // True for a non-empty name of ASCII letters, digits and '_' only.
    static bool IsSafeAppName(const QString& name);
    // The library file name of an app on this platform, e.g. "libfoo.so".
    static QString PluginFileName(const QString& appName);

    Mavix::Core::EQvmStatus Initialize() override;
    void Terminate() override;

    QList<Kvl::UiBase::IApp*> GetApps() const override;
    QList<Kvl::UiBase::CommandBase*> createCommands(Kvl::UiBase::CmdsViewController* controller) const override;
    Kvl::UiBase::IApp* GetApp(const QString& name) const override;

private:
    std::unique_ptr<AppManagerPrivate> d;
};

} // namespace Kvl::Services
