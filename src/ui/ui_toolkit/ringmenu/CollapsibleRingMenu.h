#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/RingMenu.h>

#include <QFlags>
#include <QImage>

namespace Kvl::UiToolkit {

class ACollapsedRingMenu;
class CollapsibleRingMenuPrivate;

// A ring menu that stays on screen in a small collapsed form, expands when the
// pointer enters its trigger area or when it is clicked, and collapses again a
// while after the pointer has left. It is its own base menu.
class KVL_UI_TOOLKIT_EXPORT CollapsibleRingMenu : public RingMenu {
    Q_OBJECT

public:
    // The collapsed inner radius ratio every item added gets.
    static constexpr double MIN_INNER_RADIUS_RATIO = 0.55;

    enum TriggerMode {
        EnterTrigger = 0x2, // expand when the pointer enters the trigger area
        ClickTrigger = 0x4  // expand on the release of a trigger button over the menu
    };
    Q_DECLARE_FLAGS(TriggerModes, TriggerMode)

    explicit CollapsibleRingMenu(UiBase::BaseViewController* controller, QWidget* parent = nullptr);
    ~CollapsibleRingMenu() override;

    void AddMenuItem(RingMenuItem* item, bool addWidgets = true) override;
    void CalculateMenuLayout() override;
    void PopUpWidgetHiddenHandler() override;
    virtual void CollapseMe(bool immediately, bool hideWhenCollapsed);
    virtual void ExpandMe();

    bool FakeCollapsedImage() const;
    void SetFakeCollapsedImage(bool fake);
    TriggerModes GetTriggerModes() const;
    void SetTriggerModes(TriggerModes modes);
    // Not owned; answering false vetoes an expansion by the pointer.
    void SetTriggerCallback(IRingMenuCallbackHandler* callback);
    void SetTriggerButtons(Qt::MouseButtons buttons);
    // Diameter of the trigger area; 0 means the first item's outer circle.
    void SetTriggerRange(int pixels);
    bool ShowDummyInnerCircleWhenCollapsed() const;
    void SetShowDummyInnerCircleWhenCollapsed(bool show);
    void SetAlwaysExpand(bool always);
    bool IsDelayExpandEnabled() const;
    void SetEnableDelayExpand(bool on);
    void SetCollapsedPixmap(QString fileName);
    void SetCollapsedPixmapOffset(QPoint offset);
    int DelayCollapseInterval() const;
    void SetDelayCollapseInterval(int ms);
    QPainterPath TriggerPath() const;

    // The menu owns the collapsed menus handed to it.
    void AddCollapsedMenu(ACollapsedRingMenu* menu);
    QList<ACollapsedRingMenu*> CollapsedMenus() const;
    // Deletes menu (also when it was not in the list) and nulls the pointer.
    void DeleteCollapsedMenu(ACollapsedRingMenu*& menu);
    // Items of a group collapse onto one segment; takes effect at the next layout.
    void AddMenuItemCollapseGroup(const QList<RingMenuItem*>& items);
    void ClearMenuItemCollapseGroups();
    void UpdateSizeAnimationDuration(bool minToMax, int ms);
    int GetSizeAnimationDuration(bool minToMax);
    // A picture of the menu's collapsed extent.
    QImage PaintMenuToImage();
    // Collapsed, also the picture of the collapsed ring and the trigger area.
    QRegion PaintedRegion() const override;

signals:
    void Expand();
    void Collapse();
    void MenuStateChanged();
    void FullyExpanded();
    void FullyCollapsed();

protected slots:
    void OnDelayCollapseTimerTimeOut();
    void OnDelayExpandTimerTimeOut();
    void OnMenuItemFullyExpanded();
    void OnMenuItemFullyCollapsed();

protected:
    CollapsibleRingMenu(CollapsibleRingMenuPrivate& d, UiBase::BaseViewController* controller, QWidget* parent);

    virtual void DelayCollapseTimerTimeOutHandler();
    virtual void DelayExpandTimerTimeOutHandler();
    void ExpandImpl();
    void CollapseImpl(bool immediately);
    void SendSignalWhenMenuStateChanges(RingMenuItem* item);
    void InitializeDelayExpandTimer();

    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    CollapsibleRingMenuPrivate* d_func();
    const CollapsibleRingMenuPrivate* d_func() const;

private:
    void Initialize();
};

} // namespace Kvl::UiToolkit

Q_DECLARE_OPERATORS_FOR_FLAGS(Kvl::UiToolkit::CollapsibleRingMenu::TriggerModes)
