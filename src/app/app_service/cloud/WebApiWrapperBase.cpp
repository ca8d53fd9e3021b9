#include "WebApiWrapperBase.h"

#include "NetworkHelper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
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

QNetworkAccessManager& WebApiWrapperBase::GetNetworkManager()
{
    return *m_networkManager;
}

bool WebApiWrapperBase::WaitForFinished(QNetworkReply* reply, bool ignoreAbort)
{
    QElapsedTimer timer;
    timer.start();
    QMutexLocker lock(&m_requestMutex);
    const bool succeeded = NetworkHelper::WaitForFinished(reply);
    bool result = succeeded;
    if (!ignoreAbort && m_aborted.exchange(false)) {
        if (reply)
            reply->abort();
        result = false;
    }
    m_lastRequestElapsed = timer.elapsed();
    return result;
}

} // namespace Kvl::Services
