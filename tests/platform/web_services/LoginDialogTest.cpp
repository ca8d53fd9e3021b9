/*
 * Drives the real login dialog against the development server. Login() blocks while the dialog is
 * open, so each test first calls WhileOpen(), whose timer fires inside Login() and types and
 * clicks in the dialog like a user. The test then checks Login()'s result, the manager's state and
 * the notifications that the fixture's observer recorded.
 */
#include "WebServicesTestSupport.h"

#include <Ostrel/WebServicesUI/WebServicesUIManager.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace Ostrel::WebServices::Test {
namespace {

using WebServicesUI::WebServicesUIManager;

// Finds the dialog by object name among the visible top-level windows; a hidden one does not
// count, and null means that none is open yet.
QDialog* OpenDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("osws_login_dialog") && widget->isVisible())
            return qobject_cast<QDialog*>(widget);
    }
    return nullptr;
}

// Calls `step` every 20 ms while the dialog is open, until it answers true.
void WhileOpen(std::function<bool(QDialog*)> step)
{
    auto* timer = new QTimer(qApp);
    // A tick that finds no dialog does nothing, so the timer can be started before Login() opens
    // the window.
    QObject::connect(timer, &QTimer::timeout, [timer, step]() {
        QDialog* dialog = OpenDialog();
        if (!dialog)
            return;
        if (step(dialog)) {
            timer->stop();
            // The timer is still emitting its signal here, so deletion waits for the event loop.
            timer->deleteLater();
        }
    });
    timer->start(20);
}

// Must return void, because ASSERT_TRUE leaves the function with a plain return.
void FillAndSignIn(QDialog* dialog, const QString& email, const QString& password)
{
    auto* emailField = dialog->findChild<QLineEdit*>(QStringLiteral("osws_email"));
    auto* passwordField = dialog->findChild<QLineEdit*>(QStringLiteral("osws_password"));
    ASSERT_TRUE(emailField && passwordField);
    QTest::keyClicks(emailField, email);
    QTest::keyClicks(passwordField, password);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("osws_signin")), Qt::LeftButton);
}

class LoginDialogTest : public SignedInFixture {};

TEST_F(LoginDialogTest, RightPasswordSignsInAndClosesTheWindow)
{
    ASSERT_TRUE(WebServicesUIManager::Initialize());
    bool wasInProgress = false;
    WhileOpen([&](QDialog* dialog) {
        // Read inside the step, because Login() has already returned by the time the checks below
        // run.
        wasInProgress = WebServicesUIManager::GetInstance().IsLoginInProgress();
        FillAndSignIn(dialog, server.account.email, server.account.password);
        return true;
    });
    EXPECT_TRUE(WebServicesUIManager::GetInstance().Login());
    EXPECT_TRUE(wasInProgress);
    EXPECT_FALSE(WebServicesUIManager::GetInstance().IsLoginInProgress());
    EXPECT_TRUE(Manager().IsLoggedIn());
    // Seen() drains the main queue first, so notifications still waiting there are included.
    const QStringList seen = observer.Seen();
    EXPECT_TRUE(seen.contains(QStringLiteral("LoginWindowShown")));
    EXPECT_TRUE(seen.contains(QStringLiteral("LoginChanged")));
    EXPECT_TRUE(seen.contains(QStringLiteral("LoginWindowClosed 1")));

    EXPECT_TRUE(WebServicesUIManager::GetInstance().Logout());
    EXPECT_FALSE(Manager().IsLoggedIn());
    EXPECT_TRUE(observer.Seen().contains(QStringLiteral("LogoutRequested")));
}

TEST_F(LoginDialogTest, WrongPasswordKeepsTheWindowOpenWithTheMessage)
{
    QString shownError;
    QString passwordLeft;
    bool clicked = false;
    WhileOpen([&](QDialog* dialog) {
        // The first tick submits the wrong password; later ticks poll until the error label
        // appears, since the answer need not be there at once.
        if (!clicked) {
            FillAndSignIn(dialog, server.account.email, QStringLiteral("wrong"));
            clicked = true;
            return false;
        }
        auto* error = dialog->findChild<QLabel*>(QStringLiteral("osws_error"));
        if (!error->isVisible())
            return false;
        // Both texts are copied before Cancel is clicked, while the dialog is still open. The
        // click is what lets Login() return false.
        shownError = error->text();
        passwordLeft = dialog->findChild<QLineEdit*>(QStringLiteral("osws_password"))->text();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("osws_cancel")), Qt::LeftButton);
        return true;
    });
    EXPECT_FALSE(WebServicesUIManager::GetInstance().Login());
    EXPECT_EQ(shownError, QStringLiteral("The e-mail address or password is incorrect."));
    EXPECT_TRUE(passwordLeft.isEmpty());
    EXPECT_FALSE(Manager().IsLoggedIn());
    EXPECT_TRUE(observer.Seen().contains(QStringLiteral("LoginWindowClosed 0")));
}

TEST_F(LoginDialogTest, CancelSignsNobodyIn)
{
    WhileOpen([](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("osws_cancel")), Qt::LeftButton);
        return true;
    });
    EXPECT_FALSE(WebServicesUIManager::GetInstance().Login());
    EXPECT_FALSE(Manager().IsLoggedIn());
}

} // namespace
} // namespace Ostrel::WebServices::Test
