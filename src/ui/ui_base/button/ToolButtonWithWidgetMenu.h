#pragma once

#include <ui_base/button/ToolButtonWithMenu.h>

#include <QColor>
#include <QRect>

namespace Kvl::UiBase {

class ToolButtonWithWidgetMenuPrivate;

// The button of a flyout command: its menu is the command's flyout panel,
// normally framed by an arrowed window. It relays the flyout's signals and
// keeps the arrowed window, the flyout's information panel and a partial
// background colour in step with the flyout. A flyout made with a parent
// belongs to that parent: the button hands it back there instead of deleting
// it. One made without a parent belongs to the button and goes with it.
class KVL_UI_BASE_EXPORT ToolButtonWithWidgetMenu : public ToolButtonWithMenu {
    Q_OBJECT

public:
    ToolButtonWithWidgetMenu(QAction* action, ToolBar* toolbar, QWidget* menu, QWidget* parent = nullptr);
    ~ToolButtonWithWidgetMenu() override;

    // A null content is ignored. The previous content is detached, cut off from
    // this button and returned to the parent it had before it was set; without
    // one, it is deleted.
    void SetMenu(QWidget* content, bool arrowed);
    void SetMenuParameters(bool shadow, const ArrowedWindow::SArrowParam& arrow, EDirection direction, int baseOffset,
                           EWidgetsAlign alignment, const QPoint& additionalOffset);
    ArrowedWindow* GetArrowedWindow() const;
    QWidget* GetContent() const;
    QWidget* ExtendController() const;
    // A null controller is ignored.
    void SetExtendController(QWidget* controller);

    void ShowMenu() override;
    void HideMenu() override;
    // Closes the flyout through its own close path, or hides a bare menu.
    void CloseMenu();

signals:
    void RequestShowMenu();
    void CloseFlyout();
    void ESCKeyReleased();

public slots:
    void OnRequestShowMenu();
    void OnFlyoutClosed();
    void OnFlyoutResized();
    void OnFlyoutSubWidgetVisibilityChanged(bool visible);
    void OnFlyoutSetPartialBackgroundColor(bool enable, QRect rect, QColor colour);

protected:
    ToolButtonWithWidgetMenu(ToolButtonWithWidgetMenuPrivate& d, QAction* action, ToolBar* toolbar, QWidget* menu,
                             QWidget* parent);

    void Initialize();
    void ClickedHandler() override;
    QPoint GetMenuPosition() override;
    void OnFlyoutMoved();

private:
    void ConnectFlyout(QWidget* content);
    void DisconnectFlyout(QWidget* content);
    void ReleaseContent();

    ToolButtonWithWidgetMenuPrivate* d_func() const;
};

} // namespace Kvl::UiBase
