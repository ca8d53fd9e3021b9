// The reconstruction chain run for real: the built program with "--quillon"
// on a project folder laid out as its starter lays it out (the photos the
// graphics engine renders and a pose of their known cameras), with the built
// engine programs. Needs a display (xvfb-run) and colmap.

#include "EngineChainSteps.h"
#include "EngineTestSupport.h"
#include "PhotoSetFixture.h"
#include "StitchFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <Validater.h>
#include <cstdio>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;

const QString kLogName = QStringLiteral("QuillonRecon_log.txt");
constexpr int kChainTimeLimitMs = 480000;

// The log decoded, its end marker checked and dropped; false when it is not
// a whole encoded log.
bool DecodeLog(const QString& path, QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    Validater::dec(bytes.data(), static_cast<unsigned long long>(bytes.size()));
    const QByteArray marker(Validater::chaos_string());
    if (!bytes.endsWith(marker))
        return false;
    bytes.chop(marker.size());
    text = QString::fromUtf8(bytes);
    return true;
}

// Files and folders in `folder`, hidden ones included, sorted.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

struct LoggedStep {
    QString program;
    QString commandLine;
    QStringList output;
};

// The log's sections, one per step: "=============NAME=============", the
// command line, then what the step printed.
std::vector<LoggedStep> LoggedSteps(const QString& log)
{
    std::vector<LoggedStep> steps;
    const QRegularExpression header("^=============(\\S+\\.exe)=============$");
    for (const QString& line : log.split('\n')) {
        const QRegularExpressionMatch match = header.match(line);
        if (match.hasMatch()) {
            steps.push_back({match.captured(1), {}, {}});
            continue;
        }
        if (steps.empty())
            continue;
        if (steps.back().commandLine.isEmpty())
            steps.back().commandLine = line;
        else if (!line.trimmed().isEmpty())
            steps.back().output.append(line);
    }
    return steps;
}

class ChainPhotosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HasColmap())
            GTEST_SKIP() << "colmap is not installed";
        ASSERT_TRUE(m_project.isValid() && m_output.isValid() && m_temporary.isValid());
        // KVL_KEEP_CHAIN_PHOTOS=1 leaves the project folder for a look at the log and the photos.
        if (!qEnvironmentVariableIsEmpty("KVL_KEEP_CHAIN_PHOTOS")) {
            m_project.setAutoRemove(false);
            std::printf("project kept: %s\n", qPrintable(m_project.path()));
        }
    }

    // The photos and the pose in the project folder, as the starter leaves them.
    bool LayOutProject(QString& reason)
    {
        QElapsedTimer clock;
        clock.start();
        if (!m_photos.Render(m_project.path(), reason))
            return false;
        std::printf("[photos] %zu photos rendered in %.1f s\n", m_photos.Cameras().size(), clock.elapsed() / 1000.0);
        QString error;
        m_pose = m_photos.KnownPose();
        if (!WriteStitchFile(m_project.filePath("pose"), m_pose, error)) {
            reason = "the pose cannot be written: " + error;
            return false;
        }
        return true;
    }

    // The program as the starter starts it, with its temporary folder in one
    // the test watches.
    ProgramRun RunChain(const QString& outputFile)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("TMPDIR", m_temporary.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(KELVRA_PROGRAM), {"--quillon", m_project.path(), outputFile});
        ProgramRun run;
        if (!process.waitForStarted(30000) || !process.waitForFinished(kChainTimeLimitMs)) {
            process.kill();
            process.waitForFinished(5000);
            return run;
        }
        run.output = process.readAll();
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return run;
    }

    PhotoSet m_photos;
    StitchScene m_pose;
    QTemporaryDir m_project, m_output, m_temporary;
};

TEST_F(ChainPhotosTest, KnownPoseAndPhotosGiveASoundTexturedPackageAtTheOutput)
{
    QString reason;
    if (!LayOutProject(reason))
        GTEST_SKIP() << qPrintable(reason);
    const QString output = m_output.filePath("sphere.qvm");

    QElapsedTimer clock;
    clock.start();
    const ProgramRun run = RunChain(output);
    std::printf("[chain] exit %d in %.1f s\n", run.exitCode, clock.elapsed() / 1000.0);
    EXPECT_EQ(run.exitCode, 0) << run.output.right(4000).constData();

    QString log;
    ASSERT_TRUE(DecodeLog(m_project.filePath(kLogName), log)) << "no decodable " << qPrintable(kLogName);
    const std::vector<LoggedStep> steps = LoggedSteps(log);
    for (const LoggedStep& step : steps) {
        std::printf("[chain] %s\n", qPrintable(step.program));
        for (const QString& line : step.output)
            if (line.startsWith('[') || line.startsWith("Elapsed time"))
                std::printf("    %s\n", qPrintable(line));
    }
    // Every step ran, in the chain's order, each from the program folder.
    ASSERT_EQ(steps.size(), ChainSteps().size()) << qPrintable(log.right(4000));
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].program, ChainSteps()[i].program);
        EXPECT_TRUE(steps[i].commandLine.contains(QString("/") + ChainSteps()[i].program + " "))
            << qPrintable(steps[i].commandLine);
    }
    ASSERT_EQ(run.exitCode, 0) << qPrintable(log.right(4000));

    // Moved, not copied: the project keeps only what the starter put there and the log.
    EXPECT_TRUE(QFileInfo(output).isFile());
    QStringList kept{"pose", kLogName};
    for (size_t i = 0; i < m_photos.Cameras().size(); ++i)
        kept.append(PhotoSet::PhotoName(i));
    kept.sort();
    EXPECT_EQ(Entries(m_project.path()).join(' '), kept.join(' '));
    // The working folder went with everything in it.
    const QStringList left = Entries(m_temporary.path());
    for (const QString& entry : left)
        std::printf("[chain] left in the temporary folder: %s\n", qPrintable(entry));
    EXPECT_TRUE(left.filter(QRegularExpression("^kelvra-chain-")).isEmpty()) << qPrintable(left.join(' '));

    // The chain keeps the pose's frame (the bundle adjustment only refines
    // it), so the package is measured against the source in that frame.
    m_photos.CheckPackage("chain", output, m_pose);
}

} // namespace
