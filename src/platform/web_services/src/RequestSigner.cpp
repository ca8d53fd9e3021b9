#include "RequestSigner.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>

namespace Ostrel::WebServices {

namespace {

QString Encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

bool IsSignableMethod(const QString& method)
{
    static const QSet<QString> methods{QStringLiteral("HEAD"), QStringLiteral("GET"), QStringLiteral("PUT"),
                                       QStringLiteral("POST"), QStringLiteral("DELETE")};
    return methods.contains(method);
}

// The base string URI: scheme and host in lower case, the port only when it
// is not the scheme's own, no query or fragment.
QString BaseStringUri(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port();
    const bool ownPort = port < 0 || (scheme == QLatin1String("http") && port == 80)
                         || (scheme == QLatin1String("https") && port == 443);
    QString uri = scheme + QStringLiteral("://") + url.host(QUrl::FullyEncoded).toLower();
    if (!ownPort)
        uri += QLatin1Char(':') + QString::number(port);
    return uri + url.path(QUrl::FullyEncoded);
}

// HMAC-SHA1 over the signature base string, with the parameters sorted by
// their encoded names and then values. The names must be sorted once encoded:
// "file[10]" comes after "file[1]" only then ("%5D" sorts before "0"), and a
// request of more than ten numbered files is refused when they are not.
QString HmacSha1(const QString& method, const QUrl& url, const QList<Parameter>& parameters,
                 const OAuthCredentials& credentials)
{
    QList<QPair<QString, QString>> encoded;
    for (const Parameter& parameter : parameters)
        encoded.append({Encoded(parameter.first), Encoded(parameter.second)});
    std::sort(encoded.begin(), encoded.end());
    QStringList pairs;
    for (const auto& pair : qAsConst(encoded))
        pairs << pair.first + QLatin1Char('=') + pair.second;
    const QString base = method + QLatin1Char('&') + Encoded(BaseStringUri(url)) + QLatin1Char('&')
                         + Encoded(pairs.join(QLatin1Char('&')));
    const QString key = Encoded(credentials.consumerSecret) + QLatin1Char('&') + Encoded(credentials.tokenSecret);
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(base.toUtf8(), key.toUtf8(), QCryptographicHash::Sha1).toBase64());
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
    if (!IsSignableMethod(method)) {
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

    // One value per name: a name given twice is more likely a mistake than meant.
    QSet<QString> names;
    QList<Parameter> all;
    const QList<Parameter>* const lists[] = {&parameters, &result.oauth};
    for (const QList<Parameter>* list : lists) {
        for (const Parameter& parameter : *list) {
            if (names.contains(parameter.first)) {
                error = QStringLiteral("the parameter %1 is given twice").arg(parameter.first);
                return false;
            }
            names.insert(parameter.first);
            all.append(parameter);
        }
    }
    result.signature = HmacSha1(method, url, all, credentials);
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
