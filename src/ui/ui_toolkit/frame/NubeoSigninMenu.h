#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_base/menu/MenuBuilder.h>

namespace Kvl::UiToolkit {

// The cloud account's menu at the top right of the main window: a "Sign In"
// button while nobody is signed in, else a button with the user's name whose
// drop-down offers "Sign Out". The requests go to the cloud session current at
// the click, whenever it was installed; the look changes only through
// SetSignInStatus.
class KVL_UI_TOOLKIT_EXPORT NubeoSigninMenu : public Kvl::UiBase::MenuBuilder {
    Q_OBJECT

public:
    // Item name of the user button (the sign-in button goes by its text).
    static const QString USER_ITEM_NAME;

    NubeoSigninMenu(const QString& name, QMainWindow* window, QWidget* parent);
    ~NubeoSigninMenu() override;

    // A name shows the user button (its text truncated), an empty one the
    // sign-in button; the menu takes the size of the button shown.
    void SetSignInStatus(QString userName);
    QString UserName() const;

    // The text itself up to 40 characters, else its first 40 and "...".
    static QString TruncateText(const QString& text);

protected:
    virtual void Initialize();
    virtual QString TruncateString(QString text);

private slots:
    void OnSignInClicked();
    void OnSignOutClicked();

private:
    Q_DISABLE_COPY(NubeoSigninMenu)

    QString userName;
};

} // namespace Kvl::UiToolkit
