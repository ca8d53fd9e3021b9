/*
 * Runs the development cloud server and checks its storage, metering and restart behaviour through
 * the same requests a client would send. A test signs in with OAuth, opens a storage session
 * through a signed URL and then works with the session header, while account-wide URLs and the
 * token revocation are signed with the user's token instead. The helpers share the current
 * session, so replacing it makes them act as another user. Many tests compare the server's answers
 * with the files on its disk, to catch contents that are left behind or lost unnoticed.
 */
#include "CloudDevServerSupport.h"
#include "OAuthTestSigner.h"

#include <Kvl/Platform/ProcessInfo.h>
#include <Mavix/IO/MeshIOService.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <thread>

namespace {

using Kvl::TestSupport::CloudDevServer;
using Kvl::TestSupport::OAuthTestSigner;
using Json = QJsonObject;

// A failed request or a body that is not a JSON object gives an empty object. Lookups in it yield
// empty text or zero, so callers can chain them without checking first.
Json JsonOf(const httplib::Result& result)
{
    return result ? QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object() : Json();
}

std::string ErrorOf(const httplib::Result& result)
{
    return result ? JsonOf(result).value("error").toString().toStdString() : std::string("no answer");
}

// Makes contents that are the same on every run for the same count and seed. The shift adds one
// every 2048 bytes, so that the pattern does not simply repeat: with seed 1, byte 0 is 7, byte 1
// is 138 and byte 2048 is 8.
std::string Bytes(size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 11)) & 0xff);
    return bytes;
}

// Encodes a plain one-coloured image in memory. Only its size matters to the tests, which work out
// the expected thumbnail sizes from it.
QByteArray Png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Files the server holds for a user: committed contents and uploads in progress.
QStringList StoredFiles(const QString& dataPath, const QString& uid)
{
    // Looks at the disk and does not ask the server, so it also finds contents that no listing
    // shows. A folder that does not exist adds nothing, so a user without storage gives an empty
    // list.
    QStringList files;
    for (const char* folder : {"files", "incoming"}) {
        QDirIterator it(dataPath + "/storage/" + uid + "/" + folder, QDir::Files);
        while (it.hasNext())
            files << it.next();
    }
    return files;
}

// The own storage quota of the seed's user u2003.
constexpr int kSmallQuota = 100 * 1024;

// Unlike a fixture that only prepares data, this one has the server running when a test begins.
// Tests that need other arguments stop it and start it again; the data folder stays the same.
class StorageProtocolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The client writes into connections the server ends early.
        Kvl::Platform::IgnoreBrokenPipeSignal();
        // Extra users and seed values have to be set before Prepare. The first extra user has no
        // quota of its own and falls under the general one; the second is limited to 100 KiB.
        m_server.extraUsers = QJsonArray{
            QJsonObject{
                {"id", "u2002"}, {"email", "bo@example.test"}, {"password", "other horse"}, {"firstName", "Bo"}},
            QJsonObject{{"id", "u2003"},
                        {"email", "cy@example.test"},
                        {"password", "small horse"},
                        {"storageQuota", kSmallQuota}}};
        // The general quota is 4 MiB, which is the 4194304 that the usage answer reports. The
        // metering part is expected back unchanged by the account test, and the prices by the
        // price test.
        m_server.seedExtras = Json{
            {"storageQuota", 4 * 1024 * 1024},
            {"metering",
             Json{{"u1001", Json{{"user-accounts",
                                  QJsonArray{Json{{"jobs", QJsonArray{Json{{"available-services", QJsonArray{"kelvra"}},
                                                                           {"available", 40},
                                                                           {"quota", 100}}}}}}}}}}},
            {"prices", Json{{"kelvra", Json{{"draft", 3}, {"maximum", 12}}}}}};
        QString error;
        ASSERT_TRUE(m_server.Prepare(error)) << error.toStdString();
        StartServer();
    }

    // Start can fail with a reason, which is printed. A restart needs a new client too, so
    // NewClient is part of it.
    void StartServer(const QStringList& arguments = {})
    {
        QString error;
        ASSERT_TRUE(m_server.Start(arguments, error)) << error.toStdString();
        NewClient();
    }

    // A client on a new connection, after one the server cut.
    void NewClient()
    {
        m_client = std::make_unique<httplib::Client>(m_server.BaseUrl().toStdString());
        m_client->set_ca_cert_path(m_server.CertificatePath().toStdString().c_str());
        m_client->enable_server_certificate_verification(true);
        m_client->set_connection_timeout(10);
        m_client->set_read_timeout(20);
    }

    // Carries only the application's key and secret. The user's token is added when the signer
    // signs in.
    OAuthTestSigner Signer() const
    {
        return OAuthTestSigner{m_server.consumer.key.toStdString(), m_server.consumer.secret.toStdString(), {}, {}};
    }

    std::string Url(const std::string& path) const { return m_server.BaseUrl().toStdString() + path; }

    // Signs in and opens a storage session; the session text, or empty.
    std::string OpenSession(OAuthTestSigner& signer, const std::string& email, const std::string& password)
    {
        // Signs in first, because the URL that opens a session must be signed with the user's
        // token. The signer keeps that token, so the caller can go on signing account-wide
        // requests with it.
        if (!signer.SignIn(*m_client, m_server.BaseUrl().toStdString(), email, password))
            return {};
        const std::string signedUrl = signer.SignedUrl("GET", Url("/tessly/v1/session/begin"));
        // The signature covers the full URL, but the client wants only path and query, so the base
        // URL is cut off the front. Here the signature travels in the query and not in a header.
        const auto result = m_client->Get(signedUrl.substr(m_server.BaseUrl().size()).c_str());
        return result && result->status == 200 ? JsonOf(result).value("sessionToken").toString().toStdString()
                                               : std::string();
    }

    // Makes the seeded account the current user, for m_signer as well as for m_session. It is
    // called again after a restart and to return from another user.
    void SetUpSession()
    {
        m_session =
            OpenSession(m_signer, m_server.account.email.toStdString(), m_server.account.password.toStdString());
        ASSERT_FALSE(m_session.empty());
    }

    httplib::Headers Session() const { return {{"X-Tessly-Session", m_session}}; }

    // A streamed (chunked) upload of `bytes`; `cutAt` stops the body there and drops the connection.
    httplib::Result Upload(const std::string& folder, const std::string& name, const std::string& bytes,
                           httplib::Headers headers = {}, size_t cutAt = std::string::npos)
    {
        // Added beside the caller's headers, which carry things like the visibility mark.
        headers.emplace("X-Tessly-Session", m_session);
        const std::string path = "/storage/v1/folders/" + folder + "/files?name=" + OAuthTestSigner::Enc(name);
        return m_client->Post(
            path.c_str(), headers,
            [&bytes, cutAt](size_t offset, httplib::DataSink& sink) {
                // Returning false makes the client give up the request. With a cut at 1 MiB,
                // sixteen pieces of 64 KiB go out and the seventeenth call ends here.
                if (offset >= cutAt)
                    return false;
                // A piece ends at 64 KiB, at the cut or at the end of the data, whichever comes
                // first. Without a cut the limit is the largest size_t and has no effect.
                const size_t end = std::min({bytes.size(), cutAt, offset + 64 * 1024});
                if (offset < end)
                    sink.write(bytes.data() + offset, end - offset);
                // No length was announced, so the end has to be signalled. A cut body does not get
                // here with its last byte and is therefore never marked as complete.
                if (end == bytes.size())
                    sink.done();
                return true;
            },
            "application/octet-stream");
    }

    // Returns the new folder's id, or an empty string for any refusal. Tests that expect a refusal
    // check for the empty string.
    std::string CreateFolder(const std::string& parent, const std::string& name)
    {
        const auto result = m_client->Post(
            ("/storage/v1/folders/" + parent + "/folders").c_str(), Session(),
            QJsonDocument(Json{{"name", QString::fromStdString(name)}}).toJson().toStdString(), "application/json");
        return result && result->status == 201 ? JsonOf(result).value("id").toString().toStdString() : std::string();
    }

    // Lists the names in a folder, sorted, so that a comparison does not depend on the server's
    // order. The filter is encoded because it contains characters such as "=", ";" and quotes.
    QStringList Names(const std::string& folder, const std::string& filter = {})
    {
        const std::string path = "/storage/v1/folders/" + folder + "/contents"
                                 + (filter.empty() ? "" : "?filter=" + OAuthTestSigner::Enc(filter));
        const auto result = m_client->Get(path.c_str(), Session());
        QStringList names;
        // A failed listing becomes a single entry such as "<status 404>", or -1 without an answer.
        // It cannot be mistaken for an empty folder, and a test can expect a refusal as if it were
        // a name.
        if (!result || result->status != 200)
            return {QStringLiteral("<status %1>").arg(result ? result->status : -1)};
        for (const QJsonValue& item : JsonOf(result).value("items").toArray())
            names << item.toObject().value("name").toString();
        names.sort();
        return names;
    }

    // A GET or DELETE of an account-wide URL, OAuth-signed with the user's token.
    httplib::Result Signed(const std::string& method, const std::string& path, httplib::Headers headers = {})
    {
        // The path may include a query, as the trash URL does, and the signer is given the whole
        // URL. Any method other than GET is sent as DELETE.
        headers.emplace("Authorization", m_signer.Authorization(method, Url(path)));
        return method == "GET" ? m_client->Get(path.c_str(), headers) : m_client->Delete(path.c_str(), headers);
    }

    CloudDevServer m_server{QStringLiteral(KVL_CLOUD_DEVSERVER_PATH)};
    std::unique_ptr<httplib::Client> m_client;
    // Calls Signer() while the fixture is being constructed, so m_server has to stay declared
    // above it.
    OAuthTestSigner m_signer = Signer();
    // The user on whose behalf Upload, CreateFolder and Names act. It is empty until a session is
    // opened.
    std::string m_session;
};

TEST_F(StorageProtocolTest, SessionOpensOnlyWithASignedUrlAndEndsWithItsToken)
{
    SetUpSession();
    EXPECT_EQ(m_client->Get("/tessly/v1/session", Session())->status, 200);

    const auto unsigned_ = m_client->Get("/tessly/v1/session/begin");
    EXPECT_EQ(unsigned_->status, 401);
    std::string tampered = m_signer.SignedUrl("GET", Url("/tessly/v1/session/begin"));
    // "oauth_signature=" has 16 characters, so the first four characters of the signature itself
    // are overwritten and the rest of the URL stays valid.
    tampered.replace(tampered.find("oauth_signature=") + 16, 4, "AAAA");
    EXPECT_EQ(ErrorOf(m_client->Get(tampered.substr(m_server.BaseUrl().size()).c_str())), "signature_invalid");
    EXPECT_EQ(m_client->Get("/storage/v1/folders/root/contents", {{"X-Tessly-Session", "made-up"}})->status, 401);

    // Revoking the token ends the storage session with it.
    const auto revoke =
        m_client->Post("/oauth/revoke", {{"Authorization", m_signer.Authorization("POST", Url("/oauth/revoke"))}}, "",
                       "application/x-www-form-urlencoded");
    ASSERT_EQ(revoke->status, 200);
    EXPECT_EQ(ErrorOf(m_client->Get("/storage/v1/folders/root/contents", Session())), "session_unknown");
}

TEST_F(StorageProtocolTest, FoldersFilesHiddenUploadsAndFilters)
{
    SetUpSession();
    const std::string scans = CreateFolder("root", "Scans");
    ASSERT_FALSE(scans.empty());
    EXPECT_TRUE(CreateFolder("root", "Scans").empty()) << "a sibling of the same name";
    ASSERT_EQ(Upload(scans, "a.jpg", Bytes(1000, 1))->status, 201);
    ASSERT_EQ(Upload(scans, "b.qvm", Bytes(3000, 2))->status, 201);
    // The header marks the upload as hidden. The file is stored like any other but must be missing
    // from a listing without a filter.
    const auto hidden = Upload(scans, "placeholder.qvm", Bytes(10, 3), {{"x-ujx-visibility", "hide"}});
    ASSERT_EQ(hidden->status, 201);
    EXPECT_EQ(JsonOf(hidden).value("visibility").toString(), "hide");
    EXPECT_EQ(Upload(scans, "a.jpg", Bytes(10, 4))->status, 409);

    EXPECT_EQ(Names("root"), QStringList{"Scans"});
    struct Case {
        std::string filter;
        QStringList names;
    };
    // Hidden files show up only if the filter asks for them, and values may stand in quotes.
    // Extensions match in any case, so QVM finds .qvm, while names match exactly, so A.jpg finds
    // nothing. An unknown key is refused with 400 and not ignored.
    const Case cases[] = {{"", {"a.jpg", "b.qvm"}},
                          {"x-ujx-visibility=hide", {"placeholder.qvm"}},
                          {"x-ujx-visibility='any';ext=QVM", {"b.qvm", "placeholder.qvm"}},
                          {"name=a.jpg", {"a.jpg"}},
                          {"name=A.jpg", {}},
                          {"x-ujx-state=Deleted", {}},
                          {"colour=red", {"<status 400>"}}};
    for (const Case& c : cases)
        EXPECT_EQ(Names(scans, c.filter), c.names) << c.filter;

    const auto listing =
        m_client->Get(("/storage/v1/folders/" + scans + "/contents?filter=name%3Db.qvm").c_str(), Session());
    const Json item = JsonOf(listing).value("items").toArray().at(0).toObject();
    EXPECT_EQ(item.value("size").toInt(), 3000);
    EXPECT_EQ(item.value("parentId").toString().toStdString(), scans);
    EXPECT_FALSE(item.value("type").toString().isEmpty()) << "files carry a type, folders none";
    const auto info =
        m_client->Get(("/storage/v1/files/" + item.value("id").toString().toStdString()).c_str(), Session());
    EXPECT_EQ(JsonOf(info).value("name").toString(), "b.qvm");
    // The same URL serves folders too. An empty type is how a client tells a folder from a file.
    const auto folderInfo = m_client->Get(("/storage/v1/files/" + scans).c_str(), Session());
    EXPECT_TRUE(JsonOf(folderInfo).value("type").toString().isEmpty());
}

TEST_F(StorageProtocolTest, AnotherUsersIdsAndStorageAreOutOfReach)
{
    SetUpSession();
    const auto mine = Upload("root", "mine.txt", Bytes(100, 1));
    const std::string id = JsonOf(mine).value("id").toString().toStdString();
    OAuthTestSigner other = Signer();
    const std::string otherSession = OpenSession(other, "bo@example.test", "other horse");
    ASSERT_FALSE(otherSession.empty());
    // A valid session of another user with the real id of the first user's file. The answers are
    // 404 and not 403, so they do not confirm that the id exists.
    const httplib::Headers theirs{{"X-Tessly-Session", otherSession}};
    EXPECT_EQ(m_client->Get(("/storage/v1/files/" + id).c_str(), theirs)->status, 404);
    EXPECT_EQ(m_client->Get(("/storage/v1/files/" + id + "/content").c_str(), theirs)->status, 404);
    EXPECT_EQ(m_client->Delete(("/storage/v1/items/" + id + "?trash=0").c_str(), theirs)->status, 404);
    // "root" means the root of the session's own user, so this listing succeeds and simply lacks
    // the file.
    EXPECT_EQ(m_client->Get("/storage/v1/folders/root/contents", theirs)->body.find("mine.txt"), std::string::npos);

    const std::string path = "/storage/usage/v1/user/u1001/service/my";
    // The signature is valid, but the path names user u1001. The server must compare the user in
    // the path with the owner of the token.
    const auto usage = m_client->Get(path.c_str(), {{"Authorization", other.Authorization("GET", Url(path))}});
    EXPECT_EQ(ErrorOf(usage), "not_your_storage");
}

TEST_F(StorageProtocolTest, NamesThatLeaveTheUsersStorageAreRefused)
{
    SetUpSession();
    // Covers the empty name, the two dot names, both kinds of slash, a control character and a
    // name of 256 characters. Files and folders have to refuse the same names.
    const std::vector<std::string> names{"",        ".",        "..",      "../escape.txt",
                                         "a/b.txt", "a\\b.txt", "nul\x01", std::string(256, 'n')};
    for (const std::string& name : names) {
        EXPECT_EQ(Upload("root", name, Bytes(10, 1))->status, 400) << name;
        EXPECT_TRUE(CreateFolder("root", name).empty()) << name;
    }
    EXPECT_EQ(Names("root"), QStringList());
    EXPECT_TRUE(StoredFiles(m_server.DataPath(), "u1001").isEmpty());
    // Taken literally from the user's folder, "../escape.txt" would land here, one level up.
    EXPECT_FALSE(QFile::exists(m_server.DataPath() + "/storage/escape.txt"));
}

TEST_F(StorageProtocolTest, TrashCountEmptyingAndUsageThroughTheSignedAccountUrls)
{
    SetUpSession();
    const std::string folder = CreateFolder("root", "Old");
    ASSERT_EQ(Upload(folder, "inside.bin", Bytes(5000, 1))->status, 201);
    const std::string kept = JsonOf(Upload("root", "kept.bin", Bytes(2000, 2))).value("id").toString().toStdString();
    const std::string usagePath = "/storage/usage/v1/user/u1001/service/my";
    // 5000 bytes inside the folder and 2000 in the root make 7000, so usage counts files at any
    // depth.
    EXPECT_NE(Signed("GET", usagePath)->body.find("<Quota>4194304</Quota><CurrentUsage>7000</CurrentUsage>"),
              std::string::npos);

    ASSERT_EQ(m_client->Delete(("/storage/v1/items/" + folder + "?trash=1").c_str(), Session())->status, 200);
    EXPECT_EQ(Names("root"), QStringList{"kept.bin"});
    EXPECT_EQ(Names("root", "x-ujx-state=Deleted"), QStringList{"Old"});
    const std::string trashPath =
        "/storage/folders/v1/user/u1001/service/my/folder/@any?filter=x-ujx-state=%27Deleted%27";
    // Only the folder itself counts as an entry in the trash, not the file inside it, hence 1.
    EXPECT_NE(Signed("GET", trashPath)->body.find("<totalResults>1</totalResults>"), std::string::npos);
    EXPECT_EQ(m_client->Get(("/storage/v1/folders/" + folder + "/contents").c_str(), Session())->status, 404)
        << "what lies in a trashed folder is in the trash too";

    // Emptying the trash needs both the DELETE and the header that names the mode; without the
    // header nothing may be deleted. The query is cut off for this call.
    EXPECT_EQ(Signed("DELETE", trashPath.substr(0, trashPath.find('?')))->status, 400) << "without the delete mode";
    ASSERT_EQ(Signed("DELETE", trashPath.substr(0, trashPath.find('?')), {{"x-ujx-deletemode", "empty"}})->status, 200);
    EXPECT_NE(Signed("GET", trashPath)->body.find("<totalResults>0</totalResults>"), std::string::npos);
    // The 5000 bytes in the trashed folder are given back only now that the trash is empty, and
    // the next check looks for the one file left on disk.
    EXPECT_NE(Signed("GET", usagePath)->body.find("<CurrentUsage>2000</CurrentUsage>"), std::string::npos);
    EXPECT_EQ(StoredFiles(m_server.DataPath(), "u1001").size(), 1);

    // With trash=0 the file is deleted at once and does not pass through the trash, so even a
    // listing of any state is empty afterwards.
    ASSERT_EQ(m_client->Delete(("/storage/v1/items/" + kept + "?trash=0").c_str(), Session())->status, 200);
    EXPECT_EQ(Names("root", "x-ujx-state=any"), QStringList());
    EXPECT_TRUE(StoredFiles(m_server.DataPath(), "u1001").isEmpty());
    EXPECT_EQ(ErrorOf(m_client->Get(trashPath.c_str())), "signature_missing");
}

TEST_F(StorageProtocolTest, RenameReplaceAndContentUpdate)
{
    SetUpSession();
    const std::string a = JsonOf(Upload("root", "a.txt", "first")).value("id").toString().toStdString();
    ASSERT_EQ(Upload("root", "b.txt", "other")->status, 201);
    // Renames the first file by its id, which stays valid through all the renames below. Without
    // the conflict field, a name already taken is refused.
    const auto rename = [&](const std::string& name, bool replace) {
        Json body{{"name", QString::fromStdString(name)}};
        if (replace)
            body.insert("conflict", "replace");
        return m_client->Put(("/storage/v1/files/" + a).c_str(), Session(), QJsonDocument(body).toJson().toStdString(),
                             "application/json");
    };
    EXPECT_EQ(rename("b.txt", false)->status, 409);
    EXPECT_EQ(rename("../b.txt", false)->status, 400);
    ASSERT_EQ(rename("c.txt", false)->status, 200);
    EXPECT_EQ(Names("root"), (QStringList{"b.txt", "c.txt"}));
    ASSERT_EQ(rename("b.txt", true)->status, 200);
    EXPECT_EQ(Names("root"), QStringList{"b.txt"});
    EXPECT_EQ(Names("root", "x-ujx-state=Deleted"), QStringList{"b.txt"}) << "the replaced one went to the trash";

    const std::string content = Bytes(700 * 1024, 9);
    const auto put = m_client->Put(("/storage/v1/files/" + a + "/content").c_str(), Session(),
                                   [&content](size_t offset, httplib::DataSink& sink) {
                                       // The 716800 bytes go out as seven pieces of 100000 and a
                                       // last one of 16800, so the server has to put the content
                                       // together from several chunks.
                                       const size_t end = std::min(content.size(), offset + 100000);
                                       sink.write(content.data() + offset, end - offset);
                                       if (end == content.size())
                                           sink.done();
                                       return true;
                                   },
                                   "application/octet-stream");
    ASSERT_EQ(put->status, 200) << put->body;
    EXPECT_EQ(JsonOf(put).value("size").toInt(), int(content.size()));
    const auto download = m_client->Get(("/storage/v1/files/" + a + "/content").c_str(), Session());
    ASSERT_EQ(download->status, 200);
    EXPECT_EQ(download->body, content);
    EXPECT_EQ(download->get_header_value("Content-Length"), std::to_string(content.size()));
    // One file is the new content and the other is the replaced b.txt in the trash. A third would
    // mean that the content before the update was left behind.
    EXPECT_EQ(StoredFiles(m_server.DataPath(), "u1001").size(), 2) << "the old content is gone, the trashed file kept";

    // What is in the trash can be deleted for good, but not trashed again.
    const auto trashed = m_client->Get("/storage/v1/folders/root/contents?filter=x-ujx-state%3DDeleted", Session());
    const std::string trashedId =
        JsonOf(trashed).value("items").toArray().at(0).toObject().value("id").toString().toStdString();
    EXPECT_EQ(m_client->Delete(("/storage/v1/items/" + trashedId + "?trash=1").c_str(), Session())->status, 404);
    EXPECT_EQ(m_client->Delete(("/storage/v1/items/" + trashedId + "?trash=0").c_str(), Session())->status, 200);
    EXPECT_EQ(StoredFiles(m_server.DataPath(), "u1001").size(), 1);
}

TEST_F(StorageProtocolTest, UploadsBeyondTheQuotaOrCutShortLeaveNoFile)
{
    SetUpSession();
    // 5 MiB against a quota of 4 MiB. The server may refuse while the client is still sending, so
    // the client either sees the 413 or gets no answer, and both are accepted.
    const auto tooBig = Upload("root", "big.bin", Bytes(5 * 1024 * 1024, 1));
    if (tooBig) {
        EXPECT_EQ(tooBig->status, 413);
    }
    const auto cut = Upload("root", "cut.bin", Bytes(2 * 1024 * 1024, 2), {}, 1024 * 1024);
    EXPECT_FALSE(cut) << "the client ended the body half way";
    // The server notices the dropped connection when it next reads.
    for (int i = 0; i < 100 && !StoredFiles(m_server.DataPath(), "u1001").isEmpty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Starts on a fresh connection after the cut upload.
    m_client = std::make_unique<httplib::Client>(m_server.BaseUrl().toStdString());
    m_client->set_ca_cert_path(m_server.CertificatePath().toStdString().c_str());
    EXPECT_TRUE(StoredFiles(m_server.DataPath(), "u1001").isEmpty());
    EXPECT_EQ(Names("root", "x-ujx-state=any;x-ujx-visibility=any"), QStringList());
    EXPECT_NE(Signed("GET", "/storage/usage/v1/user/u1001/service/my")->body.find("<CurrentUsage>0</CurrentUsage>"),
              std::string::npos);
    // Exactly 4 MiB, the whole quota. It fits only if neither of the failed uploads above is still
    // counted, not even in part.
    const auto fits = Upload("root", "fits.bin", Bytes(4 * 1024 * 1024, 3));
    ASSERT_EQ(fits->status, 201) << "the quota is free again";

    // A download the client ends half way leaves the server serving.
    size_t received = 0;
    const auto dropped =
        m_client->Get(("/storage/v1/files/" + JsonOf(fits).value("id").toString().toStdString() + "/content").c_str(),
                      Session(), [&received](const char*, size_t length) {
                          // Returning false ends the download after about 512 KiB of the 4 MiB,
                          // and the client reports that as a failed request.
                          received += length;
                          return received < 512 * 1024;
                      });
    EXPECT_FALSE(dropped);
    m_client = std::make_unique<httplib::Client>(m_server.BaseUrl().toStdString());
    m_client->set_ca_cert_path(m_server.CertificatePath().toStdString().c_str());
    // Gives the server time to run into the closed connection before the next request asks whether
    // it still serves.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(Names("root"), QStringList{"fits.bin"});
}

TEST_F(StorageProtocolTest, ThumbnailsOfImagesAndOfAPackagesEmbeddedOne)
{
    SetUpSession();
    const QByteArray png = Png(800, 400);
    const std::string image =
        JsonOf(Upload("root", "photo.png", png.toStdString())).value("id").toString().toStdString();
    const std::string text = JsonOf(Upload("root", "notes.txt", "plain words")).value("id").toString().toStdString();

    QTemporaryDir folder;
    const QString package = folder.filePath("model.qvm");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/qvm-seeds/grid2-geometry.qvm"), package));
    // The copy takes over the permissions of the test data, which may be read-only, and the
    // thumbnail has to be written into it.
    QFile::setPermissions(package, QFile::ReadOwner | QFile::WriteOwner);
    QFile pngFile(folder.filePath("thumb.png"));
    ASSERT_TRUE(pngFile.open(QIODevice::WriteOnly));
    pngFile.write(Png(300, 600));
    pngFile.close();
    // Puts a picture of 300 by 600 into the package. The server is expected to return this one,
    // scaled, as the thumbnail of the mesh.
    ASSERT_TRUE(Mavix::IO::GetMeshIOService()->WriteThumbnailPNGFile(package.toStdWString(),
                                                                     pngFile.fileName().toStdWString()));
    QFile packageFile(package);
    ASSERT_TRUE(packageFile.open(QIODevice::ReadOnly));
    const std::string mesh =
        JsonOf(Upload("root", "model.qvm", packageFile.readAll().toStdString())).value("id").toString().toStdString();

    struct Case {
        std::string id;
        int size;
        QSize expected; // invalid: refused
    };
    // The sizes 0, 1 and 2 stand for a longest side of 64, 256 and 512 pixels, with the
    // proportions kept: 800 by 400 becomes 256 by 128 at size 1, and 300 by 600 becomes 128 by
    // 256. Text has no thumbnail, and 3 is not a size. Empty braces give an invalid QSize, which
    // marks a refusal.
    const Case cases[] = {{image, 0, {64, 32}},  {image, 1, {256, 128}}, {image, 2, {512, 256}}, {mesh, 1, {128, 256}},
                          {mesh, 2, {256, 512}}, {text, 0, {}},          {image, 3, {}}};
    for (const Case& c : cases) {
        const auto result =
            m_client->Get(("/storage/v1/files/" + c.id + "/thumbnail/" + std::to_string(c.size)).c_str(), Session());
        ASSERT_TRUE(result);
        if (!c.expected.isValid()) {
            EXPECT_NE(result->status, 200) << c.id << " " << c.size;
            continue;
        }
        ASSERT_EQ(result->status, 200) << result->body;
        EXPECT_EQ(result->get_header_value("Content-Type"), "image/png");
        EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(result->body), "PNG").size(), c.expected) << c.size;
    }
}

TEST_F(StorageProtocolTest, MeteringAccountAndPricesFromTheSeed)
{
    SetUpSession();
    const auto account = m_client->Get("/metering/v1/account", Session());
    ASSERT_EQ(account->status, 200);
    // The whole object must come back as it was seeded, not just single fields of it.
    EXPECT_EQ(JsonOf(account), m_server.seedExtras.value("metering").toObject().value("u1001").toObject());
    const auto price = [&](const char* service, const char* category) {
        const Json body{{"service", service}, {"parameters", Json{{"service_category", category}}}};
        return m_client->Post("/metering/v1/price", Session(), QJsonDocument(body).toJson().toStdString(),
                              "application/json");
    };
    // The default of -1 keeps a missing price apart from a price of zero.
    EXPECT_EQ(JsonOf(price("kelvra", "draft")).value("price").toInt(-1), 3);
    EXPECT_EQ(JsonOf(price("kelvra", "maximum")).value("price").toInt(-1), 12);
    EXPECT_EQ(ErrorOf(price("skylet", "draft")), "service_unknown");
    EXPECT_EQ(ErrorOf(price("kelvra", "huge")), "category_unknown");
    EXPECT_EQ(m_client->Get("/metering/v1/account")->status, 401);
}

TEST_F(StorageProtocolTest, StorageSurvivesARestartAndAnUnfinishedUploadDoesNot)
{
    SetUpSession();
    const std::string folder = CreateFolder("root", "Keep");
    ASSERT_EQ(Upload(folder, "kept.bin", Bytes(3000, 1))->status, 201);
    // The server has to be stopped before the leftover is planted, because the clean-up is
    // expected at the next start.
    ASSERT_TRUE(m_server.Stop());
    // What a crash mid-upload leaves.
    QDir().mkpath(m_server.DataPath() + "/storage/u1001/incoming");
    QFile leftover(m_server.DataPath() + "/storage/u1001/incoming/0123abcd");
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("partial");
    leftover.close();

    StartServer();
    // Opens a new session for the restarted server; the folder id from before is still used and
    // must still be valid.
    SetUpSession();
    EXPECT_EQ(Names(folder), QStringList{"kept.bin"});
    // The unfinished file must be gone from the disk, not merely missing from the listing.
    EXPECT_FALSE(QFile::exists(leftover.fileName()));
}

TEST_F(StorageProtocolTest, AChunkedBodyIsBoundedWhereUploadsAreNotStreamed)
{
    // A body sent in chunks has no length up front; the limit holds for it all the same.
    const std::string huge = Bytes(4 * 1024 * 1024, 1);
    // The sign-in URL takes small forms, so 4 MiB is far too much for it. The body is not a valid
    // form either, but the size has to be noticed while it is being read.
    const auto result = m_client->Post(
        "/oauth/access_token", {},
        [&huge](size_t offset, httplib::DataSink& sink) {
            const size_t end = std::min(huge.size(), offset + 256 * 1024);
            sink.write(huge.data() + offset, end - offset);
            if (end == huge.size())
                sink.done();
            return true;
        },
        "application/x-www-form-urlencoded");
    // The server may close the connection while the client is still sending. No answer is
    // therefore accepted, but an answer has to be 413.
    if (result) {
        EXPECT_EQ(result->status, 413);
    }
    m_client = std::make_unique<httplib::Client>(m_server.BaseUrl().toStdString());
    m_client->set_ca_cert_path(m_server.CertificatePath().toStdString().c_str());
    OAuthTestSigner signer = Signer();
    EXPECT_TRUE(signer.SignIn(*m_client, m_server.BaseUrl().toStdString(), m_server.account.email.toStdString(),
                              m_server.account.password.toStdString()))
        << "the server goes on serving";
}

// A user's own quota bounds that user only; the refusal is read to its end,
// says why in words for the user, keeps nothing, and leaves the connection sound.
TEST_F(StorageProtocolTest, AUsersOwnQuotaFromTheSeedBoundsThatUserOnly)
{
    OAuthTestSigner small = Signer();
    // Replaces the fixture's session, so that Upload and Names now act as the user with the small
    // quota.
    m_session = OpenSession(small, "cy@example.test", "small horse");
    ASSERT_FALSE(m_session.empty());
    ASSERT_EQ(Upload("root", "first.bin", Bytes(80 * 1024, 1))->status, 201);
    // 80 of the 100 KiB are used, so 600 KiB cannot fit. The body is larger than what is left by
    // far, and the answer must still reach the client.
    const auto refused = Upload("root", "second.bin", Bytes(600 * 1024, 2));
    ASSERT_TRUE(refused) << "the refusal is answered, not a connection cut while the client sends";
    EXPECT_EQ(refused->status, 413);
    EXPECT_EQ(ErrorOf(refused), "quota_exceeded");
    EXPECT_TRUE(JsonOf(refused).value("message").toString().contains("The cloud storage is full")) << refused->body;
    EXPECT_EQ(Names("root"), QStringList{"first.bin"});
    EXPECT_EQ(StoredFiles(m_server.DataPath(), "u2003").size(), 1);
    // 80 and 10 KiB make 90, which is within the quota. It is sent on the same client, so the
    // refused upload must not have spoiled the connection or been counted.
    EXPECT_EQ(Upload("root", "third.bin", Bytes(10 * 1024, 3))->status, 201) << "what fits still goes in";

    // Back to the seeded account, which has no quota of its own; the same 600 KiB go in there.
    SetUpSession();
    EXPECT_EQ(Upload("root", "large.bin", Bytes(600 * 1024, 4))->status, 201) << "the others keep the default";

    ASSERT_TRUE(m_server.Stop());
    StartServer();
    m_session = OpenSession(small, "cy@example.test", "small horse");
    // 90 KiB are stored, so 60 more would make 150. After the restart both the quota and the
    // stored amount have to be known again.
    EXPECT_EQ(Upload("root", "again.bin", Bytes(60 * 1024, 5))->status, 413) << "the quota holds after a restart";
}

// A file over the upload limit is refused with 413 and the limit in words,
// whether its length came first or its body in chunks; nothing of it is kept,
// and the connection stays sound for the next upload.
TEST_F(StorageProtocolTest, AFileOverTheUploadLimitIsRefusedWithTheLimit)
{
    // SetUp has already started a server without a limit argument, so it is stopped and started
    // anew with 512 KiB.
    ASSERT_TRUE(m_server.Stop());
    StartServer({QStringLiteral("--max-upload"), QString::number(512 * 1024)});
    SetUpSession();
    const std::string large = Bytes(1536 * 1024, 7);
    const auto chunked = Upload("root", "chunked.bin", large);
    // A body passed as a string is sent with its length up front, while Upload sends chunks. The
    // server can refuse this one before reading it, but the other only after counting.
    const auto whole =
        m_client->Post("/storage/v1/folders/root/files?name=whole.bin", Session(), large, "application/octet-stream");
    // Goes over pointers because a result can be moved but not copied into the list.
    for (const auto* result : {&chunked, &whole}) {
        ASSERT_TRUE(*result) << "the refusal is answered";
        EXPECT_EQ((*result)->status, 413);
        EXPECT_EQ(ErrorOf(*result), "upload_too_large");
        // 1536 KiB are shown as 1.5 MB and 512 KiB as 0.5 MB. Even for the chunked body the
        // message gives the full size, so the server has to count it to the end.
        EXPECT_TRUE(JsonOf(*result).value("message").toString().contains("1.5 MB is larger than the 0.5 MB"))
            << (*result)->body;
    }
    EXPECT_TRUE(Names("root").isEmpty());
    EXPECT_TRUE(StoredFiles(m_server.DataPath(), "u1001").isEmpty());
    EXPECT_EQ(Upload("root", "fits.bin", Bytes(200 * 1024, 8))->status, 201);
    EXPECT_EQ(Names("root"), QStringList{"fits.bin"});
}

// Transient faults hit every other request of their path, the first first.
TEST_F(StorageProtocolTest, TransientFaultsHitEveryOtherRequestOfTheirPath)
{
    struct Case {
        const char* kind;
        int firstStatus; // 0: no answer
        // What must be listed after both uploads. "lost" differs from "drop" here: the client gets
        // no answer in either case, but with "lost" the first file was stored.
        QStringList stored;
    };
    for (const Case& c :
         {Case{"503", 503, {"b.bin"}}, Case{"drop", 0, {"b.bin"}}, Case{"lost", 0, {"a.bin", "b.bin"}}}) {
        // A fresh start in each round brings the new fault kind and begins the count again. The
        // stored files remain, so each round works in a folder named after its kind.
        ASSERT_TRUE(m_server.Stop());
        StartServer({"--fault", QStringLiteral("/storage/v1/folders/*/files=%1").arg(c.kind), "--fault",
                     "/storage/v1/folders/*/contents=503"});
        SetUpSession();
        const std::string folder = CreateFolder("root", c.kind);
        ASSERT_FALSE(folder.empty()) << c.kind;
        const auto first = Upload(folder, "a.bin", Bytes(200 * 1024, 6));
        // The 0 stands for a request without any answer, which has no status to compare.
        EXPECT_EQ(first ? first->status : 0, c.firstStatus) << c.kind;
        NewClient();
        const auto second = Upload(folder, "b.bin", Bytes(200 * 1024, 7));
        EXPECT_EQ(second ? second->status : 0, 201) << c.kind;
        // Uploads and listings are counted apart: two uploads have gone by, yet the first listing
        // is still the one that is hit.
        EXPECT_EQ(Names(folder), QStringList{"<status 503>"}) << c.kind << ": the first listing";
        NewClient();
        EXPECT_EQ(Names(folder), c.stored) << c.kind;
    }
}

// Tries a negative number, a fraction, a text and a number far beyond any integer type. Prepare
// only has to accept the seed; the refusal must come from the server's start, with a message that
// names the storage quota.
TEST(StorageSeedTest, AQuotaThatIsNoNumberOfBytesIsRefusedWithTheReason)
{
    for (const QJsonValue& quota : {QJsonValue(-1), QJsonValue(1.5), QJsonValue("lots"), QJsonValue(1e300)}) {
        CloudDevServer server(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH));
        server.extraUsers = QJsonArray{
            QJsonObject{{"id", "u9"}, {"email", "q@example.test"}, {"password", "x"}, {"storageQuota", quota}}};
        QString error;
        ASSERT_TRUE(server.Prepare(error)) << error.toStdString();
        EXPECT_FALSE(server.Start({}, error));
        EXPECT_TRUE(error.contains("storage quota")) << error.toStdString();
    }
}

} // namespace
