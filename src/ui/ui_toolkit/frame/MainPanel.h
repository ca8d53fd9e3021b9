#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_base/EShowControl.h>

#include <QPoint>
#include <QRect>
#include <QScopedPointer>
#include <QWidget>

namespace Kvl::UiBase {
class FloatingWidget;
class MenuBuilder;
} // namespace Kvl::UiBase

namespace Kvl::UiToolkit {

class ICloudSession;
class MainPanelPrivate;
class MainWindow;
class MoveBar;
class NubeoSigninMenu;
class SystemButtons;

// The title-bar layer of the frameless main window. It draws nothing: a
// floating translucent container over the window holds the move bar, the
// system buttons, the cloud sign-in menu and the application menu, which the
// panel lays out on every resize of the window, keeps above its content and
// shows, hides and enables by EShowControl flags.
class KVL_UI_TOOLKIT_EXPORT MainPanel : public QWidget {
    Q_OBJECT

public:
    // Gap between the sign-in menu's right edge and the system buttons.
    static constexpr int SIGN_IN_MENU_GAP = 8;
    static constexpr int SIGN_IN_MENU_TOP = 2;

    MainPanel(MainWindow* window, QWidget* parent);
    ~MainPanel() override;

    // Raises the move bar, sign-in menu, system buttons and menu, the last topmost.
    void RaiseMe();

    void ShowMoveBar();
    void HideMoveBar();
    void PinMoveBar();
    void UnpinMoveBar();

    // The move bar's title path becomes path's file name in lower case.
    void SetTitle(const QString& path);
    // A name shows the user's button, an empty one the sign-in button.
    void SetSignIn(QString userName);

    bool AreWidgetsVisible(Kvl::UiBase::EShowControls flags) const;
    void SetWidgetsVisible(bool visible, Kvl::UiBase::EShowControls flags);
    void SetEnabled(bool enabled, Kvl::UiBase::EShowControls flags);
    void SetVisible(bool visible);

    // The layout pass, run on every resize of the main window.
    void OnResize();

    Kvl::UiBase::MenuBuilder* Menu() const;
    void Menu(Kvl::UiBase::MenuBuilder* menu);

    MoveBar* GetMoveBar() const;
    SystemButtons* GetSystemButtons() const;
    NubeoSigninMenu* GetSignInMenu() const;
    Kvl::UiBase::FloatingWidget* Container() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void OnShowFullScreen(bool fullScreen);
    void OnMoveBarShow();
    void OnMoveBarHide();
    void onSignedIn();
    void onSignedOut();

signals:
    void ShowFullScreen(bool fullScreen);

protected:
    MainPanel(MainPanelPrivate& d, QWidget* parent);

    virtual void Initialize();
    virtual void AddMoveBar();
    virtual void SetSignInMenuPosition();
    virtual QRect GetMaximumTitleBounds(const QPoint& buttonsPos);
    virtual void UpdateMoveBarMaxTitleBounds(const QPoint& buttonsPos);

    void connectMoveBarSignalSlots(bool connect);

    QScopedPointer<MainPanelPrivate> d_ptr;

private slots:
    void OnCloudSessionChanged();

private:
    Q_DECLARE_PRIVATE(MainPanel)
    Q_DISABLE_COPY(MainPanel)

    QPoint SystemButtonsPos() const;
    void HearSession(ICloudSession* session);
};

} // namespace Kvl::UiToolkit
