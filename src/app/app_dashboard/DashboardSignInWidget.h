#pragma once

#include <kvl_app_dashboard_export.h>

#include <QWidget>

namespace Ui {
class DashboardSignInWidget;
}

class QLabel;
class QPushButton;

namespace Kvl::AppDashboard {

// The cover over the cloud project list while nobody is signed in: a line
// telling what signing in brings and the sign-in button, or, while the
// dashboard checks whether a stored login still holds, the checking text in
// the button's place. Beside the button its status line tells of a sign-in
// that runs or why the last one failed. A click restores a stored login
// first, without any window and without waiting for it; SignIn() follows when
// that ended, signed in or not, and the main state starts the sign-in then.
class KVL_APP_DASHBOARD_EXPORT DashboardSignInWidget : public QWidget {
    Q_OBJECT

public:
    explicit DashboardSignInWidget(QWidget* parent = nullptr);
    ~DashboardSignInWidget() override;

    DashboardSignInWidget(const DashboardSignInWidget&) = delete;
    DashboardSignInWidget& operator=(const DashboardSignInWidget&) = delete;

    QPushButton* SignInButton() const;
    QLabel* CheckingStatusLabel() const;
    // The checking text instead of the button, or the button alone again.
    void ShowChecking(bool checking);
    void SetSignInEnabled(bool enabled);
    // The button alone, without the status line.
    void ShowSignInButton();
    // "Signing in..." beside the button.
    void ShowSigningIn();
    // Why the sign-in failed, beside the button.
    void ShowSignInFailed(const QString& reason);

signals:
    void SignIn();

private slots:
    void on_signin_button_clicked();

private:
    Ui::DashboardSignInWidget* ui;
};

} // namespace Kvl::AppDashboard
