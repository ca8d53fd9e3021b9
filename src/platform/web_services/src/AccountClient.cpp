#include "AccountClient.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <Kvl/Platform/ProcessInfo.h>

#include <httplib.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace Ostrel::WebServices {

namespace {

QString FormText(const QList<Parameter>& form)
{
    QStringList pairs;
    for (const Parameter& parameter : form)
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(parameter.first)) + QLatin1Char('=')
                     + QString::fromLatin1(QUrl::toPercentEncoding(parameter.second));
    return pairs.join(QLatin1Char('&'));
}

QString ErrorText(httplib::Error error)
{
    return QString::fromStdString(httplib::to_string(error));
}

} // namespace

AccountClient::AccountClient(AccountServer server, int timeoutMs) : m_server(std::move(server)), m_timeoutMs(timeoutMs)
{}

AccountAnswer AccountClient::Post(const QString& path, const QList<Parameter>& form,
                                  const OAuthCredentials& credentials, int64_t timestamp, const QString& nonce) const
{
    return Send(QStringLiteral("POST"), path, form, credentials, timestamp, nonce);
}

AccountAnswer AccountClient::Get(const QString& path, const OAuthCredentials& credentials, int64_t timestamp,
                                 const QString& nonce) const
{
    return Send(QStringLiteral("GET"), path, {}, credentials, timestamp, nonce);
}

AccountAnswer AccountClient::Send(const QString& method, const QString& path, const QList<Parameter>& form,
                                  const OAuthCredentials& credentials, int64_t timestamp, const QString& nonce) const
{
    AccountAnswer answer;
    QUrl url = m_server.base;
    QString basePath = url.path();
    while (basePath.endsWith(QLatin1Char('/')))
        basePath.chop(1);
    url.setPath(basePath + path);
    SignedRequest signedRequest;
    if (!SignOAuthRequest(method, url, form, credentials, timestamp, nonce, signedRequest, answer.error))
        return answer;

    const QString origin = url.toString(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    static const bool pipesIgnored = Kvl::Platform::IgnoreBrokenPipeSignal();
    if (!pipesIgnored) {
        answer.error = QStringLiteral("a closed connection could end the process; no request is sent");
        return answer;
    }
    httplib::Client client(origin.toStdString());
    const time_t seconds = m_timeoutMs / 1000;
    const time_t microseconds = (m_timeoutMs % 1000) * 1000;
    client.set_connection_timeout(seconds, microseconds);
    client.set_read_timeout(seconds, microseconds);
    client.set_write_timeout(seconds, microseconds);
    client.enable_server_certificate_verification(true);
    if (!m_server.caFile.isEmpty())
        client.set_ca_cert_path(m_server.caFile.toStdString().c_str());

    httplib::Request request;
    request.method = method.toStdString();
    request.path = url.path(QUrl::FullyEncoded).toStdString();
    request.set_header("Authorization", AuthorizationHeader(signedRequest).toStdString());
    if (method == QLatin1String("POST")) {
        request.set_header("Content-Type", "application/x-www-form-urlencoded");
        request.body = FormText(form).toStdString();
    }
    bool tooLarge = false;
    request.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
        if (answer.body.size() + static_cast<qint64>(length) > kMaxAnswerBytes) {
            tooLarge = true;
            return false;
        }
        answer.body.append(data, static_cast<int>(length));
        return true;
    };
    httplib::Response response;
    httplib::Error error = httplib::Error::Success;
    const bool sent = client.send(request, response, error);
    if (tooLarge) {
        answer.reached = true;
        answer.status = response.status;
        answer.error = QStringLiteral("the answer is larger than %1 bytes").arg(kMaxAnswerBytes);
        return answer;
    }
    if (!sent) {
        answer.error = QStringLiteral("no answer from %1: %2").arg(origin, ErrorText(error));
        return answer;
    }
    answer.reached = true;
    answer.status = response.status;
    return answer;
}

bool ParseTokenAnswer(const QByteArray& body, TokenAnswer& answer, QString& reason)
{
    if (body.size() > kMaxAnswerBytes || body.count('&') > 32) {
        reason = QStringLiteral("the token answer is too large");
        return false;
    }
    const QUrlQuery form(QString::fromUtf8(body));
    const auto value = [&form](const char* name) {
        return form.queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
    };
    answer.token = value("oauth_token");
    answer.tokenSecret = value("oauth_token_secret");
    answer.userId = value("user_id");
    bool numeric = false;
    answer.expiresIn = value("expires_in").toLongLong(&numeric);
    if (answer.token.isEmpty() || answer.tokenSecret.isEmpty() || answer.userId.isEmpty()) {
        reason = QStringLiteral("the token answer lacks oauth_token, oauth_token_secret or user_id");
        return false;
    }
    if (!numeric || answer.expiresIn <= 0 || answer.expiresIn > 10LL * 365 * 24 * 3600) {
        reason = QStringLiteral("the token answer's expires_in is not a positive number of seconds");
        return false;
    }
    return true;
}

bool ParseIdentity(const QByteArray& body, Identity& identity, QString& reason)
{
    if (body.size() > kMaxAnswerBytes) {
        reason = QStringLiteral("the identity answer is too large");
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        reason = QStringLiteral("the identity answer is not a JSON object: %1").arg(parseError.errorString());
        return false;
    }
    const QJsonObject object = document.object();
    QString* const fields[] = {&identity.userId, &identity.email, &identity.loginName, &identity.firstName,
                               &identity.lastName};
    const char* const names[] = {"userId", "email", "loginName", "firstName", "lastName"};
    for (int i = 0; i < 5; ++i) {
        const QJsonValue value = object.value(QLatin1String(names[i]));
        if (!value.isUndefined() && !value.isString()) {
            reason = QStringLiteral("the identity's %1 is not a text").arg(QLatin1String(names[i]));
            return false;
        }
        *fields[i] = value.toString();
    }
    if (identity.userId.isEmpty()) {
        reason = QStringLiteral("the identity answer has no userId");
        return false;
    }
    return true;
}

} // namespace Ostrel::WebServices
