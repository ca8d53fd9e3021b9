#include "BackgroundClassBlocker.h"
#include "UsageRecordReader.h"

#include <Mavix/Core/Dispatch.h>
#include <Qanto/ZfmFacade.h>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <atomic>
#include <thread>

namespace {

Qanto::ZfmFacade& Facade()
{
    return Qanto::ZfmFacade::Instance();
}

QSet<QString> Keys(const QJsonObject& object)
{
    const QStringList keys = object.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

QSet<QString> HeaderKeysWith(std::initializer_list<QString> more)
{
    QSet<QString> keys{"time", "session", "product", "version"};
    for (const QString& key : more)
        keys.insert(key);
    return keys;
}

std::vector<Qanto::State> OneState(const std::wstring& attributeValue)
{
    return {{L"STATE", {{L"VALUE", attributeValue}}}};
}

class ZfmFacadeRecordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_storage.isValid());
        Facade().SetConsent(true);
        Facade().SetRotationBytes(0);
    }

    void TearDown() override { Facade().Uninitialize(); }

    bool Start() { return Facade().Initialize(L"Test Product", L"1.2.3.4", m_storage.path().toStdWString()); }

    std::vector<QJsonObject> Records() const { return UsageRecordReader::Records(m_storage.path()); }

    // The fields every record starts with.
    static void ExpectHeader(const QJsonObject& record, const QDateTime& before, const QDateTime& after)
    {
        const QString time = record.value("time").toString();
        EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$").match(time).hasMatch())
            << time.toStdString();
        const QDateTime parsed = QDateTime::fromString(time, Qt::ISODateWithMs);
        EXPECT_EQ(parsed.timeSpec(), Qt::UTC);
        EXPECT_LE(before.toMSecsSinceEpoch(), parsed.toMSecsSinceEpoch());
        EXPECT_GE(after.toMSecsSinceEpoch(), parsed.toMSecsSinceEpoch());
        EXPECT_FALSE(QUuid::fromString(record.value("session").toString()).isNull());
        EXPECT_EQ(record.value("product").toString(), "Test Product");
        EXPECT_EQ(record.value("version").toString(), "1.2.3.4");
    }

    QTemporaryDir m_storage;
};

TEST_F(ZfmFacadeRecordTest, RecordsOnlyWhileConsentIsGiven)
{
    ASSERT_TRUE(Start());
    Facade().SetConsent(false);
    Facade().RecordWaypoint(L"DECLINED", OneState(L"x"));
    Facade().RecordFileInput(L"obj", 1, false);
    Facade().Flush();
    EXPECT_TRUE(Records().empty());

    Facade().SetConsent(true);
    Facade().RecordWaypoint(L"ALLOWED", OneState(L"x"));
    Facade().RecordFileInput(L"obj", 1, false);
    Facade().Flush();
    const std::vector<QJsonObject> records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].value("waypoint").toString(), "ALLOWED");
    EXPECT_EQ(records[1].value("fileInput").toString(), "obj");
}

TEST_F(ZfmFacadeRecordTest, WaypointRecordHoldsExactlyItsFields)
{
    ASSERT_TRUE(Start());
    const QDateTime before = QDateTime::currentDateTimeUtc();
    // Repeated attribute names and an empty state are kept as given.
    Facade().RecordWaypoint(L"COMMON.WAYPOINT", {{L"FIRST", {{L"A", L"1"}, {L"A", L"zwei \u00fc"}}}, {L"SECOND", {}}});
    Facade().Flush();
    const QDateTime after = QDateTime::currentDateTimeUtc();

    const std::vector<QJsonObject> records = Records();
    ASSERT_EQ(records.size(), 1u);
    const QJsonObject& record = records[0];
    EXPECT_EQ(Keys(record), HeaderKeysWith({"waypoint", "states"}));
    ExpectHeader(record, before, after);
    EXPECT_EQ(record.value("waypoint").toString(), "COMMON.WAYPOINT");
    const QJsonArray expectedStates{
        QJsonObject{{"name", "FIRST"},
                    {"attributes", QJsonArray{QJsonObject{{"name", "A"}, {"value", "1"}},
                                              QJsonObject{{"name", "A"}, {"value", QString::fromUtf8("zwei ü")}}}}},
        QJsonObject{{"name", "SECOND"}, {"attributes", QJsonArray{}}},
    };
    EXPECT_EQ(record.value("states").toArray(), expectedStates);
}

TEST_F(ZfmFacadeRecordTest, FileInputRecordHoldsExactlyItsFields)
{
    ASSERT_TRUE(Start());
    const QDateTime before = QDateTime::currentDateTimeUtc();
    Facade().RecordFileInput(L"recon.step", 5'000'000'123ll, true);
    Facade().Flush();
    const QDateTime after = QDateTime::currentDateTimeUtc();

    const std::vector<QJsonObject> records = Records();
    ASSERT_EQ(records.size(), 1u);
    const QJsonObject& record = records[0];
    EXPECT_EQ(Keys(record), HeaderKeysWith({"fileInput", "size", "flag"}));
    ExpectHeader(record, before, after);
    EXPECT_EQ(record.value("fileInput").toString(), "recon.step");
    EXPECT_EQ(record.value("size").toVariant().toLongLong(), 5'000'000'123ll);
    EXPECT_EQ(record.value("flag"), QJsonValue(true));
}

TEST_F(ZfmFacadeRecordTest, EachInitializeStartsASessionAndContinuesTodaysFile)
{
    ASSERT_TRUE(Start());
    Facade().RecordFileInput(L"a", 1, false);
    Facade().RecordFileInput(L"b", 2, false);
    const std::wstring firstFile = Facade().CurrentFile();
    Facade().Uninitialize();
    ASSERT_TRUE(Start());
    Facade().RecordFileInput(L"c", 3, false);
    Facade().Flush();

    const std::vector<QJsonObject> records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].value("session"), records[1].value("session"));
    EXPECT_NE(records[1].value("session"), records[2].value("session"));
    EXPECT_EQ(UsageRecordReader::RecordFiles(m_storage.path()).size(), 1);
    EXPECT_EQ(Facade().CurrentFile(), firstFile);
}

TEST_F(ZfmFacadeRecordTest, KeepsCallOrderAcrossEightThreads)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 250;
    ASSERT_TRUE(Start());
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &go] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kPerThread; ++i)
                Facade().RecordWaypoint(L"ORDER",
                                        {{L"S", {{L"thread", std::to_wstring(t)}, {L"i", std::to_wstring(i)}}}});
        });
    }
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    Facade().Flush();

    const std::vector<QJsonObject> records = Records();
    ASSERT_EQ(records.size(), static_cast<size_t>(kThreads * kPerThread));
    std::vector<int> next(kThreads, 0);
    QString previousTime;
    for (const QJsonObject& record : records) {
        const QJsonArray attributes = record["states"][0]["attributes"].toArray();
        const int thread = attributes[0]["value"].toString().toInt();
        const int i = attributes[1]["value"].toString().toInt();
        ASSERT_EQ(i, next[thread]) << "thread " << thread;
        ++next[thread];
        const QString time = record["time"].toString();
        ASSERT_LE(previousTime, time);
        previousTime = time;
    }
}

TEST_F(ZfmFacadeRecordTest, UninitializeWritesEverythingRecorded)
{
    constexpr int kCount = 500;
    ASSERT_TRUE(Start());
    BackgroundClassBlocker blocker;
    for (int i = 0; i < kCount; ++i)
        Facade().RecordFileInput(L"obj", i, false);
    Facade().Uninitialize();

    const std::vector<QJsonObject> records = Records();
    ASSERT_EQ(records.size(), static_cast<size_t>(kCount));
    EXPECT_EQ(records.back().value("size").toInt(), kCount - 1);
}

TEST_F(ZfmFacadeRecordTest, RecordsNothingBeforeInitializeOrAfterUninitialize)
{
    EXPECT_TRUE(Facade().CurrentFile().empty());
    Facade().RecordWaypoint(L"EARLY", OneState(L"x"));
    ASSERT_TRUE(Start());
    Facade().Flush();
    EXPECT_TRUE(Records().empty());

    Facade().RecordWaypoint(L"DURING", OneState(L"x"));
    Facade().Uninitialize();
    EXPECT_TRUE(Facade().CurrentFile().empty());
    Facade().RecordWaypoint(L"LATE", OneState(L"x"));
    Facade().RecordFileInput(L"late", 1, false);
    Facade().Flush();
    ASSERT_TRUE(Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSBackground, 10000));

    const std::vector<QJsonObject> records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].value("waypoint").toString(), "DURING");
}

TEST_F(ZfmFacadeRecordTest, RecordsWithoutNameOrTypeAreRefused)
{
    ASSERT_TRUE(Start());
    Facade().RecordWaypoint(L"", OneState(L"x"));
    Facade().RecordFileInput(L"", 1, false);
    Facade().Flush();
    EXPECT_TRUE(Records().empty());
}

struct RotationCase {
    int64_t limit;
    int records;
};

class ZfmFacadeRotationTest : public ZfmFacadeRecordTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(ZfmFacadeRotationTest, ContinuesInNumberedFilesAtTheLimit)
{
    const RotationCase& c = GetParam();
    ASSERT_TRUE(Start());
    Facade().SetRotationBytes(c.limit);
    for (int i = 0; i < c.records; ++i)
        Facade().RecordFileInput(L"obj", i, false);
    Facade().Flush();

    const std::vector<UsageRecordReader::FileName> names = UsageRecordReader::ParsedFileNames(m_storage.path());
    ASSERT_GE(names.size(), 2u);
    for (size_t n = 0; n < names.size(); ++n) {
        // Continuations are numbered without gaps within the day.
        if (n > 0 && names[n].day == names[n - 1].day) {
            EXPECT_EQ(names[n].index, names[n - 1].index + 1);
        }
        const QString path = m_storage.filePath(names[n].name);
        // A line longer than the limit gets a file to itself.
        EXPECT_TRUE(QFileInfo(path).size() <= c.limit || UsageRecordReader::Lines(path).size() == 1)
            << names[n].name.toStdString();
    }
    const std::vector<QJsonObject> records = Records();
    ASSERT_EQ(records.size(), static_cast<size_t>(c.records));
    for (int i = 0; i < c.records; ++i)
        EXPECT_EQ(records[i].value("size").toInt(), i);
    EXPECT_EQ(QString::fromStdWString(Facade().CurrentFile()), m_storage.filePath(names.back().name));
}

INSTANTIATE_TEST_SUITE_P(Limits, ZfmFacadeRotationTest,
                         ::testing::Values(RotationCase{600, 30}, // several lines per file
                                           RotationCase{40, 4})); // every line above the limit

TEST_F(ZfmFacadeRecordTest, InitializeDeletesOnlyExpiredRecordFiles)
{
    const QDate today = QDateTime::currentDateTimeUtc().date();
    const auto dayName = [&](int daysAgo, const QString& suffix) {
        return "usage-" + today.addDays(-daysAgo).toString("yyyyMMdd") + suffix + ".jsonl";
    };
    const QStringList expired{dayName(120, ""), dayName(120, "-1")};
    const QStringList kept{dayName(60, ""), "notes.txt", "usage-draft.jsonl"};
    for (const QString& name : expired + kept) {
        QFile file(m_storage.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    ASSERT_TRUE(Start());
    for (const QString& name : expired)
        EXPECT_FALSE(QFileInfo::exists(m_storage.filePath(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(m_storage.filePath(name))) << name.toStdString();
}

struct InitializeFailure {
    const char* what;
    std::wstring product;
    bool storageUnderAFile;
};

class ZfmFacadeInitializeTest : public ZfmFacadeRecordTest, public ::testing::WithParamInterface<InitializeFailure> {};

TEST_P(ZfmFacadeInitializeTest, FailsAndRecordsNothing)
{
    const InitializeFailure& c = GetParam();
    QFile blocker(m_storage.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const QString folder = c.storageUnderAFile ? m_storage.filePath("blocker/usage") : m_storage.path();
    EXPECT_FALSE(Facade().Initialize(c.product, L"1", folder.toStdWString())) << c.what;
    Facade().RecordFileInput(L"obj", 1, false);
    Facade().Flush();
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(Facade().CurrentFile().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ZfmFacadeInitializeTest,
                         ::testing::Values(InitializeFailure{"empty product", L"", false},
                                           InitializeFailure{"folder cannot be made", L"P", true}));

TEST_F(ZfmFacadeRecordTest, SecondInitializeKeepsTheRunningSession)
{
    ASSERT_TRUE(Start());
    QTemporaryDir other;
    EXPECT_FALSE(Facade().Initialize(L"Other", L"2", other.path().toStdWString()));
    Facade().RecordFileInput(L"obj", 1, false);
    Facade().Flush();
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0].value("product").toString(), "Test Product");
    EXPECT_TRUE(UsageRecordReader::RecordFiles(other.path()).isEmpty());
}

TEST(ZfmFacadeConsentTest, NotGivenUntilAnsweredThenStoredPerUser)
{
    QSettings().remove("Qanto");
    QTemporaryDir storage;
    ASSERT_TRUE(Facade().Initialize(L"P", L"1", storage.path().toStdWString()));
    EXPECT_FALSE(Facade().IsConsentGiven());
    Facade().Uninitialize();

    Facade().SetConsent(true);
    EXPECT_TRUE(Facade().IsConsentGiven());
    EXPECT_EQ(QSettings().value("Qanto/consent"), QVariant(true));

    Facade().SetConsent(false);
    EXPECT_FALSE(Facade().IsConsentGiven());
    EXPECT_EQ(QSettings().value("Qanto/consent"), QVariant(false));
}

} // namespace
