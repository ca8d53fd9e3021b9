// The crash-dump hand-over and the data paths, with XDG_DATA_HOME pointing at a
// temporary folder. The binary has its own main, which sets the environment
// before the application object exists.
#include "Mavix/Core/Dispatch.h"
#include "Mavix/Core/Kernel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

using namespace Mavix::Core;

namespace {

constexpr int kTimeoutMs = 30000; // a guard against hangs, not a speed target
const char* const kNames = "KelvraTest";

QTemporaryDir* gDataHome = nullptr;

QString ExpectedUserData()
{
    return gDataHome->path() + QStringLiteral("/%1/%1").arg(QLatin1String(kNames));
}

struct DumpCase {
    const char* fileName;
    int ageDays;
    bool withSidecar;
    bool handlerAccepts;
    bool handedOver;
    bool sidecarRemains;
    bool dumpRemains;
};

// Names sort against age, so that "oldest first" is seen to be by age.
const DumpCase kDumpCases[] = {
    {"a-newer.dmp", 1, true, false, true, true, true},
    {"b-older.dmp", 2, true, true, true, false, true},
    {"c-sent.dmp", 1, false, true, false, false, true},
    {"d-expired.dmp", 40, true, true, false, false, false},
};

struct HandOverCall {
    QString fileName;
    bool onMainThread;
};

class CrashDumpHandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = QString::fromStdWString(Kernel::Instance().GetDataPath(eDataPathCrashDumps));
        ASSERT_FALSE(m_folder.isEmpty());
        QDir folder(m_folder);
        for (const QString& name : folder.entryList({QStringLiteral("*.dmp*")}, QDir::Files))
            folder.remove(name);
        for (const DumpCase& dump : kDumpCases) {
            Write(dump.fileName, dump.ageDays);
            if (dump.withSidecar)
                Write(QString::fromLatin1(dump.fileName) + QStringLiteral(".pending"), dump.ageDays);
        }
    }

    void TearDown() override
    {
        Kernel::Instance().SetSendCrashDumpHandler({});
        EXPECT_TRUE(Testing::drainMainQueue(kTimeoutMs));
    }

    std::function<bool(const std::wstring&)> RecordingHandler()
    {
        return [this](const std::wstring& path) {
            const QFileInfo dump(QString::fromStdWString(path));
            m_calls.push_back({dump.fileName(), isMainThread()});
            for (const DumpCase& known : kDumpCases) {
                if (dump.fileName() == QLatin1String(known.fileName))
                    return known.handlerAccepts;
            }
            return false;
        };
    }

    std::vector<QString> CalledNames() const
    {
        std::vector<QString> names;
        for (const HandOverCall& call : m_calls)
            names.push_back(call.fileName);
        return names;
    }

    bool Exists(const QString& fileName) const { return QFileInfo::exists(m_folder + QLatin1Char('/') + fileName); }

    QString m_folder;
    std::vector<HandOverCall> m_calls;

private:
    void Write(const QString& fileName, int ageDays)
    {
        QFile file(m_folder + QLatin1Char('/') + fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("dump"), 4);
        ASSERT_TRUE(file.flush()); // a later flush would stamp the file with the present
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addDays(-ageDays), QFileDevice::FileModificationTime));
    }
};

TEST_F(CrashDumpHandOverTest, HandsEachPendingDumpOverOnceOnTheMainQueue)
{
    ASSERT_EQ(Kernel::Instance().SetSendCrashDumpHandler(RecordingHandler()), eQvmSuccess);
    EXPECT_TRUE(m_calls.empty()) << "the hand-over must wait for the main queue";
    ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));

    const std::vector<QString> oldestFirst = {QStringLiteral("b-older.dmp"), QStringLiteral("a-newer.dmp")};
    EXPECT_EQ(CalledNames(), oldestFirst);
    for (const HandOverCall& call : m_calls)
        EXPECT_TRUE(call.onMainThread) << call.fileName.toStdString();
    for (const DumpCase& dump : kDumpCases) {
        const QString name = QString::fromLatin1(dump.fileName);
        EXPECT_EQ(Exists(name + QStringLiteral(".pending")), dump.sidecarRemains) << dump.fileName;
        EXPECT_EQ(Exists(name), dump.dumpRemains) << dump.fileName;
    }

    // The refused dump waits for the next start; the accepted one is not offered again.
    m_calls.clear();
    EXPECT_EQ(Kernel::Instance().SubmitPendingCrashDumps(), eQvmFailure);
    EXPECT_EQ(CalledNames(), std::vector<QString>{QStringLiteral("a-newer.dmp")});
}

TEST_F(CrashDumpHandOverTest, SubmittingFromAWorkerCallsTheHandlerOnTheMainThread)
{
    Kernel::Instance().SetSendCrashDumpHandler(RecordingHandler());
    ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));
    m_calls.clear();

    std::atomic<bool> done{false};
    EQvmStatus status = eQvmSuccess;
    ASSERT_TRUE(dispatchAsync(
        [&] {
            status = Kernel::Instance().SubmitPendingCrashDumps();
            done = true;
        },
        eQoSBackground));
    while (!done.load()) {
        ASSERT_TRUE(Testing::drainMainQueue(kTimeoutMs));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(status, eQvmFailure);
    ASSERT_EQ(m_calls.size(), 1u);
    EXPECT_TRUE(m_calls[0].onMainThread);
}

TEST_F(CrashDumpHandOverTest, WithoutAHandlerNothingIsHandedOver)
{
    ASSERT_EQ(Kernel::Instance().SetSendCrashDumpHandler({}), eQvmSuccess);
    EXPECT_EQ(Kernel::Instance().SubmitPendingCrashDumps(), eQvmNotFound);
    EXPECT_TRUE(Exists(QStringLiteral("b-older.dmp.pending")));
}

TEST(DataPathTest, ResolvesUnderTheUsersDataFolderAndCreatesIt)
{
    const Kernel& kernel = Kernel::Instance();
    const std::map<EDataPath, QString> expected = {
        {eDataPathUserData, ExpectedUserData()},
        {eDataPathCrashDumps, ExpectedUserData()},
        {eDataPathLogs, ExpectedUserData() + QStringLiteral("/logs")},
        {eDataPathProgram, QFileInfo(QCoreApplication::arguments().value(0)).canonicalPath()},
    };
    for (const auto& [which, path] : expected) {
        EXPECT_EQ(QString::fromStdWString(kernel.GetDataPath(which)), path) << which;
        EXPECT_TRUE(QFileInfo(path).isDir()) << which;
    }
    EXPECT_TRUE(kernel.GetDataPath(static_cast<EDataPath>(99)).empty());
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir dataHome;
    if (!dataHome.isValid())
        return 2;
    gDataHome = &dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    QCoreApplication::setOrganizationName(QString::fromLatin1(kNames));
    QCoreApplication::setApplicationName(QString::fromLatin1(kNames));
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
