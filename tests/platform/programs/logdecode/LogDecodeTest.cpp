// Runs the real log decoder on logs encoded as the program writes them, and on
// files that are not such logs.
#include "FileSupport.h"
#include "ProcessSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <Validater.h>

namespace {

using Kvl::TestSupport::ReadFile;
using Kvl::TestSupport::WriteFile;

const QString DECODER = QStringLiteral(KVL_LOGDECODE_PATH);
// Limit for one run of the decoder, in milliseconds.
constexpr int RUN_LIMIT_MS = 60000;

using RunResult = Kvl::TestSupport::ProcessResult;

RunResult RunDecoder(const QStringList& arguments)
{
    QProcess process;
    process.start(DECODER, arguments);
    return Kvl::TestSupport::FinishProcess(process, RUN_LIMIT_MS);
}

// Builds a log as the decoder expects it: the marker is appended first and then encoded together
// with the text. The encoding works in place on the new array, so the caller's text stays
// unchanged and the length remains text plus marker.
QByteArray Encoded(const QByteArray& text)
{
    QByteArray bytes = text + Validater::chaos_string();
    Validater::enc(bytes.data(), static_cast<unsigned long long>(bytes.size()));
    return bytes;
}

class LogDecodeTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // folder.
    void SetUp() override { ASSERT_TRUE(m_work.isValid()); }

    QString Path(const QString& name) const { return m_work.filePath(name); }

    QTemporaryDir m_work;
};

// Line ends, NUL bytes and bytes above 127 all come back unchanged.
const QByteArray LOG_TEXT("Executing Quarnel.exe a b\r\n\0tab\there \xe9\xff end\n", 40);

// The output is compared byte for byte, so a standard output that translates line ends or stops at
// a NUL would fail here.
TEST_F(LogDecodeTest, PrintsTheTextWithoutTheMarker)
{
    ASSERT_TRUE(WriteFile(Path("BatchProcess_log.txt"), Encoded(LOG_TEXT)));
    const RunResult result = RunDecoder({Path("BatchProcess_log.txt")});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_EQ(result.out, LOG_TEXT);
    EXPECT_TRUE(result.err.isEmpty());
}

// Both names contain a blank and must arrive as one argument each. With an output file given,
// nothing may go to standard output.
TEST_F(LogDecodeTest, WritesTheTextToTheOutputFile)
{
    ASSERT_TRUE(WriteFile(Path("in log.txt"), Encoded(LOG_TEXT)));
    const RunResult result = RunDecoder({Path("in log.txt"), Path("out text.txt")});
    EXPECT_EQ(result.exitCode, 0) << result.err.constData();
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(ReadFile(Path("out text.txt")), LOG_TEXT);
}

// The smallest valid log. It decodes to an empty text with code 0, whereas a file of zero bytes is
// refused with 3 in the next test.
TEST_F(LogDecodeTest, DecodesALogWithOnlyTheMarker)
{
    ASSERT_TRUE(WriteFile(Path("empty.txt"), Encoded(QByteArray())));
    const RunResult result = RunDecoder({Path("empty.txt")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.isEmpty());
}

TEST_F(LogDecodeTest, FilesThatAreNotWholeLogsGiveThreeAndNoOutput)
{
    QByteArray cut = Encoded(LOG_TEXT);
    // Removes the last byte of the encoded marker; the text before it is still complete.
    cut.chop(1);
    // The "plain" case carries the marker unencoded, which must not count as an end marker.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"plain", LOG_TEXT + Validater::chaos_string()},
        {"cut short", cut},
        {"empty", QByteArray()},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ASSERT_TRUE(WriteFile(Path("log.txt"), entry.content));
        const RunResult result = RunDecoder({Path("log.txt"), Path("out.txt")});
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_TRUE(result.err.contains("end marker is missing")) << result.err.constData();
        // The output file may not even be created for a refused log. All rounds share this path,
        // so a file left by one would also fail the later ones.
        EXPECT_FALSE(QFile::exists(Path("out.txt")));
    }
}

TEST_F(LogDecodeTest, UnreadableInputAndUnwritableOutputGiveTwo)
{
    // A folder exists but cannot be read like a file, which separates "cannot read" from the
    // "cannot open" of a missing path.
    ASSERT_TRUE(QDir(m_work.path()).mkdir("folder"));
    ASSERT_TRUE(WriteFile(Path("log.txt"), Encoded(LOG_TEXT)));
    const struct {
        const char* name;
        QStringList arguments;
        const char* message;
    } cases[] = {
        {"missing", {Path("missing.txt")}, "cannot open"},
        {"folder", {Path("folder")}, "cannot read"},
        {"output in a missing folder", {Path("log.txt"), Path("no/such/out.txt")}, "cannot create"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const RunResult result = RunDecoder(entry.arguments);
        EXPECT_EQ(result.exitCode, 2);
        // Just the start of the message is fixed, program name and reason; what follows is left
        // open.
        EXPECT_TRUE(result.err.startsWith("kvl_logdecode: " + QByteArray(entry.message))) << result.err.constData();
        EXPECT_TRUE(result.out.isEmpty());
    }
}

// Zero and three arguments lie just outside the accepted one or two. No input files are prepared,
// so code 1 instead of 2 shows that the count is checked before anything is opened.
TEST_F(LogDecodeTest, WrongArgumentCountGivesOne)
{
    EXPECT_EQ(RunDecoder({}).exitCode, 1);
    EXPECT_EQ(RunDecoder({"a", "b", "c"}).exitCode, 1);
}

} // namespace
