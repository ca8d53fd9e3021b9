// Weakly textured photos: the stitching places at least as many of them in its
// largest model as colmap's own incremental mapper does with its defaults on
// the same photos, and names the groups it placed. Photos rendered of the
// faint sphere; needs a display (xvfb-run) and colmap. The figures are
// printed, each line starting with "[faint]".

#include "Colmap.h"
#include "EngineTestSupport.h"
#include "PhotoSetFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool Colmap(const QStringList& arguments, QString& output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(FindColmap(), arguments);
    const bool ended = process.waitForFinished(600000);
    output = QString::fromUtf8(process.readAll());
    return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// colmap with its defaults (CPU only): features, every pair, the incremental
// mapper; the registered photos of each model it made, largest first.
std::vector<int> ColmapsOwnModels(const QString& photos, const QString& work)
{
    const QString database = work + "/database.db", sparse = work + "/sparse";
    QString output;
    const bool mapped =
        Colmap(
            {"feature_extractor", "--database_path", database, "--image_path", photos, "--SiftExtraction.use_gpu", "0"},
            output)
        && Colmap({"exhaustive_matcher", "--database_path", database, "--SiftMatching.use_gpu", "0"}, output)
        && QDir().mkpath(sparse)
        && Colmap({"mapper", "--database_path", database, "--image_path", photos, "--output_path", sparse}, output);
    EXPECT_TRUE(mapped) << qPrintable(output.right(2000));
    std::vector<int> models;
    for (const QString& model : QDir(sparse).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString text = work + "/text-" + model;
        EXPECT_TRUE(QDir().mkpath(text));
        EXPECT_TRUE(Colmap(
            {"model_converter", "--input_path", sparse + "/" + model, "--output_path", text, "--output_type", "TXT"},
            output))
            << qPrintable(output);
        // Two lines an image: its pose, then its observations.
        int images = 0;
        for (const QString& line : ReadText(text + "/images.txt").split('\n'))
            images += !line.startsWith('#') && line.count(' ') >= 9 && line.section(' ', 9).endsWith(".jpg") ? 1 : 0;
        models.push_back(images);
    }
    std::sort(models.rbegin(), models.rend());
    return models;
}

TEST(WeakTextureStitchTest, RegistersAtLeastAsManyPhotosAsColmapsOwnMapper)
{
    if (!HasColmap())
        GTEST_SKIP() << "colmap is not installed";
    const PhotoSet set(EPhotoObject::eFaintSphere);
    QTemporaryDir photos, ours, theirs;
    QString reason;
    if (!set.Render(photos.path(), reason))
        GTEST_SKIP() << qPrintable(reason);
    QString list;
    for (size_t i = 0; i < set.Cameras().size(); ++i)
        list += photos.filePath(PhotoSet::PhotoName(i)) + "\n";
    QFile listFile(ours.filePath("images.txt"));
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly) && listFile.write(list.toUtf8()) > 0);
    listFile.close();

    QElapsedTimer clock;
    clock.start();
    const std::vector<int> colmaps = ColmapsOwnModels(photos.path(), theirs.path());
    const double colmapSeconds = clock.restart() / 1000.0;
    const ProgramRun run = RunProgram(EngineProgram("Z10A1.exe"),
                                      {"--stitch", ours.filePath("stitch.txt"), "--ifile", ours.filePath("images.txt"),
                                       "--stats", ours.filePath("stats.txt"), "--output", ours.filePath("stitch.pxi")});
    const double ourSeconds = clock.elapsed() / 1000.0;
    ASSERT_EQ(run.exitCode, 0) << run.output.right(3000).constData();
    const QString stats = ReadText(ours.filePath("stats.txt"));
    const int registered = stats.section("registered ", 1).section('\n', 0, 0).toInt();
    const QStringList groups = ReadText(ours.filePath("stitch.groups")).split('\n', Qt::SkipEmptyParts).mid(1);

    QStringList colmapFigures;
    for (int images : colmaps)
        colmapFigures << QString::number(images);
    std::printf("[faint] %zu photos; colmap's own mapper: %d models of %s photos in %.1f s\n", set.Cameras().size(),
                int(colmaps.size()), qPrintable(colmapFigures.join(", ")), colmapSeconds);
    std::printf("[faint] the stitching: %d photos in its largest model, %d groups, in %.1f s\n", registered,
                int(groups.size()), ourSeconds);
    for (const QString& group : groups)
        std::printf("[faint]   %s\n", qPrintable(group));
    ASSERT_FALSE(groups.isEmpty());
    EXPECT_GE(registered, colmaps.empty() ? 0 : colmaps.front());
    // The groups name every photo at most once, the kept model's first.
    EXPECT_EQ(groups.first().count(' ') - 1, registered) << qPrintable(groups.first());
}

} // namespace
