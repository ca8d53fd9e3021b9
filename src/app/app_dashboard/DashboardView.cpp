/*
 * Builds the dashboard's page stack, runs a state machine with one starting state, and turns the
 * application's close request into a question to that state. The constructor builds nothing, so
 * Initialize has to run before the stack, the main window or the current state can be had. A close
 * request goes from CanClose through OnCancelProcess to the state's CanCloseApp, and on agreement
 * CancelProcess tells listeners through signals. The task manager's sync signals end in one flag,
 * and the current state is told after each change.
 */
#include "DashboardView.h"

#include "ADashboardState.h"
#include "DashboardMainState.h"
#include "DashboardUtil.h"
#include "DashboardVC.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <common_res/String.h>
#include <ui_toolkit/frame/MainWindow.h>

#include <QDesktopServices>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace Kvl::AppDashboard {

DashboardView::DashboardView(QWidget* parent, Qt::WindowFlags flags) : BaseView(parent, flags) {}

DashboardView::~DashboardView()
{
    // The machine's states reach back into the view: they go first.
    m_stateMachine.stop();
    // The machine owns the state, so the pointer is only dropped here, never deleted.
    m_currentState = nullptr;
}

// The stack and the main window are set before InitializeStates, so a state created there already
// finds both through the getters. When no state can be made, it returns false with the layout in
// place but without the sync connections.
bool DashboardView::Initialize(QWidget* parent)
{
    m_pages = new QStackedWidget();
    m_pages->setCurrentIndex(-1);
    auto* layout = new QVBoxLayout();
    layout->setSpacing(0);
    layout->setContentsMargins(20, 35, 20, 5);
    layout->addWidget(m_pages);
    // The stack was made without a parent; setting the layout makes it a child of this view, which
    // then owns it.
    setLayout(layout);

    m_mainWindow = Kvl::UiToolkit::MainWindow::FindMainWindow(parent);
    if (!InitializeStates())
        return false;
    Kvl::Services::ITaskManager& tasks = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
    connect(&tasks, &Kvl::Services::ITaskManager::SyncStatesStarted, this, &DashboardView::OnSyncStatesStarted);
    connect(&tasks, &Kvl::Services::ITaskManager::SyncStatesFinished, this, &DashboardView::OnSyncStatesFinished);

    m_supportedFileFormats = QStringList{Kvl::Resource::String::FILE_EXTENSION_JPG};
    m_supportedFileLoaders = QStringList{Kvl::Resource::String::FILE_LOADER_JPG};
    return true;
}

ADashboardState* DashboardView::CreateMainState()
{
    return new DashboardMainState(this);
}

// start() enters the initial state only once control is back in the event loop. The current state
// is therefore set by hand first, so GetCurrentState answers right after Initialize.
bool DashboardView::InitializeStates()
{
    ADashboardState* state = CreateMainState();
    if (state == nullptr)
        return false;
    SetCurrentState(state);
    m_stateMachine.addState(state);
    m_stateMachine.setInitialState(state);
    m_stateMachine.start();
    return true;
}

void DashboardView::SetCurrentState(ADashboardState* state)
{
    m_currentState = state;
}

QWidget* DashboardView::GetActionPanel() const
{
    return m_actionPanel.data();
}

Kvl::UiBase::EShowControls DashboardView::GetControlDisplayOptions() const
{
    return Kvl::UiBase::EShowControls(Kvl::UiBase::eShowControlAll);
}

void DashboardView::SwitchColorScheme(signed char /*scheme*/) {}

// Asking has effects: a yes has already emitted the restart and closing signals.
bool DashboardView::CanClose(bool closing)
{
    return OnCancelProcess(closing);
}

void DashboardView::SetEnabled(bool /*enabled*/) {}

Kvl::UiToolkit::MainWindow* DashboardView::GetMainWindow() const
{
    return m_mainWindow;
}

QStackedWidget* DashboardView::GetLayoutContainer() const
{
    return m_pages;
}

bool DashboardView::CancelProcess()
{
    emit RestartStateMachine();
    emit WorkspaceClosing();
    return true;
}

bool DashboardView::IsAppClosing() const
{
    return m_appClosing;
}

ADashboardState* DashboardView::GetCurrentState() const
{
    return m_currentState;
}

void DashboardView::DoRestartStateMachine()
{
    emit RestartStateMachine();
}

bool DashboardView::IsSyncing() const
{
    return m_syncing;
}

const QStringList& DashboardView::GetSupportedFileFormats() const
{
    return m_supportedFileFormats;
}

const QStringList& DashboardView::GetSupportedFileLoaders() const
{
    return m_supportedFileLoaders;
}

DashboardVC* DashboardView::getViewController() const
{
    return dynamic_cast<DashboardVC*>(BaseView::getViewController());
}

// The flag is set before the state is asked, so IsAppClosing is already true while CanCloseApp
// runs. With closing false the state is not asked at all. After an agreed close the flag stays set
// until OnProcessReset.
bool DashboardView::OnCancelProcess(bool closing)
{
    m_appClosing = closing;
    if (closing && m_currentState != nullptr && !m_currentState->CanCloseApp()) {
        // The application goes on running: it must not act as if closing.
        m_appClosing = false;
        return false;
    }
    return CancelProcess();
}

void DashboardView::OnProcessReset()
{
    m_appClosing = false;
}

void DashboardView::OnNubeoHome()
{
    const QUrl address = DashboardUtil::CloudDriveHome();
    if (!address.isEmpty())
        QDesktopServices::openUrl(address);
}

void DashboardView::OnSyncStatesStarted()
{
    SetSyncing(true);
}

void DashboardView::OnSyncStatesFinished()
{
    SetSyncing(false);
}

// The flag is stored before the state is told, so the state reads the new value through IsSyncing.
void DashboardView::SetSyncing(bool syncing)
{
    m_syncing = syncing;
    if (m_currentState != nullptr)
        m_currentState->OnSyncStatesChanged();
}

void DashboardView::resizeEvent(QResizeEvent* event)
{
    if (m_pages == nullptr) {
        QWidget::resizeEvent(event);
        return;
    }
    // Resized, not fixed: a page held at a size would become the stack's
    // minimum and keep the window from getting smaller again.
    for (int index = 0; index < m_pages->count(); ++index)
        m_pages->widget(index)->resize(m_pages->size());
}

void DashboardView::showEvent(QShowEvent* event)
{
    BaseView::showEvent(event);
}

} // namespace Kvl::AppDashboard
