// The mesh steps of the engine, each on a small mesh or point set made here,
// run as the programs the reconstruction starts.

#include "EngineTestSupport.h"
#include "OrientedPoints.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;
using Mesh = Mavix::IO::QvmTriMesh;

class MeshStepsTest : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    ProgramRun Run(const QString& program, const QStringList& arguments) const
    {
        return RunProgram(EngineProgram(program), arguments, m_folder.path());
    }

    QTemporaryDir m_folder;
};

// Evenly spread points on a sphere of `radius` around the origin (a Fibonacci
// spiral), normals outward.
std::vector<OrientedPoint> SpherePoints(size_t count, float radius)
{
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    std::vector<OrientedPoint> points;
    for (size_t i = 0; i < count; ++i) {
        const double z = 1.0 - 2.0 * (double(i) + 0.5) / double(count);
        const double r = std::sqrt(1.0 - z * z);
        const OpenMesh::Vec3f n(float(r * std::cos(golden * double(i))), float(r * std::sin(golden * double(i))),
                                float(z));
        const OpenMesh::Vec3f p = n * radius;
        points.push_back({{p[0], p[1], p[2]}, {n[0], n[1], n[2]}, 1.0f});
    }
    return points;
}

double LargestRadialError(const Mesh& mesh, double radius)
{
    double largest = 0;
    for (auto vertex : mesh.vertices())
        largest = std::max(largest, std::abs(double(mesh.point(vertex).norm()) - radius) / radius);
    return largest;
}

TEST_F(MeshStepsTest, SimplificationReducesANoisySphere)
{
    const Mavix::IO::ModelData sphere = MakeSphere(4, 1.0f, {0, 0, 0}, 0.002f);
    ASSERT_TRUE(WritePly(sphere, Path("refined_0.ply")));
    const ProgramRun run = Run("Z10A8.exe", {"--tolerance", "0.5", "--input", Path("refined_0.ply"), "--output",
                                             Path("simplified.ply"), "--valenceMax", "15"});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    EXPECT_TRUE(run.output.contains("[Z10A8] ")) << run.output.constData();
    Mavix::IO::ModelData result;
    ASSERT_TRUE(ReadPly(Path("simplified.ply"), result));
    EXPECT_LT(result.mesh.n_faces(), sphere.mesh.n_faces() / 2);
    EXPECT_GE(result.mesh.n_faces(), 4u);
    EXPECT_EQ(BoundaryEdges(result.mesh), 0u);
    EXPECT_LT(LargestRadialError(result.mesh, 1.0), 0.05);
}

TEST_F(MeshStepsTest, SimplificationWithLockedBoundaryKeepsTheBorder)
{
    const Mavix::IO::ModelData grid = MakeGrid(12);
    ASSERT_TRUE(WritePly(grid, Path("coarse_clean.ply")));
    const ProgramRun run = Run("Z10A8.exe", {"--tolerance", "0.1", "--input", "coarse_clean.ply", "--output",
                                             "simplified.ply", "--valenceMax", "15", "--constraint", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    Mavix::IO::ModelData result;
    ASSERT_TRUE(ReadPly(Path("simplified.ply"), result));
    EXPECT_LT(result.mesh.n_faces(), grid.mesh.n_faces());
    EXPECT_EQ(BoundaryEdges(result.mesh), BoundaryEdges(grid.mesh));
}

TEST_F(MeshStepsTest, SimplificationFailsWithExitThreeOnNothingToWorkOn)
{
    Mavix::IO::ModelData tiny = MakeGrid(1);
    tiny.mesh.add_face(tiny.mesh.add_vertex({0, 0, 1}), tiny.mesh.add_vertex({1, 0, 1}),
                       tiny.mesh.add_vertex({0, 1, 1}));
    ASSERT_EQ(tiny.mesh.n_faces(), 3u);
    ASSERT_TRUE(WritePly(tiny, Path("refined_1.ply")));
    for (const char* input : {"refined_1.ply", "refined_2.ply"}) {
        const ProgramRun run = Run(
            "Z10A8.exe", {"--tolerance", "0.1", "--input", input, "--output", "simplified.ply", "--valenceMax", "15"});
        EXPECT_EQ(run.exitCode, 3) << input << ": " << run.output.constData();
        EXPECT_FALSE(QFileInfo::exists(Path("simplified.ply"))) << input;
    }
}

TEST_F(MeshStepsTest, CleanUpRaisesTheMinimumAngleOfSlivers)
{
    Mavix::IO::ModelData grid = MakeGrid(10);
    // Needles: vertices pushed almost onto a neighbour; caps: vertices pushed
    // almost onto the diagonal across their square.
    const struct {
        int vertex;
        float dx, dy;
    } moves[] = {{12, 0.95f, 0.0f}, {36, 0.0f, 0.93f}, {58, 0.48f, -0.47f}, {80, -0.49f, 0.5f}};
    for (const auto& move : moves) {
        const auto vertex = grid.mesh.vertex_handle(unsigned(move.vertex));
        grid.mesh.set_point(vertex, grid.mesh.point(vertex) + Mesh::Point(move.dx, move.dy, 0));
    }
    const double before = MinimumAngleDegrees(grid.mesh);
    ASSERT_LT(before, 5.0);
    ASSERT_TRUE(WritePly(grid, Path("simplified.ply")));
    const ProgramRun run =
        Run("Z10A9.exe", {"-i", "simplified.ply", "-o", "remeshed.ply", "--flipInversedTriangles", "140",
                          "--flipObtuseTriangles", "160", "--mergeFlatTriangles", "15", "--flip3dObtuseTriangles",
                          "165", "--fixDegeneracies", "--fixSharpEdges", "110", "--moderateValence", "15"});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    Mavix::IO::ModelData result;
    ASSERT_TRUE(ReadPly(Path("remeshed.ply"), result));
    EXPECT_GT(MinimumAngleDegrees(result.mesh), 15.0);
    EXPECT_GT(result.mesh.n_faces(), grid.mesh.n_faces() / 2);
    EXPECT_EQ(BoundaryEdges(result.mesh), 40u);
}

TEST_F(MeshStepsTest, CoarsePoissonAndTrimmingCloseASphere)
{
    const float radius = 2.0f;
    QString error;
    ASSERT_TRUE(WriteOrientedPoints(Path("dump.bnpts"), SpherePoints(6000, radius), error)) << qPrintable(error);
    const ProgramRun poisson =
        Run("Z10B3.exe", {"--in", "dump.bnpts", "--out", "coarse.ply", "--depth", "10", "--density", "--verbose"});
    ASSERT_EQ(poisson.exitCode, 0) << poisson.output.constData();
    const ProgramRun trim = Run("Z10B4.exe", {"--in", "coarse.ply", "--out", "coarse_tmp.ply", "--trim", "9"});
    ASSERT_EQ(trim.exitCode, 0) << trim.output.constData();
    Mavix::IO::ModelData result;
    ASSERT_TRUE(ReadPly(Path("coarse_tmp.ply"), result));
    EXPECT_GT(result.mesh.n_faces(), 200u);
    EXPECT_EQ(BoundaryEdges(result.mesh), 0u);
    EXPECT_LT(LargestRadialError(result.mesh, radius), 0.02);
}

TEST_F(MeshStepsTest, TrimmingRemovesFacesFarFromThePoints)
{
    // Points on one half of the sphere only: Poisson closes the other half.
    std::vector<OrientedPoint> points = SpherePoints(6000, 1.0f);
    points.erase(std::remove_if(points.begin(), points.end(), [](const OrientedPoint& p) { return p.position[2] < 0; }),
                 points.end());
    QString error;
    ASSERT_TRUE(WriteOrientedPoints(Path("dump.bnpts"), points, error)) << qPrintable(error);
    ASSERT_EQ(Run("Z10B3.exe", {"--in", "dump.bnpts", "--out", "coarse.ply", "--depth", "10", "--density"}).exitCode,
              0);
    const ProgramRun trim = Run("Z10B4.exe", {"--in", "coarse.ply", "--out", "coarse_tmp.ply", "--trim", "9"});
    ASSERT_EQ(trim.exitCode, 0) << trim.output.constData();
    Mavix::IO::ModelData result;
    ASSERT_TRUE(ReadPly(Path("coarse_tmp.ply"), result));
    EXPECT_GT(BoundaryEdges(result.mesh), 0u);
    for (auto vertex : result.mesh.vertices())
        EXPECT_GT(result.mesh.point(vertex)[2], -0.3f);
}

TEST_F(MeshStepsTest, CoarsePoissonLeavesOutTheSurfaceMadeUpOverNoPoints)
{
    // Points on one half of the sphere only, without the trimming step: the
    // closing surface over the empty half is not kept, the half with points is.
    const float radius = 1.0f;
    std::vector<OrientedPoint> points = SpherePoints(6000, radius);
    points.erase(std::remove_if(points.begin(), points.end(), [](const OrientedPoint& p) { return p.position[2] < 0; }),
                 points.end());
    QString error;
    ASSERT_TRUE(WriteOrientedPoints(Path("dump.bnpts"), points, error)) << qPrintable(error);
    const ProgramRun poisson = Run("Z10B3.exe", {"--in", "dump.bnpts", "--out", "coarse.ply", "--depth", "10"});
    ASSERT_EQ(poisson.exitCode, 0) << poisson.output.constData();
    Mavix::IO::ModelData result;
    ASSERT_TRUE(ReadPly(Path("coarse.ply"), result));
    EXPECT_GT(result.mesh.n_faces(), 200u);
    EXPECT_GT(BoundaryEdges(result.mesh), 0u);
    EXPECT_LT(LargestRadialError(result.mesh, radius), 0.02);
    for (auto vertex : result.mesh.vertices())
        EXPECT_GT(result.mesh.point(vertex)[2], -0.2f);
}

TEST_F(MeshStepsTest, CoarsePoissonRefusesBadPointFiles)
{
    QFile truncated(Path("short.bnpts"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    const uint32_t claimed = 1000000;
    truncated.write(reinterpret_cast<const char*>(&claimed), sizeof claimed);
    truncated.close();
    std::vector<OrientedPoint> nonFinite = SpherePoints(100, 1.0f);
    nonFinite[5].position[1] = std::nanf("");
    const std::vector<OrientedPoint> repeated(500, SpherePoints(1, 1.0f)[0]);
    QString error;
    ASSERT_TRUE(WriteOrientedPoints(Path("nan.bnpts"), nonFinite, error));
    ASSERT_TRUE(WriteOrientedPoints(Path("repeated.bnpts"), repeated, error));
    const struct {
        const char* input;
        int exitCode;
    } cases[] = {{"missing.bnpts", 2}, {"short.bnpts", 2}, {"nan.bnpts", 2}, {"repeated.bnpts", 3}};
    for (const auto& c : cases) {
        const ProgramRun run = Run("Z10B3.exe", {"--in", c.input, "--out", "coarse.ply", "--depth", "10"});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.input << ": " << run.output.constData();
        EXPECT_FALSE(QFileInfo::exists(Path("coarse.ply"))) << c.input;
    }
}

TEST_F(MeshStepsTest, CleaningKeepsTheLargestAndLargeEnoughComponents)
{
    Mavix::IO::ModelData two = MakeSphere(3, 1.0f, {0, 0, 0}, 0.0f); // 1280 faces
    AppendMesh(two, MakeSphere(1, 0.2f, {3, 0, 0}, 0.0f));           // 80 faces
    ASSERT_TRUE(WritePly(two, Path("coarse_tmp.ply")));
    const struct {
        const char* hundredths;
        size_t faces;
    } cases[] = {{"20000", 1280}, {"8000", 1360}, {"0", 1360}};
    for (const auto& c : cases) {
        const ProgramRun run =
            Run("Z10B5.exe", {"--in", "coarse_tmp.ply", "--out", "coarse_clean.ply", "-c", c.hundredths});
        ASSERT_EQ(run.exitCode, 0) << run.output.constData();
        Mavix::IO::ModelData result;
        ASSERT_TRUE(ReadPly(Path("coarse_clean.ply"), result));
        EXPECT_EQ(result.mesh.n_faces(), c.faces) << "-c " << c.hundredths;
    }
}

TEST_F(MeshStepsTest, AFailedWriteLeavesNoPartialOutput)
{
    ASSERT_TRUE(WritePly(MakeSphere(2, 1.0f, {0, 0, 0}, 0.0f), Path("coarse_tmp.ply")));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("coarse_clean.ply")); // the target is a folder
    const ProgramRun run = Run("Z10B5.exe", {"--in", "coarse_tmp.ply", "--out", "coarse_clean.ply", "-c", "0"});
    EXPECT_EQ(run.exitCode, 3) << run.output.constData();
    EXPECT_EQ(FolderEntries(m_folder.path()), QStringList{"coarse_tmp.ply"});
}

TEST_F(MeshStepsTest, TerminationEndsAStepPromptlyWithoutOutput)
{
    QString error;
    ASSERT_TRUE(WriteOrientedPoints(Path("dump.bnpts"), SpherePoints(200000, 1.0f), error));
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    process.start(EngineProgram("Z10B3.exe"), {"--in", "dump.bnpts", "--out", "coarse.ply", "--depth", "12"});
    ASSERT_TRUE(process.waitForStarted(30000));
    ASSERT_TRUE(process.waitForReadyRead(60000)); // the first progress line: the work has begun
    QElapsedTimer clock;
    clock.start();
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0);
    EXPECT_EQ(FolderEntries(m_folder.path()), QStringList{"dump.bnpts"});
}

} // namespace
