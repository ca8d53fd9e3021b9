/*
 * Declares the state of a ring menu together with the layout and hover steps that work on it. The
 * layout methods hand radii and angles back through reference parameters, and several take both a
 * menu and the base menu it belongs to. The field initialisers describe a full-circle menu with no
 * items, timers or windows yet. Most pointers are plain and start null, while the popup and
 * sub-control windows sit in QPointers that turn null by themselves when the window is deleted.
 */
#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/RingMenu.h>
#include <ui_toolkit/ringmenu/RingMenuLayerParams.h>
#include <ui_toolkit/ringmenu/RingMenuPopUp.h>

#include <QCursor>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>

class QTimer;

namespace Kvl::UiToolkit {

class RingMenuItem;
class RingMenuPopUp;
// A declaration is enough for the QPointer below; code that assigns or uses menuSubControl needs
// the full header.
class RingMenuSubControl;

// State of a ring menu; the private parts of the collapsible and minimisable
// menus derive from it.
class KVL_UI_TOOLKIT_EXPORT RingMenuPrivate {
public:
    RingMenuPrivate();
    // Virtual so that deleting a derived private part through this type runs its own destructor
    // too.
    virtual ~RingMenuPrivate();

    // Two copies would point at the same items, timers and menus, so copying is ruled out.
    RingMenuPrivate(const RingMenuPrivate&) = delete;
    RingMenuPrivate& operator=(const RingMenuPrivate&) = delete;

    // Layout (see RingMenuLayout.cpp).
    virtual void LayoutMenuLayers(RingMenu* menu, RingMenu* base, const QRect& bounds);
    virtual void LayoutMenuLevel(int level, int levelCount, RingMenu* menu, RingMenu* base, const QRect& bounds);
    virtual void LevelRadiusRatios(int level, int levelCount, RingMenu* menu, RingMenu* base, double& inner,
                                   double& outer);
    virtual void LayerAngles(const QList<RingMenuItem*>& items, RingMenu* menu, RingMenu* base, double& start,
                             double& span, bool& startsHere);
    virtual void LevelAngles(const QList<RingMenuItem*>& items, int level, RingMenu* menu, RingMenu* base,
                             double& start, double& span, bool& startsHere);
    // Interaction.
    virtual QList<RingMenuItem*> ItemsToHide(QWidget* hoveredItem, RingMenu* baseMenu);
    virtual void FadeOtherItems(QWidget* item, RingMenu* baseMenu);

    // Where a sub-menu of parent hangs: false for a parent centred exactly at 90 or 270 degrees.
    static bool SubMenuBaseAngle(const RingMenuItem* parent, double& angle, bool& startsHere);
    void ValidateRatios();
    bool EnsureLayerInfo(RingMenu* base);
    RingMenuItem* CreateDummyItem();
    void PlaceItems(const QList<RingMenuItem*>& items, const QList<double>& spans, double start, double inner,
                    double outer, RingMenu* base, const QRect& bounds, int pieFill);
    void PlaceIndividually(const QList<RingMenuItem*>& items, double inner, double outer, RingMenu* base,
                           const QRect& bounds, int pieFill);

    RingMenu* q = nullptr;
    UiBase::BaseViewController* controller = nullptr;
    QList<RingMenuItem*> items;
    // Sorted by item address, so walking the map does not give the order of items. Reading a
    // missing key with [] on a non-const map inserts a null menu; look up with value or contains
    // instead.
    QMap<RingMenuItem*, RingMenu*> relationDict;
    RingMenuItem* parentMenuItem = nullptr;
    RingMenu* parentMenu = nullptr;
    int level = 0;
    bool menuItemEvenlySized = true;
    bool menuItemTotalAnglesSpecified = false;
    double menuItemTotalStartAngle = 0.0;
    double menuItemTotalSpanAngle = 0.0;
    bool menuItemIndividualAnglesSpecified = false;
    double startAngle = 0.0;
    double spanAngle = 360.0;
    // With the defaults, six such spans fill the circle: 360 / 60.
    double subItemSpanAngle = 60.0;
    // Has to stay below itemOuterRadiusRatio for the ring to have any width; the defaults leave
    // 0.85 - 0.4 = 0.45.
    double itemInnerRadiusRatio = 0.4;
    double itemOuterRadiusRatio = 0.85;
    double maximumSizeRatio = 0.9;
    double minimumSizeRatio = 0.1;
    int expandDuration = 300;
    bool dummyInnerCircle = false;
    bool defaultStartAngle = false;
    int delayActivateTimerInterval = 500;
    // Null until a timer is created, like the other timers here, so test it before starting or
    // stopping.
    QTimer* delayActivateTimer = nullptr;
    bool delayActivateTimerEnabled = true;
    int delayHideInterval = 1500;
    QTimer* delayHideTimer = nullptr;
    RingMenuItem* hoveredItem = nullptr;
    RingMenuItem* previousHoveredItem = nullptr;
    RingMenuItem* dummyItem = nullptr;
    QRect virtualRect;
    QPoint virtualCenter;
    RingMenuItem* lastClickedMenuItem = nullptr;
    bool oneTimeExpandToLastClickedItem = false;
    // Iterates from the lowest key up. As with any QMap, [] on a missing key adds an entry, here a
    // ratio of 0.0.
    QMap<int, double> levelRatios;
    bool subMenuBasePointCentered = true;
    double subMenuBasePointOffsetAngle = 0.0;
    QPoint itemOffset;
    // Guarded: their Qt parent, the application window, may go first.
    QPointer<RingMenuPopUp> menuPopUp;
    QPointer<RingMenuPopUp> tooltipPopUp;
    // Lives with the application window, not with the menu.
    QPointer<RingMenuSubControl> menuSubControl;
    bool alwaysShowSubMenus = false;
    bool updateBaseIcon = true;
    bool disableFading = false;
    bool dismissOnTrigger = false;
    bool hideTooltips = false;
    bool allowCustomTooltipEvent = true;
    int tooltipDelay = 500;
    QTimer* customTooltipTimer = nullptr;
    QTimer* tooltipShowUpTimer = nullptr;
    int tooltipShowUpDuration = 20000;
    QCursor unavailableCursor;
    bool disabled = false;
    bool multiLayered = false;
    QMap<int, RingMenuLayerParams> layerInfo;
    bool baseMenu = false;
    // One shape update queued for the next turn of the event loop.
    bool shapeUpdatePending = false;
    QPoint displayOffset;
    bool draggable = false;
    bool dragging = false;
    QPoint lastDragPosition;
    RingMenuItem* draggedItem = nullptr;
    bool mouseInside = false;
    QList<QList<RingMenuItem*>> groupedCheckedButtons;
    bool dismissMenuOnRightClick = true;
    QPainterPath globalOwnerPath;
};

} // namespace Kvl::UiToolkit
