// Stitching with the real colmap on photos of a textured cube drawn by the
// test from known cameras; skipped where colmap is not installed.

#include "EngineTestSupport.h"
#include "StitchFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QRandomGenerator>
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
    QRandomGenerator random(seed);
    QPainter painter(&texture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 600; ++i) {
        painter.setBrush(QColor::fromRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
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
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Face face;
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
    const Vec3 right = Unit(Cross(forward, {0, 0, 1}));
    const Vec3 down = Cross(forward, right);
    QImage photo(kWidth, kHeight, QImage::Format_RGB32);
    photo.fill(QColor(90, 90, 90));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    std::vector<size_t> order;
    for (size_t f = 0; f < faces.size(); ++f)
        if (Dot(faces[f].normal, Minus(centre, faces[f].normal)) > 0)
            order.push_back(f);
    // Visible faces of a convex body do not overlap: no depth order needed.
    for (size_t f : order) {
        QPolygonF projected;
        for (const Vec3& corner : faces[f].corners) {
            const Vec3 p = Minus(corner, centre);
            projected << QPointF(kFocal * Dot(p, right) / Dot(p, forward) + kWidth / 2.0,
                                 kFocal * Dot(p, down) / Dot(p, forward) + kHeight / 2.0);
        }
        QPolygonF square;
        square << QPointF(0, 0) << QPointF(kTextureSize, 0) << QPointF(kTextureSize, kTextureSize)
               << QPointF(0, kTextureSize);
        QTransform transform;
        if (!QTransform::quadToQuad(square, projected, transform))
            continue;
        painter.setTransform(transform);
        painter.drawImage(0, 0, textures[f]);
    }
    return photo;
}

double Distance2(const Vec3& a, const Vec3& b)
{
    const Vec3 d = Minus(a, b);
    return Dot(d, d);
}

void ExpectEvenSteps(const StitchScene& scene)
{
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
        const double angle = 0.35 + i * 0.16;
        const Vec3 centre{5.5 * std::cos(angle), 5.5 * std::sin(angle), 2.5};
        const QString path = work.filePath(QString("photo %1.png").arg(i));
        ASSERT_TRUE(Photo(centre, faces, textures).save(path));
        list += path + "\n";
    }
    QFile listFile(work.filePath("images.txt"));
    ASSERT_TRUE(listFile.open(QIODevice::WriteOnly) && listFile.write(list.toUtf8()) > 0);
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
    step = RunProgram(EngineProgram("Z10A3.exe"), {"--cams", work.filePath("pkfile.cams"), "--points",
                                                   work.filePath("pkfile.ply"), "--output", work.path(), "--gpu"});
    ASSERT_EQ(step.exitCode, 0) << step.output.right(3000).constData();
    StitchScene adjusted;
    ASSERT_TRUE(ReadStitchFile(work.filePath("pkfile.cams"), adjusted, error)) << qPrintable(error);
    ASSERT_EQ(adjusted.images.size(), scene.images.size());
    const double step01 = std::sqrt(Distance2(scene.images[0].Centre(), scene.images[1].Centre()));
    for (size_t i = 0; i < scene.images.size(); ++i)
        EXPECT_LT(std::sqrt(Distance2(adjusted.images[i].Centre(), scene.images[i].Centre())), 0.05 * step01) << i;
}

} // namespace
