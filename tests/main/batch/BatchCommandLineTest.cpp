#include "FakeEngine.h"

#include <app_create/reconstruction/EngineCommandLines.h>
#include <app_create/reconstruction/LocalReconstruct.h>

#include <gtest/gtest.h>

#include <BatchCommandLine.h>

namespace {

using KvlTest::FakeEngine;

struct DispatchCase {
    const char* name;
    QStringList arguments;
    int exitCode;
};

class BatchDispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(BatchDispatchTest, SelectsTheModeAndItsExitCode)
{
    FakeEngine engine;
    QStringList arguments{QStringLiteral("kelvra")};
    arguments += GetParam().arguments;
    EXPECT_EQ(Kvl::RunBatchCommandLine(arguments, engine.Environment()), GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, BatchDispatchTest,
    ::testing::Values(DispatchCase{"Nothing", {}, Kvl::eBatchNoRequest},
                      DispatchCase{"MeshFile", {"bunny.ply"}, Kvl::eBatchNoRequest},
                      DispatchCase{"ChainOptionInOtherCase", {"--QUILLON", "/tmp/p"}, Kvl::eBatchNoRequest},
                      DispatchCase{"CmdlineOptionInOtherCase", {"--CmdLine"}, Kvl::eBatchNoRequest},
                      // A file handed to the program is opened, never run, whatever its name.
                      DispatchCase{"BatchFileIsNotRun", {"x.BaT"}, Kvl::eBatchNoRequest},
                      DispatchCase{"BatchFileInAFolderIsNotRun", {"/home/u/jobs/run.bat"}, Kvl::eBatchNoRequest},
                      DispatchCase{"TextFileNamedBat", {"a.bat.txt"}, Kvl::eBatchNoRequest},
                      DispatchCase{"BatchOptionInOtherCase", {"--BATCH", "x.bat"}, Kvl::eBatchNoRequest},
                      DispatchCase{"BatchOptionWithoutScript", {"--batch"}, Kvl::eBatchUsage},
                      DispatchCase{"BatchOptionWithEmptyScript", {"--batch", ""}, Kvl::eBatchUsage},
                      DispatchCase{"BatchOptionWithTwoScripts", {"--batch", "a.bat", "b.bat"}, Kvl::eBatchUsage},
                      DispatchCase{"CmdlineAlone", {"--cmdline"}, Kvl::eBatchDone},
                      DispatchCase{
                          "CmdlineOtherProgram", {"--cmdline", "/bin/sh", "-c", "exit 0"}, Kvl::eBatchProgramRefused},
                      DispatchCase{"ChainWithoutProject", {"--quillon"}, Kvl::eBatchNoProjectFolder},
                      DispatchCase{"ChainWithEmptyProject", {"--quillon", ""}, Kvl::eBatchNoProjectFolder}),
    [](const ::testing::TestParamInfo<DispatchCase>& info) { return std::string(info.param.name); });

TEST(BatchArgumentsTest, DecodesPathsAsUtf8)
{
    char program[] = "kelvra";
    char option[] = "--quillon";
    char folder[] = "/tmp/caf\xc3\xa9 \xe2\x82\xac";
    char* argv[] = {program, option, folder, nullptr};
    const QStringList arguments = Kvl::BatchArgumentsFromArgv(3, argv);
    ASSERT_EQ(arguments.size(), 3);
    EXPECT_EQ(arguments.at(2), QString::fromUtf8("/tmp/café €"));
}

struct SingleProgramCase {
    const char* name;
    QStringList arguments;
    QString body;
    int exitCode;
};

class SingleProgramTest : public ::testing::TestWithParam<SingleProgramCase> {};

// The engine program gets its arguments exactly as given, and its exit code
// is the batch job's.
TEST_P(SingleProgramTest, RunsTheEngineProgramUnchanged)
{
    FakeEngine engine;
    const QString program = engine.Install(QStringLiteral("Z10A5.exe"), GetParam().body);
    const QStringList arguments =
        QStringList{QStringLiteral("kelvra"), QStringLiteral("--cmdline"), program} + GetParam().arguments;
    EXPECT_EQ(Kvl::RunBatchCommandLine(arguments, engine.Environment()), GetParam().exitCode);
    const QString expected =
        GetParam().arguments.isEmpty() ? QString() : GetParam().arguments.join(QLatin1Char('\n')) + '\n';
    EXPECT_EQ(engine.ReadRecord(QStringLiteral("Z10A5.exe"), "args"), expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, SingleProgramTest,
                         ::testing::Values(SingleProgramCase{"Succeeds", {"-i", "in.ply"}, "exit 0", 0},
                                           SingleProgramCase{"FailsWithItsCode", {"--in", "missing.ply"}, "exit 3", 3},
                                           SingleProgramCase{"BlanksKept", {"two  words", " padded "}, "exit 0", 0},
                                           SingleProgramCase{"Crashes", {}, "kill -SEGV $$", Kvl::eBatchProgramNotRun}),
                         [](const ::testing::TestParamInfo<SingleProgramCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SingleProgramLimitTest, ProgramRunningTooLongIsStopped)
{
    FakeEngine engine;
    engine.Environment().programTimeLimitMs = 300;
    const QString program = engine.Install(QStringLiteral("Z10A1.exe"), QStringLiteral("exec sleep 30"));
    EXPECT_EQ(Kvl::RunBatchCommandLine({"kelvra", "--cmdline", program}, engine.Environment()),
              Kvl::eBatchProgramNotRun);
}

TEST(SingleProgramTest, ProgramOutsideTheEngineIsRefused)
{
    FakeEngine engine;
    // Same file name, other folder.
    QDir(engine.Path(QString())).mkpath(QStringLiteral("elsewhere"));
    const QString stranger = engine.Path("elsewhere/Z10A5.exe");
    ASSERT_TRUE(QFile::copy(engine.Install(QStringLiteral("Z10A5.exe")), stranger));
    EXPECT_EQ(Kvl::RunBatchCommandLine({"kelvra", "--cmdline", stranger}, engine.Environment()),
              Kvl::eBatchProgramRefused);
    EXPECT_FALSE(engine.Ran(QStringLiteral("Z10A5.exe")));
}

// The bytes on disk are exactly the encoder's: UTF-8 text and marker, no line
// end translation, so the log decodes to the text as it was.
TEST(BatchLogTest, IsWrittenEncodedByteForByte)
{
    QTemporaryDir folder;
    const QString text = QString::fromUtf8("Projet \xc3\xa9t\xc3\xa9 \xe2\x82\xac\nline\r\nend\n");
    ASSERT_TRUE(Kvl::WriteBatchLog(folder.path(), "QuillonRecon", text));
    const QString path = folder.filePath("QuillonRecon_log.txt");
    const QByteArray bytes = KvlTest::ReadFile(path);
    EXPECT_EQ(bytes, Kvl::EncodeBatchLog(text));
    EXPECT_EQ(bytes.size(), text.toUtf8().size() + int(qstrlen(Validater::chaos_string())));
    EXPECT_NE(bytes, text.toUtf8() + Validater::chaos_string());
    EXPECT_TRUE(Validater::isEncodedLog(bytes.constData(), static_cast<unsigned long long>(bytes.size())));
    EXPECT_EQ(KvlTest::ReadBatchLog(path), text);
}

TEST(BatchLogTest, MissingFolderWritesNothing)
{
    QTemporaryDir folder;
    EXPECT_FALSE(Kvl::WriteBatchLog(folder.filePath("gone"), "BatchProcess", "text"));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(EngineChainProgramsTest, ReportsTheMissingInChainOrder)
{
    FakeEngine engine;
    engine.InstallChain();
    QString report;
    EXPECT_TRUE(Kvl::CheckEngineChainPrograms(engine.Environment().programFolder, report));
    EXPECT_TRUE(report.isEmpty());

    QFile::remove(engine.Path("bin/Z10B1.exe"));
    QFile::setPermissions(engine.Path("bin/Reconstruction/Z10A4.exe"), QFileDevice::ReadOwner);
    EXPECT_FALSE(Kvl::CheckEngineChainPrograms(engine.Environment().programFolder, report));
    EXPECT_EQ(report, engine.Path("bin/Reconstruction/Z10A4.exe") + " is missing!\n" + engine.Path("bin/Z10B1.exe")
                          + " is missing!\n");
}

TEST(EngineChainProgramsTest, WithoutTheReconstructionFolderLooksBesideTheProgram)
{
    FakeEngine engine;
    QDir(engine.Path("bin/Reconstruction")).removeRecursively();
    const QList<QFileInfo> programs = Kvl::EngineChainPrograms(engine.Environment().programFolder);
    ASSERT_EQ(programs.size(), 9);
    for (const QFileInfo& program : programs)
        EXPECT_EQ(program.absolutePath(), engine.Path("bin"));
}

} // namespace

namespace {

// The program's own batch environment asks the local reconstruction whether
// the engine is there, where the reconstruction itself looks for it.
TEST(BatchEnvironmentTest, ThisProgramAsksTheEnginesPresenceWhereTheReconstructionLooks)
{
    const Kvl::BatchEnvironment environment = Kvl::BatchEnvironment::ForThisProgram();
    EXPECT_EQ(environment.programFolder, Kvl::AppCreate::ProgramFolder());
    ASSERT_TRUE(environment.reconstructionAvailable);
    EXPECT_EQ(environment.reconstructionAvailable(), Kvl::AppCreate::LocalReconstruct::IsAvailable(false, nullptr));
}

} // namespace
