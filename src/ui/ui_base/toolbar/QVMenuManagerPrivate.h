#pragma once

// Internal to the UI base library: the state of a button-menu manager, shared
// with the menu bar that drives it.

#include <QList>
#include <QMap>
#include <QPointer>

class QAbstractButton;
class QMainWindow;
class QMenu;
class QTimer;
class QWidget;

namespace Kvl::UiBase {

class QVMenuManagerPrivate {
public:
    QVMenuManagerPrivate(QMainWindow* mainWindow, int menuOffset, bool hoverMode);
    virtual ~QVMenuManagerPrivate();

    // The menu followed, depth-first, by the trees of its actions' sub-menus.
    static QList<QWidget*> MenuTree(QMenu* menu);

    QMenu* MenuOf(QAbstractButton* button) const;
    // First linked button, in link order, whose linked menu is the given one.
    QAbstractButton* ButtonOf(const QMenu* menu) const;

    // Whether the cursor is over an enabled button with a menu, or over the
    // open menu tree of one.
    bool IsPointerOverLinkedWidgets() const;
    bool IsAnyMenuVisible() const;

    void PlaceMenuUnderButton(QAbstractButton* button) const;
    void PlaceAllMenusUnderButtons() const;
    // Shows, raises and enables the button's menu; hides and disables every
    // other linked menu.
    void ShowOnlyMenuOf(QAbstractButton* button) const;
    void HideAndDisableAllMenus() const;
    void HideAllMenus() const;
    // Gives the button of the menu the style sheet held in the named property,
    // when that property holds one.
    void SwitchButtonStyle(const QMenu* menu, const QString& styleProperty) const;

    void StartHideTimer() const;
    void StopHideTimer() const;

    // Keyed and ordered by the button's address; a menu reads null once it is
    // destroyed, a destroyed button drops out of the table.
    QMap<QAbstractButton*, QPointer<QMenu>> links;
    QPointer<QMainWindow> mainWindow;
    int menuOffset = 0;
    bool hoverMode = false;
    QTimer* hideTimer = nullptr;
    int hideDelay = 200;
    bool started = false;
};

} // namespace Kvl::UiBase
