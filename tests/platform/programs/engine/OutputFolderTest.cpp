// Every step asked to write into a folder that does not exist fails and makes
// no folder: the callers choose the output folders, so a missing one is their
// mistake, never something to create silently.

#include "EngineTestSupport.h"
#include "OrientedPoints.h"
#include "SparsePoints.h"
#include "StitchFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;

// Puts valid inputs for all the programs into one temporary folder and records its entries, then
// runs each program with an output path whose parent folder is absent. The inputs have to be good,
// so that a failure can be put down to the output path.
class OutputFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        ASSERT_TRUE(WritePly(MakeSphere(3, 1.0f, {0, 0, 0}, 0.002f), Path("sphere.ply")));
        std::vector<OrientedPoint> points;
        std::vector<SparsePoint> sparse;
        for (int i = 0; i < 400; ++i) {
            // Half steps keep z off the poles: i = 0 gives 0.9975 and i = 399 gives -0.9975, so
            // the square root stays real and r above zero.
            const double z = 1.0 - 2.0 * (i + 0.5) / 400.0, r = std::sqrt(1.0 - z * z), a = 2.39996 * i;
            const float p[3] = {float(r * std::cos(a)), float(r * std::sin(a)), float(z)};
            // On a unit sphere around the origin the position is also the outward normal.
            points.push_back({{p[0], p[1], p[2]}, {p[0], p[1], p[2]}, 1.0f});
            SparsePoint point;
            point.position = {p[0], p[1], p[2]};
            point.images = {1, 2};
            sparse.push_back(point);
        }
        StitchScene scene;
        scene.cameras.push_back({1, 800, 600, 700, 400, 300, 0});
        for (int id : {1, 2}) {
            StitchImage image;
            image.id = id;
            image.camera = 1;
            image.translation = {-0.5 * id, 0, 5};
            image.registered = true;
            image.path = QString("photo %1.jpg").arg(id);
            scene.images.push_back(image);
        }
        QString error;
        ASSERT_TRUE(WriteOrientedPoints(Path("dump.bnpts"), points, error)) << qPrintable(error);
        ASSERT_TRUE(WriteSparsePoints(Path("pkfile.ply"), sparse, error)) << qPrintable(error);
        // No case names this file, yet Z10A4.exe needs it beside pkfile.ply: without it the run
        // ends with 2, unreadable input, instead of 3.
        ASSERT_TRUE(WriteStitchFile(Path("pkfile.cams"), scene, error)) << qPrintable(error);
        // Taken last, since an input written later would count as a change in every case.
        m_before = FolderEntries(m_folder.path());
    }

    QString Path(const QString& name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    QStringList m_before;
};

TEST_F(OutputFolderTest, AStepWritingIntoAMissingFolderFailsAndMakesNoFolder)
{
    const struct {
        const char* program;
        QStringList arguments;
    } cases[] = {
        {"Z10A8.exe",
         {"--tolerance", "0.5", "--input", "sphere.ply", "--output", "missing/simplified.ply", "--valenceMax", "15"}},
        {"Z10A9.exe", {"-i", "sphere.ply", "-o", "missing/remeshed.ply"}},
        {"Z10B3.exe", {"--in", "dump.bnpts", "--out", "missing/coarse.ply", "--depth", "5"}},
        {"Z10B5.exe", {"--in", "sphere.ply", "--out", "missing/coarse_clean.ply", "-c", "10"}},
        {"Z10A4.exe", {"--input", "pkfile.ply", "--bbox", "missing/bbox.txt", "--coverage", "0.8"}},
        {"Z10A4.exe",
         {"--input", "pkfile.ply", "--bbox", "bbox.txt", "--output", "missing/deeper/pairs.txt", "--views",
          "views.txt"}},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunProgram(EngineProgram(c.program), c.arguments, m_folder.path());
        const QString name = QString(c.program) + " " + c.arguments.join(' ');
        // EXPECT lets the remaining cases run after one fails.
        EXPECT_EQ(run.exitCode, 3) << qPrintable(name) << ": " << run.output.constData();
        // The cases share one folder and one snapshot, so a leftover also fails the cases after
        // it. In the last case bbox.txt and views.txt have a valid place, and still neither may
        // remain.
        EXPECT_EQ(FolderEntries(m_folder.path()), m_before) << qPrintable(name);
    }
}

} // namespace
