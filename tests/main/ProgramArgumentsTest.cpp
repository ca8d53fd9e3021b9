#include <gtest/gtest.h>

#include <ProgramArguments.h>

namespace {

using Kvl::ParseProgramArguments;

struct ArgumentsCase {
    const char* name;
    QStringList arguments; // after the program name
    QString file;
    bool report;
    bool shown;
    bool error;
};

class ProgramArgumentsTest : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProgramArgumentsTest, ReadsWhatTheCommandLineAsksFor)
{
    const ArgumentsCase& c = GetParam();
    const Kvl::ProgramArguments parsed = ParseProgramArguments(QStringList{QStringLiteral("kelvra")} + c.arguments);
    EXPECT_EQ(parsed.fileToOpen, c.file);
    EXPECT_EQ(parsed.startupReport, c.report);
    EXPECT_EQ(parsed.helpOrVersionShown, c.shown);
    EXPECT_EQ(!parsed.error.isEmpty(), c.error) << parsed.error.toStdString();
}

const ArgumentsCase kCases[] = {
    {"Nothing", {}, QString(), false, false, false},
    {"OneFile", {"/data/bunny.ply"}, "/data/bunny.ply", false, false, false},
    {"LaterFilesIgnored", {"/a.ply", "/b.ply"}, "/a.ply", false, false, false},
    {"NonAsciiPathKept",
     {QString::fromUtf8("/d\xC3\xA4ten/h\xC3\xA4se m\xC3\xBC.ply")},
     QString::fromUtf8("/d\xC3\xA4ten/h\xC3\xA4se m\xC3\xBC.ply"),
     false,
     false,
     false},
    {"InnerBlanksKept", {"/my  files/a b.ply"}, "/my  files/a b.ply", false, false, false},
    {"Report", {"--startup-report"}, QString(), true, false, false},
    {"Version", {"--version"}, QString(), false, true, false},
    {"Help", {"--help"}, QString(), false, true, false},
    {"UnknownOption", {"--no-such-option"}, QString(), false, false, true},
    {"FileAfterSeparator", {"--", "--odd-name.ply"}, "--odd-name.ply", false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Lines, ProgramArgumentsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return info.param.name; });

TEST(ProgramArgumentsFromArgv, TakesEveryArgumentInOrder)
{
    char program[] = "kelvra";
    char file[] = "/tmp/h\xC3\xA4se.ply";
    char* argv[] = {program, file, nullptr};
    EXPECT_EQ(Kvl::ArgumentsFromArgv(2, argv),
              (QStringList{QStringLiteral("kelvra"), QString::fromUtf8("/tmp/h\xC3\xA4se.ply")}));
}

} // namespace
