#pragma once

// The sign-in window as a person answers it: found once it is open, the
// account typed into it, or closed.
#include "CloudDevServerSupport.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace Kvl::AppDashboard::Testing {

inline QDialog* OpenSignInWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("osws_login_dialog") && widget->isVisible())
            return qobject_cast<QDialog*>(widget);
    }
    return nullptr;
}

// Types the account into the sign-in window once it opens, as the user would;
// `seen` tells whether it opened.
inline void AnswerSignInWindow(const Kvl::TestSupport::CloudSeedAccount& account, bool* seen)
{
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, account, seen]() {
        QDialog* dialog = OpenSignInWindow();
        if (dialog == nullptr)
            return;
        timer->stop();
        timer->deleteLater();
        *seen = true;
        auto* email = dialog->findChild<QLineEdit*>(QStringLiteral("osws_email"));
        auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("osws_password"));
        auto* signIn = dialog->findChild<QPushButton*>(QStringLiteral("osws_signin"));
        if (email == nullptr || password == nullptr || signIn == nullptr) {
            dialog->reject();
            return;
        }
        QTest::keyClicks(email, account.email);
        QTest::keyClicks(password, account.password);
        QTest::mouseClick(signIn, Qt::LeftButton);
    });
    timer->start(20);
}

} // namespace Kvl::AppDashboard::Testing
