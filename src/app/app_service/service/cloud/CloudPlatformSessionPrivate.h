#pragma once

#include "CloudPlatformSession.h"

#include <QList>
#include <QNetworkDiskCache>
#include <QPointer>
#include <QReadWriteLock>
#include <QTimer>
#include <QUuid>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QNetworkAccessManager;

namespace Kvl::Services {

// The deployment's platform_services.ini: KVL_PLATFORM_SERVICES_INI, else beside the program.
QString ServicesIniPath();

// One asked sign-in on the GUI thread: who waits for its end, its step's
// time limit, and the watchers of its worker steps (its children).
class SignInRun : public QObject {
public:
    struct SAsker {
        bool hasContext = false;
        QPointer<QObject> context;
        CloudPlatformSession::SignInAnswer answer;
    };
    explicit SignInRun(bool interactive) : interactive(interactive) { limit.setSingleShot(true); }
    void Join(QObject* context, CloudPlatformSession::SignInAnswer answer)
    {
        askers.push_back({context != nullptr, context, std::move(answer)});
    }

    bool interactive = false;
    // Past the silent restore: a later interactive ask can no longer open the window.
    bool pastRestore = false;
    std::vector<SAsker> askers;
    QTimer limit;
    // Set when the run was given up: a storage login its worker still completes is closed again.
    std::shared_ptr<std::atomic<bool>> abandoned = std::make_shared<std::atomic<bool>>(false);
};

class CloudPlatformSessionPrivate {
public:
    // The sign-in state lock: without an application object it fails at once;
    // on the application object's thread it only tries; elsewhere it waits.
    class LoginStatusAccessLock {
    public:
        virtual ~LoginStatusAccessLock() = default;
        bool LockForWrite();
        bool LockForRead();
        void Unlock();

    private:
        QReadWriteLock m_lock;
    };

    CloudPlatformSessionPrivate();
    ~CloudPlatformSessionPrivate();

    // The storage library's server index of the current server type.
    int StorageServerIndex() const;
    // The storage login's handle, under its own small lock, so that a sign-out
    // never closes it while another thread makes an end point with it.
    long long StorageSession() const;
    void ReplaceStorageSession(long long handle);
    // A new storage login signed for the web services' user, in place of the last.
    void OpenStorageSession();

    LoginStatusAccessLock accessLock;
    QNetworkAccessManager* networkAccessManager = nullptr;
    QNetworkDiskCache diskCache;
    std::atomic<long long> storageSession{-1};
    std::atomic<int32_t> serverType{0};
    std::function<bool()> connectionCheck;
    QList<QUuid> canceledUploads;
    QReadWriteLock canceledUploadsLock;
    std::atomic<bool> loggedIn{false};
    std::atomic<bool> installerListRefused{false};
    // The asked sign-in under way, and how deep the GUI thread waits in Login.
    QPointer<SignInRun> signInRun;
    int waitingLogins = 0;
    int signInStepTimeoutMs = 0;
    mutable std::mutex storageSessionMutex;
};

// One storage end point for the length of one operation.
class TesslyCloudStorageEndPoint {
public:
    TesslyCloudStorageEndPoint(long long session, int serverIndex, const char* service);
    virtual ~TesslyCloudStorageEndPoint();
    long long Handle() const { return m_handle; }
    bool IsValid() const { return m_handle >= 0; }

private:
    long long m_handle = -1;
};

} // namespace Kvl::Services
