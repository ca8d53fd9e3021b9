/*
 * Drives the account functions of the library against a local HTTPS test server: sign-in,
 * identity, refresh, signing, revocation and logout, each with its failures. The fixture provides
 * the server, the observer and the manager, which is one shared instance for the whole process.
 * Requests are signed by the library but sent by a separate HTTP client, so the server judges the
 * signature independently of the library's own transport. Options given to StartServer choose
 * token lifetimes and faulty answers.
 */
#include "KernelTestLog.h"
#include "WebServicesTestSupport.h"

#include <httplib.h>

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>

#include <thread>

namespace Ostrel::WebServices::Test {
namespace {

using Getter = int (WebServicesManager::*)(wchar_t*, int) const;

// Reads a text in the two steps the getters offer: a null buffer asks for the length without the
// terminator, a second call copies. For five characters the buffer holds six; a call announcing
// five must still return 5 and leave the first '#' untouched. If it does not, the returned text
// differs from the expected value and names the reason.
QString Read(Getter getter)
{
    const int length = (WebServicesManager::GetInstance().*getter)(nullptr, 0);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'#');
    // A buffer one short receives nothing.
    if ((WebServicesManager::GetInstance().*getter)(buffer.data(), length) != length || buffer[0] != L'#')
        return QStringLiteral("<copied into a short buffer>");
    (WebServicesManager::GetInstance().*getter)(buffer.data(), length + 1);
    return QString::fromWCharArray(buffer.data(), length);
}

class AccountFlowTest : public SignedInFixture {
protected:
    // Sends a request signed by the library with a client of the test's own.
    httplib::Result SendSigned(const std::string& method, const std::string& path, std::string* header = nullptr)
    {
        const std::wstring url = (server.BaseUrl() + QString::fromStdString(path)).toStdWString();
        // The method is part of what is signed, so it must agree with the one Send uses for the
        // same request.
        wchar_t* signedHeader = Manager().SignRequest(url.c_str(), nullptr, 0, method == "GET" ? HttpGet : HttpPost,
                                                      ParseAuthorizationHeader, nullptr, nullptr, nullptr);
        // Without a signature the caller gets a failed result, which its ASSERT_TRUE reports.
        if (!signedHeader)
            return httplib::Result(nullptr, httplib::Error::Unknown);
        // The text is copied before FreeString releases the library's buffer.
        const std::string text = QString::fromWCharArray(signedHeader).toStdString();
        WebServicesManager::FreeString(signedHeader);
        if (header)
            *header = text;
        return Send(method, path, text);
    }

    // Sends the header exactly as given, which lets a test alter a signature first. The client
    // checks the server against the test certificate, and a POST has an empty body to match the
    // empty one that SendSigned signs.
    httplib::Result Send(const std::string& method, const std::string& path, const std::string& header)
    {
        httplib::SSLClient client("127.0.0.1", server.Port());
        client.set_ca_cert_path(server.CertificatePath().toStdString().c_str());
        client.enable_server_certificate_verification(true);
        const httplib::Headers headers{{"Authorization", header}};
        return method == "GET" ? client.Get(path.c_str(), headers)
                               : client.Post(path.c_str(), headers, "", "application/x-www-form-urlencoded");
    }
};

TEST_F(AccountFlowTest, SignInGivesTheIdentity)
{
    std::wstring errorText;
    ASSERT_TRUE(SignIn(errorText)) << QString::fromStdWString(errorText).toStdString();
    EXPECT_TRUE(Manager().IsLoggedIn());
    EXPECT_TRUE(Manager().IsLoginValid());
    EXPECT_EQ(Read(&WebServicesManager::GetUserId), server.account.id);
    EXPECT_EQ(Read(&WebServicesManager::GetUserEmail), server.account.email);
    EXPECT_EQ(Read(&WebServicesManager::GetLoginUserName), server.account.email);
    EXPECT_EQ(Read(&WebServicesManager::GetUserFirstName), server.account.firstName);
    EXPECT_EQ(Read(&WebServicesManager::GetUserLastName), server.account.lastName);

    EXPECT_TRUE(Manager().Logout());
    EXPECT_FALSE(Manager().IsLoggedIn());
    // After logout the getter reports length 0, so the identity is gone along with the login.
    EXPECT_EQ(Manager().GetUserId(nullptr, 0), 0);
}

TEST_F(AccountFlowTest, WrongPasswordIsRefusedWithItsMessage)
{
    std::wstring errorText;
    EXPECT_FALSE(Manager().LoginWithPassword(server.account.email.toStdWString(), L"not the password", errorText));
    EXPECT_EQ(errorText, L"The e-mail address or password is incorrect.");
    EXPECT_FALSE(Manager().IsLoggedIn());
}

TEST_F(AccountFlowTest, UnreachableServerHasItsMessage)
{
    // The address stays configured while nobody answers there, which sets this case apart from a
    // missing address.
    ASSERT_TRUE(server.Stop());
    std::wstring errorText;
    EXPECT_FALSE(SignIn(errorText));
    EXPECT_EQ(errorText, L"The sign-in service cannot be reached.");
    EXPECT_TRUE(observer.Seen().contains(QStringLiteral("NetworkError")));
}

TEST_F(AccountFlowTest, MissingAddressIsNotConfigured)
{
    const QString ini = server.Folder() + QStringLiteral("/empty.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is readable but has an entry for server0 alone, so the message is about the missing
    // address and not about a missing file.
    file.write("[webservices]\nserver0=https://127.0.0.1:1\n");
    // Closing writes the buffered text to disk before the library reads the file.
    file.close();
    qputenv("KVL_PLATFORM_SERVICES_INI", ini.toUtf8());
    std::wstring errorText;
    EXPECT_FALSE(SignIn(errorText));
    EXPECT_EQ(errorText, L"The sign-in service is not configured.");
}

TEST_F(AccountFlowTest, ExpiredTokenIsRefreshed)
{
    StartServer({QStringLiteral("--token-lifetime"), QStringLiteral("3")});
    std::wstring errorText;
    ASSERT_TRUE(SignIn(errorText));
    // Slightly longer than the token's three seconds, so it has run out by the next call.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    // An expired token leaves the user logged in; only IsLoginValid turns false, and a refresh can
    // still save the login.
    EXPECT_TRUE(Manager().IsLoggedIn());
    EXPECT_FALSE(Manager().IsLoginValid());
    const auto refused = SendSigned("GET", "/oauth/userinfo");
    // The result is true when an answer arrived, whatever its status. It has to be checked before
    // status or body is read.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);

    // Passing false is enough here because the token has expired; other tests pass true while it
    // is still fresh.
    ASSERT_TRUE(Manager().RefreshToken(false));
    const auto identity = SendSigned("GET", "/oauth/userinfo");
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->status, 200) << identity->body;
    EXPECT_TRUE(observer.Seen().contains(QStringLiteral("TokenRefreshed")));
}

TEST_F(AccountFlowTest, LibrarySignaturesPassAndTamperedOnesAreRefused)
{
    std::wstring errorText;
    ASSERT_TRUE(SignIn(errorText));
    std::string header;
    const auto accepted = SendSigned("GET", "/oauth/userinfo", &header);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(accepted->status, 200) << accepted->body;
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(accepted->body)).object().value("userId").toString(),
              server.account.id);

    std::string tampered = header;
    // The text searched for is 17 characters long, so this is the index of the first character of
    // the signature.
    const auto at = tampered.find("oauth_signature=\"") + 17;
    // Swapping between 'A' and 'B' guarantees a change whatever the character was.
    tampered[at] = tampered[at] == 'A' ? 'B' : 'A';
    const auto refused = Send("GET", "/oauth/userinfo", tampered);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    // The reason is checked too, because a 401 could also have another cause, such as a nonce used
    // twice.
    EXPECT_NE(refused->body.find("signature_invalid"), std::string::npos) << refused->body;
}

TEST_F(AccountFlowTest, UrlSignedForTheBrowserIsAcceptedAsItStands)
{
    std::wstring errorText;
    ASSERT_TRUE(SignIn(errorText));
    // The address already has a query, which the signature has to cover and the signed address has
    // to keep.
    const std::wstring url = (server.BaseUrl() + QStringLiteral("/oauth/userinfo?view=full")).toStdWString();
    for (const bool asUser : {true, false}) {
        wchar_t* signedUrl = Manager().SignUrlForBrowser(url.c_str(), asUser, nullptr);
        ASSERT_NE(signedUrl, nullptr);
        const QUrl address(QString::fromWCharArray(signedUrl));
        WebServicesManager::FreeString(signedUrl);
        httplib::SSLClient client("127.0.0.1", server.Port());
        client.set_ca_cert_path(server.CertificatePath().toStdString().c_str());
        client.enable_server_certificate_verification(true);
        // The client is bound to host and port already, so it gets just the path and the query.
        const auto result =
            client.Get(address.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).toStdString().c_str());
        ASSERT_TRUE(result);
        // The user's token passes; a consumer-only signature is refused where a user is needed.
        EXPECT_EQ(result->status, asUser ? 200 : 401) << result->body;
    }
}

TEST_F(AccountFlowTest, RefusedTokenEndsTheLoginAndTellsObservers)
{
    std::wstring errorText;
    ASSERT_TRUE(SignIn(errorText));
    // Revoked behind the library's back, as another device's sign-out would.
    const auto revoked = SendSigned("POST", "/oauth/revoke");
    ASSERT_TRUE(revoked);
    ASSERT_EQ(revoked->status, 200) << revoked->body;

    // By its lifetime the token is still good, so the refresh is forced. The server's refusal must
    // then end the login locally as well.
    EXPECT_FALSE(Manager().RefreshToken(true));
    EXPECT_FALSE(Manager().IsLoggedIn());
    EXPECT_EQ(Manager().GetUserEmail(nullptr, 0), 0);
    EXPECT_TRUE(observer.Seen().contains(QStringLiteral("LogoutRequested")));
}

TEST_F(AccountFlowTest, UnusableAnswersAreErrorsWithTheirReason)
{
    const struct {
        const char* fault;
        const char* reason;
    } cases[] = {
        {"/oauth/access_token=malformed", "lacks oauth_token"},
        {"/oauth/access_token=oversized", "larger than"},
        {"/oauth/access_token=status500", "HTTP 500"},
        {"/oauth/userinfo=malformed", "not a JSON object"},
        {"/oauth/userinfo=status503", "HTTP 503"},
    };
    for (const auto& c : cases) {
        // A fault is a start option of the server, written as path=kind, so each case needs a new
        // start.
        StartServer({QStringLiteral("--fault"), QString::fromLatin1(c.fault)});
        std::wstring errorText;
        EXPECT_FALSE(SignIn(errorText)) << c.fault;
        EXPECT_NE(errorText.find(QString::fromLatin1(c.reason).toStdWString()), std::wstring::npos)
            << c.fault << ": " << QString::fromStdWString(errorText).toStdString();
        // In the userinfo cases the token has already been granted when the error occurs; even
        // then no half-finished login may remain.
        EXPECT_FALSE(Manager().IsLoggedIn()) << c.fault;
    }
}

// This test program runs without a session bus, as a headless machine does.
TEST_F(AccountFlowTest, WithoutKeyStoreTheLoginIsKeptInMemoryOnly)
{
    ASSERT_TRUE(KernelTestLog::Configure());
    // Remembers where the log stands, so that text from before this test is not counted.
    const int logStart = KernelTestLog::Read().size();
    std::wstring errorText;
    ASSERT_TRUE(SignIn(errorText));
    ASSERT_TRUE(Manager().IsLoggedIn());
    // The forced refresh brings a second token to be stored, and with it a second occasion for the
    // message.
    ASSERT_TRUE(Manager().RefreshToken(true));
    // Said once, however often the key store is asked.
    EXPECT_EQ(KernelTestLog::Read().mid(logStart).count(
                  QStringLiteral("Key store unavailable; the sign-in will not be remembered.")),
              1);

    // The token is found nowhere on disk, nor in the log.
    const std::wstring url = (server.BaseUrl() + QStringLiteral("/oauth/userinfo")).toStdWString();
    // The token is taken from a signed header. From oauth_token="abc", the first section call
    // leaves what follows the opening quote, and the second cuts at the closing one, giving abc.
    wchar_t* header =
        Manager().SignRequest(url.c_str(), nullptr, 0, HttpGet, ParseAuthorizationHeader, nullptr, nullptr, nullptr);
    ASSERT_NE(header, nullptr);
    const QString token =
        QString::fromWCharArray(header).section(QStringLiteral("oauth_token=\""), 1).section('"', 0, 0);
    WebServicesManager::FreeString(header);
    // Every text contains the empty string, so an empty token would make the searches below
    // meaningless.
    ASSERT_FALSE(token.isEmpty());
    const QByteArray password = server.account.password.toUtf8();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        for (QDirIterator files(qEnvironmentVariable(variable), QDir::Files, QDirIterator::Subdirectories);
             files.hasNext();) {
            QFile file(files.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            EXPECT_FALSE(content.contains(token.toUtf8())) << file.fileName().toStdString();
            EXPECT_FALSE(content.contains(password)) << file.fileName().toStdString();
        }
    }
    // Searches the whole log, not just the part written since logStart.
    EXPECT_FALSE(KernelTestLog::Read().contains(token));

    // A new start remembers nothing, and still starts.
    Manager().ResetForTesting();
    StartServer({});
    // Finding no stored login is not an error: the call succeeds and the user is simply not logged
    // in.
    EXPECT_TRUE(Manager().RestoreLogin());
    EXPECT_FALSE(Manager().IsLoggedIn());
}

} // namespace
} // namespace Ostrel::WebServices::Test
