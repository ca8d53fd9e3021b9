#pragma once

#include "Ostrel/WebServices/IWebServicesObserver.h"
#include "Ostrel/WebServices/WebServicesConfiguration.h"
#include "Ostrel/WebServices/WebServicesTypes.h"
#include "os_web_services_export.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ostrel::WebServicesUI {
class WebServicesUIManager;
}

namespace Ostrel::WebServices {

class WebServicesManagerPrivate;

// The account sign-in, the stored login in the OS key store, OAuth 1.0
// HMAC-SHA1 request signing and the signed-in user's identity. Thread-safe.
// The account server's address comes from platform_services.ini
// ([webservices] server<N>, and cafile= for a test certificate authority);
// TLS certificates are always checked. Tokens, secrets and passwords are
// never logged, and never written anywhere but the key store.
class OS_WEB_SERVICES_EXPORT WebServicesManager {
public:
    static WebServicesManager& GetInstance();
    // True after a successful SetConfiguration.
    static bool IsInitialized();

    // False for a server outside 0..2 or an empty key, secret or product-line code.
    bool SetConfiguration(const WebServicesConfiguration& configuration);
    // Reads the stored login and refreshes it when expired. False only when not configured.
    bool RestoreLogin();
    bool IsLoggedIn() const;
    // Also false once the token expired (a refused token ends the login itself).
    bool IsLoginValid() const;
    // Exchanges the token when expired, or always when `force`. A refusal ends the login.
    bool RefreshToken(bool force);
    // Revokes the token (best effort, in the background) and forgets the login. Always true.
    bool Logout();
    void InvalidateCache(int cacheType); // 1: the cached user profile
    void AddObserver(IWebServicesObserver2* observer);
    void RemoveObserver(IWebServicesObserver2* observer);

    // The text's length without its terminator; copied with a terminator only
    // when `buffer` is non-null and `capacity` exceeds that length. 0 signed out.
    int GetUserId(wchar_t* buffer, int capacity) const;
    int GetUserEmail(wchar_t* buffer, int capacity) const;
    int GetLoginUserName(wchar_t* buffer, int capacity) const;
    int GetUserFirstName(wchar_t* buffer, int capacity) const;
    int GetUserLastName(wchar_t* buffer, int capacity) const;

    // Signs with the user's token when signed in, else with the consumer only.
    // With `count` 0 the URL's own query is signed. Null when not configured,
    // for a missing or relative URL, for a parameter named twice, or when the
    // callback fails. Free the result with FreeString.
    wchar_t* SignRequest(const wchar_t* url, const RequestParam* params, int count, HttpMethod method, ParsingMode mode,
                         const wchar_t* reserved1, const wchar_t* reserved2, SigningCallback callback);
    // The URL with the signed OAuth parameters appended (a GET).
    wchar_t* SignUrlForBrowser(const wchar_t* url, bool asUser, SigningCallback callback);
    static void FreeString(wchar_t* text);

    // Signs in and stores the login. The password is used for this request only.
    bool LoginWithPassword(const std::wstring& email, const std::wstring& password, std::wstring& errorText);

    struct SigningRecord {
        int64_t time;
        int method;
        std::wstring urlWithoutQuery;
        std::wstring nonce;
        int callbackResult;
    };
    // Test hook: the last 32 signings.
    std::vector<SigningRecord> SigningAudit() const;
    // Test hook: a fixed timestamp and nonce for the next signings; 0 and "" return to the clock.
    void SetClockAndNonceForTesting(int64_t timestamp, const std::wstring& nonce);
    // Test hook: the request timeouts (15000 and 5000 ms unless set) and the key store's wait.
    void SetTimeoutsForTesting(int requestMs, int refreshMs, int keyStoreMs);
    // Test hook: forgets the configuration and the login held in memory, as a new process would start.
    void ResetForTesting();

private:
    // The sign-in window reports its own notifications through the same queue.
    friend class Ostrel::WebServicesUI::WebServicesUIManager;

    WebServicesManager();
    ~WebServicesManager();
    WebServicesManager(const WebServicesManager&) = delete;
    WebServicesManager& operator=(const WebServicesManager&) = delete;

    std::unique_ptr<WebServicesManagerPrivate> d;
};

} // namespace Ostrel::WebServices
