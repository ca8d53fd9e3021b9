/*
 * Answers questions about the button and menu table and carries out the manager's placing,
 * showing, hiding and restyling. Menus are held through guarded pointers that turn null when a
 * menu is deleted, so lookups can yield null and the loops skip such entries. The two timer
 * methods control the delayed hide, while the manager's timeout slot leads to HideAllMenus.
 */
#include <ui_base/toolbar/QVMenuManagerPrivate.h>

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <QVariant>

namespace Kvl::UiBase {

namespace {

bool ContainsCursor(const QWidget* widget, const QPoint& globalCursor)
{
    // The cursor is mapped into the widget's own coordinates, which works alike for buttons and
    // for menus that are windows of their own.
    return widget->rect().contains(widget->mapFromGlobal(globalCursor));
}

void AppendMenuTree(QMenu* menu, QList<QWidget*>& tree)
{
    // Each menu comes before its submenus: a menu holding A, which holds B, and then C gives menu,
    // A, B, C.
    tree.append(menu);
    for (QAction* action : menu->actions()) {
        if (QMenu* subMenu = action->menu())
            AppendMenuTree(subMenu, tree);
    }
}

} // namespace

QVMenuManagerPrivate::QVMenuManagerPrivate(QMainWindow* window, int offset, bool hover)
    : mainWindow(window), menuOffset(offset), hoverMode(hover)
{}

QVMenuManagerPrivate::~QVMenuManagerPrivate() = default;

QList<QWidget*> QVMenuManagerPrivate::MenuTree(QMenu* menu)
{
    QList<QWidget*> tree;
    if (menu)
        AppendMenuTree(menu, tree);
    return tree;
}

QMenu* QVMenuManagerPrivate::MenuOf(QAbstractButton* button) const
{
    // Null for an unknown button, for one linked to no menu and for a menu deleted since.
    return links.value(button);
}

QAbstractButton* QVMenuManagerPrivate::ButtonOf(const QMenu* menu) const
{
    // Without this test a null menu would match the first entry that has no menu. When several
    // buttons share a menu, the first in the table is returned.
    if (!menu)
        return nullptr;
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        if (it.value() == menu)
            return it.key();
    }
    return nullptr;
}

bool QVMenuManagerPrivate::IsPointerOverLinkedWidgets() const
{
    const QPoint cursor = QCursor::pos();
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        QAbstractButton* button = it.key();
        QMenu* menu = it.value();
        // A disabled button keeps no menu open: neither it nor its menu counts as being under the
        // pointer.
        if (!menu || !button->isEnabled())
            continue;
        if (ContainsCursor(button, cursor))
            return true;
        if (!menu->isVisible())
            continue;
        for (const QWidget* widget : MenuTree(menu)) {
            if (ContainsCursor(widget, cursor))
                return true;
        }
    }
    return false;
}

bool QVMenuManagerPrivate::IsAnyMenuVisible() const
{
    for (const QPointer<QMenu>& menu : links) {
        if (menu && menu->isVisible())
            return true;
    }
    return false;
}

void QVMenuManagerPrivate::PlaceMenuUnderButton(QAbstractButton* button) const
{
    QMenu* menu = MenuOf(button);
    QWidget* buttonParent = button ? button->parentWidget() : nullptr;
    if (!menu || !buttonParent)
        return;
    // Button geometry is relative to its parent, hence the mapping through the parent. QRect's
    // bottom is y + height - 1: a button at (10, 5), 80 by 20, with offset 3 gives (10, 27).
    const QPoint belowButton(button->x(), button->geometry().bottom() + menuOffset);
    menu->move(buttonParent->mapToGlobal(belowButton));
}

void QVMenuManagerPrivate::PlaceAllMenusUnderButtons() const
{
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        PlaceMenuUnderButton(it.key());
}

void QVMenuManagerPrivate::ShowOnlyMenuOf(QAbstractButton* button) const
{
    // Null when the button has no menu, in which case every menu is hidden.
    QMenu* shown = MenuOf(button);
    for (const QPointer<QMenu>& menu : links) {
        if (!menu)
            continue;
        if (menu == shown) {
            menu->show();
            menu->raise();
            // An earlier call may have disabled this menu while showing another one.
            menu->setEnabled(true);
        } else {
            menu->hide();
            menu->setEnabled(false);
        }
    }
}

void QVMenuManagerPrivate::HideAndDisableAllMenus() const
{
    for (const QPointer<QMenu>& menu : links) {
        if (!menu)
            continue;
        menu->hide();
        menu->setEnabled(false);
    }
}

void QVMenuManagerPrivate::HideAllMenus() const
{
    for (const QPointer<QMenu>& menu : links) {
        // Leaves the enabled state alone, unlike HideAndDisableAllMenus.
        if (menu)
            menu->hide();
    }
}

void QVMenuManagerPrivate::SwitchButtonStyle(const QMenu* menu, const QString& styleProperty) const
{
    QAbstractButton* button = ButtonOf(menu);
    if (!button)
        return;
    const QString style = button->property(styleProperty.toUtf8().constData()).toString();
    // A button without the property keeps its present style sheet instead of having it cleared.
    if (style.isEmpty())
        return;
    button->setStyleSheet(style);
    // Paint the new look now; running the event loop from inside an event
    // filter could deliver deferred deletes and input mid-filter.
    button->repaint();
}

void QVMenuManagerPrivate::StartHideTimer() const
{
    // Starting a running timer begins the full delay again. Click mode creates no timer, hence the
    // test.
    if (hideTimer)
        hideTimer->start();
}

void QVMenuManagerPrivate::StopHideTimer() const
{
    if (hideTimer)
        hideTimer->stop();
}

} // namespace Kvl::UiBase
