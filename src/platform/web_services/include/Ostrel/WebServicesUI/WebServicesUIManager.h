#pragma once

#include "os_web_services_export.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace Ostrel::WebServicesUI {

class WebServicesUIManagerPrivate;

// The sign-in window over the web services' LoginWithPassword. Main thread only.
class OS_WEB_SERVICES_EXPORT WebServicesUIManager {
public:
    // False without a QApplication.
    static bool Initialize();
    static WebServicesUIManager& GetInstance();

    // Shows the modal sign-in window; true when the user signed in.
    bool Login();
    // Opens the same window without waiting for it: `closed` runs when it
    // closes, with whether the user signed in. False, and `closed` never
    // called, when the window is open already or there is no QApplication.
    bool BeginLogin(std::function<void(bool signedIn)> closed);
    bool Logout();
    bool IsLoginInProgress() const;
    // The window the sign-in window is modal to; 0 for none.
    void SetHostApplicationWindow(WId window);
    WId HostApplicationWindow() const;
    // Only English texts exist; every locale is accepted, null as "en-US".
    void SetCurrentLocale(const char* locale);
    QByteArray CurrentLocale() const;

private:
    WebServicesUIManager();
    ~WebServicesUIManager();
    WebServicesUIManager(const WebServicesUIManager&) = delete;
    // Tells the observers that the window closed, and whether someone signed in.
    static void NotifyClosed(bool signedIn);
    WebServicesUIManager& operator=(const WebServicesUIManager&) = delete;

    std::unique_ptr<WebServicesUIManagerPrivate> d;
};

} // namespace Ostrel::WebServicesUI
