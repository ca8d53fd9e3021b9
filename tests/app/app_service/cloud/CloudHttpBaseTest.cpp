/*
 * Tests the cloud HTTP code in two stages. The first tests need no server: they compare the
 * signing buffer, the parameter encoding and the query split with exact expected bytes. The
 * CloudHttpTest cases share one development server, trusted through Qt's process-wide default TLS
 * configuration, and sign in anew for each test because tear-down resets the WebServicesManager
 * singleton. There a request is signed by NetworkHelper, sent through a QNetworkAccessManager or
 * TestClient, and turned into true or false by WaitForFinished. A test that changes the default
 * TLS configuration has to put it back, since later tests connect with it.
 */
#include "CloudDevServerSupport.h"
#include "KernelTestLog.h"

#include <Ostrel/WebServices/WebServicesManager.h>
#include <app_service/cloud/NetworkHelper.h>
#include <app_service/cloud/RequestParameterList.h>
#include <app_service/cloud/SigningCallback.h>
#include <app_service/cloud/WebApiWrapperBase.h>

#include <gtest/gtest.h>

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>

namespace Kvl::Services {
namespace {

using Ostrel::WebServices::WebServicesManager;

// ---- the signing callback's format ----

int16_t Number(const char* bytes, int offset)
{
    // Low byte first: 531 is stored as 0x13, 0x02 and read as 0x13 | 0x200. The casts to uint8_t
    // matter where char is signed, since a low byte such as 0xAD (173) would otherwise extend to a
    // negative int and overwrite the high byte.
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

TEST(SigningCallbackTest, WrapsAsTheFormatLaysOut)
{
    // The size is 2 bytes of total length, 2 of marker count, 173 positions of 2 bytes, then a
    // mixed part of 181 bytes: 4 + 346 + 181 = 531. The mixed part holds 8 input bytes (three
    // characters and the terminator, two bytes apiece) and 173 markers. A null buffer asks for the
    // size.
    EXPECT_EQ(SigningCallback(L"abc", nullptr, 0), 531);
    std::vector<char> small(530);
    EXPECT_EQ(SigningCallback(L"abc", small.data(), 530), -1);
    std::vector<char> buffer(531);
    ASSERT_EQ(SigningCallback(L"abc", buffer.data(), 531), 531);
    EXPECT_EQ(Number(buffer.data(), 0), 531);
    EXPECT_EQ(Number(buffer.data(), 2), 173);
    std::vector<int> positions;
    for (int i = 0; i < 173; ++i)
        positions.push_back(Number(buffer.data(), 4 + 2 * i));
    // Positions count from the start of the mixed part at offset 350. The 8 input bytes sit at 0,
    // 2, up to 14 with a marker after each one, and from 16 to 180 there are markers alone: 8 +
    // 165 = 173.
    std::vector<int> expected{1, 3, 5, 7, 9, 11, 13, 15};
    for (int p = 16; p <= 180; ++p)
        expected.push_back(p);
    EXPECT_EQ(positions, expected);

    QByteArray input;
    ASSERT_TRUE(UnwrapSigningBytes(QByteArray(buffer.data(), 531), input));
    EXPECT_EQ(input, QByteArray("a\0b\0c\0\0\0", 8));
    EXPECT_EQ(SigningCallback(nullptr, nullptr, 0), -1);
}

TEST(SigningCallbackTest, ReadsBackOnlyAnUntouchedBuffer)
{
    const QByteArray input("odd-length input");
    // With the added byte the input is 17 bytes long, an odd size that two-byte text cannot give,
    // so the wrapping is also tested on plain bytes.
    const QByteArray wrapped = WrapSigningBytes(input + 'x');
    QByteArray read;
    ASSERT_TRUE(UnwrapSigningBytes(wrapped, read));
    EXPECT_EQ(read, input + 'x');
    const struct {
        const char* name;
        // Offsets 0 and 2 are the low bytes of the two header fields. 350 + 1 is the first marker,
        // one past the first input byte. The flip touches no input byte, because the test expects
        // a refusal just for the framing.
        int offset;
    } changes[] = {{"total length", 0}, {"marker count", 2}, {"a marker byte", 350 + 1}};
    for (const auto& change : changes) {
        QByteArray damaged = wrapped;
        damaged[change.offset] = static_cast<char>(damaged[change.offset] ^ 0x01);
        EXPECT_FALSE(UnwrapSigningBytes(damaged, read)) << change.name;
    }
}

// The format's 16-bit fields read back as signed numbers: longer texts would
// give a buffer whose length field is negative.
TEST(SigningCallbackTest, TextTooLongForTheFormatIsRefused)
{
    // The terminator takes the last two bytes: kMaxWrappedInput / 2 - 1 characters plus the
    // terminator fill the limit, and one more character passes it. If the limit were odd, two-byte
    // characters would leave one byte unused, hence the remainder taken off 32767 below.
    const std::wstring fits((kMaxWrappedInput / 2) - 1, L'a');
    const std::wstring tooLong(kMaxWrappedInput / 2, L'a');
    EXPECT_EQ(SigningCallback(fits.c_str(), nullptr, 0), 32767 - (kMaxWrappedInput % 2));
    EXPECT_EQ(SigningCallback(tooLong.c_str(), nullptr, 0), -1);
}

// ---- request parameters ----

TEST(RequestParameterListTest, EncodesEachParameterWithTheExcludedBytesKept)
{
    RequestParameterList list;
    list.Add(QStringLiteral("limit"), -1);
    list.Add(QStringLiteral("q"), QStringLiteral("a b@c"));
    // The argument lists the bytes to leave unencoded: with "@" the sign stays, with an empty list
    // it becomes %40. The space becomes %20 in both forms, not a plus sign.
    EXPECT_EQ(list.ToStringList("@"), (QStringList{QStringLiteral("limit=-1"), QStringLiteral("q=a%20b@c")}));
    EXPECT_EQ(list.ToQueryString(""), QStringLiteral("limit=-1&q=a%20b%40c"));
}

TEST(RequestParameterListTest, MultiPartBodyAndHeaders)
{
    QNetworkRequest request;
    QByteArray body;
    // A list without parameters still gives a valid end: the closing boundary alone, 9 bytes for
    // "XYZ", with the content length set to match.
    RequestParameterList().WriteMultiPartBody("XYZ", request, body);
    EXPECT_EQ(body, QByteArray("--XYZ--\r\n"));
    EXPECT_EQ(request.header(QNetworkRequest::ContentLengthHeader).toInt(), body.size());
    EXPECT_EQ(request.header(QNetworkRequest::ContentTypeHeader).toByteArray(),
              QByteArray("multipart/form-data; boundary=XYZ"));
    EXPECT_EQ(request.rawHeader("MIME-Version"), QByteArray("1.0"));

    RequestParameterList list;
    list.Add(QStringLiteral("photosceneid"), QStringLiteral("abc"));
    // A name from outside cannot close the header and add one of its own.
    list.Add(QStringLiteral("x\"\r\nInjected: 1"), 2);
    body.clear();
    list.WriteMultiPartBody("B", request, body);
    EXPECT_EQ(body, QByteArray("--B\r\nContent-Disposition: form-data; name=\"photosceneid\"\r\n\r\nabc\r\n"
                               "--B\r\nContent-Disposition: form-data; name=\"x%22%0D%0AInjected: 1\"\r\n\r\n2\r\n"
                               "--B--\r\n"));
}

// ---- the query split the signing is given ----

TEST(NetworkHelperTest, QueryIsCutIntoRecords)
{
    // Rebuilds each record as "name|value" from its offsets, which count from the start of the
    // whole address and not from the question mark. A negative valueOffset means that there was no
    // equals sign, which differs from an empty value: "flag" gives "flag|none", "key=" gives
    // "key|".
    const auto texts = [](const QByteArray& text) {
        QStringList names;
        for (const QueryRecord& r : NetworkHelper::SplitQuery(text))
            names << QString::fromUtf8(text.mid(r.nameOffset, r.nameLength))
                         + (r.valueOffset < 0
                                ? QStringLiteral("|none")
                                : QStringLiteral("|") + QString::fromUtf8(text.mid(r.valueOffset, r.valueLength)));
        return names;
    };
    EXPECT_EQ(texts("https://h/p"), QStringList());
    EXPECT_EQ(texts("https://h/p?"), QStringList());
    EXPECT_EQ(texts("https://h/p?a=b=c&flag&key="),
              (QStringList{QStringLiteral("a|b=c"), QStringLiteral("flag|none"), QStringLiteral("key|")}));
    // An empty piece between two ampersands is kept as a record with an empty name, while a
    // trailing ampersand adds none. "a=b=c" above is cut at its first equals sign.
    EXPECT_EQ(texts("https://h/p?a&&b&"),
              (QStringList{QStringLiteral("a|none"), QStringLiteral("|none"), QStringLiteral("b|none")}));
}

TEST(NetworkHelperTest, UnconfiguredServicesLeaveTheRequestUntouched)
{
    // The manager is a singleton, so a configuration set earlier in the process is dropped first.
    // The refused call must leave neither an address nor a header behind.
    WebServicesManager::GetInstance().ResetForTesting();
    QNetworkRequest request;
    EXPECT_FALSE(NetworkHelper::InitializeHttpRequest(request, Ostrel::WebServices::HttpGet,
                                                      QStringLiteral("https://h.test/p"), {}, QStringLiteral("a/b")));
    EXPECT_TRUE(request.url().isEmpty());
    EXPECT_TRUE(request.rawHeaderList().isEmpty());
}

// ---- against the development server ----

class TestClient : public WebApiWrapperBase {
public:
    bool Get(const QNetworkRequest& request, bool ignoreAbort)
    {
        // The reply belongs to this method: it is deleted after the wait, whatever the outcome,
        // and the caller gets just the result.
        QNetworkReply* reply = GetNetworkManager().get(request);
        const bool ok = WaitForFinished(reply, ignoreAbort);
        delete reply;
        return ok;
    }
};

class CloudHttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new Kvl::TestSupport::CloudDevServer(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH));
        QString error;
        ASSERT_TRUE(s_server->Prepare(error) && s_server->Start({}, error)) << error.toStdString();
        const QString ini = s_server->Folder() + QStringLiteral("/platform_services.ini");
        ASSERT_TRUE(s_server->WriteServicesIni(ini));
        qputenv("KVL_PLATFORM_SERVICES_INI", ini.toUtf8());
        // The test's own certificate authority, for Qt's clients.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // The copy is taken before the authority is added. It serves tear-down, and also the TLS
        // test, which needs a configuration that does not know the server.
        s_defaultConfiguration = new QSslConfiguration(configuration);
        configuration.addCaCertificates(s_server->CertificatePath());
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
    static void TearDownTestSuite()
    {
        QSslConfiguration::setDefaultConfiguration(*s_defaultConfiguration);
        delete s_defaultConfiguration;
        delete s_server;
    }
    void SetUp() override
    {
        Ostrel::WebServices::WebServicesConfiguration configuration;
        configuration.SetServer(0);
        configuration.SetConsumerKey(s_server->consumer.key.toStdWString());
        configuration.SetConsumerSecret(s_server->consumer.secret.toStdWString());
        configuration.SetProductLineCode(L"OstrelKelvra");
        ASSERT_TRUE(WebServicesManager::GetInstance().SetConfiguration(configuration));
        std::wstring errorText;
        ASSERT_TRUE(WebServicesManager::GetInstance().LoginWithPassword(
            s_server->account.email.toStdWString(), s_server->account.password.toStdWString(), errorText));
    }
    void TearDown() override { WebServicesManager::GetInstance().ResetForTesting(); }

    static QString Url(const char* path) { return s_server->BaseUrl() + QLatin1String(path); }

    static QNetworkRequest SignedGet(const char* path, const QStringList& parameters = {})
    {
        QNetworkRequest request;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return a request. A failed signing is reported and the request goes on unsigned.
        EXPECT_TRUE(NetworkHelper::InitializeHttpRequest(request, Ostrel::WebServices::HttpGet, Url(path), parameters,
                                                         QStringLiteral("application/json")));
        return request;
    }

    static Kvl::TestSupport::CloudDevServer* s_server;
    static QSslConfiguration* s_defaultConfiguration;
};

Kvl::TestSupport::CloudDevServer* CloudHttpTest::s_server = nullptr;
QSslConfiguration* CloudHttpTest::s_defaultConfiguration = nullptr;

TEST_F(CloudHttpTest, SignedRequestsReachTheServerAsSigned)
{
    // One parameter has a value and one has none; the address must carry "flag" without an equals
    // sign added. The reply with the account's id then shows that the server accepted the
    // signature over both.
    const QNetworkRequest get = SignedGet("/oauth/userinfo", {QStringLiteral("view=full"), QStringLiteral("flag")});
    EXPECT_EQ(get.url().toString(), Url("/oauth/userinfo?view=full&flag"));
    EXPECT_EQ(get.rawHeader("Accept"), QByteArray("application/json"));
    EXPECT_TRUE(get.rawHeader("Authorization").startsWith("OAuth oauth_consumer_key="));
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(get));
    ASSERT_TRUE(NetworkHelper::WaitForFinished(reply.get()));
    EXPECT_TRUE(reply->readAll().contains(s_server->account.id.toUtf8()));

    // A POST is signed with its parameters but sent without them in its address.
    QNetworkRequest post;
    ASSERT_TRUE(NetworkHelper::InitializeHttpRequest(post, Ostrel::WebServices::HttpPost, Url("/oauth/refresh"), {},
                                                     QStringLiteral("application/x-www-form-urlencoded")));
    EXPECT_EQ(post.url().toString(), Url("/oauth/refresh"));
    std::unique_ptr<QNetworkReply> refreshed(manager.post(post, QByteArray()));
    EXPECT_TRUE(NetworkHelper::WaitForFinished(refreshed.get()));
}

TEST_F(CloudHttpTest, FailedReplyIsLoggedWithoutItsQueryAndWithinABudget)
{
    ASSERT_TRUE(KernelTestLog::Configure());
    // The log may already hold text, so the check reads only what is appended from here on.
    const int start = KernelTestLog::Read().size();
    QNetworkRequest unsigned_(QUrl(Url("/oauth/userinfo?secretish=1")));
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.get(unsigned_));
    EXPECT_FALSE(NetworkHelper::WaitForFinished(reply.get()));
    const QString logged = KernelTestLog::Read().mid(start);
    EXPECT_TRUE(logged.contains(QStringLiteral("HTTP 401"))) << logged.toStdString();
    // The server's answer is logged on a line of its own after a tab, while the query of the
    // address must not appear in the log.
    EXPECT_TRUE(logged.contains(QStringLiteral("\n\t{\"error\":\"signature_missing\"}"))) << logged.toStdString();
    EXPECT_FALSE(logged.contains(QStringLiteral("secretish")));
    EXPECT_FALSE(NetworkHelper::WaitForFinished(nullptr));
}

TEST_F(CloudHttpTest, AbortAppliesToTheNextAbortableWaitOnce)
{
    TestClient client;
    EXPECT_EQ(client.LastRequestElapsed(), 0);
    client.Abort();
    // A wait that ignores the abort gives the reply's own outcome and leaves it pending.
    EXPECT_TRUE(client.Get(SignedGet("/oauth/userinfo"), true));
    // This wait uses up the abort requested before the previous call, so the same request succeeds
    // on the next line. Swapping these calls would change what is tested.
    EXPECT_FALSE(client.Get(SignedGet("/oauth/userinfo"), false));
    EXPECT_TRUE(client.Get(SignedGet("/oauth/userinfo"), false));
    EXPECT_GT(client.LastRequestElapsed(), 0);
    // An HTTP error is a failure.
    EXPECT_FALSE(client.Get(SignedGet("/no/such/path"), false));
}

TEST_F(CloudHttpTest, TlsCheckKnowsTheServersCertificate)
{
    QList<QSslError> errors;
    EXPECT_TRUE(NetworkHelper::ValidateSslConnection(QUrl(s_server->BaseUrl()), errors, 5000));
    EXPECT_TRUE(errors.isEmpty());

    // Without the added authority the same server must be refused, with the reasons in the list.
    // The authority is added again below, before the last check, so that later tests can connect.
    QSslConfiguration::setDefaultConfiguration(*s_defaultConfiguration);
    EXPECT_FALSE(NetworkHelper::ValidateSslConnection(QUrl(s_server->BaseUrl()), errors, 5000));
    EXPECT_FALSE(errors.isEmpty());
    QSslConfiguration withCa = *s_defaultConfiguration;
    withCa.addCaCertificates(s_server->CertificatePath());
    QSslConfiguration::setDefaultConfiguration(withCa);

    // The list still holds the errors of the refused connection. It has to come back empty, which
    // shows that a call clears it even when the address cannot be used.
    EXPECT_FALSE(NetworkHelper::ValidateSslConnection(QUrl(QStringLiteral("not a url")), errors, 100));
    EXPECT_TRUE(errors.isEmpty());
}

} // namespace
} // namespace Kvl::Services
