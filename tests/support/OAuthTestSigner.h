#pragma once

// An OAuth 1.0 HMAC-SHA1 signer for tests, written from RFC 5849 apart from
// the server's and the library's code: an Authorization header, or the URL
// with the signature in its query. Also signs in with the seeded account.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <QMessageAuthenticationCode>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace Kvl::TestSupport {

struct OAuthTestSigner {
    std::string consumerKey;
    std::string consumerSecret;
    std::string token;
    std::string tokenSecret;

    static std::string Enc(const std::string& text)
    {
        return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
    }

    // The oauth_* members with their signature, for `url` (which may carry a query) and a form body.
    std::map<std::string, std::string> Sign(const std::string& method, const std::string& url,
                                            const std::vector<std::pair<std::string, std::string>>& form = {}) const
    {
        static std::atomic<int> counter{0};
        const int64_t now =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        std::map<std::string, std::string> oauth{
            {"oauth_consumer_key", consumerKey},
            {"oauth_nonce", "t" + std::to_string(now) + "n" + std::to_string(++counter)},
            {"oauth_signature_method", "HMAC-SHA1"},
            {"oauth_timestamp", std::to_string(now)},
            {"oauth_version", "1.0"}};
        if (!token.empty())
            oauth["oauth_token"] = token;
        const QUrl parsed(QString::fromStdString(url));
        std::vector<std::string> pairs;
        for (const auto& pair : oauth)
            pairs.push_back(Enc(pair.first) + "=" + Enc(pair.second));
        for (const auto& item : QUrlQuery(parsed).queryItems(QUrl::FullyDecoded))
            pairs.push_back(Enc(item.first.toStdString()) + "=" + Enc(item.second.toStdString()));
        for (const auto& pair : form)
            pairs.push_back(Enc(pair.first) + "=" + Enc(pair.second));
        std::sort(pairs.begin(), pairs.end());
        std::string normalized;
        for (const std::string& pair : pairs)
            normalized += (normalized.empty() ? "" : "&") + pair;
        const std::string base = url.substr(0, url.find('?'));
        const std::string text = method + "&" + Enc(base) + "&" + Enc(normalized);
        const std::string key = Enc(consumerSecret) + "&" + Enc(tokenSecret);
        oauth["oauth_signature"] =
            QMessageAuthenticationCode::hash(QByteArray::fromStdString(text), QByteArray::fromStdString(key),
                                             QCryptographicHash::Sha1)
                .toBase64()
                .toStdString();
        return oauth;
    }

    std::string Authorization(const std::string& method, const std::string& url,
                              const std::vector<std::pair<std::string, std::string>>& form = {}) const
    {
        std::string header = "OAuth ";
        for (const auto& pair : Sign(method, url, form))
            header += (header.size() > 6 ? ", " : "") + pair.first + "=\"" + Enc(pair.second) + "\"";
        return header;
    }

    std::string SignedUrl(const std::string& method, const std::string& url) const
    {
        std::string signedUrl = url;
        char separator = url.find('?') == std::string::npos ? '?' : '&';
        for (const auto& pair : Sign(method, url)) {
            signedUrl += separator + Enc(pair.first) + "=" + Enc(pair.second);
            separator = '&';
        }
        return signedUrl;
    }

    // Signs in at `client` (whose base is `baseUrl`) and keeps the token; false when refused.
    bool SignIn(httplib::Client& client, const std::string& baseUrl, const std::string& email,
                const std::string& password)
    {
        token.clear();
        tokenSecret.clear();
        const std::vector<std::pair<std::string, std::string>> form{
            {"x_auth_mode", "client_auth"}, {"x_auth_username", email}, {"x_auth_password", password}};
        std::string body;
        for (const auto& pair : form)
            body += (body.empty() ? "" : "&") + Enc(pair.first) + "=" + Enc(pair.second);
        const httplib::Headers headers{{"Authorization", Authorization("POST", baseUrl + "/oauth/access_token", form)}};
        const auto result = client.Post("/oauth/access_token", headers, body, "application/x-www-form-urlencoded");
        if (!result || result->status != 200)
            return false;
        const QUrlQuery answer(QString::fromStdString(result->body));
        token = answer.queryItemValue("oauth_token", QUrl::FullyDecoded).toStdString();
        tokenSecret = answer.queryItemValue("oauth_token_secret", QUrl::FullyDecoded).toStdString();
        return !token.empty();
    }
};

} // namespace Kvl::TestSupport
