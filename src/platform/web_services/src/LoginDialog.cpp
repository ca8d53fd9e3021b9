#include "LoginDialog.h"

#include "Ostrel/WebServices/WebServicesManager.h"
#include "ui_LoginDialog.h"

#include <Mavix/Core/Dispatch.h>

#include <algorithm>

namespace Ostrel::WebServicesUI {

LoginDialog::LoginDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::LoginDialog>()), m_alive(std::make_shared<bool>(true))
{
    m_ui->setupUi(this);
    m_ui->osws_error->hide();
    m_ui->osws_busy->hide();
    connect(m_ui->osws_signin, &QPushButton::clicked, this, &LoginDialog::OnSignIn);
    connect(m_ui->osws_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

LoginDialog::~LoginDialog()
{
    *m_alive = false;
}

void LoginDialog::OnSignIn()
{
    std::wstring email = m_ui->osws_email->text().trimmed().toStdWString();
    std::wstring password = m_ui->osws_password->text().toStdWString();
    m_ui->osws_password->clear();
    SetBusy(true);
    std::weak_ptr<bool> alive = m_alive;
    const auto job = [this, alive, email, password]() mutable {
        std::wstring errorText;
        const bool signedIn =
            WebServices::WebServicesManager::GetInstance().LoginWithPassword(email, password, errorText);
        std::fill(password.begin(), password.end(), L'\0');
        const QString error = QString::fromStdWString(errorText);
        Mavix::Core::dispatchAsync(
            [this, alive, signedIn, error]() {
                // The window may have been closed while the server answered.
                const auto stillThere = alive.lock();
                if (stillThere && *stillThere)
                    OnSignInFinished(signedIn, error);
            },
            Mavix::Core::eQoSMain);
    };
    if (!Mavix::Core::dispatchAsync(job, Mavix::Core::eQoSUserInitiated))
        OnSignInFinished(false, QStringLiteral("The sign-in service cannot be reached."));
}

void LoginDialog::OnSignInFinished(bool signedIn, const QString& errorText)
{
    SetBusy(false);
    if (signedIn) {
        accept();
        return;
    }
    m_ui->osws_error->setText(errorText);
    m_ui->osws_error->show();
    m_ui->osws_password->setFocus();
}

void LoginDialog::SetBusy(bool busy)
{
    m_ui->osws_busy->setVisible(busy);
    m_ui->osws_email->setEnabled(!busy);
    m_ui->osws_password->setEnabled(!busy);
    m_ui->osws_signin->setEnabled(!busy);
}

} // namespace Ostrel::WebServicesUI
