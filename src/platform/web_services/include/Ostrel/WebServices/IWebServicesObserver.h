#pragma once

#include "os_web_services_export.h"

namespace Ostrel::WebServices {

// Notifications of the sign-in library, delivered on the main queue in the
// order observers were added. Observers are not owned.
class OS_WEB_SERVICES_EXPORT IWebServicesObserver {
public:
    virtual ~IWebServicesObserver();
    virtual void OnLoginChanged() = 0;    // a sign-in finished outside the session's own Login
    virtual void OnLogoutRequested() = 0; // the login ended: revoked, expired, signed out
    virtual void OnTokenRefreshed() = 0;
    virtual void OnUserProfileChanged() = 0;
    virtual void OnServerUnavailable(int httpStatus) = 0; // the account server answered 5xx
    virtual bool OnAllowInteractiveLogin() = 0;           // asked before the library opens its window by itself
    virtual void OnConfigurationChanged() = 0;
};

class OS_WEB_SERVICES_EXPORT IWebServicesObserver2 : public IWebServicesObserver {
public:
    virtual void OnLoginWindowShown() = 0;
    virtual void OnLoginWindowClosed(bool signedIn) = 0;
    virtual void OnCacheInvalidated(int cacheType) = 0;
    virtual void OnNetworkError(int code) = 0; // the account server could not be reached
};

} // namespace Ostrel::WebServices
