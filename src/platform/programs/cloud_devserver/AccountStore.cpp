#include "AccountStore.h"

#include "OAuthText.h"

#include <openssl/evp.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSaveFile>

namespace Kvl::DevServer {

namespace {

constexpr qint64 kMaxStateBytes = 16 * 1024 * 1024;
constexpr int kPasswordIterations = 10000;

std::string RandomHex(int bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < bytes; ++i) {
        const quint32 value = QRandomGenerator::system()->bounded(256u);
        text += digits[value >> 4];
        text += digits[value & 0x0f];
    }
    return text;
}

std::string PasswordHash(const std::string& password, const std::string& salt)
{
    unsigned char digest[32];
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          kPasswordIterations, EVP_sha256(), sizeof digest, digest)
        != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex().toStdString();
}

std::string Text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString().toStdString();
}

// A user's "storageQuota": absent (-1), or a whole number of bytes from 0 to 1 PiB.
bool ReadQuota(const QJsonObject& user, int64_t& quota)
{
    const QJsonValue value = user.value(QLatin1String("storageQuota"));
    quota = -1;
    if (value.isUndefined())
        return true;
    const double bytes = value.toDouble(-1);
    if (!value.isDouble() || !(bytes >= 0 && bytes <= double(int64_t(1) << 50)) || bytes != double(int64_t(bytes)))
        return false;
    quota = static_cast<int64_t>(bytes);
    return true;
}

bool ReadJsonObject(const QString& path, QJsonObject& object, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > kMaxStateBytes) {
        error = QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxStateBytes);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        error = QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString());
        return false;
    }
    object = document.object();
    return true;
}

} // namespace

bool IsSafeStorageName(const std::string& name)
{
    if (name.empty() || name.size() > 255 || name == "." || name == "..")
        return false;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || c == '/' || c == '\\')
            return false;
    }
    return true;
}

bool AccountStore::Open(const QString& dataFolder, const QString& seedPath, QString& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!QDir().mkpath(dataFolder)) {
        error = QStringLiteral("cannot create the data folder %1").arg(dataFolder);
        return false;
    }
    m_statePath = QDir(dataFolder).filePath(QStringLiteral("accounts.json"));
    if (QFile::exists(m_statePath) && !LoadState(error))
        return false;
    if (!seedPath.isEmpty() && !MergeSeed(seedPath, error))
        return false;
    for (const auto& entry : m_accounts) {
        if (!QDir().mkpath(
                QDir(dataFolder).filePath(QStringLiteral("storage/") + QString::fromStdString(entry.first)))) {
            error =
                QStringLiteral("cannot create the storage folder of user %1").arg(QString::fromStdString(entry.first));
            return false;
        }
    }
    return SaveLocked(error);
}

bool AccountStore::LoadState(QString& error)
{
    QJsonObject state;
    if (!ReadJsonObject(m_statePath, state, error))
        return false;
    for (const QJsonValue& value : state.value(QLatin1String("users")).toArray()) {
        const QJsonObject user = value.toObject();
        Account account{
            Text(user, "id"),       Text(user, "email"), Text(user, "loginName"),    Text(user, "firstName"),
            Text(user, "lastName"), Text(user, "salt"),  Text(user, "passwordHash"), -1};
        if (!IsSafeStorageName(account.id)) {
            error = QStringLiteral("%1 holds a user id that cannot name a storage folder").arg(m_statePath);
            return false;
        }
        if (!ReadQuota(user, account.storageQuota)) {
            error = QStringLiteral("%1 holds a storage quota that is not a number of bytes").arg(m_statePath);
            return false;
        }
        m_accounts[account.id] = account;
    }
    for (const QJsonValue& value : state.value(QLatin1String("consumers")).toArray())
        m_consumers[Text(value.toObject(), "key")] = Text(value.toObject(), "secret");
    for (const QJsonValue& value : state.value(QLatin1String("tokens")).toArray()) {
        const QJsonObject object = value.toObject();
        Token token{Text(object, "token"), Text(object, "secret"), Text(object, "userId"), Text(object, "consumerKey"),
                    static_cast<int64_t>(object.value(QLatin1String("expiresAt")).toDouble())};
        m_tokens[token.token] = token;
    }
    m_extras = state.value(QLatin1String("extras")).toObject();
    return true;
}

bool AccountStore::MergeSeed(const QString& seedPath, QString& error)
{
    QJsonObject seed;
    if (!ReadJsonObject(seedPath, seed, error))
        return false;
    for (const QJsonValue& value : seed.value(QLatin1String("users")).toArray()) {
        const QJsonObject user = value.toObject();
        const std::string id = Text(user, "id");
        if (!IsSafeStorageName(id)) {
            error = QStringLiteral("the seed's user id \"%1\" cannot name a storage folder")
                        .arg(QString::fromStdString(id));
            return false;
        }
        if (m_accounts.count(id))
            continue;
        Account account{id,
                        Text(user, "email"),
                        Text(user, "loginName"),
                        Text(user, "firstName"),
                        Text(user, "lastName"),
                        RandomHex(16),
                        {},
                        -1};
        if (!ReadQuota(user, account.storageQuota)) {
            error = QStringLiteral("the seed's user \"%1\" has a storage quota that is not a number of bytes")
                        .arg(QString::fromStdString(id));
            return false;
        }
        if (account.email.empty()) {
            error = QStringLiteral("the seed's user \"%1\" has no e-mail address").arg(QString::fromStdString(id));
            return false;
        }
        if (account.loginName.empty())
            account.loginName = account.email;
        account.passwordHash = PasswordHash(Text(user, "password"), account.salt);
        m_accounts[id] = account;
    }
    for (const QJsonValue& value : seed.value(QLatin1String("consumers")).toArray()) {
        const std::string key = Text(value.toObject(), "key");
        const std::string secret = Text(value.toObject(), "secret");
        if (key.empty() || secret.empty()) {
            error = QStringLiteral("the seed has a consumer without key or secret");
            return false;
        }
        m_consumers.emplace(key, secret);
    }
    for (const char* key : {"metering", "prices", "storageQuota"}) {
        if (seed.contains(QLatin1String(key)) && !m_extras.contains(QLatin1String(key)))
            m_extras.insert(QLatin1String(key), seed.value(QLatin1String(key)));
    }
    return true;
}

bool AccountStore::SaveLocked(QString& error) const
{
    QJsonArray users;
    for (const auto& entry : m_accounts) {
        const Account& a = entry.second;
        QJsonObject user{{"id", QString::fromStdString(a.id)},
                         {"email", QString::fromStdString(a.email)},
                         {"loginName", QString::fromStdString(a.loginName)},
                         {"firstName", QString::fromStdString(a.firstName)},
                         {"lastName", QString::fromStdString(a.lastName)},
                         {"salt", QString::fromStdString(a.salt)},
                         {"passwordHash", QString::fromStdString(a.passwordHash)}};
        if (a.storageQuota >= 0)
            user.insert(QLatin1String("storageQuota"), static_cast<double>(a.storageQuota));
        users.append(user);
    }
    QJsonArray consumers;
    for (const auto& entry : m_consumers)
        consumers.append(QJsonObject{{"key", QString::fromStdString(entry.first)},
                                     {"secret", QString::fromStdString(entry.second)}});
    QJsonArray tokens;
    for (const auto& entry : m_tokens) {
        const Token& t = entry.second;
        tokens.append(QJsonObject{{"token", QString::fromStdString(t.token)},
                                  {"secret", QString::fromStdString(t.secret)},
                                  {"userId", QString::fromStdString(t.userId)},
                                  {"consumerKey", QString::fromStdString(t.consumerKey)},
                                  {"expiresAt", static_cast<double>(t.expiresAt)}});
    }
    const QJsonObject state{{"users", users}, {"consumers", consumers}, {"tokens", tokens}, {"extras", m_extras}};
    QSaveFile file(m_statePath);
    const QByteArray bytes = QJsonDocument(state).toJson();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = QStringLiteral("cannot write %1: %2").arg(m_statePath, file.errorString());
        return false;
    }
    return true;
}

std::optional<std::string> AccountStore::ConsumerSecret(const std::string& consumerKey) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_consumers.find(consumerKey);
    if (found == m_consumers.end())
        return std::nullopt;
    return found->second;
}

QJsonValue AccountStore::Extra(const char* key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_extras.value(QLatin1String(key));
}

std::map<std::string, int64_t> AccountStore::StorageQuotas() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::map<std::string, int64_t> quotas;
    for (const auto& entry : m_accounts) {
        if (entry.second.storageQuota >= 0)
            quotas[entry.first] = entry.second.storageQuota;
    }
    return quotas;
}

std::optional<Token> AccountStore::FindToken(const std::string& token) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_tokens.find(token);
    if (found == m_tokens.end())
        return std::nullopt;
    return found->second;
}

std::optional<Account> AccountStore::FindAccount(const std::string& userId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_accounts.find(userId);
    if (found == m_accounts.end())
        return std::nullopt;
    return found->second;
}

Token AccountStore::NewTokenLocked(const std::string& userId, const std::string& consumerKey, int64_t now,
                                   int64_t lifetime)
{
    Token token{RandomHex(20), RandomHex(20), userId, consumerKey, now + lifetime};
    m_tokens[token.token] = token;
    return token;
}

std::optional<Token> AccountStore::SignIn(const std::string& email, const std::string& password,
                                          const std::string& consumerKey, int64_t now, int64_t lifetime, QString& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_accounts) {
        const Account& account = entry.second;
        if (QString::fromStdString(account.email).compare(QString::fromStdString(email), Qt::CaseInsensitive) != 0)
            continue;
        if (!EqualInConstantTime(PasswordHash(password, account.salt), account.passwordHash))
            break;
        const Token token = NewTokenLocked(account.id, consumerKey, now, lifetime);
        if (!SaveLocked(error)) {
            m_tokens.erase(token.token);
            return std::nullopt;
        }
        return token;
    }
    error = QStringLiteral("the e-mail address or password does not match");
    return std::nullopt;
}

std::optional<Token> AccountStore::Refresh(const std::string& token, int64_t now, int64_t lifetime, QString& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_tokens.find(token);
    if (found == m_tokens.end()) {
        error = QStringLiteral("the token is not known");
        return std::nullopt;
    }
    const Token old = found->second;
    m_tokens.erase(found);
    const Token fresh = NewTokenLocked(old.userId, old.consumerKey, now, lifetime);
    if (!SaveLocked(error)) {
        m_tokens.erase(fresh.token);
        m_tokens[old.token] = old;
        return std::nullopt;
    }
    return fresh;
}

bool AccountStore::Revoke(const std::string& token, QString& error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_tokens.find(token);
    if (found == m_tokens.end()) {
        error = QStringLiteral("the token is not known");
        return false;
    }
    const Token old = found->second;
    m_tokens.erase(found);
    if (!SaveLocked(error)) {
        m_tokens[old.token] = old;
        return false;
    }
    return true;
}

} // namespace Kvl::DevServer
