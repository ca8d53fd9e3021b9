// The whole engine on photos rendered by the graphics engine (the photo set of
// PhotoSetFixture.h), through the standard run (stitching to package) and the
// chain (from a pose made of the known cameras to package). Each package must
// be sound, textured, close to the source after a similarity alignment on the
// camera centres, and carry the source's colours. Needs a display (xvfb-run)
// and colmap.

#include "EngineChainSteps.h"
#include "EngineTestSupport.h"
#include "PhotoSetFixture.h"
#include "StitchFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;

QStringList Filled(QString pattern, const QString& folder)
{
    return pattern.replace("%1", QDir::toNativeSeparators(folder)).split('*', Qt::SkipEmptyParts);
}

struct Stage {
    const char* program;
    QString pattern;
};

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HasColmap())
            GTEST_SKIP() << "colmap is not installed";
        m_photos = std::make_unique<PhotoSet>();
    }

    // KVL_KEEP_END_TO_END=1 leaves the folders for a look at what each step made.
    static void Keep(QTemporaryDir& folder, const char* what)
    {
        if (qEnvironmentVariableIsEmpty("KVL_KEEP_END_TO_END"))
            return;
        folder.setAutoRemove(false);
        std::printf("%s kept: %s\n", what, qPrintable(folder.path()));
    }

    bool Photograph(const QString& folder)
    {
        QElapsedTimer clock;
        clock.start();
        QString reason;
        if (!(m_rayCast ? m_photos->RayCast(folder, reason) : m_photos->Render(folder, reason))) {
            m_skipReason = reason;
            return false;
        }
        std::printf("[photos] %zu photos rendered in %.1f s\n", m_photos->Cameras().size(), clock.elapsed() / 1000.0);
        return true;
    }

    // Runs each stage in `folder`, printing its time; the simplification retries
    // on the coarser refinement levels while it exits 3.
    void RunStages(const char* run, const std::vector<Stage>& stages, const QString& folder,
                   const QString& workingFolder)
    {
        QElapsedTimer total;
        total.start();
        for (const Stage& stage : stages) {
            QElapsedTimer clock;
            clock.start();
            ProgramRun result = RunProgram(EngineProgram(stage.program), Filled(stage.pattern, folder), workingFolder);
            for (int level = 1; result.exitCode == 3 && QString(stage.program) == "Z10A8.exe" && level <= 3; ++level) {
                QString retry = stage.pattern;
                retry.replace(QRegularExpression("refined_\\d"), QString("refined_%1").arg(level));
                result = RunProgram(EngineProgram(stage.program), Filled(retry, folder), workingFolder);
            }
            std::printf("[%s] %s: exit %d in %.1f s\n", run, stage.program, result.exitCode, clock.elapsed() / 1000.0);
            for (const QByteArray& line : result.output.split('\n'))
                if (line.startsWith('[') && !line.contains("] stitching:"))
                    std::printf("    %s\n", line.constData());
            ASSERT_EQ(result.exitCode, 0) << run << " " << stage.program << ":\n"
                                          << result.output.right(4000).constData();
        }
        std::printf("[%s] total %.1f s\n", run, total.elapsed() / 1000.0);
        m_totalSeconds = total.elapsed() / 1000.0;
    }

    // How far each intermediate surface or cloud lies from the source: where a
    // step loses the shape, the figures say which.
    void PrintIntermediates(const char* run, const QString& folder, const QStringList& names,
                            const StitchScene& cameras)
    {
        const Eigen::Matrix4d toSource = m_photos->AlignCentres(cameras);
        for (const QString& name : names) {
            Mavix::IO::ModelData model;
            double median = 0, percentile95 = 0, largest = 0;
            if (!ReadPly(QDir(folder).filePath(name), model)
                || !m_photos->DistancesFromSource(model, toSource, median, percentile95, largest))
                continue;
            std::printf("[%s] %s: %zu vertices, %zu faces; from the source: median %.4f, 95 %% %.4f, max %.4f\n", run,
                        qPrintable(name), model.mesh.n_vertices(), model.mesh.n_faces(), median, percentile95, largest);
        }
    }

    // The standard run (stitching to package) on the photos of m_photos.
    // KVL_MEASURE_END_TO_END=<folder> measures what a kept run left there
    // instead of running again.
    void RunStandard(const char* name, const PackageBounds& bounds)
    {
        QTemporaryDir temporary;
        const QString kept = qEnvironmentVariable("KVL_MEASURE_END_TO_END");
        const QDir work(kept.isEmpty() ? temporary.path() : kept);
        if (kept.isEmpty()) {
            Keep(temporary, "working folder");
            RunAll(name, work);
            if (HasFatalFailure() || IsSkipped())
                return;
        }
        StitchScene stitched;
        QString error;
        ASSERT_TRUE(ReadStitchFile(work.filePath("stitch.txt"), stitched, error)) << qPrintable(error);
        const size_t registered =
            size_t(std::count_if(stitched.images.begin(), stitched.images.end(), [](auto& i) { return i.registered; }));
        std::printf("[%s] registered photos: %zu of %zu\n", name, registered, m_photos->Cameras().size());
        EXPECT_EQ(registered, m_photos->Cameras().size());
        StitchScene adjusted;
        ASSERT_TRUE(ReadStitchFile(work.filePath("pkfile.cams"), adjusted, error)) << qPrintable(error);
        PrintIntermediates(name, work.path(),
                           {"pkfile.ply", "dense.ply", "global.ply", "refined_0.ply", "simplified.ply", "remeshed.ply"},
                           adjusted);
        m_photos->CheckPackage(name, work.filePath("object.qvm"), adjusted, bounds);
        EXPECT_LT(m_totalSeconds, 300.0) << "the 32-photo run takes longer than five minutes";
    }

    // Photographs the object into `work` and runs every step of the standard run there.
    void RunAll(const char* name, const QDir& work)
    {
        if (!Photograph(work.path()))
            GTEST_SKIP() << qPrintable(m_skipReason);
        QString list;
        for (size_t i = 0; i < m_photos->Cameras().size(); ++i)
            list += work.filePath(PhotoSet::PhotoName(i)) + "\n";
        QFile listFile(work.filePath("images.txt"));
        ASSERT_TRUE(listFile.open(QIODevice::WriteOnly) && listFile.write(list.toUtf8()) > 0);
        listFile.close();
        std::vector<Stage> stages;
        for (const EngineStep& step : StandardSteps())
            stages.push_back({step.program, step.pattern});
        RunStages(name, stages, work.path(), work.path());
    }

    std::unique_ptr<PhotoSet> m_photos;
    // The photos from the test's own ray caster instead of the graphics engine.
    bool m_rayCast = false;
    double m_totalSeconds = 0;
    QString m_skipReason;
};

// What a package of either object must reach: the F-scores at 0.5 and 1 % of
// the diagonal, the seen-surface Hausdorff distance and the median colour
// error (measured at 7.0 to 7.4 on both objects; the blob edges the texture
// shifts by a texel or two make most of it).
const PackageBounds kStandardBounds{{0.95, 0.98}, 0.02, 10};

TEST_F(EndToEndTest, StandardRunFromPhotosToATexturedPackage)
{
    RunStandard("standard", kStandardBounds);
}

// Fingers 2 to 5 % of the diagonal wide and a hollow: the parts a coarse box,
// a thin cloud or a coarse surface lose.
TEST_F(EndToEndTest, StandardRunKeepsThinPartsAndAHollow)
{
    m_photos = std::make_unique<PhotoSet>(EPhotoObject::eThinParts);
    RunStandard("thin parts", kStandardBounds);
}

// Objects the engine was not tuned on, photographed by another renderer than
// the graphics engine: the thin parts under a specular light that moves with
// the camera, and a machined part with sharp edges, bosses and bores, scored
// on the surface two photos see unoccluded. Measured: specular thin parts F
// 0.980 and 0.998, Hausdorff 2.4 %, colour median 14.4 with the highlights in
// the texture, 71 % within; machined part F 0.971 and 0.997, Hausdorff 1.6 %,
// colour median 6.1, 0.88 to 0.90 of its rims within 0.5 % (the surface
// step's cells round them by about their width, and the crease sharpening
// brings them back; 0.76 without it); the figures are printed.
const PackageBounds kSpecularThinPartsBounds{{0.95, 0.98}, 0.03, 17, 0.6};
const PackageBounds kMachinedPartBounds{{0.95, 0.98}, 0.02, 10, 0.7, 0.85};

TEST_F(EndToEndTest, StandardRunOnRayCastThinPartsUnderASpecularHeadLight)
{
    m_photos = std::make_unique<PhotoSet>(EPhotoObject::eThinParts);
    m_rayCast = true;
    RunStandard("specular thin parts", kSpecularThinPartsBounds);
}

TEST_F(EndToEndTest, StandardRunOnARayCastMachinedPart)
{
    // A part on a bench is photographed from above: the ring looks down on it.
    PhotoLayout layout;
    layout.ringElevation = 25;
    layout.topElevation = 60;
    m_photos = std::make_unique<PhotoSet>(EPhotoObject::eMachinedPart, layout);
    m_rayCast = true;
    RunStandard("machined part", kMachinedPartBounds);
}

TEST_F(EndToEndTest, ChainFromAKnownPoseToATexturedPackage)
{
    QTemporaryDir project, work;
    Keep(project, "project");
    Keep(work, "working folder");
    if (!Photograph(project.path()))
        GTEST_SKIP() << qPrintable(m_skipReason);
    const StitchScene pose = m_photos->KnownPose();
    QString error;
    ASSERT_TRUE(WriteStitchFile(project.filePath("pose"), pose, error)) << qPrintable(error);
    // The chain fills %1 with the project folder and runs every step in its working folder.
    std::vector<Stage> stages;
    for (const EngineStep& step : ChainSteps())
        stages.push_back({step.program, step.pattern});
    RunStages("chain", stages, project.path(), work.path());
    if (HasFatalFailure())
        return;
    StitchScene adjusted;
    ASSERT_TRUE(ReadStitchFile(QDir(work.path()).filePath("pkfile.cams"), adjusted, error)) << qPrintable(error);
    PrintIntermediates("chain", work.path(),
                       {"pkfile.ply", "coarse.ply", "coarse_clean.ply", "simplified.ply", "remeshed.ply"}, adjusted);
    m_photos->CheckPackage("chain", project.filePath("pkfile.qvm"), adjusted);
}

} // namespace
