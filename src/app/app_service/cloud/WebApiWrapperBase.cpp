#include "WebApiWrapperBase.h"

#include "NetworkHelper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace Kvl::Services {

WebApiWrapperBase::WebApiWrapperBase() : m_networkManager(new QNetworkAccessManager())
{
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &WebApiWrapperBase::Abort);
}

WebApiWrapperBase::~WebApiWrapperBase()
{
    m_aborted = true;
    emit AbortOperation();
    // Waits for a wait that runs on another thread.
    {
        QMutexLocker lock(&m_requestMutex);
    }
    m_networkManager->deleteLater();
}

int WebApiWrapperBase::LastRequestElapsed()
{
    return static_cast<int>(m_lastRequestElapsed.load());
}

void WebApiWrapperBase::Abort()
{
    m_aborted = true;
    emit AbortOperation();
}

void WebApiWrapperBase::Cancel()
{
    m_cancelled = true;
    QMutexLocker lock(&m_waitingMutex);
    // Queued to the reply's own thread, where its wait delivers it; dropped
    // with the reply when that goes first.
    if (QNetworkReply* reply = m_waiting.data())
        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
}

bool WebApiWrapperBase::IsCancelled() const
{
    return m_cancelled.load();
}

QNetworkAccessManager& WebApiWrapperBase::GetNetworkManager()
{
    return *m_networkManager;
}

bool WebApiWrapperBase::WaitForFinished(QNetworkReply* reply, bool ignoreAbort)
{
    QElapsedTimer timer;
    timer.start();
    QMutexLocker lock(&m_requestMutex);
    {
        QMutexLocker waiting(&m_waitingMutex);
        m_waiting = reply;
    }
    // A request made after the cancel is not waited for.
    if (m_cancelled && reply != nullptr)
        reply->abort();
    const bool succeeded = NetworkHelper::WaitForFinished(reply);
    {
        QMutexLocker waiting(&m_waitingMutex);
        m_waiting = nullptr;
    }
    bool result = succeeded && !m_cancelled;
    if (!ignoreAbort && m_aborted.exchange(false)) {
        if (reply)
            reply->abort();
        result = false;
    }
    m_lastRequestElapsed = timer.elapsed();
    return result;
}

} // namespace Kvl::Services
