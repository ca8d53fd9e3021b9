#pragma once

#include <kvl_ui_base_export.h>

#include <QObject>
#include <QString>

#include <memory>

class QAbstractButton;
class QEvent;
class QMainWindow;
class QMenu;

namespace Kvl::UiBase {

class MenuBuilder;
class QVMenuManagerPrivate;

// Links buttons to the menus they open. In click mode a started manager gives
// every linked tool or push button its menu as the button's own Qt menu. In
// hover mode a menu is a frameless top-level window that opens under its
// button when the pointer enters the button and closes shortly after the
// pointer has left the button and every open menu. Buttons, menus and the
// main window are not owned.
class KVL_UI_BASE_EXPORT QVMenuManager : public QObject {
    Q_OBJECT
public:
    // Names of the dynamic properties holding a button's normal style sheet
    // and the one it wears while its menu is open (hover mode).
    static const QString BUTTON_ORIGINAL_STYLE;
    static const QString BUTTON_ALTERNATE_STYLE;

    QVMenuManager(QMainWindow* mainWindow, int menuOffset, bool hoverMode, QObject* parent);
    ~QVMenuManager() override;

    // A null button is ignored; a null menu links the button to no menu.
    // Linking a button again replaces its menu. While started the new link is
    // in force at once.
    void AddButtonMenuLinkage(QAbstractButton* button, QMenu* menu);
    QMenu* GetMenu(QAbstractButton* button) const;
    // First linked button, in link order, whose text equals the given one.
    QAbstractButton* FindButton(const QString& text) const;

    void Start();
    void Stop();
    bool IsStarted() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

protected slots:
    void OnMenuHideTimerTimeOut();
    void OnMenuActionTriggered();

private:
    // The menu bar unlinks and relinks around its menu changes.
    friend class MenuBuilder;

    void LinkButtonMenu(bool link);
    void Initialize();

    std::unique_ptr<QVMenuManagerPrivate> d;
};

} // namespace Kvl::UiBase
