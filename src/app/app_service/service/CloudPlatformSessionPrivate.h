#pragma once

#include "CloudPlatformSession.h"

#include <QList>
#include <QNetworkDiskCache>
#include <QReadWriteLock>
#include <QUuid>

#include <atomic>
#include <functional>
#include <mutex>

class QNetworkAccessManager;

namespace Kvl::Services {

// The deployment's platform_services.ini: KVL_PLATFORM_SERVICES_INI, else beside the program.
QString ServicesIniPath();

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
