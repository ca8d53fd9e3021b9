#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/window/ArrowedWindow.h>
#include <ui_base/window/EDirection.h>
#include <ui_base/window/EWidgetsAlign.h>

#include <QIcon>
#include <QPoint>
#include <QString>
#include <QToolButton>

class QAction;

namespace Kvl::UiBase {

class ToolBar;
class ToolButtonPrivate;
class TooltipObject;
class WidgetPosCalculator;

// The button of one command (or any QAction) on a toolbar. The action is its
// default action, so the action's enabled, checkable and checked state, icon
// and text are the button's. On top of the toolkit button it swaps a hover
// and a normal icon, forwards every mouse press, release and move to its
// toolbar, runs a click pipeline the command framework hooks into, can be
// locked against input, asks callbacks whether its action may be enabled, and
// carries its own custom tooltip.
class KVL_UI_BASE_EXPORT ToolButton : public QToolButton {
    Q_OBJECT

public:
    // Answers whether an action may be enabled now; registered per action.
    class IToolButtonCallbackHandler {
    public:
        virtual ~IToolButtonCallbackHandler() = default;
        virtual bool IsActionEnabled(QAction* action) = 0;
    };

    // Name of the dynamic property in which a toolbar records a button's command id.
    static const QString COMMANDID_PROPERTY;

    // An unbound button: no action, toolbar or tooltip object.
    explicit ToolButton(QWidget* parent = nullptr);
    // Bound only when both action and toolbar are given.
    ToolButton(QAction* action, ToolBar* toolbar, QWidget* parent = nullptr);
    ~ToolButton() override;

    ToolButton(const ToolButton&) = delete;
    ToolButton& operator=(const ToolButton&) = delete;

    // Normal picture for (Normal, On), active picture (the normal one when
    // activePath is empty) for (Active, On); null with both paths empty.
    static QIcon CreateToolButtonIcon(const QString& normalPath, const QString& activePath);
    // A new action owned by parent. With receiver and member its triggered()
    // reaches them; without, it is made not checkable and unchecked.
    static QAction* CreateToolButtonAction(QWidget* parent, const QString& text, const QIcon& icon,
                                           const QString& tooltip, QObject* receiver = nullptr,
                                           const char* member = nullptr);
    static QAction* CreateToolButtonAction(QWidget* parent, const QString& text, const QString& normalIconPath,
                                           const QString& activeIconPath, const QString& tooltip,
                                           QObject* receiver = nullptr, const char* member = nullptr);

    QAction* Action() const;
    ToolBar* GetToolBar() const;
    TooltipObject* GetTooltipObject() const;
    // The tooltip's arrow and placement; nothing without a tooltip object.
    void SetTooltipParameters(const ArrowedWindow::SArrowParam& arrow, EDirection direction, int baseOffset,
                              EWidgetsAlign alignment, const QPoint& additionalOffset);
    // Shows the action's current tooltip text in the tooltip's label.
    void RefreshTooltip();

    // While locked the button still reports the mouse to its toolbar but
    // never presses, releases or clicks, and its tooltip stays down.
    void SetLocked(bool locked);
    bool IsLocked() const;

    void SetHideMenuWhenUnchecked(bool hide);
    bool HideMenuWhenUnchecked() const;
    // The next accepted click skips ClickedHandler once.
    void SuppressClickedHandler(bool suppress);
    bool IsClickedHandlerSuppressed() const;
    // True while a mouse release on this button starts the click in progress.
    bool ClickedHandlerRequested() const;
    // While true the hover handling leaves the icon alone.
    bool IsIconOverridden() const;

    virtual void SetExtendMode(bool enable);

    // Called by toolbars: ask the registered callbacks and enable accordingly.
    virtual void EnableActions();
    // Whether action belongs to this button (the bound action here).
    virtual bool IsActionAssociated(QAction* action);
    // Null arguments are ignored; handlers are asked in registration order.
    void SetCallbackHandler(QAction* action, IToolButtonCallbackHandler* handler);

signals:
    void ToolButtonClicked();

public slots:
    void OnClicked(bool checked = false);
    void OnToggled(bool checked);

protected:
    ToolButton(ToolButtonPrivate& d, QWidget* parent);
    ToolButton(ToolButtonPrivate& d, QAction* action, ToolBar* toolbar, QWidget* parent);

    // Runs once per accepted click; does nothing here.
    virtual void ClickedHandler();

    void Initialize(QAction* action, ToolBar* toolbar);
    void InitIcons();
    void InitializeTooltipObject();
    void IconState(bool hovered);
    bool Hovered() const;
    void RaiseTooltip();
    void SetPosParameters(WidgetPosCalculator& calculator, EDirection direction, int baseOffset,
                          EWidgetsAlign alignment, const QPoint& additionalOffset);

    // Posts a copy of event, mapped into the toolbar, to the toolbar.
    void ForwardToToolBar(const QMouseEvent* event);
    // The action a button stands for: its bound action, else its default action.
    static QAction* ActionOf(const QToolButton* button);
    // Lets the menu buttons reach the state of the buttons they manage.
    static ToolButtonPrivate* PrivateOf(ToolButton* button);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    // A button disabled or enabled while the pointer is elsewhere shows its
    // cached pictures too, the faded one when disabled.
    void changeEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

    ToolButtonPrivate* const d_ptr;

private:
    bool IconCachesStale() const;
    void RebuildIconCaches();
};

} // namespace Kvl::UiBase
