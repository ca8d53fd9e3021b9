/*
 * Sets up two bar buttons, one for the user and one for signing in, and shows one of them at a
 * time. A click is passed to whichever ICloudSession is current and leaves the buttons as they
 * are. They switch when SetSignInStatus is called, which looks both up again by item name, so the
 * keys used there must match those given in Initialize.
 */
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <ui_toolkit/frame/ICloudSession.h>
#include <ui_toolkit/frame/NubeoSigninMenu.h>

#include <QToolButton>

namespace Kvl::UiToolkit {

namespace String = Kvl::Resource::String;

namespace {

constexpr int kMaximumNameLength = 40;

} // namespace

// A lookup key rather than a caption: SetSignInStatus replaces the button's text before showing
// it.
const QString NubeoSigninMenu::USER_ITEM_NAME = QStringLiteral("username");

NubeoSigninMenu::NubeoSigninMenu(const QString& name, QMainWindow* window, QWidget* parent)
    : MenuBuilder(name, window, parent, Qt::ToolButtonTextOnly, false,
                  Kvl::Resource::Styles::Instance().MenuBlueTheme())
{
    Initialize();
}

NubeoSigninMenu::~NubeoSigninMenu() = default;

// Called from the constructor, so this version runs there even if a subclass overrides it.
void NubeoSigninMenu::Initialize()
{
    AddMenuBarItem(USER_ITEM_NAME);
    QList<Kvl::UiBase::AppMenuItemSpecifier> items;
    Kvl::UiBase::AppMenuItemSpecifier signOut;
    signOut.text = String::NUBEO_SIGN_OUT_BUTTON_TEXT;
    // The menu's own slots, never the main window's, which a missing receiver
    // would mean.
    signOut.receiver = this;
    signOut.slot = SLOT(OnSignOutClicked());
    signOut.role = QAction::TextHeuristicRole;
    items.append(signOut);
    AddDropDownMenu(USER_ITEM_NAME, items);

    auto signIn = QSharedPointer<Kvl::UiBase::AppMenuItemSpecifier>::create();
    signIn->text = String::NUBEO_SIGN_IN_BUTTON_TEXT;
    signIn->receiver = this;
    signIn->slot = SLOT(OnSignInClicked());
    AddMenuBarItem(signIn);
    Start();
    // Starts in the signed-out look; both items must have been added by now, since they are looked
    // up by name.
    SetSignInStatus(QString());
}

void NubeoSigninMenu::SetSignInStatus(QString name)
{
    const QSharedPointer<QToolButton> signInButton = GetMenuBarItem(String::NUBEO_SIGN_IN_BUTTON_TEXT);
    const QSharedPointer<QToolButton> userButton = GetMenuBarItem(USER_ITEM_NAME);
    QSharedPointer<QToolButton> shown;
    if (!name.isEmpty()) {
        if (signInButton)
            signInButton->setVisible(false);
        if (userButton)
            userButton->setText(TruncateString(name));
        shown = userButton;
    } else {
        if (userButton)
            userButton->setVisible(false);
        shown = signInButton;
    }
    // The full name is kept, so UserName() returns it uncut even when the button shows a shortened
    // one.
    userName = name;
    if (!shown)
        return;
    shown->setVisible(true);
    // The size is taken after the text was set, so it fits the new name.
    shown->adjustSize();
    shown->move(0, 0);
    resize(shown->size());
}

void NubeoSigninMenu::OnSignInClicked()
{
    if (ICloudSession* session = ICloudSession::Current())
        session->OnSignIn();
    else
        qWarning("Sign In was pressed, but the program has no cloud session to sign in to.");
}

void NubeoSigninMenu::OnSignOutClicked()
{
    if (ICloudSession* session = ICloudSession::Current())
        session->OnSignOut();
    else
        qWarning("Sign Out was chosen, but the program has no cloud session to sign out of.");
}

QString NubeoSigninMenu::UserName() const
{
    return userName;
}

QString NubeoSigninMenu::TruncateText(const QString& text)
{
    // Exactly 40 characters pass unchanged; 41 become the first 40 plus three dots, 43 in all.
    if (text.size() <= kMaximumNameLength)
        return text;
    return QStringLiteral("%1...").arg(text.left(kMaximumNameLength));
}

QString NubeoSigninMenu::TruncateString(QString text)
{
    // SetSignInStatus shortens through this virtual method, so a subclass can change the rule
    // while the static TruncateText stays as it is.
    return TruncateText(text);
}

} // namespace Kvl::UiToolkit
