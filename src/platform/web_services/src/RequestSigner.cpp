#include "RequestSigner.h"

#include <QOAuth1Signature>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace Ostrel::WebServices {

namespace {

QString Encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

bool SignatureMethod(const QString& method, QOAuth1Signature::HttpRequestMethod& result)
{
    using M = QOAuth1Signature::HttpRequestMethod;
    static const QList<QPair<QString, M>> methods{{QStringLiteral("HEAD"), M::Head},
                                                  {QStringLiteral("GET"), M::Get},
                                                  {QStringLiteral("PUT"), M::Put},
                                                  {QStringLiteral("POST"), M::Post},
                                                  {QStringLiteral("DELETE"), M::Delete}};
    for (const auto& entry : methods) {
        if (entry.first == method) {
            result = entry.second;
            return true;
        }
    }
    return false;
}

} // namespace

QString MethodName(int method)
{
    switch (method) {
    case 0: return QStringLiteral("GET");
    case 1: return QStringLiteral("POST");
    case 2: return QStringLiteral("HEAD");
    case 3: return QStringLiteral("PUT");
    case 4: return QStringLiteral("DELETE");
    default: return {};
    }
}

bool SignOAuthRequest(const QString& method, const QUrl& url, const QList<Parameter>& parameters,
                      const OAuthCredentials& credentials, int64_t timestamp, const QString& nonce,
                      SignedRequest& result, QString& error)
{
    QOAuth1Signature::HttpRequestMethod signatureMethod;
    if (!SignatureMethod(method, signatureMethod)) {
        error = QStringLiteral("the method %1 cannot be signed").arg(method);
        return false;
    }
    result.oauth = {{QStringLiteral("oauth_consumer_key"), credentials.consumerKey},
                    {QStringLiteral("oauth_nonce"), nonce},
                    {QStringLiteral("oauth_signature_method"), QStringLiteral("HMAC-SHA1")},
                    {QStringLiteral("oauth_timestamp"), QString::number(timestamp)},
                    {QStringLiteral("oauth_version"), QStringLiteral("1.0")}};
    if (!credentials.token.isEmpty())
        result.oauth.insert(4, {QStringLiteral("oauth_token"), credentials.token});

    // The signature's parameter map holds one value per name.
    QVariantMap all;
    const QList<Parameter>* const lists[] = {&parameters, &result.oauth};
    for (const QList<Parameter>* list : lists) {
        for (const Parameter& parameter : *list) {
            if (all.contains(parameter.first)) {
                error = QStringLiteral("the parameter %1 is given twice").arg(parameter.first);
                return false;
            }
            all.insert(parameter.first, parameter.second);
        }
    }
    QUrl withoutQuery = url;
    withoutQuery.setQuery(QString());
    withoutQuery.setFragment(QString());
    const QOAuth1Signature signature(withoutQuery, credentials.consumerSecret, credentials.tokenSecret, signatureMethod,
                                     all);
    result.signature = QString::fromLatin1(signature.hmacSha1().toBase64());
    result.oauth.append({QStringLiteral("oauth_signature"), result.signature});
    return true;
}

QString AuthorizationHeader(const SignedRequest& request)
{
    QList<Parameter> sorted = request.oauth;
    std::sort(sorted.begin(), sorted.end());
    QStringList members;
    for (const Parameter& parameter : sorted)
        members << QStringLiteral("%1=\"%2\"").arg(parameter.first, Encoded(parameter.second));
    return QStringLiteral("OAuth ") + members.join(QStringLiteral(", "));
}

QString OAuthQueryText(const SignedRequest& request)
{
    QStringList pairs;
    for (const Parameter& parameter : request.oauth)
        pairs << Encoded(parameter.first) + QLatin1Char('=') + Encoded(parameter.second);
    return pairs.join(QLatin1Char('&'));
}

QString NewNonce()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

} // namespace Ostrel::WebServices
