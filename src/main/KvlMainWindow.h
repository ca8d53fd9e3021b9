#pragma once

#include "MainPages.h"

#include <Mavix/Core/Broadcaster.h>
#include <app_service/service/ApplicationWindowProtocol.h>
#include <app_service/service/ShutdownProtocol.h>
#include <ui_base/EShowControl.h>
#include <ui_toolkit/frame/MainWindow.h>
#include <ui_toolkit/message/MessageBar.h>

#include <QPointer>

class QAction;
class QLabel;
class QMimeData;

namespace Kvl::AppCreate {
class MeshJobEndObserver;
} // namespace Kvl::AppCreate
namespace Kvl::UiBase {
class MenuBuilder;
} // namespace Kvl::UiBase

namespace Kvl::UiToolkit {
class AboutBox;
class MeshDocumentCheck;
class StackedWidget;
} // namespace Kvl::UiToolkit

namespace Kvl {

class WelcomeScreen;
struct WelcomeContent;

// The program's one top-level window: the frameless frame with its main
// panel over two pages, the dashboard (0) and the editor (1). It answers the
// services' window requests, lets shutdown observers veto a close, keeps its
// geometry in the per-user settings and offers help, links, about, feedback,
// the samples and the welcome screen. Beside it stands the one end of the
// mesh jobs, which opens every finished job's mesh in the editor.
class KvlMainWindow : public UiToolkit::MainWindow,
                      public Services::ApplicationWindowProtocol,
                      public Mavix::Core::Broadcaster<Services::ShutdownProtocol> {
    Q_OBJECT

public:
    static constexpr int DASHBOARD_PAGE = 0;
    static constexpr int EDITOR_PAGE = 1;
    static constexpr int MAX_RECENT_FILES = 30;
    static constexpr int WELCOME_DELAY_MS = 1500;
    static constexpr int MINIMUM_WIDTH = 902;
    static constexpr int MINIMUM_HEIGHT = 700;

    explicit KvlMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~KvlMainWindow() override;

    // Becomes the services' window delegate and builds the pages; false when
    // the dashboard cannot be set up (the delegate is then cleared again).
    bool Initialize();

    UiToolkit::StackedWidget* Pages() const { return m_container; }
    UiToolkit::MeshViewController* Editor() const { return m_editorPage.editor; }
    WelcomeScreen* GetWelcomeScreen() const;
    // The shortcut keys page as it is shown now: read from the editor's
    // registered commands and tools and the window's own actions.
    QString ShortcutKeysPage();
    // The last feedback result shown; null before any.
    UiToolkit::MessageBar* FeedbackResultBar() const { return m_feedbackBar; }

    // Opens the first of the files a start was given, with the Open command's
    // messages, and says that the others were not opened: the window holds
    // one document at a time.
    void OpenStartFiles(const QStringList& files);

    // The geometry texts of the settings: "<a>,<b>" compressed.
    static QByteArray EncodePair(int first, int second);
    static bool DecodePair(const QByteArray& value, int& first, int& second);

    // ApplicationWindowProtocol
    QAction* openFileAction() override;
    QAction* quitAction() override;
    bool openFile(const QString& path) override;
    bool showHomeView() override;
    bool showEditorView() override;
    bool areControlsVisible(Kvl::UiBase::EShowControls controls) override;
    void setControlsVisible(bool visible, Kvl::UiBase::EShowControls controls) override;
    QWidget* menuBar() override;
    void setMenuBar(QWidget* menuBar) override;
    void enableWorkspaceSwitching(bool enable) override;
    void installEventFilter(QObject* filter) override;
    void removeEventFilter(QObject* filter) override;
    void setMainWindowTitle(const QString& title) override;
    void addShutdownProtocolDelegate(std::shared_ptr<Services::ShutdownProtocol> observer) override;
    void removeShutdownProtocolDelegate(std::shared_ptr<Services::ShutdownProtocol> observer) override;
    void showFeedbackDialog() override;

    void ShowControls(bool show) override;

signals:
    void enableMainPanel(bool enable);

public slots:
    void OnShowFullScreen(bool fullScreen);
    void OnMoveBarDoubleClicked();
    void OnMainButtonClicked();
    virtual void OnFeedback();
    virtual void OnLearnVideos();
    virtual void OnLearnGettingStarted();
    virtual void OnEngageForum();
    virtual void OnEngageResources();
    virtual void OnSamples();
    virtual void OnAbout();
    virtual void OnHelp();
    virtual void OnShortcutKeysHelp();
    virtual void OnShowWelcomeScreen();
    virtual void OnDisplayDADialogOpt();
    virtual void OnResize();
    virtual void OnFeedbackPosted(bool success);
    void onWelcomeScreenClosed();
    void onWelcomeScreenShown();
    void onEnableMainPanel(bool enable);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void EnterBusyMode() override;
    void ExitBusyMode() override;
    void SetMainPanel(UiToolkit::MainPanel* panel) override;

private:
    // The open of a file checked once, for the message and for the editor.
    bool OpenChecked(const UiToolkit::MeshDocumentCheck& check);
    void BuildForm();
    void InstallUiDebugger();
    void PlaceDefaultGeometry();
    void RestoreGeometry();
    void SaveGeometry();
    bool MayShutdown();
    // The one local file a drag carries when the editor can open it; empty otherwise.
    static QString SupportedDroppedFile(const QMimeData* data);
    static void HideUnaddressedHelpLinks(UiBase::MenuBuilder* menu);
    void OpenConfiguredAddress(const QString& key);
    WelcomeContent ComposeWelcomeContent() const;
    QWidget* ComposeFeedbackResult(bool success) const;

    UiToolkit::StackedWidget* m_container = nullptr;
    QAction* m_exitAction = nullptr;
    UiBase::BaseViewController* m_dashboard = nullptr;
    EditorPage m_editorPage;
    QRect m_defaultGeometry;
    bool m_firstShow = true;
    bool m_controlsVisible = true;
    bool m_welcomeConnected = false;
    // The web services' sign-in window was given this window, under this id
    // (0 while the native window is made again).
    bool m_hostsSignIn = false;
    WId m_signInHost = 0;
    QPointer<UiToolkit::AboutBox> m_aboutBox;
    QPointer<UiToolkit::AboutBox> m_shortcutKeysBox;
    QPointer<WelcomeScreen> m_welcomeScreen;
    QPointer<UiToolkit::MessageBar> m_feedbackBar;
    // A child of the window, made by the first Initialize.
    AppCreate::MeshJobEndObserver* m_meshJobEnd = nullptr;
};

} // namespace Kvl
