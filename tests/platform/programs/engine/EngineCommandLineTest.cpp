// The engine picks its step from the name it is started by and accepts
// exactly the options its callers pass.

#include "EngineArguments.h"
#include "EngineRoles.h"
#include "EngineTestSupport.h"
#include "PendingOutput.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;

// RoleNameOf drops the folder and the ".exe" ending, and the lookup ignores letter case:
// "z10a8.EXE" finds the role spelled "Z10A8", and "Z10B5" needs no ending. ".exe.bak" is not taken
// for an ending, so that path finds no role.
TEST(EngineRoleTest, RoleComesFromTheProgramsBaseName)
{
    const struct {
        const char* path;
        const char* role; // null: no engine program
    } cases[] = {
        {"/opt/kelvra/Reconstruction/Z10A8.exe", "Z10A8"},
        {"z10a8.EXE", "Z10A8"},
        {"C:/Kelvra/qvmconverter.exe", "qvmconverter"},
        {"Z10B5", "Z10B5"},
        {"/x/kvl_engine", nullptr},
        {"/x/Z10A8.exe.bak", nullptr},
        {"/x/Z10C1.exe", nullptr},
    };
    for (const auto& c : cases) {
        const EngineRole* role = FindRole(RoleNameOf(c.path));
        if (c.role) {
            // The assertion has to end the test on null, since the next line reads role->name.
            ASSERT_NE(role, nullptr) << c.path;
            EXPECT_STREQ(role->name, c.role) << c.path;
        } else {
            EXPECT_EQ(role, nullptr) << c.path;
        }
    }
}

// Seventeen names, each checked twice: the role table must know it, and a program of that name
// must lie beside the test. A role without its program fails the second check. For a symbolic
// link, isExecutable() answers for the file it leads to.
TEST(EngineRoleTest, EveryEngineNameHasARole)
{
    for (const char* name : {"Z10A1", "Z10A2", "Z10A3", "Z10A4", "Z10A5", "Z10A6", "Z10A7", "Z10A8", "Z10A9", "Z10B1",
                             "Z10B2", "Z10B3", "Z10B4", "Z10B5", "Z10B6", "Z10B7", "qvmconverter"}) {
        EXPECT_NE(FindRole(name), nullptr) << name;
        EXPECT_TRUE(QFileInfo(EngineProgram(QString(name) + ".exe")).isExecutable()) << name;
    }
}

// The arguments are just parsed, so none of the named files has to exist. An option takes at most
// one value, so in the Z10B1 row "pkfile.cams" after "--input remeshed.ply" can pass only as a
// positional argument, which the role's maxPositional must allow.
TEST(EngineArgumentsTest, ParsesTheCallersTemplates)
{
    const struct {
        const char* role;
        QStringList arguments;
    } cases[] = {
        {"Z10A8",
         {"--tolerance", "0.1", "--input", "coarse_clean.ply", "--output", "simplified.ply", "--valenceMax", "15",
          "--constraint", "1"}},
        {"Z10A9",
         {"-i", "C:\\w\\simplified.ply", "-o", "C:\\w\\remeshed.ply", "--flipInversedTriangles", "140",
          "--flipObtuseTriangles", "160", "--mergeFlatTriangles", "15", "--flip3dObtuseTriangles", "165",
          "--fixDegeneracies", "--fixSharpEdges", "110", "--moderateValence", "15"}},
        {"Z10B3", {"--in", "dump.bnpts", "--out", "coarse.ply", "--depth", "10", "--density", "--verbose"}},
        {"Z10B4", {"--in", "coarse.ply", "--out", "coarse_tmp.ply", "--trim", "9"}},
        {"Z10B5", {"--in", "coarse_tmp.ply", "--out", "coarse_clean.ply", "-c", "20000"}},
        {"Z10A7", {"--input",     "w\\global.ply",
                   "--visib",     "w\\visib.ply",
                   "--pairs",     "w\\pairs.txt",
                   "-m",          "0",
                   "-M",          "3",
                   "--smooth",    "5",
                   "--sampling",  "2",
                   "--subdivide", "8",
                   "--views",     "w\\views.txt",
                   "--output",    "w\\refined.ply"}},
        {"Z10B1",
         {"--input", "remeshed.ply", "pkfile.cams", "--output", "p\\pkfile.qvm", "--photodir", "p", "--verbose"}},
        {"Z10B7",
         {"--maxsize", "8192", "--blur", "w\\pkfile.cams", "w\\smarttex.obj", "--photodir", "w", "--base", "w"}},
    };
    for (const auto& c : cases) {
        const EngineRole* role = FindRole(c.role);
        ASSERT_NE(role, nullptr);
        EngineArguments parsed;
        QString error;
        EXPECT_TRUE(parsed.Parse(c.arguments, role->options, role->maxPositional, error))
            << c.role << ": " << qPrintable(error);
    }
}

TEST(EngineArgumentsTest, RefusesWhatNoTemplatePasses)
{
    // The flag beside each name says whether the option takes a value. Zero positional arguments
    // are allowed below, so in "--input a stray" the "a" becomes the value and "stray" is refused.
    const std::vector<OptionSpec> options = {{"--input", true}, {"--verbose", false}};
    const struct {
        QStringList arguments;
        const char* reason;
    } cases[] = {
        {{"--bogus", "1"}, "unknown option"},
        {{"--input"}, "needs a value"},
        {{"--input", "a", "stray"}, "unexpected argument"},
    };
    for (const auto& c : cases) {
        EngineArguments parsed;
        QString error;
        EXPECT_FALSE(parsed.Parse(c.arguments, options, 0, error)) << qPrintable(c.arguments.join(' '));
        // The reason is compared too, so a refusal for some other cause does not pass.
        EXPECT_TRUE(error.contains(c.reason)) << qPrintable(error);
    }
}

// Parse stores the value as text; Number converts it and checks it against the bounds 0 and 10.
// "-0.5" is below the range, and "1e400" is larger than a double can hold.
TEST(EngineArgumentsTest, NumbersMustBeFiniteAndInRange)
{
    const struct {
        const char* value;
        bool accepted;
    } cases[] = {{"0.5", true}, {"-0.5", false}, {"nan", false}, {"inf", false}, {"1e400", false}, {"x", false}};
    for (const auto& c : cases) {
        EngineArguments parsed;
        QString error;
        // Parsing must succeed for all six values. The leading dash of "-0.5" does not make it an
        // option, because it stands where "--tolerance" expects its value.
        ASSERT_TRUE(parsed.Parse({"--tolerance", c.value}, {{"--tolerance", true}}, 0, error)) << c.value;
        double value = 0;
        EXPECT_EQ(parsed.Number("--tolerance", 1, 0, 10, value, error), c.accepted) << c.value;
    }
}

TEST(EngineArgumentsTest, BackslashesReadAsSlashes)
{
    EngineArguments parsed;
    QString error;
    ASSERT_TRUE(parsed.Parse({"--in", "C:\\work dir\\coarse.ply"}, {{"--in", true}}, 0, error));
    EXPECT_EQ(parsed.Path("--in"), "C:/work dir/coarse.ply");
}

TEST(EngineProgramTest, UnknownNamesAndStepsNotBuiltExitWithUsage)
{
    QTemporaryDir folder;
    const QString stranger = folder.filePath("Z10Q1.exe");
    // Z10A8.exe must itself be a symbolic link, as symLinkTarget() is empty for a plain file.
    // Linking to its target starts the same binary under a name that has no role.
    ASSERT_TRUE(QFile::link(QFileInfo(EngineProgram("Z10A8.exe")).symLinkTarget(), stranger));
    struct Case {
        QString program;
        QString line;
    };
    std::vector<Case> cases = {{stranger, "[Z10Q1] not available in this build"}};
    // The first step this build still lacks, if any, says so the same way.
    for (const EngineRole& role : EngineRoles()) {
        if (!role.run) {
            cases.push_back({EngineProgram(QString(role.name) + ".exe"),
                             QString("[%1] not available in this build").arg(role.name)});
            break;
        }
    }
    for (const auto& c : cases) {
        // No arguments are passed, so the message has to follow from the program's name alone.
        const ProgramRun run = RunProgram(c.program, {});
        EXPECT_EQ(run.exitCode, 1) << qPrintable(c.program);
        EXPECT_TRUE(run.output.contains(c.line.toUtf8())) << run.output.constData();
    }
}

// One case each for an unknown option, a missing input option, a number that is not finite, an
// option without its value and a depth out of range. Code 1 differs from the 2 and 3 that
// MeshStepsTest expects for bad or missing input files.
TEST(EngineProgramTest, UsageErrorsExitWithOne)
{
    const struct {
        const char* program;
        QStringList arguments;
    } cases[] = {
        {"Z10A8.exe", {"--input", "a.ply", "--output", "b.ply", "--bogus", "1"}},
        {"Z10A8.exe", {"--output", "b.ply"}},
        {"Z10A8.exe", {"--input", "a.ply", "--output", "b.ply", "--tolerance", "nan"}},
        {"Z10B5.exe", {"--in", "a.ply", "--out"}},
        {"Z10B3.exe", {"--in", "dump.bnpts", "--out", "c.ply", "--depth", "99"}},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(EngineProgram(c.program), c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.program << " " << qPrintable(c.arguments.join(' '));
        // chopped(4) takes off ".exe", so the output of "Z10A8.exe" must begin with "[Z10A8] ".
        // Both output channels are merged, so nothing may be printed before it.
        EXPECT_TRUE(run.output.startsWith(QByteArray("[") + QByteArray(c.program).chopped(4) + "] "))
            << run.output.constData();
    }
}

// The inner block ends the PendingOutput without a Commit, and its destructor must remove the
// temporary file. The QFile is declared later and so destroyed first, which closes the file before
// that.
TEST(PendingOutputTest, UncommittedOutputLeavesNothing)
{
    QTemporaryDir folder;
    const QString target = folder.filePath("simplified.ply");
    {
        PendingOutput output(target);
        // The temporary name keeps the target's extension, so a writer that goes by the extension
        // picks the same format for both.
        EXPECT_TRUE(output.TemporaryPath().endsWith(".ply"));
        QFile partial(output.TemporaryPath());
        ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
        partial.write("ply\n");
    }
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty());
}

TEST(PendingOutputTest, CommitReplacesTheTarget)
{
    QTemporaryDir folder;
    const QString target = folder.filePath("remeshed.ply");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    PendingOutput output(target);
    QFile partial(output.TemporaryPath());
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly) && partial.write("new") == 3);
    // QFile buffers what is written. Without this close the three bytes could still be in memory
    // when Commit puts the file in place.
    partial.close();
    QString error;
    ASSERT_TRUE(output.Commit(error)) << qPrintable(error);
    EXPECT_EQ(FolderEntries(folder.path()), QStringList{"remeshed.ply"});
    QFile result(target);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), "new");
}

// The signal is raised in a forked child, because handling it ends the process. The parent keeps
// the folder and looks at what the child left there.
TEST(PendingOutputTest, TerminationRemovesThePartialFolderWithEverythingInIt)
{
    QTemporaryDir folder;
    const QString target = folder.filePath("coarse.ply");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, so it neither runs the remaining tests nor destroys its copy
    // of the temporary folder object. Code 90 means a file could not be written, 91 that the
    // signal did not end the process.
    if (child == 0) {
        InstallStopHandler();
        PendingOutput output(target);
        // The output itself and a writer's own temporary file beside it.
        for (const QString& path : {output.TemporaryPath(), output.TemporaryPath() + ".a1b2c3"}) {
            QFile partial(path);
            if (!partial.open(QIODevice::WriteOnly) || partial.write("ply\n") != 4)
                ::_exit(90);
            partial.close();
        }
        ::raise(SIGTERM);
        ::_exit(91); // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The handler must turn the signal into an ordinary exit with 128 + 15 = 143. Under the
    // default action of SIGTERM the child would count as killed, and WIFEXITED would be false.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_TRUE(FolderEntries(folder.path()).isEmpty()) << qPrintable(FolderEntries(folder.path()).join(' '));
}

} // namespace
