// Runs the real crash sender as a child process with its data folder in a
// temporary place, and checks the report it leaves and its exit codes.
#include "FileSupport.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {

using Kvl::TestSupport::ReadFile;
using Kvl::TestSupport::WriteFile;

const QString SENDER = QStringLiteral(KVL_CRASH_SENDER_PATH);
const QString REPORTS_SUBFOLDER = QStringLiteral("Ostrel/Ostrel Kelvra/CrashReports");
// The limit applies twice in Run(), once to the start and once to the finish.
constexpr int RUN_LIMIT_MS = 120000;

// The defaults describe a child that did not start, so tests assert finished before they look at
// the exit code or the output.
struct RunResult {
    bool finished = false;
    int exitCode = -1;
    qint64 pid = 0;
    QString out;
    QString err;
};

// Content that catches text-mode or truncating copies: every byte value, and more
// than one copy chunk.
QByteArray DumpContent()
{
    QByteArray content;
    content.reserve(3 << 20);
    quint32 state = 12345u;
    // The fixed seed gives the same bytes on each run, and taking the top byte avoids the short
    // cycles in the low bits of such a generator. The loop stops at 1572881 bytes; with the 256
    // values and the 5 bytes below the dump has 1573142, which is 278 past a multiple of 512 KiB,
    // so a copy in chunks of such a size ends with a short one.
    while (content.size() < (3 << 20) / 2 + 17) {
        state = state * 1664525u + 1013904223u;
        content.append(static_cast<char>(state >> 24));
    }
    for (int value = 0; value < 256; ++value)
        content.append(static_cast<char>(value));
    content.append("\r\n\n\r\x1a", 5);
    return content;
}

QString Sha256Hex(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}

class CrashSenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no sender runs without its
        // folders.
        ASSERT_TRUE(m_work.isValid());
        ASSERT_TRUE(QDir(m_work.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(m_work.path()).mkpath(QStringLiteral("input")));
        m_dataHome = m_work.filePath(QStringLiteral("data"));
    }

    QString InputPath(const QString& name) const { return m_work.filePath(QStringLiteral("input/") + name); }

    QString ReportsFolder() const { return m_dataHome + QLatin1Char('/') + REPORTS_SUBFOLDER; }

    // A reports folder that does not exist gives an empty list, so this also works after runs that
    // fail before creating it.
    QStringList Reports() const { return QDir(ReportsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot); }

    RunResult Run(const QStringList& arguments) const
    {
        QProcess process;
        // The child keeps the surrounding environment, which it may need to start, and only its
        // data folder is moved into the temporary place.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome);
        process.setProcessEnvironment(environment);
        process.start(SENDER, arguments);
        RunResult result;
        if (!process.waitForStarted(RUN_LIMIT_MS))
            return result;
        // QProcess reports 0 once the process has ended, so the id has to be taken before the
        // wait.
        result.pid = process.processId();
        // A crash counts as not finished, which keeps it apart from an ordinary exit with an error
        // code.
        result.finished = process.waitForFinished(RUN_LIMIT_MS) && process.exitStatus() == QProcess::NormalExit;
        result.exitCode = process.exitCode();
        // The sender prints the report folder, and trimming takes off the line end so that tests
        // can use the text as a path.
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
        result.err = QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }

    QTemporaryDir m_work;
    QString m_dataHome;
};

// A missing or malformed report gives an empty object, so the checks on its values fail instead of
// stopping the test program.
QJsonObject ReadReport(const QString& folder)
{
    return QJsonDocument::fromJson(ReadFile(folder + QStringLiteral("/report.json"))).object();
}

struct SuccessCase {
    const char* label;
    const char* dumpName;
    const char* expectedCopyName;
    bool backslashes; // the caller writes Windows separators
};

class CrashSenderReportTest : public CrashSenderTest, public ::testing::WithParamInterface<SuccessCase> {};

TEST_P(CrashSenderReportTest, FilesByteExactCopyAndReport)
{
    const SuccessCase& testCase = GetParam();
    const QByteArray content = DumpContent();
    const QString dumpPath = InputPath(QString::fromUtf8(testCase.dumpName));
    ASSERT_TRUE(WriteFile(dumpPath, content));
    const QString dumpArgument =
        testCase.backslashes ? QString(dumpPath).replace(QLatin1Char('/'), QLatin1Char('\\')) : dumpPath;
    // The second of slack allows for a report time cut to whole seconds: for a run begun at
    // 10:00:00.900, a stamp of 10:00:00 still passes.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);

    const RunResult run = Run({QStringLiteral("--dump"), dumpArgument, QStringLiteral("--process"),
                               QStringLiteral("kelvra"), QStringLiteral("--version"), QStringLiteral("1.2.3.4")});

    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(Reports().size(), 1);
    const QString folder = ReportsFolder() + QLatin1Char('/') + Reports().constFirst();
    // Both sides are cleaned so that doubled slashes or a trailing one do not count as a
    // difference.
    EXPECT_EQ(QDir::cleanPath(run.out), QDir::cleanPath(folder));
    // The folder name is a date and time, then the sender's own process id. The first part is
    // compared below with the time inside the report, so both must come from the same instant in
    // UTC.
    const QRegularExpressionMatch name =
        QRegularExpression(QStringLiteral("^(\\d{8}-\\d{6})-(\\d+)$")).match(Reports().constFirst());
    ASSERT_TRUE(name.hasMatch()) << Reports().constFirst().toStdString();
    EXPECT_EQ(name.captured(2).toLongLong(), run.pid);

    const QString copyName = QString::fromUtf8(testCase.expectedCopyName);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing one and a half megabytes of
    // bytes.
    EXPECT_TRUE(ReadFile(folder + QLatin1Char('/') + copyName) == content);

    const QJsonObject report = ReadReport(folder);
    const QDateTime time = QDateTime::fromString(report.value(QStringLiteral("time")).toString(), Qt::ISODate);
    ASSERT_TRUE(time.isValid());
    EXPECT_EQ(time.timeSpec(), Qt::UTC);
    EXPECT_GE(time, before);
    EXPECT_LE(time, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(time.toString(QStringLiteral("yyyyMMdd-hhmmss")), name.captured(1));
    EXPECT_EQ(report.value(QStringLiteral("process")).toString(), QStringLiteral("kelvra"));
    EXPECT_EQ(report.value(QStringLiteral("version")).toString(), QStringLiteral("1.2.3.4"));
    const QJsonObject os = report.value(QStringLiteral("os")).toObject();
    EXPECT_FALSE(os.value(QStringLiteral("name")).toString().isEmpty());
    EXPECT_TRUE(os.value(QStringLiteral("version")).isString());
    const QJsonObject dump = report.value(QStringLiteral("dump")).toObject();
    EXPECT_EQ(dump.value(QStringLiteral("file")).toString(), copyName);
    EXPECT_EQ(dump.value(QStringLiteral("size")).toDouble(), static_cast<double>(content.size()));
    EXPECT_EQ(dump.value(QStringLiteral("sha256")).toString(), Sha256Hex(content));
    EXPECT_FALSE(report.contains(QStringLiteral("log")));
}

const SuccessCase SUCCESS_CASES[] = {
    {"SpacesAndQuotes", "it's a \"dump\" file.dmp", "it's a \"dump\" file.dmp", false},
    {"BackslashSeparators", "crash one.dmp", "crash one.dmp", true},
    {"NameOfTheReportFile", "report.json", "dump-report.json", false},
};

// The label becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Dumps, CrashSenderReportTest, ::testing::ValuesIn(SUCCESS_CASES),
                         [](const ::testing::TestParamInfo<SuccessCase>& info) { return info.param.label; });

TEST_F(CrashSenderTest, CopiesTheLogBesideTheDump)
{
    const QByteArray log = "2024-01-01 10:00:00.000 [info] started\nlast words \"here\"\n";
    ASSERT_TRUE(WriteFile(InputPath(QStringLiteral("a.dmp")), "dump"));
    ASSERT_TRUE(WriteFile(InputPath(QStringLiteral("kelvra log.txt")), log));

    const RunResult run = Run({QStringLiteral("--dump"), InputPath(QStringLiteral("a.dmp")), QStringLiteral("--log"),
                               InputPath(QStringLiteral("kelvra log.txt"))});

    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(ReadFile(run.out + QStringLiteral("/kelvra log.txt")) == log);
    const QJsonObject entry = ReadReport(run.out).value(QStringLiteral("log")).toObject();
    EXPECT_EQ(entry.value(QStringLiteral("file")).toString(), QStringLiteral("kelvra log.txt"));
    EXPECT_EQ(entry.value(QStringLiteral("sha256")).toString(), Sha256Hex(log));
}

TEST_F(CrashSenderTest, MissingLogIsNotedAndTheDumpStillFiled)
{
    ASSERT_TRUE(WriteFile(InputPath(QStringLiteral("a.dmp")), "dump"));

    const RunResult run = Run({QStringLiteral("--dump"), InputPath(QStringLiteral("a.dmp")), QStringLiteral("--log"),
                               InputPath(QStringLiteral("gone.log"))});

    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("gone.log")));
    EXPECT_TRUE(ReadFile(run.out + QStringLiteral("/a.dmp")) == "dump");
    EXPECT_FALSE(QFile::exists(run.out + QStringLiteral("/gone.log")));
    const QJsonObject entry = ReadReport(run.out).value(QStringLiteral("log")).toObject();
    // The log entry is still present when the log could not be copied, but it holds the reason,
    // and the exit code stays 0.
    EXPECT_TRUE(entry.value(QStringLiteral("error")).toString().contains(QStringLiteral("does not exist")));
}

// The arguments come from a function because the input folder is known only once the fixture has
// made it. An empty prepare means that the data folder stays as it is.
struct FailureCase {
    const char* label;
    QStringList (*arguments)(const QString& inputFolder);
    std::function<bool(const QString& dataHome)> prepare; // may spoil the data folder
    int expectedExit;
};

class CrashSenderFailureTest : public CrashSenderTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CrashSenderFailureTest, ExitsWithItsCodeAndLeavesNoReport)
{
    const FailureCase& testCase = GetParam();
    // Every case gets a good dump and a folder with a dump's name, so what fails is decided by the
    // arguments or by prepare alone.
    ASSERT_TRUE(WriteFile(InputPath(QStringLiteral("a.dmp")), "dump"));
    ASSERT_TRUE(QDir(m_work.path()).mkpath(QStringLiteral("input/folder.dmp")));
    if (testCase.prepare) {
        ASSERT_TRUE(testCase.prepare(m_dataHome));
    }

    const RunResult run = Run(testCase.arguments(m_work.filePath(QStringLiteral("input"))));

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, testCase.expectedExit) << run.err.toStdString();
    // On success standard output carries the report folder, so a failure must leave it empty and
    // give its reason on the error stream.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_FALSE(run.err.isEmpty());
    EXPECT_TRUE(Reports().isEmpty());
}

// The data folder cannot hold any folder when it is a regular file.
bool MakeDataHomeAFile(const QString& dataHome)
{
    // The folder has to go first, since a file cannot be created under the name of an existing
    // folder.
    return QDir(dataHome).removeRecursively() && WriteFile(dataHome, "not a folder");
}

// The codes fall into three groups: 1 for a command line that cannot be used, 2 for a dump that
// cannot be read, and 3 when the report cannot be stored.
const FailureCase FAILURE_CASES[] = {
    {"NoDump",
     [](const QString&) {
         return QStringList{QStringLiteral("--process"), QStringLiteral("kelvra")};
     },
     nullptr, 1},
    {"EmptyDump",
     [](const QString&) {
         // An empty value is a different case from a missing one: here the option does have an
         // argument after it.
         return QStringList{QStringLiteral("--dump"), QString()};
     },
     nullptr, 1},
    {"DumpWithoutValue", [](const QString&) { return QStringList{QStringLiteral("--dump")}; }, nullptr, 1},
    {"UnknownOption",
     [](const QString& in) {
         return QStringList{QStringLiteral("--dump"), in + "/a.dmp", QStringLiteral("--upload")};
     },
     nullptr, 1},
    {"StrayArgument",
     [](const QString& in) {
         return QStringList{QStringLiteral("--dump"), in + "/a.dmp", QStringLiteral("extra")};
     },
     nullptr, 1},
    {"MissingDump",
     [](const QString& in) {
         return QStringList{QStringLiteral("--dump"), in + "/gone.dmp"};
     },
     nullptr, 2},
    {"DumpIsAFolder",
     [](const QString& in) {
         // This path exists, so a test for existence alone would let it through.
         return QStringList{QStringLiteral("--dump"), in + "/folder.dmp"};
     },
     nullptr, 2},
    {"UnwritableDataFolder",
     [](const QString& in) {
         return QStringList{QStringLiteral("--dump"), in + "/a.dmp"};
     },
     MakeDataHomeAFile, 3},
};

INSTANTIATE_TEST_SUITE_P(Failures, CrashSenderFailureTest, ::testing::ValuesIn(FAILURE_CASES),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.label; });

} // namespace
