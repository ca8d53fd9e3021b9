#pragma once

#include "IFileLoader.h"

#include <app_service/service/reporting/AppServiceLog.h>

#include <QMutex>
#include <QQueue>
#include <QThread>

#include <exception>
#include <functional>

namespace Kvl::Services {

// Runs one load on a loader thread. An exception must neither leave the thread
// (that would end the process) nor leave the caller waiting: it is logged and
// ends the load as eLoadFailed. `what` names the load in the log line.
template<class Body>
void RunGuardedLoad(IFileLoader& loader, const QString& what, Body&& body)
{
    QString reason;
    try {
        body();
        return;
    } catch (const std::exception& error) {
        reason = QString::fromLocal8Bit(error.what());
    } catch (...) {
        reason = QStringLiteral("an unknown exception");
    }
    // The capture loader has no name of its own.
    const QString name = loader.GetLoaderName().isEmpty() ? loader.GetDescription() : loader.GetLoaderName();
    AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Loader '%1' failed on %2: %3").arg(name, what, reason));
    emit loader.LoadCompleted(IFileLoader::eLoadFailed, {});
}

// The thread a loader runs its loads on. Requests are queued, so a request made
// while another load runs is loaded after it instead of replacing it; the
// thread runs until the queue is empty. Loaders own one each: a loader cannot
// derive from QThread itself, since its interface is a QObject already.
template<class Request>
class LoaderThread : public QThread {
public:
    explicit LoaderThread(std::function<void(const Request&)> body) : m_body(std::move(body)) {}

    ~LoaderThread() override { Stop(); }

    // Drops the requests not yet started and waits for the running one.
    void Stop()
    {
        {
            QMutexLocker lock(&m_mutex);
            m_pending.clear();
        }
        wait();
    }

    void Enqueue(const Request& request)
    {
        QMutexLocker lock(&m_mutex);
        m_pending.enqueue(request);
        if (m_running)
            return;
        m_running = true;
        lock.unlock();
        // The last run may still be between its final check and its return.
        wait();
        start(QThread::InheritPriority);
    }

protected:
    void run() override
    {
        for (;;) {
            Request request;
            {
                QMutexLocker lock(&m_mutex);
                if (m_pending.isEmpty()) {
                    m_running = false;
                    return;
                }
                request = m_pending.dequeue();
            }
            m_body(request);
        }
    }

private:
    std::function<void(const Request&)> m_body;
    QMutex m_mutex;
    QQueue<Request> m_pending;
    bool m_running = false;
};

} // namespace Kvl::Services
