#include "Ostrel/WebServices/WebServicesManager.h"

#include "LoginStore.h"
#include "OswsLog.h"
#include "ServicesIni.h"
#include "WebServicesManagerPrivate.h"

#include <Mavix/Core/Dispatch.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Ostrel::WebServices {

namespace {

std::atomic<bool> g_initialized{false};

constexpr size_t kAuditLength = 32;

const QString kWrongCredentials = QStringLiteral("The e-mail address or password is incorrect.");
const QString kNotConfigured = QStringLiteral("The sign-in service is not configured.");
const QString kUnreachable = QStringLiteral("The sign-in service cannot be reached.");

QString UrlForLog(const QUrl& url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

QByteArray LoginJson(const HeldLogin& login)
{
    const QJsonObject object{{"token", login.token.token},
                             {"tokenSecret", login.token.tokenSecret},
                             {"userId", login.identity.userId},
                             {"email", login.identity.email},
                             {"loginName", login.identity.loginName},
                             {"firstName", login.identity.firstName},
                             {"lastName", login.identity.lastName},
                             {"expiresAt", static_cast<double>(login.expiresAt)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

bool ParseLoginJson(const QByteArray& text, HeldLogin& login)
{
    if (text.size() > kMaxAnswerBytes)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return false;
    const QJsonObject object = document.object();
    login.token.token = object.value(QLatin1String("token")).toString();
    login.token.tokenSecret = object.value(QLatin1String("tokenSecret")).toString();
    login.identity.userId = object.value(QLatin1String("userId")).toString();
    login.token.userId = login.identity.userId;
    login.identity.email = object.value(QLatin1String("email")).toString();
    login.identity.loginName = object.value(QLatin1String("loginName")).toString();
    login.identity.firstName = object.value(QLatin1String("firstName")).toString();
    login.identity.lastName = object.value(QLatin1String("lastName")).toString();
    login.expiresAt = static_cast<int64_t>(object.value(QLatin1String("expiresAt")).toDouble());
    return !login.token.token.isEmpty() && !login.token.tokenSecret.isEmpty() && !login.identity.userId.isEmpty();
}

int64_t Now()
{
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

IWebServicesObserver::~IWebServicesObserver() = default;

void WebServicesConfiguration::SetServer(int server)
{
    m_server = server;
}
void WebServicesConfiguration::SetConsumerKey(const std::wstring& key)
{
    m_consumerKey = key;
}
void WebServicesConfiguration::SetConsumerSecret(const std::wstring& secret)
{
    m_consumerSecret = secret;
}
void WebServicesConfiguration::SetProductLineCode(const std::wstring& code)
{
    m_productLineCode = code;
}
int WebServicesConfiguration::Server() const
{
    return m_server;
}
const std::wstring& WebServicesConfiguration::ConsumerKey() const
{
    return m_consumerKey;
}
const std::wstring& WebServicesConfiguration::ConsumerSecret() const
{
    return m_consumerSecret;
}
const std::wstring& WebServicesConfiguration::ProductLineCode() const
{
    return m_productLineCode;
}

// ---- private part ----

bool WebServicesManagerPrivate::RequestContext(Configuration& config, std::optional<HeldLogin>& held,
                                               QString& error) const
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!configuration) {
        error = QStringLiteral("the web services are not configured");
        return false;
    }
    config = *configuration;
    held = login;
    return true;
}

OAuthCredentials WebServicesManagerPrivate::Credentials(const Configuration& config,
                                                        const std::optional<HeldLogin>& held) const
{
    OAuthCredentials credentials{config.consumerKey, config.consumerSecret, {}, {}};
    if (held) {
        credentials.token = held->token.token;
        credentials.tokenSecret = held->token.tokenSecret;
    }
    return credentials;
}

int64_t WebServicesManagerPrivate::Timestamp() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return fixedTimestamp != 0 ? fixedTimestamp : Now();
}

QString WebServicesManagerPrivate::Nonce() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return fixedNonce.isEmpty() ? NewNonce() : fixedNonce;
}

QString WebServicesManagerPrivate::KeyStoreKey(const Configuration& config) const
{
    return config.productLineCode + QStringLiteral("/server") + QString::number(config.server);
}

void WebServicesManagerPrivate::NoteKeyStoreUnavailable(const QString& why)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (keyStoreUnavailable)
            return;
        keyStoreUnavailable = true;
    }
    OswsLog(Mavix::Core::eLogWarning, QStringLiteral("Key store unavailable; the sign-in will not be remembered."));
    OswsLog(Mavix::Core::eLogDebug, QStringLiteral("key store: ") + why);
}

void WebServicesManagerPrivate::StoreLogin(const Configuration& config, const HeldLogin& held)
{
    QString error;
    if (LoginStore(keyStoreTimeoutMs).Write(KeyStoreKey(config), LoginJson(held), error) != EKeyStoreResult::eStored)
        NoteKeyStoreUnavailable(error);
}

void WebServicesManagerPrivate::ForgetStoredLogin(const Configuration& config)
{
    QString error;
    if (LoginStore(keyStoreTimeoutMs).Remove(KeyStoreKey(config), error) == EKeyStoreResult::eUnavailable)
        NoteKeyStoreUnavailable(error);
}

std::optional<HeldLogin> WebServicesManagerPrivate::ReadStoredLogin(const Configuration& config)
{
    QString error;
    QByteArray text;
    const EKeyStoreResult result = LoginStore(keyStoreTimeoutMs).Read(KeyStoreKey(config), text, error);
    if (result == EKeyStoreResult::eUnavailable)
        NoteKeyStoreUnavailable(error);
    if (result != EKeyStoreResult::eStored)
        return std::nullopt;
    HeldLogin held;
    if (!ParseLoginJson(text, held)) {
        OswsLog(Mavix::Core::eLogWarning, QStringLiteral("The stored sign-in cannot be read; it is dropped."));
        ForgetStoredLogin(config);
        return std::nullopt;
    }
    return held;
}

void WebServicesManagerPrivate::Notify(const std::function<void(IWebServicesObserver2*)>& call)
{
    std::vector<IWebServicesObserver2*> current;
    {
        std::lock_guard<std::mutex> lock(mutex);
        current = observers;
    }
    for (IWebServicesObserver2* observer : current) {
        Mavix::Core::dispatchAsync(
            [this, observer, call]() {
                {
                    // Removed since the notification was posted: not called.
                    std::lock_guard<std::mutex> lock(mutex);
                    if (std::find(observers.begin(), observers.end(), observer) == observers.end())
                        return;
                }
                call(observer);
            },
            Mavix::Core::eQoSMain);
    }
}

int WebServicesManagerPrivate::CopyText(const QString& text, wchar_t* buffer, int capacity) const
{
    const std::wstring wide = text.toStdWString();
    const int length = static_cast<int>(wide.size());
    if (buffer && capacity > length) {
        std::copy(wide.begin(), wide.end(), buffer);
        buffer[length] = L'\0';
    }
    return length;
}

QString WebServicesManagerPrivate::IdentityText(QString Identity::*field) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return login ? login->identity.*field : QString();
}

wchar_t* WebServicesManagerPrivate::Sign(const QString& urlText, const QList<Parameter>& parameters, bool useQuery,
                                         int method, int mode, bool asUser, SigningCallback callback)
{
    Configuration config;
    std::optional<HeldLogin> held;
    QString error;
    if (!RequestContext(config, held, error))
        return nullptr;
    const QUrl url(urlText, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        OswsLog(Mavix::Core::eLogError, QStringLiteral("Cannot sign a request for a URL that is not absolute."));
        return nullptr;
    }
    QList<Parameter> all = parameters;
    if (useQuery) {
        // '+' is a space in a query; an escaped plus stays a plus.
        const QString query = url.query(QUrl::FullyEncoded).replace(QLatin1Char('+'), QStringLiteral("%20"));
        for (const auto& item : QUrlQuery(query).queryItems(QUrl::FullyDecoded))
            all.append({item.first, item.second});
    }
    if (!asUser)
        held.reset();
    const QString nonce = Nonce();
    const int64_t timestamp = Timestamp();

    WebServicesManager::SigningRecord record{timestamp, method, UrlForLog(url).toStdWString(), nonce.toStdWString(), 0};
    if (callback) {
        const std::wstring text = nonce.toStdWString();
        const int needed = callback(text.c_str(), nullptr, 0);
        if (needed > 0 && needed <= (1 << 20)) {
            std::vector<char> wrapped(static_cast<size_t>(needed));
            record.callbackResult = callback(text.c_str(), wrapped.data(), needed);
            // The wrapped bytes are not sent; only that the callback ran is kept.
            std::fill(wrapped.begin(), wrapped.end(), '\0');
        } else {
            record.callbackResult = needed > 0 ? -1 : needed;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        audit.push_back(record);
        while (audit.size() > kAuditLength)
            audit.pop_front();
    }
    if (callback && record.callbackResult <= 0) {
        OswsLog(Mavix::Core::eLogError, QStringLiteral("The signing callback failed for %1.").arg(UrlForLog(url)));
        return nullptr;
    }

    SignedRequest signedRequest;
    if (!SignOAuthRequest(MethodName(method), url, all, Credentials(config, held), timestamp, nonce, signedRequest,
                          error)) {
        OswsLog(Mavix::Core::eLogError, QStringLiteral("Cannot sign %1: %2").arg(UrlForLog(url), error));
        return nullptr;
    }
    QString result;
    switch (mode) {
    case ParseSignatureOnly: result = signedRequest.signature; break;
    case ParseUrlQuery:
        result = (url.hasQuery() ? QStringLiteral("&") : QStringLiteral("?")) + OAuthQueryText(signedRequest);
        break;
    case ParseAuthorizationHeader: result = AuthorizationHeader(signedRequest); break;
    default: OswsLog(Mavix::Core::eLogError, QStringLiteral("Unknown signing mode %1.").arg(mode)); return nullptr;
    }
    const std::wstring wide = result.toStdWString();
    wchar_t* text = new wchar_t[wide.size() + 1];
    std::copy(wide.begin(), wide.end(), text);
    text[wide.size()] = L'\0';
    return text;
}

// ---- public part ----

WebServicesManager::WebServicesManager() : d(std::make_unique<WebServicesManagerPrivate>()) {}

WebServicesManager::~WebServicesManager() = default;

WebServicesManager& WebServicesManager::GetInstance()
{
    static WebServicesManager instance;
    return instance;
}

bool WebServicesManager::IsInitialized()
{
    return g_initialized;
}

bool WebServicesManager::SetConfiguration(const WebServicesConfiguration& configuration)
{
    if (configuration.Server() < 0 || configuration.Server() > 2 || configuration.ConsumerKey().empty()
        || configuration.ConsumerSecret().empty() || configuration.ProductLineCode().empty())
        return false;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->configuration = WebServicesManagerPrivate::Configuration{
            configuration.Server(), QString::fromStdWString(configuration.ConsumerKey()),
            QString::fromStdWString(configuration.ConsumerSecret()),
            QString::fromStdWString(configuration.ProductLineCode())};
    }
    g_initialized = true;
    d->Notify([](IWebServicesObserver2* observer) { observer->OnConfigurationChanged(); });
    return true;
}

bool WebServicesManager::RestoreLogin()
{
    WebServicesManagerPrivate::Configuration config;
    std::optional<HeldLogin> held;
    QString error;
    if (!d->RequestContext(config, held, error))
        return false;
    std::optional<HeldLogin> stored = d->ReadStoredLogin(config);
    if (!stored)
        return true;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->login = stored;
    }
    if (stored->expiresAt <= Now())
        RefreshToken(false);
    return true;
}

bool WebServicesManager::IsLoggedIn() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->login.has_value();
}

bool WebServicesManager::IsLoginValid() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->login && d->login->expiresAt > Now();
}

bool WebServicesManager::RefreshToken(bool force)
{
    WebServicesManagerPrivate::Configuration config;
    std::optional<HeldLogin> held;
    QString error;
    if (!d->RequestContext(config, held, error) || !held)
        return false;
    if (!force && held->expiresAt > Now())
        return true;
    AccountServer server;
    if (!ReadAccountServer(config.server, server, error)) {
        OswsLog(Mavix::Core::eLogError, QStringLiteral("Cannot refresh the sign-in: ") + error);
        return false;
    }
    int timeoutMs = 0;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        timeoutMs = d->refreshTimeoutMs;
    }
    const AccountAnswer answer =
        AccountClient(server, timeoutMs)
            .Post(QStringLiteral("/oauth/refresh"), {}, d->Credentials(config, held), d->Timestamp(), d->Nonce());
    if (!answer.reached) {
        OswsLog(Mavix::Core::eLogError, QStringLiteral("Cannot refresh the sign-in: ") + answer.error);
        d->Notify([](IWebServicesObserver2* observer) { observer->OnNetworkError(0); });
        return false;
    }
    if (answer.status == 401) {
        OswsLog(Mavix::Core::eLogWarning, QStringLiteral("The account server refused the sign-in; it ends."));
        {
            std::lock_guard<std::mutex> lock(d->mutex);
            d->login.reset();
        }
        d->ForgetStoredLogin(config);
        d->Notify([](IWebServicesObserver2* observer) { observer->OnLogoutRequested(); });
        return false;
    }
    TokenAnswer token;
    if (!answer.error.isEmpty())
        error = answer.error;
    if (!answer.error.isEmpty() || answer.status != 200 || !ParseTokenAnswer(answer.body, token, error)) {
        if (answer.status >= 500) {
            const int status = answer.status;
            d->Notify([status](IWebServicesObserver2* observer) { observer->OnServerUnavailable(status); });
        }
        OswsLog(Mavix::Core::eLogError,
                QStringLiteral("The sign-in was not refreshed: HTTP %1 %2").arg(answer.status).arg(error));
        return false;
    }
    HeldLogin renewed = *held;
    renewed.token = token;
    renewed.expiresAt = Now() + token.expiresIn;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->login = renewed;
    }
    d->StoreLogin(config, renewed);
    d->Notify([](IWebServicesObserver2* observer) { observer->OnTokenRefreshed(); });
    return true;
}

bool WebServicesManager::Logout()
{
    WebServicesManagerPrivate::Configuration config;
    std::optional<HeldLogin> held;
    QString error;
    if (!d->RequestContext(config, held, error) || !held)
        return true;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->login.reset();
    }
    d->ForgetStoredLogin(config);
    AccountServer server;
    if (ReadAccountServer(config.server, server, error)) {
        int timeoutMs = 0;
        {
            std::lock_guard<std::mutex> lock(d->mutex);
            timeoutMs = d->requestTimeoutMs;
        }
        const OAuthCredentials credentials = d->Credentials(config, held);
        const int64_t timestamp = d->Timestamp();
        const QString nonce = d->Nonce();
        Mavix::Core::dispatchAsync(
            [server, timeoutMs, credentials, timestamp, nonce]() {
                const AccountAnswer answer =
                    AccountClient(server, timeoutMs)
                        .Post(QStringLiteral("/oauth/revoke"), {}, credentials, timestamp, nonce);
                if (!answer.reached || answer.status != 200)
                    OswsLog(Mavix::Core::eLogInfo,
                            QStringLiteral("The token was not revoked on the server (%1).")
                                .arg(answer.reached ? QString::number(answer.status) : answer.error));
            },
            Mavix::Core::eQoSUserInitiated);
    }
    return true;
}

void WebServicesManager::InvalidateCache(int cacheType)
{
    d->Notify([cacheType](IWebServicesObserver2* observer) { observer->OnCacheInvalidated(cacheType); });
}

void WebServicesManager::AddObserver(IWebServicesObserver2* observer)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (observer && std::find(d->observers.begin(), d->observers.end(), observer) == d->observers.end())
        d->observers.push_back(observer);
}

void WebServicesManager::RemoveObserver(IWebServicesObserver2* observer)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->observers.erase(std::remove(d->observers.begin(), d->observers.end(), observer), d->observers.end());
}

int WebServicesManager::GetUserId(wchar_t* buffer, int capacity) const
{
    return d->CopyText(d->IdentityText(&Identity::userId), buffer, capacity);
}
int WebServicesManager::GetUserEmail(wchar_t* buffer, int capacity) const
{
    return d->CopyText(d->IdentityText(&Identity::email), buffer, capacity);
}
int WebServicesManager::GetLoginUserName(wchar_t* buffer, int capacity) const
{
    return d->CopyText(d->IdentityText(&Identity::loginName), buffer, capacity);
}
int WebServicesManager::GetUserFirstName(wchar_t* buffer, int capacity) const
{
    return d->CopyText(d->IdentityText(&Identity::firstName), buffer, capacity);
}
int WebServicesManager::GetUserLastName(wchar_t* buffer, int capacity) const
{
    return d->CopyText(d->IdentityText(&Identity::lastName), buffer, capacity);
}

wchar_t* WebServicesManager::SignRequest(const wchar_t* url, const RequestParam* params, int count, HttpMethod method,
                                         ParsingMode mode, const wchar_t*, const wchar_t*, SigningCallback callback)
{
    if (!url || count < 0 || (count > 0 && !params))
        return nullptr;
    QList<Parameter> parameters;
    for (int i = 0; i < count; ++i) {
        const RequestParam& param = params[i];
        if (!param.name || param.nameLength < 0 || (param.value && param.valueLength < 0))
            return nullptr;
        const QByteArray name(param.name, param.nameLength);
        const QByteArray value = param.value ? QByteArray(param.value, param.valueLength) : QByteArray();
        parameters.append({QString::fromUtf8(QByteArray::fromPercentEncoding(name)),
                           QString::fromUtf8(QByteArray::fromPercentEncoding(value))});
    }
    return d->Sign(QString::fromWCharArray(url), parameters, count == 0, method, mode, true, callback);
}

wchar_t* WebServicesManager::SignUrlForBrowser(const wchar_t* url, bool asUser, SigningCallback callback)
{
    if (!url)
        return nullptr;
    const QString urlText = QString::fromWCharArray(url);
    wchar_t* query = d->Sign(urlText, {}, true, HttpGet, ParseUrlQuery, asUser, callback);
    if (!query)
        return nullptr;
    const std::wstring whole = urlText.toStdWString() + query;
    FreeString(query);
    wchar_t* text = new wchar_t[whole.size() + 1];
    std::copy(whole.begin(), whole.end(), text);
    text[whole.size()] = L'\0';
    return text;
}

void WebServicesManager::FreeString(wchar_t* text)
{
    delete[] text;
}

bool WebServicesManager::LoginWithPassword(const std::wstring& email, const std::wstring& password,
                                           std::wstring& errorText)
{
    WebServicesManagerPrivate::Configuration config;
    std::optional<HeldLogin> held;
    QString error;
    if (!d->RequestContext(config, held, error)) {
        errorText = kNotConfigured.toStdWString();
        return false;
    }
    AccountServer server;
    if (!ReadAccountServer(config.server, server, error)) {
        OswsLog(Mavix::Core::eLogError, QStringLiteral("Cannot sign in: ") + error);
        errorText = kNotConfigured.toStdWString();
        return false;
    }
    int timeoutMs = 0;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        timeoutMs = d->requestTimeoutMs;
    }
    const AccountClient client(server, timeoutMs);
    const QList<Parameter> form{{QStringLiteral("x_auth_mode"), QStringLiteral("client_auth")},
                                {QStringLiteral("x_auth_username"), QString::fromStdWString(email)},
                                {QStringLiteral("x_auth_password"), QString::fromStdWString(password)}};
    const AccountAnswer answer = client.Post(QStringLiteral("/oauth/access_token"), form,
                                             d->Credentials(config, std::nullopt), d->Timestamp(), d->Nonce());
    if (!answer.reached) {
        OswsLog(Mavix::Core::eLogError, QStringLiteral("Cannot sign in: ") + answer.error);
        d->Notify([](IWebServicesObserver2* observer) { observer->OnNetworkError(0); });
        errorText = kUnreachable.toStdWString();
        return false;
    }
    if (answer.status == 401) {
        errorText = kWrongCredentials.toStdWString();
        return false;
    }
    TokenAnswer token;
    if (!answer.error.isEmpty() || answer.status != 200 || !ParseTokenAnswer(answer.body, token, error)) {
        const QString reason = !answer.error.isEmpty() ? answer.error
                               : answer.status != 200 ? QStringLiteral("the server answered HTTP %1").arg(answer.status)
                                                      : error;
        OswsLog(Mavix::Core::eLogError, QStringLiteral("Cannot sign in: ") + reason);
        errorText =
            (QStringLiteral("The sign-in service gave an answer that cannot be used: ") + reason + '.').toStdWString();
        return false;
    }
    HeldLogin fresh;
    fresh.token = token;
    fresh.expiresAt = Now() + token.expiresIn;
    const AccountAnswer identityAnswer =
        client.Get(QStringLiteral("/oauth/userinfo"), d->Credentials(config, fresh), d->Timestamp(), d->Nonce());
    QString reason;
    if (!identityAnswer.reached || !identityAnswer.error.isEmpty())
        reason = identityAnswer.error;
    else if (identityAnswer.status != 200)
        reason = QStringLiteral("the identity request answered HTTP %1").arg(identityAnswer.status);
    else if (!ParseIdentity(identityAnswer.body, fresh.identity, reason))
        ;
    else if (fresh.identity.userId != token.userId)
        reason = QStringLiteral("the identity belongs to another user than the token");
    if (!reason.isEmpty()) {
        OswsLog(Mavix::Core::eLogError, QStringLiteral("Cannot sign in: ") + reason);
        errorText =
            (QStringLiteral("The sign-in service gave an answer that cannot be used: ") + reason + '.').toStdWString();
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->login = fresh;
    }
    d->StoreLogin(config, fresh);
    OswsLog(Mavix::Core::eLogInfo, QStringLiteral("Signed in at %1.").arg(UrlForLog(server.base)));
    return true;
}

std::vector<WebServicesManager::SigningRecord> WebServicesManager::SigningAudit() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return std::vector<SigningRecord>(d->audit.begin(), d->audit.end());
}

void WebServicesManager::SetClockAndNonceForTesting(int64_t timestamp, const std::wstring& nonce)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->fixedTimestamp = timestamp;
    d->fixedNonce = QString::fromStdWString(nonce);
}

void WebServicesManager::SetTimeoutsForTesting(int requestMs, int refreshMs, int keyStoreMs)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->requestTimeoutMs = requestMs;
    d->refreshTimeoutMs = refreshMs;
    d->keyStoreTimeoutMs = keyStoreMs;
}

void WebServicesManager::ResetForTesting()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->configuration.reset();
    d->login.reset();
    d->audit.clear();
    d->keyStoreUnavailable = false;
    g_initialized = false;
}

} // namespace Ostrel::WebServices
