#pragma once

// The few requests of the account protocol, over TLS with the server's
// certificate checked, with answers read within a size budget.
#include "RequestSigner.h"
#include "ServicesIni.h"

#include <QString>

#include <cstdint>

namespace Ostrel::WebServices {

struct AccountAnswer {
    bool reached = false; // false: no HTTP answer at all (error says why)
    int status = 0;
    QByteArray body;
    QString error; // when reached: the answer cannot be used (too large)
};

struct TokenAnswer {
    QString token;
    QString tokenSecret;
    QString userId;
    int64_t expiresIn = 0;
};

struct Identity {
    QString userId;
    QString email;
    QString loginName;
    QString firstName;
    QString lastName;
};

// Answers larger than this are refused: the protocol's answers are a few hundred bytes.
constexpr int kMaxAnswerBytes = 64 * 1024;

class AccountClient {
public:
    AccountClient(AccountServer server, int timeoutMs);

    // Signs `form` with the credentials and sends it as a form POST to base + path.
    AccountAnswer Post(const QString& path, const QList<Parameter>& form, const OAuthCredentials& credentials,
                       int64_t timestamp, const QString& nonce) const;
    AccountAnswer Get(const QString& path, const OAuthCredentials& credentials, int64_t timestamp,
                      const QString& nonce) const;

private:
    AccountAnswer Send(const QString& method, const QString& path, const QList<Parameter>& form,
                       const OAuthCredentials& credentials, int64_t timestamp, const QString& nonce) const;

    AccountServer m_server;
    int m_timeoutMs;
};

// oauth_token, oauth_token_secret, user_id and expires_in of a form answer;
// false with the reason when one is missing or malformed.
bool ParseTokenAnswer(const QByteArray& body, TokenAnswer& answer, QString& reason);
// The JSON identity; false with the reason when it is not an object of texts with a user id.
bool ParseIdentity(const QByteArray& body, Identity& identity, QString& reason);

} // namespace Ostrel::WebServices
