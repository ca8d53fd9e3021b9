#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/button/ToolButton.h>
#include <ui_base/window/ArrowedWindow.h>
#include <ui_base/window/EDirection.h>
#include <ui_base/window/EWidgetsAlign.h>

#include <QColor>
#include <QEasingCurve>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QMargins>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QMouseEvent;
class QPropertyAnimation;
class QToolButton;

namespace Kvl::UiBase {

class CommandBase;
class CommandGroup;
class ToolBarPrivate;
class ToolButtonWithButtonMenu;
class ToolButtonWithMenu;
class ToolButtonWithWidgetMenu;

// A palette of tool buttons docked at one edge of its parent widget. It turns
// a command group into buttons: a plain command becomes a ToolButton, a flyout
// command a button whose menu is its flyout, and a nested group a button whose
// menu is a second toolbar (a sub-toolbar). Buttons are gathered in panels,
// one per group name, ordered by the commands' ranks. The toolbar sizes itself
// to its content, paints background, panels, separators and border, keeps its
// place at its edge, slides in and out, and keeps one menu open at a time
// along its chain of sub-toolbars.
class KVL_UI_BASE_EXPORT ToolBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPoint Pos READ Pos WRITE SetPos)

public:
    enum EToolBarRoundCorner {
        EToolBarRoundCorner_All = 0,   // all four corners rounded
        EToolBarRoundCorner_Outer = 1, // only the corners away from the docked edge
        EToolBarRoundCorner_None = 2   // square corners
    };

    // Placement defaults handed to buttons made afterwards.
    struct SPopupDefaults {
        ArrowedWindow::SArrowParam arrow;
        int baseOffset = 5;
        EDirection direction = eDirectionAbove;
        EWidgetsAlign alignment = eWidgetsAlignCenter;
        QPoint additionalOffset;
        bool shadow = true; // menus only: drop shadow of the arrowed window
    };

    explicit ToolBar(QWidget* parent = nullptr, Qt::ToolBarArea area = Qt::TopToolBarArea);
    ToolBar(int gridCount, bool fillByRows, QWidget* parent = nullptr, Qt::ToolBarArea area = Qt::TopToolBarArea);
    ~ToolBar() override;

    ToolBar(const ToolBar&) = delete;
    ToolBar& operator=(const ToolBar&) = delete;

    // ---- factories; null when baseWidget is not a ToolBar -------------------
    static ToolBar* CreateActionPanelToolBar(QWidget* parent, QWidget* baseWidget, bool grid, int gridCount);
    // iconSize is ignored; buttonSize (-1, -1) takes the base's button size.
    static ToolBar* CreateMainToolBarButtonMenu(QWidget* parent, QWidget* baseWidget, const QSize& iconSize,
                                                const QSize& buttonSize, bool grid, int gridCount);
    // A button-menu button on toolbar opening menuToolBar; null when parent
    // or menuToolBar is null. The ninth argument is ignored.
    static ToolButton* CreateToolButton(QWidget* parent, QAction* action, ToolBar& toolbar, ToolBar* menuToolBar,
                                        const QString& group, QIcon icon, int rank, bool closeOnClick, bool unused,
                                        const QString& text, QString objectName);

    // ---- commands -----------------------------------------------------------
    // Null for a null group or a top-level group without its toolbar.
    virtual ToolButton* AddCommandGroup(CommandGroup* group);
    virtual bool RemoveCommand(CommandBase* command);
    // Refuses groups; returns the existing button when the command has one here.
    virtual ToolButton* AddSingleCommand(CommandBase* command, CommandGroup* group);
    virtual bool RemoveSingleCommand(CommandBase* command);
    virtual ToolBar* CreateSubToolBar(CommandGroup* group);
    virtual ToolButton* AddButton(ToolBar* menuToolBar, CommandGroup* group, int rank);

    // ---- buttons --------------------------------------------------------------
    ToolButton* AddAction(QAction* action, QString group, int rank, bool useTooltipDefaults, bool useMenuDefaults);
    ToolButtonWithWidgetMenu* AddAction(QAction* action, QWidget* menu, QString group, int rank,
                                        bool useTooltipDefaults, bool useMenuDefaults);
    ToolButtonWithButtonMenu* AddAction(QAction* action, QIcon icon, ToolBar* menuToolBar, bool closeOnClick,
                                        QString group, int rank, QString text, bool useTooltipDefaults,
                                        bool useMenuDefaults);
    // Takes the first button standing for action (or carrying its command id)
    // off the toolbar; false when none does.
    bool RemoveButton(QAction* action);

    // The own buttons: groups in ascending name order, each in the order added.
    QList<ToolButton*> GetButtons() const;
    // Each own button followed by the buttons of its sub-toolbar, depth first.
    QList<ToolButton*> GetButtonsRecursively() const;
    QList<ToolButton*> GetGroupButtons(const QString& group) const;
    QWidget* GetPanel(const QString& group) const;
    QStringList GetGroupNames() const;
    QWidget* GetContentWidget() const;
    int ButtonRank(ToolButton* button) const;

    Qt::ToolBarArea ToolBarArea() const;
    bool IsHorizontalLayout() const;
    bool IsGridLayout() const;
    int GridCount() const;
    bool IsFillByRows() const;
    QSize IconSize() const;
    QSize ButtonSize() const;
    QString GetTooltipGroupName() const;
    void SetTooltipGroup(const QString& group);
    ToolBar* GetBaseToolBar();
    // The base toolbar of the toolbar holding the parent button, when that
    // toolbar exists and is another one; this toolbar otherwise.
    ToolBar* GetBaseOfParent();
    ToolButton* FindOneButton(const QString& text, bool recursive);
    void AddCallbackHandler(ToolButton::IToolButtonCallbackHandler* handler, QAction* action);
    void EnableActions();
    void SetButtonStyleSheet(QString styleSheet, bool recursive);
    void SetToolButtonStyle(Qt::ToolButtonStyle style);
    Qt::ToolButtonStyle GetToolButtonStyle() const;

    void SetButtonDefaultTooltipParameters(ArrowedWindow::SArrowParam arrow, int baseOffset, EDirection direction,
                                           EWidgetsAlign alignment, QPoint additionalOffset);
    void SetButtonDefaultMenuParameters(bool shadow, ArrowedWindow::SArrowParam arrow, int baseOffset,
                                        EDirection direction, EWidgetsAlign alignment, QPoint additionalOffset);
    SPopupDefaults GetButtonDefaultTooltipParameters() const;
    SPopupDefaults GetButtonDefaultMenuParameters() const;
    void CopyButtonDefaultTooltipParameters(ToolBar* other);
    void CopyButtonDefaultMenuParameters(ToolBar* other);
    void CopyAllParametersFrom(ToolBar* other);
    void ApplyDefaultToolbarParams(ToolBar* other, const QString& tooltipGroup);

    void SetCloseOnClick(bool close);
    bool IsCloseOnClick() const;
    // Set and read by the button whose menu this toolbar is.
    void SetParentButton(ToolButton* button);
    ToolButton* GetParentButton() const;

    // ---- layout, sizing and painting -----------------------------------------
    // w - max(2w/3, (w + 14)/2) for the button width w.
    virtual int ButtonIconSizeDiff() const;
    void SetButtonSize(const QSize& size);
    void SetIconSize(const QSize& size);
    void SetButtonSpacing(int spacing);
    int GetButtonSpacing() const;
    void SetGroupContentMargins(QMargins margins);
    QMargins GetGroupContentMargins() const;
    void SetButtonGroupSpacing(int spacing);
    int GetButtonGroupSpacing() const;
    void SetMainContentMargins(QMargins margins);
    QMargins GetMainContentMargins() const;
    void SetBackColor(QColor colour);
    QColor GetBackColor() const;
    void SetGroupBackColor(QColor colour);
    QColor GetGroupBackColor() const;
    void SetButtonSeparatorColor(QColor colour);
    QColor GetButtonSeparatorColor() const;
    void SetRoundCorner(EToolBarRoundCorner mainCorners, EToolBarRoundCorner groupCorners, int radius);
    EToolBarRoundCorner GetMainRoundCorner() const;
    EToolBarRoundCorner GetGroupRoundCorner() const;
    int GetCornerRadius() const;
    // Width 0 draws no border; perPanel outlines every panel, else the content.
    void SetBorder(int width, QColor colour, bool perPanel);
    int GetBorderWidth() const;
    QColor GetBorderColor() const;
    bool IsBorderPerPanel() const;
    void EnableShadow(bool enable);
    bool IsShadowEnabled() const;
    QPoint Pos() const;
    void SetPos(const QPoint& pos);
    void AdjustToolBarSize(bool force);
    void UpdatePathMaps();
    QPainterPath GetBackgroundPath() const;
    QPainterPath GetPanelPath(const QString& group) const;
    QList<QPainterPath> GetSeparatorPaths() const;
    void OnToolBarAreaSetLayout();

    // ---- positioning, animation and menus ----------------------------------
    void SetEnableAutoPosition(bool enable);
    bool IsAutoPositionEnabled() const;
    void SetCentered(bool centered);
    bool IsCentered() const;
    void SetOffset(const QPoint& offset);
    QPoint GetOffset() const;
    void SetAutoPositionInterval(int msec);
    int GetAutoPositionInterval() const;
    // Starts the auto-position timer.
    virtual void AutoPosition();
    // Whether the cursor lies over the toolbar.
    virtual bool Hovered();
    void ShowMe();
    void HideMe(bool saveMenuState);
    void ShowAnimated();
    void HideAnimated();
    bool InShowMode();
    void SetLocked(bool locked);
    void HideAllButtonMenusExcept(bool saveMenuState, ToolButton* except);
    void DismissLeafMenu();
    virtual void OnDismissWidgetMenu(ToolButtonWithButtonMenu* buttonMenuButton,
                                     ToolButtonWithWidgetMenu* widgetMenuButton);
    void SetKeepStateOnClickOutside(bool keep);
    bool KeepStateOnClickOutside() const;
    // Set and cleared by the widget-menu button whose menu opens and closes.
    void SetActiveButton(ToolButtonWithWidgetMenu* button);
    ToolButtonWithWidgetMenu* GetActiveButton() const;
    void AddExclusiveGroupButton(QString name, QToolButton* button);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void LayoutChanged();
    void ButtonMenuVisibilityChange(ToolButton* button, bool visible);
    void ShowAnimationFinished();
    void HideAnimationFinished();
    // Declared for users of the meta-object; the toolbar never emits it.
    void CloseFlyout();
    void ToolButtonClicked(ToolButton* button);

public slots:
    void OnMouseClickedOutside();
    void OnToolButtonClicked();
    void OnAutoPosition();
    void OnShowAnimationDone();
    void OnHideAnimationDone();
    void OnResizeTimerTimeOut();

protected:
    ToolBar(ToolBarPrivate& d, QWidget* parent, Qt::ToolBarArea area);

    virtual ToolButton* AddCommandGroup(CommandGroup* group, CommandGroup* parentGroup);

    void Initialize(Qt::ToolBarArea area, int gridCount, bool fillByRows);

    static QPoint GetAnimationTargetPos(bool show, bool start, QWidget* widget, ToolBar* toolbar, QPoint offset);
    static QPropertyAnimation* InitializePosAnimation(bool show, QWidget* widget, ToolBar* toolbar, QPoint offset,
                                                      QEasingCurve curve, int duration);
    void PassMouseEvent(QMouseEvent* event);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    ToolBarPrivate* const d_ptr;

private:
    void OnButtonCreated(ToolButton* button, const QString& group, bool useTooltipDefaults, bool useMenuDefaults,
                         int rank);
    void AddButtonToLayout(ToolButton* button, const QString& group, int rank);
    int FindPanelIndexToInsertInLayout(int rank) const;
    void AddButtonToNewPanelLayout(ToolButton* button, QWidget* panel, int rank);
    void AddButtonToExistingPanelLayout(ToolButton* button, QWidget* panel, int count, int rank);
    int FindButtonIndexToInsertInBoxLayout(QWidget* panel, int rank) const;
    void MakeMainLayout();
    // Sizes the toolbar to its content widget and puts that widget at (0, 0).
    void FollowContent();
    void UpdatePanelPathMap();
    void PrepareBackgroundPaths();
    void AddBoxSeparators();
    void AddGridSeparators();
    void AddButtonSeparatorPathToMap(bool toTheRight, const QRectF& panelRect, const QRect& buttonRect, int inset);
    QPainterPath ShapeRect(const QRectF& rect, EToolBarRoundCorner corners) const;
    void OnButtonClickCheckExclusiveGroups(ToolButton* clicked);
    QList<ToolButtonWithMenu*> ButtonsWithMenu(bool recursive) const;
    void ApplyButtonDefaults(ToolButton* button, bool useTooltipDefaults, bool useMenuDefaults);
};

} // namespace Kvl::UiBase
