#pragma once

#include <kvl_app_dashboard_export.h>

#include <ui_base/EShowControl.h>
#include <ui_base/view/BaseView.h>

#include <QSharedPointer>
#include <QStateMachine>
#include <QStringList>

class QStackedWidget;

namespace Kvl::UiToolkit {
class MainWindow;
}

namespace Kvl::AppDashboard {

class ADashboardState;
class DashboardVC;

// The dashboard page: a page stack in which the dashboard's state shows its
// pages, the state machine that runs that state, and the dashboard's answer
// when the application is about to close.
class KVL_APP_DASHBOARD_EXPORT DashboardView : public Kvl::UiBase::BaseView {
    Q_OBJECT

public:
    explicit DashboardView(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~DashboardView() override;

    DashboardView(const DashboardView&) = delete;
    DashboardView& operator=(const DashboardView&) = delete;

    // Builds the layout, the page stack and the state machine; the main window
    // is looked up from the given parent.
    virtual bool Initialize(QWidget* parent);
    virtual QWidget* GetActionPanel() const;
    virtual Kvl::UiBase::EShowControls GetControlDisplayOptions() const;
    virtual void SwitchColorScheme(signed char scheme);
    // False when the current state refuses; the application is then not
    // marked as closing.
    virtual bool CanClose(bool closing);
    virtual void SetEnabled(bool enabled);
    // Null before Initialize and when the view is not inside a main window.
    virtual Kvl::UiToolkit::MainWindow* GetMainWindow() const;
    // Null before Initialize.
    virtual QStackedWidget* GetLayoutContainer() const;
    virtual bool CancelProcess();
    virtual bool IsAppClosing() const;
    virtual ADashboardState* GetCurrentState() const;
    virtual void DoRestartStateMachine();
    virtual bool IsSyncing() const;
    virtual const QStringList& GetSupportedFileFormats() const;
    virtual const QStringList& GetSupportedFileLoaders() const;

    DashboardVC* getViewController() const;

signals:
    void RestartStateMachine();
    void OpenFile();
    void WorkspaceClosing();
    void SignedIn();

public slots:
    void OnProcessReset();
    // Opens the cloud drive's site in the browser when the configured address
    // is an https address with a host; nothing otherwise.
    void OnNubeoHome();

private slots:
    void OnSyncStatesStarted();
    void OnSyncStatesFinished();

protected:
    virtual bool OnCancelProcess(bool closing);
    // The state the machine starts in; the machine owns it.
    virtual ADashboardState* CreateMainState();
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool InitializeStates();
    void SetCurrentState(ADashboardState* state);
    void SetSyncing(bool syncing);

    Kvl::UiToolkit::MainWindow* m_mainWindow = nullptr;
    QStackedWidget* m_pages = nullptr;
    QStateMachine m_stateMachine;
    ADashboardState* m_currentState = nullptr;
    bool m_appClosing = false;
    QSharedPointer<QWidget> m_actionPanel;
    bool m_syncing = false;
    QStringList m_supportedFileFormats;
    QStringList m_supportedFileLoaders;
};

} // namespace Kvl::AppDashboard
