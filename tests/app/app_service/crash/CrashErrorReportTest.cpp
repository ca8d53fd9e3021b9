// CrashErrorReport starts the real crash sender detached; the report it files in
// a temporary data folder shows what the sender was given.
#include "FileSupport.h"

#include <Mavix/Core/Kernel.h>
#include <Mavix/Objects/Util.h>
#include <app_service/service/reporting/CrashErrorReport.h>
#include <common_util/ConfigKeys.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

namespace {

using Kvl::TestSupport::ReadFile;
using Kvl::TestSupport::WriteFile;

using Kvl::Services::CrashErrorReport;

// The folder comes from a build definition, so the tests run the sender that was built with them.
const QString SENDER_FOLDER = QStringLiteral(KVL_CRASH_SENDER_FOLDER);
// Relative to the data folder that SetUp puts into XDG_DATA_HOME. It has to match the path the
// sender builds for itself, or WaitForReport would look in the wrong place until it times out.
const QString REPORTS_SUBFOLDER = QStringLiteral("Ostrel/Ostrel Kelvra/CrashReports");
// A bound for the detached sender to finish, not a speed expectation.
constexpr qint64 REPORT_WAIT_MS = 60000;

// Gives each test its own data folder, input folder and log file below one temporary folder, and
// puts the environment and the logger back afterwards.
class CrashErrorReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        ASSERT_TRUE(QDir(m_work.path()).mkpath(QStringLiteral("data")));
        // The space in the folder's name makes every dump path one that would fall apart if it
        // were passed on unquoted.
        ASSERT_TRUE(QDir(m_work.path()).mkpath(QStringLiteral("in put")));
        // An unset variable and an empty one both read as an empty array, so a flag beside it
        // remembers which it was.
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        m_hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        // The detached sender inherits this, so the user's own data stays untouched.
        qputenv("XDG_DATA_HOME", m_work.filePath(QStringLiteral("data")).toLocal8Bit());
        // The log goes into the temporary folder, where the tests can search it for the outcome
        // and where the sender can pick it up for the report.
        Mavix::Core::LoggerSettings settings;
        settings.filePath = LogPath().toStdWString();
        ASSERT_TRUE(Mavix::Core::Kernel::Instance().Logger()->Configure(settings));
    }

    // The logger is moved off the log file first, because the temporary folder is deleted with the
    // fixture right after this. The variable is removed, not set to empty, if it was not there
    // before.
    void TearDown() override
    {
        Mavix::Core::Kernel::Instance().Logger()->Configure(Mavix::Core::LoggerSettings());
        if (m_hadDataHome)
            qputenv("XDG_DATA_HOME", m_oldDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    QString LogPath() const { return m_work.filePath(QStringLiteral("kelvra.log")); }

    // Flushes before reading, so that lines logged just before the call are in the file.
    QString LogText() const
    {
        Mavix::Core::Kernel::Instance().Logger()->Flush();
        return QString::fromUtf8(ReadFile(LogPath()));
    }

    QString InputPath(const QString& name) const { return m_work.filePath(QStringLiteral("in put/") + name); }

    QString ReportsFolder() const { return m_work.filePath(QStringLiteral("data/") + REPORTS_SUBFOLDER); }

    // The sender writes report.json last, so its presence means the report is whole.
    QString WaitForReport() const
    {
        // Looks every 20 ms until there is exactly one report folder and it holds report.json. Two
        // folders would not be accepted either, so a sender started twice shows up as a timeout.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < REPORT_WAIT_MS) {
            const QStringList reports = QDir(ReportsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            if (reports.size() == 1 && QFile::exists(ReportsFolder() + '/' + reports.first() + "/report.json"))
                return ReportsFolder() + QLatin1Char('/') + reports.first();
            QThread::msleep(20);
        }
        // An empty path means that the time ran out; the caller has to check it before building
        // file names from it.
        return {};
    }

    QTemporaryDir m_work;
    QByteArray m_oldDataHome;
    bool m_hadDataHome = false;
};

// Says which overload of sendDump a case uses: the one given a program folder or the one that
// finds it by itself.
struct SendCase {
    const char* label;
    bool defaultProgramFolder; // the test program lives in the build's program folder too
};

class CrashErrorReportSendTest : public CrashErrorReportTest, public ::testing::WithParamInterface<SendCase> {};

// Follows a dump the whole way: sendDump starts the sender and returns, the sender files the
// report on its own, and the test waits for it and compares its parts with what this process knows
// about itself.
TEST_P(CrashErrorReportSendTest, StartsTheSenderWhichFilesTheReport)
{
    const QByteArray content("MDMP\0\x01\x02 dump \"bytes\"\r\n", 24);
    // Spaces, an apostrophe and double quotes in one name show that the path reaches the sender as
    // a single, unchanged argument.
    const QString dumpPath = InputPath(QStringLiteral("it's a \"dump\" file.dmp"));
    ASSERT_TRUE(WriteFile(dumpPath, content));

    const bool sent = GetParam().defaultProgramFolder
                          ? CrashErrorReport::sendDump(dumpPath.toStdWString())
                          : CrashErrorReport::sendDump(dumpPath.toStdWString(), SENDER_FOLDER);

    // The log text is added to the failure message because it holds the reason for a refusal.
    ASSERT_TRUE(sent) << LogText().toStdString();
    EXPECT_TRUE(LogText().contains(QStringLiteral("Crash sender started")));
    const QString folder = WaitForReport();
    ASSERT_FALSE(folder.isEmpty()) << "no report in " << ReportsFolder().toStdString();
    EXPECT_TRUE(ReadFile(folder + QStringLiteral("/it's a \"dump\" file.dmp")) == content);
    const QJsonObject report = QJsonDocument::fromJson(ReadFile(folder + QStringLiteral("/report.json"))).object();
    // The report names the program that called sendDump, here the test program, and not the sender
    // that wrote the report.
    EXPECT_EQ(report.value(QStringLiteral("process")).toString(),
              QString::fromStdWString(Mavix::Objects::Util::GetCurrentProcessName()));
    Mavix::Objects::Util::VersionInfo version;
    ASSERT_EQ(Mavix::Objects::Util::QueryVersionInfo(version), Mavix::Core::eQvmSuccess);
    EXPECT_EQ(report.value(QStringLiteral("version")).toString(), QString::fromStdWString(version.text));
    EXPECT_EQ(report.value(QStringLiteral("dump")).toObject().value(QStringLiteral("size")).toDouble(),
              static_cast<double>(content.size()));
    // The running log goes with the report.
    EXPECT_EQ(report.value(QStringLiteral("log")).toObject().value(QStringLiteral("file")).toString(),
              QStringLiteral("kelvra.log"));
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/kelvra.log")));
}

const SendCase SEND_CASES[] = {
    {"GivenProgramFolder", false},
    {"DefaultProgramFolder", true},
};

INSTANTIATE_TEST_SUITE_P(Folders, CrashErrorReportSendTest, ::testing::ValuesIn(SEND_CASES),
                         [](const ::testing::TestParamInfo<SendCase>& info) { return info.param.label; });

// The states a dump path can be in: a real file, nothing there, a folder in its place, or no path
// at all.
enum class EDump { eWritten, eMissing, eFolder, eEmptyPath };
// The states of the sender program: the built one, a folder without it, or a file of its name that
// cannot be run.
enum class ESender { eBuilt, eMissing, eNotExecutable };

// Each case has one thing wrong and everything else in order, so the logged reason can come from
// that one fault alone.
struct RefusalCase {
    const char* label;
    EDump dump;
    ESender sender;
    const char* loggedReason;
};

class CrashErrorReportRefusalTest : public CrashErrorReportTest, public ::testing::WithParamInterface<RefusalCase> {
protected:
    // A missing dump gets a path at which nothing is created. EXPECT is used here because ASSERT
    // returns without a value and so does not compile in a function that returns one.
    std::wstring PrepareDump(EDump dump) const
    {
        const QString path = InputPath(QStringLiteral("crash.dmp"));
        if (dump == EDump::eWritten) {
            EXPECT_TRUE(WriteFile(path, "dump"));
        }
        if (dump == EDump::eFolder) {
            EXPECT_TRUE(QDir().mkpath(path));
        }
        return dump == EDump::eEmptyPath ? std::wstring() : path.toStdWString();
    }

    // For a missing sender the folder itself still exists, so the refusal is about the program and
    // not about the folder.
    QString PrepareSenderFolder(ESender sender) const
    {
        if (sender == ESender::eBuilt)
            return SENDER_FOLDER;
        const QString folder = m_work.filePath(QStringLiteral("programs"));
        EXPECT_TRUE(QDir().mkpath(folder));
        // The file has the sender's name and some content, but no execute permission is set on it,
        // so it gets past the check for a missing program and fails the next one.
        if (sender == ESender::eNotExecutable) {
            EXPECT_TRUE(WriteFile(folder + QLatin1Char('/') + Kvl::Utilities::DEFAULT_CRASH_SENDER_EXE, "#!/bin/sh\n"));
        }
        return folder;
    }
};

// A refusal has to show in three ways: the return value, an error line with the reason, and no
// sign of a started sender in either the log or the reports folder.
TEST_P(CrashErrorReportRefusalTest, ReturnsFalseAndLogsTheReasonWithoutStarting)
{
    const RefusalCase& testCase = GetParam();
    const std::wstring dump = PrepareDump(testCase.dump);
    const QString senderFolder = PrepareSenderFolder(testCase.sender);

    EXPECT_FALSE(CrashErrorReport::sendDump(dump, senderFolder));

    const QString log = LogText();
    EXPECT_TRUE(log.contains(QString::fromUtf8(testCase.loggedReason))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("[error]"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("Crash sender started")));
    EXPECT_FALSE(QDir(ReportsFolder()).exists());
}

// The sender's reasons begin with the end of a quoted path, so they match whatever folder comes
// before it. The case of a program without execute permission is left out on Windows, where files
// have no such permission bit.
const RefusalCase REFUSAL_CASES[] = {
    {"MissingDump", EDump::eMissing, ESender::eBuilt, "the dump is not an existing file"},
    {"DumpIsAFolder", EDump::eFolder, ESender::eBuilt, "the dump is not an existing file"},
    {"NoDumpGiven", EDump::eEmptyPath, ESender::eBuilt, "no dump was given"},
    {"MissingSender", EDump::eWritten, ESender::eMissing, "KvlCrashSender.exe\" is missing"},
#ifndef Q_OS_WIN
    {"SenderNotExecutable", EDump::eWritten, ESender::eNotExecutable, "KvlCrashSender.exe\" is not executable"},
#endif
};

// The labels become test names, so they must stay unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Refusals, CrashErrorReportRefusalTest, ::testing::ValuesIn(REFUSAL_CASES),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.label; });

} // namespace
