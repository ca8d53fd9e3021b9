// Runs the real interpreter on scripts in a temporary folder and checks what
// they print, the files they leave, what the programs they start receive and
// the exit code.
#include "FileSupport.h"
#include "ProcessSupport.h"
#include "ScriptInterpreter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

using Kvl::TestSupport::ReadFile;
using Kvl::TestSupport::WriteFile;

const QString INTERPRETER = QStringLiteral(KVL_CMD_PATH);
const QString STUB = QStringLiteral(KVL_CMD_STUB_PATH);
constexpr int RUN_LIMIT_MS = 60000;
// Errorlevel 9009 (unknown program or unsupported line), as a POSIX exit status keeps it.
constexpr int NOT_FOUND_STATUS = 9009 % 256;

using RunResult = Kvl::TestSupport::ProcessResult;

class CmdScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_work.isValid());
        m_folder = QDir(m_work.path()).canonicalPath();
        ASSERT_TRUE(QDir(m_folder).mkpath("sub folder"));
    }

    QString Path(const QString& name) const { return m_folder + QLatin1Char('/') + name; }

    // {stub}, {cwd} and {record} in a text stand for the stub program, the
    // script's folder and the stub's record file.
    QByteArray Fill(QByteArray text) const
    {
        return text.replace("{stub}", STUB.toUtf8())
            .replace("{cwd}", m_folder.toUtf8())
            .replace("{record}", Path("record.txt").toUtf8());
    }

    RunResult RunScript(const QByteArray& script, const QStringList& arguments = {"/C"})
    {
        return RunScriptThrough(INTERPRETER, {}, script, arguments);
    }

    // Runs the interpreter as the last of `launcher`'s arguments, or directly without a launcher.
    RunResult RunScriptThrough(const QString& launcher, const QStringList& launcherArguments, const QByteArray& script,
                               const QStringList& arguments = {"/C"})
    {
        EXPECT_TRUE(WriteFile(Path("script.bat"), Fill(script)));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KVL_STUB_RECORD", Path("record.txt"));
        environment.remove("KVL_STUB_EXIT");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_folder);
        const QStringList interpreterCall = arguments + QStringList{"script.bat"};
        if (launcher == INTERPRETER)
            process.start(INTERPRETER, interpreterCall);
        else
            process.start(launcher, launcherArguments + QStringList{INTERPRETER} + interpreterCall);
        return Kvl::TestSupport::FinishProcess(process, RUN_LIMIT_MS);
    }

    QTemporaryDir m_work;
    QString m_folder;
};

// A line of `depth` conditions, all true in the script's folder, before `command`.
QByteArray NestedLine(int depth, const QByteArray& command)
{
    return QByteArray("if exist script.bat ").repeated(depth) + command + "\n";
}

const QByteArray TOO_DEEP_MESSAGE =
    "cmd.exe: line 2: more than " + QByteArray::number(Kvl::Cmd::MAX_IF_NESTING) + " nested 'if' conditions\n";

struct ScriptCase {
    const char* name;
    QByteArray script;
    QByteArray out; // the whole standard output
    int exitCode;
    QByteArray err;         // contained in the standard error; empty: no errors at all
    QByteArray record;      // the stub's record file; empty: the stub did not run
    const char* file = "";  // a file the script leaves ...
    QByteArray fileContent; // ... and its content
};

const ScriptCase SCRIPT_CASES[] = {
    {"EchoOnShowsThePromptLine", "echo hi there\n", "{cwd}> echo hi there\nhi there\n", 0, "", "", "", ""},
    {"EchoModes", "@echo\n@echo off\necho\necho.\necho one  two\n@echo on\nrem note\n:: comment\n\n:label\n",
     "ECHO is on.\nECHO is off.\n\none  two\n{cwd}> rem note\n", 0, "", "", "", ""},
    {"ScriptOfCarriageReturnLines", "@echo off\r\necho a\r\n\r\necho b\r\n", "a\nb\n", 0, "", "", "", ""},
    {"Variable",
     "@echo off\nset Big Name=two words \necho [%big name%] [%NOT_SET_ANYWHERE%] 100%%\nset Big Name=\necho [%Big "
     "Name%]\n",
     "[two words ] [] 100%\n[]\n", 0, "", "", "", ""},
    {"ProgramWithQuotedArgumentsAndItsExitCode",
     "@echo off\nset KVL_STUB_EXIT=7\n\"{stub}\" \"a b\" plain \"\" x\" \"y\necho level %ERRORLEVEL%\n",
     "stub out\nlevel 7\n", 7, "stub err", "run\na b\nplain\n\nx y\n", "", ""},
    {"VariablesReachThePrograms", "@set KVL_STUB_EXIT=3\n@{stub}\n@exit /b\n", "stub out\n", 3, "stub err", "run\n", "",
     ""},
    {"Redirection",
     "@echo off\necho first> out.txt\necho second >>out.txt\n{stub} > \"sub folder/prog.txt\" 2>&1\n{stub} >>out.txt\n",
     "", 0, "stub err", "run\nrun\n", "out.txt", "first\nsecond \nstub out\n"},
    {"ErrorStreamRedirection", "@{stub} 2> \"sub folder\\err.txt\"\n", "stub out\n", 0, "", "run\n",
     "sub folder/err.txt", "stub err\n"},
    {"UnsupportedLinesGoOn", "@echo off\ngoto end\necho after\necho x | more\n", "after\n", NOT_FOUND_STATUS,
     "cmd.exe: '|' is not supported", "", "", ""},
    {"UnknownProgram", "@no_such_program_here arg\n", "", NOT_FOUND_STATUS, "'no_such_program_here' is not a program",
     "", "", ""},
    {"IfExistAndErrorlevel",
     "@echo off\nif exist script.bat echo yes\nif not exist none.txt echo no\nif exist none.txt echo wrong\n"
     "set KVL_STUB_EXIT=4\n{stub} > nul.txt\nif errorlevel 4 echo four\nif errorlevel 5 echo five\n"
     "if not errorlevel 5 echo below five\n",
     "yes\nno\nfour\nbelow five\n", 4, "stub err", "run\n", "", ""},
    {"NestedConditions",
     "@echo off\nif exist script.bat if not exist none.txt echo both\nif exist none.txt if exist script.bat echo "
     "wrong\nif not exist none.txt if errorlevel 0 if exist script.bat echo three\n"
     "if exist script.bat if exist none.txt echo wrong\n",
     "both\nthree\n", 0, "", "", "", ""},
    {"NestingAtTheLimitRuns", "@echo off\n" + NestedLine(Kvl::Cmd::MAX_IF_NESTING, "echo deepest"), "deepest\n", 0, "",
     "", "", ""},
    {"NestingBeyondTheLimitIsRefusedNamingTheLine",
     "@echo off\n" + NestedLine(Kvl::Cmd::MAX_IF_NESTING + 1, "echo too deep") + "echo after\n", "after\n", 1,
     TOO_DEEP_MESSAGE, "", "", ""},
    {"ChangeFolder", "@echo off\ncd /d \"sub folder\"\ncd\necho x> here.txt\ncd ..\ncd no_such_folder\n",
     "{cwd}/sub folder\n", 1, "cannot change to 'no_such_folder'", "", "sub folder/here.txt", "x\n"},
    {"ErrorlevelOfWholeMultiplesOf256IsNoSuccess", "@exit /b 512\n", "", 255, "", "", "", ""},
    {"ExitEndsTheScript", "@echo off\nexit 5\necho never\n", "", 5, "", "", "", ""},
    {"Latin1Script", "@echo caf\xe9\n", "caf\xc3\xa9\n", 0, "", "", "", ""},
    {"Utf8Script", "\xef\xbb\xbf@echo caf\xc3\xa9\n", "caf\xc3\xa9\n", 0, "", "", "", ""},
};

class CmdScriptTable : public CmdScriptTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(CmdScriptTable, RunsTheScript)
{
    const ScriptCase& entry = GetParam();
    const RunResult result = RunScript(entry.script);
    EXPECT_EQ(result.out, Fill(entry.out));
    EXPECT_EQ(result.exitCode, entry.exitCode);
    if (entry.err.isEmpty()) {
        EXPECT_TRUE(result.err.isEmpty()) << result.err.constData();
    } else {
        EXPECT_TRUE(result.err.contains(Fill(entry.err))) << result.err.constData();
    }
    EXPECT_EQ(ReadFile(Path("record.txt")), Fill(entry.record));
    if (*entry.file != '\0') {
        EXPECT_EQ(ReadFile(Path(entry.file)), entry.fileContent);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, CmdScriptTable, ::testing::ValuesIn(SCRIPT_CASES),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

TEST_F(CmdScriptTest, GeneratedBlockRunsTheProgramWithItsArguments)
{
    // The block batch-script mode writes for "Quarnel.exe images  out" with the
    // program in a folder with a blank, quoted, and the block after it unquoted.
    ASSERT_TRUE(QFile::copy(STUB, Path("sub folder/kelvra")));
    const QByteArray script = "@echo Executing Quarnel.exe images  out\n"
                              "@echo off\n"
                              "\"{cwd}/sub folder/kelvra\" --cmdline /opt/kvl/Reconstruction/Z10A1.exe images  out\n"
                              "@echo on\n"
                              "\n"
                              "@echo Executing Texoria.exe \n"
                              "@echo off\n"
                              "{stub} --cmdline /opt/kvl/Z10B1.exe \n"
                              "@echo on\n"
                              "\n"
                              "echo done\n";
    const RunResult result = RunScript(script, {"/c"});
    EXPECT_EQ(result.out, Fill("Executing Quarnel.exe images  out\nstub out\nExecuting Texoria.exe \nstub out\n"
                               "{cwd}> echo done\ndone\n"));
    EXPECT_EQ(ReadFile(Path("record.txt")),
              "run\n--cmdline\n/opt/kvl/Reconstruction/Z10A1.exe\nimages\nout\nrun\n--cmdline\n/opt/kvl/Z10B1.exe\n");
    EXPECT_EQ(result.exitCode, 0);
}

#if defined(__SANITIZE_ADDRESS__)
#define KVL_CMD_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVL_CMD_ADDRESS_SANITIZER 1
#endif
#endif

// Each condition of a line once cost a stack frame and a copy of the rest of
// the line: a 160 KB script of one nested line took 1.6 GB. Under a 64 MiB
// address space and a 1 MiB stack the same script must still be answered,
// the deep line refused and the lines after it run.
TEST_F(CmdScriptTest, LongNestedScriptRunsInBoundedMemory)
{
#ifdef KVL_CMD_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    QByteArray script = "@echo off\n" + NestedLine(7000, "echo too deep");
    for (int line = 0; line < 30; ++line)
        script += NestedLine(Kvl::Cmd::MAX_IF_NESTING, "rem within the limit");
    script += NestedLine(Kvl::Cmd::MAX_IF_NESTING, "echo reached");
    ASSERT_GE(script.size(), 160 * 1000);

    const RunResult result = RunScriptThrough("prlimit", {"--as=67108864", "--stack=1048576", "--"}, script);
    EXPECT_EQ(result.out, "reached\n");
    EXPECT_EQ(result.err, TOO_DEEP_MESSAGE);
    EXPECT_EQ(result.exitCode, 1);
}

TEST_F(CmdScriptTest, WrongCommandLineAndMissingScript)
{
    QProcess process;
    process.start(INTERPRETER, {"script.bat"});
    ASSERT_TRUE(process.waitForFinished(RUN_LIMIT_MS));
    EXPECT_EQ(process.exitCode(), 1);

    process.start(INTERPRETER, {"/C", Path("missing.bat")});
    ASSERT_TRUE(process.waitForFinished(RUN_LIMIT_MS));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("cannot read the script"));
}

} // namespace
