/*
 * Exercises the C interface of the Tessly cloud library (sign-in, storage and metering) against a
 * local HTTPS development server shared by the whole suite. SetUp signs a user in directly, then
 * opens a library session that calls back into TestSigner for signed URLs, so the signer global
 * has to be set before a login is completed. The library returns its data through C callbacks,
 * whose context pointers lead to a list, a string or a progress record on the test's side. Several
 * tests also look into the server's data folder to see which bytes were kept.
 */
#include "CloudDevServerSupport.h"
#include "OAuthTestSigner.h"

#include <Tessly/TesslyCloud.h>

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using Kvl::TestSupport::CloudDevServer;
using Kvl::TestSupport::OAuthTestSigner;

// 256 KiB, or 262144 bytes: the largest step the progress tests accept between two reports. Test
// contents are sized in multiples of it, so the expected reports can be worked out by hand.
constexpr long long kChunk = 256 * 1024;

// The signer the library calls; the C callback has no context of the test's own.
OAuthTestSigner* g_signer = nullptr;
// Set to false to play a signer that refuses: TestSigner then hands the URL back unsigned and
// answers -1. SetUp sets it to true again, so a test that stops early does not spoil the next one.
bool g_signerSigns = true;

// Hands the result back before returning, through a pointer into a local string. That pointer is
// valid only during the handBack call, so the receiver has to copy what it wants to keep.
int TestSigner(const char* url, const char* method, void* context, TesslyCloud_HandBackFn handBack)
{
    // The null check comes first because g_signer is null between tests; the plain URL is passed
    // on then.
    const std::string signedUrl = g_signer && g_signerSigns ? g_signer->SignedUrl(method, url) : std::string(url);
    handBack(signedUrl.c_str(), context);
    return g_signerSigns ? 1 : -1;
}

// Owns copies of the strings from one listing callback, so the entries can still be read after the
// library call has returned.
struct Item {
    std::string name, id, parentId, links, type, visibility, state;
    long long size = 0;
};

// Appends one entry per call to the vector behind context. The unnamed parameters are dropped. The
// named strings must not be null, since std::string cannot be built from a null pointer.
void CollectItem(void* context, long long, long long, const char* linksXml, const char* name, const char*,
                 const char* id, const char* parentId, const char*, const char*, const char*, const char* visibility,
                 const char* state, const char* type, long long size)
{
    // The initialiser follows the order of Item's fields, not that of the parameters: links comes
    // fourth here but arrives first. All of these are strings, so a swap would still compile.
    static_cast<std::vector<Item>*>(context)->push_back(
        Item{name, id, parentId, linksXml, type, visibility, state, size});
}

// Overwrites the string, so after several calls the last id stays. If the library does not call
// it, the string keeps its old value, and the failure tests rely on that when they expect an empty
// id.
void CollectId(void* context, const char*, const char*, long long, long long, const char*, const char* id)
{
    *static_cast<std::string*>(context) = id;
}

void CollectJson(void* context, const char* json)
{
    *static_cast<std::string*>(context) = json;
}

// Collects what the progress callback saw. The thread field must be set before the transfer
// starts, because the callback compares its own thread with it.
struct Progress {
    std::thread::id thread;
    std::vector<long long> done;
    long long total = -1;
    // A negative value means never abort.
    long long abortAt = -1; // answer 1 once done reaches it
    bool otherThread = false;
};

// Returns 0 to go on and 1 to abort. With abortAt at 524288, a report of 262144 answers 0 and the
// report of 524288 answers 1.
int RecordProgress(void* context, const char*, const char*, long long done, long long total)
{
    auto* progress = static_cast<Progress*>(context);
    // Once set the flag stays set, so a single call from another thread is enough to show up at
    // the end.
    progress->otherThread = progress->otherThread || std::this_thread::get_id() != progress->thread;
    progress->done.push_back(done);
    progress->total = total;
    return progress->abortAt >= 0 && done >= progress->abortAt ? 1 : 0;
}

// Builds repeatable contents without a random source. With seed 1 the byte at 0 is 13, at 1 it is
// 180 and at 512 it is 14. The i * 167 part alone repeats after 256 bytes; i >> 9 adds one per 512
// bytes, so neighbouring blocks of that size differ.
std::string Bytes(size_t count, unsigned seed)
{
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((i * 167 + seed * 13 + (i >> 9)) & 0xff);
    return bytes;
}

// A file that cannot be opened gives a marker text, so that it is not mistaken for an empty file
// and shows up plainly in a failed comparison.
std::string ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("<missing>");
}

// Looks at the folder itself, not at subfolders. Hidden files are included so that a leftover
// temporary file with a leading dot is found too, and sorting makes the result independent of the
// order on disk.
QStringList FilesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext())
        files << QFileInfo(it.next()).fileName();
    files.sort();
    return files;
}

// Trusts the server's own certificate as the authority and keeps verification on, so the test's
// direct requests go over a verified TLS connection as well.
void MakeClient(std::unique_ptr<httplib::Client>& client, const CloudDevServer& server)
{
    client = std::make_unique<httplib::Client>(server.BaseUrl().toStdString());
    client->set_ca_cert_path(server.CertificatePath().toStdString().c_str());
    client->enable_server_certificate_verification(true);
}

// One server for the test binary: the library reads platform_services.ini once per process.
class TesslyCloudTest : public ::testing::Test {
protected:
    // Runs once, before the first SetUp. The server has to be started before its addresses are
    // written to the ini file, and the environment variable must point there before the first
    // library call.
    static void SetUpTestSuite()
    {
        s_server = new CloudDevServer(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH));
        // These values are expected again further down: the 8 MiB quota by the upload tests, the
        // metering object and the prices 4 and 16 by the metering test. Change them together.
        s_server->seedExtras = QJsonObject{
            {"storageQuota", 8 * 1024 * 1024},
            {"metering",
             QJsonObject{{"u1001", QJsonDocument::fromJson(R"({"user-accounts":[{"jobs":[{"available-services":
                                   ["kelvra","skylet"],"available":7,"quota":20}]}]})")
                                       .object()}}},
            {"prices", QJsonObject{{"kelvra", QJsonObject{{"draft", 4}, {"maximum", 16}}}}}};
        QString error;
        ASSERT_TRUE(s_server->Prepare(error)) << error.toStdString();
        ASSERT_TRUE(s_server->Start({}, error)) << error.toStdString();
        const QString ini = s_server->Folder() + "/platform_services.ini";
        ASSERT_TRUE(s_server->WriteServicesIni(ini));
        qputenv("KVL_PLATFORM_SERVICES_INI", ini.toUtf8());
    }

    static void TearDownTestSuite()
    {
        delete s_server;
        s_server = nullptr;
    }

    // Signs in and opens a session and a storage end point, in that order, as each step needs the
    // one before. The clean-up lists trashed and hidden items too, and removes with a last
    // argument of 0; the trash test passes 1 to keep an item in the trash.
    void SetUp() override
    {
        ASSERT_NE(s_server, nullptr);
        // The timings take no handle and so outlive a test. Two tests below change them, and this
        // puts the usual values back.
        TesslyCloud_setTimings(60000, 15000);
        g_signerSigns = true;
        MakeClient(m_client, *s_server);
        m_signer =
            OAuthTestSigner{s_server->consumer.key.toStdString(), s_server->consumer.secret.toStdString(), {}, {}};
        ASSERT_TRUE(m_signer.SignIn(*m_client, Base(), s_server->account.email.toStdString(),
                                    s_server->account.password.toStdString()));
        // Must come before completeLogin: without a signer TestSigner would hand back an unsigned
        // URL.
        g_signer = &m_signer;
        m_session = TesslyCloud_Auth_openExternalSession(&TestSigner, TesslyCloud_Auth_getServerAddress(0));
        ASSERT_GE(m_session, 0);
        ASSERT_EQ(TesslyCloud_Auth_completeLogin(m_session, 0, nullptr), 1);
        m_storage = TesslyCloud_Storage_createEndPoint(m_session, TesslyCloud_Storage_getServerAddress(3), 0, "my",
                                                       nullptr, nullptr);
        ASSERT_GE(m_storage, 0);
        // Every test starts from an empty storage.
        for (const Item& item : List("root", "x-ujx-state=any;x-ujx-visibility=any"))
            ASSERT_EQ(TesslyCloud_Storage_remove(m_storage, "root", item.id.c_str(), 0), 1);
        // The fixture and the test body run on the same thread, so this is the thread on which the
        // callbacks are expected.
        m_progress.thread = std::this_thread::get_id();
    }

    // Also runs when SetUp failed half way; the handles may still be -1 then, which the closing
    // calls accept. The end point goes before the session it was made from, and the signer pointer
    // is cleared because m_signer dies with the fixture.
    void TearDown() override
    {
        TesslyCloud_Storage_destroyEndPoint(m_storage);
        TesslyCloud_Auth_closeSession(m_session);
        g_signer = nullptr;
    }

    static std::string Base() { return s_server->BaseUrl().toStdString(); }

    // Returns whatever the callback collected, even if the call failed. A test that cares about
    // the failure passes result to get the library's return code.
    std::vector<Item> List(const std::string& folder, const char* filter = nullptr, long long* result = nullptr)
    {
        std::vector<Item> items;
        const long long r =
            TesslyCloud_Storage_listFilteredContents(m_storage, folder.c_str(), &CollectItem, &items, filter);
        if (result)
            *result = r;
        // Sorted by name so that the expectations do not depend on the order in which the server
        // lists. The comparison goes by bytes, which puts upper case before lower case.
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.name < b.name; });
        return items;
    }

    std::vector<std::string> Names(const std::string& folder, const char* filter = nullptr)
    {
        std::vector<std::string> names;
        for (const Item& item : List(folder, filter))
            names.push_back(item.name);
        return names;
    }

    // An existing file of the same name is replaced. The stream is a temporary, so it is flushed
    // and closed at the end of its statement and the file is complete before the path is returned.
    QString WriteLocal(const QString& name, const std::string& bytes)
    {
        const QString path = m_local.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }

    // Uploads a single file. Without a name or header the whole array is passed as null, not an
    // array holding a null; the stored name is then that of the local file. The progress callback
    // is passed only together with its record.
    long long Upload(const std::string& folder, const QString& path, const char* name, const char* header,
                     std::string& id, Progress* progress = nullptr)
    {
        const std::string local = path.toStdString();
        const char* paths[] = {local.c_str()};
        const char* names[] = {name};
        const char* headers[] = {header};
        return TesslyCloud_Storage_uploadFiles(m_storage, folder.c_str(), paths, name ? names : nullptr,
                                               header ? headers : nullptr, 1, progress,
                                               progress ? &RecordProgress : nullptr, &id, &CollectId);
    }

    // An account-wide storage URL, OAuth-signed with the user's token.
    httplib::Result SignedAccountRequest(const std::string& method, const std::string& path,
                                         httplib::Headers headers = {})
    {
        headers.emplace("Authorization", m_signer.Authorization(method, Base() + path));
        return method == "GET" ? m_client->Get(path.c_str(), headers) : m_client->Delete(path.c_str(), headers);
    }

    // The server's own folder for the signed-in account, read from disk to check what the
    // library's listing cannot show.
    QString StoredFilesFolder() const { return s_server->DataPath() + "/storage/u1001/files"; }

    static CloudDevServer* s_server;
    std::unique_ptr<httplib::Client> m_client;
    OAuthTestSigner m_signer;
    TesslyHandle m_session = -1;
    TesslyHandle m_storage = -1;
    QTemporaryDir m_local;
    Progress m_progress;
};

CloudDevServer* TesslyCloudTest::s_server = nullptr;

// The ini file serves indexes 0 to 3. An index outside that range, on either side, gives an empty
// string and not a null pointer.
TEST_F(TesslyCloudTest, ServerAddressesComeFromTheServicesIni)
{
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(TesslyCloud_Auth_getServerAddress(index), Base());
        EXPECT_EQ(TesslyCloud_Storage_getServerAddress(index), Base());
        EXPECT_EQ(TesslyCloud_Metering_getServerAddress(index), Base());
    }
    EXPECT_STREQ(TesslyCloud_Storage_getServerAddress(4), "");
    EXPECT_STREQ(TesslyCloud_Metering_getServerAddress(-1), "");
    EXPECT_EQ(TesslyCloud_Auth_isUserLoggedIn(m_session), 1);
}

// Walks one session through refused, signed in and closed. The same handle can complete its login
// after a refusal, so a failed attempt does not use the session up.
TEST_F(TesslyCloudTest, LoginNeedsTheSignersSignature)
{
    EXPECT_EQ(TesslyCloud_Auth_openExternalSession(nullptr, Base().c_str()), TESSLY_E_INVALID_ARGUMENT);
    EXPECT_EQ(TesslyCloud_Auth_openExternalSession(&TestSigner, ""), TESSLY_E_INVALID_ARGUMENT);
    const TesslyHandle session = TesslyCloud_Auth_openExternalSession(&TestSigner, Base().c_str());
    ASSERT_GE(session, 0);
    EXPECT_EQ(TesslyCloud_Auth_isUserLoggedIn(session), 0) << "opening only records the signer";
    g_signerSigns = false;
    EXPECT_EQ(TesslyCloud_Auth_completeLogin(session, 0, nullptr), TESSLY_E_NOT_SIGNED_IN);
    EXPECT_EQ(TesslyCloud_Auth_isUserLoggedIn(session), 0);
    g_signerSigns = true;
    EXPECT_EQ(TesslyCloud_Auth_completeLogin(session, 0, nullptr), 1);
    EXPECT_EQ(TesslyCloud_Auth_isUserLoggedIn(session), 1);
    TesslyCloud_Auth_closeSession(session);
    EXPECT_EQ(TesslyCloud_Auth_isUserLoggedIn(session), 0);
}

TEST_F(TesslyCloudTest, ListingFiltersAndFileInformation)
{
    std::string folder;
    ASSERT_EQ(TesslyCloud_Storage_createFolder(m_storage, "root", "Scans", &CollectId, &folder), 1);
    std::string id;
    for (const char* name : {"a.jpg", "b.QVM", "c.qvm"})
        ASSERT_EQ(Upload(folder, WriteLocal(name, Bytes(1000, 1)), name, nullptr, id), 1) << name;
    // No name is given, so the entry is stored as p.qvm. The header hides it, and the filter cases
    // below count on that.
    ASSERT_EQ(Upload(folder, WriteLocal("p.qvm", "x"), nullptr, "x-ujx-visibility:hide", id), 1);

    const std::vector<Item> root = List("root");
    ASSERT_EQ(root.size(), 1u);
    EXPECT_EQ(root[0].type, "") << "folders have no type";
    EXPECT_EQ(root[0].id, folder);

    struct Case {
        const char* filter;
        std::vector<std::string> names;
    };
    // The extension matches without regard to case, so ext=qvm also finds b.QVM. The hidden p.qvm
    // appears only when the filter mentions visibility, and the last case is empty because nothing
    // has been removed yet.
    const Case cases[] = {{nullptr, {"a.jpg", "b.QVM", "c.qvm"}},
                          {"ext=qvm", {"b.QVM", "c.qvm"}},
                          {"name=c.qvm", {"c.qvm"}},
                          {"x-ujx-visibility=hide", {"p.qvm"}},
                          {"x-ujx-visibility=any;ext=qvm", {"b.QVM", "c.qvm", "p.qvm"}},
                          {"x-ujx-state='Deleted'", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(Names(folder, c.filter), c.names) << (c.filter ? c.filter : "no filter");
    // An unknown filter key is an error of its own and not an empty result, which could pass for a
    // folder without matches.
    long long result = 0;
    List(folder, "colour=red", &result);
    EXPECT_EQ(result, TESSLY_E_GENERIC);
    List("0123456789ab", nullptr, &result);
    EXPECT_EQ(result, TESSLY_E_NOT_FOUND);

    // at() throws on an empty list, so a missing entry fails the test instead of reading past the
    // end.
    const Item file = List(folder, "name=a.jpg").at(0);
    EXPECT_EQ(file.size, 1000);
    EXPECT_EQ(file.parentId, folder);
    EXPECT_EQ(file.type, "image/jpeg");
    const std::string href = Base() + "/storage/v1/files/" + file.id + "/thumbnail/";
    EXPECT_EQ(file.links, "<File><Links><Link rel=\"thumbnail\" href=\"" + href + "0\"/><Link rel=\"thumbnail\" href=\""
                              + href + "1\"/><Link rel=\"thumbnail\" href=\"" + href + "2\"/></Links></File>");
    std::vector<Item> info;
    ASSERT_EQ(TesslyCloud_Storage_getFileInfo(m_storage, file.id.c_str(), &CollectItem, &info), 1);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].name, "a.jpg");
    EXPECT_EQ(info[0].visibility, "visible");
    EXPECT_EQ(info[0].state, "Active");
    // An id in the shape of a relative path gets the same answer as an unknown id.
    EXPECT_EQ(TesslyCloud_Storage_getFileInfo(m_storage, "../../u2002", &CollectItem, &info), TESSLY_E_NOT_FOUND);
}

TEST_F(TesslyCloudTest, AFolderNameTakenIsAConflict)
{
    std::string first, second;
    ASSERT_EQ(TesslyCloud_Storage_createFolder(m_storage, "root", "Photos", &CollectId, &first), 1);
    EXPECT_EQ(TesslyCloud_Storage_createFolder(m_storage, "root", "Photos", &CollectId, &second),
              TESSLY_E_NAME_CONFLICT);
    // On a conflict the id callback is not called, so the string is still empty.
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(TesslyCloud_Storage_createFolder(m_storage, first.c_str(), "Photos", &CollectId, &second), 1)
        << "a name is taken among siblings only";
}

TEST_F(TesslyCloudTest, RemovedToTheTrashThenCountedAndEmptiedThroughTheAccountUrls)
{
    std::string id;
    ASSERT_EQ(Upload("root", WriteLocal("old.bin", Bytes(3000, 2)), nullptr, nullptr, id), 1);
    // The last argument of 1 moves the file to the trash: it leaves the plain listing but is still
    // found by the Deleted filter.
    ASSERT_EQ(TesslyCloud_Storage_remove(m_storage, "root", id.c_str(), 1), 1);
    EXPECT_TRUE(Names("root").empty());
    EXPECT_EQ(Names("root", "x-ujx-state=Deleted"), std::vector<std::string>{"old.bin"});

    const std::string folders = "/storage/folders/v1/user/u1001/service/my/folder/@any";
    // %27 is the encoded quote around Deleted. The query is part of the URL that gets signed, so
    // it must be the same string in the signature and in the request.
    const auto count = SignedAccountRequest("GET", folders + "?filter=x-ujx-state=%27Deleted%27");
    ASSERT_EQ(count->status, 200);
    EXPECT_NE(count->body.find("<totalResults>1</totalResults>"), std::string::npos);
    ASSERT_EQ(SignedAccountRequest("DELETE", folders, {{"x-ujx-deletemode", "empty"}})->status, 200);
    EXPECT_NE(SignedAccountRequest("GET", folders + "?filter=x-ujx-state=%27Deleted%27")
                  ->body.find("<totalResults>0</totalResults>"),
              std::string::npos);
    // Emptying the trash also removes the stored bytes, not just the entry; afterwards the id is
    // unknown to the library as well.
    EXPECT_TRUE(FilesIn(StoredFilesFolder()).isEmpty());
    EXPECT_EQ(TesslyCloud_Storage_remove(m_storage, "root", id.c_str(), 1), TESSLY_E_NOT_FOUND);
}

TEST_F(TesslyCloudTest, RenameAndContentUpdate)
{
    std::string id, other;
    ASSERT_EQ(Upload("root", WriteLocal("a.txt", "first"), nullptr, nullptr, id), 1);
    ASSERT_EQ(Upload("root", WriteLocal("b.txt", "second"), nullptr, nullptr, other), 1);
    // The eighth argument decides what happens when the name is taken: 0 reports a conflict, while
    // 2, used further down, lets the renamed file take the place of the other.
    EXPECT_EQ(TesslyCloud_Storage_updateFile(m_storage, "root", id.c_str(), "b.txt", 0, 0, 0, 0, nullptr, 0, 0, 0, 0),
              TESSLY_E_NAME_CONFLICT);
    EXPECT_EQ(TesslyCloud_Storage_updateFile(m_storage, "root", id.c_str(), "c.txt", 1, 0, 0, 2, nullptr, 0, 0, 0, 0),
              TESSLY_E_INVALID_ARGUMENT)
        << "reserved arguments must be 0";
    ASSERT_EQ(TesslyCloud_Storage_updateFile(m_storage, "root", id.c_str(), "b.txt", 0, 0, 0, 2, nullptr, 0, 0, 0, 0),
              1);
    // One entry is left, because the former b.txt was replaced and does not stay beside the
    // renamed file.
    EXPECT_EQ(Names("root"), std::vector<std::string>{"b.txt"});

    // 600 KiB is two full chunks and a rest of 88 KiB, so the update has to send more than one
    // chunk and a partial one.
    const std::string content = Bytes(600 * 1024, 5);
    const std::string local = WriteLocal("new.bin", content).toStdString();
    // A null name leaves the name alone and replaces only the contents; the id stays valid, as the
    // download through it shows.
    ASSERT_EQ(
        TesslyCloud_Storage_updateFile(m_storage, "root", id.c_str(), nullptr, 0, 0, 0, 2, local.c_str(), 0, 0, 0, 0),
        1);
    ASSERT_EQ(TesslyCloud_Storage_downloadFileById(m_storage, id.c_str(), m_local.path().toUtf8().constData(),
                                                   "back.bin", nullptr, nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(ReadAll(m_local.filePath("back.bin")), content);
}

TEST_F(TesslyCloudTest, UploadReportsProgressPerChunkOnTheCallingThread)
{
    // Two and a half chunks, 655360 bytes. The reports must pass 262144 and 524288 before the end,
    // hence at least three of them.
    const std::string content = Bytes(5 * kChunk / 2, 3);
    std::string id;
    ASSERT_EQ(Upload("root", WriteLocal("scan.bin", content), "named.bin", nullptr, id, &m_progress), 1);
    EXPECT_FALSE(id.empty());
    EXPECT_FALSE(m_progress.otherThread);
    EXPECT_EQ(m_progress.total, static_cast<long long>(content.size()));
    ASSERT_GE(m_progress.done.size(), 3u);
    EXPECT_EQ(m_progress.done.front(), kChunk);
    EXPECT_EQ(m_progress.done.back(), m_progress.total);
    // Equal neighbours are allowed, so a repeated report does no harm, but the count may not fall
    // or jump by more than one chunk.
    for (size_t i = 1; i < m_progress.done.size(); ++i) {
        EXPECT_GE(m_progress.done[i], m_progress.done[i - 1]);
        EXPECT_LE(m_progress.done[i] - m_progress.done[i - 1], kChunk);
    }
    const std::vector<Item> items = List("root");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, "named.bin");
    EXPECT_EQ(items[0].size, static_cast<long long>(content.size()));
}

TEST_F(TesslyCloudTest, AnUploadAbortedAtHalfLeavesNothingOnTheServer)
{
    // 4 MiB stays below the 8 MiB quota, so the refusal can only come from the abort. Half of it,
    // 2 MiB, lies on a chunk border and is reported exactly, by the eighth full chunk.
    const std::string content = Bytes(16 * kChunk, 4);
    m_progress.abortAt = static_cast<long long>(content.size()) / 2;
    std::string id;
    EXPECT_EQ(Upload("root", WriteLocal("big.bin", content), nullptr, nullptr, id, &m_progress), TESSLY_E_ABORTED);
    EXPECT_TRUE(id.empty());
    // No report may follow the one that was answered with 1.
    EXPECT_EQ(m_progress.done.back(), m_progress.abortAt);
    // The server drops the bytes when it sees the connection end.
    for (int i = 0; i < 100 && !FilesIn(s_server->DataPath() + "/storage/u1001/incoming").isEmpty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The wait above gives up after 100 rounds of 50 ms, about five seconds, so it is this check
    // that fails if the bytes stay.
    EXPECT_TRUE(FilesIn(s_server->DataPath() + "/storage/u1001/incoming").isEmpty());
    EXPECT_TRUE(FilesIn(StoredFilesFolder()).isEmpty());
    EXPECT_TRUE(Names("root", "x-ujx-state=any;x-ujx-visibility=any").empty());
    EXPECT_EQ(Upload("root", WriteLocal("small.bin", "ok"), nullptr, nullptr, id), 1) << "the end point goes on";
}

// Larger than the 8 MiB quota: refused as such, with the server's words, the
// connection still sound, and nothing kept of it.
TEST_F(TesslyCloudTest, AnUploadPastTheQuotaIsRefusedWithTheServersMessage)
{
    std::string id;
    // 40 chunks are 10 MiB, 2 MiB more than the quota set for the server.
    const std::string content = Bytes(40 * kChunk, 5);
    EXPECT_EQ(Upload("root", WriteLocal("huge.bin", content), nullptr, nullptr, id), TESSLY_E_QUOTA_EXCEEDED);
    EXPECT_TRUE(id.empty());
    // Copied at once, since later calls change the library's message.
    const std::string message = TesslyCloud_Storage_getLastServerMessage();
    EXPECT_NE(message.find("full"), std::string::npos) << message;
    // Checked without waiting, unlike after an abort: the server has already answered, so its
    // incoming folder must be empty by now.
    EXPECT_TRUE(FilesIn(s_server->DataPath() + "/storage/u1001/incoming").isEmpty());
    EXPECT_TRUE(FilesIn(StoredFilesFolder()).isEmpty());
    EXPECT_TRUE(Names("root", "x-ujx-state=any;x-ujx-visibility=any").empty());
    EXPECT_EQ(Upload("root", WriteLocal("small.bin", "ok"), nullptr, nullptr, id), 1);
    EXPECT_STREQ(TesslyCloud_Storage_getLastServerMessage(), "") << "a later call's success clears it";
}

// The server closes a kept-alive connection after five idle seconds; the
// next upload must not be sent into it.
TEST_F(TesslyCloudTest, AnUploadAfterTheServerClosedTheIdleConnectionGoesThrough)
{
    std::string id;
    ASSERT_EQ(Upload("root", WriteLocal("first.bin", Bytes(4 * kChunk, 6)), nullptr, nullptr, id), 1);
    // One and a half seconds beyond the server's idle limit, so the connection is closed by the
    // time the second upload starts.
    std::this_thread::sleep_for(std::chrono::milliseconds(6500));
    EXPECT_EQ(Upload("root", WriteLocal("second.bin", Bytes(4 * kChunk, 7)), nullptr, nullptr, id), 1);
    EXPECT_EQ(Names("root"), (std::vector<std::string>{"first.bin", "second.bin"}));
}

TEST_F(TesslyCloudTest, AHiddenUploadIsLeftOutOfAPlainListing)
{
    std::string id;
    ASSERT_EQ(Upload("root", WriteLocal("placeholder.qvm", "1"), nullptr, "x-ujx-visibility:hide", id), 1);
    EXPECT_TRUE(Names("root").empty());
    EXPECT_EQ(Names("root", "x-ujx-visibility=hide"), std::vector<std::string>{"placeholder.qvm"});
    // The line break would turn one header into two, so the library refuses the value with an
    // argument error.
    EXPECT_EQ(Upload("root", WriteLocal("bad.qvm", "1"), nullptr, "x-ujx-visibility:hide\r\nX-Other: 1", id),
              TESSLY_E_INVALID_ARGUMENT);
}

TEST_F(TesslyCloudTest, DownloadStreamsThroughATemporaryFileWithProgress)
{
    // Three chunks and 1000 bytes, 787432 in all. Exactly four reports are expected: 262144,
    // 524288, 786432 and 787432.
    const std::string content = Bytes(3 * kChunk + 1000, 6);
    std::string id;
    ASSERT_EQ(Upload("root", WriteLocal("mesh.qvm", content), nullptr, nullptr, id), 1);
    QTemporaryDir target;
    const QByteArray folder = target.path().toUtf8();

    ASSERT_EQ(TesslyCloud_Storage_downloadFileById(m_storage, id.c_str(), folder.constData(), "mesh.qvm", &m_progress,
                                                   &RecordProgress, nullptr, nullptr),
              1);
    EXPECT_EQ(ReadAll(target.filePath("mesh.qvm")), content);
    EXPECT_FALSE(m_progress.otherThread);
    EXPECT_EQ(m_progress.done, (std::vector<long long>{kChunk, 2 * kChunk, 3 * kChunk, m_progress.total}));
    // The listing includes hidden files, so a temporary file left beside the finished one would
    // show here.
    EXPECT_EQ(FilesIn(target.path()), QStringList{"mesh.qvm"});

    // Aborted half way: the earlier file stays as it was, and no part of the new one is left.
    std::ofstream(target.filePath("mesh.qvm").toStdString(), std::ios::binary) << "earlier";
    // A fresh record, because m_progress still holds the reports of the first download.
    Progress aborting;
    aborting.thread = std::this_thread::get_id();
    aborting.abortAt = 2 * kChunk;
    EXPECT_EQ(TesslyCloud_Storage_downloadFileById(m_storage, id.c_str(), folder.constData(), "mesh.qvm", &aborting,
                                                   &RecordProgress, nullptr, nullptr),
              TESSLY_E_ABORTED);
    EXPECT_EQ(ReadAll(target.filePath("mesh.qvm")), "earlier");
    EXPECT_EQ(FilesIn(target.path()), QStringList{"mesh.qvm"});
    // The name has to be a plain file name: empty, the parent folder and a name with a slash are
    // all refused.
    for (const char* name : {"", "..", "a/b"})
        EXPECT_EQ(TesslyCloud_Storage_downloadFileById(m_storage, id.c_str(), folder.constData(), name, nullptr,
                                                       nullptr, nullptr, nullptr),
                  TESSLY_E_INVALID_ARGUMENT)
            << name;
}

TEST_F(TesslyCloudTest, MeteringAccountJsonAndPrice)
{
    const TesslyHandle metering =
        TesslyCloud_Metering_createEndPoint(m_session, TesslyCloud_Metering_getServerAddress(3), 0, nullptr);
    ASSERT_GE(metering, 0);
    std::string json;
    ASSERT_EQ(TesslyCloud_Metering_getAccountInformation(metering, "", &json, &CollectJson), 1);
    // Compared as parsed objects, so spacing and the order of keys do not matter. The prices below
    // are compared as text and must match exactly.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(json)).object(),
              s_server->seedExtras.value("metering").toObject().value("u1001").toObject());
    struct Case {
        const char* service;
        const char* parameters;
        long long result;
        const char* json;
    };
    const Case cases[] = {{"kelvra", R"({"service_category":"draft"})", 1, R"({"price":4})"},
                          {"kelvra", R"({"service_category":"maximum"})", 1, R"({"price":16})"},
                          {"kelvra", R"({"service_category":"none"})", TESSLY_E_NOT_FOUND, ""},
                          {"kelvra", "not json", TESSLY_E_INVALID_ARGUMENT, ""},
                          {"", "{}", TESSLY_E_INVALID_ARGUMENT, ""}};
    for (const Case& c : cases) {
        // Declared inside the loop so that it starts empty for each case; in the failing ones it
        // must stay empty, as no JSON may be handed back.
        std::string answer;
        EXPECT_EQ(TesslyCloud_Metering_getPrice(metering, "", c.service, c.parameters, &answer, &CollectJson), c.result)
            << c.parameters;
        EXPECT_EQ(answer, c.json) << c.parameters;
    }
    TesslyCloud_Metering_destroyEndPoint(metering);
    // A destroyed end point's handle is refused just like one that never existed.
    EXPECT_EQ(TesslyCloud_Metering_getAccountInformation(metering, "", &json, &CollectJson), TESSLY_E_INVALID_ARGUMENT);
}

TEST_F(TesslyCloudTest, NegativeHandlesAreInvalidArguments)
{
    std::string text;
    std::vector<Item> items;
    const char* paths[] = {"/nonexistent"};
    // The calls run in the order written, so the index in a failure message leads to the call:
    // call 2 is the metering end point made from -3.
    const long long results[] = {
        TesslyCloud_Auth_completeLogin(-1, 0, nullptr),
        TesslyCloud_Storage_createEndPoint(-1, Base().c_str(), 0, "my", nullptr, nullptr),
        TesslyCloud_Metering_createEndPoint(-3, Base().c_str(), 0, nullptr),
        TesslyCloud_Storage_listContents(-1, "root", &CollectItem, &items),
        TesslyCloud_Storage_getFileInfo(-1, "x", &CollectItem, &items),
        TesslyCloud_Storage_createFolder(-1, "root", "x", &CollectId, &text),
        TesslyCloud_Storage_remove(-1, "root", "x", 1),
        TesslyCloud_Storage_updateFile(-1, "root", "x", "y", 0, 0, 0, 2, nullptr, 0, 0, 0, 0),
        TesslyCloud_Storage_uploadFiles(-1, "root", paths, nullptr, nullptr, 1, nullptr, nullptr, nullptr, nullptr),
        TesslyCloud_Storage_downloadFileById(-1, "x", "/tmp", "y", nullptr, nullptr, nullptr, nullptr),
        TesslyCloud_Metering_getAccountInformation(-1, "", &text, &CollectJson),
        TesslyCloud_Metering_getPrice(-1, "", "kelvra", "{}", &text, &CollectJson)};
    for (size_t i = 0; i < std::size(results); ++i)
        EXPECT_EQ(results[i], TESSLY_E_INVALID_ARGUMENT) << "call " << i;
    // This query answers 0 for a bad handle and not an error code. The three closing calls after
    // it return nothing to check; they only have to come back.
    EXPECT_EQ(TesslyCloud_Auth_isUserLoggedIn(-1), 0);
    TesslyCloud_Storage_destroyEndPoint(-1);
    TesslyCloud_Metering_destroyEndPoint(-1);
    TesslyCloud_Auth_closeSession(-1);
}

TEST_F(TesslyCloudTest, AnExpiredSessionIsNotSignedIn)
{
    // A second server is needed because the shared one runs with its default token lifetime, and
    // this test wants tokens that expire within seconds.
    CloudDevServer shortLived(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH));
    QString error;
    ASSERT_TRUE(shortLived.Prepare(error)) << error.toStdString();
    // The library trusts the certificate of platform_services.ini: this server shows the same one.
    for (const auto& [from, to] : {std::pair{s_server->CertificatePath(), shortLived.CertificatePath()},
                                   std::pair{s_server->KeyPath(), shortLived.KeyPath()}}) {
        // QFile::copy does not overwrite, so the prepared file has to go first. The exchange
        // happens between Prepare and Start, so the server comes up with the shared certificate
        // and key.
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(from, to));
    }
    ASSERT_TRUE(shortLived.Start({"--token-lifetime", "2"}, error)) << error.toStdString();
    std::unique_ptr<httplib::Client> client;
    MakeClient(client, shortLived);
    OAuthTestSigner signer{shortLived.consumer.key.toStdString(), shortLived.consumer.secret.toStdString(), {}, {}};
    ASSERT_TRUE(signer.SignIn(*client, shortLived.BaseUrl().toStdString(), shortLived.account.email.toStdString(),
                              shortLived.account.password.toStdString()));
    // Points at a local object, so it is set back to the fixture's signer at the end of the test.
    g_signer = &signer;
    const std::string address = shortLived.BaseUrl().toStdString();
    TesslyCloud_setTimings(0, -1);
    const TesslyHandle session = TesslyCloud_Auth_openExternalSession(&TestSigner, address.c_str());
    ASSERT_GE(session, 0);
    ASSERT_EQ(TesslyCloud_Auth_completeLogin(session, 0, nullptr), 1);
    const TesslyHandle storage =
        TesslyCloud_Storage_createEndPoint(session, address.c_str(), 0, "my", nullptr, nullptr);
    std::vector<Item> items;
    EXPECT_EQ(TesslyCloud_Storage_listContents(storage, "root", &CollectItem, &items), 1);
    EXPECT_EQ(TesslyCloud_Auth_isUserLoggedIn(session), 1);
    // Half a second longer than the two-second token lifetime. The listing before it must run
    // within that lifetime, the one after it must not.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(TesslyCloud_Storage_listContents(storage, "root", &CollectItem, &items), TESSLY_E_NOT_SIGNED_IN);
    // After the refused listing the session itself counts as signed out, although nobody closed
    // it.
    EXPECT_EQ(TesslyCloud_Auth_isUserLoggedIn(session), 0);
    TesslyCloud_Storage_destroyEndPoint(storage);
    TesslyCloud_Auth_closeSession(session);
    g_signer = &m_signer;
}

TEST_F(TesslyCloudTest, AServerThatIsGoneIsANetworkFailure)
{
    TesslyCloud_setTimings(0, 2000);
    // A port that was free a moment ago and that nothing listens on now.
    httplib::Server probe;
    const int port = probe.bind_to_any_port("127.0.0.1");
    probe.stop();
    const std::string gone = "https://127.0.0.1:" + std::to_string(port);
    // Creating the end point succeeds although nothing answers at that address; the failure shows
    // only at the first request. The session is the fixture's, signed in at the real server.
    const TesslyHandle storage = TesslyCloud_Storage_createEndPoint(m_session, gone.c_str(), 0, "my", nullptr, nullptr);
    ASSERT_GE(storage, 0);
    std::vector<Item> items;
    EXPECT_EQ(TesslyCloud_Storage_listContents(storage, "root", &CollectItem, &items), TESSLY_E_NETWORK);
    std::string id;
    const std::string local = WriteLocal("x.bin", "x").toStdString();
    const char* paths[] = {local.c_str()};
    EXPECT_EQ(
        TesslyCloud_Storage_uploadFiles(storage, "root", paths, nullptr, nullptr, 1, nullptr, nullptr, &id, &CollectId),
        TESSLY_E_NETWORK);
    TesslyCloud_Storage_destroyEndPoint(storage);
    const TesslyHandle session = TesslyCloud_Auth_openExternalSession(&TestSigner, gone.c_str());
    // Opening this session contacts nobody either, so completing the login is the step that meets
    // the network failure.
    EXPECT_EQ(TesslyCloud_Auth_completeLogin(session, 0, nullptr), TESSLY_E_NETWORK);
    TesslyCloud_Auth_closeSession(session);
    EXPECT_EQ(TesslyCloud_Auth_isUserLoggedIn(m_session), 1) << "the real server's session is untouched";
}

} // namespace
