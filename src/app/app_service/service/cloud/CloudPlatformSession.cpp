#include "CloudPlatformSession.h"

#include "CloudPlatformSessionPrivate.h"
#include "CloudService.h"

#include <Kvl/Platform/Connectivity.h>
#include <Ostrel/WebServices/IWebServicesObserver.h>
#include <Ostrel/WebServices/WebServicesManager.h>
#include <Ostrel/WebServicesUI/WebServicesUIManager.h>
#include <QtConcurrent/QtConcurrentRun>
#include <Tessly/TesslyCloud.h>
#include <app_service/cloud/NetworkHelper.h>
#include <app_service/cloud/SigningCallback.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/reporting/AnalyticsLog.h>
#include <app_service/service/reporting/AppServiceLog.h>
#include <app_service/service/tasks/ITaskManager.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>

#include <atomic>
#include <vector>

namespace Kvl::Services {

using Ostrel::WebServices::WebServicesManager;
using Ostrel::WebServicesUI::WebServicesUIManager;

namespace {

// The process-wide "the connection was lost" flag of the state test.
std::atomic<bool> g_connectionLost{false};

// The consumer values of a server come with the deployment, never from the program.
bool ReadConsumerValues(int server, std::wstring& key, std::wstring& secret)
{
    const QString path = ServicesIniPath();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("webservices"));
    key = ini.value(QStringLiteral("consumerKey%1").arg(server)).toString().toStdWString();
    secret = ini.value(QStringLiteral("consumerSecret%1").arg(server)).toString().toStdWString();
    return !key.empty() && !secret.empty();
}

// The web-services server of each server type.
int WebServicesServer(int32_t type)
{
    return type == 1 || type == 2 ? type : 0;
}

Ostrel::WebServices::HttpMethod MethodNumber(const char* method)
{
    const QByteArray text(method ? method : "");
    if (text == "POST")
        return Ostrel::WebServices::HttpPost;
    if (text == "PUT")
        return Ostrel::WebServices::HttpPut;
    if (text == "DELETE")
        return Ostrel::WebServices::HttpDelete;
    return Ostrel::WebServices::HttpGet;
}

// The storage library's signer: the URL signed for the signed-in user, handed back.
int StorageLoginSigner(const char* url, const char* method, void* context, TesslyCloud_HandBackFn handBack)
{
    const QString urlText = QString::fromUtf8(url ? url : "");
    const std::wstring wide = urlText.toStdWString();
    wchar_t* query = WebServicesManager::GetInstance().SignRequest(wide.c_str(), nullptr, 0, MethodNumber(method),
                                                                   Ostrel::WebServices::ParseUrlQuery, nullptr, nullptr,
                                                                   &SigningCallback);
    QString signedUrl = urlText;
    if (query) {
        const QString appended = QString::fromWCharArray(query);
        signedUrl += appended.startsWith(QLatin1Char('?')) || appended.startsWith(QLatin1Char('&'))
                         ? appended
                         : QLatin1Char('?') + appended;
        WebServicesManager::FreeString(query);
    }
    if (handBack)
        handBack(signedUrl.toUtf8().constData(), context);
    return query ? 1 : -1;
}

// Answers the library's notifications by position: the first signs in
// silently, the second signs out, the sixth allows the library's window.
class WebServicesObserver : public Ostrel::WebServices::IWebServicesObserver2 {
public:
    // A sign-in of the session's own is completed by the session; another completes here.
    void OnLoginChanged() override
    {
        CloudPlatformSession& session = CloudService::GetInstance().CloudSession();
        if (!session.IsSignInRunning())
            (void)session.AskSignIn(false, nullptr, {});
    }
    void OnLogoutRequested() override { CloudService::GetInstance().CloudSession().Logout(); }
    void OnTokenRefreshed() override {}
    void OnUserProfileChanged() override {}
    void OnServerUnavailable(int) override {}
    bool OnAllowInteractiveLogin() override { return true; }
    void OnConfigurationChanged() override {}
    void OnLoginWindowShown() override {}
    void OnLoginWindowClosed(bool) override {}
    void OnCacheInvalidated(int) override {}
    void OnNetworkError(int) override {}
};

using IdentityGetter = int (WebServicesManager::*)(wchar_t*, int) const;

QString Identity(IdentityGetter getter)
{
    const WebServicesManager& manager = WebServicesManager::GetInstance();
    const int length = (manager.*getter)(nullptr, 0);
    if (length <= 0)
        return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    (manager.*getter)(buffer.data(), length + 1);
    return QString::fromWCharArray(buffer.data());
}

} // namespace

QString ServicesIniPath()
{
    const QString fromEnvironment = qEnvironmentVariable("KVL_PLATFORM_SERVICES_INI");
    if (!fromEnvironment.isEmpty() || !QCoreApplication::instance())
        return fromEnvironment;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("platform_services.ini"));
}

bool CloudPlatformSessionPrivate::LoginStatusAccessLock::LockForWrite()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    if (QThread::currentThread() == application->thread())
        return m_lock.tryLockForWrite();
    m_lock.lockForWrite();
    return true;
}

bool CloudPlatformSessionPrivate::LoginStatusAccessLock::LockForRead()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    if (QThread::currentThread() == application->thread())
        return m_lock.tryLockForRead();
    m_lock.lockForRead();
    return true;
}

void CloudPlatformSessionPrivate::LoginStatusAccessLock::Unlock()
{
    m_lock.unlock();
}

CloudPlatformSessionPrivate::CloudPlatformSessionPrivate()
    : networkAccessManager(new QNetworkAccessManager()), connectionCheck(&Kvl::Platform::IsInternetConnected)
{}

CloudPlatformSessionPrivate::~CloudPlatformSessionPrivate()
{
    networkAccessManager->deleteLater();
}

int CloudPlatformSessionPrivate::StorageServerIndex() const
{
    switch (serverType.load()) {
    case 1: return 2;
    case 2: return 0;
    default: return 3;
    }
}

long long CloudPlatformSessionPrivate::StorageSession() const
{
    return storageSession.load();
}

void CloudPlatformSessionPrivate::ReplaceStorageSession(long long handle)
{
    std::lock_guard<std::mutex> lock(storageSessionMutex);
    const long long previous = storageSession.exchange(handle);
    if (previous >= 0)
        TesslyCloud_Auth_closeSession(previous);
}

void CloudPlatformSessionPrivate::OpenStorageSession()
{
    const QByteArray authAddress = TesslyCloud_Auth_getServerAddress(StorageServerIndex());
    ReplaceStorageSession(TesslyCloud_Auth_openExternalSession(&StorageLoginSigner, authAddress.constData()));
}

CloudPlatformSession::CloudPlatformSession() : QObject(nullptr), d(std::make_unique<CloudPlatformSessionPrivate>()) {}

CloudPlatformSession::~CloudPlatformSession()
{
    d->ReplaceStorageSession(-1);
}

bool CloudPlatformSession::Initialize()
{
    d->diskCache.setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    d->networkAccessManager->setCache(&d->diskCache);
    // The manager must not delete the cache it is handed: the private part owns it.
    d->diskCache.setParent(nullptr);
    if (!WebServicesUIManager::Initialize())
        return false;
    const int server = WebServicesServer(d->serverType);
    std::wstring key, secret;
    if (!ReadConsumerValues(server, key, secret)) {
        AppServiceLog(Mavix::Core::eLogInfo,
                      QStringLiteral("No consumer key and secret for server %1 in platform_services.ini.").arg(server));
        return false;
    }
    Ostrel::WebServices::WebServicesConfiguration configuration;
    configuration.SetServer(server);
    configuration.SetConsumerKey(key);
    configuration.SetConsumerSecret(secret);
    configuration.SetProductLineCode(L"OstrelKelvra");
    if (!WebServicesManager::GetInstance().SetConfiguration(configuration)
        || !WebServicesManager::GetInstance().RestoreLogin())
        return false;
    static WebServicesObserver* observer = nullptr;
    if (!observer) {
        observer = new WebServicesObserver();
        WebServicesManager::GetInstance().AddObserver(observer);
    }
    return true;
}

void CloudPlatformSession::Uninitialize()
{
    d->ReplaceStorageSession(-1);
}

CloudPlatformSession::ServerType CloudPlatformSession::Server() const
{
    return static_cast<ServerType>(d->serverType.load());
}

void CloudPlatformSession::Server(ServerType type)
{
    d->serverType = type >= 0 && type <= 2 ? type : 0;
}

bool CloudPlatformSession::IsInternetConnectionAvailable() const
{
    return d->connectionCheck();
}

bool CloudPlatformSession::SignIn(QObject* sender, bool interactive)
{
    if (!IsInternetConnectionAvailable()) {
        emit SignInFailed();
        return false;
    }
    if (IsLoggedIn())
        return true;
    const bool mayShowWindow = interactive || (sender && sender->isWidgetType());
    if (!Login(mayShowWindow))
        return false;
    // The jobs of the account that signed in are brought up to date.
    ApplicationService::GetInstance().GetTaskManager().RequestSyncStates();
    AnalyticsLog::LoggedIn(GetUserId().toStdWString());
    return true;
}

// A widget's request may open the sign-in window; nothing waits for it.
void CloudPlatformSession::OnSignIn()
{
    const QObject* asker = sender();
    (void)AskSignIn(asker && asker->isWidgetType(), nullptr, {});
}

void CloudPlatformSession::OnSignOut()
{
    Logout();
}

bool CloudPlatformSession::Login(bool interactive)
{
    if (IsLoggedIn())
        return true;
    // The window's own notification must not start a second sign-in meanwhile.
    struct SWaiting {
        explicit SWaiting(int& depth, bool counted) : depth(depth), counted(counted) { depth += counted ? 1 : 0; }
        ~SWaiting() { depth -= counted ? 1 : 0; }
        int& depth;
        bool counted;
    } waiting(d->waitingLogins,
              QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread());
    WebServicesManager& manager = WebServicesManager::GetInstance();
    manager.RestoreLogin();
    // The window is shown before the lock is taken, so that no worker waits for the user.
    if (!manager.IsLoggedIn() && interactive && !WebServicesUIManager::GetInstance().IsLoginInProgress())
        WebServicesUIManager::GetInstance().Login();
    if (!manager.IsLoggedIn())
        return false;
    if (!d->accessLock.LockForWrite())
        return false;
    d->OpenStorageSession();
    if (d->StorageSession() < 0 && !interactive)
        AppServiceLog(Mavix::Core::eLogWarning, QStringLiteral("Failed to restore existing login session."));

    QFutureWatcher<bool> watcher;
    QEventLoop loop;
    connect(&watcher, &QFutureWatcher<bool>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(this, &CloudPlatformSession::PostLoginWorker));
    if (!watcher.isFinished())
        loop.exec();
    const bool result = watcher.result();
    d->accessLock.Unlock();
    if (!result) {
        AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Error when signing in: "));
        return false;
    }
    d->loggedIn = true;
    emit LoggedIn();
    return true;
}

bool CloudPlatformSession::PostLoginWorker()
{
    WebServicesManager& manager = WebServicesManager::GetInstance();
    if (!manager.IsLoggedIn() || d->StorageSession() < 0)
        return false;
    manager.InvalidateCache(1);
    if (TesslyCloud_Auth_completeLogin(d->StorageSession(), 0, nullptr) < 0) {
        manager.Logout();
        return false;
    }
    return true;
}

bool CloudPlatformSession::Logout()
{
    // The lock first: a sign-in under way is not signed out, and says so.
    if (!d->accessLock.LockForWrite())
        return false;
    const bool anyone = d->StorageSession() >= 0 || WebServicesManager::GetInstance().IsLoggedIn();
    if (!anyone) {
        d->accessLock.Unlock();
        const bool wasAnnounced = d->loggedIn.exchange(false);
        if (wasAnnounced)
            emit LoggedOut();
        return true;
    }
    d->ReplaceStorageSession(-1);
    AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Lock for logout."));
    const bool signedOut = WebServicesUIManager::GetInstance().Logout();
    d->accessLock.Unlock();
    AppServiceLog(Mavix::Core::eLogDebug, QStringLiteral("Unlock for logout."));
    if (signedOut) {
        d->loggedIn = false;
        emit LoggedOut();
    }
    return signedOut;
}

bool CloudPlatformSession::IsLoggedIn()
{
    if (!QCoreApplication::instance() || !d->accessLock.LockForRead())
        return false;
    bool state = false;
    if (!d->connectionCheck()) {
        g_connectionLost = true;
    } else {
        WebServicesManager& manager = WebServicesManager::GetInstance();
        if (g_connectionLost.exchange(false))
            manager.RefreshToken(false);
        state = WebServicesManager::IsInitialized() && manager.IsLoginValid()
                && TesslyCloud_Auth_isUserLoggedIn(d->StorageSession()) == 1;
    }
    const bool changed = d->loggedIn.exchange(state) != state;
    d->accessLock.Unlock();
    // Announced outside the lock: a receiver may sign in again at once.
    if (changed)
        Announce(state);
    return state;
}

void CloudPlatformSession::Announce(bool loggedIn)
{
    if (loggedIn)
        emit LoggedIn();
    else
        emit LoggedOut();
}

bool CloudPlatformSession::ValidateSslForLogin(QList<QSslError>& errors)
{
    const QUrl url(QString::fromUtf8(TesslyCloud_Auth_getServerAddress(d->StorageServerIndex())));
    return NetworkHelper::ValidateSslConnection(url, errors, 5000);
}

const QString CloudPlatformSession::GetUserId() const
{
    return Identity(&WebServicesManager::GetUserId);
}

const QString CloudPlatformSession::GetUserEmail() const
{
    return Identity(&WebServicesManager::GetUserEmail);
}

const QString CloudPlatformSession::GetLoginUserName() const
{
    return Identity(&WebServicesManager::GetLoginUserName);
}

const QString CloudPlatformSession::GetUserFirstName() const
{
    return Identity(&WebServicesManager::GetUserFirstName);
}

const QString CloudPlatformSession::GetUserLastName() const
{
    return Identity(&WebServicesManager::GetUserLastName);
}

void CloudPlatformSession::RegisterSignInAndOutNotifications(bool connectThem, QObject* receiver,
                                                             const char* signedInMember, const char* signedOutMember)
{
    if (!receiver)
        return;
    if (signedInMember) {
        if (connectThem)
            connect(this, SIGNAL(LoggedIn()), receiver, signedInMember);
        else
            disconnect(this, SIGNAL(LoggedIn()), receiver, signedInMember);
    }
    if (signedOutMember) {
        if (connectThem)
            connect(this, SIGNAL(LoggedOut()), receiver, signedOutMember);
        else
            disconnect(this, SIGNAL(LoggedOut()), receiver, signedOutMember);
    }
}

const QUrl CloudPlatformSession::SignUrlForBrowser(const QString& url, bool flag)
{
    const std::wstring wide = url.toStdWString();
    wchar_t* text = WebServicesManager::GetInstance().SignUrlForBrowser(wide.c_str(), flag, &SigningCallback);
    if (!text)
        return QUrl();
    const QUrl result = QUrl::fromEncoded(QString::fromWCharArray(text).toUtf8());
    WebServicesManager::FreeString(text);
    return result;
}

QString CloudPlatformSession::GetStorageApiVersion() const
{
    return QStringLiteral("v1");
}

QString CloudPlatformSession::StorageHost() const
{
    return QUrl(GetStorageServerAddr()).host();
}

QString CloudPlatformSession::GetStorageServerAddr() const
{
    return QString::fromUtf8(TesslyCloud_Storage_getServerAddress(d->StorageServerIndex()));
}

} // namespace Kvl::Services
