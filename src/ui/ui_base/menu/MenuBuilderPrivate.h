#pragma once

// Internal to the UI base library: the state of a menu bar.

#include <ui_base/menu/AppMenuToggleItemSpecifier.h>

#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class QButtonGroup;
class QHBoxLayout;
class QMainWindow;
class QMenu;
class QToolButton;
class QWidget;

namespace Kvl::UiBase {

class QVMenuManager;

class MenuBuilderPrivate {
public:
    virtual ~MenuBuilderPrivate() = default;

    // Default receiver of item and action slots; not owned.
    QPointer<QMainWindow> mainWindow;
    QWidget* parent = nullptr;
    QString name;
    // Owned by the bar as its layout.
    QHBoxLayout* layout = nullptr;
    // Item buttons by name; every walk goes in name order. The buttons are
    // children of the bar, which owns them: the shared pointers never delete.
    QMap<QString, QSharedPointer<QToolButton>> items;
    Qt::ToolButtonStyle toolButtonStyle = Qt::ToolButtonIconOnly;
    QString itemStyleSheet;
    QPoint menuPosition;
    int itemWidth = 30;
    // A child of the bar.
    QVMenuManager* menuManager = nullptr;
    // Exclusive groups by name, children of the bar.
    QMap<QString, QButtonGroup*> groups;
    QMap<QToolButton*, QSharedPointer<AppMenuToggleItemSpecifier>> toggles;
    // Menus that receive copies of an item's entries; not owned.
    QMap<QString, QPointer<QMenu>> mirrors;
};

} // namespace Kvl::UiBase
