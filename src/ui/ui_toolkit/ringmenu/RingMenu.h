#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/RingMenuLayerParams.h>

#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QRegion>
#include <QWidget>

#include <memory>

class QAction;

namespace Kvl::UiBase {
class BaseViewController;
class CommandBase;
} // namespace Kvl::UiBase

namespace Kvl::UiToolkit {

class RingMenuItem;
class RingMenuPopUp;
class RingMenuPrivate;

// A radial menu around a point: its items are ring segments on one or more
// concentric rings, and an item may open a sub-menu, itself a RingMenu, so
// the menus form a tree. All items of a tree are child widgets of its root;
// only a menu marked as base menu (the collapsible and minimisable menus)
// takes mouse input and lays the tree out. A sub-menu groups items, carries
// per-level settings and passes its MenuAction up to the root.
//
// Build a tree from the top down: AddMenu a sub-menu to its parent before
// adding menus below it. Angles are degrees counter-clockwise from 3 o'clock.
// Wrong settings made by the calling code (a span outside (0, 360], missing
// layer info) are raised as std::runtime_error.
class KVL_UI_TOOLKIT_EXPORT RingMenu : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPoint Pos READ Pos WRITE SetPos)
    Q_PROPERTY(double StartAngle READ StartAngle WRITE SetStartAngle)
    Q_PROPERTY(double MaximumSizeRatio READ MaximumSizeRatio WRITE SetMaximumSizeRatio)
    Q_PROPERTY(double MinimumSizeRatio READ MinimumSizeRatio WRITE SetMinimumSizeRatio)
    Q_PROPERTY(double ItemInnerRadiusRatio READ ItemInnerRadiusRatio WRITE SetItemInnerRadiusRatio)
    Q_PROPERTY(double ItemOuterRadiusRatio READ ItemOuterRadiusRatio WRITE SetItemOuterRadiusRatio)
    Q_PROPERTY(bool DummyInnerCircle READ DummyInnerCircle WRITE SetDummyInnerCircle)
    Q_PROPERTY(bool DefaultStartAngle READ DefaultStartAngle WRITE SetDefaultStartAngle)

public:
    // Answering false vetoes an expansion of a collapsible menu.
    class IRingMenuCallbackHandler {
    public:
        virtual ~IRingMenuCallbackHandler() = default;
        virtual bool Invoke(RingMenu* menu) = 0;
    };

    explicit RingMenu(UiBase::BaseViewController* controller, QWidget* parent = nullptr);
    ~RingMenu() override;

    virtual void SetExpandDuration(int ms);
    virtual int GetExpandDuration() const;
    virtual int GetMaxLevels();
    // Null for a null command or action; otherwise the new item, owned by the root.
    virtual RingMenuItem* AddCommand(UiBase::CommandBase* command, bool addWidgets = true);
    virtual RingMenuItem* AddAction(QAction* action, bool addWidgets = true);
    virtual void AddMenuItem(RingMenuItem* item, bool addWidgets = true);
    // Hangs subMenu under one of this menu's own items.
    virtual void AddMenu(RingMenu* subMenu, RingMenuItem* item);
    virtual void CalculateMenuLayout();
    // Assigns the levels, lays the tree out and shows it, collapsed or not.
    virtual void ShowMe(bool collapsed);
    // Shows an already laid out menu again.
    virtual void ShowMe();
    virtual void HideMe();
    virtual void Dump(int indent) const;
    virtual void Dump() const;
    virtual void MenuItemTriggeredEventHandler(RingMenuItem* item);
    virtual void MenuItemHoveredEventHandler();
    virtual void MenuItemShowHideAnimationFinishedHandler(RingMenuItem* item);
    virtual void PopUpWidgetHiddenHandler();
    virtual void ShowSubmenus();
    virtual bool MouseHovering();

    // The tree.
    QList<RingMenuItem*> Items() const;
    QMap<RingMenuItem*, RingMenu*> RelationDict() const;
    RingMenu* RootMenu() const;
    // Depth first: each own item followed by the items of the sub-menu it opens.
    QList<RingMenuItem*> AllItems() const;
    QList<RingMenu*> AllMenus() const;
    // The menu below this one whose own items hold item; null when none does.
    RingMenu* MenuOf(const RingMenuItem* item) const;
    int MaxLevel() const;
    // This menu becomes level 0, each menu below its parent's level + 1.
    void SetLevels();
    RingMenuItem* ParentMenuItem() const;
    void SetParentMenuItem(RingMenuItem* item);
    RingMenu* ParentMenu() const;
    void SetParentMenu(RingMenu* menu);
    int Level() const;
    void SetLevel(int level);
    RingMenuItem* HoveredItem() const;
    RingMenuItem* DummyItem() const;

    // Configuration.
    double StartAngle() const;
    void SetStartAngle(double angle);
    double SpanAngle() const;
    void SetSpanAngle(double angle);
    double SubItemSpanAngle() const;
    void SetSubItemSpanAngle(double angle);
    double MaximumSizeRatio() const;
    void SetMaximumSizeRatio(double ratio);
    double MinimumSizeRatio() const;
    void SetMinimumSizeRatio(double ratio);
    double ItemInnerRadiusRatio() const;
    void SetItemInnerRadiusRatio(double ratio);
    double ItemOuterRadiusRatio() const;
    void SetItemOuterRadiusRatio(double ratio);
    bool MenuItemEvenlySized() const;
    void SetMenuItemEvenlySized(bool evenly);
    bool MenuItemTotalAnglesSpecified() const;
    void SetMenuItemTotalAnglesSpecified(bool specified);
    double MenuItemTotalStartAngle() const;
    void SetMenuItemTotalStartAngle(double angle);
    double MenuItemTotalSpanAngle() const;
    void SetMenuItemTotalSpanAngle(double angle);
    bool MenuItemIndividualAnglesSpecified() const;
    void SetMenuItemIndividualAnglesSpecified(bool specified);
    bool DummyInnerCircle() const;
    void SetDummyInnerCircle(bool dummy);
    bool DefaultStartAngle() const;
    void SetDefaultStartAngle(bool automatic);
    bool MultiLayered() const;
    void SetMultiLayered(bool multi);
    bool SubMenuBasePointCentered() const;
    void SetSubMenuBasePointCentered(bool centered);
    double SubMenuBasePointOffsetAngle() const;
    void SetSubMenuBasePointOffsetAngle(double angle);
    bool DelayActivateTimerEnabled() const;
    void SetDelayActivateTimerEnabled(bool enabled);
    int DelayActivateTimerInterval() const;
    void SetDelayActivateTimerInterval(int ms);
    bool AlwaysShowSubMenus() const;
    void SetAlwaysShowSubMenus(bool always);
    bool UpdateBaseIcon() const;
    void SetUpdateBaseIcon(bool update);
    bool DismissOnTrigger() const;
    void SetDismissOnTrigger(bool dismiss);
    bool DisableFading() const;
    void SetDisableFading(bool disable);
    bool OneTimeExpandToLastClickedItem() const;
    void SetOneTimeExpandToLastClickedItem(bool once);
    bool Draggable() const;
    void SetDraggable(bool draggable);
    RingMenuItem* LastClickedMenuItem() const;
    void SetLastClickedMenuItem(RingMenuItem* item);
    bool IsBaseMenu() const;
    void SetBaseMenu(bool base);
    void SetDisplayOffset(QPoint offset);
    void SetDismissMenuOnRightClick(bool dismiss);
    void SetEnabled(bool enabled);
    bool IsEnabled() const;
    void SetGlobalOwnerPath(const QPainterPath& path);

    // Check state and the base icon.
    void CheckItem(RingMenuItem* item);
    void ClearAllCheckedItems();
    void AddGroupedCheckedButtons(const QList<RingMenuItem*>& group);
    void ClearGroupedCheckedButtons();
    QList<QList<RingMenuItem*>> GroupedCheckedButtons() const;
    void ChangeBaseIcon();

    // Showing and placement.
    bool IsExpanded() const;
    bool ItemsHidden() const;
    void SetVirtualSize(const QSize& size);
    void SetVirtualSize(int width, int height);
    QPoint VirtualCenter() const;
    QRect VirtualRect() const;
    QPoint ItemOffset() const;
    // Centres the rings on p (plus the display offset).
    void MoveTo(QPoint p);
    void MoveTo(int x, int y);
    // Places the menu at p inside region; with fit, moves it away from the
    // region's border so that the whole ring is on it. False, leaving the menu
    // where it was, when p is outside, the region too small or the ring misses it.
    bool AdjustRingMenuPos(const QPoint& p, const QRegion& region, bool fit);
    QPoint Pos() const;
    void SetPos(QPoint pos);

    // Pointer and keyboard.
    void ExecuteLastClickedMenuItem(QPoint pos);
    // Arrow keys move the cursor between the items; other keys are ignored.
    void OnKeyboardNavigation(int key);

    // Tooltips, popup and sub-control.
    void SetTooltipParams(bool hideTooltips, bool allowCustomTooltipEvent, int tooltipDelayMs, int showUpDurationMs);
    void ShowTooltip(RingMenuItem* item);
    void HideTooltip();
    RingMenuPopUp* MenuPopUp() const;
    RingMenuPopUp* TooltipPopUp() const;

    // Layout.
    void SetMenuLevelRatio(int level, double ratio);
    void ClearMenuLevelRatios();
    void SetMultiLayerInfo(int level, double innerRadiusRatio, double outerRadiusRatio);
    QMap<int, RingMenuLayerParams>& MultiLayerInfo();
    void AutoCreateLayerInfo(bool withCentreLayer, int ringLayerCount);
    // The outline of the whole tree.
    QPainterPath ShapePath() const;
    // The ring's diameter in pixels.
    int GetActualSize() const;

    // The root is shaped to what its items paint (QWidget::setMask), not to
    // the square around them: without a compositing manager a window hosting
    // the ring is opaque wherever its children are, and the view must show
    // between and around the segments. A FloatingWidget host follows the
    // shape. Updates happen once per turn of the event loop while items move,
    // grow or fade; UpdatePaintedShape applies the shape now.
    virtual QRegion PaintedRegion() const;
    void SchedulePaintedShapeUpdate();
    void UpdatePaintedShape();

signals:
    void MenuItemClicked();
    void MenuAction();
    void UpdateTooltip(Kvl::UiToolkit::RingMenuItem* item, QWidget* widget);
    void MouseEntered();
    void MouseLeft();

public slots:
    void OnMenuItemTriggered();
    void OnMenuItemHovered();
    void OnDelayActivateTimerTimeOut();
    void OnDelayHideTimerTimeOut();
    void OnMenuItemHoveredChangeBaseIcon();
    void OnShowTooltip(QObject* sender, QPoint cursor, QPainterPath path);
    void OnHideTooltip();
    void OnShowHideAnimationFinished();
    void OnSetCursorShape(Qt::CursorShape shape);
    void OnPopupHidden();
    void OnCustomTooltipTimerTimeOut();
    void OnCustomTooltipShowUpTimerTimeOut();
    void OnOpenSubControl(Kvl::UiToolkit::RingMenuItem* item);
    void OnTooltipUpdated();

protected:
    RingMenu(RingMenuPrivate& d, UiBase::BaseViewController* controller, QWidget* parent);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    void HideSubMenus();
    void ShowSubmenus1();
    void ShowSubmenus2();
    void ShowSubmenus3();
    void ShowMenuPopup(QWidget* popup);
    void ShowSubControl(RingMenuItem* item);
    void HideSubControl(bool force);
    bool SetDraggableCursor();
    void UpdateItemGeomParams();
    void SetHideTooltips(bool hide);
    void SetAllowCustomTooltipEvent(bool allow);
    void InitializeCustomTooltipTimers(QWidget* parent);
    void SetHoveredItem(RingMenuItem* item);

    RingMenuPrivate* d_func() { return d_ptr.get(); }
    const RingMenuPrivate* d_func() const { return d_ptr.get(); }

private:
    void Initialize(UiBase::BaseViewController* controller, QWidget* parent);
    void SetLevelsBelow();
    friend class RingMenuPrivate;

    const std::unique_ptr<RingMenuPrivate> d_ptr;
};

} // namespace Kvl::UiToolkit
