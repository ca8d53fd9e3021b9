/*
 * Switches one generated form between a sign-in button and a status label, and turns a click into
 * the SignIn() signal. The Show methods share the single label, so each one that shows it sets its
 * text or relies on ShowChecking() to do so. A click emits at once for a live session, otherwise
 * after the attempt to restore a login has ended or could not start.
 */
#include "DashboardSignInWidget.h"

#include "ui_DashboardSignInWidget.h"

#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <common_res/String.h>

namespace Kvl::AppDashboard {

DashboardSignInWidget::DashboardSignInWidget(QWidget* parent) : QWidget(parent), ui(new Ui::DashboardSignInWidget)
{
    ui->setupUi(this);
    // The translucent cover is painted from the style sheet, not by the parent.
    setAttribute(Qt::WA_StyledBackground, true);
    ui->message_label->setText(tr("Sign in to see your cloud projects and follow their jobs."));
    ui->signin_button->setText(Resource::String::NUBEO_SIGN_IN_BUTTON_TEXT);
    ui->checking_status_label->setText(tr("Checking sign-in status..."));
    ShowChecking(false);
}

DashboardSignInWidget::~DashboardSignInWidget()
{
    delete ui;
}

QPushButton* DashboardSignInWidget::SignInButton() const
{
    return ui->signin_button;
}

QLabel* DashboardSignInWidget::CheckingStatusLabel() const
{
    return ui->checking_status_label;
}

void DashboardSignInWidget::ShowChecking(bool checking)
{
    // ShowSigningIn() and ShowSignInFailed() overwrite this label, so the checking text is set
    // anew.
    if (checking)
        ui->checking_status_label->setText(tr("Checking sign-in status..."));
    ui->checking_status_label->setVisible(checking);
    ui->signin_button->setVisible(!checking);
}

void DashboardSignInWidget::SetSignInEnabled(bool enabled)
{
    ui->signin_button->setEnabled(enabled);
}

void DashboardSignInWidget::ShowSignInButton()
{
    ShowChecking(false);
}

void DashboardSignInWidget::ShowSigningIn()
{
    ui->checking_status_label->setText(tr("Signing in..."));
    ui->checking_status_label->show();
    ui->signin_button->show();
}

void DashboardSignInWidget::ShowSignInFailed(const QString& reason)
{
    ui->checking_status_label->setText(tr("Sign-in failed: %1").arg(reason));
    ui->checking_status_label->show();
    ui->signin_button->show();
}

// setupUi() connects this slot by its name, so renaming it or the button breaks the click.
void DashboardSignInWidget::on_signin_button_clicked()
{
    Kvl::Services::CloudPlatformSession& session = Kvl::Services::CloudService::GetInstance().CloudSession();
    if (session.IsLoggedIn()) {
        emit SignIn();
        return;
    }
    // Disabled until the attempt ends, so a second click cannot start another.
    SetSignInEnabled(false);
    ShowSigningIn();
    // The result is ignored: SignIn() does not mean success, and its receiver has to look at the
    // session.
    const auto restored = [this](Kvl::Services::CloudPlatformSession::ESignInEnd) {
        SetSignInEnabled(true);
        emit SignIn();
    };
    if (!session.AskSignIn(false, this, restored)) {
        SetSignInEnabled(true);
        emit SignIn();
    }
}

} // namespace Kvl::AppDashboard
