#include "FakeEngine.h"

#include <gtest/gtest.h>

#include <BatchCommandLine.h>
#include <BatchScript.h>

namespace {

using KvlTest::FakeEngine;
using KvlTest::ReadBatchLog;
using KvlTest::ReadFile;
using KvlTest::WriteFile;

// The index is what ScriptProgramTarget takes to find the program to run; -1 means the word names
// no script program.
struct IdentifyCase {
    const char* word;
    int index;
};

class IdentifyScriptProgramTest : public ::testing::TestWithParam<IdentifyCase> {};

TEST_P(IdentifyScriptProgramTest, FindsTheScriptNameInAnyCaseAndFolder)
{
    EXPECT_EQ(Kvl::IdentifyScriptProgram(QString::fromUtf8(GetParam().word)), GetParam().index);
}

// Letter case is ignored, and a folder in front is cut off with either kind of slash. What remains
// must match whole, so "Quarnel" and "Quarnel.exe.bak" both give -1. Z10A1.exe is the target
// behind index 0 and not itself a script name, so it gives -1 too.
INSTANTIATE_TEST_SUITE_P(Words, IdentifyScriptProgramTest,
                         ::testing::Values(IdentifyCase{"Quarnel.exe", 0}, IdentifyCase{"qUARNEL.EXE", 0},
                                           IdentifyCase{"Ovrak.exe", 1}, IdentifyCase{"Tessovar.exe", 8},
                                           IdentifyCase{"Texoria.exe", 9},
                                           IdentifyCase{"C:\\tools\\engine\\Fendrix.exe", 2},
                                           IdentifyCase{"/opt/engine/Duvvo.exe", 3}, IdentifyCase{"Quarnel", -1},
                                           IdentifyCase{"Quarnel.exe.bak", -1}, IdentifyCase{"echo", -1},
                                           IdentifyCase{"Z10A1.exe", -1}, IdentifyCase{"", -1}));

struct QuoteCase {
    const char* path;
    const char* quoted;
};

class QuoteScriptPathTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteScriptPathTest, KeepsThePathOneWord)
{
    EXPECT_EQ(Kvl::QuoteScriptPath(QString::fromUtf8(GetParam().path)), QString::fromUtf8(GetParam().quoted));
}

// A percent sign is doubled because a batch file would otherwise read it as the start of a
// variable: /data/50%/kelvra becomes "/data/50%%/kelvra". An ampersand needs no escape inside the
// quotes. A path with a double quote, a newline or a backslash is refused, as is an empty one, and
// the result is then an empty string.
INSTANTIATE_TEST_SUITE_P(
    Paths, QuoteScriptPathTest,
    ::testing::Values(QuoteCase{"/opt/kelvra/kelvra", "\"/opt/kelvra/kelvra\""},
                      QuoteCase{"/home/Jo Ann/My Programs/kelvra", "\"/home/Jo Ann/My Programs/kelvra\""},
                      QuoteCase{"/data/50%/kelvra", "\"/data/50%%/kelvra\""},
                      QuoteCase{"/data/a&b/kelvra", "\"/data/a&b/kelvra\""}, QuoteCase{"/data/\"x\"/kelvra", ""},
                      QuoteCase{"/data/a\nb", ""}, QuoteCase{"/data/a\\b/kelvra", ""}, QuoteCase{"", ""}));

class TranslateScriptTest : public ::testing::Test {
protected:
    // The blank in the folder name makes the quotes around both paths of a block matter.
    TranslateScriptTest() : m_engine(QStringLiteral("Program Files/Kelvra"))
    {
        m_engine.Environment().programFile = m_engine.Path("Program Files/Kelvra/kelvra");
    }

    // The block for engine program index with rest after the call.
    QString Block(int index, const QString& name, const QString& rest) const
    {
        // The text is put together by hand, so it pins the exact form of a block. The program path
        // goes in as it is, without the doubling that QuoteScriptPath does, so the folders of this
        // fixture must not hold a percent sign.
        const QString target = Kvl::ScriptProgramTarget(index, m_engine.Environment().programFolder);
        // With an empty rest the blank in front of it stays at the end of the echo line and of the
        // call. The errorlevel line is true for codes of 1 and above and ends the script with the
        // code of the failed call, so the commands after it do not run.
        return "@echo Executing " + name + " " + rest + "\n@echo off\n\"" + m_engine.Environment().programFile
               + "\" --cmdline \"" + target + "\" " + rest + "\nif errorlevel 1 exit /b %ERRORLEVEL%\n@echo on\n";
    }

    FakeEngine m_engine;
};

TEST_F(TranslateScriptTest, TargetsAreTheEngineProgramsBehindTheNames)
{
    // These indexes are the ends of the range. 0 and 8 lead into the Reconstruction folder, while
    // 9 leads to a program directly in the program folder. 10 and -1 lie just outside and give an
    // empty path, so a failed name lookup cannot yield a target.
    EXPECT_EQ(Kvl::ScriptProgramTarget(0, m_engine.Environment().programFolder),
              m_engine.Path("Program Files/Kelvra/Reconstruction/Z10A1.exe"));
    EXPECT_EQ(Kvl::ScriptProgramTarget(8, m_engine.Environment().programFolder),
              m_engine.Path("Program Files/Kelvra/Reconstruction/Z10A9.exe"));
    EXPECT_EQ(Kvl::ScriptProgramTarget(9, m_engine.Environment().programFolder),
              m_engine.Path("Program Files/Kelvra/Z10B1.exe"));
    EXPECT_TRUE(Kvl::ScriptProgramTarget(10, m_engine.Environment().programFolder).isEmpty());
    EXPECT_TRUE(Kvl::ScriptProgramTarget(-1, m_engine.Environment().programFolder).isEmpty());
}

struct TranslateCase {
    const char* name;
    const char* script;
    // The translation, with {N} standing for the block of script name N
    // (index, name and rest as below).
    const char* translated;
    // Negative for a script without engine calls; the block, and with it the expected log, is then
    // empty.
    int index;
    const char* scriptName;
    const char* rest;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from TranslateScriptTest.
class TranslateScriptTableTest : public TranslateScriptTest, public ::testing::WithParamInterface<TranslateCase> {};

TEST_P(TranslateScriptTableTest, ReplacesEngineCallsAndKeepsTheRest)
{
    const TranslateCase& c = GetParam();
    QString log;
    const QString translated = Kvl::TranslateBatchScript(QString::fromUtf8(c.script), m_engine.Environment(), log);
    const QString block =
        c.index < 0 ? QString() : Block(c.index, QString::fromUtf8(c.scriptName), QString::fromUtf8(c.rest));
    // The block holds paths that are known only at run time, so the table carries a placeholder
    // that is filled in here. Rows with index -1 have no placeholder and are compared as written.
    QString expected = QString::fromUtf8(c.translated);
    expected.replace("{N}", block);
    EXPECT_EQ(translated, expected);
    // The log holds the blocks alone.
    EXPECT_EQ(log, block);
}

// The block ends its own last line, so the newline after {N} is an empty line. Blank lines vanish
// before an engine call but stay before other lines. A kept line loses its carriage return, and
// blanks inside the arguments stay, as in "a  b.ply". The lambda makes test names from the first
// field, so these must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, TranslateScriptTableTest,
    ::testing::Values(
        TranslateCase{"Call", "Quarnel.exe --ifile images.txt\n", "{N}\n", 0, "Quarnel.exe", "--ifile images.txt"},
        TranslateCase{"AnyCaseAndFolder", "C:\\engine\\qUARNEL.exe -x 1\r\n", "{N}\n", 0, "Quarnel.exe", "-x 1"},
        TranslateCase{"LeadingAndTrailingBlanks", " \t Texoria.exe  --in \"a  b.ply\" \t\n", "{N}\n", 9, "Texoria.exe",
                      "--in \"a  b.ply\""},
        TranslateCase{"NothingAfterTheName", "Tessovar.exe", "{N}\n", 8, "Tessovar.exe", ""},
        TranslateCase{"BlankLinesBeforeACallGo", "\n  \n\tOvrak.exe x\n", "{N}\n", 1, "Ovrak.exe", "x"},
        TranslateCase{"NameWithoutExeIsKept", "  Quarnel --in x\n", "  Quarnel --in x\n", -1, "", ""},
        TranslateCase{"NameLaterInTheLineIsKept", "echo Quarnel.exe\n", "echo Quarnel.exe\n", -1, "", ""},
        TranslateCase{"OtherLinesAndTheirBlankLinesAreKept", "@echo off\n\n  \n\tset A=1\r\n",
                      "@echo off\n\n  \n\tset A=1\n", -1, "", ""},
        TranslateCase{"LongLineIsNotCut",
                      "Duvvo.exe --in x.ply --list "
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                      "{N}\n", 3, "Duvvo.exe",
                      "--in x.ply --list "
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"
                      "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}),
    [](const ::testing::TestParamInfo<TranslateCase>& info) { return std::string(info.param.name); });

TEST_F(TranslateScriptTest, EveryBlockIsFollowedByAnEmptyLine)
{
    QString log;
    const QString translated =
        Kvl::TranslateBatchScript("Quarnel.exe a\necho between\nOvrak.exe b\n", m_engine.Environment(), log);
    // The script has an empty line after each block and the echo line in its place, while the log
    // joins the two blocks directly.
    EXPECT_EQ(translated, Block(0, "Quarnel.exe", "a") + "\necho between\n" + Block(1, "Ovrak.exe", "b") + "\n");
    EXPECT_EQ(log, Block(0, "Quarnel.exe", "a") + Block(1, "Ovrak.exe", "b"));
}

TEST(ReadBatchScriptTest, ReadsUtf8AndFallsBackToLatin1)
{
    QTemporaryDir folder;
    QString text;
    QString problem;
    // The bytes EF BB BF are the UTF-8 byte order mark. It must not reach the text, or the first
    // word would no longer match a script name.
    WriteFile(folder.filePath("utf8.bat"), "\xef\xbb\xbfQuarnel.exe caf\xc3\xa9\n");
    ASSERT_TRUE(Kvl::ReadBatchScript(folder.filePath("utf8.bat"), text, problem));
    EXPECT_EQ(text, QString::fromUtf8("Quarnel.exe caf\xc3\xa9\n"));
    // E9 followed by a newline is not valid UTF-8, so the file is read as Latin-1, where E9 is the
    // letter that C3 A9 encodes in UTF-8. Both files therefore give the same text.
    WriteFile(folder.filePath("latin1.bat"), "Quarnel.exe caf\xe9\n");
    ASSERT_TRUE(Kvl::ReadBatchScript(folder.filePath("latin1.bat"), text, problem));
    EXPECT_EQ(text, QString::fromUtf8("Quarnel.exe caf\xc3\xa9\n"));
    EXPECT_FALSE(Kvl::ReadBatchScript(folder.filePath("missing.bat"), text, problem));
    EXPECT_FALSE(problem.isEmpty());
}

// Script runs with a stand-in interpreter that keeps what it was given.
class BatchScriptRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine.InstallChain();
        m_engine.Environment().interpreter = m_engine.Path("interpreter/cmd.exe");
        FakeEngine::InstallScript(
            m_engine.Environment().interpreter,
            QStringLiteral("printf '%s\\n' \"$@\" > '%1'\ncat \"$2\" > '%2'\nexit ${EXIT_CODE:-0}")
                .arg(m_engine.Path("records/interpreter.args"), m_engine.Path("records/interpreter.script")));
        // The log is written beside the script, so this folder must exist even for a test that
        // writes no script.
        QDir().mkpath(m_engine.Path("scripts"));
    }

    QString Script() const { return m_engine.Path("scripts/job.bat"); }
    QString Log() const { return ReadBatchLog(m_engine.Path("scripts/BatchProcess_log.txt")); }
    int Run() { return Kvl::RunBatchCommandLine({"kelvra", "--batch", Script()}, m_engine.Environment()); }

    FakeEngine m_engine;
};

TEST_F(BatchScriptRunTest, RunsTheTranslationInAPrivateFolderAndLogsTheBlocks)
{
    WriteFile(Script(), "Quarnel.exe --ifile images.txt\necho done\n");
    EXPECT_EQ(Run(), Kvl::eBatchDone);
    // The record ends with a newline, which would give an empty third part if empty parts were
    // kept. The size is asserted first because at() must not be called with an index out of range.
    const QStringList given = m_engine.ReadRecord("interpreter", "args").split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(given.size(), 2);
    EXPECT_EQ(given.at(0), "/C");
    EXPECT_TRUE(given.at(1).startsWith(m_engine.Environment().temporaryFolder + "/kelvra-batch-"));
    EXPECT_TRUE(given.at(1).endsWith("/CustomBatchScript.bat"));
    // The translation is gone with its folder.
    EXPECT_FALSE(QFileInfo::exists(given.at(1)));
    EXPECT_TRUE(QDir(m_engine.Environment().temporaryFolder).isEmpty());
    QString blocks;
    const QString translated =
        Kvl::TranslateBatchScript("Quarnel.exe --ifile images.txt\necho done\n", m_engine.Environment(), blocks);
    EXPECT_EQ(m_engine.ReadRecord("interpreter", "script"), translated);
    EXPECT_EQ(Log(), blocks);
}

TEST_F(BatchScriptRunTest, FailingScriptEndsWithItsOwnCode)
{
    WriteFile(Script(), "exit /b 3\n");
    qputenv("EXIT_CODE", "3");
    const int exitCode = Run();
    qunsetenv("EXIT_CODE");
    EXPECT_EQ(exitCode, Kvl::eBatchScriptFailed);
    EXPECT_TRUE(Log().endsWith("The script ended with exit code 3.\n")) << qPrintable(Log());
}

TEST_F(BatchScriptRunTest, MissingProgramRunsNothing)
{
    WriteFile(Script(), "Quarnel.exe\n");
    // The script calls Quarnel.exe, which stands for Z10A1.exe, yet a different missing program is
    // enough to stop the run. The absent args record shows that the interpreter was not started.
    QFile::remove(m_engine.Path("bin/Reconstruction/Z10A8.exe"));
    EXPECT_EQ(Run(), Kvl::eBatchProgramsMissing);
    EXPECT_EQ(Log(), m_engine.Path("bin/Reconstruction/Z10A8.exe")
                         + " is missing!\nSome binaries are missing. Terminating...\n");
    EXPECT_FALSE(QFileInfo::exists(m_engine.Record("interpreter", "args")));
}

TEST_F(BatchScriptRunTest, MachineThatCannotReconstructRunsNothing)
{
    WriteFile(Script(), "Quarnel.exe\n");
    // No program file is missing here, so the log has the closing line without an "is missing!"
    // line, though the exit code is the same as for a missing file.
    m_engine.Environment().reconstructionAvailable = [] { return false; };
    EXPECT_EQ(Run(), Kvl::eBatchProgramsMissing);
    EXPECT_EQ(Log(), "Some binaries are missing. Terminating...\n");
    EXPECT_FALSE(QFileInfo::exists(m_engine.Record("interpreter", "args")));
}

TEST_F(BatchScriptRunTest, UnreadableScriptIsNotRun)
{
    // No test step wrote the script file, so the run ends at reading it.
    EXPECT_EQ(Run(), Kvl::eBatchScriptUnreadable);
    EXPECT_TRUE(Log().startsWith("The script " + Script() + " cannot be read")) << qPrintable(Log());
    EXPECT_FALSE(QFileInfo::exists(m_engine.Record("interpreter", "args")));
}

TEST_F(BatchScriptRunTest, InterpreterThatCannotStart)
{
    WriteFile(Script(), "Ovrak.exe x\n");
    // The blocks are logged although nothing ran them, and the message says cmd.exe whatever path
    // was set.
    m_engine.Environment().interpreter = m_engine.Path("no such interpreter");
    EXPECT_EQ(Run(), Kvl::eBatchInterpreterNotRun);
    QString blocks;
    (void)Kvl::TranslateBatchScript("Ovrak.exe x\n", m_engine.Environment(), blocks);
    EXPECT_EQ(Log(), blocks + "Failed to run cmd.exe\n");
    EXPECT_TRUE(QDir(m_engine.Environment().temporaryFolder).isEmpty());
}

TEST_F(BatchScriptRunTest, ProgramPathThatCannotBeQuotedIsRefused)
{
    WriteFile(Script(), "Ovrak.exe x\n");
    // QuoteScriptPath refuses a path with a double quote, so no valid call line can be written and
    // the run ends before the interpreter.
    m_engine.Environment().programFile = m_engine.Path("bin/ke\"lvra");
    EXPECT_EQ(Run(), Kvl::eBatchScriptNotWritten);
    EXPECT_FALSE(QFileInfo::exists(m_engine.Record("interpreter", "args")));
}

} // namespace

// The program and the interpreter themselves, from a program folder and a
// script folder whose names hold blanks and a "%".
class BatchScriptProgramTest : public ::testing::Test {
protected:
    // The percent sign takes the doubling through an actual interpreter: the call works only if
    // 50%% in the script is read back as 50%.
    BatchScriptProgramTest() : m_engine(QStringLiteral("Kel vra 50%/bin")) {}

    void SetUp() override
    {
        m_engine.InstallChain();
        Kvl::BatchEnvironment& environment = m_engine.Environment();
        // QFile::copy does not overwrite, so a file already at this path has to go first. Both
        // macros must be string literals, since QStringLiteral accepts nothing else.
        QFile::remove(environment.programFile);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELVRA_PROGRAM), environment.programFile));
        environment.interpreter = QStringLiteral(KVL_CMD_PROGRAM);
        QDir().mkpath(m_engine.Path("my scripts"));
    }

    QString Script() const { return m_engine.Path("my scripts/job one.bat"); }
    QString Log() const { return ReadBatchLog(m_engine.Path("my scripts/BatchProcess_log.txt")); }
    int Run() { return Kvl::RunBatchCommandLine({"kelvra", "--batch", Script()}, m_engine.Environment()); }

    FakeEngine m_engine;
};

TEST_F(BatchScriptProgramTest, EngineCallsRunWithTheirArguments)
{
    m_engine.Install("Z10A1.exe");
    m_engine.Install("Z10A2.exe");
    // The carriage returns, the quoted blank, and the empty line and indent before the second call
    // each meet the translation here. The records hold one argument per line, so "photo list.txt"
    // on a single line shows that it arrived as one argument.
    const QByteArray script = "@echo off\r\n"
                              "Quarnel.exe --ifile \"photo list.txt\" --stats stats.txt\r\n"
                              "echo between\r\n"
                              "\r\n"
                              "  Ovrak.exe --decimate 250\r\n";
    WriteFile(Script(), script);
    EXPECT_EQ(Run(), Kvl::eBatchDone) << qPrintable(Log());
    EXPECT_EQ(m_engine.ReadRecord("Z10A1.exe", "args"), "--ifile\nphoto list.txt\n--stats\nstats.txt\n");
    EXPECT_EQ(m_engine.ReadRecord("Z10A2.exe", "args"), "--decimate\n250\n");
    QString blocks;
    (void)Kvl::TranslateBatchScript(QString::fromUtf8(script), m_engine.Environment(), blocks);
    EXPECT_EQ(Log(), blocks);
}

TEST_F(BatchScriptProgramTest, FailingEngineCallStopsTheScript)
{
    // Ovrak.exe leads to Z10A2.exe, which ends with 3. The errorlevel line of its block then ends
    // the script with 3, so Fendrix.exe, that is Z10A3.exe, is not reached and the log names the
    // same code.
    m_engine.Install("Z10A2.exe", "exit 3");
    m_engine.Install("Z10A3.exe");
    WriteFile(Script(), "Ovrak.exe --decimate 250\nFendrix.exe --cams pkfile.cams\n");
    EXPECT_EQ(Run(), Kvl::eBatchScriptFailed);
    EXPECT_TRUE(m_engine.Ran("Z10A2.exe"));
    EXPECT_FALSE(m_engine.Ran("Z10A3.exe"));
    EXPECT_TRUE(Log().endsWith("The script ended with exit code 3.\n")) << qPrintable(Log());
}
