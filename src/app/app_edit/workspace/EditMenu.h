#pragma once

#include <kvl_app_edit_export.h>

#include <ui_base/menu/MenuBuilder.h>

#include <QStringList>

namespace Kvl::UiBase {
class CommandBase;
}
namespace Kvl::UiToolkit {
class MeshViewController;
}

namespace Kvl::AppEdit {

// The edit workspace's menu bar: "File" with the document commands of the
// controller's command manager (each entry is the command itself, so its
// text, shortcut and enabled state follow it) and Quit, "Help" with the main
// window's help entries ("Check for Updates..." shown greyed out), then the
// two workspace buttons, "Dashboard" and the highlighted "Editor". Built once.
class KVL_APP_EDIT_EXPORT EditMenu : public Kvl::UiBase::MenuBuilder {
    Q_OBJECT

public:
    explicit EditMenu(Kvl::UiToolkit::MeshViewController* controller);
    ~EditMenu() override;

    // The File menu's command ids in order; MenuSeparator marks a separator.
    static const QStringList& FileCommandIds();

public slots:
    // Asks the application window for the dashboard; the menu is built before
    // the view sits in a window, so the window is asked at the click.
    void OnShowDashboard();

private:
    Kvl::UiBase::CommandBase* fileCommand(const QString& id) const;
    void addFileMenu();
    void addHelpMenu();
    void addWorkspaceButtons();

    Kvl::UiToolkit::MeshViewController* m_controller;
};

} // namespace Kvl::AppEdit
