/*
 * Starts the development cloud server from its executable and checks its OAuth 1.0 answers over
 * TLS, then checks the starts it must refuse. In the fixture tests the data is prepared first,
 * StartServer launches the process and connects a client, and SignIn trades a password for a token
 * that the signer carries into later requests. The signer computes its signatures here, so
 * agreement with the server means that both follow the same rules. Refusals are compared by status
 * and by the error word in the JSON body.
 */
#include "CloudDevServerSupport.h"
#include "ProcessSupport.h"

#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <gtest/gtest.h>
#include <httplib.h>

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

namespace {

using Form = std::vector<std::pair<std::string, std::string>>;
using Kvl::TestSupport::CloudDevServer;

// Percent-encodes the UTF-8 bytes and leaves only letters, digits and "-._~" as they are, which is
// the set OAuth signatures require. A space becomes %20 and not "+"; with any other encoding the
// two sides would sign different text.
std::string Enc(const std::string& text)
{
    return QUrl::toPercentEncoding(QString::fromStdString(text)).toStdString();
}

// A client's OAuth 1.0 signer, written from RFC 5849 apart from the server's code.
struct ClientSigner {
    std::string consumerKey;
    std::string consumerSecret;
    // Stays empty until a sign-in. Requests are then signed for the consumer alone, without an
    // oauth_token parameter and with an empty second half of the key.
    std::string token;
    std::string tokenSecret;
    int64_t timestamp = 0; // 0: now
    std::string nonce;     // empty: a new one

    // Gives the parameters that go both into the signature and into the header, without the
    // signature itself. Timestamp and nonce are chosen anew on each call unless the signer fixes
    // them, so one signer can send many requests.
    std::map<std::string, std::string> OAuthParams() const
    {
        // Shared by all signers, so that two requests within the same second still get different
        // nonces, such as n1700000000x1 and n1700000000x2.
        static int counter = 0;
        const int64_t now =
            timestamp != 0
                ? timestamp
                : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                      .count();
        std::map<std::string, std::string> oauth{
            {"oauth_consumer_key", consumerKey},
            {"oauth_nonce", nonce.empty() ? "n" + std::to_string(now) + "x" + std::to_string(++counter) : nonce},
            {"oauth_signature_method", "HMAC-SHA1"},
            {"oauth_timestamp", std::to_string(now)},
            {"oauth_version", "1.0"}};
        if (!token.empty())
            oauth["oauth_token"] = token;
        return oauth;
    }

    // Builds the Authorization header for one request. The url goes into the base string as it
    // stands and its query is not split into parameters, so callers pass a URL without one; form
    // fields have to come in through the form argument.
    std::string Authorization(const std::string& method, const std::string& url, const Form& form) const
    {
        std::map<std::string, std::string> oauth = OAuthParams();
        std::vector<std::string> pairs;
        for (const auto& pair : oauth)
            pairs.push_back(Enc(pair.first) + "=" + Enc(pair.second));
        for (const auto& pair : form)
            pairs.push_back(Enc(pair.first) + "=" + Enc(pair.second));
        // Names and values are encoded before the sort because the standard orders the encoded
        // text. The server sorts on its own side, so the order in which the form lists its fields
        // does not matter.
        std::sort(pairs.begin(), pairs.end());
        std::string normalized;
        for (const std::string& pair : pairs)
            normalized += (normalized.empty() ? "" : "&") + pair;
        // The parameter text is encoded a second time as a whole: a space in a value is %20 in the
        // pair and %2520 here, and the "=" and "&" between pairs become %3D and %26.
        const std::string base = method + "&" + Enc(url) + "&" + Enc(normalized);
        // The "&" stays even when there is no token secret, so a consumer-only request is signed
        // with the key "secret&".
        const std::string key = Enc(consumerSecret) + "&" + Enc(tokenSecret);
        // Added only after the base string is built, since a signature cannot cover itself.
        oauth["oauth_signature"] =
            QMessageAuthenticationCode::hash(QByteArray::fromStdString(base), QByteArray::fromStdString(key),
                                             QCryptographicHash::Sha1)
                .toBase64()
                .toStdString();
        std::string header = "OAuth ";
        // "OAuth " has 6 characters, so a longer header already holds a pair and needs a comma
        // first. The Base64 signature may contain "+", "/" and "=", which is why the values are
        // encoded here too.
        for (const auto& pair : oauth)
            header += (header.size() > 6 ? ", " : "") + pair.first + "=\"" + Enc(pair.second) + "\"";
        return header;
    }
};

// Writes the form in its given order with the same encoding the signer uses, so that decoding the
// body gives back exactly the signed values.
std::string FormText(const Form& form)
{
    std::string text;
    for (const auto& pair : form)
        text += (text.empty() ? "" : "&") + Enc(pair.first) + "=" + Enc(pair.second);
    return text;
}

// Reads the form-encoded answers of the token endpoints. If a name comes twice, the last value
// wins.
std::map<std::string, std::string> ParseForm(const std::string& text)
{
    std::map<std::string, std::string> values;
    const QUrlQuery query(QString::fromStdString(text));
    for (const auto& item : query.queryItems(QUrl::FullyDecoded))
        values[item.first.toStdString()] = item.second.toStdString();
    return values;
}

// Keeps apart three outcomes: "no answer" when the request itself failed, the server's error word,
// and an empty string when the body is not JSON or has no error field. A test that expects a
// certain word fails on the other two.
std::string ErrorOf(const httplib::Result& result)
{
    if (!result)
        return "no answer";
    return QJsonDocument::fromJson(QByteArray::fromStdString(result->body))
        .object()
        .value(QLatin1String("error"))
        .toString()
        .toStdString();
}

// SetUp only prepares the data and does not launch anything, because the tests pass different
// command-line arguments. Each test therefore has to call StartServer before it uses m_client.
class DevServerProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(m_server.Prepare(error)) << error.toStdString();
    }

    // Can be called again after a stop. The data is not prepared anew, so the second process finds
    // what the first one left, and the client is rebuilt for the port the server reports now.
    void StartServer(const QStringList& arguments = {})
    {
        QString error;
        ASSERT_TRUE(m_server.Start(arguments, error)) << error.toStdString();
        m_client = std::make_unique<httplib::SSLClient>("127.0.0.1", m_server.Port());
        // The server's certificate file is what the client trusts, so verification can stay
        // switched on and the TLS setup is tested along with the requests.
        m_client->set_ca_cert_path(m_server.CertificatePath().toStdString().c_str());
        m_client->enable_server_certificate_verification(true);
        m_client->set_connection_timeout(10);
        m_client->set_read_timeout(10);
    }

    // Signatures cover the full URL with scheme, host and port, while the client is given only the
    // path.
    std::string Url(const std::string& path) const { return m_server.BaseUrl().toStdString() + path; }

    // The zero timestamp and the empty nonce make the signer pick fresh ones for each request. The
    // empty token makes it sign as the application, without a user.
    ClientSigner ConsumerSigner() const
    {
        return ClientSigner{m_server.consumer.key.toStdString(), m_server.consumer.secret.toStdString(), {}, {}, 0, {}};
    }

    // The form is used twice, once for the signature and once for the body. Both must come from
    // the same list, or the server computes a different signature.
    httplib::Result Post(const std::string& path, const Form& form, const ClientSigner& signer)
    {
        const httplib::Headers headers{{"Authorization", signer.Authorization("POST", Url(path), form)}};
        return m_client->Post(path.c_str(), headers, FormText(form), "application/x-www-form-urlencoded");
    }

    // Nothing but the OAuth parameters is signed here, so the path must not carry a query.
    httplib::Result Get(const std::string& path, const ClientSigner& signer)
    {
        const httplib::Headers headers{{"Authorization", signer.Authorization("GET", Url(path), {})}};
        return m_client->Get(path.c_str(), headers);
    }

    // Signs in with the seeded account; the signer then carries its token.
    bool SignIn(ClientSigner& signer, const std::string& password)
    {
        const auto result = Post("/oauth/access_token",
                                 {{"x_auth_mode", "client_auth"},
                                  {"x_auth_username", m_server.account.email.toStdString()},
                                  {"x_auth_password", password}},
                                 signer);
        // On a refusal or a lost connection the signer is left as it was and can be used again.
        if (!result || result->status != 200)
            return false;
        const auto answer = ParseForm(result->body);
        // A missing field makes at() throw, so an incomplete answer cannot pass for a sign-in.
        signer.token = answer.at("oauth_token");
        signer.tokenSecret = answer.at("oauth_token_secret");
        // The token must also belong to the seeded account; a token for another user counts as a
        // failed sign-in.
        return answer.at("user_id") == m_server.account.id.toStdString();
    }

    // Declared before the client and thus destroyed after it, so the client is gone before its
    // server object.
    CloudDevServer m_server{QStringLiteral(KVL_CLOUD_DEVSERVER_PATH)};
    std::unique_ptr<httplib::SSLClient> m_client;
};

TEST_F(DevServerProtocolTest, SignInGivesATokenThatReadsTheIdentity)
{
    StartServer();
    ClientSigner signer = ConsumerSigner();
    ASSERT_TRUE(SignIn(signer, m_server.account.password.toStdString()));
    const auto result = Get("/oauth/userinfo", signer);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    const QJsonObject identity = QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
    EXPECT_EQ(identity.value("userId").toString(), m_server.account.id);
    EXPECT_EQ(identity.value("email").toString(), m_server.account.email);
    EXPECT_EQ(identity.value("firstName").toString(), m_server.account.firstName);
    EXPECT_EQ(identity.value("lastName").toString(), m_server.account.lastName);
}

// The request is correctly signed and names a real account, so only the password can be the cause.
// It is sent without SignIn, which would reduce the answer to false and hide the status and the
// reason.
TEST_F(DevServerProtocolTest, WrongPasswordIsRefused)
{
    StartServer();
    const auto result = Post("/oauth/access_token",
                             {{"x_auth_mode", "client_auth"},
                              {"x_auth_username", m_server.account.email.toStdString()},
                              {"x_auth_password", "wrong"}},
                             ConsumerSigner());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 401);
    EXPECT_EQ(ErrorOf(result), "credentials_refused");
}

// Each case starts from a signer that works and spoils one thing, so the reason returned must
// point to that one thing. The last two leave out the token or the whole signature.
TEST_F(DevServerProtocolTest, BadlySignedRequestsAreRefusedWithTheirReason)
{
    StartServer();
    ClientSigner signedIn = ConsumerSigner();
    ASSERT_TRUE(SignIn(signedIn, m_server.account.password.toStdString()));

    const struct {
        const char* name;
        // A function and not a finished result, so that each request is signed and sent when the
        // loop reaches its case and the timestamps are fresh.
        std::function<httplib::Result()> send;
        const char* reason;
    } cases[] = {
        {"tampered signature",
         [&] {
             std::string header = signedIn.Authorization("GET", Url("/oauth/userinfo"), {});
             // The text oauth_signature=" is 17 characters long, so this is the first character of
             // the signature. The method parameter does not match, because its name goes on with
             // "_" where this text has "=".
             const auto at = header.find("oauth_signature=\"") + 17;
             // Yields a different character in every case: "A" turns into "B" and anything else
             // into "A".
             header[at] = header[at] == 'A' ? 'B' : 'A';
             return m_client->Get("/oauth/userinfo", httplib::Headers{{"Authorization", header}});
         },
         "signature_invalid"},
        {"parameter changed after signing",
         [&] {
             const std::string header = signedIn.Authorization("GET", Url("/oauth/userinfo"), {});
             // The added query parameter is not in the signature. The server has to count query
             // parameters into its own base string to notice it.
             return m_client->Get("/oauth/userinfo?extra=1", httplib::Headers{{"Authorization", header}});
         },
         "signature_invalid"},
        {"wrong consumer secret",
         [&] {
             // Works on a copy, because the other cases still need the signer that works.
             ClientSigner signer = signedIn;
             signer.consumerSecret = "guessed";
             return Get("/oauth/userinfo", signer);
         },
         "signature_invalid"},
        {"wrong token secret",
         [&] {
             ClientSigner signer = signedIn;
             signer.tokenSecret = "guessed";
             return Get("/oauth/userinfo", signer);
         },
         "signature_invalid"},
        {"stale timestamp",
         [&] {
             ClientSigner signer = signedIn;
             // One hour in the past. The signature is made with this old time and is correct in
             // itself, so only the age is left to be refused.
             signer.timestamp =
                 std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                     .count()
                 - 3600;
             return Get("/oauth/userinfo", signer);
         },
         "timestamp_refused"},
        {"reused nonce",
         [&] {
             ClientSigner signer = signedIn;
             signer.nonce = "once-only";
             // A nonce is one-time within its timestamp: both requests carry the same one.
             signer.timestamp =
                 std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                     .count();
             const auto first = Get("/oauth/userinfo", signer);
             // Unless the first request is accepted, the second refusal proves nothing about
             // reuse. EXPECT is used because ASSERT cannot stand in a function that returns a
             // value.
             EXPECT_TRUE(first && first->status == 200);
             return Get("/oauth/userinfo", signer);
         },
         "nonce_reused"},
        {"unknown consumer",
         [&] {
             ClientSigner signer = signedIn;
             signer.consumerKey = "someone-else";
             return Get("/oauth/userinfo", signer);
         },
         "consumer_unknown"},
        {"unknown token",
         [&] {
             ClientSigner signer = signedIn;
             // The secret of the real token is still used for signing, yet the answer must name
             // the token and not the signature.
             signer.token = "never-handed-out";
             return Get("/oauth/userinfo", signer);
         },
         "token_unknown"},
        {"consumer-only signature where a user is needed", [&] { return Get("/oauth/userinfo", ConsumerSigner()); },
         "token_missing"},
        {"no signature at all", [&] { return m_client->Get("/oauth/userinfo"); }, "signature_missing"},
    };
    for (const auto& c : cases) {
        const httplib::Result result = c.send();
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, 401) << c.name;
        EXPECT_EQ(ErrorOf(result), c.reason) << c.name;
    }
}

// Follows a token through expiry and exchange: the old one stops reading the identity but can
// still be traded once for a new one.
TEST_F(DevServerProtocolTest, ExpiredTokenIsRefusedUntilRefreshed)
{
    StartServer({QStringLiteral("--token-lifetime"), QStringLiteral("3")});
    ClientSigner signer = ConsumerSigner();
    ASSERT_TRUE(SignIn(signer, m_server.account.password.toStdString()));
    // The lifetime is 3 seconds. Waiting 4.1 leaves more than a second over, which is enough even
    // where times are counted in whole seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(4100));
    const auto expired = Get("/oauth/userinfo", signer);
    ASSERT_TRUE(expired);
    EXPECT_EQ(expired->status, 401);
    EXPECT_EQ(ErrorOf(expired), "token_expired");

    // Signed with the expired token, which refresh has to accept although userinfo has just
    // refused it.
    const auto refreshed = Post("/oauth/refresh", {}, signer);
    ASSERT_TRUE(refreshed);
    ASSERT_EQ(refreshed->status, 200) << refreshed->body;
    const auto answer = ParseForm(refreshed->body);
    ClientSigner renewed = signer;
    renewed.token = answer.at("oauth_token");
    renewed.tokenSecret = answer.at("oauth_token_secret");
    EXPECT_NE(renewed.token, signer.token);
    EXPECT_EQ(answer.at("expires_in"), "3");
    // The renewed token lives for 3 seconds as well, so this request must follow without a long
    // pause.
    const auto identity = Get("/oauth/userinfo", renewed);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->status, 200);
    // The exchanged token is gone.
    EXPECT_EQ(ErrorOf(Post("/oauth/refresh", {}, signer)), "token_unknown");
}

TEST_F(DevServerProtocolTest, RevokedTokenIsRefused)
{
    StartServer();
    ClientSigner signer = ConsumerSigner();
    ASSERT_TRUE(SignIn(signer, m_server.account.password.toStdString()));
    const auto revoked = Post("/oauth/revoke", {}, signer);
    ASSERT_TRUE(revoked);
    EXPECT_EQ(revoked->status, 200);
    // After a revocation the token is reported as unknown and gets no reason of its own.
    EXPECT_EQ(ErrorOf(Get("/oauth/userinfo", signer)), "token_unknown");
}

TEST_F(DevServerProtocolTest, TokensSurviveARestartAndNoPasswordIsKeptInClear)
{
    StartServer();
    ClientSigner signer = ConsumerSigner();
    ASSERT_TRUE(SignIn(signer, m_server.account.password.toStdString()));
    // The client goes first, so that it holds no connection while the server stops.
    m_client.reset();
    ASSERT_TRUE(m_server.Stop());

    StartServer();
    // Uses the token from before the restart without a new sign-in, so the server must have read
    // it back from its data folder.
    const auto identity = Get("/oauth/userinfo", signer);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->status, 200) << identity->body;

    const QByteArray password = m_server.account.password.toUtf8();
    // Searches the raw bytes of the files under the data folder, at any depth, for the password.
    for (QDirIterator files(m_server.DataPath(), QDir::Files, QDirIterator::Subdirectories); files.hasNext();) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains(password)) << file.fileName().toStdString();
    }
    // The account's folder shows that the search above looked where the server really writes.
    EXPECT_TRUE(QDir(m_server.DataPath()).exists(QStringLiteral("storage/") + m_server.account.id));
    m_client.reset();
    ASSERT_TRUE(m_server.Stop());
    // Checked after the stop, so that what the server logs while shutting down is covered too.
    EXPECT_FALSE(m_server.Log().contains(QByteArray::fromStdString(signer.token)));
}

TEST_F(DevServerProtocolTest, OversizedBodyIsRefusedBeforeItIsRead)
{
    StartServer({QStringLiteral("--max-body"), QStringLiteral("4096")});
    // The password alone is twice the limit of 4096 bytes. It is also wrong, so a 413 instead of a
    // 401 shows that the size is judged before the credentials.
    const Form form{{"x_auth_mode", "client_auth"},
                    {"x_auth_username", m_server.account.email.toStdString()},
                    {"x_auth_password", std::string(8192, 'p')}};
    const auto result = Post("/oauth/access_token", form, ConsumerSigner());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 413);
}

TEST_F(DevServerProtocolTest, InjectedFaultsAnswerAndAHangUpLeavesTheServerRunning)
{
    // Each fault joins a path to a kind of failure. No fault is set for /oauth/access_token, which
    // is why the sign-in at the end can show that the server still works.
    StartServer({QStringLiteral("--fault"), QStringLiteral("/oauth/userinfo=oversized"), QStringLiteral("--fault"),
                 QStringLiteral("/oauth/refresh=status503"), QStringLiteral("--fault"),
                 QStringLiteral("/storage/v1/folders/*/files=status503")});
    // "*" stands for one segment, never for several or none.
    for (const auto& [path, status] : std::vector<std::pair<std::string, int>>{{"/storage/v1/folders/f123/files", 503},
                                                                               {"/storage/v1/folders/a/b/files", 404},
                                                                               {"/storage/v1/folders//files", 404}}) {
        const auto answer = m_client->Get(path.c_str());
        ASSERT_TRUE(answer) << path;
        // Only 503 or not 503 is compared. The 404 in the table stands for "the fault did not
        // match", whatever other status the server gives.
        EXPECT_EQ(answer->status == 503, status == 503) << path << ": " << answer->status;
    }
    // The client stops reading early; the server's write to the closed connection must not end it.
    size_t received = 0;
    m_client->Get("/oauth/userinfo", [&received](const char*, size_t length) {
        received += length;
        return received < 4096;
    });
    // This signer has no token, and the answer is still the injected 503 and not a complaint about
    // the token.
    const auto unavailable = Post("/oauth/refresh", {}, ConsumerSigner());
    ASSERT_TRUE(unavailable);
    EXPECT_EQ(unavailable->status, 503);
    ClientSigner signer = ConsumerSigner();
    EXPECT_TRUE(SignIn(signer, m_server.account.password.toStdString()));
    m_client.reset();
    EXPECT_TRUE(m_server.Stop());
}

// Runs the executable directly, without the fixture, because these starts must fail and what
// counts is the exit code and the text on the error stream.
TEST(DevServerCommandLineTest, UnsafeOrIncompleteStartsAreRefusedWithTheReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile seed(folder.filePath("escaping-seed.json"));
    ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
    seed.write(R"({"users":[{"id":"../outside","email":"e@example.test","password":"p"}]})");
    seed.close();
    const QString data = folder.filePath("data");
    // A job's record that is not one: the server does not guess at the rest of its jobs.
    const QString brokenData = folder.filePath("broken");
    ASSERT_TRUE(QDir().mkpath(brokenData + "/jobs/abc"));
    QFile record(brokenData + "/jobs/abc/scene.json");
    // This is valid JSON, so the refusal has to come from what the record says and not from the
    // parser.
    ASSERT_TRUE(record.open(QIODevice::WriteOnly) && record.write("{\"id\": \"../x\", \"state\": \"DONE\"}") > 0);
    record.close();
    const struct {
        QStringList arguments;
        // In this table 1 goes with arguments that are wrong or incomplete in themselves, and 2
        // with arguments that are well formed but name a file or data the server cannot use.
        int exitCode;
        const char* reason;
    } cases[] = {
        {{"--data", data, "--bind", "0.0.0.0"}, 1, "127.0.0.1 only"},
        {{"--port", "0"}, 1, "--data is missing"},
        {{"--data", data, "--tls-cert", "x.crt"}, 1, "go together"},
        {{"--data", data, "--port", "70000"}, 1, "does not take"},
        {{"--data", data, "--fault", "/oauth/userinfo=sometimes"}, 1, "does not take"},
        {{"--data", data, "--seed", seed.fileName()}, 2, "cannot name a storage folder"},
        {{"--data", data, "--seed", folder.filePath("absent.json")}, 2, "cannot read"},
        {{"--data", data, "--jobs", "0"}, 1, "does not take"},
        {{"--data", data, "--max-upload", "0"}, 1, "does not take"},
        {{"--data", brokenData}, 2, "is not a scene record"},
        {{"--data", data, "--installer-key", folder.filePath("absent.pem")}, 2, "cannot be read"},
        {{"--data", data, "--installer-key", seed.fileName()}, 2, "is not an Ed25519 private key"},
    };
    for (const auto& c : cases) {
        QProcess process;
        process.start(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH), c.arguments);
        const auto result = Kvl::TestSupport::FinishProcess(process, 20000);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(result.err.contains(c.reason)) << result.err.toStdString();
    }
    EXPECT_FALSE(QDir(folder.path()).exists(QStringLiteral("outside")));
}

} // namespace
