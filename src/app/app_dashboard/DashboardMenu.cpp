/*
 * Fills the dashboard's menu bar during construction, with the File menu first, then Help, then
 * the workspace buttons, through calls inherited from MenuBuilder. The title text is the key that
 * ties these calls together: the item is added under it, and the later drop-down and sub-menu
 * calls name it again. Clicks return through two slots, of which the update check looks up the
 * dashboard state at that moment and the editor button asks the application service.
 */
#include "DashboardMenu.h"

#include "DashboardMainState.h"
#include "DashboardVC.h"
#include "DashboardView.h"

#include <app_service/service/ApplicationService.h>
#include <common_res/String.h>
#include <ui_base/IApp.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/frame/MainWindow.h>

#include <QMenu>
#include <QToolButton>

#include <utility>

namespace Kvl::AppDashboard {

namespace {

namespace String = Kvl::Resource::String;

constexpr int kMenuIconHeight = 24;
constexpr int kWorkspaceGap = 30;
constexpr int kWorkspaceButtonHeight = 24;

// The workspace buttons: the current one highlighted.
const char* const kWorkspaceButtonStyle = "QToolButton { color: rgb(204, 204, 204); border: none; padding: 0 8px; }"
                                          "QToolButton:hover { color: rgb(255, 255, 255); }";
const char* const kCurrentWorkspaceButtonStyle =
    "QToolButton { color: rgb(255, 255, 255); background-color: rgb(0, 113, 188); border: none; padding: 0 8px; }";

// Needed as a function because the base class is initialised before m_controller is set, and a
// null controller must give a null view there instead of being dereferenced.
QWidget* ViewOf(DashboardVC* controller)
{
    return controller != nullptr ? controller->getView() : nullptr;
}

QIcon MenuIcon(const QString& name)
{
    // The size asked for is 32 by 24, since 24 * 4 / 3 is worked out from the left; with 4 / 3
    // first, integer division would give 24. QIcon may return a smaller pixmap, so it is scaled by
    // height with its proportions kept: 32 by 16 becomes 48 by 24. An icon without a pixmap is
    // returned as it is.
    const QIcon icon = Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(name);
    const QPixmap pixmap = icon.pixmap(QSize(kMenuIconHeight * 4 / 3, kMenuIconHeight));
    return pixmap.isNull() ? icon : QIcon(pixmap.scaledToHeight(kMenuIconHeight, Qt::SmoothTransformation));
}

// The slot is text made by SLOT(), matched by name at run time, so renaming a slot breaks its
// entry without a compile error. The default role lets Qt place an entry by its text on macOS.
Kvl::UiBase::AppMenuItemSpecifier Entry(const QString& text, QObject* receiver, const char* slot,
                                        QAction::MenuRole role = QAction::TextHeuristicRole)
{
    Kvl::UiBase::AppMenuItemSpecifier entry;
    entry.text = text;
    entry.receiver = receiver;
    entry.slot = slot;
    entry.role = role;
    return entry;
}

Kvl::UiBase::AppMenuItemSpecifier Separator()
{
    return Entry(QString(), nullptr, nullptr);
}

} // namespace

DashboardMenu::DashboardMenu(DashboardVC* controller)
    : MenuBuilder(QString::fromLatin1(staticMetaObject.className()),
                  Kvl::UiToolkit::MainWindow::FindMainWindow(ViewOf(controller)), ViewOf(controller),
                  Qt::ToolButtonIconOnly, true, QString()),
      m_controller(controller)
{
    setContentsMargins(6, 0, 0, 0);
    // This virtual call runs the version of this class even when a subclass overrides it, because
    // the subclass part does not exist yet. It reads m_controller, so it has to stay in the body,
    // after the initialisers.
    BuildMenu();
}

DashboardMenu::~DashboardMenu() = default;

void DashboardMenu::BuildMenu()
{
    AddFileMenu();
    AddHelpMenu();
    AddSeparator(true, kWorkspaceGap);
    AddWorkspaceItems();
    Start();
}

void DashboardMenu::AddFileMenu()
{
    const QString title = String::FILE_MENU_TITLE;
    // Leaving when the title is already taken keeps a second build from adding the same entries to
    // the existing menu again.
    if (!AddMenuBarItem(title, MenuIcon(QStringLiteral("db_menu_kelvra"))))
        return;
    Kvl::Services::ApplicationService& application = Kvl::Services::ApplicationService::GetInstance();
    QVector<QAction*> opening;
    // A missing action is left out, so the only null in the list is the one appended on purpose
    // below.
    if (QAction* open = application.openFileAction())
        opening.append(open);
    opening.append(nullptr);
    AddDropDownMenu(title, opening);

    // The commands that are apps, as the controller's manager holds them.
    QVector<QAction*> apps;
    if (m_controller != nullptr) {
        for (const Kvl::UiBase::CommandBagEntry& entry : std::as_const(*m_controller).commandBag()) {
            // The command bag keeps ownership; the menu is handed plain pointers. Commands that do
            // not implement IApp are passed over, and without a controller the list stays empty.
            Kvl::UiBase::CommandBase* command = entry.second.get();
            if (command != nullptr && qobject_cast<Kvl::UiBase::IApp*>(command) != nullptr)
                apps.append(command);
        }
    }
    AddSubMenu(title, String::FILE_MENU_ITEM_CREATE3D_TEXT, apps);

    QVector<QAction*> closing = {nullptr};
    if (QAction* quit = application.quitAction())
        closing.append(quit);
    AddDropDownMenu(title, closing);
}

// The entries' slots are the main window's; without one there is no Help menu.
void DashboardMenu::AddHelpMenu()
{
    if (GetMainWindow() == nullptr)
        return;
    const QString title = String::HELP_MENU_TITLE;
    if (!AddMenuBarItem(title, MenuIcon(QStringLiteral("db_menu_about"))))
        return;
    // A null receiver stands for the main window; the update check names this object because its
    // slot is declared here. About carries its role explicitly, so its placement on macOS does not
    // depend on the translated text.
    QList<Kvl::UiBase::AppMenuItemSpecifier> entries = {
        Entry(String::FILE_MENU_ITEM_SHOWWELCOMESCREEN_TEXT, nullptr, SLOT(OnShowWelcomeScreen())),
        Separator(),
        Entry(String::FILE_MENU_ITEM_DISCUSSIONFORUM_TEXT, nullptr, SLOT(OnEngageForum())),
        Entry(String::FILE_MENU_ITEM_LEARNINGRES_TEXT, nullptr, SLOT(OnLearnGettingStarted())),
        Entry(String::FILE_MENU_ITEM_SAMPLEDATASET_TEXT, nullptr, SLOT(OnSamples())),
        Separator(),
        Entry(String::FILE_MENU_ITEM_CHECKFORUPDATES_TEXT, this, SLOT(OnCheckForUpdates())),
        Entry(String::FILE_MENU_ITEM_CORVANE_TEXT, nullptr, SLOT(OnDisplayDADialogOpt())),
        Separator(),
        Entry(String::FILE_MENU_ITEM_CONTACTUS_TEXT, nullptr, SLOT(OnFeedback())),
        Entry(String::FILE_MENU_ITEM_ABOUT_TEXT, nullptr, SLOT(OnAbout()), QAction::AboutRole)};
    AddDropDownMenu(title, entries);
}

void DashboardMenu::AddWorkspaceItems()
{
    AddMenuBarToggleTextItem(String::DASHBOARD_WORKSPACE_TEXT, QString::fromLatin1(kCurrentWorkspaceButtonStyle),
                             String::DASHBOARD_WORKSPACE_TEXT, nullptr, kWorkspaceButtonHeight);
    AddMenuBarToggleTextItem(String::MESHEDITOR_WORKSPACE_TEXT, QString::fromLatin1(kWorkspaceButtonStyle),
                             String::MESHEDITOR_WORKSPACE_NOACCESS_TOOLTIP, nullptr, kWorkspaceButtonHeight);
    if (const QSharedPointer<QToolButton> editor = GetMenuBarItem(String::MESHEDITOR_WORKSPACE_TEXT)) {
        // The button outlives a repeated build, so the old connection is removed first; otherwise
        // one click would call the slot once per build.
        disconnect(editor.data(), &QToolButton::clicked, this, &DashboardMenu::OnShowEditor);
        connect(editor.data(), &QToolButton::clicked, this, &DashboardMenu::OnShowEditor);
    }
}

// Asked at the click, not bound at the build: the state current then answers.
void DashboardMenu::OnCheckForUpdates()
{
    DashboardView* view = m_controller != nullptr ? m_controller->getView() : nullptr;
    // The cast gives null for a missing state as well as for one of another type, and the click
    // then does nothing.
    if (auto* state = qobject_cast<DashboardMainState*>(view != nullptr ? view->GetCurrentState() : nullptr))
        state->showVersionDialog();
}

void DashboardMenu::OnShowEditor()
{
    (void)Kvl::Services::ApplicationService::GetInstance().ShowEditorView();
}

} // namespace Kvl::AppDashboard
