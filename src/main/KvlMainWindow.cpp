/*
 * Runs the program's main window: a frameless frame whose container holds a dashboard page and an
 * editor page, with a main panel that draws title bar and menu. The constructor builds the bare
 * window; Initialize must follow to add panel and pages, register the window with the services and
 * restore its geometry. Files from the command line, a drop or a file-open event all end in
 * OpenChecked, which shows the editor and loads the file. The first show brings up controls and
 * welcome screen; closing asks the shutdown observers, then saves the geometry.
 */
#include "KvlMainWindow.h"

#include "MainResources.h"
#include "SampleDatasetsDialog.h"
#include "WebAddress.h"
#include "WelcomeScreen.h"

#include <Ostrel/WebServicesUI/WebServicesUIManager.h>
#include <Qanto/ZfmFacade.h>
#include <app_create/jobs/MeshJobEndObserver.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/reporting/FeedbackPostManager.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <common_res/Fonts.h>
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/menu/MenuBuilder.h>
#include <ui_base/toolkit/MDialogBase.h>
#include <ui_base/toolkit/QtUiDebugger.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/about/AboutBox.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>
#include <ui_toolkit/feedback/FeedbackDialog.h>
#include <ui_toolkit/frame/MainPanel.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/meshview/MeshViewControls.h>
#include <ui_toolkit/meshview/document/MeshDocumentCheck.h>
#include <ui_toolkit/message/MessageBar.h>
#include <ui_toolkit/stack/StackedWidget.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace Kvl {

namespace {

using Kvl::UiBase::EShowControl;
using Kvl::UiBase::EShowControls;
using Services::ApplicationService;

// These keys live in the general settings group. RestoreGeometry and SaveGeometry must agree on
// them and on the format of EncodePair, or stored windows come back at their defaults.
const char kPosKey[] = "Pos";
const char kSizeKey[] = "Size";
const char kWindowStateKey[] = "WindowState";

// Addresses of the help links, in the configuration file only; only https
// addresses with a host are opened, and a link without one is not offered.
const char kVideosKey[] = "learnvideosurl";
const char kResourcesKey[] = "learnresourcesurl";
const char kForumKey[] = "forumurl";

constexpr int kSamplesWidth = 247;
constexpr int kSamplesHeight = 357;
constexpr int kFeedbackPanelWidth = 370;
constexpr int kFeedbackLabelWidth = 350;
constexpr int kFeedbackShowMs = 5000;

bool WelcomeScreenWanted()
{
    QSettings settings;
    settings.beginGroup(Utilities::CFG_ELEM_GENERAL);
    // The stored setting is the negative one and defaults to false, so a user without settings
    // gets the welcome screen.
    const bool dontShow = settings.value(Utilities::CFG_ELEM_DONT_SHOW_WELCOME_SCREEN, false).toBool();
    settings.endGroup();
    return !dontShow;
}

QRect AvailableArea(const QWidget* widget)
{
    // A window may have no screen, and a session no primary one; the fixed rectangle keeps the
    // geometry arithmetic working even then.
    QScreen* screen = widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
}

} // namespace

// The parent is ignored: the base gets null, so this is always a top-level window. BuildForm has
// to run before SetMainContainer, since it creates the container.
KvlMainWindow::KvlMainWindow(QWidget*, Qt::WindowFlags flags) : UiToolkit::MainWindow(nullptr, flags)
{
    RegisterMainResources();
    m_exitAction = new QAction(Resource::String::FILE_MENU_ITEM_EXIT_TEXT, this);
    // Widgets stay alien and get their native window when first shown:
    // translucent panels choose their window's visual after construction, and
    // a native window made earlier (or one for every child) draws them black.
    QApplication::setAttribute(Qt::AA_DontShowIconsInMenus, true);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    BuildForm();
    // No native caption: the main panel draws the title bar; the frame still
    // resizes from its edges through the window system.
    setWindowFlag(Qt::FramelessWindowHint, true);
    SetMainContainer(m_container);
    m_container->setMouseTracking(true);
    m_container->setAcceptDrops(true);
    PlaceDefaultGeometry();
    setMouseTracking(true);
    setAcceptDrops(true);
    connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
    // The window has no help menu: the shortcut page is a key away, and lists that key too.
    auto* shortcutKeys = new QAction(QCoreApplication::translate("Kvl::KvlMainWindow", "Show the shortcut keys"), this);
    shortcutKeys->setObjectName(QStringLiteral("shortcutKeysAction"));
    shortcutKeys->setShortcut(QKeySequence(Qt::Key_F1));
    // The key works while this window is active, whichever of its widgets has the focus. The
    // action belongs to no menu, so addAction is what makes its shortcut live.
    shortcutKeys->setShortcutContext(Qt::WindowShortcut);
    addAction(shortcutKeys);
    connect(shortcutKeys, &QAction::triggered, this, &KvlMainWindow::OnShortcutKeysHelp);
}

KvlMainWindow::~KvlMainWindow()
{
    // The services must not hand requests to a window that is going away.
    auto& services = ApplicationService::GetInstance();
    // Cleared only while it still names this window; a delegate registered since then by someone
    // else is left alone.
    if (services.getDelegate() == static_cast<Services::ApplicationWindowProtocol*>(this))
        services.setDelegate(nullptr);
    auto& webServices = Ostrel::WebServicesUI::WebServicesUIManager::GetInstance();
    // The same care for the sign-in host: it is reset only if this window set it and the id is
    // still the one remembered.
    if (m_hostsSignIn && webServices.HostApplicationWindow() == m_signInHost)
        webServices.SetHostApplicationWindow(0);
}

// Builds the static part of the window. The container starts empty; Initialize puts the pages in.
void KvlMainWindow::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Kvl__KvlMainWindow"));
    resize(MINIMUM_WIDTH, MINIMUM_HEIGHT);
    setMinimumSize(MINIMUM_WIDTH, MINIMUM_HEIGHT);
    setWindowIcon(QIcon(QStringLiteral(":/resources/images/Kelvra.png")));
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto* layout = new QVBoxLayout(central);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(0, 0, 0, 0);
    m_container = new UiToolkit::StackedWidget(central);
    m_container->setObjectName(QStringLiteral("mMainContainer"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(m_container->sizePolicy().hasHeightForWidth());
    m_container->setSizePolicy(policy);
    layout->addWidget(m_container);
    setCentralWidget(central);
    setWindowTitle(QCoreApplication::translate("Kvl::KvlMainWindow", "Kelvra"));
}

void KvlMainWindow::PlaceDefaultGeometry()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect available = primary != nullptr ? primary->availableGeometry() : QRect(0, 0, 1920, 1080);
    // Three quarters of the available area, but no less than the minimum, centred. On a free 1920
    // x 1080 area that is 1440 x 810 at (240, 135), provided the minimum is not larger.
    // RestoreGeometry falls back to this rectangle.
    const QSize size(qMax(MINIMUM_WIDTH, qRound(available.width() * 0.75)),
                     qMax(MINIMUM_HEIGHT, qRound(available.height() * 0.75)));
    m_defaultGeometry = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available);
    setGeometry(m_defaultGeometry);
}

WelcomeScreen* KvlMainWindow::GetWelcomeScreen() const
{
    return m_welcomeScreen;
}

// Needs the constructor's container and is to be called before the window is first shown. A false
// return means the dashboard could not be set up; the delegate is then withdrawn, so the services
// no longer send requests here.
bool KvlMainWindow::Initialize()
{
    auto& services = ApplicationService::GetInstance();
    services.setDelegate(static_cast<Services::ApplicationWindowProtocol*>(this));
    if (services.GetConfigManager().IsDebugEnabled())
        InstallUiDebugger();
    services.GetConfigManager().SetMaxRecentFiles(MAX_RECENT_FILES);
    // Before any page that starts a job, so that it hears of each end first.
    if (m_meshJobEnd == nullptr)
        m_meshJobEnd = new AppCreate::MeshJobEndObserver(services.GetTaskManager(), this);
    // The services initialised the app plug-ins once already; a second round
    // would drop the running apps without terminating them.

    auto* panel = new UiToolkit::MainPanel(this, this);
    SetMainPanel(panel);
    // The controls stay hidden until the first showEvent turns them on.
    panel->SetWidgetsVisible(false, UiBase::eShowControlAll);

    m_editorPage = MainPages::CreateEditor();
    m_container->addWidget(m_editorPage.host->getView());

    m_dashboard = MainPages::CreateDashboard();
    if (!MainPages::InitializeDashboard(m_dashboard, m_container)) {
        if (m_dashboard != nullptr)
            delete m_dashboard->getView();
        m_dashboard = nullptr;
        services.setDelegate(nullptr);
        return false;
    }
    // The editor was added first, so the dashboard goes in at its own index instead of the end.
    // showHomeView and showEditorView rely on the order this gives.
    m_container->insertWidget(DASHBOARD_PAGE, m_dashboard->getView());
    if (m_container->count() > 0)
        m_container->setCurrentIndex(DASHBOARD_PAGE);
    panel->RaiseMe();
    m_container->resize(size());

    // The sign-in window opens over this window, in the program's language.
    auto& webServices = Ostrel::WebServicesUI::WebServicesUIManager::GetInstance();
    // The id is remembered so that event and the destructor can tell whether the web services
    // still name this window or have been given another host.
    m_signInHost = winId();
    m_hostsSignIn = true;
    webServices.SetHostApplicationWindow(m_signInHost);
    webServices.SetCurrentLocale("en-US");

    // Restored before the question about full screen, because the stored window state decides the
    // answer.
    RestoreGeometry();
    if (IsInFullScreenMode())
        panel->UnpinMoveBar();
    connect(&Services::FeedbackPostManager::GetInstance(), &Services::FeedbackPostManager::PostSent, this,
            &KvlMainWindow::OnFeedbackPosted);
    return true;
}

// A native window made again (for another screen or other flags) has another
// id: the sign-in window follows it instead of naming one that is gone.
bool KvlMainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WinIdChange && m_hostsSignIn) {
        auto& webServices = Ostrel::WebServicesUI::WebServicesUIManager::GetInstance();
        if (webServices.HostApplicationWindow() == m_signInHost) {
            // internalWinId only reports the id and is 0 while there is no native window. winId
            // would create one in the middle of the change.
            m_signInHost = internalWinId();
            webServices.SetHostApplicationWindow(m_signInHost);
        }
    }
    return UiToolkit::MainWindow::event(event);
}

// A developer's aid, only with debugging switched on in the configuration.
void KvlMainWindow::InstallUiDebugger()
{
    auto* debugger = new UiBase::QtUiDebugger(this);
    auto* inspect = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this);
    inspect->setObjectName(QStringLiteral("uiDebuggerShortcut"));
    inspect->setContext(Qt::WindowShortcut);
    inspect->setWhatsThis(
        QCoreApplication::translate("Kvl::KvlMainWindow", "Show the class and name of the control under the mouse"));
    connect(inspect, &QShortcut::activated, debugger, &UiBase::QtUiDebugger::DumpWidgetUnderMouse);
}

QByteArray KvlMainWindow::EncodePair(int first, int second)
{
    // The pair is stored as compressed text: 100 and -20 become "100,-20" before compression.
    return qCompress(QByteArray::number(first) + ',' + QByteArray::number(second));
}

// False means that the value does not hold exactly two parts, and then first and second are
// untouched. Data that cannot be uncompressed comes out empty and fails the same way. A part that
// is no number becomes 0 and still counts as success, so callers check the range.
bool KvlMainWindow::DecodePair(const QByteArray& value, int& first, int& second)
{
    const QList<QByteArray> parts = qUncompress(value).split(',');
    if (parts.size() != 2)
        return false;
    first = parts[0].trimmed().toInt();
    second = parts[1].trimmed().toInt();
    return true;
}

void KvlMainWindow::RestoreGeometry()
{
    QSettings settings;
    settings.beginGroup(Utilities::CFG_ELEM_GENERAL);
    int x = 0;
    int y = 0;
    // Moved first, because the size check below uses pos() and the screen the window is on.
    if (settings.contains(kPosKey) && DecodePair(settings.value(kPosKey).toByteArray(), x, y))
        move(x, y);
    const auto stored = Qt::WindowStates(settings.value(kWindowStateKey, 0u).toUInt());
    // windowState also reports whether the window was active. That bit is no placement to bring
    // back, and left in it would make a plain window look like one with a special state.
    const Qt::WindowStates state = stored & ~Qt::WindowStates(Qt::WindowActive);
    if (state != Qt::WindowNoState)
        setWindowState(state);
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
        QScreen* screen = this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
        // A maximised or full-screen window takes its size from the window system, so the stored
        // size is not read; the window is only kept from growing beyond the screen.
        if (screen != nullptr)
            setMaximumSize(screen->geometry().size());
    } else if (settings.contains(kSizeKey)) {
        int width = 0;
        int height = 0;
        if (DecodePair(settings.value(kSizeKey).toByteArray(), width, height)) {
            const QRect available = AvailableArea(this);
            // The whole window must fit the available area. A 1440 pixels wide window at x = 600
            // would end beyond a 1920 wide area, so position and size both return to the default.
            // A size that decoded to 0 is refused here too.
            if (width > 0 && height > 0 && available.contains(QRect(pos(), QSize(width, height))))
                resize(width, height);
            else
                setGeometry(m_defaultGeometry);
        }
    }
    settings.endGroup();
}

// Stores the geometry the window would have unmaximised, beside its state, so that leaving the
// maximised state in the next run has a sensible size to return to.
void KvlMainWindow::SaveGeometry()
{
    QPoint position = pos();
    QSize extent = size();
    if (isMaximized() || isFullScreen()) {
        const QRect normal = SavedNormalGeometry().isValid() ? SavedNormalGeometry() : normalGeometry();
        position = normal.topLeft();
        // QRect's right edge is left + width - 1, hence the added 1: left 100 and right 1539 give
        // a width of 1440.
        extent = QSize(normal.right() - normal.left() + 1, normal.bottom() - normal.top() + 1);
    }
    QSettings settings;
    settings.beginGroup(Utilities::CFG_ELEM_GENERAL);
    settings.setValue(kPosKey, EncodePair(position.x(), position.y()));
    settings.setValue(kSizeKey, EncodePair(extent.width(), extent.height()));
    settings.setValue(kWindowStateKey, static_cast<uint>(windowState()));
    settings.endGroup();
    // Written out now instead of at some later moment, as this runs while the program is closing.
    settings.sync();
}

// Null until Initialize has made the editor page; callers must expect that.
QAction* KvlMainWindow::openFileAction()
{
    if (m_editorPage.editor == nullptr)
        return nullptr;
    return m_editorPage.editor->findCommand(UiToolkit::OpenMeshCommand::className());
}

QAction* KvlMainWindow::quitAction()
{
    return m_exitAction;
}

// Returns false without a message in busy mode or for an empty path. Other refusals are told to
// the user by OpenChecked.
bool KvlMainWindow::openFile(const QString& path)
{
    if (IsInBusyMode() || path.isEmpty())
        return false;
    return OpenChecked(UiToolkit::MeshDocumentCheck::of(path));
}

// Takes the finished check, so that OpenStartFiles can report the same verdict on stderr without
// checking the file twice. Busy mode is asked again because that caller does not come through
// openFile.
bool KvlMainWindow::OpenChecked(const UiToolkit::MeshDocumentCheck& check)
{
    if (IsInBusyMode())
        return false;
    // Told as the Open command tells it, over the page the user is on.
    if (!check.canOpen()) {
        UiBase::TaskDialog::showWarningMessage(this, check.refusal(), UiToolkit::EDialogButtons_Ok);
        return false;
    }
    // The page is switched only after the check has passed, so a refused file leaves the user
    // where they were.
    showEditorView();
    if (m_editorPage.editor == nullptr || !m_editorPage.editor->openChecked(check))
        return false;
    // Reached only after a successful open, so a failed attempt does not change the folder
    // remembered for next time.
    ApplicationService::GetInstance().GetConfigManager().SetLastOpenedFolder(QFileInfo(check.path()).absolutePath(),
                                                                             true);
    return true;
}

// Opens the first file and names the rest in one message: given a, b and c, it opens a and lists b
// and c.
void KvlMainWindow::OpenStartFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    // Said on stderr too, before the message waits for its button.
    const QString& first = files.front();
    const UiToolkit::MeshDocumentCheck check = UiToolkit::MeshDocumentCheck::of(first);
    if (!check.canOpen())
        QTextStream(stderr) << "Kelvra cannot open " << first << ": " << check.refusal() << '\n';
    // A refused file was reported above, so this line is only for one that passed the check and
    // still failed to open. Either failure thus gives a single line on stderr.
    if (!OpenChecked(check) && check.canOpen())
        QTextStream(stderr) << "Kelvra cannot open " << first << '\n';
    const QStringList others = files.mid(1);
    if (others.isEmpty())
        return;
    QStringList names;
    for (const QString& other : others)
        names << QFileInfo(other).fileName();
    const QString text =
        tr("Kelvra opens one file at a time; these were not opened: %1").arg(names.join(QStringLiteral(", ")));
    UiBase::TaskDialog::showMessage(this, text, UiToolkit::EDialogButtons_Ok, UiToolkit::EDialogIcon_Information);
}

bool KvlMainWindow::showHomeView()
{
    if (m_container->count() >= 1)
        m_container->setCurrentIndex(DASHBOARD_PAGE);
    return true;
}

bool KvlMainWindow::showEditorView()
{
    // The editor's page exists only once both pages are in the container; before that the current
    // page stays.
    if (m_container->count() >= 2)
        m_container->setCurrentIndex(EDITOR_PAGE);
    return true;
}

bool KvlMainWindow::areControlsVisible(EShowControls controls)
{
    UiToolkit::MainPanel* panel = GetMainPanel();
    return panel != nullptr && panel->AreWidgetsVisible(controls);
}

void KvlMainWindow::setControlsVisible(bool visible, EShowControls controls)
{
    if (UiToolkit::MainPanel* panel = GetMainPanel())
        panel->SetWidgetsVisible(visible, controls);
}

// The menu belongs to the main panel and not to the window's native menu bar, so before Initialize
// there is none and the result is null.
QWidget* KvlMainWindow::menuBar()
{
    UiToolkit::MainPanel* panel = GetMainPanel();
    return panel != nullptr ? panel->Menu() : nullptr;
}

void KvlMainWindow::setMenuBar(QWidget* menuBar)
{
    // A widget that is no MenuBuilder becomes null here; the link step then does nothing and the
    // panel is handed null.
    auto* menu = qobject_cast<UiBase::MenuBuilder*>(menuBar);
    HideUnaddressedHelpLinks(menu);
    if (UiToolkit::MainPanel* panel = GetMainPanel())
        panel->Menu(menu);
}

// The apps' help menus offer the forum and the learning resources; without a
// configured address the entry would open nothing, so it is not shown, as
// the welcome screen's link buttons are not.
void KvlMainWindow::HideUnaddressedHelpLinks(UiBase::MenuBuilder* menu)
{
    if (menu == nullptr)
        return;
    const struct {
        const Resource::Text* text;
        const char* key;
    } links[] = {{&Resource::String::FILE_MENU_ITEM_DISCUSSIONFORUM_TEXT, kForumKey},
                 {&Resource::String::FILE_MENU_ITEM_LEARNINGRES_TEXT, kResourcesKey}};
    for (const auto& link : links) {
        const bool addressed = !ConfiguredWebAddress(QLatin1String(link.key)).isEmpty();
        // Entries are recognised by their displayed text, so the menus must take it from the same
        // resource strings. Visibility is set both ways: a configured address also shows an entry
        // that was hidden before.
        for (const QMenu* dropDown : menu->findChildren<QMenu*>())
            for (QAction* action : dropDown->actions())
                if (action->text() == *link.text)
                    action->setVisible(addressed);
    }
}

void KvlMainWindow::enableWorkspaceSwitching(bool enable)
{
    if (UiToolkit::MainPanel* panel = GetMainPanel())
        panel->SetEnabled(enable, UiBase::eShowControlWorkspaceButtons);
}

void KvlMainWindow::installEventFilter(QObject* filter)
{
    // The qualified name is needed: this method hides QObject's, and a plain call would call
    // itself without end.
    if (filter != nullptr)
        QObject::installEventFilter(filter);
}

void KvlMainWindow::removeEventFilter(QObject* filter)
{
    if (filter != nullptr)
        QObject::removeEventFilter(filter);
}

void KvlMainWindow::setMainWindowTitle(const QString& title)
{
    // The window is frameless, so the title goes to the panel that draws the bar. Without a panel
    // it is dropped.
    if (UiToolkit::MainPanel* panel = GetMainPanel())
        panel->SetTitle(title);
}

void KvlMainWindow::addShutdownProtocolDelegate(std::shared_ptr<Services::ShutdownProtocol> observer)
{
    // An observer added here has a say in MayShutdown each time the window is asked to close.
    addObserver(std::move(observer), false);
}

void KvlMainWindow::removeShutdownProtocolDelegate(std::shared_ptr<Services::ShutdownProtocol> observer)
{
    removeObserver(std::move(observer));
}

void KvlMainWindow::ShowControls(bool show)
{
    // Without a menu nothing changes, and m_controlsVisible keeps its old value.
    if (menuBar() == nullptr)
        return;
    setControlsVisible(show, UiBase::eShowControlAll);
    m_controlsVisible = show;
}

void KvlMainWindow::SetMainPanel(UiToolkit::MainPanel* panel)
{
    // A null panel is ignored, so a panel once set cannot be cleared this way.
    if (panel != nullptr)
        UiToolkit::MainWindow::SetMainPanel(panel);
}

void KvlMainWindow::EnterBusyMode()
{
    // Qt keeps override cursors on a stack, so each call needs its ExitBusyMode; one left out
    // leaves the busy cursor standing.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (UiToolkit::MainPanel* panel = GetMainPanel())
        panel->setEnabled(false);
}

void KvlMainWindow::ExitBusyMode()
{
    if (UiToolkit::MainPanel* panel = GetMainPanel())
        panel->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

void KvlMainWindow::OnShowFullScreen(bool fullScreen)
{
    SetFullScreenMode(fullScreen);
}

void KvlMainWindow::OnMoveBarDoubleClicked()
{
    // Full screen is left as it is; a double click only switches between maximised and normal.
    if (IsInFullScreenMode())
        return;
    if (isMaximized())
        ShowNormal();
    else
        ShowMaximized();
}

void KvlMainWindow::OnMainButtonClicked() {}

void KvlMainWindow::OnHelp() {}

// Called on a resize, on each show and when the welcome screen opens, to fit the panel and keep
// the welcome screen centred.
void KvlMainWindow::OnResize()
{
    if (UiToolkit::MainPanel* panel = GetMainPanel())
        panel->OnResize();
    if (m_welcomeScreen != nullptr && m_welcomeScreen->isVisible()) {
        // The welcome screen is a window of its own, so its place is given in screen coordinates.
        // In a window 1440 wide, one 800 wide starts 320 pixels from the left edge.
        const QPoint corner = mapToGlobal(QPoint(0, 0));
        m_welcomeScreen->move(
            corner + QPoint((width() - m_welcomeScreen->width()) / 2, (height() - m_welcomeScreen->height()) / 2));
    }
}

bool KvlMainWindow::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        // The event is used up whether or not the file opens, since openFile has told the user of
        // a refusal. Other events pass through.
        openFile(static_cast<QFileOpenEvent*>(event)->file());
        return true;
    }
    return false;
}

void KvlMainWindow::resizeEvent(QResizeEvent* event)
{
    UiToolkit::MainWindow::resizeEvent(event);
    OnResize();
}

bool KvlMainWindow::MayShutdown()
{
    // Asked on this thread: the broadcaster runs main-thread observers inline
    // when the caller is the main thread, so nothing waits on itself.
    const std::vector<bool> answers = broadcastCollect(&Services::ShutdownProtocol::canShutdown);
    // One refusal is enough to keep the window open. With no observers the list is empty, all_of
    // is true and the window may close.
    return std::all_of(answers.begin(), answers.end(), [](bool answer) { return answer; });
}

void KvlMainWindow::closeEvent(QCloseEvent* event)
{
    // Asked before anything is changed, so a refused close leaves the window and the services just
    // as they were.
    if (!MayShutdown()) {
        event->ignore();
        return;
    }
    auto& services = ApplicationService::GetInstance();
    // Set before the pages are taken out, so that code reacting to their removal can already see
    // that the program is closing.
    services.IsAppClosing(true);
    // A restore of job states still going is given up.
    services.GetTaskManager().CancelSyncStates();
    if (UiToolkit::MainPanel* panel = GetMainPanel())
        panel->SetVisible(false);
    // Removing shifts the remaining pages down, so the first one is taken until none is left.
    while (m_container->count() > 0)
        m_container->removeWidget(m_container->widget(0));
    m_container->setCurrentIndex(-1);
    // Saved before the base class handles the close, while the window still has its state and
    // place.
    SaveGeometry();
    UiToolkit::MainWindow::closeEvent(event);
}

// Gives the path of a drop the program can open, else an empty string. Exactly one local file of a
// supported type counts: two files are refused, and a web link has no local path. Drag and drop
// share it, so both decide alike.
QString KvlMainWindow::SupportedDroppedFile(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
        return QString();
    const QString path = data->urls().front().toLocalFile();
    if (path.isEmpty() || !Services::DocumentService::GetInstance().isDocumentTypeSupported(path))
        return QString();
    return path;
}

void KvlMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (!SupportedDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void KvlMainWindow::dropEvent(QDropEvent* event)
{
    // A drop that was accepted on entry is opened, not silently dropped.
    const QString path = SupportedDroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    openFile(path);
}

// Most of this belongs to the first show alone; later shows, such as after minimising, only fit
// the layout again.
void KvlMainWindow::showEvent(QShowEvent* event)
{
    UiToolkit::MainWindow::showEvent(event);
    if (m_firstShow) {
        ShowControls(true);
        UiToolkit::MainPanel* panel = GetMainPanel();
        // In full screen the bar stays unpinned, as Initialize left it; in a plain window it is
        // shown and pinned.
        if (!IsInFullScreenMode() && panel != nullptr) {
            panel->SetWidgetsVisible(true, EShowControl::eShowControlMoveBar | EShowControl::eShowControlSystemButtons);
            panel->RaiseMe();
            panel->ShowMoveBar();
            panel->PinMoveBar();
        }
    }
    OnResize();
    if (m_firstShow) {
        if (WelcomeScreenWanted()) {
            // The flag keeps the signal from being connected twice, which would run the slot twice
            // for each emit.
            if (!m_welcomeConnected) {
                connect(this, &KvlMainWindow::enableMainPanel, this, &KvlMainWindow::onEnableMainPanel);
                m_welcomeConnected = true;
            }
            // Run from a timer, so that this show event is finished first. Without a welcome
            // screen the same delay is used to fit the layout once more.
            QTimer::singleShot(WELCOME_DELAY_MS, this, &KvlMainWindow::OnShowWelcomeScreen);
        } else {
            QTimer::singleShot(WELCOME_DELAY_MS, this, &KvlMainWindow::OnResize);
        }
        // Cleared last, because both blocks above test it.
        m_firstShow = false;
    }
}

void KvlMainWindow::onEnableMainPanel(bool enable)
{
    // Switches the menu, the move bar and the system buttons together and leaves the panel's other
    // controls alone. It is driven by the welcome screen opening and closing.
    if (UiToolkit::MainPanel* panel = GetMainPanel())
        panel->SetEnabled(enable, EShowControl::eShowControlApplicationMenu | EShowControl::eShowControlMoveBar
                                      | EShowControl::eShowControlSystemButtons);
}

void KvlMainWindow::OnShowWelcomeScreen()
{
    // Made at the first call and then reused, so its signals are connected once and its content is
    // the one composed then.
    if (m_welcomeScreen == nullptr) {
        m_welcomeScreen = new WelcomeScreen(this, ComposeWelcomeContent());
        m_welcomeScreen->setModal(true);
        connect(m_welcomeScreen, &WelcomeScreen::shown, this, &KvlMainWindow::onWelcomeScreenShown);
        connect(m_welcomeScreen, &WelcomeScreen::closed, this, &KvlMainWindow::onWelcomeScreenClosed);
        connect(m_welcomeScreen, &WelcomeScreen::on_forum_button_clicked, this, &KvlMainWindow::OnEngageForum);
        connect(m_welcomeScreen, &WelcomeScreen::on_resources_button_clicked, this,
                &KvlMainWindow::OnLearnGettingStarted);
        connect(m_welcomeScreen, &WelcomeScreen::on_videos_button_clicked, this, &KvlMainWindow::OnLearnVideos);
    }
    // show returns at once, unlike exec; the closing is reported through the closed signal.
    m_welcomeScreen->show();
}

WelcomeContent KvlMainWindow::ComposeWelcomeContent() const
{
    WelcomeContent content;
    // A link without a usable address is switched off here, so the screen does not offer a button
    // that opens nothing.
    content.resourcesLink = !ConfiguredWebAddress(QLatin1String(kResourcesKey)).isEmpty();
    content.videosLink = !ConfiguredWebAddress(QLatin1String(kVideosKey)).isEmpty();
    content.forumLink = !ConfiguredWebAddress(QLatin1String(kForumKey)).isEmpty();
    if (m_editorPage.editor != nullptr)
        content.mouseControls = UiToolkit::MeshViewControls::Mouse(*m_editorPage.editor)
                                + UiToolkit::MeshViewControls::HeldKeys(*m_editorPage.editor);
    return content;
}

void KvlMainWindow::onWelcomeScreenShown()
{
    if (GetMainPanel() == nullptr)
        return;
    // Centred once its size is known, then the panel is locked until onWelcomeScreenClosed unlocks
    // it.
    OnResize();
    emit enableMainPanel(false);
}

void KvlMainWindow::onWelcomeScreenClosed()
{
    UiToolkit::MainPanel* panel = GetMainPanel();
    if (panel == nullptr)
        return;
    const QSize current = size();
    // One pixel wider and back, for instance 1440 to 1441 to 1440: the window ends at its old
    // size, but the two real changes make the layout run again. A single resize to the same size
    // would do nothing.
    resize(current.width() + 1, current.height());
    resize(current);
    emit enableMainPanel(true);
    panel->RaiseMe();
}

void KvlMainWindow::OnAbout()
{
    // Made at the first request, kept as a child of the window and shown again later.
    if (m_aboutBox == nullptr)
        m_aboutBox = new UiToolkit::AboutBox(QCoreApplication::applicationVersion(), this);
    m_aboutBox->exec();
}

QString KvlMainWindow::ShortcutKeysPage()
{
    if (m_editorPage.editor == nullptr)
        return QString();
    // findChildren goes through all descendants, so shortcuts registered anywhere below the window
    // get onto the page, with the developer's one when debugging is on. Without an editor the page
    // is empty.
    return UiToolkit::MeshViewControls::Html(UiToolkit::MeshViewControls::Sections(
        *m_editorPage.editor, findChildren<QAction*>(), findChildren<QShortcut*>()));
}

// Composed each time from what is registered then, so the page cannot teach
// a control the program does not have.
void KvlMainWindow::OnShortcutKeysHelp()
{
    if (m_shortcutKeysBox == nullptr)
        m_shortcutKeysBox =
            new UiToolkit::AboutBox(Resource::String::SHORTCUT_KEYS_DIALOG_TITLE, QString(), false, this);
    m_shortcutKeysBox->SetDocument(ShortcutKeysPage());
    m_shortcutKeysBox->exec();
}

void KvlMainWindow::OnSamples()
{
    auto* samples = new UiToolkit::SampleDatasetsDialog(this);
    UiBase::MDialogBase* dialog = UiBase::QtUiToolkit::Instance().CreateFlyoutDialog(
        this, QCoreApplication::translate("Kvl::KvlMainWindow", "Samples"), samples, nullptr, true, false, false,
        false);
    if (dialog == nullptr) {
        // No dialog was made to take the widget over, so it is deleted here. On success only the
        // dialog is deleted, at the end.
        delete samples;
        return;
    }
    const QRect frame = geometry();
    // Centres by the fixed sample size and not the dialog's own: a window 1440 wide gives (1439 -
    // 247) / 2 = 596 pixels from its left edge.
    dialog->move(frame.left() + (frame.right() - frame.left() - kSamplesWidth) / 2,
                 frame.top() + (frame.bottom() - frame.top() - kSamplesHeight) / 2);
    dialog->exec();
    delete dialog;
}

// Reads the address anew at each call. Failures go to the message output only: one warning names
// the key without a usable address, the other the address the desktop would not open.
void KvlMainWindow::OpenConfiguredAddress(const QString& key)
{
    const QString address = ConfiguredWebAddress(key);
    if (address.isEmpty())
        qWarning("Not opened: the configuration holds no https address with a host under \"%s\".", qPrintable(key));
    else if (!OpenWebAddress(address))
        qWarning("Not opened: the desktop refused \"%s\".", qPrintable(address));
}

void KvlMainWindow::OnLearnVideos()
{
    OpenConfiguredAddress(QLatin1String(kVideosKey));
}

void KvlMainWindow::OnLearnGettingStarted()
{
    OpenConfiguredAddress(QLatin1String(kResourcesKey));
}

void KvlMainWindow::OnEngageResources()
{
    OnLearnGettingStarted();
}

void KvlMainWindow::OnEngageForum()
{
    OpenConfiguredAddress(QLatin1String(kForumKey));
}

void KvlMainWindow::OnFeedback()
{
    showFeedbackDialog();
}

void KvlMainWindow::showFeedbackDialog()
{
    UiToolkit::FeedbackDialog dialog(this);
    // A cancelled dialog sends nothing. After a send the outcome arrives later, through PostSent,
    // in OnFeedbackPosted.
    if (dialog.exec() != QDialog::Accepted)
        return;
    Services::FeedbackPostManager::GetInstance().PostFeedback(dialog.Email(), dialog.Comment(), dialog.ProductIssue());
}

// The panel is returned without a parent, so the caller must hand it to an owner.
QWidget* KvlMainWindow::ComposeFeedbackResult(bool success) const
{
    const Resource::Fonts& fonts = Resource::Styles::Instance().Font();
    const QString spaces(40, QLatin1Char(' '));
    const QString format =
        QStringLiteral("<br>") + spaces
        + QStringLiteral("<span style='font-family:%1; font-size:%4; color:\"#4A4A4A\";'>%2</span><br>") + spaces
        + QStringLiteral("<span style='font-family:%1; font-size:%5; color:\"#4A4A4A\";'>%3</span><br>");
    const QString header = success ? Resource::String::MSG_FEEDBACK_SENT_SUCCEED_HEADER
                                   : Resource::String::MSG_FEEDBACK_SENT_FAILED_HEADER;
    const QString message = success ? Resource::String::MSG_FEEDBACK_SENT_SUCCEED_MESSAGE
                                    : Resource::String::MSG_FEEDBACK_SENT_FAILED_MESSAGE;
    // All five values go into one arg call, which fills the places in a single pass; a percent
    // sign with a digit inside a message is then not taken for a place. The font family, %1, is
    // used in both lines.
    const QString text =
        format.arg(fonts.MainFontFamilyInStyle(), header, message, fonts.FontPixelSize20Text(true, QString()),
                   fonts.FontPixelSize14Text(true, QString()));

    auto* panel = new QWidget();
    panel->setObjectName(QStringLiteral("FeedbackResult"));
    auto* layout = new QVBoxLayout(panel);
    panel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    panel->setFixedWidth(kFeedbackPanelWidth);
    auto* label = new QLabel(text, panel);
    label->setTextFormat(Qt::RichText);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    label->setFixedWidth(kFeedbackLabelWidth);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    panel->adjustSize();
    return panel;
}

void KvlMainWindow::OnFeedbackPosted(bool success)
{
    // The outcome is shown on a message bar over the window; the bar owns the panel.
    if (m_feedbackBar == nullptr)
        m_feedbackBar = new UiToolkit::MessageBar(this);
    m_feedbackBar->SetControl(ComposeFeedbackResult(success));
    // Centred after the new content is set, so that the bar's current size is the one used.
    m_feedbackBar->move((width() - m_feedbackBar->width()) / 2, (height() - m_feedbackBar->height()) / 2);
    m_feedbackBar->raise();
    m_feedbackBar->ShowMe(UiBase::ENotificationFadeOption_FadeInFadeOut, 300, kFeedbackShowMs, 300);
}

void KvlMainWindow::OnDisplayDADialogOpt()
{
    Qanto::ZfmFacade::Instance().DisplayDADialog(nullptr, false);
}

} // namespace Kvl
