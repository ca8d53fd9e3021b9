/*
 * Holds the data a toolbar works on: layout settings, colours, painter paths, button and panel
 * maps, and links to helper objects. It has no logic beyond construction, Init and destruction;
 * the fields are public for the code that uses them. Links to Qt objects are partly guarded by
 * QPointer and partly raw, and the two kinds need different care when an object dies.
 */
#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/toolbar/ToolBar.h>

#include <QColor>
#include <QList>
#include <QMap>
#include <QMargins>
#include <QPainterPath>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

class QBoxLayout;
class QGraphicsDropShadowEffect;
class QTimer;
class QWidget;

namespace Kvl::UiBase {

class ToolButton;
class ToolButtonWithWidgetMenu;

// State of a ToolBar. Subclasses of the toolbar derive from it and hand their
// own part to the toolbar's protected constructor.
class KVL_UI_BASE_EXPORT ToolBarPrivate {
public:
    ToolBarPrivate();
    // Virtual so that deleting a derived state through a base pointer also runs the derived
    // destructor.
    virtual ~ToolBarPrivate();

    // A copy would share the layout, content widget and timer, and both destructors would try to
    // delete them.
    ToolBarPrivate(const ToolBarPrivate&) = delete;
    ToolBarPrivate& operator=(const ToolBarPrivate&) = delete;

    // Sets every default; the constructor runs it last.
    virtual void Init();

    QPointer<QWidget> contentWidget;
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    bool grid = false;
    int gridCount = 0;
    bool fillByRows = true;
    QPoint offset;
    bool centred = true;
    // Raw pointers, here and in the panel, path and rank maps: an entry does not clear itself when
    // its widget is destroyed, so it must be taken out before anything follows it.
    QMap<QString, QList<ToolButton*>> buttonsByGroup;
    QMap<QString, QWidget*> panelsByGroup;
    QMargins mainContentMargins;
    QMargins groupContentMargins;
    QPointer<QBoxLayout> mainLayout;
    // Invalid until Init assigns it, since a default QColor holds no colour.
    QColor backgroundColour;
    QColor groupBackgroundColour;
    QSize iconSize;
    QSize buttonSize;
    int buttonSpacing = 1;
    int buttonGroupSpacing = 10;
    Qt::ToolButtonStyle toolButtonStyle = Qt::ToolButtonIconOnly;
    bool autoPosition = false;
    ToolBar::EToolBarRoundCorner mainCorners = ToolBar::EToolBarRoundCorner_None;
    ToolBar::EToolBarRoundCorner groupCorners = ToolBar::EToolBarRoundCorner_None;
    int cornerRadius = 4;
    QPainterPath backgroundPath;
    QMap<QWidget*, QPainterPath> panelPaths;
    ToolBar::SPopupDefaults menuDefaults;
    ToolBar::SPopupDefaults tooltipDefaults;
    QPointer<QTimer> autoPositionTimer;
    int autoPositionInterval = 100;
    bool closeOnClick = false;
    bool showMode = true;
    QString tooltipGroup;
    QColor separatorColour;
    QList<QPainterPath> separatorPaths;
    QPointer<ToolButton> parentButton;
    bool saveMenuStateOnHide = true;
    QPointer<ToolButtonWithWidgetMenu> activeButton;
    bool keepStateOnClickOutside = false;
    // Init does not touch this pointer, so the initialiser here is what makes it start as null.
    QGraphicsDropShadowEffect* shadow = nullptr;
    int borderWidth = 1;
    QColor borderColour;
    bool borderPerPanel = true;
    // Guarded entries turn null when a button dies but stay in the list, so test each one before
    // use.
    QMap<QString, QList<QPointer<QToolButton>>> exclusiveGroups;
    QMap<ToolButton*, int> buttonRanks;
    QPointer<QTimer> resizeTimer;
    // True while open menus are being placed anew after a resize.
    bool replacingMenus = false;
};

} // namespace Kvl::UiBase
