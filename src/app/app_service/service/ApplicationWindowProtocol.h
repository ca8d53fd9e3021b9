#pragma once

#include "kvl_app_service_export.h"

#include <ui_base/EShowControl.h>

#include <QString>

#include <memory>

class QAction;
class QObject;
class QWidget;

namespace Kvl::Services {

class ShutdownProtocol;

// Requests the services make of the main window, which is their one delegate.
// Every operation has a neutral default so that a partial delegate is safe.
class KVL_APP_SERVICE_EXPORT ApplicationWindowProtocol {
public:
    virtual ~ApplicationWindowProtocol();
    virtual QAction* openFileAction();
    virtual QAction* quitAction();
    virtual bool openFile(const QString& path);
    virtual bool showHomeView();
    virtual bool showEditorView();
    virtual bool areControlsVisible(Kvl::UiBase::EShowControls controls);
    virtual void setControlsVisible(bool visible, Kvl::UiBase::EShowControls controls);
    virtual QWidget* menuBar();
    virtual void setMenuBar(QWidget* menuBar);
    virtual void enableWorkspaceSwitching(bool enable);
    virtual void installEventFilter(QObject* filter);
    virtual void removeEventFilter(QObject* filter);
    virtual void setMainWindowTitle(const QString& title);
    virtual void addShutdownProtocolDelegate(std::shared_ptr<ShutdownProtocol> observer);
    virtual void removeShutdownProtocolDelegate(std::shared_ptr<ShutdownProtocol> observer);
    virtual void showFeedbackDialog();
};

} // namespace Kvl::Services
