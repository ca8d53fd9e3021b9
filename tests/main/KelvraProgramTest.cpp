/*
 * Runs the built kelvra program as a separate process and judges it by its exit code, its two
 * output streams and the files it leaves behind. The fixture copies the program into a temporary
 * folder; a test puts what it needs beside that copy first (configuration, plug-ins, a catalogue),
 * then calls Start, which blocks until the program ends. Files go in before Start, and the log and
 * the app journal are read after it, when the program has finished writing. Text options and bad
 * configurations run as tables of cases on the same fixture.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QTemporaryDir>

namespace {

struct ProgramRun {
    // Stays -2, with both texts empty, when the program could not be started or did not end in
    // time; Start sets -3 for a crash. A program's own exit code is not negative on Linux, so
    // neither can pass for the 0, 1 or 2 the tests expect.
    int exitCode = -2;
    QString out;
    QString err;
};

// A program folder of its own: the program, its configuration and, when asked,
// the test app plug-in; libraries come from the build folder. Per-user
// settings and data go to temporary folders.
class KelvraProgramTest : public ::testing::Test {
protected:
    // A fatal failure in here makes gtest skip the test body, so no test runs against a half-made
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELVRA_PROGRAM), Path("kelvra")));
        QFile::setPermissions(Path("kelvra"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString Path(const QString& name) const { return m_folder.filePath(name); }

    // Replaces any earlier kelvra.cfg. The file is closed on return, so the text is on disk before
    // a later Start. The helper must return void, because ASSERT_TRUE leaves it with a plain
    // return.
    void WriteConfig(const QByteArray& text)
    {
        QFile file(Path("kelvra.cfg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    void InstallTestApp()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELVRA_TEST_APP), Path(QFileInfo(KELVRA_TEST_APP).fileName())));
    }

    // Gives an empty array both for an empty file and for one that cannot be opened.
    QByteArray ReadFile(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Changes to the environment apply in order: names in `unset` are removed, `set` is added, and
    // the fixture's own four variables come last, so a test cannot override those through `set`.
    ProgramRun Start(const QStringList& arguments = {}, const QStringList& unset = {},
                     const QList<QPair<QString, QString>>& set = {})
    {
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name : unset)
            env.remove(name);
        for (const auto& variable : set)
            env.insert(variable.first, variable.second);
        // The program runs from the temporary folder, away from its libraries, so the loader is
        // pointed at the folder of the program it was copied from.
        env.insert("LD_LIBRARY_PATH", QFileInfo(KELVRA_PROGRAM).absolutePath());
        env.insert("XDG_CONFIG_HOME", Path("config-home"));
        env.insert("XDG_DATA_HOME", Path("data-home"));
        env.insert("KVL_TEST_APP_JOURNAL", Path("journal.txt"));
        program.setProcessEnvironment(env);
        program.start(Path("kelvra"), arguments);
        ProgramRun run;
        if (!program.waitForFinished(60000))
            return run;
        // QProcess's exit code means something only after a normal exit, hence the separate value
        // for a crash.
        run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -3;
        run.out = QString::fromUtf8(program.readAllStandardOutput());
        run.err = QString::fromUtf8(program.readAllStandardError());
        return run;
    }

    // `apps` is pasted in as ready XML, so it may be empty or hold <app> elements. The log always
    // lands in logs/run.log inside the test's folder, where the tests look for it.
    QByteArray Config(const QByteArray& apps, const QByteArray& level) const
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n  <apps>" + apps
               + "</apps>\n  <log><folder>" + Path("logs").toUtf8() + "</folder><file>run.log</file><level>" + level
               + "</level></log>\n</kelvra>\n";
    }

    // gtest builds a new fixture object for each test, so each gets a fresh folder, deleted with
    // the object.
    QTemporaryDir m_folder;
};

TEST_F(KelvraProgramTest, VersionOptionPrintsTheBuildVersion)
{
    const ProgramRun run = Start({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.contains(KELVRA_EXPECTED_VERSION)) << run.out.toStdString();
}

struct ShownCase {
    const char* name;
    QStringList arguments;
    const char* expected;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in ::testing::Test a
// second time beside the fixture's.
class KelvraShownTextTest : public KelvraProgramTest, public ::testing::WithParamInterface<ShownCase> {};

// Answered before anything starts: no display, no configuration, no crash.
TEST_P(KelvraShownTextTest, PrintsAndEndsWithCodeZeroWithoutADisplay)
{
    const ShownCase& c = GetParam();
    const ProgramRun run = Start(c.arguments, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QLatin1String(c.expected))) << run.out.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

const ShownCase kShownCases[] = {
    {"Help", {"--help"}, "--quillon <project folder>"},
    {"HelpShort", {"-h"}, "Usage: kelvra [options] [file]"},
    {"HelpAll", {"--help-all"}, "-platform <name>"},
    {"Version", {"--version"}, KELVRA_EXPECTED_VERSION},
    {"HelpAfterAQtOption", {"-platform", "offscreen", "--help"}, "--startup-report"},
};

// The name becomes the end of the test's name, so it must be unique in the table and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Options, KelvraShownTextTest, ::testing::ValuesIn(kShownCases),
                         [](const ::testing::TestParamInfo<ShownCase>& info) { return info.param.name; });

TEST_F(KelvraProgramTest, ACommandLineThatCannotBeUsedEndsWithCodeTwoAndSaysWhy)
{
    // No configuration is written here. A missing one ends with code 1, so code 2 also shows that
    // the command line is judged first.
    const ProgramRun run = Start({QStringLiteral("--frobnicate")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("Kelvra cannot use its command line: Unknown option 'frobnicate'."))
        << run.err.toStdString();
}

TEST_F(KelvraProgramTest, StartsItsServicesLoadsTheAppAndShutsDownInOrder)
{
    InstallTestApp();
    WriteConfig(Config("<app>kvl_test_app_good</app>", "info"));

    const ProgramRun run = Start({QStringLiteral("--startup-report")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("Kelvra " KELVRA_EXPECTED_VERSION "\n")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("Configuration: " + QDir::toNativeSeparators(Path("kelvra.cfg"))));
    EXPECT_TRUE(run.out.contains("Log: " + QDir::toNativeSeparators(Path("logs/run.log"))));
    EXPECT_TRUE(run.out.contains("kvl_test_app_good (loaded)")) << run.out.toStdString();

    // The app was started once and stopped once, in that order.
    EXPECT_EQ(ReadFile(Path("journal.txt")), QByteArray("Initialize kvl_test_app_good\nTerminate kvl_test_app_good\n"));
    const QByteArray log = ReadFile(Path("logs/run.log"));
    EXPECT_TRUE(log.contains("Services started from")) << log.toStdString();
    EXPECT_TRUE(log.contains("Services stopped."));
}

TEST_F(KelvraProgramTest, LogsAtTheConfiguredLevel)
{
    // The same phrase must be in the log at level "info" in the test above, so its absence here
    // shows the level at work.
    WriteConfig(Config("", "error"));
    const ProgramRun run = Start({QStringLiteral("--startup-report")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray log = ReadFile(Path("logs/run.log"));
    EXPECT_FALSE(log.contains("Services started from")) << log.toStdString();
}

TEST_F(KelvraProgramTest, AnAppThatIsNoPluginIsReportedAndTheProgramStillStarts)
{
    WriteConfig(Config("<app>kvl_no_such_app</app>", "info"));
    const ProgramRun run = Start({QStringLiteral("--startup-report")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("kvl_no_such_app (not loaded, see the log)")) << run.out.toStdString();
    EXPECT_TRUE(ReadFile(Path("logs/run.log")).contains("kvl_no_such_app"));
}

// The shipped configuration names only what is built: a start with it
// reports no app that failed and prints nothing on stderr.
TEST_F(KelvraProgramTest, StartsCleanlyWithTheShippedConfiguration)
{
    for (const char* name : {"kelvra.cfg", "kelvra_ui.xml", "kelvra_misc.xml"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KELVRA_SHIPPED_CONFIG_DIR "/") + name, Path(name))) << name;
    // The app plug-ins it names ship beside the program.
    for (const char* plugin : {KELVRA_SHIPPED_APPS})
        ASSERT_TRUE(QFile::link(QString::fromUtf8(plugin), Path(QFileInfo(QString::fromUtf8(plugin)).fileName())))
            << plugin;
    // Qt complains on stderr when the runtime folder is unset or open to other users, and this
    // test wants stderr empty. Start copies this process's environment, so qputenv reaches the
    // program.
    QDir().mkpath(Path("runtime"));
    QFile::setPermissions(Path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", Path("runtime").toLocal8Bit());
    const ProgramRun run = Start({QStringLiteral("--startup-report")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A failed app is reported as "(not loaded, see the log)" and a good one as "(loaded)", which
    // does not contain this phrase.
    EXPECT_FALSE(run.out.contains("not loaded")) << run.out.toStdString();
    EXPECT_TRUE(run.err.trimmed().isEmpty()) << run.err.toStdString();
}

// The system's language picks the catalogue in the translations folder beside
// the program: what the program says of a start it cannot make is German
// under a German locale and English under the C locale.
TEST_F(KelvraProgramTest, TheSystemLanguageChoosesTheLanguageOfWhatTheProgramSays)
{
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("translations")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KELVRA_CATALOGUES "/kelvra_de.qm"), Path("translations/kelvra_de.qm")));
    // LC_ALL outranks LC_MESSAGES and LANG, but LANGUAGE can still pick the message language, so
    // all three are removed and LC_ALL alone decides.
    const QStringList languageVariables = {QStringLiteral("LANGUAGE"), QStringLiteral("LC_MESSAGES"),
                                           QStringLiteral("LANG")};
    struct LocaleCase {
        const char* locale;
        const char* said;
    };
    // Only kelvra_de.qm is installed, so de_AT must fall back from the regional name to plain
    // German.
    for (const LocaleCase& c :
         {LocaleCase{"de_DE.UTF-8", "Kelvra kann nicht starten: "},
          LocaleCase{"de_AT.UTF-8", "Kelvra kann nicht starten: "}, LocaleCase{"C", "Kelvra cannot start: "}}) {
        // No configuration file: the start stops with a message.
        const ProgramRun run = Start({QStringLiteral("--startup-report")}, languageVariables,
                                     {{QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale)}});
        EXPECT_EQ(run.exitCode, 1) << c.locale;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << c.locale << ": " << run.err.toStdString();
    }
}

struct BadConfigCase {
    const char* name;
    QByteArray text; // empty: no configuration file at all
    const char* message;
};

class KelvraBadConfigTest : public KelvraProgramTest, public ::testing::WithParamInterface<BadConfigCase> {};

TEST_P(KelvraBadConfigTest, StopsStartUpWithTheMessageAndLeavesTheFileAlone)
{
    const BadConfigCase& c = GetParam();
    if (!c.text.isEmpty())
        WriteConfig(c.text);

    const ProgramRun run = Start({QStringLiteral("--startup-report")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    // Compared byte for byte: a rejected file must not be repaired or replaced by defaults.
    if (!c.text.isEmpty()) {
        EXPECT_EQ(ReadFile(Path("kelvra.cfg")), c.text);
    }
}

// A missing file, a foreign root element and version 99 (Config writes version 1) share one
// message. XML that breaks off inside a closing tag gets another, matched only up to the colon,
// since the reason follows it.
const BadConfigCase kBadConfigs[] = {
    {"Missing", QByteArray(), "Kelvra cannot start: Invalid configuration file."},
    {"WrongRoot", "<other version=\"1\"/>\n", "Kelvra cannot start: Invalid configuration file."},
    {"WrongVersion", "<kelvra version=\"99\"/>\n", "Kelvra cannot start: Invalid configuration file."},
    {"Truncated", "<kelvra version=\"1\"><apps><app>x</ap", "Kelvra cannot start: Failed to read configuration: "},
};

INSTANTIATE_TEST_SUITE_P(Files, KelvraBadConfigTest, ::testing::ValuesIn(kBadConfigs),
                         [](const ::testing::TestParamInfo<BadConfigCase>& info) { return info.param.name; });

} // namespace
