#pragma once

#include "kvl_app_service_export.h"

#include <Mavix/Core/IService.h>

#include <QList>
#include <QString>

namespace Kvl::UiBase {
class IApp;
class CmdsViewController;
class CommandBase;
} // namespace Kvl::UiBase

namespace Kvl::Services {

// Loads the app plug-ins the configuration names and hands them out.
class KVL_APP_SERVICE_EXPORT IAppManager : public Mavix::Core::IService {
public:
    ~IAppManager() override;
    // Initialize (from IService): eQvmSuccess when all apps initialised,
    // eQvmFailure when one failed (the partial start is taken down again),
    // eQvmError when no plug-in loader can be made.
    // Terminate (from IService): terminates every initialised app once.
    virtual QList<Kvl::UiBase::IApp*> GetApps() const = 0;
    virtual QList<Kvl::UiBase::CommandBase*> createCommands(Kvl::UiBase::CmdsViewController* controller) const = 0;
    virtual Kvl::UiBase::IApp* GetApp(const QString& name) const = 0;
    Kvl::UiBase::IApp* GetAppByName(const QString& name) const { return GetApp(name); }
};

} // namespace Kvl::Services
