#pragma once

#include <Mavix/Core/IService.h>

#include <QList>
#include <QtPlugin>

// Interface id of app plug-ins, for Q_PLUGIN_METADATA(IID KVL_IAPP_IID).
#define KVL_IAPP_IID "Kvl.UiBase.IApp/1.0"

namespace Kvl::UiBase {

class CmdsViewController;
class CommandBase;

// An app: a plug-in library whose one root object is a QObject that is also an
// IApp. The app manager loads it, initialises it and asks it for the commands
// it contributes to every commands view controller that loads its view.
//
// The virtual slot order (destructor, Initialize, Terminate, createCommands) is
// relied on by app libraries built separately: append, never insert.
class IApp : public Mavix::Core::IService {
public:
    IApp() = default;
    // An app has no state of its own to copy.
    IApp(const IApp&) : Mavix::Core::IService() {}
    IApp& operator=(const IApp&) { return *this; }
    ~IApp() override = default;

    // Initialize (from IService, abstract): eQvmSuccess when the app is ready.
    // It may be reached more than once on the same app object; each call must
    // leave the app ready.
    // Terminate (from IService): the kernel's default unless the app overrides it.

    // New commands for that controller, handed over to the caller (who passes
    // them to the controller's command manager). Entries may be command groups
    // or null; an app that does not serve this kind of controller returns an
    // empty list.
    virtual QList<CommandBase*> createCommands(CmdsViewController* controller) = 0;
};

} // namespace Kvl::UiBase

Q_DECLARE_INTERFACE(Kvl::UiBase::IApp, KVL_IAPP_IID)
