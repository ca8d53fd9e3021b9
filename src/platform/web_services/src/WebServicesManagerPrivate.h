#pragma once

#include "AccountClient.h"
#include "Ostrel/WebServices/WebServicesManager.h"
#include "RequestSigner.h"

#include <QString>

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace Ostrel::WebServices {

struct HeldLogin {
    TokenAnswer token;
    Identity identity;
    int64_t expiresAt = 0; // seconds since the epoch
};

class WebServicesManagerPrivate {
public:
    struct Configuration {
        int server = -1;
        QString consumerKey;
        QString consumerSecret;
        QString productLineCode;
    };

    // Snapshot of what a request needs, taken under the lock.
    bool RequestContext(Configuration& configuration, std::optional<HeldLogin>& login, QString& error) const;
    OAuthCredentials Credentials(const Configuration& configuration, const std::optional<HeldLogin>& login) const;
    int64_t Timestamp() const;
    QString Nonce() const;
    QString KeyStoreKey(const Configuration& configuration) const;

    void StoreLogin(const Configuration& configuration, const HeldLogin& login);
    void ForgetStoredLogin(const Configuration& configuration);
    std::optional<HeldLogin> ReadStoredLogin(const Configuration& configuration);
    void NoteKeyStoreUnavailable(const QString& why);

    void Notify(const std::function<void(IWebServicesObserver2*)>& call);
    int CopyText(const QString& text, wchar_t* buffer, int capacity) const;
    QString IdentityText(QString Identity::*field) const;

    wchar_t* Sign(const QString& url, const QList<Parameter>& parameters, bool useQuery, int method, int mode,
                  bool asUser, SigningCallback callback);

    mutable std::mutex mutex;
    std::optional<Configuration> configuration;
    std::optional<HeldLogin> login;
    std::vector<IWebServicesObserver2*> observers;
    std::deque<WebServicesManager::SigningRecord> audit;
    int64_t fixedTimestamp = 0;
    QString fixedNonce;
    int requestTimeoutMs = 15000;
    int refreshTimeoutMs = 5000;
    int keyStoreTimeoutMs = 5000;
    bool keyStoreUnavailable = false;
};

} // namespace Ostrel::WebServices
