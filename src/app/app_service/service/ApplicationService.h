#pragma once

#include "ApplicationWindowProtocol.h"
#include "kvl_app_service_export.h"

#include <Mavix/Core/Delegator.h>
#include <ui_base/EShowControl.h>

#include <QString>

#include <memory>

class QAction;
class QObject;
class QWidget;

namespace Mavix::Core {
class Kernel;
}

namespace Kvl::Services {

class IAppManager;
class IConfigManager;
class IFileLoaderManager;
class ITaskManager;
class SceneCache;
class ShutdownProtocol;
class ApplicationServicePrivate;

// The process-wide service locator. It owns the managers, starts and stops the
// services, and forwards window requests to its one delegate, the main window.
class KVL_APP_SERVICE_EXPORT ApplicationService : public Mavix::Core::Delegator<ApplicationWindowProtocol> {
public:
    static ApplicationService& GetInstance();

    ApplicationService(const ApplicationService&) = delete;
    ApplicationService& operator=(const ApplicationService&) = delete;

    Mavix::Core::Kernel& Kernel() const;

    void SetConfigFilePath(const QString& path);
    // Reads the configuration, configures logging and loads the app plug-ins.
    // Throws std::runtime_error when the configuration file cannot be used.
    // A start that fails (or throws) is taken down before returning, as
    // Uninitialize does: call both while the application object exists.
    bool Initialize();
    // Terminates and unloads the apps, then shuts the kernel down; nothing
    // when the services are not running. The kernel does not start again.
    void Uninitialize();
    bool IsInitialized() const;

    IConfigManager& GetConfigManager() const;
    IAppManager& GetAppManager() const;
    IFileLoaderManager& GetFileLoaderManager() const;
    // The one task manager; it lives on the main thread.
    ITaskManager& GetTaskManager() const;
    // The one record of cloud jobs; made after the task manager, ended before it.
    SceneCache& GetSceneCache() const;

    void IsAppClosing(bool closing);
    bool IsAppClosing() const;

    // Window requests, answered by the delegate; neutral answers without one.
    bool openFile(const QString& path);
    QAction* openFileAction();
    QAction* quitAction();
    bool ShowHomeView();
    bool ShowEditorView();
    bool AreControlsVisible(Kvl::UiBase::EShowControls controls);
    void SetControlsVisible(bool visible, Kvl::UiBase::EShowControls controls);
    void SetMenuBar(QWidget* menuBar);
    void EnableWorkspaceSwitching(bool enable);
    void setMainWindowTitle(const QString& title);
    void showFeedBackDialog();
    void addShutdownProtocolDelegate(std::shared_ptr<ShutdownProtocol> observer);
    void removeShutdownProtocolDelegate(std::shared_ptr<ShutdownProtocol> observer);

private:
    ApplicationService();
    ~ApplicationService() override;

    std::unique_ptr<ApplicationServicePrivate> d;
};

} // namespace Kvl::Services
