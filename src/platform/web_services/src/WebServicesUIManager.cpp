#include "Ostrel/WebServicesUI/WebServicesUIManager.h"

#include "LoginDialog.h"
#include "Ostrel/WebServices/WebServicesManager.h"
#include "WebServicesManagerPrivate.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWindow>

namespace Ostrel::WebServicesUI {

class WebServicesUIManagerPrivate {
public:
    WId hostWindow = 0;
    QPointer<LoginDialog> dialog;
    QByteArray locale = "en-US";
};

WebServicesUIManager::WebServicesUIManager() : d(std::make_unique<WebServicesUIManagerPrivate>()) {}

WebServicesUIManager::~WebServicesUIManager() = default;

bool WebServicesUIManager::Initialize()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

WebServicesUIManager& WebServicesUIManager::GetInstance()
{
    static WebServicesUIManager instance;
    return instance;
}

namespace {

// The window above the host application's window, when one was named.
void PlaceAboveHost(QDialog& dialog, QWidget* host, WId hostWindow)
{
    if (host || !hostWindow)
        return;
    dialog.winId();
    if (QWindow* transientParent = QWindow::fromWinId(hostWindow))
        dialog.windowHandle()->setTransientParent(transientParent);
}

} // namespace

void WebServicesUIManager::NotifyClosed(bool signedIn)
{
    auto& services = WebServices::WebServicesManager::GetInstance();
    if (signedIn)
        services.d->Notify([](WebServices::IWebServicesObserver2* observer) { observer->OnLoginChanged(); });
    services.d->Notify(
        [signedIn](WebServices::IWebServicesObserver2* observer) { observer->OnLoginWindowClosed(signedIn); });
}

bool WebServicesUIManager::Login()
{
    if (!Initialize() || d->dialog)
        return false;
    auto& services = WebServices::WebServicesManager::GetInstance();
    QWidget* host = d->hostWindow ? QWidget::find(d->hostWindow) : nullptr;
    LoginDialog dialog(host);
    d->dialog = &dialog;
    PlaceAboveHost(dialog, host, d->hostWindow);
    services.d->Notify([](WebServices::IWebServicesObserver2* observer) { observer->OnLoginWindowShown(); });
    const bool signedIn = dialog.exec() == QDialog::Accepted;
    d->dialog = nullptr;
    NotifyClosed(signedIn);
    return signedIn;
}

bool WebServicesUIManager::BeginLogin(std::function<void(bool signedIn)> closed)
{
    if (!Initialize() || d->dialog)
        return false;
    auto& services = WebServices::WebServicesManager::GetInstance();
    QWidget* host = d->hostWindow ? QWidget::find(d->hostWindow) : nullptr;
    auto* dialog = new LoginDialog(host);
    dialog->setWindowModality(Qt::ApplicationModal);
    d->dialog = dialog;
    PlaceAboveHost(*dialog, host, d->hostWindow);
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog, closed](int result) {
        const bool signedIn = result == QDialog::Accepted;
        d->dialog = nullptr;
        dialog->deleteLater();
        NotifyClosed(signedIn);
        if (closed)
            closed(signedIn);
    });
    services.d->Notify([](WebServices::IWebServicesObserver2* observer) { observer->OnLoginWindowShown(); });
    dialog->show();
    return true;
}

bool WebServicesUIManager::Logout()
{
    auto& services = WebServices::WebServicesManager::GetInstance();
    const bool wasSignedIn = services.IsLoggedIn();
    services.Logout();
    if (wasSignedIn)
        services.d->Notify([](WebServices::IWebServicesObserver2* observer) { observer->OnLogoutRequested(); });
    return true;
}

bool WebServicesUIManager::IsLoginInProgress() const
{
    return !d->dialog.isNull();
}

void WebServicesUIManager::SetHostApplicationWindow(WId window)
{
    d->hostWindow = window;
}

void WebServicesUIManager::SetCurrentLocale(const char* locale)
{
    d->locale = locale ? QByteArray(locale) : QByteArray("en-US");
}

WId WebServicesUIManager::HostApplicationWindow() const
{
    return d->hostWindow;
}

QByteArray WebServicesUIManager::CurrentLocale() const
{
    return d->locale;
}

} // namespace Ostrel::WebServicesUI
