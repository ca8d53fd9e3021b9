#pragma once

// The base of the cloud's HTTP clients: one network manager per client, one
// wait at a time, an abort that the next abortable wait honours, a cancel
// that ends the running request and every later one, and the duration of the
// last wait for pollers to pace themselves by.
#include "kvl_app_service_export.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>

#include <atomic>
#include <cstdint>

class QNetworkAccessManager;
class QNetworkReply;

namespace Kvl::Services {

class KVL_APP_SERVICE_EXPORT WebApiWrapperBase : public QObject {
    Q_OBJECT
public:
    ~WebApiWrapperBase() override;

    // Milliseconds of the last wait, the wait for another thread's wait included; 0 before the first.
    virtual int LastRequestElapsed();

    // Any thread. Ends the running request at once (its reply is aborted on
    // the thread that waits for it) and fails every later request of this
    // client: for a user who stops what the client is doing. Not undone.
    void Cancel();
    bool IsCancelled() const;

public slots:
    // Any thread. The running wait ends as the reply does; the next abortable
    // wait then aborts its reply and fails, once. Also called when the
    // application is about to quit.
    virtual void Abort();

signals:
    void AbortOperation();

protected:
    WebApiWrapperBase();

    QNetworkAccessManager& GetNetworkManager();
    // Waits for a reply of this client; true when it ended without a network
    // error and no abort applied. With `ignoreAbort` a pending abort is left
    // for the next wait.
    virtual bool WaitForFinished(QNetworkReply* reply, bool ignoreAbort);

private:
    QNetworkAccessManager* m_networkManager;
    QRecursiveMutex m_requestMutex;
    std::atomic<bool> m_aborted{false};
    std::atomic<bool> m_cancelled{false};
    QMutex m_waitingMutex;
    QPointer<QNetworkReply> m_waiting; // the reply a wait is on, under m_waitingMutex
    std::atomic<int64_t> m_lastRequestElapsed{0};
};

} // namespace Kvl::Services
