#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QMainWindow>
#include <QScopedPointer>

class QStackedWidget;

namespace Kvl::UiToolkit {

class MainPanel;
class MainWindowPrivate;

// Base of the application's one top-level window: nested busy mode with two
// hooks, a maximise that keeps the client area inside the available area of
// the window's screen and remembers the normal geometry to go back to, a
// full-screen flag, and the title-bar layer (the main panel) raised above
// every new page of the main container. A frameless window is resized from
// its edges through the window system (FrameEdgeResizer).
class KVL_UI_TOOLKIT_EXPORT MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~MainWindow() override;

    // The nearest ancestor of widget (not widget itself) that is a MainWindow;
    // without a widget, the first top-level MainWindow. Null when none.
    static MainWindow* FindMainWindow(QWidget* widget);

    // Not owned; a container that is destroyed reads as null.
    virtual QStackedWidget* MainContainer();
    virtual void SetMainContainer(QStackedWidget* container);
    // Nothing here; the program's window decides what its controls are.
    virtual void ShowControls(bool show);
    // Nests: the first true calls EnterBusyMode, the matching last false
    // ExitBusyMode; a false while not busy is ignored.
    virtual void SetBusyMode(bool busy);
    virtual bool IsInBusyMode();
    virtual bool IsInFullScreenMode();
    // Not owned; a panel that is destroyed reads as null.
    virtual MainPanel* GetMainPanel() const;

    void ShowMinimized();
    void ShowMaximized();
    void ShowNormal();

    // The normal geometry kept by ShowMaximized for ShowNormal; invalid when
    // none is kept.
    QRect SavedNormalGeometry() const;

public slots:
    void OnRaiseHUD();

protected:
    MainWindow(MainWindowPrivate& d, QWidget* parent, Qt::WindowFlags flags);

    virtual void EnterBusyMode();
    virtual void ExitBusyMode();
    virtual void SetFullScreenMode(bool fullScreen);
    virtual void SetMainPanel(MainPanel* panel);

    QScopedPointer<MainWindowPrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(MainWindow)
    Q_DISABLE_COPY(MainWindow)
};

} // namespace Kvl::UiToolkit
