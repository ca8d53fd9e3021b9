/*
 * Fills the menu bar in its constructor: the File menu from the controller's registered commands,
 * the Help menu from text and slot pairs, then the workspace buttons. Titles and button texts
 * serve as keys, so an item is added first and its drop-down menu or click handler is attached
 * through the same text. The commands are looked up once, during construction, so they must be
 * registered with the controller before the menu is created.
 */
#include "EditMenu.h"

#include <app_service/service/ApplicationService.h>
#include <common_res/String.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/frame/MainWindow.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QMenu>
#include <QToolButton>

namespace Kvl::AppEdit {

namespace {

namespace String = Kvl::Resource::String;

constexpr int kMenuIconHeight = 24;
constexpr int kWorkspaceGap = 30;
constexpr int kWorkspaceButtonHeight = 24;
const QString kPrintCommandId = QStringLiteral("Kvl::App3dp::PrintApp");

// The workspace buttons: the current one highlighted.
const char* const kWorkspaceButtonStyle = "QToolButton { color: rgb(204, 204, 204); border: none; padding: 0 8px; }"
                                          "QToolButton:hover { color: rgb(255, 255, 255); }";
const char* const kCurrentWorkspaceButtonStyle =
    "QToolButton { color: rgb(255, 255, 255); background-color: rgb(0, 113, 188); border: none; padding: 0 8px; }";

// Accepts a null controller because the constructor calls it while preparing the base class
// arguments, before any other check could run.
QWidget* viewOf(Kvl::UiToolkit::MeshViewController* controller)
{
    return controller != nullptr ? controller->getView() : nullptr;
}

QIcon menuIcon(const QString& name)
{
    const QIcon icon = Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(name);
    // Asks for 24 * 4 / 3 = 32 by 24 pixels, leaving room for an icon wider than it is high. The
    // pixmap may come back smaller than asked, so it is scaled to the full height; an icon that
    // yields no pixmap is returned unchanged.
    const QPixmap pixmap = icon.pixmap(QSize(kMenuIconHeight * 4 / 3, kMenuIconHeight));
    return pixmap.isNull() ? icon : QIcon(pixmap.scaledToHeight(kMenuIconHeight, Qt::SmoothTransformation));
}

// The slot is a string made by SLOT(), so the compiler does not check that it exists. It may be
// null, as for the blank entries and the update entry.
Kvl::UiBase::AppMenuItemSpecifier helpEntry(const QString& text, const char* slot,
                                            QAction::MenuRole role = QAction::TextHeuristicRole)
{
    Kvl::UiBase::AppMenuItemSpecifier entry;
    entry.text = text;
    entry.slot = slot;
    entry.role = role;
    return entry;
}

} // namespace

// The base class is built before m_controller is set, so its arguments use the parameter. The add
// calls run in the order of the bar from left to right, and Start comes after all of them.
EditMenu::EditMenu(Kvl::UiToolkit::MeshViewController* controller)
    : MenuBuilder(QString::fromLatin1(staticMetaObject.className()),
                  Kvl::UiToolkit::MainWindow::FindMainWindow(viewOf(controller)), viewOf(controller),
                  Qt::ToolButtonIconOnly, true, QString()),
      m_controller(controller)
{
    setContentsMargins(6, 0, 0, 0);
    addFileMenu();
    addHelpMenu();
    AddSeparator(true, kWorkspaceGap);
    addWorkspaceButtons();
    Start();
}

EditMenu::~EditMenu() = default;

const QStringList& EditMenu::FileCommandIds()
{
    // Built at the first call and shared afterwards. The strings must match the ids under which
    // the commands are registered; one that does not match drops its entry without an error.
    static const QStringList ids = {QStringLiteral("Kvl::UiToolkit::OpenMeshCommand"),
                                    QStringLiteral("Kvl::UiToolkit::CloseMeshCommand"),
                                    MenuSeparator,
                                    QStringLiteral("Kvl::UiToolkit::SaveMeshCommand"),
                                    QStringLiteral("Kvl::UiToolkit::SaveAsMeshCommand"),
                                    MenuSeparator,
                                    kPrintCommandId,
                                    MenuSeparator,
                                    QStringLiteral("Kvl::AppEdit::ExportTemplateCommand")};
    return ids;
}

// The consolidated model export holds the quick export in its flyout: where
// the quick export is not made, the menu's export entry opens that one.
Kvl::UiBase::CommandBase* EditMenu::fileCommand(const QString& id) const
{
    static const QString quickExport = QStringLiteral("Kvl::AppEdit::ExportTemplateCommand");
    static const QString consolidatedExport = QStringLiteral("Kvl::AppEdit::ExportOptionCommand");
    // Dereferences the controller unchecked, so callers must test it first, as addFileMenu does.
    // The fallback applies to the quick export id alone; for other ids a missing command is
    // returned as null.
    Kvl::UiBase::CommandBase* command = m_controller->findCommand(id);
    if (command == nullptr && id == quickExport)
        command = m_controller->findCommand(consolidatedExport);
    return command;
}

// A command that is not registered leaves no entry; its separators stay.
void EditMenu::addFileMenu()
{
    const QString title = String::FILE_MENU_TITLE;
    AddMenuBarItem(title, menuIcon(QStringLiteral("mn_kelvra")));
    // A null action stands for a separator. Without a controller the list stays empty, which
    // leaves out Quit too, but the title is still given its drop-down menu.
    QVector<QAction*> actions;
    if (m_controller != nullptr) {
        for (const QString& id : FileCommandIds()) {
            if (id == MenuSeparator) {
                actions.append(nullptr);
            } else if (Kvl::UiBase::CommandBase* command = fileCommand(id)) {
                actions.append(command);
            }
        }
        actions.append(nullptr);
        if (QAction* quit = Kvl::Services::ApplicationService::GetInstance().quitAction())
            actions.append(quit);
    }
    AddDropDownMenu(title, actions);
}

void EditMenu::addHelpMenu()
{
    const QString title = String::HELP_MENU_TITLE;
    AddMenuBarItem(title, menuIcon(QStringLiteral("mn_about")));
    // The slots named here are not declared in this class, so they have to exist on the object
    // that the base class connects the entries to. Only About is given an explicit role; the
    // others keep TextHeuristicRole, with which Qt may place an entry by its text on macOS.
    QList<Kvl::UiBase::AppMenuItemSpecifier> entries = {
        helpEntry(String::FILE_MENU_ITEM_SHOWWELCOMESCREEN_TEXT, SLOT(OnShowWelcomeScreen())),
        helpEntry(QString(), nullptr),
        helpEntry(String::FILE_MENU_ITEM_DISCUSSIONFORUM_TEXT, SLOT(OnEngageForum())),
        helpEntry(String::FILE_MENU_ITEM_LEARNINGRES_TEXT, SLOT(OnLearnGettingStarted())),
        helpEntry(String::FILE_MENU_ITEM_SAMPLEDATASET_TEXT, SLOT(OnSamples())),
        helpEntry(QString(), nullptr),
        helpEntry(String::FILE_MENU_ITEM_CHECKFORUPDATES_TEXT, nullptr),
        helpEntry(QString(), nullptr),
        helpEntry(String::FILE_MENU_ITEM_CONTACTUS_TEXT, SLOT(OnFeedback())),
        helpEntry(String::FILE_MENU_ITEM_ABOUT_TEXT, SLOT(OnAbout()), QAction::AboutRole)};
    AddDropDownMenu(title, entries);
    // Shown, greyed out: there is no update service to ask.
    if (QAction* updates = FindAction(title, String::FILE_MENU_ITEM_CHECKFORUPDATES_TEXT))
        updates->setEnabled(false);
}

void EditMenu::addWorkspaceButtons()
{
    AddMenuBarToggleTextItem(String::DASHBOARD_WORKSPACE_TEXT, QString::fromLatin1(kWorkspaceButtonStyle),
                             String::DASHBOARD_WORKSPACE_TOOLTIP, nullptr, kWorkspaceButtonHeight);
    // The button is fetched back by the text it was added under, so both calls must use the same
    // string. The editor button below gets no handler, as its workspace is the current one.
    if (const QSharedPointer<QToolButton> dashboard = GetMenuBarItem(String::DASHBOARD_WORKSPACE_TEXT))
        connect(dashboard.data(), &QToolButton::clicked, this, &EditMenu::OnShowDashboard);
    AddMenuBarToggleTextItem(String::MESHEDITOR_WORKSPACE_TEXT, QString::fromLatin1(kCurrentWorkspaceButtonStyle),
                             String::MESHEDITOR_WORKSPACE_TEXT, nullptr, kWorkspaceButtonHeight);
}

void EditMenu::OnShowDashboard()
{
    Kvl::Services::ApplicationService::GetInstance().ShowHomeView();
}

} // namespace Kvl::AppEdit
