/*
 * Samples small generated meshes with sampleSurface and checks where the points lie and which
 * colours they carry, then writes point lists to disk and reads the text back. The sampling tests
 * compare the points with the shape's own equation, its vertices or a second run. The writing
 * tests work in a temporary directory, and one test body serves both text formats through
 * FormatCase. The last test drives the error path, where writePointCloud must return false and
 * fill the message.
 */
#include "tools/export/PointCloud.h"

#include "TestMeshes.h"

#include <Mavix/IO/SurfaceSampling.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

using Mavix::Graphics::CloudPoint;
using Mavix::Graphics::EPointCloudFormat;
using Mavix::IO::ModelData;
using Mavix::IO::sampleSurface;

namespace {

// Largest absolute coordinate, which is the same everywhere on the surface of a cube centred at
// the origin: 5 for an edge of 10, on faces, edges and corners alike.
float cubeDistance(const OpenMesh::Vec3f& p)
{
    return std::max({std::abs(p[0]), std::abs(p[1]), std::abs(p[2])});
}

TEST(PointCloud, FewerPointsThanVerticesAreAllSurfaceSamples)
{
    const ModelData data = TestMeshes::gridPlane(20, 10.0f); // 441 vertices
    const auto points = sampleSurface(data, 100);
    ASSERT_EQ(points.size(), 100u);
    for (const auto& point : points) {
        EXPECT_NEAR(point.position[2], 0.0f, 1e-6f);
        EXPECT_GE(point.position[0], 0.0f);
        EXPECT_LE(point.position[0], 10.0f);
        EXPECT_EQ(point.color, (Mavix::Graphics::Rgb8{255, 255, 255}));
    }
}

TEST(PointCloud, EnoughPointsStartWithEveryVertexAndRepeat)
{
    const ModelData data = TestMeshes::cube(10.0f);
    const auto points = sampleSurface(data, 500);
    ASSERT_EQ(points.size(), 500u);
    // The first eight points must be the cube's vertices in mesh order; the other 492 only have to
    // lie on the surface.
    size_t i = 0;
    for (auto v : data.mesh.vertices())
        EXPECT_EQ(points[i++].position, data.mesh.point(v));
    for (const auto& point : points)
        EXPECT_NEAR(cubeDistance(point.position), 5.0f, 1e-4f);
    const auto again = sampleSurface(data, 500);
    for (size_t k = 0; k < points.size(); ++k)
        EXPECT_EQ(again[k].position, points[k].position);
}

TEST(PointCloud, ColoursComeFromVertexColoursThenTheTexture)
{
    ModelData colored = TestMeshes::cube(10.0f);
    // The flag is set before MatchAttributeStorage, and both come before set_color, which needs
    // vertex colour storage to write into.
    colored.hasColors = true;
    Mavix::IO::MatchAttributeStorage(colored);
    for (auto v : colored.mesh.vertices())
        colored.mesh.set_color(v, {200, 100, 50, 255});
    for (const auto& point : sampleSurface(colored, 50))
        EXPECT_EQ(point.color, (Mavix::Graphics::Rgb8{200, 100, 50}));

    // The sphere's texture has red = 255 u, green = 255 v.
    const float radius = 10.0f;
    const ModelData textured = TestMeshes::uvSphere(radius, 32, 16);
    for (const auto& point : sampleSurface(textured, 200)) {
        const auto uv = TestMeshes::sphereUV(point.position, radius);
        if (uv[0] < 0.05f || uv[0] > 0.95f || uv[1] < 0.1f || uv[1] > 0.9f)
            continue; // near the seam and the poles the map is not linear
        // One of the 16 stacks spans about 16 levels of green and one of the 32 slices about 8 of
        // red, so the tolerance allows an error of one stack or two slices.
        EXPECT_NEAR(point.color[1], 255.0f * uv[1], 16.0f);
        EXPECT_NEAR(point.color[0], 255.0f * uv[0], 16.0f);
    }
}

struct FormatCase {
    EPointCloudFormat format;
    // Also the index of the first point line, since a header comes before the points.
    int headerLines;
    int fields;
};

class PointCloudFile : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PointCloudFile, WritesOneLinePerPoint)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cloud.txt");
    std::vector<CloudPoint> points = {{{1.5f, -2.0f, 3.25f}, {255, 0, 0}}, {{0, 0, 0}, {10, 20, 30}}};
    std::string error;
    ASSERT_TRUE(Mavix::Graphics::writePointCloud(points, path.toStdWString(), GetParam().format, error)) << error;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), GetParam().headerLines + 2);
    if (GetParam().headerLines) {
        EXPECT_EQ(lines[0], "2");
    }
    const QStringList first = lines[GetParam().headerLines].split(' ');
    ASSERT_EQ(first.size(), GetParam().fields);
    EXPECT_DOUBLE_EQ(first[0].toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(first[2].toDouble(), 3.25);
    // Colours are taken from the end of the line because PTS has an intensity field between
    // position and colour.
    EXPECT_EQ(first.mid(first.size() - 3), (QStringList{"255", "0", "0"}));
    if (GetParam().format == EPointCloudFormat::PTS) {
        EXPECT_EQ(first[3], "76"); // 0.299 * 255
    }
    // Nothing is left behind beside the file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, PointCloudFile,
                         ::testing::Values(FormatCase{EPointCloudFormat::XYZ, 0, 6},
                                           FormatCase{EPointCloudFormat::PTS, 1, 7}));

TEST(PointCloud, AFileInsideARegularFileCannotBeWritten)
{
    QTemporaryDir dir;
    // A regular file stands where the path needs a directory, so opening fails whatever
    // permissions the user has.
    QFile blocker(dir.filePath("plain"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    std::string error;
    EXPECT_FALSE(Mavix::Graphics::writePointCloud({}, dir.filePath("plain/cloud.xyz").toStdWString(),
                                                  EPointCloudFormat::XYZ, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
