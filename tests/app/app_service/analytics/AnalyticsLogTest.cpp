/*
 * Drives the static AnalyticsLog front end and checks which records reach the folder on disk. The
 * base fixture grants consent, initialises the log and remembers the folder; a test then reports
 * something and reads the outcome back through Records(), which flushes first. Two parameterized
 * fixtures build on it, one for reports that must leave no record at all and one for user ids that
 * may be kept only as a keyed hash. Consent is state of the shared facade, so a test that
 * withdraws it relies on the next SetUp to grant it again.
 */
#include "UsageRecordReader.h"

#include <Mavix/Objects/Util.h>
#include <Qanto/ZfmFacade.h>
#include <app_service/service/reporting/AnalyticsLog.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>

#include <functional>

namespace {

using Kvl::Services::AnalyticsLog;

Qanto::ZfmFacade& Facade()
{
    return Qanto::ZfmFacade::Instance();
}

// Builds the whole "states" array for one state with one attribute: OneState("S", "a", "1") gives
// [{"name":"S","attributes":[{"name":"a","value":"1"}]}]. Tests compare complete arrays, so an
// extra state or attribute fails too.
QJsonArray OneState(const QString& state, const QString& attribute, const QString& value)
{
    return QJsonArray{
        QJsonObject{{"name", state}, {"attributes", QJsonArray{QJsonObject{{"name", attribute}, {"value", value}}}}}};
}

class AnalyticsLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Facade().SetConsent(true);
        ASSERT_TRUE(AnalyticsLog::Initialize());
        // The facade names a file, so path() cuts the file name off. Records() reads the folder
        // that remains and TearDown() deletes it.
        m_folder = QFileInfo(QString::fromStdWString(Facade().CurrentFile())).path();
        // The records must land in the test's own data home.
        ASSERT_TRUE(m_folder.startsWith(qEnvironmentVariable("XDG_DATA_HOME") + "/")) << m_folder.toStdString();
    }

    void TearDown() override
    {
        // The log is shut down before its folder is removed; the next SetUp() initialises it
        // again.
        AnalyticsLog::Uninitialize();
        QDir(m_folder).removeRecursively();
    }

    std::vector<QJsonObject> Records() const
    {
        // A record still waiting to be written would be missing from the folder, and the silent
        // cases would then pass without proving anything.
        Facade().Flush();
        return UsageRecordReader::Records(m_folder);
    }

    QString m_folder;
};

TEST_F(AnalyticsLogTest, DocumentOpenedRecordsTheWaypointThenTheFileInput)
{
    AnalyticsLog::DocumentOpened({L"obj", 123456789, true});

    const std::vector<QJsonObject> records = Records();
    // The fatal check guards the indexing below: with fewer than two records, records[1] would
    // read past the end.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value("waypoint").toString(), "COMMON.DA_DOCUMENT");
    EXPECT_EQ(records[0].value("states").toArray(),
              OneState("COMMON.DA_DOCUMENT_STATE", "COMMON.DA_DOCUMENT_TYPE", "obj"));
    EXPECT_EQ(records[1].value("fileInput").toString(), "obj");
    EXPECT_EQ(records[1].value("size").toVariant().toLongLong(), 123456789);
    EXPECT_EQ(records[1].value("flag"), QJsonValue(true));

    // The expected version is queried at run time, so a new version number needs no change here.
    Mavix::Objects::Util::VersionInfo version;
    ASSERT_EQ(Mavix::Objects::Util::QueryVersionInfo(version), Mavix::Core::eQvmSuccess);
    for (const QJsonObject& record : records) {
        EXPECT_EQ(record.value("product").toString(), "Ostrel Kelvra");
        EXPECT_EQ(record.value("version").toString(), QString::fromStdWString(version.text));
    }
}

// The report is stored as a function because it must run inside the test body, after the log is
// initialised and consent is set, not when the cases are listed.
struct SilentCase {
    const char* what;
    bool consent;
    std::function<void()> report;
};

class AnalyticsLogSilentTest : public AnalyticsLogTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(AnalyticsLogSilentTest, RecordsNothing)
{
    // Cases without consent use otherwise complete arguments, and cases with consent lack one
    // thing, so each has a single reason to stay silent.
    Facade().SetConsent(GetParam().consent);
    GetParam().report();
    EXPECT_TRUE(Records().empty()) << GetParam().what;
}

const AnalyticsLog::Groups kOneGroup{{L"G", {{L"a", L"1"}}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsLogSilentTest,
    ::testing::Values(
        SilentCase{"document without consent", false,
                   [] {
                       AnalyticsLog::DocumentOpened({L"obj", 1, false});
                   }},
        SilentCase{"waypoint without consent", false, [] { AnalyticsLog::WaypointReached(L"W", kOneGroup); }},
        SilentCase{"sign-in without consent", false, [] { AnalyticsLog::LoggedIn(L"user"); }},
        SilentCase{"document with an empty suffix", true,
                   [] {
                       AnalyticsLog::DocumentOpened({L"", 1, false});
                   }},
        SilentCase{"waypoint without a name", true, [] { AnalyticsLog::WaypointReached(L"", kOneGroup); }},
        SilentCase{"waypoint without groups", true, [] { AnalyticsLog::WaypointReached(L"W", {}); }},
        SilentCase{"waypoint with empty groups only", true,
                   [] {
                       AnalyticsLog::WaypointReached(L"W", {{L"G", {}}, {L"H", {}}});
                   }},
        SilentCase{"sign-in without an id", true, [] { AnalyticsLog::LoggedIn(L""); }}));

struct SignInCase {
    const char* name;
    std::wstring userId;
    const char* sha256; // the plain hash, which a dictionary reverses
};

class AnalyticsLogSignInTest : public AnalyticsLogTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(AnalyticsLogSignInTest, KeepsTheInstallationsKeyedHashNeverTheIdNorItsPlainHash)
{
    const SignInCase& c = GetParam();
    // Signing in twice shows that one id gives the same hash each time, since both records are
    // compared with the same value.
    AnalyticsLog::LoggedIn(c.userId);
    AnalyticsLog::LoggedIn(c.userId);

    const std::vector<QJsonObject> records = Records();
    ASSERT_EQ(records.size(), 2u);
    // The key belongs to the installation, so the expected hash cannot be a literal and is asked
    // of the facade.
    const QString kept = QString::fromStdWString(Facade().Pseudonym(c.userId));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(kept).hasMatch()) << kept.toStdString();
    EXPECT_NE(kept, QString::fromLatin1(c.sha256));
    for (const QJsonObject& record : records) {
        EXPECT_EQ(record.value("waypoint").toString(), "COMMON.QUORIN_INFO");
        EXPECT_EQ(record.value("states").toArray(),
                  OneState("COMMON.QUORIN_INFO_STATE", "COMMON.QUORIN_USER_ID", kept));
    }
    // Stored in the clear, the id would stand as a JSON string of its own (a
    // bare substring test could match the random session id's hex digits).
    const QByteArray allText = UsageRecordReader::AllText(m_folder);
    EXPECT_FALSE(allText.contains('"' + QString::fromStdWString(c.userId).toUtf8() + '"'));
    EXPECT_FALSE(allText.contains(c.sha256));
}

INSTANTIATE_TEST_SUITE_P(
    Ids, AnalyticsLogSignInTest,
    ::testing::Values(SignInCase{"Short", L"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
                      SignInCase{"EMail", L"ada.lovelace@example.org",
                                 "7799473ff091b38137e0698047364e040446fe7cb3209e8321d5a865127853d0"},
                      SignInCase{"NonAscii", L"j\u00fcrgen",
                                 "19b720a911fced55aecd96bf4ddcada1c69be5a96dc523d5be336b8efbde3109"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsLogTest, WaypointReachedKeepsOneStatePerNonEmptyGroup)
{
    // The empty group stands between two filled ones, so the test also shows that skipping it
    // neither ends the list nor changes the order of the rest.
    AnalyticsLog::WaypointReached(
        L"RECON.DONE", {{L"FIRST", {{L"a", L"1"}}}, {L"EMPTY", {}}, {L"SECOND", {{L"b", L"2"}, {L"c", L"3"}}}});

    const std::vector<QJsonObject> records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].value("waypoint").toString(), "RECON.DONE");
    const QJsonArray expected{
        QJsonObject{{"name", "FIRST"}, {"attributes", QJsonArray{QJsonObject{{"name", "a"}, {"value", "1"}}}}},
        QJsonObject{{"name", "SECOND"},
                    {"attributes", QJsonArray{QJsonObject{{"name", "b"}, {"value", "2"}},
                                              QJsonObject{{"name", "c"}, {"value", "3"}}}}},
    };
    EXPECT_EQ(records[0].value("states").toArray(), expected);
}

} // namespace
