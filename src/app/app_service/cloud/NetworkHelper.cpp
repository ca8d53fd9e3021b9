#include "NetworkHelper.h"

#include "SigningCallback.h"

#include <Mavix/Core/ILogger.h>
#include <Mavix/Core/Kernel.h>
#include <Ostrel/WebServices/WebServicesManager.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslSocket>
#include <QTimer>

#include <atomic>

namespace Kvl::Services {

namespace {

std::atomic<int> g_waitSliceMs{5000};

constexpr int kLoggedBodyBytes = 256;

} // namespace

std::vector<QueryRecord> NetworkHelper::SplitQuery(const QByteArray& text)
{
    std::vector<QueryRecord> records;
    const int question = text.indexOf('?');
    if (question < 0)
        return records;
    int start = question + 1;
    while (start < text.size()) {
        int end = text.indexOf('&', start);
        if (end < 0)
            end = text.size();
        QueryRecord record;
        record.nameOffset = start;
        const int equals = text.indexOf('=', start);
        if (equals >= 0 && equals < end) {
            record.nameLength = equals - start;
            record.valueOffset = equals + 1;
            record.valueLength = end - equals - 1;
        } else {
            record.nameLength = end - start;
        }
        records.push_back(record);
        start = end + 1;
    }
    return records;
}

bool NetworkHelper::InitializeHttpRequest(QNetworkRequest& request, Ostrel::WebServices::HttpMethod method,
                                          const QString& url, const QStringList& parameters, const QString& contentType)
{
    using Ostrel::WebServices::WebServicesManager;
    if (!WebServicesManager::IsInitialized())
        return false;
    auto& services = WebServicesManager::GetInstance();
    const QString fullAddress = url + QLatin1Char('?') + parameters.join(QLatin1Char('&'));
    const QByteArray text = fullAddress.toUtf8();
    const std::vector<QueryRecord> records = SplitQuery(text);
    std::vector<Ostrel::WebServices::RequestParam> params;
    params.reserve(records.size());
    for (const QueryRecord& record : records)
        params.push_back({record.nameLength, text.constData() + record.nameOffset, record.valueLength,
                          record.valueOffset < 0 ? nullptr : text.constData() + record.valueOffset});
    const std::wstring baseUrl = url.toStdWString();
    wchar_t* authorization =
        services.SignRequest(baseUrl.c_str(), params.empty() ? nullptr : params.data(), static_cast<int>(params.size()),
                             method, Ostrel::WebServices::ParseAuthorizationHeader, nullptr, nullptr, &SigningCallback);
    if (!authorization)
        return false;
    if (!contentType.isEmpty()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
        request.setRawHeader("Accept", contentType.toUtf8());
    }
    request.setRawHeader("Authorization", QString::fromWCharArray(authorization).toUtf8());
    // Freed by the library that allocated it, as an array.
    WebServicesManager::FreeString(authorization);
    request.setUrl(QUrl::fromEncoded(method == Ostrel::WebServices::HttpGet ? text : url.toUtf8()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return true;
}

bool NetworkHelper::WaitForFinished(QNetworkReply* reply)
{
    if (!reply || !QCoreApplication::instance())
        return false;
    QPointer<QCoreApplication> application = QCoreApplication::instance();
    // An event loop that sleeps until the reply or a slice ends, rather than
    // polling: the thread's events are delivered all the while.
    while (!reply->isFinished() && application) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QObject::connect(application, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
        QTimer::singleShot(g_waitSliceMs.load(), &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        if (QCoreApplication::closingDown())
            break;
    }
    return CheckFinished(reply);
}

bool NetworkHelper::CheckFinished(QNetworkReply* reply)
{
    if (!reply)
        return false;
    if (reply->error() == QNetworkReply::NoError)
        return reply->isFinished();
    QByteArray body;
    if (reply->isReadable())
        body = reply->read(kLoggedBodyBytes + 1);
    const bool cut = body.size() > kLoggedBodyBytes;
    body.truncate(kLoggedBodyBytes);
    const QString address = reply->url().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString line = QStringLiteral("%1 (HTTP %2, network error %3)\n\t%4%5")
                             .arg(address)
                             .arg(status)
                             .arg(static_cast<int>(reply->error()))
                             .arg(QString::fromUtf8(body), cut ? QStringLiteral("…") : QString());
    Mavix::Core::Kernel::Instance().Logger()->LogText(Mavix::Core::eLogError, line.toStdWString());
    return false;
}

QHttpPart NetworkHelper::CreateHttpPart(const QVariant& contentDisposition, const QByteArray& body)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader, contentDisposition);
    part.setBody(body);
    return part;
}

QHttpPart NetworkHelper::CreateHttpPart(const QVariant& contentDisposition, const QVariant& contentType,
                                        const QByteArray& body)
{
    QHttpPart part = CreateHttpPart(contentDisposition, body);
    part.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return part;
}

bool NetworkHelper::ValidateSslConnection(const QUrl& url, QList<QSslError>& errors, int limitMs)
{
    errors.clear();
    if (!url.isValid() || url.host().isEmpty())
        return false;
    QSslSocket socket;
    socket.connectToHostEncrypted(url.host(), static_cast<quint16>(url.port(443)), QIODevice::ReadWrite);
    const bool encrypted = socket.waitForEncrypted(limitMs);
    if (!encrypted)
        qDebug("TLS check of %s failed: %s", qPrintable(url.host()), qPrintable(socket.errorString()));
    errors = socket.sslHandshakeErrors();
    socket.abort();
    return encrypted && errors.isEmpty();
}

void NetworkHelper::SetWaitSliceForTesting(int milliseconds)
{
    g_waitSliceMs = milliseconds;
}

} // namespace Kvl::Services
