// Decimation of a stitch result: the cameras and the best points, with photo
// paths the later steps can open from any working folder.

#include "EngineTestSupport.h"
#include "PointMeasurements.h"
#include "SceneDescription.h"
#include "SparsePoints.h"
#include "StitchFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;

// Runs the decimation programs Z10B2.exe and Z10A2.exe on small stitch results and reads back what
// they leave: pkfile.cams with the cameras, pkfile.ply with the kept points and, where
// measurements were given, pkfile.obs. Most tests start from SceneWithTracks, whose four points
// are made so that the order of the kept ones is known: x = 2, 1, 0, with the fourth dropped.
// Z10B2 takes the stitch file itself and writes to its working folder; Z10A2 takes the name of a
// scene description, looks for stitch.txt and stitch.obs beside it, and writes to the --output
// name.
StitchScene SceneWithTracks()
{
    StitchScene scene;
    scene.cameras.push_back({1, 800, 600, 700, 400, 300, 0});
    for (int id = 1; id <= 3; ++id) {
        StitchImage image;
        image.id = id;
        image.camera = 1;
        // With the default rotation this puts the camera's centre at (0, 0, -10), the point the
        // normals are checked against below.
        image.translation = {0, 0, 10};
        // Photo 3 stays in the list without a pose, so the tests can see that it is kept as a
        // photo but does not count as an observer.
        image.registered = id != 3;
        // Relative and with a backslash, as a Windows path: the program has to turn it into a path
        // that opens here.
        image.path = QString("photos\\shot %1.jpg").arg(id);
        scene.images.push_back(image);
    }
    // Track lengths 1, 2, 2, 1 with errors that break the ties; the last point
    // is seen only by the unregistered photo.
    scene.points = {{{0, 0, 0}, {1, 1, 1}, 0.1, {1}},
                    {{1, 0, 0}, {2, 2, 2}, 0.9, {1, 2}},
                    {{2, 0, 0}, {3, 3, 3}, 0.2, {1, 2}},
                    {{3, 0, 0}, {4, 4, 4}, 0.05, {3}}};
    return scene;
}

// Of the four points, the two with two photos come first, the smaller error leading (0.2 before
// 0.9), then the one seen by photo 1. The fourth has the smallest error, 0.05, but no registered
// photo, so it must not take a place.
TEST(StitchDecimationTest, PoseKeepsTheBestPointsAndResolvesPhotoPaths)
{
    QTemporaryDir project, work;
    QString error;
    ASSERT_TRUE(WriteStitchFile(project.filePath("pose"), SceneWithTracks(), error)) << qPrintable(error);
    // The pose is given with backslashes, so the program must also translate its own arguments.
    const QString pose = QDir::toNativeSeparators(project.path()).replace('/', '\\') + "\\pose";
    const ProgramRun run = RunProgram(EngineProgram("Z10B2.exe"), {pose, "--decimate", "3"}, work.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    // The list is exact: no pkfile.obs may appear, as no measurements lie beside the pose.
    EXPECT_EQ(FolderEntries(work.path()), (QStringList{"pkfile.cams", "pkfile.ply"}));

    std::vector<SparsePoint> points;
    ASSERT_TRUE(ReadSparsePoints(work.filePath("pkfile.ply"), points, error)) << qPrintable(error);
    ASSERT_EQ(points.size(), 3u);
    const float expectedX[] = {2, 1, 0};
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].position[0], expectedX[i]) << i;
        // Towards the cameras' centre (0, 0, -10).
        const float length = std::sqrt(expectedX[i] * expectedX[i] + 100.0f);
        // The normal is the unit vector from the point to the centre. For x = 2 that is (-2, 0,
        // -10) / 10.198, about (-0.196, 0, -0.981).
        EXPECT_NEAR(points[i].normal[0], -expectedX[i] / length, 1e-6f) << i;
        EXPECT_NEAR(points[i].normal[2], -10.0f / length, 1e-6f) << i;
    }
    StitchScene cameras;
    ASSERT_TRUE(ReadStitchFile(work.filePath("pkfile.cams"), cameras, error)) << qPrintable(error);
    ASSERT_EQ(cameras.images.size(), 3u);
    // The points go to pkfile.ply alone; the camera file repeats none of them.
    EXPECT_TRUE(cameras.points.empty());
    // The relative path is resolved against the pose's folder, not the working folder the program
    // ran in.
    EXPECT_EQ(cameras.images[0].path, project.filePath("photos/shot 1.jpg"));
}

// Points all over a sphere; its upper half seen by ten photos, its lower half
// by three, as where a ring of photos and more from above share the top.
TEST(StitchDecimationTest, KeptPointsCoverTheWholeObjectNotJustItsLongestTracks)
{
    StitchScene scene;
    scene.cameras.push_back({1, 800, 600, 700, 400, 300, 0});
    for (int id = 1; id <= 10; ++id) {
        StitchImage image;
        image.id = id;
        image.camera = 1;
        image.translation = {0, 0, 10};
        image.registered = true;
        image.path = QString("shot %1.jpg").arg(id);
        scene.images.push_back(image);
    }
    const int count = 4000;
    // Turning by the golden angle from one point to the next spreads the points evenly, without
    // rows or clusters.
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < count; ++i) {
        // Equal steps in z cut a sphere into bands of equal area, so each half gets 2000 points.
        // The half step keeps z off the poles and off 0, so the sign of z decides the half.
        const double z = 1.0 - 2.0 * (i + 0.5) / count, r = std::sqrt(1.0 - z * z);
        StitchPoint point;
        point.position = {r * std::cos(golden * i), r * std::sin(golden * i), z};
        // One error for all the points, so that it cannot influence which are kept.
        point.error = 0.5;
        point.images = z > 0 ? std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10} : std::vector<int>{1, 2, 3};
        scene.points.push_back(point);
    }
    QTemporaryDir project, work;
    QString error;
    ASSERT_TRUE(WriteStitchFile(project.filePath("pose"), scene, error)) << qPrintable(error);
    const ProgramRun run =
        RunProgram(EngineProgram("Z10B2.exe"), {project.filePath("pose"), "--decimate", "250"}, work.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    std::vector<SparsePoint> points;
    ASSERT_TRUE(ReadSparsePoints(work.filePath("pkfile.ply"), points, error)) << qPrintable(error);
    ASSERT_EQ(points.size(), 250u);
    const auto lower =
        std::count_if(points.begin(), points.end(), [](const SparsePoint& p) { return p.position[2] < 0; });
    // Each half holds half the surface, the bottom a fifth: shares near those.
    EXPECT_GT(lower, 250 * 35 / 100);
    const auto bottom =
        std::count_if(points.begin(), points.end(), [](const SparsePoint& p) { return p.position[2] < -0.6; });
    // Below z = -0.6 lies (1 - 0.6) / 2 = 0.2 of the surface, about 50 of 250 points; more than 25
    // must be kept.
    EXPECT_GT(bottom, 250 * 10 / 100);
}

// Only stitch.txt is written: the stitch.pxi named as input does not exist, and the program must
// find the stitch result by its place beside that name.
TEST(StitchDecimationTest, StitchResultIsReadBesideTheSceneDescription)
{
    QTemporaryDir work;
    QString error;
    ASSERT_TRUE(WriteStitchFile(work.filePath("stitch.txt"), SceneWithTracks(), error)) << qPrintable(error);
    const ProgramRun run =
        RunProgram(EngineProgram("Z10A2.exe"),
                   {"--decimate", "250", "--output", work.filePath("pkfile"), "--input", work.filePath("stitch.pxi")});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    std::vector<SparsePoint> points;
    ASSERT_TRUE(ReadSparsePoints(work.filePath("pkfile.ply"), points, error)) << qPrintable(error);
    EXPECT_EQ(points.size(), 3u); // the point seen only by the unregistered photo is dropped
}

// The measurements of SceneWithTracks' points, point 2 also found by the
// unregistered photo.
const char* const kTrackMeasurements = "KOBS 1\n"
                                       "1 1 10 11\n"
                                       "3 1 20 21 2 22 23 3 24 25\n"
                                       "2 1 30 31 2 32 33\n"
                                       "1 3 40 41\n";

// Truncates, so a file written twice holds only the later text.
bool WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
}

// The kept points take their measurements along, in their new order and
// without the unregistered photo's; a pose without measurements gives none,
// and a stale file of an earlier run goes.
TEST(StitchDecimationTest, MeasurementsFollowTheKeptPoints)
{
    QTemporaryDir work;
    QString error;
    ASSERT_TRUE(WriteStitchFile(work.filePath("stitch.txt"), SceneWithTracks(), error)) << qPrintable(error);
    ASSERT_TRUE(WriteText(work.filePath("stitch.obs"), kTrackMeasurements));
    const QStringList arguments{
        "--decimate", "3", "--output", work.filePath("pkfile"), "--input", work.filePath("stitch.pxi")};
    // The first run leaves a pkfile.obs, which the second run below needs as its stale file.
    ProgramRun run = RunProgram(EngineProgram("Z10A2.exe"), arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    PointMeasurements kept;
    // The 3 is the number of points the file must describe, one line for each.
    ASSERT_TRUE(ReadMeasurements(work.filePath("pkfile.obs"), 3, kept, error)) << qPrintable(error);
    // Kept in the order x = 2, 1, 0 (track length, then error).
    const std::vector<std::vector<double>> expectedX{{30, 32}, {20, 22}, {10}};
    for (size_t p = 0; p < 3; ++p) {
        // The second kept point had three measurements; two remain once that of photo 3 at (24,
        // 25) is gone.
        ASSERT_EQ(kept[p].size(), expectedX[p].size()) << p;
        for (size_t m = 0; m < kept[p].size(); ++m) {
            EXPECT_EQ(kept[p][m].x, expectedX[p][m]) << p;
            // In the table each y is one more than its x, so the x values are enough to tell the
            // measurements apart.
            EXPECT_EQ(kept[p][m].y, expectedX[p][m] + 1) << p;
        }
    }

    // Same arguments, no measurements now: leaving the old pkfile.obs in place would pair it with
    // points it was not written for.
    ASSERT_TRUE(QFile::remove(work.filePath("stitch.obs")));
    run = RunProgram(EngineProgram("Z10A2.exe"), arguments);
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    EXPECT_FALSE(QFileInfo::exists(work.filePath("pkfile.obs")));
}

// The scene has four points, so a valid file has a header and four lines. Each case breaks one
// rule, and damaged measurements must stop the run rather than be ignored as absent ones are.
TEST(StitchDecimationTest, MalformedMeasurementsAreRefused)
{
    const struct {
        const char* name;
        const char* text;
    } cases[] = {{"NoHeader", "1 1 10 11\n"},
                 {"TooFewPoints", "KOBS 1\n1 1 10 11\n"},
                 {"NotANumber", "KOBS 1\n1 1 10 nan\n3 1 1 1 2 2 2 3 3 3\n0\n0\n"},
                 {"CountBeyondTheLine", "KOBS 1\n2 1 10 11\n0\n0\n0\n"},
                 {"FarOutside", "KOBS 1\n1 1 1e300 11\n0\n0\n0\n"}};
    for (const auto& c : cases) {
        QTemporaryDir work;
        QString error;
        ASSERT_TRUE(WriteStitchFile(work.filePath("stitch.txt"), SceneWithTracks(), error)) << qPrintable(error);
        ASSERT_TRUE(WriteText(work.filePath("stitch.obs"), c.text));
        const ProgramRun run =
            RunProgram(EngineProgram("Z10A2.exe"), {"--decimate", "3", "--output", work.filePath("pkfile"), "--input",
                                                    work.filePath("stitch.pxi")});
        EXPECT_EQ(run.exitCode, 2) << c.name << ": " << run.output.constData();
        // The message has to name the measurement file, since the stitch result beside it is
        // sound.
        EXPECT_TRUE(run.output.contains("stitch.obs")) << c.name << ": " << run.output.constData();
        // Nothing may be written before the measurements are found to be good.
        EXPECT_FALSE(QFileInfo::exists(work.filePath("pkfile.ply"))) << c.name;
    }
}

// A package's cameras come back as a scene description alone: its cameras and
// photos go on without points, for texturing the package anew.
TEST(StitchDecimationTest, ASceneDescriptionAloneGivesItsCameras)
{
    QTemporaryDir work;
    QString error;
    StitchScene scene = SceneWithTracks();
    // A unit quaternion that really turns the camera, moving its centre away from (0, 0, -10); a
    // lost or swapped component would show in the centres compared below.
    scene.images[1].rotation = {0.5, 0.5, -0.5, 0.5};
    // Already absolute, so it must come back unchanged.
    scene.images[1].path = work.filePath("photos/shot 2.jpg");
    ASSERT_TRUE(WriteSceneDescription(work.filePath("stitch.pxi"), scene, error)) << qPrintable(error);
    const ProgramRun run =
        RunProgram(EngineProgram("Z10A2.exe"),
                   {"--decimate", "250", "--output", work.filePath("pkfile"), "--input", work.filePath("stitch.pxi")});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    StitchScene cameras;
    ASSERT_TRUE(ReadStitchFile(work.filePath("pkfile.cams"), cameras, error)) << qPrintable(error);
    ASSERT_EQ(cameras.images.size(), 3u);
    EXPECT_TRUE(cameras.points.empty());
    ASSERT_EQ(cameras.cameras.size(), 1u);
    EXPECT_NEAR(cameras.cameras[0].focal, 700, 1e-6);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cameras.images[i].registered, scene.images[i].registered) << i;
        // A photo that was not registered has no pose to compare.
        if (!scene.images[i].registered)
            continue;
        // The centre depends on rotation and translation together, so one comparison covers both.
        const auto made = scene.images[i].Centre(), read = cameras.images[i].Centre();
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(read[k], made[k], 1e-9) << i;
    }
    EXPECT_EQ(cameras.images[1].path, scene.images[1].path);
    std::vector<SparsePoint> points;
    ASSERT_TRUE(ReadSparsePoints(work.filePath("pkfile.ply"), points, error)) << qPrintable(error);
    // The point file is still written, valid but with no points.
    EXPECT_TRUE(points.empty());
}

// The two failures have different exit codes: 2 for a pose that cannot be read, 3 for one that is
// read but has no points to keep. Neither may leave half a result behind.
TEST(StitchDecimationTest, MissingOrEmptyStitchResultsFail)
{
    QTemporaryDir work;
    StitchScene empty = SceneWithTracks();
    empty.points.clear();
    QString error;
    ASSERT_TRUE(WriteStitchFile(work.filePath("empty"), empty, error));
    const struct {
        const char* pose;
        int exitCode;
    } cases[] = {{"missing", 2}, {"empty", 3}};
    for (const auto& c : cases) {
        const ProgramRun run =
            RunProgram(EngineProgram("Z10B2.exe"), {work.filePath(c.pose), "--decimate", "250"}, work.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.pose << ": " << run.output.constData();
        EXPECT_FALSE(QFileInfo::exists(work.filePath("pkfile.ply"))) << c.pose;
        EXPECT_FALSE(QFileInfo::exists(work.filePath("pkfile.cams"))) << c.pose;
    }
}

} // namespace
