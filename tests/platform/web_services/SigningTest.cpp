/*
 * Checks OAuth 1.0 HMAC-SHA1 signing at two levels. The RequestSignerTest cases call
 * SignOAuthRequest directly with a given time and nonce; the SignRequestTest cases go through the
 * configured WebServicesManager and its text output. Expected signatures are built here from the
 * base string with Qt's own HMAC, so an error in the signer is not repeated in the expectation.
 * The manager is one shared instance, which is why its fixture configures it before each test and
 * resets it afterwards.
 */
#include "RequestSigner.h"

#include <Ostrel/WebServices/WebServicesManager.h>

#include <gtest/gtest.h>

#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QUrl>

#include <map>

namespace Ostrel::WebServices {
namespace {

// RFC 5849, section 1.2: the signed request for the photo, with its own credentials.
TEST(RequestSignerTest, ReproducesTheRfcExampleSignature)
{
    // The order is consumer key, consumer secret, token, token secret. The key and the token
    // appear in the header; the two secrets only enter the HMAC key.
    const OAuthCredentials credentials{QStringLiteral("dpx95u4j0o4d8s18"), QStringLiteral("kd24iq12o263ja94"),
                                       QStringLiteral("nnpp935s01sl7vtp"), QStringLiteral("pfkkdhi9sl3r4s00")};
    SignedRequest result;
    QString error;
    ASSERT_TRUE(SignOAuthRequest(QStringLiteral("GET"), QUrl(QStringLiteral("http://photos.example.net/photos")),
                                 {{QStringLiteral("file"), QStringLiteral("vacation.jpg")},
                                  {QStringLiteral("size"), QStringLiteral("original")}},
                                 credentials, 137131202, QStringLiteral("chapoH"), result, error))
        << error.toStdString();
    // The RFC's example omits oauth_version, which changes the signature; its
    // own text with the version is checked against a plain HMAC below.
    EXPECT_EQ(result.oauth.size(), 7);
    // The members stand in name order, with the signature between the nonce and the method. The
    // photo's own parameters, file and size, are signed but are not among the seven oauth members.
    EXPECT_TRUE(AuthorizationHeader(result).startsWith(QStringLiteral("OAuth oauth_consumer_key=\"dpx95u4j0o4d8s18\", "
                                                                      "oauth_nonce=\"chapoH\", oauth_signature=\"")));
    EXPECT_TRUE(AuthorizationHeader(result).endsWith(
        QStringLiteral("oauth_signature_method=\"HMAC-SHA1\", oauth_timestamp=\"137131202\", "
                       "oauth_token=\"nnpp935s01sl7vtp\", oauth_version=\"1.0\"")));
    // The base string is method, URL and parameter list, joined by plain & signs. The list is
    // sorted and then encoded as a whole, so its own = and & show up as %3D and %26; file sorts
    // before the oauth names and size after them.
    const QByteArray base = "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%"
                            "3Ddpx95u4j0o4d8s18%26oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_"
                            "timestamp%3D137131202%26oauth_token%3Dnnpp935s01sl7vtp%26oauth_version%3D1.0%26size%"
                            "3Doriginal";
    // The HMAC key is the consumer secret and the token secret joined by &. The signature is kept
    // as plain Base64; percent-encoding is left to the header and query forms.
    EXPECT_EQ(result.signature,
              QString::fromLatin1(
                  QMessageAuthenticationCode::hash(base, "kd24iq12o263ja94&pfkkdhi9sl3r4s00", QCryptographicHash::Sha1)
                      .toBase64()));
}

// The base string above without oauth_version gives the RFC's printed
// signature, which shows that the expected text is built as the RFC builds it.
TEST(RequestSignerTest, RfcBaseStringGivesTheRfcSignature)
{
    // Differs from the base string of the previous test only by the missing oauth_version pair.
    // The signer is not called here; only the way of computing the expectation is checked.
    const QByteArray base = "GET&http%3A%2F%2Fphotos.example.net%2Fphotos&file%3Dvacation.jpg%26oauth_consumer_key%"
                            "3Ddpx95u4j0o4d8s18%26oauth_nonce%3DchapoH%26oauth_signature_method%3DHMAC-SHA1%26oauth_"
                            "timestamp%3D137131202%26oauth_token%3Dnnpp935s01sl7vtp%26size%3Doriginal";
    EXPECT_EQ(QMessageAuthenticationCode::hash(base, "kd24iq12o263ja94&pfkkdhi9sl3r4s00", QCryptographicHash::Sha1)
                  .toBase64(),
              QByteArray("MdpQcU8iPSUjWoN/UDMsK2sui9I="));
}

// Numbered names sort once encoded: "file%5B1%5D" before "file%5B10%5D"
// before "file%5B2%5D", as the server sorts them.
TEST(RequestSignerTest, NumberedNamesAreSortedAsEncoded)
{
    SignedRequest result;
    QString error;
    QList<Parameter> files;
    // Twelve entries are needed to get two-digit numbers. Encoded, file%5B1%5D comes before
    // file%5B10%5D because % sorts before 0; unencoded, file[10] would come before file[1] because
    // 0 sorts before ].
    for (int i = 0; i < 12; ++i)
        files.append({QStringLiteral("file[%1]").arg(i), QStringLiteral("n2://id%1").arg(i)});
    // The expected base URL below has the scheme and host in lower case and no :443, the default
    // port of https, while the path keeps its capitals.
    ASSERT_TRUE(SignOAuthRequest(
        QStringLiteral("POST"), QUrl(QStringLiteral("HTTPS://Api.Example.Test:443/3.2/API/file")), files,
        {QStringLiteral("key"), QStringLiteral("secret"), {}, {}}, 1700000000, QStringLiteral("nonce"), result, error))
        << error.toStdString();
    std::multimap<QString, QString> all;
    // The signature is left out, since it is computed from all the others and cannot be part of
    // its own input.
    for (const Parameter& parameter : files + result.oauth)
        if (parameter.first != QLatin1String("oauth_signature"))
            all.insert({parameter.first, parameter.second});
    QStringList pairs;
    for (const auto& pair : all)
        pairs << QString::fromLatin1(QUrl::toPercentEncoding(pair.first)) + '='
                     + QString::fromLatin1(QUrl::toPercentEncoding(pair.second));
    // The multimap is ordered by the unencoded names, so the encoded pairs have to be sorted
    // again.
    std::sort(pairs.begin(), pairs.end());
    const QString base =
        QStringLiteral("POST&")
        + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("https://api.example.test/3.2/API/file"))) + '&'
        + QString::fromLatin1(QUrl::toPercentEncoding(pairs.join('&')));
    // Without a token the key still ends in &, followed by an empty token secret.
    EXPECT_EQ(result.signature,
              QString::fromLatin1(
                  QMessageAuthenticationCode::hash(base.toUtf8(), "secret&", QCryptographicHash::Sha1).toBase64()));
}

// The second value differs from the first, so it is the repeated name alone that is refused, and
// the error text says so.
TEST(RequestSignerTest, ParameterNamedTwiceIsRefused)
{
    SignedRequest result;
    QString error;
    EXPECT_FALSE(
        SignOAuthRequest(QStringLiteral("GET"), QUrl(QStringLiteral("https://h.test/p")),
                         {{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("a"), QStringLiteral("2")}},
                         {QStringLiteral("k"), QStringLiteral("s"), {}, {}}, 1, QStringLiteral("n"), result, error));
    EXPECT_TRUE(error.contains(QStringLiteral("twice")));
}

// ---- SignRequest of the manager, checked against a computation of the test's own ----

QString Enc(const QString& text)
{
    // Leaves only letters, digits and - . _ ~ as they are, as OAuth requires; a space becomes %20,
    // not +.
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Splits an Authorization header into its name="value" members. The leading word OAuth is passed
// over because no = follows it, and values are percent-decoded, so a signature comes back as plain
// Base64.
std::map<QString, QString> HeaderMembers(const QString& header)
{
    std::map<QString, QString> members;
    const QRegularExpression member(QStringLiteral("(\\w+)=\"([^\"]*)\""));
    for (auto match = member.globalMatch(header); match.hasNext();) {
        const auto next = match.next();
        members[next.captured(1)] = QUrl::fromPercentEncoding(next.captured(2).toLatin1());
    }
    return members;
}

// Computes the signature without the signer. The parameters must be decoded and include the oauth
// ones, and baseUrl must already be normalized and free of its query. The key is fixed to the
// fixture's consumer secret, encoded, with no token secret: "consumer secret" gives
// "consumer%20secret&".
QString ExpectedSignature(const QString& method, const QString& baseUrl, std::multimap<QString, QString> params)
{
    QStringList pairs;
    for (const auto& pair : params)
        pairs << Enc(pair.first) + '=' + Enc(pair.second);
    std::sort(pairs.begin(), pairs.end());
    const QString base = method + '&' + Enc(baseUrl) + '&' + Enc(pairs.join('&'));
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(base.toUtf8(), "consumer%20secret&", QCryptographicHash::Sha1).toBase64());
}

// Returns the size it needs, counting one for the terminator, whether or not it wrote anything. It
// writes only into a buffer that is large enough; a text of 32 characters gives 33.
int GoodCallback(const wchar_t* text, char* buffer, int capacity)
{
    const int needed = static_cast<int>(wcslen(text)) + 1;
    if (buffer && capacity >= needed)
        std::fill(buffer, buffer + needed, 'w');
    return needed;
}

// A result of 0 stands for failure, and RefusedSigningsGiveNull expects the signing to be given up
// for it.
int FailingCallback(const wchar_t*, char*, int)
{
    return 0;
}

class SignRequestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WebServicesConfiguration configuration;
        configuration.SetServer(0);
        configuration.SetConsumerKey(L"consumer-key");
        // The space makes a difference between the raw and the encoded secret, so a signer that
        // skipped the encoding would give another signature.
        configuration.SetConsumerSecret(L"consumer secret");
        configuration.SetProductLineCode(L"OstrelKelvra");
        ASSERT_TRUE(Manager().SetConfiguration(configuration));
        // A fixed time and nonce make signatures repeatable. The same two values are written out
        // in the expectations below and must change together with these.
        Manager().SetClockAndNonceForTesting(1700000000, L"0123456789abcdef0123456789abcdef");
    }
    void TearDown() override { Manager().ResetForTesting(); }
    static WebServicesManager& Manager() { return WebServicesManager::GetInstance(); }

    // Turns the manager's result into a QString, with "<null>" for a refused signing so that it
    // can be compared like any other text. The returned text belongs to the caller: it is copied
    // first and then given back through FreeString().
    QString Sign(const wchar_t* url, const std::vector<RequestParam>& params, HttpMethod method, ParsingMode mode,
                 SigningCallback callback = nullptr)
    {
        wchar_t* text =
            Manager().SignRequest(url, params.empty() ? nullptr : params.data(), static_cast<int>(params.size()),
                                  method, mode, nullptr, nullptr, callback);
        if (!text)
            return QStringLiteral("<null>");
        const QString result = QString::fromWCharArray(text);
        WebServicesManager::FreeString(text);
        return result;
    }
};

TEST_F(SignRequestTest, SignaturesMatchAnIndependentComputation)
{
    // The oauth parameters that are signed in every case. There is no oauth_token, since nobody is
    // signed in.
    const std::multimap<QString, QString> oauth{{"oauth_consumer_key", "consumer-key"},
                                                {"oauth_nonce", "0123456789abcdef0123456789abcdef"},
                                                {"oauth_signature_method", "HMAC-SHA1"},
                                                {"oauth_timestamp", "1700000000"},
                                                {"oauth_version", "1.0"}};
    const struct {
        const char* name;
        const wchar_t* url;
        // Each entry gives name length, name, value length and value. Values arrive
        // percent-encoded: "my%20scene1" counts 11 characters and is signed as "my scene1".
        std::vector<RequestParam> params;
        HttpMethod method;
        // What has to be signed besides the oauth parameters, in decoded form. Query parameters of
        // the URL belong here too: a=x%2By+z stands for "x+y z", as %2B is a plus and + a space.
        std::multimap<QString, QString> signedParams;
        // The URL as signed, without its query. A port that is not the scheme's default, such as
        // 8443, stays.
        const char* baseUrl;
    } cases[] = {
        {"GET without parameters",
         L"https://api.example.test/v1/items",
         {},
         HttpGet,
         {},
         "https://api.example.test/v1/items"},
        {"POST with records",
         L"https://api.example.test/v1/items",
         {{4, "name", 11, "my%20scene1"}, {4, "kind", 4, "mesh"}},
         HttpPost,
         {{"name", "my scene1"}, {"kind", "mesh"}},
         "https://api.example.test/v1/items"},
        {"a name without =",
         L"https://api.example.test/x",
         {{4, "flag", 0, nullptr}},
         HttpPut,
         {{"flag", ""}},
         "https://api.example.test/x"},
        {"an empty value",
         L"https://api.example.test/x",
         {{5, "empty", 0, ""}},
         HttpDelete,
         {{"empty", ""}},
         "https://api.example.test/x"},
        {"a URL that carries a query",
         L"https://api.example.test:8443/q?b=2&a=x%2By+z",
         {},
         HttpGet,
         {{"a", "x+y z"}, {"b", "2"}},
         "https://api.example.test:8443/q"},
        {"HEAD", L"https://api.example.test/h", {}, HttpHead, {}, "https://api.example.test/h"},
    };
    // Indexed by HttpMethod, so the order must follow the values of that enum.
    const char* methods[] = {"GET", "POST", "HEAD", "PUT", "DELETE"};
    for (const auto& c : cases) {
        std::multimap<QString, QString> all = c.signedParams;
        all.insert(oauth.begin(), oauth.end());
        const QString expected =
            ExpectedSignature(QString::fromLatin1(methods[c.method]), QString::fromLatin1(c.baseUrl), all);

        const QString header = Sign(c.url, c.params, c.method, ParseAuthorizationHeader);
        const auto members = HeaderMembers(header);
        EXPECT_TRUE(header.startsWith(QStringLiteral("OAuth oauth_consumer_key=\"consumer-key\", "))) << c.name;
        EXPECT_EQ(members.count(QStringLiteral("oauth_token")), 0u) << c.name;
        // Has to be fatal, because at() below throws when the member is missing.
        ASSERT_EQ(members.count(QStringLiteral("oauth_signature")), 1u) << c.name << header.toStdString();
        EXPECT_EQ(members.at(QStringLiteral("oauth_signature")), expected) << c.name;
        // This is a second signing, which gives the same signature only because time and nonce are
        // fixed.
        EXPECT_EQ(Sign(c.url, c.params, c.method, ParseSignatureOnly), expected) << c.name;

        const QString query = Sign(c.url, c.params, c.method, ParseUrlQuery);
        // The query form is made to be appended to the URL, so it starts with & when the URL
        // already has a query and with ? otherwise.
        EXPECT_EQ(query.left(1),
                  QString::fromWCharArray(c.url).contains('?') ? QStringLiteral("&") : QStringLiteral("?"))
            << c.name;
        EXPECT_TRUE(query.contains(QStringLiteral("oauth_signature=") + Enc(expected))) << c.name;
    }
}

TEST_F(SignRequestTest, RefusedSigningsGiveNull)
{
    const std::vector<RequestParam> twice{{1, "a", 1, "1"}, {1, "a", 1, "2"}};
    EXPECT_EQ(Sign(L"https://api.example.test/x", {}, HttpGet, ParseAuthorizationHeader, FailingCallback),
              QStringLiteral("<null>"));
    EXPECT_EQ(Sign(L"/relative/path", {}, HttpGet, ParseAuthorizationHeader), QStringLiteral("<null>"));
    EXPECT_EQ(Sign(L"https://api.example.test/x", twice, HttpGet, ParseAuthorizationHeader), QStringLiteral("<null>"));
    EXPECT_EQ(Manager().SignRequest(nullptr, nullptr, 0, HttpGet, ParseSignatureOnly, nullptr, nullptr, nullptr),
              nullptr);
    // Resetting also drops the configuration, and a URL that could be signed before is then
    // refused.
    Manager().ResetForTesting();
    EXPECT_FALSE(WebServicesManager::IsInitialized());
    EXPECT_EQ(Sign(L"https://api.example.test/x", {}, HttpGet, ParseAuthorizationHeader), QStringLiteral("<null>"));
}

TEST_F(SignRequestTest, CallbackRunsOncePerSigningWithTheNonce)
{
    const QString signature = Sign(L"https://api.example.test/x?y=1", {}, HttpGet, ParseSignatureOnly, GoodCallback);
    EXPECT_NE(signature, QStringLiteral("<null>"));
    const auto audit = Manager().SigningAudit();
    // Has to be fatal, because back() needs at least one entry.
    ASSERT_FALSE(audit.empty());
    EXPECT_EQ(audit.back().nonce, L"0123456789abcdef0123456789abcdef");
    // The nonce has 32 characters, and GoodCallback adds one for the terminator.
    EXPECT_EQ(audit.back().callbackResult, 33);
    EXPECT_EQ(audit.back().urlWithoutQuery, L"https://api.example.test/x");
}

TEST_F(SignRequestTest, ConfigurationNeedsEveryValue)
{
    WebServicesConfiguration configuration;
    // Key, secret and product line are filled in, so the first refusal is due to server 3. The
    // same object is then changed to server 2 with an empty secret and refused again.
    configuration.SetServer(3);
    configuration.SetConsumerKey(L"k");
    configuration.SetConsumerSecret(L"s");
    configuration.SetProductLineCode(L"OstrelKelvra");
    EXPECT_FALSE(Manager().SetConfiguration(configuration));
    configuration.SetServer(2);
    configuration.SetConsumerSecret(L"");
    EXPECT_FALSE(Manager().SetConfiguration(configuration));
}

} // namespace
} // namespace Ostrel::WebServices
