/*
 * Table-driven tests of how the program reads its command line. Each row of a case table goes
 * through one parameterized body, which puts the program name in front of the row's arguments and
 * compares the result with the row's expectations. The help tests work on the shown text instead,
 * comparing it with fixed phrases, with the README and with the longer help that includes Qt's
 * options.
 */
#include <gtest/gtest.h>

#include <QFile>

#include <BatchCommandLine.h>
#include <ProgramArguments.h>

namespace {

using Kvl::ParseProgramArguments;

struct ArgumentsCase {
    const char* name;
    QStringList arguments; // after the program name
    QStringList files;
    bool report;
    // Expected for the help and version options alike; the row does not tell which text was
    // produced.
    bool shown;
    bool error;
};

class ProgramArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArgumentsTest, ReadsWhatTheCommandLineAsksFor)
{
    const ArgumentsCase& c = GetParam();
    const Kvl::ProgramArguments parsed = ParseProgramArguments(QStringList{QStringLiteral("kelvra")} + c.arguments);
    EXPECT_EQ(parsed.filesToOpen, c.files);
    EXPECT_EQ(parsed.startupReport, c.report);
    EXPECT_EQ(parsed.helpOrVersionShown, c.shown);
    // Only the presence of an error is compared, so its wording may change without touching the
    // table.
    EXPECT_EQ(!parsed.error.isEmpty(), c.error) << parsed.error.toStdString();
}

// The last three fields are report, shown and error, in that order. The separator row expects
// "--odd-name.ply" to be a file although it begins with dashes, while "--no-such-option" without a
// separator must give an error.
const ArgumentsCase kCases[] = {
    {"Nothing", {}, {}, false, false, false},
    {"OneFile", {"/data/bunny.ply"}, {"/data/bunny.ply"}, false, false, false},
    {"EveryFileKeptInOrder", {"/b.ply", "/a.ply"}, {"/b.ply", "/a.ply"}, false, false, false},
    {"NonAsciiPathKept",
     {QString::fromUtf8("/d\xC3\xA4ten/h\xC3\xA4se m\xC3\xBC.ply")},
     {QString::fromUtf8("/d\xC3\xA4ten/h\xC3\xA4se m\xC3\xBC.ply")},
     false,
     false,
     false},
    {"InnerBlanksKept", {"/my  files/a b.ply"}, {"/my  files/a b.ply"}, false, false, false},
    {"Report", {"--startup-report"}, {}, true, false, false},
    {"Version", {"--version"}, {}, false, true, false},
    {"Help", {"--help"}, {}, false, true, false},
    {"HelpShort", {"-h"}, {}, false, true, false},
    {"HelpAll", {"--help-all"}, {}, false, true, false},
    {"VersionShort", {"-v"}, {}, false, true, false},
    {"UnknownOption", {"--no-such-option"}, {}, false, false, true},
    {"FileAfterSeparator", {"--", "--odd-name.ply"}, {"--odd-name.ply"}, false, false, false},
};

// The row's name becomes the end of the test's name, as in
// Lines/ProgramArgumentsTest.ReadsWhatTheCommandLineAsksFor/HelpShort, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, ProgramArgumentsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return info.param.name; });

QString ShownText(const char* option)
{
    return ParseProgramArguments({QStringLiteral("kelvra"), QLatin1String(option)}).shownText;
}

// The only place a person learns the batch modes and their exit codes.
TEST(ProgramHelp, ListsTheOptionsTheBatchModesAndEveryExitCode)
{
    const QString help = ShownText("--help");
    EXPECT_EQ(ShownText("-h"), help);
    // The blanks in front of the exit codes count: they pin the column, so "   0" and "  13" both
    // end at the fourth character.
    for (const char* expected :
         {"Usage: kelvra [options] [file]", "-h, --help", "--help-all", "-v, --version", "--startup-report",
          "--quillon <project folder>", "--cmdline <engine program>", "--batch <script>", "kvl_logdecode", "   0  done",
          "   2  the command line cannot be used", "   4  the main window could not be set up",
          "   3  one or more of the engine programs are missing", "   6  --quillon: the last step left no result",
          "  13  the translated script cannot be written", "  20+k  --quillon: step k (1..9) of the chain failed"})
        EXPECT_TRUE(help.contains(QLatin1String(expected))) << expected << "\n" << help.toStdString();
    EXPECT_FALSE(help.contains(QLatin1String("-platform <name>")));
}

// The README's batch section shows the help's batch text line by line, so
// that what a person reads there is what the program says.
TEST(ProgramHelp, TheReadmeShowsTheBatchModesAsTheHelpDoes)
{
    QFile readme(QStringLiteral(KVL_README));
    // Text mode turns CRLF into a plain newline; otherwise a carriage return left at each line's
    // end would defeat the whole-line comparison below.
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text)) << KVL_README;
    const QStringList readmeLines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    const QString batch = Kvl::BatchModesHelpText();
    ASSERT_TRUE(ShownText("--help").contains(batch));
    // Lines must match whole, indentation included. Their order is not checked, nor are extra
    // lines in the README.
    for (const QString& line : batch.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        EXPECT_TRUE(readmeLines.contains(line)) << "README.md lacks the help's line:\n" << line.toStdString();
}

TEST(ProgramHelp, HelpAllAddsQtsOwnOptions)
{
    const QString help = ShownText("--help");
    const QString all = ShownText("--help-all");
    // The longer help must begin with the short one unchanged, so additions may only follow it.
    EXPECT_TRUE(all.startsWith(help)) << all.toStdString();
    for (const char* expected : {"-platform <name>", "-display <display>", "-style <style>", "-reverse"})
        EXPECT_TRUE(all.contains(QLatin1String(expected))) << expected;
}

struct QtOptionsCase {
    const char* name;
    QStringList arguments; // after the program name
    QStringList kept;
};

class WithoutQtOptionsTest : public ::testing::TestWithParam<QtOptionsCase> {};

TEST_P(WithoutQtOptionsTest, LeavesOnlyTheProgramsOwnArguments)
{
    const QtOptionsCase& c = GetParam();
    EXPECT_EQ(Kvl::WithoutQtOptions(QStringList{QStringLiteral("kelvra")} + c.arguments),
              QStringList{QStringLiteral("kelvra")} + c.kept);
}

// An option's separate value goes with it: "-platform offscreen --help" leaves "--help". With
// "-style=fusion" the value is inside, so the next argument is judged by itself. "-platformx"
// stays, as a shared beginning is not a match.
const QtOptionsCase kQtOptionCases[] = {
    {"None", {"/a.ply"}, {"/a.ply"}},
    {"PlatformWithValue", {"-platform", "offscreen", "--help"}, {"--help"}},
    {"DoubleDash", {"--platform", "xcb", "/a.ply"}, {"/a.ply"}},
    {"ValueInside", {"-style=fusion", "-reverse", "--version"}, {"--version"}},
    {"NotAfterTheSeparator", {"--", "-reverse"}, {"--", "-reverse"}},
    {"OwnOptionKept", {"--startup-report", "-stylesheet", "a.qss"}, {"--startup-report"}},
    {"UnknownKept", {"-platformx"}, {"-platformx"}},
};

INSTANTIATE_TEST_SUITE_P(Lines, WithoutQtOptionsTest, ::testing::ValuesIn(kQtOptionCases),
                         [](const ::testing::TestParamInfo<QtOptionsCase>& info) { return info.param.name; });

TEST(ProgramArgumentsFromArgv, TakesEveryArgumentInOrder)
{
    char program[] = "kelvra";
    // A hex escape runs on through every hex digit after it; here the "s" ends it, but a letter
    // from a to f would be swallowed.
    char file[] = "/tmp/h\xC3\xA4se.ply";
    char* argv[] = {program, file, nullptr};
    // The count leaves out the closing null pointer. The parentheses round the expected list keep
    // the macro from splitting it at its comma.
    EXPECT_EQ(Kvl::ArgumentsFromArgv(2, argv),
              (QStringList{QStringLiteral("kelvra"), QString::fromUtf8("/tmp/h\xC3\xA4se.ply")}));
}

} // namespace
