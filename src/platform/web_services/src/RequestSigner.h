#pragma once

// OAuth 1.0 HMAC-SHA1 signing (RFC 5849), with the parameters sorted once
// encoded as the RFC asks, and the three forms a signature is handed out in.
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <cstdint>

namespace Ostrel::WebServices {

using Parameter = QPair<QString, QString>; // decoded name and value

struct OAuthCredentials {
    QString consumerKey;
    QString consumerSecret;
    QString token; // empty: consumer-only (two-legged)
    QString tokenSecret;
};

struct SignedRequest {
    QList<Parameter> oauth; // the oauth_* parameters, oauth_signature last
    QString signature;      // base64
};

// "HEAD", "GET", "PUT", "POST" or "DELETE"; empty for another value.
QString MethodName(int method);

// Signs `method` on `url` (its query is ignored; pass its items in
// `parameters`). False with the reason for a parameter named twice, which the
// signature could not cover, or an unknown method.
bool SignOAuthRequest(const QString& method, const QUrl& url, const QList<Parameter>& parameters,
                      const OAuthCredentials& credentials, int64_t timestamp, const QString& nonce,
                      SignedRequest& result, QString& error);

// OAuth name="value", ... sorted by name, values percent-encoded.
QString AuthorizationHeader(const SignedRequest& request);
// name=value&... of the oauth_* parameters, percent-encoded.
QString OAuthQueryText(const SignedRequest& request);

// 32 hexadecimal characters from the system's random source.
QString NewNonce();

} // namespace Ostrel::WebServices
