#include "StartupReport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QString Report(const QString& folder)
{
    QString text;
    QTextStream out(&text);
    Kvl::StartupReport(folder).Write(out);
    out.flush();
    return text;
}

TEST(StartupReport, VersionIsTheBuildVersion)
{
    EXPECT_EQ(Kvl::StartupReport::VersionText(), QStringLiteral(KELVRA_EXPECTED_VERSION));
}

TEST(StartupReport, SaysWhenNoConfigurationIsThere)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString text = Report(folder.path());
    EXPECT_TRUE(text.contains("Configuration: none found at")) << text.toStdString();
    EXPECT_TRUE(text.contains("kelvra.cfg"));
}

TEST(StartupReport, PrintsTheConfigurationFileNextToTheProgram)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile cfg(folder.filePath("kelvra.cfg"));
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    cfg.write("<kelvra version=\"1\"><debug/></kelvra>\n");
    cfg.close();

    const QString text = Report(folder.path());
    EXPECT_TRUE(text.startsWith("Kelvra " KELVRA_EXPECTED_VERSION "\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("<kelvra version=\"1\"><debug/></kelvra>"));
}

TEST(StartupReport, AFolderInTheFilesPlaceIsNoConfiguration)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir("kelvra.cfg"));
    QString text;
    QTextStream out(&text);
    EXPECT_TRUE(Kvl::StartupReport(folder.path()).Write(out));
    out.flush();
    EXPECT_TRUE(text.contains("none found"));
}

TEST(KelvraProgram, VersionOptionPrintsTheVersionAndSucceeds)
{
    QProcess program;
    program.start(QStringLiteral(KELVRA_PROGRAM), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(out.contains(KELVRA_EXPECTED_VERSION)) << out.toStdString();
}

TEST(KelvraProgram, StartsReportsAndExitsCleanly)
{
    QProcess program;
    program.start(QStringLiteral(KELVRA_PROGRAM), QStringList());
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitCode(), 0);
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith("Kelvra " KELVRA_EXPECTED_VERSION)) << out.toStdString();
    EXPECT_TRUE(out.contains("Configuration:"));
}

} // namespace
