/*
 * Runs a logger against files in a temporary directory and reads them back to check filtering,
 * layout, order, rotation and the fallback to stderr. A test usually configures the logger with a
 * short pattern, logs, flushes and compares whole lines. Some tests log before a file is
 * configured, because the logger keeps such records and writes them to the first file it opens.
 * Each test has its own directory and logger, so kept records and files never carry over.
 */
#include "../../../src/platform/mesh_kernel/src/SpdLogger.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

using namespace Mavix::Core;

// A file that can't be opened gives an empty list, the same as an empty file. Binary mode leaves
// line ends untouched, so a stray carriage return would show up in a comparison.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Matches parts of lines: "probe 2000" would also be found in "probe 20000", so a text has to be
// distinct among the records of its test.
bool Contains(const std::vector<std::string>& lines, const std::string& text)
{
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    std::string Path(const char* name = "kelvra.log") const
    {
        return m_dir.filePath(QString::fromUtf8(name)).toStdString();
    }

    // A file at trace level with a pattern that is easy to read back.
    LoggerSettings Settings(int32_t level = eLogTrace, const char* pattern = "[%l] %v") const
    {
        LoggerSettings settings;
        settings.filePath = QString::fromStdString(Path()).toStdWString();
        settings.pattern = pattern;
        settings.level = level;
        return settings;
    }

    // The flush comes first, so that the records logged so far are in the file when it is read.
    std::vector<std::string> FlushAndRead(const char* name = "kelvra.log")
    {
        m_logger.Flush();
        return ReadLines(Path(name));
    }

    // Declared before the logger, and so destroyed after it: the log file is closed by the time
    // the directory is removed, which matters on systems that can't delete open files.
    QTemporaryDir m_dir;
    SpdLogger m_logger;
};

// ---- Level filter and labels ----------------------------------------------

struct FilterCase {
    int32_t level;
    int32_t severity;
    bool logged;
};

class LoggerFilterTest : public LoggerTest, public ::testing::WithParamInterface<FilterCase> {};

// Asks the same question in two ways: the answer of IsLogged has to match what really lands in the
// file.
TEST_P(LoggerFilterTest, IsLoggedAndFileAgreeAtBoundary)
{
    const FilterCase c = GetParam();
    ASSERT_TRUE(m_logger.Configure(Settings(c.level)));
    EXPECT_EQ(m_logger.IsLogged(c.severity), c.logged);
    m_logger.Log(c.severity, L"probe %d", c.severity);
    EXPECT_EQ(Contains(FlushAndRead(), "probe " + std::to_string(c.severity)), c.logged);
}

// A level lets through severities equal to it or above, so the pairs sit right at the edge: at
// debug, 9999 is dropped and 10000 is logged. The level 25000 shows that a threshold between two
// named levels works too.
INSTANTIATE_TEST_SUITE_P(Boundaries, LoggerFilterTest,
                         ::testing::Values(FilterCase{eLogTrace, -1, false}, FilterCase{eLogTrace, 0, true},
                                           FilterCase{eLogDebug, 9999, false}, FilterCase{eLogDebug, 10000, true},
                                           FilterCase{eLogInfo, 19999, false}, FilterCase{eLogInfo, 20000, true},
                                           FilterCase{eLogInfo, 20001, true}, FilterCase{eLogWarning, 29999, false},
                                           FilterCase{eLogWarning, 30000, true}, FilterCase{eLogError, 39999, false},
                                           FilterCase{eLogError, 40000, true}, FilterCase{eLogFatal, 49999, false},
                                           FilterCase{eLogFatal, 50000, true}, FilterCase{25000, 24999, false},
                                           FilterCase{25000, 25000, true}));

// Without any Configure the threshold is info.
TEST_F(LoggerTest, IsLoggedUsesDefaultLevelBeforeConfigure)
{
    EXPECT_FALSE(m_logger.IsLogged(eLogInfo - 1));
    EXPECT_TRUE(m_logger.IsLogged(eLogInfo));
}

// A severity takes the label of the nearest named level at or below it: 19999 is still "debug",
// 20000 is "info". Values below zero count as "trace", and those above 50000 stay "fatal".
TEST_F(LoggerTest, SeverityIsLabelledByTheLevelBelowIt)
{
    const std::pair<int32_t, const char*> cases[] = {
        {-5, "trace"},    {0, "trace"},     {9999, "trace"},    {10000, "debug"},   {19999, "debug"},
        {20000, "info"},  {29999, "info"},  {30000, "warning"}, {39999, "warning"}, {40000, "error"},
        {49999, "error"}, {50000, "fatal"}, {90000, "fatal"}};
    // The lowest possible level, so that the case with severity -5 is not filtered out.
    ASSERT_TRUE(m_logger.Configure(Settings(INT32_MIN, "%l|%v")));
    for (const auto& [severity, label] : cases)
        m_logger.Log(severity, L"%d", severity);
    const std::vector<std::string> lines = FlushAndRead();
    // Has to stop the test on a mismatch, because the loop below uses the line's index to reach
    // into the cases.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], std::string(cases[i].second) + "|" + std::to_string(cases[i].first));
}

// ---- Message text ----------------------------------------------------------

TEST_F(LoggerTest, LogFormatsAndLogTextDoesNot)
{
    ASSERT_TRUE(m_logger.Configure(Settings(eLogTrace, "%v")));
    // In this format %s takes a wide string and %S a narrow one, and %% prints a single percent
    // sign.
    m_logger.Log(eLogInfo, L"%s and %S, %d%%", L"wide", "narrow", 5);
    // LogText takes its text as data, so the percent signs survive and no arguments are fetched
    // for them.
    m_logger.LogText(eLogInfo, L"100% %s %d as data ü");
    // LogText obeys the level as well: this record is missing from the expected lines.
    m_logger.LogText(eLogTrace - 1, L"below the level");
    EXPECT_EQ(FlushAndRead(), (std::vector<std::string>{"wide and narrow, 5%", "100% %s %d as data ü"}));
}

// ---- Call site -------------------------------------------------------------

TEST_F(LoggerTest, FormTwoCarriesFileLineAndFunction)
{
    // An empty pattern selects the default layout, which the expression below spells out: date and
    // time with milliseconds, level and a number in brackets.
    LoggerSettings settings = Settings(eLogTrace, "");
    ASSERT_TRUE(m_logger.Configure(settings));
    m_logger.Log(eLogInfo, L"plain %d", 1);
    // The call must stay directly below this line; even a comment between them would shift the
    // expected number.
    const int line = __LINE__ + 1; // the line of the call below
    MVX_LOG_AT(&m_logger, eLogInfo, L"located %d", 2);
    const std::string function = __PRETTY_FUNCTION__;
    const std::vector<std::string> lines = FlushAndRead();
    ASSERT_EQ(lines.size(), 2u);

    const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[info\] \[\d+\] )");
    EXPECT_TRUE(std::regex_search(lines[0], stamp)) << lines[0];
    EXPECT_TRUE(std::regex_search(lines[1], stamp)) << lines[1];
    // Only the ends are compared, as the time stamp differs from run to run. A record without a
    // call site ends with its message, with nothing added in parentheses.
    const std::string plainEnd = "plain 1";
    EXPECT_EQ(lines[0].substr(lines[0].size() - plainEnd.size()), plainEnd) << lines[0];
    const std::string locatedEnd = "located 2 (LoggerTest.cpp:" + std::to_string(line) + " " + function + ")";
    // Guards the subtraction below, which would wrap around if the line were shorter than the
    // expected end.
    ASSERT_GE(lines[1].size(), locatedEnd.size());
    EXPECT_EQ(lines[1].substr(lines[1].size() - locatedEnd.size()), locatedEnd);
}

TEST_F(LoggerTest, PatternFlagsShowTheCallSite)
{
    // The file flag shows the name without its directories: "/some/dir/Caller.cpp" comes out as
    // "Caller.cpp".
    ASSERT_TRUE(m_logger.Configure(Settings(eLogTrace, "%s|%#|%!|%v")));
    m_logger.Log(eLogWarning, "/some/dir/Caller.cpp", 77, "void Caller::Run()", L"go");
    EXPECT_EQ(FlushAndRead(), std::vector<std::string>{"Caller.cpp|77|void Caller::Run()|go"});
}

// ---- Concurrency -----------------------------------------------------------

TEST_F(LoggerTest, ConcurrentRecordsArriveWholeAndComplete)
{
    constexpr int kThreads = 8;
    constexpr int kRecords = 10000;
    LoggerSettings settings = Settings(eLogInfo, "");
    // Raises the limit to 1 GiB, so that no rotation moves part of the 80000 records out of the
    // file that is read.
    settings.maxFileBytes = 1ull << 30;
    ASSERT_TRUE(m_logger.Configure(settings));

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < kRecords; ++i)
                m_logger.Log(eLogInfo, L"thread %d record %d of %s", t, i, L"the concurrency test");
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const std::vector<std::string> lines = FlushAndRead();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kRecords));
    // The anchors at both ends reject lines that were cut or run together. The thread number is
    // matched as a single digit, so kThreads can't go above 10.
    const std::regex whole(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[info\] \[\d+\] thread (\d) record (\d+) of the concurrency test$)");
    std::vector<int> nextRecord(kThreads, 0);
    std::size_t broken = 0;
    for (const std::string& line : lines) {
        std::smatch match;
        if (!std::regex_match(line, match, whole)) {
            ++broken;
            continue;
        }
        const int thread = std::stoi(match[1]);
        // Each thread's records arrive in the order it wrote them.
        EXPECT_EQ(std::stoi(match[2]), nextRecord[thread]);
        // Continues from the number just read instead of counting up, so one gap is reported once
        // and not again for each later record.
        nextRecord[thread] = std::stoi(match[2]) + 1;
    }
    EXPECT_EQ(broken, 0u);
    // Each thread must end at 10000, one past its last record number 9999.
    EXPECT_EQ(nextRecord, std::vector<int>(kThreads, kRecords));
}

// ---- Before Configure ------------------------------------------------------

TEST_F(LoggerTest, LastKeptRecordsLandInTheFirstFile)
{
    // Only the last 2000 records are kept before a file exists. Of 2100, numbers 0 to 99 are
    // dropped, so the file starts with "early 100" and ends its kept part with "early 2099".
    for (int i = 0; i < 2100; ++i)
        m_logger.Log(eLogInfo, L"early %d", i);
    // Is dropped when logged, by the default level; the lower level configured afterwards does not
    // bring it back.
    m_logger.Log(eLogDebug, L"below the default level");
    ASSERT_TRUE(m_logger.Configure(Settings(eLogTrace, "%v")));
    m_logger.Log(eLogInfo, L"late");

    const std::vector<std::string> lines = FlushAndRead();
    ASSERT_EQ(lines.size(), 2001u);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(lines[i], "early " + std::to_string(100 + i));
    EXPECT_EQ(lines[2000], "late");
}

// Kept records are filtered a second time, by the level of the new settings: "quiet" passes the
// default level but not warning. The call site is kept with the record, so the pattern can still
// print it.
TEST_F(LoggerTest, KeptRecordsFollowTheNewLevelAndKeepTheirCallSite)
{
    m_logger.Log(eLogInfo, L"quiet");
    // Nothing may be put between this line and the call, since the expected line number is counted
    // from here.
    const int line = __LINE__ + 1; // the line of the call below
    MVX_LOG_AT(&m_logger, eLogWarning, L"loud");
    ASSERT_TRUE(m_logger.Configure(Settings(eLogWarning, "%v|%s:%#")));
    EXPECT_EQ(FlushAndRead(), std::vector<std::string>{"loud|LoggerTest.cpp:" + std::to_string(line)});
}

// ---- Rotation --------------------------------------------------------------

TEST_F(LoggerTest, RotatesAtSizeLimitKeepingMaxFiles)
{
    // A record takes 37 characters and a line end, so at most 26 fit into 1024 bytes. 200 records
    // need at least 8 files, far more than the 3 that are kept.
    constexpr uint64_t kLimit = 1024;
    constexpr int kRecords = 200;
    LoggerSettings settings = Settings(eLogTrace, "%v");
    settings.maxFileBytes = kLimit;
    // The limit includes the file being written: kelvra.log, kelvra.1.log and kelvra.2.log remain,
    // and a kelvra.3.log must not exist.
    settings.maxFiles = 3;
    ASSERT_TRUE(m_logger.Configure(settings));
    for (int i = 0; i < kRecords; ++i)
        m_logger.Log(eLogInfo, L"record %03d padded to make forty bytes", i);
    m_logger.Flush();

    const char* kept[] = {"kelvra.2.log", "kelvra.1.log", "kelvra.log"}; // oldest first
    std::vector<std::string> all;
    for (const char* name : kept) {
        ASSERT_TRUE(QFile::exists(QString::fromStdString(Path(name)))) << name;
        EXPECT_LE(QFile(QString::fromStdString(Path(name))).size(), static_cast<qint64>(kLimit)) << name;
        for (const std::string& line : ReadLines(Path(name)))
            all.push_back(line);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("kelvra.3.log"))));
    // The kept files hold an unbroken tail of the records, ending with the last.
    ASSERT_FALSE(all.empty());
    // Derived from the number of lines found, because how many records the current file holds is
    // not fixed here. With 70 lines, for example, the tail must run from record 130 to 199.
    const int first = kRecords - static_cast<int>(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "record %03d padded to make forty bytes", first + static_cast<int>(i));
        EXPECT_EQ(all[i], expected);
    }
}

// ---- Failure to open and stderr --------------------------------------------

TEST_F(LoggerTest, UnwritablePathFailsAndLoggingGoesOn)
{
    // An ordinary file stands where the path needs a directory, so the log file can't be created,
    // whatever rights the test runs with.
    QFile blocker(QString::fromStdString(Path("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LoggerSettings bad = Settings(eLogTrace, "%v");
    bad.filePath = QString::fromStdString(Path("blocker") + "/sub/kelvra.log").toStdWString();

    EXPECT_FALSE(m_logger.Configure(bad));
    EXPECT_EQ(m_logger.EmergencyFd(), -1);
    EXPECT_TRUE(m_logger.FilePath().empty());
    ::testing::internal::CaptureStderr();
    // An info record would not reach stderr with a working file and no echo; after a failed open
    // it does, so it is not lost from view.
    m_logger.Log(eLogInfo, L"after failure %d", 1);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(stderrText.find("after failure 1"), std::string::npos) << stderrText;

    // The records of the failed period are not lost: the next file gets them.
    const LoggerSettings good = Settings(eLogTrace, "%v");
    ASSERT_TRUE(m_logger.Configure(good));
    EXPECT_EQ(m_logger.FilePath(), good.filePath);
    const std::vector<std::string> lines = FlushAndRead();
    // The logger's own report of the failure is among the kept records, so the next file also
    // tells why the earlier ones are late.
    EXPECT_TRUE(Contains(lines, "Cannot open the log file"));
    EXPECT_TRUE(Contains(lines, "after failure 1"));
}

struct EchoCase {
    bool echoToStderr;
    int32_t severity;
    bool onStderr;
};

class LoggerEchoTest : public LoggerTest, public ::testing::WithParamInterface<EchoCase> {};

// The echo setting affects stderr only; the file has to contain the record in each case.
TEST_P(LoggerEchoTest, StderrGetsWarningsOrEverythingWhenAsked)
{
    LoggerSettings settings = Settings(eLogTrace, "%v");
    settings.echoToStderr = GetParam().echoToStderr;
    // Configured before the capture begins, so that the captured text comes from the one Log call.
    ASSERT_TRUE(m_logger.Configure(settings));
    ::testing::internal::CaptureStderr();
    m_logger.Log(GetParam().severity, L"echo probe");
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(stderrText.find("echo probe") != std::string::npos, GetParam().onStderr) << stderrText;
    EXPECT_TRUE(Contains(FlushAndRead(), "echo probe"));
}

// Without the echo, stderr starts exactly at warning: one below stays silent. With it, even a
// trace record appears.
INSTANTIATE_TEST_SUITE_P(Echo, LoggerEchoTest,
                         ::testing::Values(EchoCase{false, eLogInfo, false}, EchoCase{false, eLogWarning - 1, false},
                                           EchoCase{false, eLogWarning, true}, EchoCase{true, eLogTrace, true}));

// Before Configure, info records are kept without being shown, while warnings also go to stderr at
// once, with their label.
TEST_F(LoggerTest, BeforeConfigureOnlyWarningsReachStderr)
{
    ::testing::internal::CaptureStderr();
    m_logger.Log(eLogInfo, L"quiet early");
    m_logger.Log(eLogWarning, L"loud early");
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(stderrText.find("quiet early"), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find("[warning]"), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find("loud early"), std::string::npos) << stderrText;
}

// ---- Emergency descriptor --------------------------------------------------

#ifndef _WIN32
TEST_F(LoggerTest, EmergencyFdWritesIntoTheOpenLogFile)
{
    EXPECT_EQ(m_logger.EmergencyFd(), -1);
    ASSERT_TRUE(m_logger.Configure(Settings(eLogTrace, "%v")));
    m_logger.Log(eLogInfo, L"before crash");
    // Puts the logged record into the file before the raw write; still buffered, it could land
    // behind the raw line.
    m_logger.Flush();
    const int fd = m_logger.EmergencyFd();
    ASSERT_GE(fd, 0);
    const char raw[] = "raw crash line\n";
    // The length leaves out the terminating zero, which would otherwise end up in the log file.
    ASSERT_EQ(::write(fd, raw, sizeof raw - 1), static_cast<ssize_t>(sizeof raw - 1));
    EXPECT_EQ(FlushAndRead(), (std::vector<std::string>{"before crash", "raw crash line"}));

    // An empty path is a valid setting: Configure succeeds without a file, and the descriptor goes
    // back to -1.
    LoggerSettings stderrOnly = Settings();
    stderrOnly.filePath.clear();
    ASSERT_TRUE(m_logger.Configure(stderrOnly));
    EXPECT_EQ(m_logger.EmergencyFd(), -1);
}
#endif

} // namespace
