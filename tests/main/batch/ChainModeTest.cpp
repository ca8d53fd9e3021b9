#include "FakeEngine.h"

#include <boost/interprocess/managed_shared_memory.hpp>

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QUuid>

#include <BatchCommandLine.h>
#include <ChainConsole.h>
#include <ChainMode.h>

namespace {

using KvlTest::FakeEngine;
using KvlTest::ReadFile;
using KvlTest::WriteFile;

// Steps count from 1, as in the exit codes and console lines, so the list index is step - 1.
struct ArgumentCountCase {
    int step;
    int count;
};

class ChainArgumentsTest : public ::testing::TestWithParam<ArgumentCountCase> {};

TEST_P(ChainArgumentsTest, EveryStepHasItsArgumentsAndNoEmptyOne)
{
    const QList<QStringList> steps = Kvl::EngineChainArguments(QStringLiteral("/data/p"));
    // Asserted, not just expected, because at() below relies on nine entries.
    ASSERT_EQ(steps.size(), 9);
    const QStringList& arguments = steps.at(GetParam().step - 1);
    EXPECT_EQ(arguments.size(), GetParam().count);
    EXPECT_FALSE(arguments.contains(QString()));
}

INSTANTIATE_TEST_SUITE_P(Steps, ChainArgumentsTest,
                         ::testing::Values(ArgumentCountCase{1, 3}, ArgumentCountCase{2, 4}, ArgumentCountCase{3, 6},
                                           ArgumentCountCase{4, 8}, ArgumentCountCase{5, 6}, ArgumentCountCase{6, 6},
                                           ArgumentCountCase{7, 10}, ArgumentCountCase{8, 17},
                                           ArgumentCountCase{9, 8}));

TEST(ChainArgumentsTest, TheProjectFolderGoesInWhole)
{
    const QString folder = QStringLiteral("/data/a*b c");
    const QList<QStringList> steps = Kvl::EngineChainArguments(folder);
    EXPECT_EQ(steps.at(0).front(), folder + "/pose");
    EXPECT_EQ(steps.at(8).at(4), folder + "/pkfile.qvm");
    EXPECT_EQ(steps.at(8).at(6), folder);
}

TEST(ChainWorkingFolderTest, IsNewPrivateAndGoesAway)
{
    FakeEngine engine;
    QString first;
    {
        // Both folders are alive at the same time under one parent, so their paths must differ.
        // Each is removed when its handle goes out of scope, which is why the path is copied out
        // for the check after the block.
        const auto folder = Kvl::CreateChainWorkingFolder(engine.Environment().temporaryFolder);
        const auto second = Kvl::CreateChainWorkingFolder(engine.Environment().temporaryFolder);
        ASSERT_TRUE(folder && second);
        first = folder->path();
        EXPECT_NE(first, second->path());
        // Owner, group and others; the current user's bits repeat the owner's.
        EXPECT_EQ(QFileInfo(first).permissions() & 0x7077,
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    EXPECT_FALSE(QFileInfo::exists(first));
}

// The progress integer in a segment the test makes, as the outside starter does.
class ProgressSegment {
public:
    // A fresh UUID keeps the name unique, since create_only throws if a segment of that name
    // exists. The name is declared before the segment because members are initialised in the order
    // of their declaration and the segment needs it.
    ProgressSegment()
        : m_name(QStringLiteral("kvl-test-") + QUuid::createUuid().toString(QUuid::Id128)),
          m_segment(boost::interprocess::create_only, m_name.toUtf8().constData(), 65536)
    {
        m_value = m_segment.construct<int>("MVX_RECON_PROGRESS")(0);
    }
    // A shared memory segment can outlive the process that made it, so it has to be removed by
    // name.
    ~ProgressSegment() { boost::interprocess::shared_memory_object::remove(m_name.toUtf8().constData()); }

    const QString& Name() const { return m_name; }
    int Value() const { return *m_value; }

private:
    QString m_name;
    boost::interprocess::managed_shared_memory m_segment;
    // Points into the segment and is valid only as long as m_segment is mapped.
    int* m_value = nullptr;
};

class ChainModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine.InstallChain();
        ASSERT_TRUE(QDir().mkpath(Project()));
        // Written for each test, since the first step gets the path of this file as its first
        // argument.
        WriteFile(QDir(Project()).filePath("pose"), "KSTITCH 1\n");
    }

    // Blanks and a non-ASCII letter, as user folders have.
    QString Project() const { return m_engine.Path(QString::fromUtf8("projet été")); }
    QString Result() const { return QDir(Project()).filePath("pkfile.qvm"); }
    QString Log() const { return KvlTest::ReadBatchLog(QDir(Project()).filePath("QuillonRecon_log.txt")); }

    // The extra arguments go by position: the output path first, then the name of the progress
    // segment. To give a segment without an output, pass an empty string first.
    int Run(const QStringList& extra = {})
    {
        return Kvl::RunBatchCommandLine(QStringList{"kelvra", "--quillon", Project()} + extra, m_engine.Environment());
    }

    FakeEngine m_engine;
};

TEST_F(ChainModeTest, RunsEveryStepInAPrivateFolderAndMovesTheResult)
{
    ProgressSegment progress;
    const QString output = m_engine.Path("out/result.qvm");
    QDir().mkpath(QFileInfo(output).path());
    WriteFile(output, "old");

    EXPECT_EQ(Run({output, progress.Name()}), Kvl::eBatchDone);

    EXPECT_EQ(ReadFile(output), "new");
    EXPECT_FALSE(QFileInfo::exists(Result()));
    // Each finished step adds 11, so nine steps end at 99 and not at 100; the failure table below
    // shows 11 after one step, 22 after two and 88 after eight.
    EXPECT_EQ(progress.Value(), 99);
    // Z10B2.exe is the first step and Z10B1.exe the last, so equal folders in their records show
    // that the chain keeps one working folder from start to end.
    const QString workingFolder = m_engine.ReadRecord("Z10B2.exe", "cwd").trimmed();
    EXPECT_TRUE(workingFolder.startsWith(m_engine.Environment().temporaryFolder + "/kelvra-chain-"));
    EXPECT_EQ(m_engine.ReadRecord("Z10B2.exe", "mode").trimmed(), "700");
    EXPECT_EQ(m_engine.ReadRecord("Z10B1.exe", "cwd").trimmed(), workingFolder);
    EXPECT_FALSE(QFileInfo::exists(workingFolder));
    EXPECT_EQ(m_engine.ReadRecord("Z10B2.exe", "args"), QDir(Project()).filePath("pose") + "\n--decimate\n250\n");
    const QString log = Log();
    for (const char* name : {"Z10B2.exe", "Z10A3.exe", "Z10A4.exe", "Z10B3.exe", "Z10B4.exe", "Z10B5.exe", "Z10A8.exe",
                             "Z10A9.exe", "Z10B1.exe"})
        EXPECT_TRUE(log.contains(QStringLiteral("=============%1=============\n").arg(name))) << name;
    EXPECT_TRUE(log.contains("[Z10A9.exe] running"));
}

TEST_F(ChainModeTest, ResultStaysWhenTheOutputIsTheResult)
{
    WriteFile(Result(), "old");
    EXPECT_EQ(Run({Result()}), Kvl::eBatchDone);
    EXPECT_EQ(ReadFile(Result()), "new");
    // Hidden files are listed too, so a leftover temporary copy would show up. The sort goes by
    // character code, which puts the capital Q before the small p.
    QStringList entries = QDir(Project()).entryList(QDir::Files | QDir::Hidden);
    entries.sort();
    EXPECT_EQ(entries, (QStringList{"QuillonRecon_log.txt", "pkfile.qvm", "pose"}));
}

TEST_F(ChainModeTest, RunsWithoutProgressWhenTheSegmentDoesNotExist)
{
    // The empty output leaves the result in the project folder, and a segment that cannot be
    // opened does not count as a failure.
    EXPECT_EQ(Run({QString(), QStringLiteral("kvl-test-no-such-segment")}), Kvl::eBatchDone);
    EXPECT_EQ(ReadFile(Result()), "new");
}

struct FailingStepCase {
    const char* name;
    const char* program;
    const char* body;
    int exitCode;
    int progress;
    const char* logged;
};

class ChainFailureTest : public ChainModeTest, public ::testing::WithParamInterface<FailingStepCase> {};

// A failing step stops the chain with its own code; the log is written, the
// earlier output and an earlier result are kept, and nothing stale passes
// for this run's result.
TEST_P(ChainFailureTest, StopsKeepsThePreviousOutputAndLogs)
{
    const FailingStepCase& failure = GetParam();
    m_engine.Install(QString::fromLatin1(failure.program), QString::fromLatin1(failure.body));
    ProgressSegment progress;
    const QString output = m_engine.Path("result.qvm");
    WriteFile(output, "previous output");
    WriteFile(Result(), "earlier result");

    EXPECT_EQ(Run({output, progress.Name()}), failure.exitCode);

    EXPECT_EQ(ReadFile(output), "previous output");
    EXPECT_EQ(ReadFile(Result()), "earlier result");
    EXPECT_EQ(progress.Value(), failure.progress);
    EXPECT_TRUE(Log().contains(QString::fromLatin1(failure.logged))) << qPrintable(Log());
    EXPECT_TRUE(Log().endsWith("Terminating...\n"));
    EXPECT_TRUE(QDir(m_engine.Environment().temporaryFolder).isEmpty());
}

// The exit code is the base plus the number of the step, and the progress counts finished steps,
// so a failure in step 3 gives base + 3 and 22. A step killed by a signal is logged as crashed,
// without an exit code. If the last step ends with 0 but writes nothing, the progress reaches 99,
// yet the run fails: the earlier pkfile.qvm must not be taken for a new one. The half-written file
// of the fourth row must likewise give way to the earlier result.
INSTANTIATE_TEST_SUITE_P(
    Steps, ChainFailureTest,
    ::testing::Values(FailingStepCase{"SecondStepFails", "Z10A3.exe", "exit 1", Kvl::eBatchStepFailedBase + 2, 11,
                                      "Z10A3.exe failed with exit code 1."},
                      FailingStepCase{"ThirdStepFails", "Z10A4.exe", "echo no points; exit 3",
                                      Kvl::eBatchStepFailedBase + 3, 22,
                                      "no points\n\nZ10A4.exe failed with exit code 3."},
                      FailingStepCase{"FirstStepCrashes", "Z10B2.exe", "kill -SEGV $$", Kvl::eBatchStepFailedBase + 1,
                                      0, "Z10B2.exe crashed."},
                      FailingStepCase{"LastStepHalfWritesAndFails", "Z10B1.exe", "printf half > \"$5\"; exit 4",
                                      Kvl::eBatchStepFailedBase + 9, 88, "Z10B1.exe failed with exit code 4."},
                      FailingStepCase{"LastStepWritesNothing", "Z10B1.exe", "exit 0", Kvl::eBatchNoResult, 99,
                                      "The last step left no result"}),
    [](const ::testing::TestParamInfo<FailingStepCase>& info) { return std::string(info.param.name); });

TEST_F(ChainModeTest, LaterStepsDoNotRunAfterAFailure)
{
    m_engine.Install("Z10A4.exe", "exit 3");
    EXPECT_EQ(Run(), Kvl::eBatchStepFailedBase + 3);
    EXPECT_TRUE(m_engine.Ran("Z10A4.exe"));
    EXPECT_FALSE(m_engine.Ran("Z10B3.exe"));
    // No earlier result was written in this test and the last step did not run, so there is
    // nothing to find.
    EXPECT_FALSE(QFileInfo::exists(Result()));
}

TEST_F(ChainModeTest, OutputThatCannotBePlacedKeepsTheResult)
{
    // The missing folder is not created for the caller. All nine steps succeeded by then, so the
    // new result stays in the project folder and the work is not lost.
    const QString output = m_engine.Path("no such folder/result.qvm");
    EXPECT_EQ(Run({output}), Kvl::eBatchOutputNotPlaced);
    EXPECT_EQ(ReadFile(Result()), "new");
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_TRUE(Log().contains("cannot be copied beside " + output)) << qPrintable(Log());
}

TEST_F(ChainModeTest, SilentStepStillHasItsHeaderAndCommandLine)
{
    EXPECT_EQ(Run(), Kvl::eBatchDone);
    // Pins the form of a log entry: the header, the full program path, the arguments with a blank
    // after each, the last included, and then what the step printed.
    EXPECT_TRUE(Log().contains("=============Z10A3.exe=============\n" + m_engine.Path("bin/Reconstruction/Z10A3.exe")
                               + " --cams pkfile.cams --points pkfile.ply \n[Z10A3.exe] running\n"))
        << qPrintable(Log());
}

TEST_F(ChainModeTest, WithoutProjectFolderNothingIsMade)
{
    // The missing argument is noticed before a working folder is made or a step is started.
    EXPECT_EQ(Kvl::RunBatchCommandLine({"kelvra", "--quillon"}, m_engine.Environment()), Kvl::eBatchNoProjectFolder);
    EXPECT_TRUE(QDir(m_engine.Environment().temporaryFolder).isEmpty());
    EXPECT_FALSE(m_engine.Ran("Z10B2.exe"));
}

TEST_F(ChainModeTest, MissingProgramIsLoggedAndNothingRuns)
{
    QFile::remove(m_engine.Path("bin/Reconstruction/Z10B4.exe"));
    EXPECT_EQ(Run(), Kvl::eBatchProgramsMissing);
    EXPECT_EQ(Log(), m_engine.Path("bin/Reconstruction/Z10B4.exe")
                         + " is missing!\nSome binaries are missing. Terminating...\n");
    EXPECT_FALSE(m_engine.Ran("Z10B2.exe"));
}

// The chain's steps print their progress on the console: every step's start
// and end, and the percents a step prints in between when they rise.
TEST_F(ChainModeTest, PrintsEveryStepsProgressOnTheConsole)
{
    // The wait is needed because a percent is passed on at most once a second, counted from the 0%
    // line at the start of the step. Without it the 60% would come too early and be held back. The
    // second echo is ordinary output and must not become a console line.
    m_engine.Install("Z10A4.exe", "sleep 1.2; echo '[Z10A4.exe] progress 60%'; echo 'pair 1 2: 3 voxels'");
    QStringList lines;
    m_engine.Environment().console = [&lines](const QString& line) { lines << line; };
    EXPECT_EQ(Run(), Kvl::eBatchDone);

    EXPECT_EQ(lines.first(), "step 1/9 pose decimation: 0%");
    EXPECT_EQ(lines.last(), "step 9/9 package writing: 100%");
    EXPECT_TRUE(lines.contains("step 3/9 pair selection: 60%")) << qPrintable(lines.join('\n'));
    for (int step = 1; step <= 9; ++step) {
        const QString prefix = QStringLiteral("step %1/9 ").arg(step);
        const QStringList own = lines.filter(QRegularExpression("^" + QRegularExpression::escape(prefix)));
        // At least two lines, because the start and the end are printed even for a step that
        // reports no percent itself.
        ASSERT_GE(own.size(), 2) << step;
        EXPECT_TRUE(own.first().endsWith(": 0%")) << qPrintable(own.first());
        EXPECT_TRUE(own.last().endsWith(": 100%")) << qPrintable(own.last());
    }
}

TEST_F(ChainModeTest, AFailedStepPrintsNoEnd)
{
    m_engine.Install("Z10A4.exe", "exit 3");
    QStringList lines;
    m_engine.Environment().console = [&lines](const QString& line) { lines << line; };
    EXPECT_EQ(Run(), Kvl::eBatchStepFailedBase + 3);
    // The last line is still the 0% of step 3, so neither its end nor a later step was printed.
    EXPECT_EQ(lines.last(), "step 3/9 pair selection: 0%");
}

// ConsoleClock takes no arguments, so the time it returns is kept here. It is shared by the
// console tests, and each sets it to 0 before it makes its console.
int64_t g_consoleNowMs = 0;

int64_t ConsoleClock()
{
    return g_consoleNowMs;
}

struct ConsoleOutputCase {
    int64_t atMs;
    const char* output;
    const char* printed; // empty: nothing
};

// Lines split anywhere, other lines between, falling and repeated percents,
// and more than one line a second.
TEST(ChainConsoleTest, PassesOnRisingPercentsOncePerSecondAtMost)
{
    // The rows are one timeline and depend on those before them. 20% is printed at 1001, so at
    // 2100 and 2200 more than a second has passed and 15% and 20% are refused because they do not
    // rise. At 2300 1299 ms have passed and 45% goes out; at 2400 only 100 ms have. From 3500 on
    // the second is over again, so those rows test the content of the line alone.
    const ConsoleOutputCase cases[] = {
        {500, "[Z10A4.exe] progress 10%\n", ""},     // a second has not passed since the start
        {1000, "[Z10A4.exe] prog", ""},              // half a line
        {1001, "ress 20%\nsomething else\n", "20%"}, // the rest of it
        {2100, "[Z10A4.exe] progress 15%\n", ""},    // falls
        {2200, "[Z10A4.exe] progress 20%\n", ""},    // repeats
        {2300, "[Z10A4.exe] progress 45%\n", "45%"}, // rises after a second
        {2400, "[Z10A4.exe] progress 50%\n", ""},    // too soon
        {3500, "x [Z10A4.exe] progress 90%\n", ""},  // not a progress line
        {3600, "[Z10A4.exe] progress 100%\n", ""},   // the end is the chain's to say
        {3700, "[Z10A4.exe] progress 200%\n", ""},   // no percent
    };
    QStringList lines;
    g_consoleNowMs = 0;
    Kvl::ChainConsole console([&lines](const QString& line) { lines << line; }, 1000, &ConsoleClock);
    console.StepBegan(3, 9, "pair selection");
    ASSERT_EQ(lines, QStringList{"step 3/9 pair selection: 0%"});
    for (const ConsoleOutputCase& c : cases) {
        // The clock has to be moved before the output is handed over, since the console compares
        // the time at that moment.
        g_consoleNowMs = c.atMs;
        const int before = lines.size();
        console.StepOutput(c.output);
        if (*c.printed == 0) {
            EXPECT_EQ(lines.size(), before) << c.atMs << ": " << qPrintable(lines.last());
        } else {
            ASSERT_EQ(lines.size(), before + 1) << c.atMs;
            EXPECT_EQ(lines.last(), QStringLiteral("step 3/9 pair selection: ") + c.printed);
        }
    }
    console.StepEnded();
    EXPECT_EQ(lines.last(), "step 3/9 pair selection: 100%");
}

TEST(ChainConsoleTest, AnEndlessLineIsDroppedNotKept)
{
    QStringList lines;
    g_consoleNowMs = 0;
    Kvl::ChainConsole console([&lines](const QString& line) { lines << line; }, 0, &ConsoleClock);
    console.StepBegan(1, 9, "pose decimation");
    // One mebibyte without a newline. If it were kept, the progress text after it would continue
    // the same line and be refused, as "x [Z10A4.exe] progress 90%" is above. The interval of 0
    // lets the 30% through although the clock stands still.
    console.StepOutput(QByteArray(1 << 20, 'x'));
    console.StepOutput("[Z10B2.exe] progress 30%\n");
    EXPECT_EQ(lines.last(), "step 1/9 pose decimation: 30%");
}

} // namespace
