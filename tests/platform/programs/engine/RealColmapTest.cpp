// Stitching with the real colmap on photos of a textured cube drawn by the
// test from known cameras; skipped where colmap is not installed.

#include "EngineTestSupport.h"
#include "PointMeasurements.h"
#include "SparsePoints.h"
#include "StitchFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;

using Vec3 = std::array<double, 3>;

constexpr int kWidth = 640, kHeight = 480;
constexpr double kFocal = 560;
constexpr int kTextureSize = 512;

Vec3 Minus(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// The vector must not be zero. For the cross product with the z axis this means that a camera may
// not stand straight above or below the origin; the circles used here keep at least 5.5 away from
// that axis.
Vec3 Unit(const Vec3& a)
{
    const double length = std::sqrt(Dot(a, a));
    return {a[0] / length, a[1] / length, a[2] / length};
}

// Blobs of many sizes and colours: texture that features can be found in.
QImage FaceTexture(quint32 seed)
{
    QImage texture(kTextureSize, kTextureSize, QImage::Format_RGB32);
    texture.fill(Qt::white);
    // The seed fixes the sequence of numbers from run to run. Each face gets a seed of its own, so
    // that the features of one face are not mistaken for those of another.
    QRandomGenerator random(seed);
    QPainter painter(&texture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 600; ++i) {
        painter.setBrush(QColor::fromRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
        // Radii run from 3 to just under 21 texture pixels, which gives features at several
        // scales.
        const double radius = 3 + random.bounded(18.0);
        painter.drawEllipse(QPointF(random.bounded(double(kTextureSize)), random.bounded(double(kTextureSize))), radius,
                            radius);
    }
    return texture;
}

struct Face {
    std::array<Vec3, 4> corners;
    Vec3 normal;
};

std::vector<Face> CubeFaces()
{
    std::vector<Face> faces;
    for (int axis = 0; axis < 3; ++axis) {
        for (double side : {-1.0, 1.0}) {
            // The other two axes in cyclic order: axis 1 gives u = 2 and v = 0.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Face face;
            // The corners go round the square, each next to the one before, in the same order as
            // the texture's corners in Photo. A crossed order would fold the texture. Seen from
            // outside, one of each pair of opposite faces shows its texture mirrored, but the same
            // way in every photo, so matching is not affected.
            const double us[] = {-1, 1, 1, -1}, vs[] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                Vec3 corner{};
                corner[size_t(axis)] = side;
                corner[size_t(u)] = us[k];
                corner[size_t(v)] = vs[k];
                face.corners[size_t(k)] = corner;
            }
            face.normal = {0, 0, 0};
            face.normal[size_t(axis)] = side;
            faces.push_back(face);
        }
    }
    return faces;
}

// The cube seen from `centre`, looking at its middle, z up.
QImage Photo(const Vec3& centre, const std::vector<Face>& faces, const std::vector<QImage>& textures)
{
    const Vec3 forward = Unit(Minus({0, 0, 0}, centre));
    // From (6, 0, 0) forward is (-1, 0, 0), right is (0, 1, 0) and down is (0, 0, -1). The cross
    // product for down needs no Unit, as its two factors are already perpendicular and of length
    // one.
    const Vec3 right = Unit(Cross(forward, {0, 0, 1}));
    const Vec3 down = Cross(forward, right);
    QImage photo(kWidth, kHeight, QImage::Format_RGB32);
    photo.fill(QColor(90, 90, 90));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    std::vector<size_t> order;
    // The cube's half side is 1, so a face's normal is also its centre, and the sign says whether
    // the camera is in front of the face's plane. From (5.5, 0, 2.5) the +x face gives 4.5 and is
    // drawn, the -x face gives -6.5 and the +y face -1, and both are left out.
    for (size_t f = 0; f < faces.size(); ++f)
        if (Dot(faces[f].normal, Minus(centre, faces[f].normal)) > 0)
            order.push_back(f);
    // Visible faces of a convex body do not overlap: no depth order needed.
    for (size_t f : order) {
        QPolygonF projected;
        for (const Vec3& corner : faces[f].corners) {
            const Vec3 p = Minus(corner, centre);
            // Dividing by the depth needs every corner ahead of the camera. That holds as the
            // corners lie within 1.74 of the origin and the cameras stand about 6 away, looking at
            // it.
            projected << QPointF(kFocal * Dot(p, right) / Dot(p, forward) + kWidth / 2.0,
                                 kFocal * Dot(p, down) / Dot(p, forward) + kHeight / 2.0);
        }
        QPolygonF square;
        square << QPointF(0, 0) << QPointF(kTextureSize, 0) << QPointF(kTextureSize, kTextureSize)
               << QPointF(0, kTextureSize);
        // A pinhole camera's view of a flat square is exactly a projective map, so the four
        // corners settle where every texture pixel lands and no ray casting is needed.
        QTransform transform;
        if (!QTransform::quadToQuad(square, projected, transform))
            continue;
        painter.setTransform(transform);
        painter.drawImage(0, 0, textures[f]);
    }
    return photo;
}

// The square is returned; callers that need a length take the root themselves.
double Distance2(const Vec3& a, const Vec3& b)
{
    const Vec3 d = Minus(a, b);
    return Dot(d, d);
}

void ExpectEvenSteps(const StitchScene& scene)
{
    // Steps run between neighbours in the list, so the images must be in the order the photos were
    // taken. At least two are needed, or the mean is 0 / 0. Steps are compared with their own mean
    // and not with a known length, because photos alone do not fix the size of a scene.
    std::vector<double> steps;
    for (size_t i = 1; i < scene.images.size(); ++i)
        steps.push_back(std::sqrt(Distance2(scene.images[i].Centre(), scene.images[i - 1].Centre())));
    const double mean = std::accumulate(steps.begin(), steps.end(), 0.0) / double(steps.size());
    // The mapper runs on several threads and its result varies a little from
    // run to run (steps up to about 5 % off the mean were seen under load): the
    // bound asks for the cameras' order and spacing, not for survey precision.
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i], mean, 0.1 * mean) << i;
}

// The pose of a camera at `centre` looking at the origin, z up, as a stitch
// image holds it (world to camera, rows right, down, forward).
StitchImage LookingAtTheOrigin(int id, const Vec3& centre)
{
    const Vec3 forward = Unit(Minus({0, 0, 0}, centre));
    const Vec3 right = Unit(Cross(forward, {0, 0, 1}));
    const Vec3 down = Cross(forward, right);
    const double r[3][3] = {
        {right[0], right[1], right[2]}, {down[0], down[1], down[2]}, {forward[0], forward[1], forward[2]}};
    // The quaternion of a proper rotation matrix, from its largest diagonal term.
    std::array<double, 4> q{};
    // Each branch divides by four times the component it takes from the diagonal, so the branch is
    // chosen to keep that component well away from zero. No turn gives trace 3, s = 4 and q = (1,
    // 0, 0, 0). A half turn has trace -1 and w = 0, where the first formula would divide by zero.
    const double trace = r[0][0] + r[1][1] + r[2][2];
    if (trace > 0) {
        const double s = 2 * std::sqrt(1 + trace);
        q = {s / 4, (r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s};
    } else if (r[0][0] > r[1][1] && r[0][0] > r[2][2]) {
        const double s = 2 * std::sqrt(1 + r[0][0] - r[1][1] - r[2][2]);
        q = {(r[2][1] - r[1][2]) / s, s / 4, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s};
    } else if (r[1][1] > r[2][2]) {
        const double s = 2 * std::sqrt(1 + r[1][1] - r[0][0] - r[2][2]);
        q = {(r[0][2] - r[2][0]) / s, (r[0][1] + r[1][0]) / s, s / 4, (r[1][2] + r[2][1]) / s};
    } else {
        const double s = 2 * std::sqrt(1 + r[2][2] - r[0][0] - r[1][1]);
        q = {(r[1][0] - r[0][1]) / s, (r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, s / 4};
    }
    StitchImage image;
    image.id = id;
    // Must be the id of the camera the test puts into the scene.
    image.camera = 1;
    image.rotation = q;
    // The translation is minus the rotated centre, so that rotating a world point and adding it
    // gives the same as rotating the point's offset from the centre.
    for (size_t i = 0; i < 3; ++i)
        image.translation[i] = -(r[i][0] * centre[0] + r[i][1] * centre[1] + r[i][2] * centre[2]);
    image.registered = true;
    image.path = QString("p%1.jpg").arg(id);
    return image;
}

// Where the camera sees `point`, in pixels (no distortion).
std::array<double, 2> Pixel(const StitchImage& image, const Vec3& point)
{
    const Vec3 centre = image.Centre();
    const Vec3 d = Minus(point, centre);
    // Rows of the rotation from the camera's view of the axes.
    StitchImage probe = image;
    const auto toCamera = [&](const Vec3& p) {
        const double w = probe.rotation[0], x = probe.rotation[1], y = probe.rotation[2], z = probe.rotation[3];
        // The matrix of a unit quaternion in the order w, x, y, z; for another length it would not
        // be a rotation. It is rebuilt from the stored pose, so the measurements agree with what
        // the stitch file will hold.
        const double m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
                                {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
                                {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}};
        return Vec3{Dot({m[0][0], m[0][1], m[0][2]}, p), Dot({m[1][0], m[1][1], m[1][2]}, p),
                    Dot({m[2][0], m[2][1], m[2][2]}, p)};
    };
    const Vec3 c = toCamera(d);
    // The point must be ahead of the camera, with c[2] above zero. The origin lies on the viewing
    // axis of these cameras and lands at (320, 240).
    return {kFocal * c[0] / c[2] + kWidth / 2.0, kFocal * c[1] / c[2] + kHeight / 2.0};
}

// Points are paired by index, so both lists must be in the same order, b at least as long as a,
// and a not empty.
double MeanDistance(const std::vector<Vec3>& a, const std::vector<Vec3>& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += std::sqrt(Distance2(a[i], b[i]));
    return sum / double(a.size());
}

// Cameras and points moved off where the measurements put them: the
// adjustment brings them back, and says how far the error fell.
TEST(RealColmapTest, BundleAdjustmentBringsPerturbedCamerasAndPointsBack)
{
    if (QStandardPaths::findExecutable("colmap").isEmpty())
        GTEST_SKIP() << "colmap is not installed";
    // Cleared so that a setting left in the environment does not reach the programs started below.
    qunsetenv("KVL_COLMAP");
    QTemporaryDir work;
    QRandomGenerator random(7);
    // Even spread from -size to size: a draw of 0.75 with size 0.08 gives 0.04. The fixed seed
    // above repeats the same disturbance in every run.
    const auto jitter = [&random](double size) { return (random.generateDouble() * 2 - 1) * size; };
    StitchScene truth;
    // The last value is the distortion; it is zero because Pixel applies none.
    truth.cameras.push_back({1, kWidth, kHeight, kFocal, kWidth / 2.0, kHeight / 2.0, 0});
    constexpr int kPhotos = 10;
    for (int i = 0; i < kPhotos; ++i) {
        // Ten cameras 36 degrees apart, on a circle of radius 6 and 1.5 above the middle of the
        // points.
        const double angle = 2 * M_PI * i / kPhotos;
        truth.images.push_back(LookingAtTheOrigin(i + 1, {6 * std::cos(angle), 6 * std::sin(angle), 1.5}));
    }
    std::vector<Vec3> truePoints;
    for (int i = 0; i < 300; ++i)
        truePoints.push_back({jitter(1), jitter(1), jitter(1)});
    // Every point is measured in every photo, 300 x 10 = 3000 measurements without noise. An exact
    // solution exists, so the error can be asked to fall almost to nothing.
    PointMeasurements measurements(truePoints.size());
    for (size_t p = 0; p < truePoints.size(); ++p)
        for (const StitchImage& image : truth.images) {
            const auto pixel = Pixel(image, truePoints[p]);
            measurements[p].push_back({image.id, pixel[0], pixel[1]});
        }

    // The first photo and the second's sideways position hold the frame (the
    // adjuster keeps them); every other camera and every point moves.
    StitchScene perturbed = truth;
    // Only the translations move; the rotations stay true. At a depth of about 6, a shift of 0.08
    // moves a point by some 7 pixels.
    for (size_t i = 2; i < perturbed.images.size(); ++i)
        for (double& t : perturbed.images[i].translation)
            t += jitter(0.08);
    std::vector<SparsePoint> points(truePoints.size());
    std::vector<Vec3> before;
    for (size_t p = 0; p < truePoints.size(); ++p) {
        for (size_t axis = 0; axis < 3; ++axis)
            points[p].position[axis] = float(truePoints[p][axis] + jitter(0.05));
        points[p].images.clear();
        for (const StitchImage& image : truth.images)
            points[p].images.push_back(image.id);
        // Read back from the stored floats, so the starting distance is that of the points the
        // program is given.
        before.push_back({points[p].position[0], points[p].position[1], points[p].position[2]});
    }
    QString error;
    ASSERT_TRUE(WriteStitchFile(work.filePath("pkfile.cams"), perturbed, error)) << qPrintable(error);
    ASSERT_TRUE(WriteSparsePoints(work.filePath("pkfile.ply"), points, error)) << qPrintable(error);
    // No option on the command line names this file; it goes beside the points under the same base
    // name.
    ASSERT_TRUE(WriteMeasurements(work.filePath("pkfile.obs"), measurements, error)) << qPrintable(error);

    const ProgramRun run =
        RunProgram(EngineProgram("Z10A3.exe"), {"--cams", work.filePath("pkfile.cams"), "--points",
                                                work.filePath("pkfile.ply"), "--output", work.path()});
    ASSERT_EQ(run.exitCode, 0) << run.output.right(3000).constData();
    const QRegularExpressionMatch errors =
        QRegularExpression("reprojection error over (\\d+) measurements: ([0-9.e+-]+) px before, ([0-9.e+-]+) px after")
            .match(QString::fromUtf8(run.output));
    ASSERT_TRUE(errors.hasMatch()) << run.output.constData();
    std::printf("%s\n", qPrintable(errors.captured(0)));
    // A lower count would mean that measurements were dropped, which could lower the error without
    // any adjustment.
    EXPECT_EQ(errors.captured(1).toInt(), int(truePoints.size()) * kPhotos);
    // Makes sure the disturbance was large enough to see; without it the relative bound on the
    // next line would prove little.
    EXPECT_GT(errors.captured(2).toDouble(), 2.0);
    EXPECT_LT(errors.captured(3).toDouble(), 0.05 * errors.captured(2).toDouble());

    StitchScene adjusted;
    std::vector<SparsePoint> read;
    // The results are read from the same paths the inputs were written to, as the output folder is
    // the one that holds them.
    ASSERT_TRUE(ReadStitchFile(work.filePath("pkfile.cams"), adjusted, error)) << qPrintable(error);
    ASSERT_TRUE(ReadSparsePoints(work.filePath("pkfile.ply"), read, error)) << qPrintable(error);
    // The distances below pair the points by index, which needs as many points back as went in.
    ASSERT_EQ(read.size(), truePoints.size());
    std::vector<Vec3> after;
    for (const SparsePoint& point : read)
        after.push_back({point.position[0], point.position[1], point.position[2]});
    EXPECT_LT(MeanDistance(after, truePoints), 0.2 * MeanDistance(before, truePoints));
    std::vector<Vec3> trueCentres, perturbedCentres, adjustedCentres;
    // The first two cameras were not disturbed, and counting them would thin out both averages.
    for (size_t i = 2; i < truth.images.size(); ++i) {
        trueCentres.push_back(truth.images[i].Centre());
        perturbedCentres.push_back(perturbed.images[i].Centre());
        adjustedCentres.push_back(adjusted.images[i].Centre());
    }
    EXPECT_LT(MeanDistance(adjustedCentres, trueCentres), 0.2 * MeanDistance(perturbedCentres, trueCentres));
    // The focal length started at its true value and may drift by at most 5.6 pixels while the
    // poses are put right.
    EXPECT_NEAR(adjusted.cameras[0].focal, kFocal, 0.01 * kFocal);
}

TEST(RealColmapTest, PhotosOfACubeRegisterWhereTheyWereTaken)
{
    if (QStandardPaths::findExecutable("colmap").isEmpty())
        GTEST_SKIP() << "colmap is not installed";
    qunsetenv("KVL_COLMAP");
    QTemporaryDir work;
    const std::vector<Face> faces = CubeFaces();
    std::vector<QImage> textures;
    for (size_t f = 0; f < faces.size(); ++f)
        textures.push_back(FaceTexture(quint32(f + 1)));
    constexpr int kPhotos = 8;
    QString list;
    for (int i = 0; i < kPhotos; ++i) {
        // The cameras cover an arc from 0.35 to 1.47 radians in steps of about 9 degrees, so
        // neighbouring photos share most of their view. The +y and +z faces show in all of them;
        // the +x face drops out of the last, where x is 0.55 and the camera is behind that face's
        // plane.
        const double angle = 0.35 + i * 0.16;
        const Vec3 centre{5.5 * std::cos(angle), 5.5 * std::sin(angle), 2.5};
        // The space in the name is deliberate input: the list holds one path a line, and a path
        // must not be split at it.
        const QString path = work.filePath(QString("photo %1.png").arg(i));
        ASSERT_TRUE(Photo(centre, faces, textures).save(path));
        list += path + "\n";
    }
    QFile listFile(work.filePath("images.txt"));
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly) && listFile.write(list.toUtf8()) > 0);
    // Closed before the program starts, so that the buffered list is on disk when it is read.
    listFile.close();

    QElapsedTimer clock;
    clock.start();
    const ProgramRun run = RunProgram(EngineProgram("Z10A1.exe"),
                                      {"--stitch", work.filePath("stitch.txt"), "--ifile", work.filePath("images.txt"),
                                       "--stats", work.filePath("stats.txt"), "--output", work.filePath("stitch.pxi")});
    ASSERT_EQ(run.exitCode, 0) << run.output.right(3000).constData();
    std::printf("stitching %d photos took %.1f s\n", kPhotos, double(clock.elapsed()) / 1000.0);
    for (const QByteArray& line : run.output.split('\n'))
        if (line.startsWith("[Z10A1]"))
            std::printf("%s\n", line.constData());
    StitchScene scene;
    QString error;
    ASSERT_TRUE(ReadStitchFile(work.filePath("stitch.txt"), scene, error)) << qPrintable(error);
    // Stops the test here if photos are missing, since the code below indexes the images and pairs
    // them.
    ASSERT_EQ(scene.images.size(), size_t(kPhotos));
    for (const StitchImage& image : scene.images)
        EXPECT_TRUE(image.registered) << qPrintable(image.path);
    EXPECT_GT(scene.points.size(), 500u);
    // The cameras stand at equal steps on a circle: equal distances from one to the next.
    ExpectEvenSteps(scene);

    // Decimation, then bundle adjustment over what it kept, keep the cameras where they were.
    ProgramRun step =
        RunProgram(EngineProgram("Z10A2.exe"), {"--decimate", "10000", "--output", work.filePath("pkfile"), "--input",
                                                work.filePath("stitch.pxi")});
    ASSERT_EQ(step.exitCode, 0) << step.output.constData();
    // This run reads the pkfile.cams and pkfile.ply that belong to the output base name given to
    // the decimation, so it can only follow a decimation that succeeded.
    step = RunProgram(EngineProgram("Z10A3.exe"), {"--cams", work.filePath("pkfile.cams"), "--points",
                                                   work.filePath("pkfile.ply"), "--output", work.path(), "--gpu"});
    ASSERT_EQ(step.exitCode, 0) << step.output.right(3000).constData();
    StitchScene adjusted;
    ASSERT_TRUE(ReadStitchFile(work.filePath("pkfile.cams"), adjusted, error)) << qPrintable(error);
    ASSERT_EQ(adjusted.images.size(), scene.images.size());
    // The stitched scene has no known unit, so the allowed shift is a share of the distance
    // between the first two cameras. The centres are compared without any alignment: the
    // adjustment has to keep the frame and the size as well as the shape.
    const double step01 = std::sqrt(Distance2(scene.images[0].Centre(), scene.images[1].Centre()));
    for (size_t i = 0; i < scene.images.size(); ++i)
        EXPECT_LT(std::sqrt(Distance2(adjusted.images[i].Centre(), scene.images[i].Centre())), 0.05 * step01) << i;
}

} // namespace
