#pragma once

// The server's accounts, consumers and tokens, kept in one JSON file under the
// data folder and rewritten atomically after every change, so that a restart
// (or a kill mid-write) finds the last whole state.
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace Kvl::DevServer {

struct Account {
    std::string id;
    std::string email;
    std::string loginName;
    std::string firstName;
    std::string lastName;
    std::string salt;          // hex
    std::string passwordHash;  // hex, PBKDF2-HMAC-SHA256
    int64_t storageQuota = -1; // bytes; below 0: the server's default
};

struct Token {
    std::string token;
    std::string secret;
    std::string userId;
    std::string consumerKey;
    int64_t expiresAt = 0; // seconds since the epoch
};

// Names that may become one path element below a user's storage: not empty,
// not "." or "..", no separator, no control character, at most 255 bytes.
bool IsSafeStorageName(const std::string& name);

class AccountStore {
public:
    // Reads `<dataFolder>/accounts.json` when it is there, then adds what the
    // seed has that the state lacks. False with the reason in `error`.
    bool Open(const QString& dataFolder, const QString& seedPath, QString& error);

    std::optional<std::string> ConsumerSecret(const std::string& consumerKey) const;
    std::optional<Token> FindToken(const std::string& token) const;
    std::optional<Account> FindAccount(const std::string& userId) const;
    // What the seed gave for the other services: "metering", "prices", "storageQuota".
    QJsonValue Extra(const char* key) const;
    // The users' own storage quotas (the seed's "storageQuota" of a user), by id.
    std::map<std::string, int64_t> StorageQuotas() const;

    // A new token for the e-mail address and password, or nothing when they do not match.
    std::optional<Token> SignIn(const std::string& email, const std::string& password, const std::string& consumerKey,
                                int64_t now, int64_t lifetime, QString& error);
    // Replaces a token (expired or not) by a new one of the same user and consumer.
    std::optional<Token> Refresh(const std::string& token, int64_t now, int64_t lifetime, QString& error);
    bool Revoke(const std::string& token, QString& error);

private:
    bool LoadState(QString& error);
    bool MergeSeed(const QString& seedPath, QString& error);
    bool SaveLocked(QString& error) const;
    Token NewTokenLocked(const std::string& userId, const std::string& consumerKey, int64_t now, int64_t lifetime);

    mutable std::mutex m_mutex;
    QString m_statePath;
    std::map<std::string, Account> m_accounts;      // by id
    std::map<std::string, std::string> m_consumers; // key -> secret
    std::map<std::string, Token> m_tokens;          // by token
    QJsonObject m_extras;                           // the seed's "metering", "prices" and "storageQuota"
};

} // namespace Kvl::DevServer
