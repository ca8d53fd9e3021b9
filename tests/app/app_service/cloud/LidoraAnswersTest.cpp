// How the photo-to-mesh client reads answers the development server gives
// as fixed files: edge cases of the service's XML that a working service
// seldom sends.
#include "KernelTestLog.h"
#include "PhotoSceneServerFixture.h"

#include <app_service/service/jobs/PhotoToMeshTask.h>

#include <QTemporaryDir>

namespace Kvl::Services::Test {
namespace {

using Client = LidoraWebApiWrapper;

// Wraps the fields of one scene in the elements that the properties answers put around them, so
// the table below shows just what differs between cases.
QByteArray Scene(const QByteArray& children)
{
    return "<?xml version=\"1.0\"?><Response><Photoscenes><Photoscene>" + children
           + "</Photoscene></Photoscenes></Response>";
}

// Pairs a request path, given without the API prefix, with the body the server returns for it. The
// scene ids are just keys that let a test pick an answer: the "m" entries vary the progress
// message alone, the others vary the shape of the answer.
const struct {
    const char* path;
    QByteArray answer;
} kAnswers[] = {
    {"/photoscene/p1/progress",
     "<Response><Photoscene><progressmsg>PROCESSING</progressmsg><progress></progress></Photoscene></Response>"},
    {"/photoscene/p2/progress",
     "<Response><Photoscene><progressmsg>queued</progressmsg><progress>12.5</progress></Photoscene></Response>"},
    {"/photoscene/p3/progress", "<Response><progressmsg>DONE</progressmsg><progress>1</progress><progress>2</progress>"
                                "<Error><code>7</code><msg>twice</msg></Error></Response>"},
    {"/photoscene/p4/progress", "<Response><progressmsg>DONE</progressmsg><progress>nan</progress></Response>"},
    {"/photoscene/m1/progress", "<Response><progressmsg>ERROR</progressmsg><progress>3</progress></Response>"},
    {"/photoscene/m2/progress", "<Response><progressmsg>CANCELED</progressmsg><progress>3</progress></Response>"},
    {"/photoscene/m3/progress", "<Response><progressmsg>cancel_by_user</progressmsg><progress>3</progress></Response>"},
    {"/photoscene/m4/progress", "<Response><progressmsg>Created</progressmsg><progress>3</progress></Response>"},
    {"/photoscene/m5/progress", "<Response><progressmsg>done</progressmsg><progress>3</progress></Response>"},
    {"/photoscene/m6/progress", "<Response><progressmsg></progressmsg><progress>3</progress></Response>"},
    {"/photoscene/m7/progress", "<Response><progressmsg>errors</progressmsg><progress>3</progress></Response>"},
    {"/photoscene/p5/properties", Scene("<type>all</type><photosceneid>p5</photosceneid><name>Five</name>"
                                        "<workerStatus>PROCESSING_STEP2</workerStatus>"
                                        "<userOutputFilename>n2://abc</userOutputFilename>")},
    {"/photoscene/p6/properties",
     Scene("<type></type><photosceneid>p6</photosceneid><name>Six</name><workerStatus>SENT</workerStatus>"
           "<meshQuality>8</meshQuality><userOutputFilename>a://b://c</userOutputFilename>")},
    {"/photoscene/p7/properties",
     Scene("<type>SCAN2MESH</type><userID>u7</userID><photosceneid>p7</photosceneid><name>Seven</name>"
           "<clientStatus>SENT</clientStatus><meshQuality>9</meshQuality>"
           "<userOutputFilename>n2://</userOutputFilename><error_msg_id>12</error_msg_id>"
           "<creationDate>2026-03-04T05:06:07</creationDate><Files><file><fileid>f1</fileid><filename>one.jpg"
           "</filename></file><file><fileid>f2</fileid></file><file><fileid>f3</fileid><filename>three.jpg"
           "</filename></file></Files>")},
    {"/photoscene/foruser", "<Response><Photoscenes><Photoscene><photosceneid>a</photosceneid></Photoscene>"
                            "<Photoscene><photosceneid>b</photosceneid></Photoscene><Photoscene><photosceneid>c"
                            "</photosceneid></Photoscene></Photoscenes></Response>"},
    {"/queue/traffic", "<Response><nbprojectinqueue>3</nbprojectinqueue><nbprojectinqueue>x</nbprojectinqueue>"
                       "<q><nbprojectinqueue>4</nbprojectinqueue></q></Response>"},
    {"/photoscene", "<Response><photosceneid>one</photosceneid><photosceneid>two</photosceneid></Response>"},
    {"/file", "<Response><Files><file/><file/><file/></Files></Response>"},
    {"/scan/p8", "<Response><ScanScene><scansceneid>s8</scansceneid></ScanScene></Response>"},
    {"/user", "<Response><userID>nested</userID></Response>"},
};

// The answers never change, so one server serves the whole suite. The sign-in is made and cleared
// around each test, which keeps a session from leaking into the next one.
class LidoraAnswersTest : public ::testing::Test {
protected:
    // Every answer file has to be written before the server starts, because the paths are handed
    // over as start arguments.
    static void SetUpTestSuite()
    {
        s_files = new QTemporaryDir;
        s_server = new PhotoSceneServer;
        QStringList arguments;
        // Numbers the files, since the request paths contain slashes and cannot serve as file
        // names.
        int i = 0;
        for (const auto& answer : kAnswers) {
            QFile file(s_files->filePath(QStringLiteral("answer%1.xml").arg(i++)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(answer.answer) == answer.answer.size());
            // The first entry gives "--answer" followed by "/3.2/API/photoscene/p1/progress=" and
            // the path of answer0.xml. Both places are filled in one call, so a percent sign in
            // the folder's name is not taken for a place to fill.
            arguments << QStringLiteral("--answer")
                      << QStringLiteral("/3.2/API%1=%2").arg(QLatin1String(answer.path), file.fileName());
        }
        QString error;
        ASSERT_TRUE(s_server->Start(arguments, error)) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        // The server goes first, while the folder with its answer files still exists.
        delete s_server;
        delete s_files;
    }
    // Needed before each test and not once per suite, because TearDown clears the session.
    void SetUp() override { ASSERT_TRUE(s_server->SignIn(s_server->server.account)); }
    void TearDown() override { WebServicesManager::GetInstance().ResetForTesting(); }

    static QTemporaryDir* s_files;
    static PhotoSceneServer* s_server;
    Client m_client;
};

QTemporaryDir* LidoraAnswersTest::s_files = nullptr;
PhotoSceneServer* LidoraAnswersTest::s_server = nullptr;

TEST_F(LidoraAnswersTest, ProgressAnswers)
{
    double progress = -1;
    Client::EProgressStatus status = Client::EProgressStatus_Unknown;
    ASSERT_TRUE(m_client.QueryProgress(QStringLiteral("p1"), progress, status));
    // An empty progress element counts as 0 and does not fail the query. The variable started at
    // -1, so the 0 was written by the call.
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(status, Client::EProgressStatus_Processing);
    // A message this client does not know ends nothing: the job asks again.
    ASSERT_TRUE(m_client.QueryProgress(QStringLiteral("p2"), progress, status));
    // Fractions are kept, and an unknown message does not stop the number from being read.
    EXPECT_EQ(progress, 12.5);
    EXPECT_EQ(status, Client::EProgressStatus_Unknown);
    status = Client::EProgressStatus_Unknown;
    // The answer says DONE but also carries an Error element and two progress values. The query
    // fails, its code 7 is kept, and the status is not set to done.
    EXPECT_FALSE(m_client.QueryProgress(QStringLiteral("p3"), progress, status));
    EXPECT_EQ(m_client.GetLastErrorCode(), 7);
    EXPECT_EQ(status, Client::EProgressStatus_Unknown);
    // A number that is not finite is no progress.
    progress = 5;
    // Qt's number parsing accepts "nan" as a double, so a successful conversion is not enough and
    // the value has to be checked as well.
    EXPECT_FALSE(m_client.QueryProgress(QStringLiteral("p4"), progress, status));
    // The failure overwrites the earlier 5 with 0, so the caller is not left with an old figure.
    EXPECT_EQ(progress, 0);
}

TEST_F(LidoraAnswersTest, OnlyTheServicesOwnErrorOrCancelEndsAJob)
{
    // Letter case does not matter, as "done" and "Created" show, but the whole word does: "errors"
    // is not ERROR. An empty message is unknown, not a failure.
    const struct {
        const char* sceneId;
        Client::EProgressStatus status;
    } cases[] = {
        {"m1", Client::EProgressStatus_Error},    {"m2", Client::EProgressStatus_Canceled},
        {"m3", Client::EProgressStatus_Canceled}, {"m4", Client::EProgressStatus_Created},
        {"m5", Client::EProgressStatus_Done},     {"m6", Client::EProgressStatus_Unknown},
        {"m7", Client::EProgressStatus_Unknown},
    };
    for (const auto& c : cases) {
        double progress = -1;
        // Starts as Processing, a status no case expects, so each expected value must have been
        // written by the call.
        Client::EProgressStatus status = Client::EProgressStatus_Processing;
        // The query succeeds even when the message is ERROR or CANCELED. Its result tells whether
        // the answer could be read, and the status tells how the job fares.
        ASSERT_TRUE(m_client.QueryProgress(QString::fromLatin1(c.sceneId), progress, status)) << c.sceneId;
        EXPECT_EQ(status, c.status) << c.sceneId;
        EXPECT_EQ(progress, 3) << c.sceneId;
    }
}

TEST_F(LidoraAnswersTest, PropertiesAnswers)
{
    Client::SceneProperties five;
    // The missing quality makes the call fail, yet the id, name and status are already filled in.
    // After a failure the record may be partly written and must not be taken as untouched.
    EXPECT_FALSE(m_client.QueryProperties(QStringLiteral("p5"), five)) << "no meshQuality";
    EXPECT_EQ(five.sceneId, QStringLiteral("p5"));
    EXPECT_EQ(five.name, QStringLiteral("Five"));
    // The worker status may carry a step after the word: PROCESSING_STEP2 is still processing.
    EXPECT_EQ(five.status, Client::EProgressStatus_Processing);

    ASSERT_TRUE(KernelTestLog::Configure());
    // Marks the end of the log before the call, so the message looked for below cannot come from
    // an earlier test.
    const int logStart = KernelTestLog::Read().size();
    Client::SceneProperties six;
    ASSERT_TRUE(m_client.QueryProperties(QStringLiteral("p6"), six));
    // An empty type reads as 1, and SCAN2MESH in the next scene reads as 2.
    EXPECT_EQ(six.sceneType, 1);
    // SENT means different things by element: as the worker's status it gives Created here, as the
    // client's status it gives Processing for p7.
    EXPECT_EQ(six.status, Client::EProgressStatus_Created);
    // The mesh quality is sent as a number: 8 is read as standard here and 9 as best below.
    EXPECT_EQ(six.quality, Client::EMeshQuality_Standard);
    EXPECT_EQ(six.outputFileName, QStringLiteral("b"));
    EXPECT_TRUE(six.files.isEmpty());
    // The call returned true and still logged this line, so the line alone does not prove that a
    // query failed.
    EXPECT_TRUE(
        KernelTestLog::Read().mid(logStart).contains(QStringLiteral("Failed to query for scene properties: Six")));

    Client::SceneProperties seven;
    ASSERT_TRUE(m_client.QueryProperties(QStringLiteral("p7"), seven));
    EXPECT_EQ(seven.sceneType, 2);
    EXPECT_EQ(seven.userId, QStringLiteral("u7"));
    EXPECT_EQ(seven.status, Client::EProgressStatus_Processing);
    EXPECT_EQ(seven.quality, Client::EMeshQuality_Best);
    EXPECT_EQ(seven.outputFileName, QString());
    EXPECT_EQ(seven.errorMessageId, 12u);
    // The answer gives no time zone, and the expected value is built as local time.
    EXPECT_EQ(seven.creationDate, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    // The second file has an id but no name and is left out. The other two keep their order.
    const QList<QPair<QString, QString>> files{{QStringLiteral("f1"), QStringLiteral("one.jpg")},
                                               {QStringLiteral("f3"), QStringLiteral("three.jpg")}};
    EXPECT_EQ(seven.files, files);
}

TEST_F(LidoraAnswersTest, ListsCountsAndIds)
{
    QStringList ids;
    ASSERT_TRUE(m_client.QuerySceneIds(Client::EProgressStatus_Processing, ids));
    // The service lists a, b, c and the client returns them in reverse.
    EXPECT_EQ(ids, (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
    int depth = 0;
    ASSERT_TRUE(m_client.QueryWorkerQueueDepth(depth));
    // All counts in the answer are added up, nested ones included, and one that is not a number
    // adds nothing: 3 + 0 + 4 = 7.
    EXPECT_EQ(depth, 7);
    EXPECT_EQ(PhotoToMeshTask::GetWorkerQueueDepth(), 7);
    // Two scene ids are no scene.
    EXPECT_TRUE(m_client
                    .CreatePhotoScene(QStringLiteral("X"), Client::EMeshQuality_Draft, false, false, QString(), false,
                                      false, false)
                    .isEmpty());
    int count = 0;
    // The count comes from the file elements in the answer, not from the request: one reference is
    // sent and three elements come back, so it is 3.
    ASSERT_TRUE(m_client.AddFilesToScene(
        QStringLiteral("p1"), Client::EFileType_Image,
        QList<QPair<QString, QString>>{{QStringLiteral("n2://x"), QStringLiteral("x.jpg")}}, count));
    EXPECT_EQ(count, 3);
    // A scan's start named by its own element is still a start.
    EXPECT_EQ(m_client.ProcessScanScene(QStringLiteral("p8")), QStringLiteral("s8"));
    // Only the answer's own top element names the user; with none, the scene list is a failure.
    EXPECT_TRUE(m_client.QueryUserId().isEmpty());
    QList<Client::SceneProperties> list;
    EXPECT_FALSE(m_client.QuerySceneProperties(list));
}

} // namespace
} // namespace Kvl::Services::Test
