// Pair selection on a known scene: a cloud of points seen by cameras on a
// circle around it at known angles.

#include "PairSelection.h"

#include "EngineTestSupport.h"
#include "OrientedPoints.h"
#include "SparsePoints.h"
#include "StitchFile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;

// A camera at `degrees` on a circle of radius 10 in the x-y plane; only its
// centre matters here, so the rotation is the identity and t = -centre.
StitchImage CameraAt(int id, double degrees)
{
    StitchImage image;
    image.id = id;
    image.camera = 1;
    const double radians = degrees * M_PI / 180.0;
    image.translation = {-10 * std::cos(radians), -10 * std::sin(radians), 0};
    image.registered = true;
    image.path = QString("photo %1.jpg").arg(id);
    return image;
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class PairSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Images 1, 2, 3 at 0, 20 and 90 degrees; image 4 sees too few points.
        StitchScene scene;
        scene.cameras.push_back({1, 800, 600, 700, 400, 300, 0});
        for (const auto& [id, degrees] : std::vector<std::pair<int, double>>{{1, 0}, {2, 20}, {3, 90}, {4, 10}})
            scene.images.push_back(CameraAt(id, degrees));
        QString error;
        ASSERT_TRUE(WriteStitchFile(m_folder.filePath("pkfile.cams"), scene, error)) << qPrintable(error);
        // 11 × 11 × 11 points on the integer grid from -5 to 5; the first ten
        // are also seen by image 4.
        for (int x = -5; x <= 5; ++x)
            for (int y = -5; y <= 5; ++y)
                for (int z = -5; z <= 5; ++z) {
                    SparsePoint point;
                    point.position = {float(x) * 0.1f, float(y) * 0.1f, float(z) * 0.1f};
                    point.images = {1, 2, 3};
                    if (m_points.size() < 10)
                        point.images.push_back(4);
                    m_points.push_back(point);
                }
        ASSERT_TRUE(WriteSparsePoints(m_folder.filePath("pkfile.ply"), m_points, error)) << qPrintable(error);
    }

    QTemporaryDir m_folder;
    std::vector<SparsePoint> m_points;
};

TEST_F(PairSelectionTest, SelectsPairsAtAUsableBaselineAndTheCoverageBox)
{
    const ProgramRun run = RunProgram(EngineProgram("Z10A4.exe"),
                                      {"--input", "pkfile.ply", "--bbox", "bbox.txt", "--views", "views.txt",
                                       "--output", "pairs.txt", "--coverage", "0.8"},
                                      m_folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    // 1-2 lie 20 degrees apart; 1-3 (90) and 2-3 (70) too far, 4 shares too little.
    EXPECT_EQ(ReadText(m_folder.filePath("pairs.txt")), "1 2\n");
    // The whole grid from -0.5 to 0.5, and the margin on every side.
    const QStringList box = ReadText(m_folder.filePath("bbox.txt")).split(' ');
    ASSERT_EQ(box.size(), 6);
    const double margin = kRegionMarginShare * std::sqrt(3.0);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(box[axis].toDouble(), -0.5 - margin, 1e-6);
        EXPECT_NEAR(box[axis + 3].toDouble(), 0.5 + margin, 1e-6);
    }
    const QStringList views = ReadText(m_folder.filePath("views.txt")).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(views.size(), 4);
    EXPECT_TRUE(views[0].startsWith("1 1331 0 1 2 ")) << qPrintable(views[0].left(40));
    EXPECT_EQ(views[3], "4 10 0 1 2 3 4 5 6 7 8 9");
    std::vector<OrientedPoint> dump;
    QString error;
    ASSERT_TRUE(ReadOrientedPoints(m_folder.filePath("dump.bnpts"), dump, error)) << qPrintable(error);
    EXPECT_EQ(dump.size(), m_points.size());
    for (const OrientedPoint& point : dump)
        EXPECT_NEAR(std::sqrt(point.normal[0] * point.normal[0] + point.normal[1] * point.normal[1]
                              + point.normal[2] * point.normal[2]),
                    1.0f, 1e-4f);
}

// Points on a unit sphere seen by three photos, seen by `views` of them.
std::vector<SparsePoint> SpherePoints(int count, const std::vector<int>& views)
{
    std::vector<SparsePoint> points;
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < count; ++i) {
        const double z = 1.0 - 2.0 * (i + 0.5) / count, r = std::sqrt(1.0 - z * z);
        SparsePoint point;
        point.position = {float(r * std::cos(golden * i)), float(r * std::sin(golden * i)), float(z)};
        point.images = views;
        points.push_back(point);
    }
    return points;
}

SparsePoint PointAt(float x, float y, float z, const std::vector<int>& views)
{
    SparsePoint point;
    point.position = {x, y, z};
    point.images = views;
    return point;
}

struct BoxCase {
    const char* what;
    std::vector<SparsePoint> extra;  // besides the sphere
    std::array<double, 6> objectBox; // what the box must hold beyond its margin
};

// The sphere and what each case adds: the box is the one around what three
// photos agree on, less the strays, and the margin.
class PairSelectionBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(PairSelectionBoxTest, BoxHoldsWhatThreePhotosAgreeOnAndAMargin)
{
    QTemporaryDir folder;
    StitchScene scene;
    scene.cameras.push_back({1, 800, 600, 700, 400, 300, 0});
    for (const auto& [id, degrees] : std::vector<std::pair<int, double>>{{1, 0}, {2, 20}, {3, 10}})
        scene.images.push_back(CameraAt(id, degrees));
    QString error;
    ASSERT_TRUE(WriteStitchFile(folder.filePath("pkfile.cams"), scene, error)) << qPrintable(error);
    std::vector<SparsePoint> points = SpherePoints(3000, {1, 2, 3});
    points.insert(points.end(), GetParam().extra.begin(), GetParam().extra.end());
    ASSERT_TRUE(WriteSparsePoints(folder.filePath("pkfile.ply"), points, error)) << qPrintable(error);
    const ProgramRun run =
        RunProgram(EngineProgram("Z10A4.exe"), {"--input", "pkfile.ply", "--bbox", "bbox.txt", "--coverage", "0.8"},
                   folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    const QStringList box = ReadText(folder.filePath("bbox.txt")).split(' ');
    ASSERT_EQ(box.size(), 6);
    const std::array<double, 6>& object = GetParam().objectBox;
    const double margin = kRegionMarginShare
                          * std::sqrt(std::pow(object[3] - object[0], 2) + std::pow(object[4] - object[1], 2)
                                      + std::pow(object[5] - object[2], 2));
    for (size_t axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(box[int(axis)].toDouble(), object[axis] - margin, 0.02) << GetParam().what << " " << axis;
        EXPECT_NEAR(box[int(axis) + 3].toDouble(), object[axis + 3] + margin, 0.02) << GetParam().what << " " << axis;
    }
}

std::vector<SparsePoint> ThinSpike()
{
    // Twelve points along a spike to x = 1.8, two hundredths apart across.
    std::vector<SparsePoint> spike;
    for (int i = 0; i < 12; ++i)
        spike.push_back(PointAt(1.0f + 0.07f * float(i + 1) - 0.04f, 0.01f * float(i % 2), 0, {1, 2, 3}));
    return spike;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PairSelectionBoxTest,
    ::testing::Values(BoxCase{"the sphere alone", {}, {-1, -1, -1, 1, 1, 1}},
                      BoxCase{"strays far out",
                              {PointAt(-30, -30, -30, {1, 2, 3}), PointAt(40, 40, 40, {1, 2, 3})},
                              {-1, -1, -1, 1, 1, 1}},
                      BoxCase{"points only two photos see",
                              {PointAt(0, 0, 2.5f, {1, 2}), PointAt(0, 0.01f, 2.5f, {1, 2}), PointAt(0, -3, 0, {2, 3})},
                              {-1, -1, -1, 1, 1, 1}},
                      BoxCase{"a thin spike with few points", ThinSpike(), {-1, -1, -1, 1.8, 1, 1}},
                      // A finger's tip, where the photos found points, and not along its sides.
                      BoxCase{"a tip of a few points apart from its part",
                              {PointAt(1.6f, 0, 0, {1, 2, 3}), PointAt(1.63f, 0.01f, 0, {1, 2, 3})},
                              {-1, -1, -1, 1.63, 1, 1}}));

// Cameras 10 degrees apart on an arc, all seeing every point: each has at
// least three partners, so that the dense step can check depths against each other.
// Runs the pair selection on the folder's cameras and points; the image ids of each pair it wrote.
void SelectPairs(const QTemporaryDir& folder, std::vector<std::pair<int, int>>& pairs)
{
    const ProgramRun run =
        RunProgram(EngineProgram("Z10A4.exe"), {"--input", "pkfile.ply", "--bbox", "bbox.txt", "--output", "pairs.txt"},
                   folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    for (const QString& line : ReadText(folder.filePath("pairs.txt")).split('\n', Qt::SkipEmptyParts)) {
        const QStringList ids = line.split(' ');
        ASSERT_EQ(ids.size(), 2) << qPrintable(line);
        pairs.emplace_back(ids[0].toInt(), ids[1].toInt());
    }
}

TEST(PairSelectionPartnersTest, EveryImageGetsSeveralPartners)
{
    QTemporaryDir folder;
    StitchScene scene;
    scene.cameras.push_back({1, 800, 600, 700, 400, 300, 0});
    for (int id = 1; id <= 8; ++id)
        scene.images.push_back(CameraAt(id, 10.0 * (id - 1)));
    QString error;
    ASSERT_TRUE(WriteStitchFile(folder.filePath("pkfile.cams"), scene, error)) << qPrintable(error);
    ASSERT_TRUE(WriteSparsePoints(folder.filePath("pkfile.ply"), SpherePoints(500, {1, 2, 3, 4, 5, 6, 7, 8}), error))
        << qPrintable(error);
    std::vector<std::pair<int, int>> pairs;
    ASSERT_NO_FATAL_FAILURE(SelectPairs(folder, pairs));
    std::map<int, int> partners;
    for (const auto& [first, second] : pairs) {
        EXPECT_LE(std::abs(first - second), 4) << "a baseline over 40 degrees: " << first << " " << second;
        ++partners[first];
        ++partners[second];
    }
    ASSERT_EQ(partners.size(), 8u);
    for (const auto& [image, count] : partners)
        EXPECT_GE(count, 3) << "image " << image;
}

// A ring of 60 cameras 6 degrees apart, all seeing every point: the pairs
// chosen by a photo's partners come on top of its own, and still no photo is
// in more than six pairs, while each keeps several.
TEST(PairSelectionPartnersTest, PairsPerPhotoStayBoundedOnALongRing)
{
    constexpr int kCameras = 60;
    QTemporaryDir folder;
    StitchScene scene;
    scene.cameras.push_back({1, 800, 600, 700, 400, 300, 0});
    std::vector<int> ids;
    for (int id = 1; id <= kCameras; ++id) {
        scene.images.push_back(CameraAt(id, 6.0 * (id - 1)));
        ids.push_back(id);
    }
    QString error;
    ASSERT_TRUE(WriteStitchFile(folder.filePath("pkfile.cams"), scene, error)) << qPrintable(error);
    ASSERT_TRUE(WriteSparsePoints(folder.filePath("pkfile.ply"), SpherePoints(600, ids), error)) << qPrintable(error);
    std::vector<std::pair<int, int>> pairs;
    ASSERT_NO_FATAL_FAILURE(SelectPairs(folder, pairs));
    std::map<int, int> partners;
    for (const auto& [first, second] : pairs) {
        ++partners[first];
        ++partners[second];
    }
    ASSERT_EQ(partners.size(), size_t(kCameras));
    for (const auto& [image, count] : partners) {
        EXPECT_LE(count, 6) << "image " << image;
        EXPECT_GE(count, 3) << "image " << image;
    }
}

TEST_F(PairSelectionTest, ChainArgumentsWriteTheBoxAndThePoints)
{
    const ProgramRun run =
        RunProgram(EngineProgram("Z10A4.exe"),
                   {"--input", "pkfile.ply", "--bbox", "bbox.txt", "--coverage", "0.800000"}, m_folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    EXPECT_EQ(FolderEntries(m_folder.path()), (QStringList{"bbox.txt", "dump.bnpts", "pkfile.cams", "pkfile.ply"}));
}

TEST_F(PairSelectionTest, MissingCamerasAreUnreadableInput)
{
    ASSERT_TRUE(QFile::remove(m_folder.filePath("pkfile.cams")));
    const ProgramRun run =
        RunProgram(EngineProgram("Z10A4.exe"), {"--input", "pkfile.ply", "--bbox", "bbox.txt"}, m_folder.path());
    EXPECT_EQ(run.exitCode, 2) << run.output.constData();
    EXPECT_EQ(FolderEntries(m_folder.path()), QStringList{"pkfile.ply"});
}

TEST(SharedViewsTest, LongTracksAreCountedForABoundedSample)
{
    // 1000 registered images, the most a stitch file holds; a few points seen
    // by every one of them, each id listed twice.
    std::map<int, Vec3d> centres;
    for (int id = 1; id <= kMaxStitchImages; ++id)
        centres[id] = {double(id), 0, 10};
    std::vector<SparsePoint> points(8);
    for (SparsePoint& point : points)
        for (int repeat = 0; repeat < 2; ++repeat)
            for (int id = kMaxStitchImages; id >= 1; --id)
                point.images.push_back(id);
    points.back().images = {3, 1, 2, 999999}; // a short track, an unknown image left out

    const std::vector<int> sample = CountedTrack(points.front(), centres);
    ASSERT_EQ(sample.size(), kMostTrackImagesCounted);
    EXPECT_TRUE(std::is_sorted(sample.begin(), sample.end()));
    EXPECT_EQ(std::adjacent_find(sample.begin(), sample.end()), sample.end());
    EXPECT_EQ(sample.front(), 1);
    EXPECT_GT(sample.back(), kMaxStitchImages - kMaxStitchImages / int(kMostTrackImagesCounted) - 1);
    EXPECT_EQ(CountedTrack(points.back(), centres), (std::vector<int>{1, 2, 3}));

    const SharedViewCount count = CountSharedViews(points, centres);
    const size_t perLongTrack = kMostTrackImagesCounted * (kMostTrackImagesCounted - 1) / 2;
    EXPECT_EQ(count.additions, 7 * perLongTrack + 3);
    EXPECT_LE(count.pairs.size(), perLongTrack + 3);
}

TEST(StitchFileTest, RoundTripKeepsPathsWithSpaces)
{
    QTemporaryDir folder;
    StitchScene scene;
    scene.cameras.push_back({3, 800, 600, 712.5, 400, 300, -0.01});
    scene.images.push_back(CameraAt(7, 45));
    scene.images.back().path = "C:/photos/my photo 7.jpg";
    scene.points.push_back({{1, 2, 3}, {10, 20, 30}, 0.5, {7}});
    QString error;
    ASSERT_TRUE(WriteStitchFile(folder.filePath("stitch.txt"), scene, error)) << qPrintable(error);
    StitchScene read;
    ASSERT_TRUE(ReadStitchFile(folder.filePath("stitch.txt"), read, error)) << qPrintable(error);
    ASSERT_EQ(read.images.size(), 1u);
    EXPECT_EQ(read.images[0].path, "C:/photos/my photo 7.jpg");
    EXPECT_NEAR(read.images[0].Centre()[0], 10 * std::cos(M_PI / 4), 1e-9);
    ASSERT_EQ(read.points.size(), 1u);
    EXPECT_EQ(read.points[0].images, std::vector<int>{7});
    EXPECT_DOUBLE_EQ(read.cameras[0].focal, 712.5);
}

TEST(StitchFileTest, RefusesMalformedLines)
{
    const char* texts[] = {
        "KSTITCH 2\n",
        "KSTITCH 1\ncamera 1 PINHOLE 800 600 700 400 300 0\n",
        "KSTITCH 1\nimage 1 1 1 0 0 0 0 0 nan 1 a.jpg\n",
        "KSTITCH 1\npoint 0 0 0 1 2 3 0.5 3 1 2\n", // the track is one id short
        "KSTITCH 1\npoint 0 0 0 1 2 3 0.5 99999999 1\n",
        "KSTITCH 1\nimage 1 1 0 0 0 0 0 0 5 1 a.jpg\n", // a zero quaternion is no rotation
    };
    for (const char* text : texts) {
        QTemporaryDir folder;
        QFile file(folder.filePath("pose"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) > 0);
        file.close();
        StitchScene read;
        QString error;
        EXPECT_FALSE(ReadStitchFile(folder.filePath("pose"), read, error)) << text;
    }
}

TEST(StitchFileTest, RefusesMoreImagesThanItsBudget)
{
    QByteArray text = "KSTITCH 1\n";
    for (int i = 1; i <= kMaxStitchImages + 1; ++i)
        text += "image " + QByteArray::number(i) + " 1 1 0 0 0 0 0 0 1 a.jpg\n";
    QTemporaryDir folder;
    QFile file(folder.filePath("pose"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    file.close();
    StitchScene read;
    QString error;
    EXPECT_FALSE(ReadStitchFile(folder.filePath("pose"), read, error));
    EXPECT_TRUE(error.contains("more than")) << qPrintable(error);
}

} // namespace
