// Default bodies of the services' observer protocols.
#include "ApplicationWindowProtocol.h"
#include "IManagerBase.h"
#include "MRUProtocol.h"
#include "ShutdownProtocol.h"

namespace Kvl::Services {

// The destructors are defined here, not in the header, which gives each class's virtual table one
// home in this library.
IManagerBase::~IManagerBase() = default;

MRUProtocol::~MRUProtocol() = default;
// Empty bodies let an observer override just the notifications it needs.
void MRUProtocol::fileLoaded(const QString&) {}
void MRUProtocol::fileClosed(const QString&) {}
void MRUProtocol::fileSaved(const QString&) {}

ShutdownProtocol::~ShutdownProtocol() = default;
bool ShutdownProtocol::canShutdown()
{
    // An observer that does not override this has no objection to the shutdown.
    return true;
}

ApplicationWindowProtocol::~ApplicationWindowProtocol() = default;
QAction* ApplicationWindowProtocol::openFileAction()
{
    // Callers must expect null when the delegate offers no action.
    return nullptr;
}
QAction* ApplicationWindowProtocol::quitAction()
{
    return nullptr;
}
bool ApplicationWindowProtocol::openFile(const QString&)
{
    // Reads as not opened, the same answer a delegate gives for a failed open.
    return false;
}
bool ApplicationWindowProtocol::showHomeView()
{
    return false;
}
bool ApplicationWindowProtocol::showEditorView()
{
    return false;
}
bool ApplicationWindowProtocol::areControlsVisible(Kvl::UiBase::EShowControls)
{
    return false;
}
// Nothing is stored, so areControlsVisible still answers false after a call with true.
void ApplicationWindowProtocol::setControlsVisible(bool, Kvl::UiBase::EShowControls) {}
QWidget* ApplicationWindowProtocol::menuBar()
{
    return nullptr;
}
void ApplicationWindowProtocol::setMenuBar(QWidget*) {}
void ApplicationWindowProtocol::enableWorkspaceSwitching(bool) {}
void ApplicationWindowProtocol::installEventFilter(QObject*) {}
void ApplicationWindowProtocol::removeEventFilter(QObject*) {}
void ApplicationWindowProtocol::setMainWindowTitle(const QString&) {}
// The observer is not kept: this call's share of it is released on return.
void ApplicationWindowProtocol::addShutdownProtocolDelegate(std::shared_ptr<ShutdownProtocol>) {}
void ApplicationWindowProtocol::removeShutdownProtocolDelegate(std::shared_ptr<ShutdownProtocol>) {}
void ApplicationWindowProtocol::showFeedbackDialog() {}

} // namespace Kvl::Services
