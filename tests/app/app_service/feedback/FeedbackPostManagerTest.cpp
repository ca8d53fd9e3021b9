/*
 * Exercises feedback posting against local TLS and plain HTTP servers, and the derivation of its
 * settings from configuration and environment. Posting tests configure the manager, post, and
 * compare the outcome signalled by PostSent with the posts the server recorded, so that a failed
 * answer can be told from a request that was never sent. Certificates are made once per suite,
 * while servers belong to single tests. The manager is a singleton whose settings outlast a test,
 * so each posting test must configure it first.
 */
#include "FeedbackTestServer.h"
#include "TestCertificate.h"

#include <Mavix/Core/Kernel.h>
#include <Mavix/Objects/Util.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/reporting/FeedbackPostManager.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <optional>
#include <set>

namespace Kvl::Services::Test {

namespace {

constexpr int kSignalBoundMs = 20000; // a bound for a broken build, not a timing expectation
// Used at both ends by default: the server verifies with it, and StartServer gives it to the
// manager unless a test passes another key.
const QByteArray kKey = QByteArrayLiteral("test-signing-key");

// fromStdString reads the bytes as UTF-8, so umlauts in recorded fields compare correctly.
QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Posts once and waits for the one answer; empty when none came.
std::optional<bool> PostAndWait(const QString& email, const QString& comment, bool productIssue)
{
    FeedbackPostManager& manager = FeedbackPostManager::GetInstance();
    // Connected before the post, so that no signal can slip by unnoticed.
    QSignalSpy spy(&manager, &FeedbackPostManager::PostSent);
    manager.PostFeedback(email, comment, productIssue);
    // wait() reacts only to signals that arrive after it starts, so one emitted inside the call
    // would be missed by it and the wait would run to its limit.
    EXPECT_EQ(spy.count(), 0) << "PostSent must not arrive inside PostFeedback";
    if (!spy.wait(kSignalBoundMs))
        return std::nullopt;
    // wait() ends after a signal, so a duplicate delivered in the same pass shows up here.
    EXPECT_EQ(spy.count(), 1);
    return spy.takeFirst().at(0).toBool();
}

// Holds the certificates and starts a server with matching manager settings. The parameterised
// fixtures derived from it run the suite hooks again for their own suites, so the static members
// are filled anew each time.
class FeedbackPostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new QTemporaryDir();
        ASSERT_TRUE(s_folder->isValid());
        s_trusted = MakeSelfSignedCertificate(s_folder->path(), QStringLiteral("trusted"), 1);
        s_untrusted = MakeSelfSignedCertificate(s_folder->path(), QStringLiteral("untrusted"), 2);
        // StartServer and the tests dereference these optionals without checking them again.
        ASSERT_TRUE(s_trusted && s_untrusted);
    }

    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the folder from disk.
        delete s_folder;
        s_folder = nullptr;
    }

    // A TLS server with the trusted certificate, and the manager set to post to it.
    void StartServer(ServerBehaviour behaviour, const QByteArray& clientKey = kKey, int timeoutMs = 10000)
    {
        // The pointer refers to the value inside the static optional, which outlives the server
        // held by the fixture.
        m_server = std::make_unique<FeedbackTestServer>(&*s_trusted, std::move(behaviour));
        ASSERT_TRUE(m_server->Start());
        FeedbackSettings settings;
        // Needs the server to be started, because the URL is built from the port it listens on.
        settings.url = ServerUrl(QStringLiteral("https"), m_server->Port());
        settings.key = clientKey;
        settings.timeoutMs = timeoutMs;
        // No system authority vouches for a self-signed certificate, so the manager accepts the
        // server only because of this entry.
        settings.extraCaCertificates = {s_trusted->certificate};
        FeedbackPostManager::GetInstance().Configure(settings);
    }

    // Each arg() call replaces the lowest marker left, so the scheme fills %1 and the port %2. An
    // empty query is not set, which avoids a bare question mark at the end.
    static QUrl ServerUrl(const QString& scheme, int port, const QString& query = QString())
    {
        QUrl url(QStringLiteral("%1://127.0.0.1:%2/feedback").arg(scheme).arg(port));
        if (!query.isEmpty())
            url.setQuery(query);
        return url;
    }

    static QTemporaryDir* s_folder;
    static std::optional<TestCertificate> s_trusted;
    static std::optional<TestCertificate> s_untrusted;
    // Each test runs on a new fixture object, so it starts without a server.
    std::unique_ptr<FeedbackTestServer> m_server;
};

QTemporaryDir* FeedbackPostTest::s_folder = nullptr;
std::optional<TestCertificate> FeedbackPostTest::s_trusted;
std::optional<TestCertificate> FeedbackPostTest::s_untrusted;

TEST_F(FeedbackPostTest, SignedPostCarriesEveryField)
{
    // The braces give the key the server verifies with, its status for a correctly signed post,
    // and whether it stays silent.
    StartServer({kKey.toStdString(), 200, false});
    // These characters are the hard ones for form encoding. Sent raw, + would decode to a space
    // and & would start a new field, while umlauts take several bytes in UTF-8.
    const QString comment = QStringLiteral("Löcher + Ränder & mehr = 100%\nzweite Zeile ~_.-");
    // The two readings bracket the timestamp in the post. The comparisons are inclusive, since all
    // three can fall within the same second.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    EXPECT_EQ(PostAndWait(QStringLiteral("ann@example.org"), comment, true), std::optional<bool>(true));
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    const std::vector<ReceivedPost> posts = m_server->Posts();
    ASSERT_EQ(posts.size(), 1u);
    const ReceivedPost& post = posts.front();
    EXPECT_EQ(post.path, "/feedback");
    EXPECT_EQ(post.contentType, "application/x-www-form-urlencoded");
    EXPECT_TRUE(post.signatureValid);
    // 40 hex digits are 20 bytes; the nonce below has 32 digits, or 16 bytes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(FromUtf8(post.signature)).hasMatch());

    // Comparing the full set of names finds an unexpected field as well as a missing one, whatever
    // order they were sent in.
    std::set<std::string> names;
    for (const auto& field : post.fields)
        names.insert(field.first);
    EXPECT_EQ(names, (std::set<std::string>{"comment", "email", "nonce", "product", "signature", "timestamp", "type",
                                            "version"}));
    EXPECT_EQ(FromUtf8(post.fields.at("email")), QStringLiteral("ann@example.org"));
    EXPECT_EQ(FromUtf8(post.fields.at("comment")), comment);
    EXPECT_EQ(post.fields.at("type"), "product_issue");
    EXPECT_EQ(FromUtf8(post.fields.at("product")), Kvl::Resource::String::PROJECT_NAME);
    // The expected version is queried at run time, so a new version number needs no change here.
    Mavix::Objects::Util::VersionInfo version;
    ASSERT_EQ(Mavix::Objects::Util::QueryVersionInfo(version), Mavix::Core::eQvmSuccess);
    EXPECT_EQ(FromUtf8(post.fields.at("version")), QString::fromStdWString(version.text));
    const qint64 timestamp = std::stoll(post.fields.at("timestamp"));
    EXPECT_GE(timestamp, before);
    EXPECT_LE(timestamp, after);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(FromUtf8(post.fields.at("nonce"))).hasMatch());
}

TEST_F(FeedbackPostTest, EachPostIsAnsweredOnceWithItsOwnNonceAndType)
{
    StartServer({kKey.toStdString(), 200, false});
    FeedbackPostManager& manager = FeedbackPostManager::GetInstance();
    QSignalSpy spy(&manager, &FeedbackPostManager::PostSent);
    manager.PostFeedback(QStringLiteral("a@example.org"), QStringLiteral("first"), true);
    manager.PostFeedback(QStringLiteral("b@example.org"), QStringLiteral("second"), false);
    // One wait() may cover just one answer, so the loop goes on until both are in or a wait runs
    // out. Testing the count first avoids a full 20 second wait when both have already arrived.
    while (spy.count() < 2 && spy.wait(kSignalBoundMs)) {
    }
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(spy.at(1).at(0).toBool());

    const std::vector<ReceivedPost> posts = m_server->Posts();
    ASSERT_EQ(posts.size(), 2u);
    // The posts may reach the server in either order, so the types are compared as a set.
    std::set<std::string> types{posts[0].fields.at("type"), posts[1].fields.at("type")};
    EXPECT_EQ(types, (std::set<std::string>{"feature_request", "product_issue"}));
    EXPECT_NE(posts[0].fields.at("nonce"), posts[1].fields.at("nonce"));
}

// The status applies only if the server accepts the signature. WrongKey therefore expects failure
// although its status is 200.
struct AnswerCase {
    const char* name;
    QByteArray clientKey;
    int statusWhenSigned;
    bool expectedSuccess;
};

class FeedbackAnswerTest : public FeedbackPostTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(FeedbackAnswerTest, OnlyA2xxAnswerCountsAsSent)
{
    const AnswerCase& answer = GetParam();
    StartServer({kKey.toStdString(), answer.statusWhenSigned, false}, answer.clientKey);
    EXPECT_EQ(PostAndWait(QStringLiteral("c@example.org"), QStringLiteral("text"), false),
              std::optional<bool>(answer.expectedSuccess));
    // The request arrives in each case, so a false result stems from the answer and not from a
    // post held back. A count above 1 would reveal a retry.
    EXPECT_EQ(m_server->Posts().size(), 1u);
}

// The case names become part of the test names, so they must be unique and contain no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Answers, FeedbackAnswerTest,
                         ::testing::Values(AnswerCase{"Ok", kKey, 200, true}, AnswerCase{"Created", kKey, 201, true},
                                           AnswerCase{"ServerError", kKey, 500, false},
                                           // the server answers 403 to a signature it cannot verify
                                           AnswerCase{"WrongKey", QByteArrayLiteral("another-key"), 200, false}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(FeedbackPostTest, SilentServerEndsInTimeout)
{
    // The server takes the post but does not answer, so the 500 ms limit has to end it. That is
    // far below the 20 seconds of PostAndWait, whose own expiry would give an empty optional
    // instead of false.
    StartServer({kKey.toStdString(), 200, true}, kKey, 500);
    EXPECT_EQ(PostAndWait(QStringLiteral("d@example.org"), QStringLiteral("text"), true), std::optional<bool>(false));
    EXPECT_EQ(m_server->Posts().size(), 1u);
}

TEST_F(FeedbackPostTest, UntrustedServerCertificateFails)
{
    StartServer({kKey.toStdString(), 200, false});
    FeedbackSettings settings;
    settings.url = ServerUrl(QStringLiteral("https"), m_server->Port());
    settings.key = kKey;
    settings.extraCaCertificates = {s_untrusted->certificate};
    // Replaces the settings made by StartServer. The server still presents the trusted
    // certificate, but the manager now knows only the other one.
    FeedbackPostManager::GetInstance().Configure(settings);

    EXPECT_EQ(PostAndWait(QStringLiteral("e@example.org"), QStringLiteral("text"), true), std::optional<bool>(false));
    // The TLS handshake fails before any HTTP data is sent, so the server has no post to record.
    EXPECT_TRUE(m_server->Posts().empty());
}

TEST_F(FeedbackPostTest, ConnectionRefusedFails)
{
    StartServer({kKey.toStdString(), 200, false});
    // Read before the reset, since the server object is gone afterwards.
    const int port = m_server->Port();
    m_server.reset(); // nothing listens on the port any more
    FeedbackSettings settings;
    settings.url = ServerUrl(QStringLiteral("https"), port);
    settings.key = kKey;
    settings.extraCaCertificates = {s_trusted->certificate};
    FeedbackPostManager::GetInstance().Configure(settings);

    EXPECT_EQ(PostAndWait(QStringLiteral("f@example.org"), QStringLiteral("text"), true), std::optional<bool>(false));
}

struct RefusalCase {
    const char* name;
    const char* url; // {tls}, {plain}: ports of the TLS and of the plain server
    QByteArray key;
};

class FeedbackRefusalTest : public FeedbackPostTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FeedbackRefusalTest, RefusedWithoutAnyRequest)
{
    const RefusalCase& refusal = GetParam();
    // Both servers listen during each case, so a request that got out on either scheme would be
    // recorded rather than merely fail to connect.
    FeedbackTestServer tlsServer(&*s_trusted, {kKey.toStdString(), 200, false});
    // Without a certificate this server speaks plain HTTP.
    FeedbackTestServer plainServer(nullptr, {kKey.toStdString(), 200, false});
    ASSERT_TRUE(tlsServer.Start());
    ASSERT_TRUE(plainServer.Start());
    FeedbackSettings settings;
    // The ports are known only at run time, so the cases carry markers. A URL without one, as in
    // NoHost, passes through unchanged.
    settings.url = QUrl(QString::fromLatin1(refusal.url)
                            .replace(QStringLiteral("{tls}"), QString::number(tlsServer.Port()))
                            .replace(QStringLiteral("{plain}"), QString::number(plainServer.Port())));
    settings.key = refusal.key;
    settings.extraCaCertificates = {s_trusted->certificate};
    FeedbackPostManager::GetInstance().Configure(settings);

    EXPECT_EQ(PostAndWait(QStringLiteral("g@example.org"), QStringLiteral("text"), true), std::optional<bool>(false));
    EXPECT_TRUE(tlsServer.Posts().empty());
    EXPECT_TRUE(plainServer.Posts().empty());
}

// Each case breaks one condition and keeps the rest valid: NoKey has a usable https URL, and
// PlainHttp has a key and a listening server. The refusal can thus be put down to that one
// condition.
INSTANTIATE_TEST_SUITE_P(Refusals, FeedbackRefusalTest,
                         ::testing::Values(RefusalCase{"NoUrl", "", kKey},
                                           RefusalCase{"NoKey", "https://127.0.0.1:{tls}/feedback", QByteArray()},
                                           RefusalCase{"PlainHttp", "http://127.0.0.1:{plain}/feedback", kKey},
                                           RefusalCase{"NoHost", "https:///feedback", kKey}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

// The log names what failed and where, but none of the secrets or the user's text.
TEST_F(FeedbackPostTest, LogKeepsSecretsAndBodyOut)
{
    QTemporaryDir logFolder;
    ASSERT_TRUE(logFolder.isValid());
    const QString logPath = logFolder.filePath(QStringLiteral("feedback.log"));
    Mavix::Core::LoggerSettings logSettings;
    logSettings.filePath = logPath.toStdWString();
    logSettings.level = 0;
    Mavix::Core::ILogger* logger = Mavix::Core::Kernel::Instance().Logger();
    ASSERT_TRUE(logger->Configure(logSettings));

    const QByteArray key = QByteArrayLiteral("log-probe-key-31337");
    // The 500 answer makes the post fail, which gives the manager something to log.
    StartServer({key.toStdString(), 500, false}, key);
    FeedbackSettings settings;
    // Adds a query to the URL set by StartServer. The log has to show host, port and path, but not
    // this part.
    settings.url = ServerUrl(QStringLiteral("https"), m_server->Port(), QStringLiteral("ticket=query-secret"));
    settings.key = key;
    settings.extraCaCertificates = {s_trusted->certificate};
    FeedbackPostManager::GetInstance().Configure(settings);
    EXPECT_EQ(PostAndWait(QStringLiteral("probe-mail@example.org"), QStringLiteral("comment-probe-text"), true),
              std::optional<bool>(false));
    logger->Flush();
    // Default settings take the logger off the file before it is read and before its folder is
    // deleted at the end of the test.
    logger->Configure(Mavix::Core::LoggerSettings());

    QFile logFile(logPath);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(logFile.readAll());
    ASSERT_EQ(m_server->Posts().size(), 1u);
    // Without this check and the next, an empty log would pass the search for secrets.
    EXPECT_TRUE(log.contains(QStringLiteral("127.0.0.1:%1/feedback").arg(m_server->Port()))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("500"))) << log.toStdString();
    // The signature is not known in advance, so it is taken from the post the server received.
    for (const QString& secret :
         {QString::fromLatin1(key), QStringLiteral("query-secret"), FromUtf8(m_server->Posts().front().signature),
          QStringLiteral("comment-probe-text"), QStringLiteral("probe-mail")})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}

// A configuration with values only in the system store.
class SystemStoreConfig : public IConfigManager {
public:
    // Filled by the test before use; a key left out counts as not configured.
    QHash<QString, QString> values;

    void SetConfigFilePath(const QString&) override {}
    QString GetConfigFilePath() const override { return QString(); }
    bool Initialize() override { return true; }
    bool GetBoolValue(const QString&, bool defaultValue, SettingType) const override { return defaultValue; }
    int GetIntValue(const QString& key, int defaultValue, SettingType type) const override
    {
        bool ok = false;
        // Missing or non-numeric text leaves ok false, and the caller gets its default. The text
        // 1234 gives the number 1234.
        const int value = Lookup(key, type).toInt(&ok);
        return ok ? value : defaultValue;
    }
    double GetRealValue(const QString&, double defaultValue, SettingType) const override { return defaultValue; }
    QString GetStringValue(const QString& key, const QString& defaultValue, SettingType type) const override
    {
        const QString value = Lookup(key, type);
        // Only a null string means missing. A key stored with empty text returns that text and not
        // the default.
        return value.isNull() ? defaultValue : value;
    }
    bool IsDebugEnabled() const override { return false; }
    int GetQuadEngine() const override { return 0; }
    int GetServerConfig() const override { return 0; }
    bool IsDefaultServer() const override { return true; }
    QStringList GetAppNames() const override { return {}; }
    LogConfig GetLogConfig() const override { return {}; }
    QString GetCacheFolder() const override { return QString(); }
    void AddRecentFile(const QString&, bool) override {}
    void RemoveRecentFile(const QString&) override {}
    MRUFile GetRecentFile(int) const override { return {}; }
    QList<MRUFile> GetRecentFiles() const override { return {}; }
    void SetMaxRecentFiles(int) override {}
    int GetMaxRecentFiles() const override { return 0; }
    void announceFileClosed(const QString&) override {}
    void announceFileSaved(const QString&) override {}
    QList<MRUFile> GetSampleFiles() const override { return {}; }
    QString GetLastOpenedFolder(bool) const override { return QString(); }
    void SetLastOpenedFolder(const QString&, bool) override {}

private:
    QString Lookup(const QString& key, SettingType type) const
    {
        // Other setting types find nothing, so a value looked up in the wrong store comes back as
        // the default and fails the expectations.
        return type == eSystemSettings ? values.value(key) : QString();
    }
};

// A null environmentValue removes the variable, while empty or blank text is passed to qputenv.
// The expected key is the one after trimming.
struct ConfigurationCase {
    const char* name;
    bool configured;              // url, key and timeout in the system store
    const char* environmentValue; // null: variable unset
    QByteArray expectedKey;
};

// The environment belongs to the whole process, so the variable is saved before each case and
// restored after it, even when an assertion failed. Otherwise a case would change what later tests
// read.
class FeedbackConfigurationTest : public ::testing::TestWithParam<ConfigurationCase> {
protected:
    void SetUp() override
    {
        // Presence is kept separately, because qgetenv gives an empty result for an unset variable
        // too.
        m_hadKey = qEnvironmentVariableIsSet("KVL_FEEDBACK_KEY");
        m_savedKey = qgetenv("KVL_FEEDBACK_KEY");
    }
    void TearDown() override
    {
        if (m_hadKey)
            qputenv("KVL_FEEDBACK_KEY", m_savedKey);
        else
            qunsetenv("KVL_FEEDBACK_KEY");
    }

private:
    bool m_hadKey = false;
    QByteArray m_savedKey;
};

TEST_P(FeedbackConfigurationTest, EnvironmentKeyTakesPrecedence)
{
    const ConfigurationCase& config = GetParam();
    SystemStoreConfig store;
    if (config.configured) {
        // The blanks and line breaks around URL and key are there to be trimmed; the expectations
        // below hold the bare values.
        store.values.insert(Kvl::Utilities::CFG_ELEM_FEEDBACK_URL, QStringLiteral(" https://feedback.test/post \n"));
        store.values.insert(Kvl::Utilities::CFG_ELEM_FEEDBACK_KEY, QStringLiteral("\n  config-key  "));
        store.values.insert(Kvl::Utilities::CFG_ELEM_FEEDBACK_TIMEOUT, QStringLiteral("1234"));
    }
    if (config.environmentValue)
        qputenv("KVL_FEEDBACK_KEY", config.environmentValue);
    else
        qunsetenv("KVL_FEEDBACK_KEY");

    // The environment must be set up before this call, which combines it with the store.
    const FeedbackSettings settings = FeedbackPostManager::SettingsFromConfiguration(store);
    EXPECT_EQ(settings.key, config.expectedKey);
    // Without a configured URL the result is an empty QUrl, even when the environment supplies a
    // key.
    EXPECT_EQ(settings.url, config.configured ? QUrl(QStringLiteral("https://feedback.test/post")) : QUrl());
    EXPECT_EQ(settings.timeoutMs, config.configured ? 1234 : Kvl::Utilities::CFG_ELEM_FEEDBACK_TIMEOUT_DEFAULT_VALUE);
    EXPECT_TRUE(settings.extraCaCertificates.isEmpty());
}

// The empty and blank cases show that such a variable does not hide the configured key.
// EnvironmentWins has both keys present, and EnvironmentOnly shows that the variable works without
// anything in the store.
INSTANTIATE_TEST_SUITE_P(
    Keys, FeedbackConfigurationTest,
    ::testing::Values(ConfigurationCase{"ConfiguredOnly", true, nullptr, QByteArrayLiteral("config-key")},
                      ConfigurationCase{"EmptyEnvironment", true, "", QByteArrayLiteral("config-key")},
                      ConfigurationCase{"BlankEnvironment", true, "   ", QByteArrayLiteral("config-key")},
                      ConfigurationCase{"EnvironmentWins", true, "env-key", QByteArrayLiteral("env-key")},
                      ConfigurationCase{"EnvironmentOnly", false, "env-key", QByteArrayLiteral("env-key")},
                      ConfigurationCase{"Nothing", false, nullptr, QByteArray()}),
    [](const ::testing::TestParamInfo<ConfigurationCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace Kvl::Services::Test
