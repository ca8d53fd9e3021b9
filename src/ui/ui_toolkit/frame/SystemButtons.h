#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QScopedPointer>
#include <QWidget>

class QMainWindow;
class QShortcut;
class QToolButton;

namespace Kvl::UiToolkit {

class SystemButtonsPrivate;

// The window buttons of the frameless main window: full screen, minimise,
// maximise/restore and close. Their images follow the window's mode however
// it changed, and Escape leaves full screen from anywhere in the application.
class KVL_UI_TOOLKIT_EXPORT SystemButtons : public QWidget {
    Q_OBJECT

public:
    // The widget's parent is host's parent widget; host and window receive
    // ShowFullScreen(bool) in their OnShowFullScreen(bool) slot when they
    // have one (once when they are the same object).
    SystemButtons(QMainWindow* window, QWidget* host);
    ~SystemButtons() override;

    void UpdateButtonStats();

    QToolButton* FullScreenButton() const;
    QToolButton* MinimizeButton() const;
    QToolButton* MaximizeButton() const;
    QToolButton* CloseButton() const;
    QShortcut* EscapeShortcut() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void paintEvent(QPaintEvent* event) override;

public slots:
    void OnClickedMinimize(bool checked);
    void OnClickedMaximize(bool checked);
    void OnClickedFullscreen(bool checked);
    void OnClickedClose(bool checked);
    void OnEnterFullscreen();
    void OnExitFullscreen();
    void OnFullscreenModeChanged(bool fullScreen);

signals:
    void ShowFullScreen(bool fullScreen);

protected:
    SystemButtons(SystemButtonsPrivate& d, QWidget* host);

    void Initialize();
    QToolButton* AddButton(const QString& styleTemplate, const QString& normalImage, const QString& hoverImage,
                           const char* slot);

    QScopedPointer<SystemButtonsPrivate> d_ptr;

private:
    Q_DECLARE_PRIVATE(SystemButtons)
    Q_DISABLE_COPY(SystemButtons)

    void ConnectShowFullScreenTo(QObject* receiver);
};

} // namespace Kvl::UiToolkit
