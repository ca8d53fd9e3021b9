/*
 * Drives the one cloud session of the process against a local development server that is seeded
 * and started once for the suite. The suite set-up fills the seed, starts the server, writes the
 * ini file and installs the certificate, and only then initializes the session. Before each test
 * the main account is signed in and its storage emptied; after it the session is logged out. The
 * session, the server and the ini file are shared by the tests, so a test that changes the ini or
 * the connection puts it back. Tests that switch user sign the main account in again at their end.
 */
#include "CloudDevServerSupport.h"
#include "ProgramSessionSupport.h"

#include <Kvl/Platform/Connectivity.h>
#include <Mavix/Core/Dispatch.h>
#include <Ostrel/WebServices/WebServicesManager.h>
#include <Tessly/TesslyCloud.h>
#include <app_create/cloud/CloudCreateModelFlyout.h>
#include <app_service/cloud/LidoraWebApiWrapper.h>
#include <app_service/cloud/NetworkHelper.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudSceneSource.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/tasks/ITaskManager.h>

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslConfiguration>

#include <algorithm>

namespace {

using Kvl::Services::CloudPlatformSession;
using Kvl::Services::CloudService;
using Kvl::Services::FileInfo;
using Ostrel::WebServices::WebServicesManager;

// The users whose account-wide answers the server spoils, each in one way.
const char* const kFaults[] = {"status500", "status503", "malformed", "oversized", "truncated", "hangup", "slow"};

// Opening with WriteOnly truncates, so a second call on the same path replaces the content; the
// tests use this for the upload file "f" and for the ini. The file is closed before the caller
// sees the path, which is returned so that a call can stand as an argument.
QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Repeatable content that shows lost or swapped blocks. The term i * 97 alone repeats every 256
// bytes, and i >> 10 shifts the pattern each KiB: with seed 1, byte 0 is 31 and byte 1024 is 32.
// Another seed moves every byte, so seeds 1 and 2 nowhere agree at the same offset. The product
// stays within an int up to about 22 million bytes.
QByteArray Bytes(int count, int seed)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = static_cast<char>((i * 97 + seed * 31 + (i >> 10)) & 0xff);
    return bytes;
}

// The format is given explicitly, so the file is a PNG whatever its name ends in. One flat colour
// lets a scaled copy be checked by a single pixel.
QString WriteImage(const QString& path, const QSize& size, Qt::GlobalColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

// Price answers the client must refuse, by category: values the seed answers
// as {"price": value}, and texts it answers as the whole body.
QJsonObject HostilePrices()
{
    // The object serves twice: it goes into the server's seed, and the price test walks its keys,
    // so an entry added here is tested without further change. 3e9 lies above 2147483647, the
    // largest 32-bit int, 1e999 is beyond a double, and NaN is no JSON at all.
    return QJsonObject{{"negative", -3},
                       {"fraction", 2.5},
                       {"beyondInt", 3e9},
                       {"null", QJsonValue::Null},
                       {"text", "12"},
                       {"missing", R"({"cost": 5})"},
                       {"infinite", R"({"price": 1e999})"},
                       {"notANumber", R"({"price": NaN})"},
                       {"array", "[5]"},
                       {"notJson", "price=5"}};
}

// Sorted, so that a comparison does not depend on the order of the listing. Duplicates are kept
// and would show as an extra entry.
QStringList Names(const std::vector<FileInfo>& items)
{
    QStringList names;
    for (const FileInfo& item : items)
        names << item.name;
    names.sort();
    return names;
}

// One server for the binary: the storage library reads platform_services.ini once per process.
class CloudPlatformSessionTest : public ::testing::Test {
protected:
    // The order counts: the extra users and the seed must be in place before Prepare and Start,
    // and the ini, its environment variable and the certificate before Initialize.
    static void SetUpTestSuite()
    {
        // Owned by the suite and deleted in TearDownTestSuite. It is set before the first
        // assertion, so a failed set-up is still cleaned up.
        s_server = new Kvl::TestSupport::CloudDevServer(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH));
        QStringList faults;
        for (int i = 0; i < int(std::size(kFaults)); ++i) {
            const QString id = QStringLiteral("u300%1").arg(i);
            s_server->extraUsers.append(QJsonObject{{"id", id},
                                                    {"email", QStringLiteral("%1@example.test").arg(kFaults[i])},
                                                    {"password", "faulty horse"}});
            // Only this user's storage usage path is spoiled. Signing in and the rest of the
            // storage answer as usual, which lets the thumbnail test borrow the first of these
            // users as a plain second account.
            faults << QStringLiteral("--fault")
                   << QStringLiteral("/storage/usage/v1/user/%1/service/my=%2").arg(id, kFaults[i]);
        }
        // The numbers are the ones the tests expect. The first job is listed under both "kelvra"
        // and "skylet", the second under "skylet" alone, and the third under a name the client
        // does not ask for; its 100 would stand out in any sum.
        s_server->seedExtras =
            QJsonObject{{"storageQuota", 8 * 1024 * 1024},
                        {"metering", QJsonObject{{"u1001", QJsonDocument::fromJson(R"({"user-accounts":[{"jobs":[
                                   {"available-services":["kelvra","skylet"],"available":7,"quota":20},
                                   {"available-services":["skylet"],"available":5,"quota":5},
                                   {"available-services":["other"],"available":100,"quota":100}]}]})")
                                                               .object()}}},
                        {"prices", QJsonObject{{"kelvra", QJsonObject{{"draft", 4}, {"standard", 9}, {"maximum", 16}}},
                                               {"hostile", HostilePrices()}}}};
        s_server->seedExtras.insert("installers", QJsonArray{"2.4.0.117", "Kelvra-2.4.0.117.sfx",
                                                             "Kelvra-2.4.0.117.msp", "Kelvra-2.4.0.117.pkg"});
        // Fixed lists, signed as the seed's is, one of them changed after signing and one left unsigned.
        for (const char* name : {"fixed", "tampered", "unsigned"}) {
            const QString path = QStringLiteral("/updates/%1.txt").arg(name);
            // Each answer is given as path=file. The fault for a changed or unsigned list has the
            // same name as the list, so the loop needs no table; "fixed" gets none and stays a
            // good list.
            faults << QStringLiteral("--answer")
                   << path + "=" + WriteFile(s_server->Folder() + "/" + name + ".txt", "3.0.0.1\nKelvra-3.0.0.1.msp\n");
            if (QLatin1String(name) != QLatin1String("fixed"))
                faults << QStringLiteral("--fault") << path + "=" + name;
        }
        QString error;
        ASSERT_TRUE(s_server->Prepare(error) && s_server->Start(faults, error)) << error.toStdString();
        const QString ini = s_server->Folder() + QStringLiteral("/platform_services.ini");
        ASSERT_TRUE(s_server->WriteServicesIni(ini));
        qputenv("KVL_PLATFORM_SERVICES_INI", ini.toUtf8());
        // The server's certificate is added to the default configuration, which later connections
        // take up. It has to happen before the first request, or the TLS handshake would not
        // accept the server.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(s_server->CertificatePath());
        QSslConfiguration::setDefaultConfiguration(configuration);
        Kvl::Platform::SetConnectivityOverride(true);
        ASSERT_TRUE(Session().Initialize());
    }

    static void TearDownTestSuite()
    {
        // The session ends while the server it talks to still runs; deleting the server first
        // would leave the sign-out without a partner.
        Kvl::Services::Test::SignOutAndGoBackOffline();
        delete s_server;
        s_server = nullptr;
    }

    // A test stopped by a failed assertion may have left the connection off, so it is switched on
    // before the sign-in. The listing asks for any state and any visibility because a plain one
    // leaves out hidden uploads, and the last argument of RemoveFolder removes an item for good
    // instead of putting it into the trash. Files are removed through the same call as folders.
    void SetUp() override
    {
        Kvl::Platform::SetConnectivityOverride(true);
        ASSERT_TRUE(SignInAs(s_server->account.email, s_server->account.password));
        // Every test starts from an empty storage.
        for (const FileInfo& item : Session().ListFolderContents("root", "x-ujx-state=any;x-ujx-visibility=any"))
            ASSERT_TRUE(Session().RemoveFolder("root", item.id, true));
    }

    // Logging out succeeds with nobody signed in as well, so a test may end signed out.
    void TearDown() override { EXPECT_TRUE(Session().Logout()); }

    static CloudPlatformSession& Session() { return CloudService::GetInstance().CloudSession(); }

    // Signs in in two steps: the password login comes first, then Login(false) silently opens the
    // storage session from it. If the password is refused, the second step is not tried.
    static bool SignInAs(const QString& email, const QString& password)
    {
        // A sign-out revokes its token in the background; it ends before the next sign-in.
        Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, 10000);
        // Background work can post to the main queue, so the queue is drained after the wait and
        // not before it.
        Mavix::Core::Testing::drainMainQueue(5000);
        std::wstring errorText;
        return WebServicesManager::GetInstance().LoginWithPassword(email.toStdWString(), password.toStdWString(),
                                                                   errorText)
               && Session().Login(false);
    }

    QString LocalPath(const QString& name) const { return m_local.filePath(name); }

    static Kvl::TestSupport::CloudDevServer* s_server;
    // The fixture is built anew for each test, so each has its own folder, which is deleted with
    // its content at the end.
    QTemporaryDir m_local;
};

Kvl::TestSupport::CloudDevServer* CloudPlatformSessionTest::s_server = nullptr;

TEST_F(CloudPlatformSessionTest, SignInOpensTheStorageLoginAndSignOutEndsIt)
{
    EXPECT_TRUE(Session().IsLoggedIn());
    EXPECT_EQ(Session().GetUserId(), s_server->account.id);
    EXPECT_EQ(Session().GetUserEmail(), s_server->account.email);
    EXPECT_EQ(Session().GetUserFirstName(), s_server->account.firstName);
    EXPECT_EQ(Session().GetUserLastName(), s_server->account.lastName);
    EXPECT_EQ(Session().Server(), CloudPlatformSession::eProduction);

    // The spies are made after the sign-in of SetUp, so both counts start at zero and hold only
    // what this test causes.
    QSignalSpy in(&Session(), &CloudPlatformSession::LoggedIn);
    QSignalSpy out(&Session(), &CloudPlatformSession::LoggedOut);
    EXPECT_TRUE(Session().SignIn(nullptr, false)) << "already signed in";
    EXPECT_EQ(in.count(), 0);
    // Logout also drops the login that a silent sign-in would restore, which is why Login(false)
    // fails below and only the password opens the session again.
    ASSERT_TRUE(Session().Logout());
    EXPECT_EQ(out.count(), 1);
    EXPECT_FALSE(Session().IsLoggedIn());
    EXPECT_TRUE(Session().Logout()) << "nobody signed in";
    EXPECT_EQ(out.count(), 1);
    EXPECT_FALSE(Session().Login(false)) << "a silent sign-in has no login to restore";
    EXPECT_TRUE(Session().ListFolderContents("root", {}).empty()) << "no storage login, no listing";

    ASSERT_TRUE(SignInAs(s_server->account.email, s_server->account.password));
    EXPECT_EQ(in.count(), 1);
    EXPECT_TRUE(Session().IsLoggedIn());
}

// The account's jobs are brought up to date after every sign-in, waited for
// or not, and only then.
TEST_F(CloudPlatformSessionTest, EverySignInAsksTheTaskManagerForTheJobStates)
{
    Kvl::Services::ITaskManager& tasks = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
    // The count is never reset: it must stay 0 through the calls that sign nobody in, and then
    // equal the number of the round.
    QSignalSpy requested(&tasks, &Kvl::Services::ITaskManager::SyncStatesRequested);
    EXPECT_TRUE(Session().SignIn(nullptr, false)) << "already signed in";
    EXPECT_EQ(requested.count(), 0) << "nobody new signed in";
    ASSERT_TRUE(Session().Logout());
    EXPECT_FALSE(Session().SignIn(nullptr, false)) << "a silent sign-in has no login to restore";
    EXPECT_EQ(requested.count(), 0);
    for (int round = 1; round <= 2; ++round) {
        // The same steps as in SignInAs, but without its Login call, since that would open the
        // session before the SignIn or AskSignIn under test.
        Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, 10000);
        Mavix::Core::Testing::drainMainQueue(5000);
        std::wstring errorText;
        ASSERT_TRUE(WebServicesManager::GetInstance().LoginWithPassword(
            s_server->account.email.toStdWString(), s_server->account.password.toStdWString(), errorText));
        if (round == 1) {
            ASSERT_TRUE(Session().SignIn(nullptr, false));
        } else {
            // The sign-in that does not wait asks the same once it has ended.
            bool answered = false;
            ASSERT_TRUE(Session().AskSignIn(false, nullptr, [&](CloudPlatformSession::ESignInEnd end) {
                answered = true;
                EXPECT_EQ(end, CloudPlatformSession::ESignInEnd::eSignedIn);
            }));
            // AskSignIn returns before the sign-in has ended, so the test runs the event loop
            // itself until the callback has come, for 20 seconds at the longest.
            QDeadlineTimer deadline(20000);
            while (!answered && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ASSERT_TRUE(answered);
        }
        EXPECT_EQ(requested.count(), round);
        // Only the first round logs out; the second needs a session that is closed, or its sign-in
        // would count as already done and ask for nothing.
        if (round == 1) {
            ASSERT_TRUE(Session().Logout());
        }
    }
}

TEST_F(CloudPlatformSessionTest, ALostConnectionIsAnnouncedOnceAndItsReturnSignsBackIn)
{
    QSignalSpy in(&Session(), &CloudPlatformSession::LoggedIn);
    QSignalSpy out(&Session(), &CloudPlatformSession::LoggedOut);
    Kvl::Platform::SetConnectivityOverride(false);
    // Asked twice, so that a repeated question about the same loss would show up as a second
    // LoggedOut.
    EXPECT_FALSE(Session().IsLoggedIn());
    EXPECT_FALSE(Session().IsLoggedIn());
    EXPECT_EQ(out.count(), 1);
    QSignalSpy failed(&Session(), &CloudPlatformSession::SignInFailed);
    EXPECT_FALSE(Session().SignIn(nullptr, false));
    EXPECT_EQ(failed.count(), 1);
    Kvl::Platform::SetConnectivityOverride(true);
    // No password is given here: unlike Logout, a lost connection keeps the login, and the session
    // comes back from it.
    EXPECT_TRUE(Session().IsLoggedIn());
    EXPECT_EQ(in.count(), 1);
}

TEST_F(CloudPlatformSessionTest, FoldersAndFilesRoundTripWithProgress)
{
    QString folder;
    ASSERT_TRUE(Session().CreateFolder("Scans", folder, "root", false));
    QString second;
    // The last argument decides what a taken name means: false makes it a failure, true takes the
    // next free name, here "Scans 1".
    EXPECT_FALSE(Session().CreateFolder("Scans", second, "root", false));
    ASSERT_TRUE(Session().CreateFolder("Scans", second, "root", true)) << "retried with a free name";
    EXPECT_EQ(Names(Session().ListFolderContents("root", {})), (QStringList{"Scans", "Scans 1"}));

    const QByteArray content = Bytes(700 * 1024, 1);
    const QUuid transfer = QUuid::createUuid();
    QSignalSpy uploaded(&Session(), &CloudPlatformSession::FileUploadProgress);
    QString id;
    ASSERT_TRUE(Session().Upload("mesh.qvm", WriteFile(LocalPath("local.bin"), content), id, folder, transfer, false));
    EXPECT_FALSE(id.isEmpty());
    // 700 KiB have to be reported in at least three steps, so progress given only at the end would
    // fail. The signal carries the bytes done, the total and the transfer id as text.
    ASSERT_GE(uploaded.count(), 3);
    EXPECT_EQ(uploaded.last().at(0).toULongLong(), quint64(content.size()));
    EXPECT_EQ(uploaded.last().at(2).toString(), transfer.toString());

    QString hiddenId;
    // The last argument uploads the file hidden, with no name given. The plain listing below must
    // then show only the mesh.
    ASSERT_TRUE(Session().Upload({}, WriteFile(LocalPath("placeholder.qvm"), "1"), hiddenId, folder, {}, true));
    EXPECT_EQ(Names(Session().ListFolderContents(folder, {})), QStringList{"mesh.qvm"});

    QString name, parent;
    qint64 size = 0;
    ASSERT_TRUE(Session().GetFileInfo(id, name, size, parent));
    EXPECT_EQ(name, "mesh.qvm");
    EXPECT_EQ(size, content.size());
    EXPECT_EQ(parent, folder);
    QString found;
    EXPECT_TRUE(Session().GetFileId("mesh.qvm", folder, found));
    EXPECT_EQ(found, id);
    EXPECT_FALSE(Session().GetFileId("MESH.qvm", folder, found)) << "names are compared exactly";

    ASSERT_TRUE(Session().Rename(id, "model.qvm"));
    // Shorter than the first content and made from another seed, so a tail or a block left over
    // from the old version would fail the comparison.
    const QByteArray replaced = Bytes(300 * 1024, 2);
    ASSERT_TRUE(Session().Update(WriteFile(LocalPath("new.bin"), replaced), id, folder, {}));

    const QUuid download = QUuid::createUuid();
    QSignalSpy downloaded(&Session(), &CloudPlatformSession::FileDownloadProgress);
    // The folder "down" does not exist yet, so the download has to create it.
    const QString target = LocalPath("down/model.qvm");
    ASSERT_TRUE(Session().Download(target, id, download, false));
    QFile back(target);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), replaced);
    back.close();
    ASSERT_GE(downloaded.count(), 2);
    EXPECT_EQ(downloaded.last().at(0).toULongLong(), quint64(replaced.size()));
    EXPECT_EQ(downloaded.last().at(2).toString(), download.toString());
    // The local file now differs from the stored one, so the check can tell a refused download
    // from one that wrote over it. The closed QFile is opened again to read it.
    WriteFile(target, "kept");
    EXPECT_FALSE(Session().Download(target, id, download, false)) << "no overwrite asked for";
    back.open(QIODevice::ReadOnly);
    EXPECT_EQ(back.readAll(), "kept");
}

TEST_F(CloudPlatformSessionTest, FindingFilesKeepsWhatEveryFolderGaveAndMatchesSuffixes)
{
    QString sub;
    ASSERT_TRUE(Session().CreateFolder("Sub", sub, "root", false));
    QString id;
    // The suffix has to be the end of the name and match in full, without regard to case:
    // "photo.jpg.exe" is no match, "b.JPG" is one, and asking for "jp" adds nothing.
    for (const char* name : {"a.jpg", "photo.jpg.exe", "b.JPG"})
        ASSERT_TRUE(Session().Upload(name, WriteFile(LocalPath("f"), "x"), id, "root", {}, false));
    ASSERT_TRUE(Session().Upload("c.jpg", WriteFile(LocalPath("f"), "x"), id, sub, {}, false));
    QStringList names;
    ASSERT_TRUE(Session().FindFilesInFolder("root", {"jpg", "jp"}, names, true));
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.jpg", "b.JPG", "c.jpg"}));
    // The list still holds three names from the first search; two are expected, so a search
    // replaces the list rather than adding to it.
    ASSERT_TRUE(Session().FindFilesInFolder("root", {"jpg"}, names, false));
    names.sort();
    EXPECT_EQ(names, (QStringList{"a.jpg", "b.JPG"})) << "a folder not descended into is no file";
}

TEST_F(CloudPlatformSessionTest, AvailableNamesCountOnFromTheTakenOnes)
{
    QString id;
    for (const char* name : {"SCAN.JPG", "scan 1.jpg", "scan 7.jpg", "scan 700.jpg"})
        ASSERT_TRUE(Session().Upload(name, WriteFile(LocalPath("f"), "x"), id, "root", {}, false));
    // "SCAN.JPG" takes the name without regard to case and "scan 1.jpg" takes the first number,
    // which leaves 2. A name that already ends in a number counts on from it, 7 to 8, while 700 is
    // kept as part of the name and gets its own counter. An empty name or separator gives an empty
    // result.
    EXPECT_EQ(Session().GetAvailableName("scan.jpg", "root", " "), "scan 2.jpg");
    EXPECT_EQ(Session().GetAvailableName("scan 7.jpg", "root", " "), "scan 8.jpg");
    EXPECT_EQ(Session().GetAvailableName("scan 700.jpg", "root", " "), "scan 700 1.jpg");
    EXPECT_EQ(Session().GetAvailableName("free.jpg", "root", " "), "free.jpg");
    EXPECT_EQ(Session().GetAvailableName("", "root", " "), "");
    EXPECT_EQ(Session().GetAvailableName("scan.jpg", "root", ""), "");
}

TEST_F(CloudPlatformSessionTest, AnUploadCancelledMidTransferLeavesNothing)
{
    const QUuid transfer = QUuid::createUuid();
    const QByteArray content = Bytes(2 * 1024 * 1024, 3);
    QObject receiver;
    // Cancels from the halfway mark: of 2097152 bytes, at the first report of 1048576 or more. The
    // receiver ties the connection to this test, as the lambda refers to a local variable.
    QObject::connect(&Session(), &CloudPlatformSession::FileUploadProgress, &receiver,
                     [&transfer](quint64 done, quint64 total, const QString&) {
                         if (done * 2 >= total)
                             Session().CancelUpload(transfer);
                     });
    // Cancelling a transfer that does not exist must not disturb the upload that follows.
    Session().CancelUpload(QUuid::createUuid());
    QString id;
    EXPECT_FALSE(Session().Upload("big.bin", WriteFile(LocalPath("big.bin"), content), id, "root", transfer, false));
    EXPECT_TRUE(id.isEmpty());
    QDirIterator incoming(s_server->DataPath() + "/storage/u1001/incoming", QDir::Files);
    // The server clears the partial file in its own time, so the test looks up to 100 times, 50 ms
    // apart, about 5 seconds in all.
    for (int i = 0; i < 100 && QDir(s_server->DataPath() + "/storage/u1001/incoming").entryList(QDir::Files).size();
         ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QDir(s_server->DataPath() + "/storage/u1001/incoming").entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(Session().ListFolderContents("root", "x-ujx-state=any;x-ujx-visibility=any").empty());
    Session().RestoreUpload();
    // Without this the second upload would be cancelled at its halfway mark too. It uses the same
    // transfer id on purpose, to show that the id is free again.
    QObject::disconnect(&Session(), nullptr, &receiver, nullptr);
    EXPECT_TRUE(Session().Upload("big.bin", LocalPath("big.bin"), id, "root", transfer, false))
        << "the cancellation was consumed";
}

TEST_F(CloudPlatformSessionTest, ThumbnailsOfUploadedPicturesUntilTheyAreDeleted)
{
    QString folder;
    ASSERT_TRUE(Session().CreateFolder("Model", folder, "root", false));
    QString texture, mesh, notes, sub;
    // The texture is square and the mesh picture twice as wide as high, so the size of a thumbnail
    // tells which of them was chosen.
    ASSERT_TRUE(Session().Upload("tex_0.png", WriteImage(LocalPath("t.png"), {1024, 1024}, Qt::red), texture, folder,
                                 {}, false));
    // A folder whose name ends like a picture, to show that the search by suffix does not take it
    // for one.
    ASSERT_TRUE(Session().CreateFolder("inner.png", sub, folder, false));
    ASSERT_TRUE(Session().Upload("notes.txt", WriteFile(LocalPath("n.txt"), "no picture"), notes, folder, {}, false));
    ASSERT_TRUE(
        Session().Upload("mesh.PNG", WriteImage(LocalPath("m.png"), {1024, 512}, Qt::blue), mesh, folder, {}, false));

    const QImage large = Session().Thumbnail(mesh, CloudPlatformSession::eThumbnailLarge);
    EXPECT_EQ(large.size(), QSize(512, 256));
    EXPECT_EQ(large.pixelColor(10, 10), QColor(Qt::blue));
    EXPECT_EQ(Session().Thumbnail(mesh, CloudPlatformSession::eThumbnailSmall).size(), QSize(64, 32));
    EXPECT_EQ(Session().Thumbnail(mesh, CloudPlatformSession::ThumbnailSize(7)).size(), QSize(512, 256))
        << "a size beyond the links takes the last";

    // Searches the folder for a picture instead of naming a file. The texture would give a square;
    // 256 by 128 can only come from "mesh.PNG", whose suffix matches in spite of its case.
    const QImage chosen = Session().Thumbnail(folder, {"png"}, CloudPlatformSession::eThumbnailMedium);
    EXPECT_EQ(chosen.size(), QSize(256, 128)) << "texture images and folders are passed over";
    EXPECT_TRUE(Session().Thumbnail(folder, {"jpg"}, CloudPlatformSession::eThumbnailLarge).isNull());
    EXPECT_TRUE(Session().Thumbnail(notes, CloudPlatformSession::eThumbnailLarge).isNull()) << "not a picture";
    EXPECT_TRUE(Session().Thumbnail(QString(), CloudPlatformSession::eThumbnailLarge).isNull());
    // The photo-scene loader's source fetches the same links, signed.
    Kvl::Services::SceneCache cache;
    Kvl::Services::CloudSceneSource source(Session(), cache);
    EXPECT_EQ(source.Thumbnail(mesh, 2).size(), QSize(512, 256));

    // Another user's signature opens no thumbnail of this one's files.
    const std::vector<FileInfo> items = Session().ListFolderContents(folder, {});
    // The entry is looked up while its owner is signed in, because its thumbnail link is needed
    // after the change of user.
    const auto listed =
        std::find_if(items.begin(), items.end(), [&mesh](const FileInfo& item) { return item.id == mesh; });
    ASSERT_NE(listed, items.end());
    ASSERT_TRUE(Session().Logout());
    ASSERT_TRUE(SignInAs(QStringLiteral("%1@example.test").arg(kFaults[0]), "faulty horse"));
    EXPECT_TRUE(Session().Thumbnail(mesh, CloudPlatformSession::eThumbnailLarge).isNull());
    QNetworkRequest request;
    // The session answers a refusal with a null image only, so the link is also fetched directly
    // to see the HTTP status. The request is prepared after the change of user and so belongs to
    // the second account.
    ASSERT_TRUE(Kvl::Services::NetworkHelper::InitializeHttpRequest(request, Ostrel::WebServices::HttpGet,
                                                                    listed->thumbnailUrl, {}, QString()));
    QNetworkAccessManager manager;
    // Declared after the manager and therefore destroyed before it.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    EXPECT_FALSE(Kvl::Services::NetworkHelper::WaitForFinished(reply.get()));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    ASSERT_TRUE(Session().Logout());
    ASSERT_TRUE(SignInAs(s_server->account.email, s_server->account.password));

    ASSERT_TRUE(Session().RemoveFolder(folder, mesh, true));
    EXPECT_TRUE(Session().Thumbnail(mesh, CloudPlatformSession::eThumbnailLarge).isNull()) << "deleted";
    EXPECT_TRUE(Session().Thumbnail(folder, {"png"}, CloudPlatformSession::eThumbnailLarge).isNull())
        << "only the texture image is left";
}

TEST_F(CloudPlatformSessionTest, TrashAndQuotaThroughTheSignedAccountUrls)
{
    QString id;
    ASSERT_TRUE(Session().Upload("old.bin", WriteFile(LocalPath("old.bin"), Bytes(5000, 4)), id, "root", {}, false));
    qint64 quota = -1, used = -1;
    ASSERT_TRUE(Session().GetStorageInfo(quota, used));
    EXPECT_EQ(quota, 8 * 1024 * 1024);
    // Exact because SetUp emptied the storage: the 5000 bytes of this one upload are all there is.
    EXPECT_EQ(used, 5000);
    // With false as its last argument the item goes to the trash, where it is counted until
    // EmptyTrash removes it and the used space falls to 0.
    ASSERT_TRUE(Session().RemoveFolder("root", id, false));
    qint64 count = -1;
    ASSERT_TRUE(Session().GetTrashContentCount(count));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(Session().EmptyTrash());
    ASSERT_TRUE(Session().GetTrashContentCount(count));
    EXPECT_EQ(count, 0);
    ASSERT_TRUE(Session().GetStorageInfo(quota, used));
    EXPECT_EQ(used, 0);

    ASSERT_TRUE(Session().Logout());
    // A value no answer would give, to show that a failed call leaves the caller's variable alone.
    count = 42;
    EXPECT_FALSE(Session().GetTrashContentCount(count)) << "signed out";
    EXPECT_EQ(count, 42);
    EXPECT_FALSE(Session().EmptyTrash());
    EXPECT_TRUE(SignInAs(s_server->account.email, s_server->account.password));
}

TEST_F(CloudPlatformSessionTest, CreditsAndPricesFromTheMeteringService)
{
    QPair<int, int> credits{0, 0};
    // With no names given the client asks for its default ones: 7 + 5 = 12 available of 20 + 5 =
    // 25. Adding up per name would count the first job twice and give 19 of 45.
    ASSERT_EQ(Session().GetAvailableCloudCredits(credits, false, {}), Mavix::Core::eQvmSuccess);
    EXPECT_EQ(credits, qMakePair(12, 25)) << "a job listing both default names counts once";
    ASSERT_EQ(Session().GetAvailableCloudCredits(credits, false, {"kelvra"}), Mavix::Core::eQvmSuccess);
    EXPECT_EQ(credits, qMakePair(7, 20));

    int price = 0;
    EXPECT_EQ(Session().GetJobPrice(price, "kelvra", {{"service_category", "draft"}}), Mavix::Core::eQvmSuccess);
    EXPECT_EQ(price, 4);
    EXPECT_EQ(Session().GetJobPrice(price, "kelvra", {{"service_category", "maximum"}}), Mavix::Core::eQvmSuccess);
    EXPECT_EQ(price, 16);
    // A refused category writes -1 over the 16 of the call before, so an old price cannot be taken
    // for a new one.
    EXPECT_EQ(Session().GetJobPrice(price, "kelvra", {{"service_category", "huge"}}), Mavix::Core::eQvmError);
    EXPECT_EQ(price, -1);
    EXPECT_EQ(Session().GetJobPrice(price, "", {}), Mavix::Core::eQvmError);

    ASSERT_TRUE(Session().Logout());
    // Unlike the storage figures, the credits do not keep their old values on failure; both become
    // -1.
    EXPECT_EQ(Session().GetAvailableCloudCredits(credits, false, {}), Mavix::Core::eQvmError);
    EXPECT_EQ(credits, qMakePair(-1, -1));
    EXPECT_TRUE(SignInAs(s_server->account.email, s_server->account.password));
}

TEST_F(CloudPlatformSessionTest, APriceIsAskedPerQualityAndOnlyASoundOneIsTaken)
{
    using Kvl::Services::LidoraWebApiWrapper;
    EXPECT_EQ(LidoraWebApiWrapper::GetPrice(LidoraWebApiWrapper::EMeshQuality_Draft), 4);
    EXPECT_EQ(LidoraWebApiWrapper::GetPrice(LidoraWebApiWrapper::EMeshQuality_Standard), 9)
        << "a standard job is not priced as a draft";
    EXPECT_EQ(LidoraWebApiWrapper::GetPrice(LidoraWebApiWrapper::EMeshQuality_Best), 16);
    // A quality outside the enumeration is priced as a draft.
    EXPECT_EQ(LidoraWebApiWrapper::GetPrice(LidoraWebApiWrapper::EMeshQuality(9)), 4);
    EXPECT_EQ(Kvl::AppCreate::SessionCloudCredits()->UltraPrice(), 16) << "the creation flyout's price";

    const QJsonObject hostile = HostilePrices();
    for (auto category = hostile.begin(); category != hostile.end(); ++category) {
        // Starts from a value that is neither a price in the seed nor -1, so the -1 below must
        // have been written by the call.
        int price = 77;
        EXPECT_EQ(Session().GetJobPrice(price, "hostile", {{"service_category", category.key()}}),
                  Mavix::Core::eQvmError)
            << category.key().toStdString();
        EXPECT_EQ(price, -1) << category.key().toStdString();
    }

    ASSERT_TRUE(Session().Logout());
    EXPECT_EQ(LidoraWebApiWrapper::GetPrice(LidoraWebApiWrapper::EMeshQuality_Best), -1) << "signed out";
    EXPECT_TRUE(SignInAs(s_server->account.email, s_server->account.password));
}

TEST_F(CloudPlatformSessionTest, OnlyAnInstallerListSignedWithTheDeploymentsKeyIsRead)
{
    QString sfx, msp, pkg;
    EXPECT_EQ(Session().fetchLatestApplicationVersions(sfx, msp, pkg, s_server->BaseUrl() + "/updates/installers.txt"),
              "2.4.0.117");
    EXPECT_EQ(sfx, "Kelvra-2.4.0.117.sfx");
    EXPECT_EQ(msp, "Kelvra-2.4.0.117.msp");
    EXPECT_EQ(pkg, "Kelvra-2.4.0.117.pkg");
    EXPECT_FALSE(Session().LastInstallerListRefused());
    EXPECT_EQ(Session().fetchLatestApplicationVersions(sfx, msp, pkg, s_server->BaseUrl() + "/updates/fixed.txt"),
              "3.0.0.1");

    const QString ini = s_server->Folder() + QStringLiteral("/platform_services.ini");
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray deployed = file.readAll();
    file.close();
    const QByteArray keyLine = "installerListKey=" + s_server->installerListKey.toLatin1();
    // Replacing text that is not there changes nothing, so without this check the key cases below
    // could run with the good key.
    ASSERT_TRUE(deployed.contains(keyLine));
    struct Case {
        const char* name;
        const char* list;
        QByteArray keyLine;
    };
    // The first two cases keep the right key and vary the list; the other four keep the good list
    // and vary the key. The third has the full 32 bytes, so only its value is wrong, while the
    // fifth has 16. The star in the fourth is outside the base64 alphabet.
    const Case cases[] = {
        {"changed after signing", "/updates/tampered.txt", keyLine},
        {"not signed", "/updates/unsigned.txt", keyLine},
        {"another key", "/updates/installers.txt", "installerListKey=" + QByteArray(32, '\x5a').toBase64()},
        {"a key that is none", "/updates/installers.txt", "installerListKey=not*base64"},
        {"a key of the wrong length", "/updates/installers.txt", "installerListKey=" + QByteArray(16, 'k').toBase64()},
        {"no key", "/updates/installers.txt", "installerListKey="},
    };
    for (const Case& c : cases) {
        // Each case starts from a copy of the deployed text, so the changes do not add up. The new
        // key takes effect without a restart, since the ini is read again for the list.
        WriteFile(ini, QByteArray(deployed).replace(keyLine, c.keyLine));
        sfx = msp = pkg = "kept";
        EXPECT_EQ(Session().fetchLatestApplicationVersions(sfx, msp, pkg, s_server->BaseUrl() + c.list), "") << c.name;
        EXPECT_EQ(QStringList({sfx, msp, pkg}), QStringList({"kept", "kept", "kept"})) << c.name;
        EXPECT_TRUE(Session().LastInstallerListRefused()) << c.name;
    }
    // Put back for the check below and for the tests that follow, which share this file.
    WriteFile(ini, deployed);
    // The last case left the refused flag set, so this call also shows that a list that cannot be
    // fetched clears it.
    EXPECT_EQ(Session().fetchLatestApplicationVersions(sfx, msp, pkg, s_server->BaseUrl() + "/updates/nothing.txt"),
              "");
    EXPECT_FALSE(Session().LastInstallerListRefused()) << "no list is no refused list";
}

TEST_F(CloudPlatformSessionTest, SpoiledAccountAnswersAreFailuresAndALateOneStillCounts)
{
    for (int i = 0; i < int(std::size(kFaults)); ++i) {
        ASSERT_TRUE(Session().Logout());
        ASSERT_TRUE(SignInAs(QStringLiteral("%1@example.test").arg(kFaults[i]), "faulty horse")) << kFaults[i];
        // Start values that a failed call must leave as they are. The slow answer arrives late but
        // whole, so it is a success and may overwrite them.
        qint64 quota = 11, used = 22;
        const bool slow = QLatin1String(kFaults[i]) == QLatin1String("slow");
        EXPECT_EQ(Session().GetStorageInfo(quota, used), slow) << kFaults[i];
        if (!slow) {
            EXPECT_EQ(quota, 11) << kFaults[i];
            EXPECT_EQ(used, 22) << kFaults[i];
        }
        EXPECT_TRUE(Session().IsLoggedIn()) << kFaults[i] << ": a spoiled answer does not sign out";
    }
    ASSERT_TRUE(Session().Logout());
    ASSERT_TRUE(SignInAs(s_server->account.email, s_server->account.password));
}

TEST_F(CloudPlatformSessionTest, OneServiceOwnsOneSession)
{
    // Compares addresses: both calls must give the same object, not an equal one, as the fixture
    // and the application code reach the session separately.
    EXPECT_EQ(&CloudService::GetInstance(), &CloudService::GetInstance());
    EXPECT_EQ(&CloudService::GetInstance().CloudSession(), &Session());
}

} // namespace
