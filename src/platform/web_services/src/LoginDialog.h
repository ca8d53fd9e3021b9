#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class LoginDialog;
}

namespace Ostrel::WebServicesUI {

// The sign-in window: e-mail address and password, checked by the account
// server on a worker while a busy bar turns. Accepted once signed in; the
// password field is cleared after every try.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(QWidget* parent = nullptr);
    ~LoginDialog() override;

private slots:
    void OnSignIn();

private:
    void OnSignInFinished(bool signedIn, const QString& errorText);
    void SetBusy(bool busy);

    std::unique_ptr<Ui::LoginDialog> m_ui;
    std::shared_ptr<bool> m_alive;
};

} // namespace Ostrel::WebServicesUI
