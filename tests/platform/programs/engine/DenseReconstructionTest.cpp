// The dense cloud, the global mesh and the refinement on a textured sphere
// drawn by the test from a ring of known cameras.

#include "EngineTestSupport.h"
#include "SparsePoints.h"
#include "StitchFile.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <functional>
#include <memory>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;

// The cameras stand at distance sqrt(17) from the centre, so the sphere's outline has a radius of
// 560 / 4 = 140 pixels and fits well inside the 480 rows.
constexpr int kWidth = 640, kHeight = 480;
constexpr double kFocal = 560;
constexpr int kRing = 12;
constexpr double kRingRadius = 4.0, kRingHeight = 1.0;

// Blobs of many sizes and colours over longitude and latitude.
QImage SphereTexture()
{
    // Twice as wide as high, because longitude spans 360 degrees and latitude 180.
    QImage texture(1024, 512, QImage::Format_RGB32);
    texture.fill(Qt::white);
    // A fixed seed draws the same texture on every run, so the thresholds below meet the same
    // photos each time.
    QRandomGenerator random(7);
    QPainter painter(&texture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 2500; ++i) {
        painter.setBrush(QColor::fromRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
        const double radius = 2 + random.bounded(10.0);
        painter.drawEllipse(QPointF(random.bounded(1024.0), random.bounded(512.0)), radius, radius);
    }
    return texture;
}

// A world point X lands in the camera at R (X - C), which is R X + t with t = -R C. Scene files
// hold t, while the tests reason with the centre, so both forms are needed.
struct Shot {
    Eigen::Matrix3d rotation; // world to camera
    Eigen::Vector3d centre;
    Eigen::Vector3d Translation() const { return -rotation * centre; }
};

// Builds the axes right, down and forward, in that order of rows, which makes a proper rotation.
// The centre must not lie on the z axis: forward would then be parallel to it and the cross
// product would give no direction to the right.
Shot LookingAtOrigin(const Eigen::Vector3d& centre)
{
    const Eigen::Vector3d forward = -centre.normalized();
    const Eigen::Vector3d right = forward.cross(Eigen::Vector3d::UnitZ()).normalized();
    const Eigen::Vector3d down = forward.cross(right);
    Shot shot;
    shot.rotation.row(0) = right;
    shot.rotation.row(1) = down;
    shot.rotation.row(2) = forward;
    shot.centre = centre;
    return shot;
}

Shot RingShot(int index)
{
    // Neighbours stand 30 degrees apart; index 3, for example, is at 90 degrees, so its centre is
    // (0, 4, 1).
    const double angle = 2 * M_PI * index / kRing;
    return LookingAtOrigin({kRingRadius * std::cos(angle), kRingRadius * std::sin(angle), kRingHeight});
}

// The unit sphere at the origin by casting a ray per pixel.
QImage SpherePhoto(const Shot& shot, const QImage& texture)
{
    QImage photo(kWidth, kHeight, QImage::Format_RGB32);
    photo.fill(QColor(90, 90, 90));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Rays go through pixel centres: columns 319 and 320 lie at -0.5 and +0.5 from the
            // principal point, which is the middle of the image, as in the camera written by
            // WriteRingCameras().
            const Eigen::Vector3d local((x - kWidth / 2.0 + 0.5) / kFocal, (y - kHeight / 2.0 + 0.5) / kFocal, 1);
            const Eigen::Vector3d ray = (shot.rotation.transpose() * local).normalized();
            // With a unit ray, the hit at distance t solves t² + 2bt + c = 0. For a ray straight
            // at the centre b = -sqrt(17) and c = 16, so disc is 1 and the near hit lies at
            // sqrt(17) - 1, about 3.12. A negative disc means that the ray misses and the pixel
            // keeps the grey background.
            const double b = shot.centre.dot(ray), c = shot.centre.squaredNorm() - 1;
            const double disc = b * b - c;
            if (disc < 0)
                continue;
            // The smaller root is the side facing the camera; the larger one would paint the
            // hidden back of the sphere.
            const Eigen::Vector3d hit = shot.centre + ray * (-b - std::sqrt(disc));
            const double u = (std::atan2(hit.y(), hit.x()) + M_PI) / (2 * M_PI);
            // Rounding can push z slightly past 1 at a pole, where acos would give NaN, hence the
            // clamp.
            const double v = std::acos(std::clamp(hit.z(), -1.0, 1.0)) / M_PI;
            // At u = 1 the column would be 1024, one past the last, so both indices are capped.
            photo.setPixel(x, y,
                           texture.pixel(std::min(int(u * texture.width()), texture.width() - 1),
                                         std::min(int(v * texture.height()), texture.height() - 1)));
        }
    }
    return photo;
}

bool WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    // The size check catches a short write. An empty text succeeds and leaves an empty file, which
    // is how Prepare() makes views.txt.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

StitchImage ImageOf(int id, const Shot& shot, const QString& path)
{
    StitchImage image;
    image.id = id;
    image.camera = 1;
    // The file's rotation is a quaternion with w first, while Eigen stores it last, so the parts
    // are named one by one.
    const Eigen::Quaterniond q(shot.rotation);
    image.rotation = {q.w(), q.x(), q.y(), q.z()};
    const Eigen::Vector3d t = shot.Translation();
    image.translation = {t.x(), t.y(), t.z()};
    image.registered = true;
    image.path = path;
    return image;
}

// pkfile.cams for the ring cameras `ids`, with their photos in `photos`.
bool WriteRingCameras(const QString& path, const std::vector<int>& ids, const QString& photos, int width = kWidth,
                      int height = kHeight)
{
    StitchScene scene;
    // The width and height parameters go into the camera record alone; the focal length, the
    // principal point and the photos stay as they are. This lets a test declare a size that does
    // not match its photos.
    scene.cameras.push_back({1, width, height, kFocal, kWidth / 2.0, kHeight / 2.0, 0});
    // Image ids are the ring indices starting at 0, and pairs.txt uses the same numbers. The blank
    // in each photo's name also makes the programs cope with such paths.
    for (int id : ids)
        scene.images.push_back(ImageOf(id, RingShot(id), QString("%1/photo %2.png").arg(photos).arg(id)));
    QString error;
    return WriteStitchFile(path, scene, error);
}

// Facing the point, up to a grazing angle that an estimated normal may miss by.
bool Faces(const Eigen::Vector3d& camera, const Eigen::Vector3d& point, const Eigen::Vector3d& normal)
{
    // A cosine of -0.1 allows about 96 degrees between the normal and the direction to the camera.
    return (camera - point).normalized().dot(normal) > -0.1;
}

// Nothing left in the folder but what the test put there.
void ExpectNoOutput(const QString& folder, const QStringList& before)
{
    // Hidden entries are listed too, so a temporary file with a leading dot would be noticed. The
    // order by name matches Entries(), which makes the two lists comparable.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), before);
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The photos are drawn once for the whole suite, since casting a ray per pixel for twelve images
// is slow, and tests must leave them unchanged. Each test has a working folder of its own, which
// goes away with the fixture.
class DenseCloudTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_photos = std::make_unique<QTemporaryDir>();
        const QImage texture = SphereTexture();
        for (int i = 0; i < kRing; ++i)
            ASSERT_TRUE(SpherePhoto(RingShot(i), texture).save(s_photos->filePath(QString("photo %1.png").arg(i))));
    }
    static void TearDownTestSuite() { s_photos.reset(); }

    // A working folder with the cameras `ids`, the pairs and the box.
    void Prepare(const std::vector<int>& ids, const QString& pairs, const QString& box = "-1.2 -1.2 -1.2 1.2 1.2 1.2")
    {
        // No command line below names this file, so it has to keep this name and stand beside the
        // other inputs.
        ASSERT_TRUE(WriteRingCameras(m_work.filePath("pkfile.cams"), ids, s_photos->path()));
        ASSERT_TRUE(WriteText(m_work.filePath("pairs.txt"), pairs));
        ASSERT_TRUE(WriteText(m_work.filePath("bbox.txt"), box));
        ASSERT_TRUE(WriteText(m_work.filePath("views.txt"), ""));
    }

    ProgramRun RunDense(const QStringList& extra = {}) const
    {
        // The extra options come last, so a test can give -m again after the fixed -m 0; the tests
        // that do so count on the later value.
        return RunProgram(EngineProgram("Z10A5.exe"),
                          QStringList{"-m", "0", "--sampling", "2", "--bbox", m_work.filePath("bbox.txt"), "--views",
                                      m_work.filePath("views.txt"), "--pairs", m_work.filePath("pairs.txt"), "--output",
                                      m_work.filePath("dense.ply")}
                              + extra);
    }

    static std::unique_ptr<QTemporaryDir> s_photos;
    QTemporaryDir m_work;
};

std::unique_ptr<QTemporaryDir> DenseCloudTest::s_photos;

QString RingPairs()
{
    QString pairs;
    // Links each camera with the next and closes the ring, smaller id first: the last line is "0
    // 11" and not "11 0".
    for (int i = 0; i < kRing; ++i)
        pairs += QString("%1 %2\n").arg(std::min(i, (i + 1) % kRing)).arg(std::max(i, (i + 1) % kRing));
    return pairs;
}

std::vector<int> AllRing()
{
    std::vector<int> ids(kRing);
    for (int i = 0; i < kRing; ++i)
        ids[size_t(i)] = i;
    return ids;
}

TEST_F(DenseCloudTest, PointsLieOnTheSphereAndCoverItsSeenSide)
{
    Prepare(AllRing(), RingPairs());
    const ProgramRun run = RunDense();
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    std::vector<SparsePoint> points;
    QString error;
    ASSERT_TRUE(ReadSparsePoints(m_work.filePath("dense.ply"), points, error)) << qPrintable(error);
    // About one point per pixel footprint of the seen side.
    ASSERT_GT(points.size(), 30000u);

    // Comparisons add 0 or 1, so each of these ends as a count that is checked below as a share of
    // its total.
    size_t near = 0, far = 0, outward = 0, listed = 0, facing = 0;
    for (const SparsePoint& point : points) {
        const Eigen::Vector3d p(point.position[0], point.position[1], point.position[2]);
        const Eigen::Vector3d n(point.normal[0], point.normal[1], point.normal[2]);
        far += std::abs(p.norm() - 1) > 0.1;
        near += std::abs(p.norm() - 1) < 0.02;
        // A dot product above 0.8 means that the estimated normal is within about 37 degrees of
        // the true one.
        outward += n.dot(p.normalized()) > 0.8;
        // Only cameras that face the point saw it (but for a few at its limb).
        for (int id : point.images) {
            ++listed;
            // The sphere's true normal is used here, so a poorly estimated normal cannot hide or
            // cause a wrong camera id.
            facing += Faces(RingShot(id).centre, p, p.normalized());
        }
    }
    EXPECT_GT(double(facing), 0.97 * double(listed));
    EXPECT_GT(double(near), 0.9 * double(points.size()));
    EXPECT_LT(double(far), 0.001 * double(points.size()));
    EXPECT_GT(double(outward), 0.9 * double(points.size()));

    // Every direction of the band the ring sees well has points near it.
    for (int longitude = 0; longitude < 360; longitude += 10) {
        // The cameras stand above the equator and see more of the upper half, so the band reaches
        // to 40 degrees north and only 20 south.
        for (int latitude : {-20, 0, 20, 40}) {
            const double lon = longitude * M_PI / 180, lat = latitude * M_PI / 180;
            const Eigen::Vector3d direction(std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon),
                                            std::sin(lat));
            double closest = 1e9;
            for (const SparsePoint& point : points)
                closest = std::min(
                    closest,
                    (Eigen::Vector3d(point.position[0], point.position[1], point.position[2]) - direction).norm());
            // On the unit sphere 0.1 is a little under 6 degrees, so with samples 10 degrees apart
            // in longitude a hole of any size worth noting near one of them shows up.
            EXPECT_LT(closest, 0.1) << longitude << " " << latitude;
        }
    }
}

TEST_F(DenseCloudTest, PhotosBecomeALayeredMeshNearTheSphere)
{
    Prepare(AllRing(), RingPairs());
    ProgramRun run = RunDense();
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    // Each program reads what the one before left in the working folder: dense.ply goes in here,
    // and global.ply and visib.ply go on to the refinement. The exit codes are therefore asserted
    // between the steps.
    run = RunProgram(EngineProgram("Z10A6.exe"),
                     {"--input", m_work.filePath("dense.ply"), "--sampling", "2", "--bbox", m_work.filePath("bbox.txt"),
                      "--views", m_work.filePath("views.txt"), "--output", m_work.filePath("global.ply"), "--visib",
                      m_work.filePath("visib.ply")});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    std::vector<SparsePoint> visib;
    QString error;
    ASSERT_TRUE(ReadSparsePoints(m_work.filePath("visib.ply"), visib, error)) << qPrintable(error);
    ASSERT_GT(visib.size(), 300u);
    size_t near = 0, listed = 0, facing = 0;
    for (const SparsePoint& vertex : visib) {
        const Eigen::Vector3d p(vertex.position[0], vertex.position[1], vertex.position[2]);
        near += std::abs(p.norm() - 1) < 0.05;
        for (int id : vertex.images) {
            ++listed;
            facing += Faces(RingShot(id).centre, p, p.normalized());
        }
    }
    // The poles, which the ring sees only at a grazing angle, are the least
    // sure; the coarse mesh's normals differ a little from the sphere's.
    EXPECT_GT(double(near), 0.9 * double(visib.size()));
    EXPECT_GT(double(facing), 0.97 * double(listed));

    run = RunProgram(EngineProgram("Z10A7.exe"),
                     {"--input", m_work.filePath("global.ply"), "--visib", m_work.filePath("visib.ply"), "-m", "1",
                      "-M", "2", "--smooth", "10", "--subdivide", "72", "--output", m_work.filePath("refined.ply")});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    // The name given as output is a base: refined.ply leads to refined_0.ply up to refined_3.ply.
    for (int level = 0; level < 4; ++level)
        EXPECT_TRUE(QFileInfo(m_work.filePath(QString("refined_%1.ply").arg(level))).isFile()) << level;
}

// The name serves twice, as the test's name and as the key by which the test body chooses extra
// preparation. Renaming a case here without changing the body would silently drop that
// preparation.
struct DenseFailure {
    const char* name;
    QString pairs;
    QString box;
    QStringList extra;
    int exitCode;
};

class DenseFailureTest : public DenseCloudTest, public ::testing::WithParamInterface<DenseFailure> {};

TEST_P(DenseFailureTest, ExitsWithTheReasonAndLeavesNoOutput)
{
    const DenseFailure& failure = GetParam();
    // Cameras 0 and 1 are neighbours and make a usable pair, while 5 stands 150 degrees round the
    // ring from 0.
    Prepare({0, 1, 5}, failure.pairs, failure.box);
    if (QString(failure.name) == "missing_photo") {
        ASSERT_TRUE(WriteRingCameras(m_work.filePath("pkfile.cams"), {0, 1}, m_work.filePath("nowhere")));
    }
    if (QString(failure.name) == "photo_of_another_size") {
        // Photo 0 is now 32 by 24 while its camera still says 640 by 480; photo 1 is right, so the
        // size of one photo is the sole fault.
        ASSERT_TRUE(QImage(32, 24, QImage::Format_RGB32).save(m_work.filePath("photo 0.png")));
        ASSERT_TRUE(QFile::copy(s_photos->filePath("photo 1.png"), m_work.filePath("photo 1.png")));
        ASSERT_TRUE(WriteRingCameras(m_work.filePath("pkfile.cams"), {0, 1}, m_work.path()));
    }
    if (QString(failure.name) == "camera_beyond_the_pixel_budget") {
        // The camera claims 3.6 billion pixels although the photos are small, so the refusal has
        // to rest on the declared size or on its mismatch with the photo, and come as an ordinary
        // exit.
        ASSERT_TRUE(WriteRingCameras(m_work.filePath("pkfile.cams"), {0, 1}, s_photos->path(), 60000, 60000));
    }
    if (QString(failure.name) == "no_cameras_file") {
        ASSERT_TRUE(QFile::remove(m_work.filePath("pkfile.cams")));
    }
    // The listing is taken after all preparation, so what the case itself wrote or removed does
    // not count as output.
    const QStringList before = Entries(m_work.path());
    const ProgramRun run = RunDense(failure.extra);
    EXPECT_EQ(run.exitCode, failure.exitCode) << run.output.constData();
    // The tag shows that the program gave a message of its own and did not just end with a
    // matching code.
    EXPECT_TRUE(run.output.contains("[Z10A5]")) << run.output.constData();
    ExpectNoOutput(m_work.path(), before);
}

const char* const kBox = "-1.2 -1.2 -1.2 1.2 1.2 1.2";

// Exit code 1 stands for a bad option, 2 for input files that are missing, malformed or
// contradictory, and 3 for inputs that can be read but yield no cloud. An empty pairs file belongs
// to the last group, while a pair naming an unknown photo belongs to the second.
INSTANTIATE_TEST_SUITE_P(Cases, DenseFailureTest,
                         ::testing::Values(DenseFailure{"unknown_matcher", "0 1\n", kBox, {"-m", "2"}, 1},
                                           DenseFailure{"no_cameras_file", "0 1\n", kBox, {}, 2},
                                           DenseFailure{"pair_names_an_unknown_photo", "0 99\n", kBox, {}, 2},
                                           DenseFailure{"pair_of_one_photo", "1 1\n", kBox, {}, 2},
                                           DenseFailure{"box_not_finite", "0 1\n", "-1 -1 -1 nan 1 1", {}, 2},
                                           DenseFailure{"box_inside_out", "0 1\n", "1 1 1 -1 -1 -1", {}, 2},
                                           DenseFailure{"missing_photo", "0 1\n", kBox, {}, 2},
                                           DenseFailure{"photo_of_another_size", "0 1\n", kBox, {}, 2},
                                           DenseFailure{"camera_beyond_the_pixel_budget", "0 1\n", kBox, {}, 2},
                                           DenseFailure{"no_pairs", "", kBox, {}, 3},
                                           DenseFailure{"box_away_from_the_object", "0 1\n", "5 5 5 6 6 6", {}, 3},
                                           DenseFailure{"pairs_without_common_view", "0 5\n", kBox, {}, 3}),
                         [](const ::testing::TestParamInfo<DenseFailure>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DenseCloudTest, UnwritableOutputFolderFailsAndLeavesNothing)
{
    Prepare({0, 1, 2}, "0 1\n1 2\n");
    const QStringList before = Entries(m_work.path());
    // RunDense() fixes the output path, so the program is called directly. Cameras and pairs are
    // usable here, which leaves the missing folder as the reason to fail.
    const ProgramRun run = RunProgram(EngineProgram("Z10A5.exe"),
                                      {"--bbox", m_work.filePath("bbox.txt"), "--pairs", m_work.filePath("pairs.txt"),
                                       "--output", m_work.filePath("no such folder/dense.ply")});
    EXPECT_EQ(run.exitCode, 3) << run.output.constData();
    ExpectNoOutput(m_work.path(), before);
}

TEST_F(DenseCloudTest, SmartCropAndBlockMatchingStillFindTheSphere)
{
    // A box far larger than the sphere, cropped to what three views see.
    Prepare(AllRing(), RingPairs(), "-3 -3 -3 3 3 3");
    const ProgramRun run = RunDense({"--smartcrop", "-m", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    std::vector<SparsePoint> points;
    QString error;
    ASSERT_TRUE(ReadSparsePoints(m_work.filePath("dense.ply"), points, error)) << qPrintable(error);
    // The limits are looser than in the test of the plain run, 1000 points against 30000 and 0.05
    // against 0.02, because the box has over fifteen times the volume and the other matcher is
    // used.
    ASSERT_GT(points.size(), 1000u);
    size_t near = 0;
    for (const SparsePoint& point : points)
        near += std::abs(Eigen::Vector3d(point.position[0], point.position[1], point.position[2]).norm() - 1) < 0.05;
    EXPECT_GT(double(near), 0.8 * double(points.size()));
}

// A ring of radius 1 round the z axis with a tube of radius 0.5: the tube's
// near side hides its far inner side from the ring cameras.
constexpr double kTorusRing = 1.0, kTorusTube = 0.5;

Eigen::Vector3d TorusNormal(const Eigen::Vector3d& p)
{
    // The normal points away from the nearest point of the ring's centre line. At (-0.5, 0, 0)
    // that point is (-1, 0, 0), so the normal is +x, towards camera 0. A point on the z axis has
    // no nearest ring point and must not be passed in.
    const Eigen::Vector3d onRing = kTorusRing * Eigen::Vector3d(p.x(), p.y(), 0).normalized();
    return (p - onRing).normalized();
}

double TorusDistance(const Eigen::Vector3d& p)
{
    // The distance has no sign: points inside and outside the tube count alike, and (1.5, 0, 0)
    // gives 0.
    return std::abs((p - kTorusRing * Eigen::Vector3d(p.x(), p.y(), 0).normalized()).norm() - kTorusTube);
}

// Samples about `spacing` apart with outward normals.
std::vector<SparsePoint> TorusSamples(double spacing)
{
    std::vector<SparsePoint> points;
    // Rows run round the tube and points run along each row, with the count fitted to the row's
    // length. At a spacing of 0.06 there are 52 rows, with 157 points on the outermost and 52 on
    // the innermost, so the density stays even.
    const int around = int(2 * M_PI * kTorusTube / spacing);
    for (int j = 0; j < around; ++j) {
        const double v = 2 * M_PI * j / around;
        const double radius = kTorusRing + kTorusTube * std::cos(v);
        const int along = int(2 * M_PI * radius / spacing);
        for (int i = 0; i < along; ++i) {
            // Odd rows are shifted by half a step, so that points do not line up across rows.
            const double u = 2 * M_PI * (i + 0.5 * (j % 2)) / along;
            const Eigen::Vector3d p(radius * std::cos(u), radius * std::sin(u), kTorusTube * std::sin(v));
            const Eigen::Vector3d normal = TorusNormal(p);
            SparsePoint point;
            point.position = {float(p.x()), float(p.y()), float(p.z())};
            point.normal = {float(normal.x()), float(normal.y()), float(normal.z())};
            // Every sample claims camera 0 alone. A mesher that merely passed these lists on would
            // fail the visibility checks, which expect cameras 4 to 8 on the far side.
            point.images = {0};
            points.push_back(point);
        }
    }
    return points;
}

class GlobalMeshTest : public ::testing::Test {
protected:
    // Writes the inputs under fixed names and overwrites what is there, so a test may call it
    // again to restore them.
    void SetUp() override
    {
        const std::vector<SparsePoint> points = TorusSamples(0.06);
        QString error;
        ASSERT_TRUE(WriteSparsePoints(m_work.filePath("dense.ply"), points, error)) << qPrintable(error);
        // No photos exist in this folder, so these tests also show that meshing needs just the
        // cameras.
        ASSERT_TRUE(WriteRingCameras(m_work.filePath("pkfile.cams"), AllRing(), m_work.path()));
        ASSERT_TRUE(WriteText(m_work.filePath("bbox.txt"), "-1.6 -1.6 -0.6 1.6 1.6 0.6"));
    }

    ProgramRun RunGlobal(const QString& output = {}) const
    {
        return RunProgram(EngineProgram("Z10A6.exe"),
                          {"--input", m_work.filePath("dense.ply"), "--sampling", "2", "--bbox",
                           m_work.filePath("bbox.txt"), "--views", m_work.filePath("views.txt"), "--output",
                           output.isEmpty() ? m_work.filePath("global.ply") : output, "--visib",
                           m_work.filePath("visib.ply")});
    }

    QTemporaryDir m_work;
};

Eigen::Vector3d PointOf(const SparsePoint& point)
{
    return {point.position[0], point.position[1], point.position[2]};
}

const SparsePoint& Nearest(const std::vector<SparsePoint>& records, const Eigen::Vector3d& to)
{
    // Searches all records and returns a reference into them: the vector must not be empty and has
    // to outlive the result.
    return *std::min_element(records.begin(), records.end(), [&to](const SparsePoint& a, const SparsePoint& b) {
        return (PointOf(a) - to).norm() < (PointOf(b) - to).norm();
    });
}

TEST_F(GlobalMeshTest, MeshFitsTheSphereAndListsOnlyCamerasThatSeeEachVertex)
{
    const ProgramRun run = RunGlobal();
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    Mavix::IO::ModelData mesh;
    ASSERT_TRUE(ReadPly(m_work.filePath("global.ply"), mesh));
    std::vector<SparsePoint> visib;
    QString error;
    ASSERT_TRUE(ReadSparsePoints(m_work.filePath("visib.ply"), visib, error)) << qPrintable(error);
    // Record i of visib.ply describes vertex i of the mesh. The refinement is given both files, so
    // count and order must agree; the loop below checks the positions up to rounding.
    ASSERT_EQ(visib.size(), mesh.mesh.n_vertices());
    ASSERT_GT(mesh.mesh.n_faces(), 1000u);

    size_t onSurface = 0;
    for (size_t i = 0; i < visib.size(); ++i) {
        const auto& q = mesh.mesh.point(mesh.mesh.vertex_handle(int(i)));
        const Eigen::Vector3d p = PointOf(visib[i]);
        EXPECT_LT((p - Eigen::Vector3d(q[0], q[1], q[2])).norm(), 1e-4) << i;
        onSurface += TorusDistance(p) < 0.03;
        // This checks one direction only, that no listed camera faces away. Cameras missing from a
        // list are caught by the exact comparison further down.
        for (int id : visib[i].images)
            EXPECT_TRUE(Faces(RingShot(id).centre, p, TorusNormal(p))) << i << " " << id;
    }
    EXPECT_GT(double(onSurface), 0.95 * double(visib.size()));

    // Outside, every camera that faces the vertex sees it. The inner side
    // faces camera 0 and lies in its frame, but the near side of the tube
    // stands between them.
    EXPECT_EQ(Nearest(visib, {-1.5, 0, 0}).images, (std::vector<int>{4, 5, 6, 7, 8}));
    // The line from camera 0 at (4, 0, 1) to this point passes x = 1 at a height of 0.33, which is
    // inside the tube of radius 0.5.
    const std::vector<int>& inner = Nearest(visib, {-0.5, 0, 0}).images;
    EXPECT_EQ(std::count(inner.begin(), inner.end(), 0), 0);
}

// A finger 3 % of the diagonal wide standing out of the torus: the surface
// keeps it to its tip, where a mesher of triangles many spacings wide cut it.
TEST_F(GlobalMeshTest, ThinFingerSurvivesToItsTip)
{
    constexpr double kFingerRadius = 0.06, kFingerEnd = 2.1, kSpacing = 0.02;
    // The torus is sampled as finely as the finger, so the whole cloud has one density.
    std::vector<SparsePoint> points = TorusSamples(kSpacing);
    const auto add = [&points](const Eigen::Vector3d& p, const Eigen::Vector3d& n) {
        SparsePoint point;
        point.position = {float(p.x()), float(p.y()), float(p.z())};
        point.normal = {float(n.x()), float(n.y()), float(n.z())};
        point.images = {0};
        points.push_back(point);
    };
    const int around = int(2 * M_PI * kFingerRadius / kSpacing);
    // The first ring of points lies 0.02 inside the torus's outer rim at x = 1.5, so no gap opens
    // where the finger joins it.
    for (double x = kTorusRing + kTorusTube - 0.02; x <= kFingerEnd; x += kSpacing)
        for (int i = 0; i < around; ++i) {
            const double angle = 2 * M_PI * i / around;
            const Eigen::Vector3d n(0, std::cos(angle), std::sin(angle));
            add(Eigen::Vector3d(x, 0, 0) + kFingerRadius * n, n);
        }
    // Closes the tip with a disc of rings. Radius 0 would get no points, so max() gives it one;
    // radii 0.02 and 0.04 get 6 and 12.
    for (double r = 0; r < kFingerRadius; r += kSpacing)
        for (int i = 0; i < std::max(1, int(2 * M_PI * r / kSpacing)); ++i) {
            const double angle = 2 * M_PI * i / std::max(1, int(2 * M_PI * r / kSpacing));
            add({kFingerEnd, r * std::cos(angle), r * std::sin(angle)}, Eigen::Vector3d::UnitX());
        }
    QString error;
    ASSERT_TRUE(WriteSparsePoints(m_work.filePath("dense.ply"), points, error)) << qPrintable(error);
    // The box from SetUp() ends at x = 1.6 and would cut off the finger, which reaches 2.1.
    ASSERT_TRUE(WriteText(m_work.filePath("bbox.txt"), "-1.6 -1.6 -0.6 2.2 1.6 0.6"));
    const ProgramRun run = RunGlobal();
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    std::vector<SparsePoint> visib;
    ASSERT_TRUE(ReadSparsePoints(m_work.filePath("visib.ply"), visib, error)) << qPrintable(error);
    // A tip cut back by more than one and a half spacings fails here.
    EXPECT_LT((PointOf(Nearest(visib, {kFingerEnd, 0, 0})) - Eigen::Vector3d(kFingerEnd, 0, 0)).norm(), 0.03)
        << run.output.constData();
    // Around the finger's middle, the surface stands at its radius.
    for (int i = 0; i < 8; ++i) {
        const double angle = 2 * M_PI * i / 8;
        const Eigen::Vector3d onFinger(1.85, kFingerRadius * std::cos(angle), kFingerRadius * std::sin(angle));
        EXPECT_LT((PointOf(Nearest(visib, onFinger)) - onFinger).norm(), 0.03) << i;
    }
}

TEST_F(GlobalMeshTest, BadInputsExitWithTheReasonAndLeaveNothing)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        QString output;
        int exitCode;
    };
    const QString dense = m_work.filePath("dense.ply");
    const std::vector<Case> cases = {
        {"missing cloud", [&] { QFile::remove(dense); }, {}, 2},
        {"too few points",
         [&] {
             std::vector<SparsePoint> few = TorusSamples(0.06);
             // The five points left are valid records, so the file reads well and the failure
             // comes from meshing, with code 3 and not 2.
             few.resize(5);
             QString error;
             WriteSparsePoints(dense, few, error);
         },
         {},
         3},
        {"box away from the object", [&] { WriteText(m_work.filePath("bbox.txt"), "5 5 5 6 6 6"); }, {}, 3},
        {"box not finite", [&] { WriteText(m_work.filePath("bbox.txt"), "0 0 0 1 1 inf"); }, {}, 2},
        {"missing output folder", [] {}, m_work.filePath("no such folder/global.ply"), 3},
    };
    for (const Case& c : cases) {
        // The cases share one folder, and a case may have removed or spoiled an input. Writing the
        // inputs anew before prepare leaves each case with just its own fault.
        SetUp();
        c.prepare();
        const QStringList before = Entries(m_work.path());
        const ProgramRun run = RunGlobal(c.output);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.output.constData();
        ExpectNoOutput(m_work.path(), before);
    }
}

TEST_F(GlobalMeshTest, StopDuringPoissonLeavesNothingBehind)
{
    QTemporaryDir temporary;
    const QStringList before = Entries(m_work.path());
    QProcess engine;
    engine.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A temporary folder of its own makes leftovers visible without mixing them with other
    // programs' files.
    environment.insert("TMPDIR", temporary.path());
    engine.setProcessEnvironment(environment);
    engine.start(EngineProgram("Z10A6.exe"),
                 {"--input", m_work.filePath("dense.ply"), "--bbox", m_work.filePath("bbox.txt"), "--output",
                  m_work.filePath("global.ply"), "--visib", m_work.filePath("visib.ply")});
    ASSERT_TRUE(engine.waitForStarted());
    QByteArray output;
    // The text may arrive split over several reads, so the output is gathered before searching.
    // The loop also ends after 30 seconds without output or when the program exits, and the
    // assertion after it tells these cases apart.
    while (!output.contains("Poisson reconstruction") && engine.waitForReadyRead(30000))
        output += engine.readAll();
    ASSERT_TRUE(output.contains("Poisson reconstruction")) << output.constData();

    // On Unix this sends SIGTERM. The expected code is 128 + 15 = 143, an ordinary exit, so the
    // program has to catch the signal, remove its temporary files and then leave by itself.
    engine.terminate();
    ASSERT_TRUE(engine.waitForFinished(10000));
    EXPECT_EQ(engine.exitCode(), 128 + SIGTERM);
    EXPECT_TRUE(Entries(temporary.path()).isEmpty());
    ExpectNoOutput(m_work.path(), before);
}

class RefinementTest : public ::testing::Test {
protected:
    ProgramRun RunRefine(const QStringList& options, const QString& output = {}) const
    {
        return RunProgram(EngineProgram("Z10A7.exe"),
                          QStringList{"--input", m_work.filePath("global.ply"), "--visib", m_work.filePath("visib.ply"),
                                      "--pairs", m_work.filePath("pairs.txt"), "--sampling", "2", "--views",
                                      m_work.filePath("views.txt"), "--output",
                                      output.isEmpty() ? m_work.filePath("refined.ply") : output}
                              + options);
    }

    QTemporaryDir m_work;
};

TEST_F(RefinementTest, FourLevelsEachWithHalfTheFacesOfTheOneBefore)
{
    // The sphere stands in for the mesh step's result, so its exact shape is known and the refined
    // vertices can be compared with radius 1.
    ASSERT_TRUE(WritePly(MakeSphere(4, 1.0f, {0, 0, 0}, 0.0f), m_work.filePath("global.ply")));
    const ProgramRun run = RunRefine({"-m", "1", "-M", "3", "--smooth", "5", "--subdivide", "72"});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    size_t previous = 0;
    for (int level = 0; level < 4; ++level) {
        Mavix::IO::ModelData mesh;
        ASSERT_TRUE(ReadPly(m_work.filePath(QString("refined_%1.ply").arg(level)), mesh)) << level;
        const size_t faces = mesh.mesh.n_faces();
        if (level == 0) {
            // Level 72 allows six times the standard edge, diagonal / 32: on a
            // sphere of area 4π about 2500 faces.
            EXPECT_GT(faces, 1500u);
            // The estimate in numbers: the box diagonal is 3.46, so the edge is 0.108 and an
            // equilateral triangle has an area of about 0.0051; 12.57 / 0.0051 gives roughly 2500.
            EXPECT_LT(faces, 4000u);
        } else {
            // Each level is compared with the one before and not with level 0, so previous has to
            // be updated at the end of every round.
            EXPECT_NEAR(double(faces) / double(previous), 0.5, 0.05) << level;
        }
        // The sphere goes in closed, and no level may open a hole in it.
        EXPECT_EQ(BoundaryEdges(mesh.mesh), 0u) << level;
        for (auto vertex : mesh.mesh.vertices())
            EXPECT_NEAR(mesh.mesh.point(vertex).norm(), 1.0, 0.03) << level;
        previous = faces;
    }
}

TEST_F(RefinementTest, BadInputsExitWithTheReasonAndLeaveNothing)
{
    // Two vertices without a face make a file that can be read but has nothing to refine, which is
    // why the case expects 3 and not 2.
    Mavix::IO::ModelData pointsOnly;
    pointsOnly.mesh.add_vertex({0, 0, 0});
    pointsOnly.mesh.add_vertex({1, 0, 0});
    // With neither flag set there is no global.ply at all, which is the missing input case.
    struct Case {
        const char* name;
        bool writeSphere;
        bool writePointsOnly;
        QStringList options;
        QString output;
        int exitCode;
    };
    const std::vector<Case> cases = {
        {"missing input", false, false, {}, {}, 2},
        {"fewest passes above the most", true, false, {"-m", "3", "-M", "1"}, {}, 1},
        {"subdivision not a number", true, false, {"--subdivide", "inf"}, {}, 1},
        {"edges too fine for the face budget", true, false, {"--subdivide", "1"}, {}, 3},
        {"no faces", false, true, {}, {}, 3},
        {"missing output folder", true, false, {}, m_work.filePath("no such folder/refined.ply"), 3},
    };
    for (const Case& c : cases) {
        // A mesh left by the previous case would hide a missing input, so the file is removed
        // before each case writes its own.
        QFile::remove(m_work.filePath("global.ply"));
        if (c.writeSphere) {
            ASSERT_TRUE(WritePly(MakeSphere(2, 1.0f, {0, 0, 0}, 0.0f), m_work.filePath("global.ply")));
        }
        if (c.writePointsOnly) {
            ASSERT_TRUE(WritePly(pointsOnly, m_work.filePath("global.ply")));
        }
        const QStringList before = Entries(m_work.path());
        // The coarse subdivision comes first and the case's options follow, so a case that gives
        // --subdivide itself relies on the later value being used.
        const ProgramRun run = RunRefine(QStringList{"--subdivide", "144"} + c.options, c.output);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.output.constData();
        ExpectNoOutput(m_work.path(), before);
    }
}

} // namespace
