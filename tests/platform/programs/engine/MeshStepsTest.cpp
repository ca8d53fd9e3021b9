// The mesh steps of the engine, each on a small mesh or point set made here,
// run as the programs the reconstruction starts.

#include "EngineTestSupport.h"
#include "MeshComponents.h"
#include "OrientedPoints.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;
using Mesh = Mavix::IO::QvmTriMesh;

// Each test gets a folder of its own, which is also the working folder of the programs it runs. A
// bare name in an argument list and Path() of that name therefore mean the same file.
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
    // The golden angle, about 2.4 radians or 137.5 degrees. Turning by it from point to point
    // keeps neighbouring rings from lining up.
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    std::vector<OrientedPoint> points;
    for (size_t i = 0; i < count; ++i) {
        // Equal steps in z cut a sphere into bands of equal area, which spreads the points evenly.
        // The half step keeps z off the poles: 6000 points begin at 1 - 1/6000. A count of 1 gives
        // z = 0 and the single point (radius, 0, 0).
        const double z = 1.0 - 2.0 * (double(i) + 0.5) / double(count);
        const double r = std::sqrt(1.0 - z * z);
        const OpenMesh::Vec3f n(float(r * std::cos(golden * double(i))), float(r * std::sin(golden * double(i))),
                                float(z));
        const OpenMesh::Vec3f p = n * radius;
        points.push_back({{p[0], p[1], p[2]}, {n[0], n[1], n[2]}, 1.0f});
    }
    return points;
}

// The error is relative: a vertex 1.96 from the origin, measured against radius 2, gives 0.02. A
// mesh without vertices gives 0, so the face count has to be checked separately.
double LargestRadialError(const Mesh& mesh, double radius)
{
    double largest = 0;
    for (auto vertex : mesh.vertices())
        largest = std::max(largest, std::abs(double(mesh.point(vertex).norm()) - radius) / radius);
    return largest;
}

// The input has 5120 faces. Besides falling below half of that, the result must stay closed and
// within 5 % of the radius, so a simplification that tears or shrinks the sphere fails as well.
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
    // Four triangles make the smallest closed mesh, the tetrahedron.
    EXPECT_GE(result.mesh.n_faces(), 4u);
    EXPECT_EQ(BoundaryEdges(result.mesh), 0u);
    EXPECT_LT(LargestRadialError(result.mesh, 1.0), 0.05);
}

// All 288 faces lie in one plane, so the shape itself gives no reason to keep a vertex inside the
// outline or along it. With "--constraint 1" the interior may be thinned out, but all 48 border
// edges must remain.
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

// Two inputs that must fail alike: a mesh of just three faces, and refined_2.ply, which is not
// written at all. Z10A8 answers both with 3, while Z10B3 answers a missing input with 2.
TEST_F(MeshStepsTest, SimplificationFailsWithExitThreeOnNothingToWorkOn)
{
    Mavix::IO::ModelData tiny = MakeGrid(1);
    // A loose triangle one unit above the two faces of the grid, sharing no vertex with them.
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

// A unit sphere from `subdivisions`, rippled along the radius by `amplitude`
// in a pattern of `waves` around it: detail a smooth sphere lacks.
Mavix::IO::ModelData RippledSphere(int subdivisions, double amplitude, int waves)
{
    Mavix::IO::ModelData sphere = MakeSphere(subdivisions, 1.0f, {0, 0, 0}, 0.0f);
    for (auto vertex : sphere.mesh.vertices()) {
        const Mesh::Point p = sphere.mesh.point(vertex).normalized();
        // atan2 jumps from pi to -pi on the far side of the sphere. As `waves` is a whole number,
        // the sine has the same value on both sides of the jump and the ripple shows no seam.
        const double around = std::atan2(double(p[1]), double(p[0]));
        const double down = std::acos(std::clamp(double(p[2]), -1.0, 1.0));
        // The product of the sines lies between -1 and 1, so an amplitude of 0.02 gives radii from
        // 0.98 to 1.02. At the poles the second sine is zero and the radius stays 1.
        const double radius = 1.0 + amplitude * std::sin(waves * around) * std::sin(waves * down);
        sphere.mesh.set_point(vertex, p * float(radius));
    }
    return sphere;
}

// The refinement and simplification command lines of a quality level, as
// the reconstruction passes them (the best level at the standard surface and
// resolution).
struct QualityLevel {
    const char* name;
    QStringList refinement;
    QStringList simplification;
};

// Draft and standard refine with the same options and differ in what follows: draft simplifies
// refined_1.ply with tolerance 0.5, standard refined_0.ply with 0.1. Best simplifies like standard
// and differs in "-m" and "-M" of the refinement.
const QualityLevel kDraft{"draft",
                          {"-m", "1", "-M", "2", "--smooth", "10", "--sampling", "2", "--subdivide", "12"},
                          {"--tolerance", "0.5", "--input", "refined_1.ply"}};
const QualityLevel kStandard{"standard",
                             {"-m", "1", "-M", "2", "--smooth", "10", "--sampling", "2", "--subdivide", "12"},
                             {"--tolerance", "0.1", "--input", "refined_0.ply"}};
const QualityLevel kBest{"best",
                         {"-m", "0", "-M", "3", "--smooth", "10", "--sampling", "2", "--subdivide", "12"},
                         {"--tolerance", "0.1", "--input", "refined_0.ply"}};

class DetailTest : public MeshStepsTest {
protected:
    // The faces the simplified mesh keeps of `surface` at `level`, and its
    // largest radial distance from the input's vertices' radii.
    size_t KeptFaces(const Mavix::IO::ModelData& surface, const QualityLevel& level)
    {
        // EXPECT is used throughout because ASSERT needs a function that returns void. The file
        // names are the same in each call, so a second call in one test overwrites the files of
        // the first.
        EXPECT_TRUE(WritePly(surface, Path("global.ply")));
        const ProgramRun refined =
            Run("Z10A7.exe", QStringList{"--input", "global.ply", "--output", "refined.ply"} + level.refinement);
        EXPECT_EQ(refined.exitCode, 0) << refined.output.constData();
        // The input name comes with the level. Z10A7 is given "refined.ply" as its output but
        // writes numbered files, of which a level names refined_0.ply or refined_1.ply.
        const ProgramRun simplified =
            Run("Z10A8.exe", level.simplification + QStringList{"--output", "simplified.ply", "--valenceMax", "15"});
        EXPECT_EQ(simplified.exitCode, 0) << simplified.output.constData();
        Mavix::IO::ModelData result;
        EXPECT_TRUE(ReadPly(Path("simplified.ply"), result));
        EXPECT_EQ(BoundaryEdges(result.mesh), 0u) << level.name;
        std::printf("%s: %zu faces of %zu\n", level.name, result.mesh.n_faces(), surface.mesh.n_faces());
        return result.mesh.n_faces();
    }
};

// A dense global mesh (the detail of a dense cloud): the ripples keep many
// more faces than the smooth sphere at the same quality, and the count is the
// detail's, not a fixed one.
TEST_F(DetailTest, ADetailedSurfaceKeepsMoreFacesThanASmoothOne)
{
    // Both inputs have the same 81920 faces in the same arrangement, so the difference in the
    // result comes from the ripples alone. The bound of 10000 lies between the two counts, which
    // rules out a simplification that aims at one number of faces for any surface.
    const size_t smooth = KeptFaces(MakeSphere(6, 1.0f, {0, 0, 0}, 0.0f), kStandard);
    const size_t detailed = KeptFaces(RippledSphere(6, 0.02, 24), kStandard);
    EXPECT_GT(detailed, 3 * smooth);
    EXPECT_GT(detailed, 10000u);
    EXPECT_LT(smooth, 10000u);
}

// Ripples finer than the coarsest edge asked for: the refinement's edges
// follow them instead of resampling the whole surface at that edge.
TEST_F(DetailTest, RefinementEdgesFollowDetailFinerThanTheCoarsestEdge)
{
    ASSERT_TRUE(WritePly(RippledSphere(6, 0.01, 48), Path("global.ply")));
    const ProgramRun run = Run("Z10A7.exe", {"--input", "global.ply", "--output", "refined.ply", "-m", "1", "-M", "2",
                                             "--smooth", "10", "--subdivide", "36"});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    Mavix::IO::ModelData refined;
    ASSERT_TRUE(ReadPly(Path("refined_0.ply"), refined));
    // Level 36 allows three times the standard's longest edge, diagonal / 192.
    const double coarsest = 2 * std::sqrt(3.0) * 3 / 192;
    std::vector<double> lengths;
    for (auto edge : refined.mesh.edges())
        lengths.push_back(double(refined.mesh.calc_edge_length(edge)));
    // Puts just the middle element in its place, which is enough for the median. For an even
    // number of edges that is the upper of the two middle ones, index 2 of 4.
    std::nth_element(lengths.begin(), lengths.begin() + std::ptrdiff_t(lengths.size() / 2), lengths.end());
    EXPECT_LT(lengths[lengths.size() / 2], 0.8 * coarsest) << run.output.constData();
}

// A cube of edge 2 about the origin, each side a grid of n x n squares, faces outward.
Mavix::IO::ModelData GridCube(int n)
{
    Mavix::IO::ModelData cube;
    // Vertices are found by their whole-number grid position, so sides that meet share those along
    // their common edge. With a vertex per side the cube would fall into six open sheets. For n =
    // 12 there are 866 vertices and 1728 faces.
    std::map<std::array<int, 3>, Mesh::VertexHandle> vertices;
    const auto vertex = [&](std::array<int, 3> at) -> Mesh::VertexHandle {
        const auto found = vertices.find(at);
        if (found != vertices.end())
            return found->second;
        // Maps 0..n to -1..1: with n = 12, position 3 becomes 2 * 3 / 12 - 1 = -0.5.
        const auto handle =
            cube.mesh.add_vertex(Mesh::Point(2.0f * float(at[0]) / float(n) - 1, 2.0f * float(at[1]) / float(n) - 1,
                                             2.0f * float(at[2]) / float(n) - 1));
        vertices.emplace(at, handle);
        return handle;
    };
    for (size_t a = 0; a < 3; ++a)
        for (int side : {0, n}) {
            // The axes follow each other in a cycle, so going round a square from b to c gives a
            // normal along +a.
            const size_t b = (a + 1) % 3, c = (a + 2) % 3;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    std::array<Mesh::VertexHandle, 4> quad;
                    const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    for (size_t k = 0; k < 4; ++k) {
                        std::array<int, 3> at{};
                        at[a] = side;
                        at[b] = i + corners[k][0];
                        at[c] = j + corners[k][1];
                        quad[k] = vertex(at);
                    }
                    // On the side at 0 a normal along +a would point into the cube. Exchanging the
                    // second and fourth corner reverses the winding of both triangles.
                    if (side == 0)
                        std::swap(quad[1], quad[3]);
                    cube.mesh.add_face(quad[0], quad[1], quad[2]);
                    cube.mesh.add_face(quad[0], quad[2], quad[3]);
                }
        }
    return cube;
}

// Projects p onto the line through a and b and holds the foot between the two ends. For a = (0, 0,
// 0), b = (1, 0, 0) and p = (2, 0, 0), t is cut from 2 to 1 and the distance is 1. The lower bound
// on the squared length keeps a segment of no length from dividing by zero.
double SegmentDistance(const OpenMesh::Vec3f& p, const OpenMesh::Vec3f& a, const OpenMesh::Vec3f& b)
{
    const OpenMesh::Vec3f ab = b - a;
    const float t = std::clamp(OpenMesh::dot(p - a, ab) / std::max(ab.sqrnorm(), 1e-12f), 0.0f, 1.0f);
    return double((a + ab * t - p).norm());
}

// The smoothing and remeshing keep a cube's edges on its edges: each point
// along them lies on an edge of the refined mesh, not under a face that cuts
// the corner.
TEST_F(DetailTest, RefinementKeepsACubesEdgesSharp)
{
    ASSERT_TRUE(WritePly(GridCube(12), Path("global.ply")));
    const ProgramRun run = Run("Z10A7.exe", {"--input", "global.ply", "--output", "refined.ply", "-m", "0", "-M", "3",
                                             "--smooth", "5", "--subdivide", "48"});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    Mavix::IO::ModelData refined;
    ASSERT_TRUE(ReadPly(Path("refined_0.ply"), refined));
    const Mesh& mesh = refined.mesh;
    // Keeps the worst of 228 samples, 19 on each of the twelve edges, at -0.9 to 0.9 along it; the
    // corners themselves are left out.
    double farthest = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (float u : {-1.0f, 1.0f})
            for (float v : {-1.0f, 1.0f})
                for (int step = 1; step < 20; ++step) {
                    OpenMesh::Vec3f p;
                    // p starts without values. The three assignments reach each coordinate once,
                    // because axis, axis + 1 and axis + 2 modulo 3 are all different.
                    p[axis] = -1.0f + 2.0f * float(step) / 20.0f;
                    p[(axis + 1) % 3] = u;
                    p[(axis + 2) % 3] = v;
                    double nearest = 1e9;
                    for (auto edge : mesh.edges()) {
                        const auto h = mesh.halfedge_handle(edge, 0);
                        nearest = std::min(nearest, SegmentDistance(p, mesh.point(mesh.from_vertex_handle(h)),
                                                                    mesh.point(mesh.to_vertex_handle(h))));
                    }
                    farthest = std::max(farthest, nearest);
                }
    EXPECT_LT(farthest, 1e-4) << "an edge of the cube is rounded off";
}

// The subdivision level the ultra quality passes: "fine" (8) refines finer
// than "coarse" (10), which refines finer than the standard level (12), also
// where the surface's own detail asks no finer edges.
TEST_F(DetailTest, ALowerSubdivisionLevelRefinesFiner)
{
    ASSERT_TRUE(WritePly(MakeSphere(6, 1.0f, {0, 0, 0}, 0.0f), Path("global.ply")));
    std::vector<size_t> faces;
    // From coarse to fine, so that faces[0], faces[1] and faces[2] belong to the levels 12, 10 and
    // 8.
    for (const char* level : {"12", "10", "8"}) {
        const ProgramRun run = Run("Z10A7.exe", {"--input", "global.ply", "--output", "refined.ply", "-m", "1", "-M",
                                                 "2", "--smooth", "10", "--subdivide", level});
        ASSERT_EQ(run.exitCode, 0) << run.output.constData();
        Mavix::IO::ModelData refined;
        ASSERT_TRUE(ReadPly(Path("refined_0.ply"), refined));
        faces.push_back(refined.mesh.n_faces());
    }
    // Each step must add more than a quarter of the faces. If the edge length goes with the level,
    // the count goes with its inverse square: (12 / 10)² = 1.44 and (10 / 8)² = 1.56, both with
    // room above 1.25.
    EXPECT_GT(faces[1], faces[0] * 5 / 4);
    EXPECT_GT(faces[2], faces[1] * 5 / 4);
}

TEST_F(DetailTest, AHigherQualityKeepsMoreFaces)
{
    const Mavix::IO::ModelData rippled = RippledSphere(6, 0.02, 24);
    const size_t draft = KeptFaces(rippled, kDraft);
    const size_t standard = KeptFaces(rippled, kStandard);
    EXPECT_GT(standard, 2 * draft);
    // Best need not keep more faces than standard here, since both simplify with the same
    // tolerance. It may fall short by a tenth at most.
    EXPECT_GE(KeptFaces(rippled, kBest), standard * 9 / 10);
}

// The global mesh's clean-up: a blob of under 1 % of the faces apart from the
// object goes, a piece of a size of its own stays, and so does the largest.
TEST(StrayPiecesTest, SmallBlobsApartGoAndPiecesOfTheirOwnSizeStay)
{
    // The numbers behind the 1 % limit: the object has 20480 faces, the blob 80 and the piece
    // 5120. One percent of all 25680 faces is about 257, and of the object alone about 205, so the
    // blob is below and the piece above either way.
    Mavix::IO::ModelData object = MakeSphere(5, 1.0f, OpenMesh::Vec3f(0, 0, 0), 0.0f);
    const size_t objectFaces = object.mesh.n_faces();
    AppendMesh(object, MakeSphere(1, 0.05f, OpenMesh::Vec3f(3, 0, 0), 0.0f)); // 80 faces: a blob
    AppendMesh(object, MakeSphere(4, 0.5f, OpenMesh::Vec3f(0, 3, 0), 0.0f));  // a quarter of the object
    const size_t pieceFaces = object.mesh.n_faces() - objectFaces - 80;
    // The return value counts the pieces removed, not their faces.
    EXPECT_EQ(RemoveStrayPieces(object.mesh, 0.01), 1u);
    // OpenMesh counts faces marked as deleted until its garbage collection has run, so the removal
    // must also have compacted the mesh for this to hold.
    EXPECT_EQ(object.mesh.n_faces(), objectFaces + pieceFaces);
    std::vector<size_t> sizes;
    (void)FaceComponents(object.mesh, sizes);
    EXPECT_EQ(sizes.size(), 2u);
    // One piece alone, or nothing stray: nothing changes.
    EXPECT_EQ(RemoveStrayPieces(object.mesh, 0.01), 0u);
    // Half of its faces is a limit the single piece easily meets, and as the largest piece it has
    // to stay in any case.
    Mavix::IO::ModelData single = MakeSphere(2, 1.0f, OpenMesh::Vec3f(0, 0, 0), 0.0f);
    const size_t faces = single.mesh.n_faces();
    EXPECT_EQ(RemoveStrayPieces(single.mesh, 0.5), 0u);
    EXPECT_EQ(single.mesh.n_faces(), faces);
}

TEST_F(MeshStepsTest, CleanUpRaisesTheMinimumAngleOfSlivers)
{
    Mavix::IO::ModelData grid = MakeGrid(10);
    // Needles: vertices pushed almost onto a neighbour; caps: vertices pushed
    // almost onto the diagonal across their square.
    const struct {
        // Indices run along rows of 11 vertices: 12 is (1, 1), 36 is (3, 3), 58 is (3, 5) and 80
        // is (3, 7). The first moves to (1.95, 1), just 0.05 from its neighbour (2, 1). All four
        // lie inside the grid, so the outline does not change.
        int vertex;
        float dx, dy;
    } moves[] = {{12, 0.95f, 0.0f}, {36, 0.0f, 0.93f}, {58, 0.48f, -0.47f}, {80, -0.49f, 0.5f}};
    for (const auto& move : moves) {
        const auto vertex = grid.mesh.vertex_handle(unsigned(move.vertex));
        grid.mesh.set_point(vertex, grid.mesh.point(vertex) + Mesh::Point(move.dx, move.dy, 0));
    }
    const double before = MinimumAngleDegrees(grid.mesh);
    // Makes sure the input really has slivers; otherwise the check on the result could pass
    // without any clean-up.
    ASSERT_LT(before, 5.0);
    ASSERT_TRUE(WritePly(grid, Path("simplified.ply")));
    // These are the options and numbers of the Z10A9.exe row in ChainSteps(), so a change there
    // belongs here and in the two rim tests as well.
    const ProgramRun run =
        Run("Z10A9.exe", {"-i", "simplified.ply", "-o", "remeshed.ply", "--flipInversedTriangles", "140",
                          "--flipObtuseTriangles", "160", "--mergeFlatTriangles", "15", "--flip3dObtuseTriangles",
                          "165", "--fixDegeneracies", "--fixSharpEdges", "110", "--moderateValence", "15"});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    Mavix::IO::ModelData result;
    ASSERT_TRUE(ReadPly(Path("remeshed.ply"), result));
    EXPECT_GT(MinimumAngleDegrees(result.mesh), 15.0);
    // Guards against reaching the angle by throwing the mesh away: more than 100 of the 200 faces
    // must remain, with all 4 * 10 border edges.
    EXPECT_GT(result.mesh.n_faces(), grid.mesh.n_faces() / 2);
    EXPECT_EQ(BoundaryEdges(result.mesh), 40u);
}

// A step across a grid (a wall one cell wide, its rims runs of twenty sharp
// edges) and a spike (one vertex pulled up, its tip meeting six sharp edges):
// the clean-up keeps the rims where they are and lowers the spike.
TEST_F(MeshStepsTest, CleanUpKeepsTheRimsOfAStepAndSmoothsASpike)
{
    Mavix::IO::ModelData grid = MakeGrid(20);
    const Mesh::Point spike(5, 5, 0);
    for (auto vertex : grid.mesh.vertices()) {
        Mesh::Point p = grid.mesh.point(vertex);
        // Everything from x = 11 on is lifted to 3, so the faces between x = 10 and x = 11 become
        // the slanted wall. Its foot is the row of vertices at x = 10 and its top the row at x =
        // 11.
        if (p[0] >= 11)
            p[2] = 3;
        // The exact comparison works because the grid's coordinates are small whole numbers, which
        // a float holds without rounding.
        if (p == spike)
            p[2] = 4;
        grid.mesh.set_point(vertex, p);
    }
    ASSERT_TRUE(WritePly(grid, Path("simplified.ply")));
    const ProgramRun run =
        Run("Z10A9.exe", {"-i", "simplified.ply", "-o", "remeshed.ply", "--flipInversedTriangles", "140",
                          "--flipObtuseTriangles", "160", "--mergeFlatTriangles", "15", "--flip3dObtuseTriangles",
                          "165", "--fixDegeneracies", "--fixSharpEdges", "110", "--moderateValence", "15"});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    Mavix::IO::ModelData result;
    ASSERT_TRUE(ReadPly(Path("remeshed.ply"), result));
    std::vector<Mesh::Point> points;
    for (auto vertex : result.mesh.vertices())
        points.push_back(result.mesh.point(vertex));
    const auto kept = [&points](const Mesh::Point& p) {
        // A float near 20 has steps of about 2e-6, so 1e-5 forgives rounding but not a vertex that
        // was really moved.
        return std::any_of(points.begin(), points.end(), [&p](const Mesh::Point& q) { return (q - p).norm() < 1e-5f; });
    };
    // Includes both ends of the rims, where they meet the border of the grid: 21 vertices along
    // the foot and 21 along the top.
    for (int y = 0; y <= 20; ++y) {
        EXPECT_TRUE(kept(Mesh::Point(10, float(y), 0))) << "the step's foot at y = " << y;
        EXPECT_TRUE(kept(Mesh::Point(11, float(y), 3))) << "the step's top at y = " << y;
    }
    EXPECT_FALSE(kept(Mesh::Point(5, 5, 4))) << "the spike's tip";
    // The highest vertex within half a cell of the spike's place, which must end below 2.5 after
    // starting at 4. If no vertex is left there the value stays 0 and counts as lowered.
    float tip = 0;
    for (const Mesh::Point& p : points)
        if (std::abs(p[0] - 5) < 0.5f && std::abs(p[1] - 5) < 0.5f)
            tip = std::max(tip, p[2]);
    EXPECT_LT(tip, 2.5f) << "the spike is not lowered";
}

// A rim whose sharp edges come in short pieces, every third vertex of its top
// let down a little as where a face cuts across a sharpened rim: the pieces
// are one line of bent edges across the grid, and the clean-up keeps them.
TEST_F(MeshStepsTest, CleanUpKeepsARimWhoseSharpEdgesComeInShortPieces)
{
    Mavix::IO::ModelData grid = MakeGrid(20);
    for (auto vertex : grid.mesh.vertices()) {
        Mesh::Point p = grid.mesh.point(vertex);
        if (p[0] >= 11)
            p[2] = 3;
        // Has to follow the lift to 3, which would otherwise overwrite it. The vertices at y = 1,
        // 4, 7 and so on to 19 drop to 2.2, so two full-height vertices stand between one dent and
        // the next.
        if (p[0] == 11 && int(p[1]) % 3 == 1)
            p[2] = 2.2f;
        grid.mesh.set_point(vertex, p);
    }
    ASSERT_TRUE(WritePly(grid, Path("simplified.ply")));
    const ProgramRun run =
        Run("Z10A9.exe", {"-i", "simplified.ply", "-o", "remeshed.ply", "--flipInversedTriangles", "140",
                          "--flipObtuseTriangles", "160", "--mergeFlatTriangles", "15", "--flip3dObtuseTriangles",
                          "165", "--fixDegeneracies", "--fixSharpEdges", "110", "--moderateValence", "15"});
    ASSERT_EQ(run.exitCode, 0) << run.output.constData();
    Mavix::IO::ModelData result;
    ASSERT_TRUE(ReadPly(Path("remeshed.ply"), result));
    std::vector<Mesh::Point> points;
    for (auto vertex : result.mesh.vertices())
        points.push_back(result.mesh.point(vertex));
    const auto kept = [&points](const Mesh::Point& p) {
        return std::any_of(points.begin(), points.end(), [&p](const Mesh::Point& q) { return (q - p).norm() < 1e-5f; });
    };
    for (int y = 0; y <= 20; ++y) {
        EXPECT_TRUE(kept(Mesh::Point(10, float(y), 0))) << "the rim's foot at y = " << y;
        // The seven lowered vertices may move; the other 14 of the top and all 21 of the foot have
        // to stay in place.
        if (y % 3 != 1) {
            EXPECT_TRUE(kept(Mesh::Point(11, float(y), 3))) << "the rim's top at y = " << y;
        }
    }
}

TEST_F(MeshStepsTest, CoarsePoissonAndTrimmingCloseASphere)
{
    // A radius other than 1 shows whether the steps bring the surface back to the scale and
    // position of the points.
    const float radius = 2.0f;
    QString error;
    ASSERT_TRUE(WriteOrientedPoints(Path("dump.bnpts"), SpherePoints(6000, radius), error)) << qPrintable(error);
    const ProgramRun poisson =
        Run("Z10B3.exe", {"--in", "dump.bnpts", "--out", "coarse.ply", "--depth", "10", "--density", "--verbose"});
    ASSERT_EQ(poisson.exitCode, 0) << poisson.output.constData();
    // The points cover the whole sphere evenly, so trimming must not open a hole anywhere: the
    // result has no border edge and stays within 2 % of the radius.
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
    // Drops the points with negative z, which leaves exactly 3000 of the 6000.
    points.erase(std::remove_if(points.begin(), points.end(), [](const OrientedPoint& p) { return p.position[2] < 0; }),
                 points.end());
    QString error;
    ASSERT_TRUE(WriteOrientedPoints(Path("dump.bnpts"), points, error)) << qPrintable(error);
    // "--density" is passed here and in the test above, where Z10B4 trims the result; the next
    // test stops after Z10B3 and leaves it out.
    ASSERT_EQ(Run("Z10B3.exe", {"--in", "dump.bnpts", "--out", "coarse.ply", "--depth", "10", "--density"}).exitCode,
              0);
    const ProgramRun trim = Run("Z10B4.exe", {"--in", "coarse.ply", "--out", "coarse_tmp.ply", "--trim", "9"});
    ASSERT_EQ(trim.exitCode, 0) << trim.output.constData();
    Mavix::IO::ModelData result;
    ASSERT_TRUE(ReadPly(Path("coarse_tmp.ply"), result));
    // A border proves that the closing surface was cut open. The limit of -0.3 on z lets the
    // surface reach a little beyond the last points at z = 0, but not round the empty half.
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
    // A mesh with no faces would pass the radius and height checks below, so the size is checked
    // first.
    EXPECT_GT(result.mesh.n_faces(), 200u);
    EXPECT_GT(BoundaryEdges(result.mesh), 0u);
    EXPECT_LT(LargestRadialError(result.mesh, radius), 0.02);
    // Tighter than the -0.3 allowed after trimming.
    for (auto vertex : result.mesh.vertices())
        EXPECT_GT(result.mesh.point(vertex)[2], -0.2f);
}

TEST_F(MeshStepsTest, CoarsePoissonRefusesBadPointFiles)
{
    QFile truncated(Path("short.bnpts"));
    ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
    // The file consists of these four bytes alone: a count that promises a million points, with
    // none behind it.
    const uint32_t claimed = 1000000;
    truncated.write(reinterpret_cast<const char*>(&claimed), sizeof claimed);
    truncated.close();
    std::vector<OrientedPoint> nonFinite = SpherePoints(100, 1.0f);
    nonFinite[5].position[1] = std::nanf("");
    // Five hundred copies of (1, 0, 0). The file is well formed, but the points span no surface.
    const std::vector<OrientedPoint> repeated(500, SpherePoints(1, 1.0f)[0]);
    QString error;
    ASSERT_TRUE(WriteOrientedPoints(Path("nan.bnpts"), nonFinite, error));
    ASSERT_TRUE(WriteOrientedPoints(Path("repeated.bnpts"), repeated, error));
    // Code 2 stands for a point file that is missing, too short or holds a value that is not
    // finite; code 3 for points that can be read but give no surface. No output may exist in any
    // of the four cases.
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
    // The value of "-c" is a hundred times the smallest number of faces a piece needs. 20000 asks
    // for 200 and drops the piece of 80; 8000 asks for exactly 80 and keeps it, so the limit is
    // inclusive; 0 keeps everything.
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

// A folder that already has the output's name cannot be replaced by a file, so the step does its
// work and fails when it puts the result in place.
TEST_F(MeshStepsTest, AFailedWriteLeavesNoPartialOutput)
{
    ASSERT_TRUE(WritePly(MakeSphere(2, 1.0f, {0, 0, 0}, 0.0f), Path("coarse_tmp.ply")));
    ASSERT_TRUE(QDir(m_folder.path()).mkdir("coarse_clean.ply")); // the target is a folder
    const ProgramRun run = Run("Z10B5.exe", {"--in", "coarse_tmp.ply", "--out", "coarse_clean.ply", "-c", "0"});
    EXPECT_EQ(run.exitCode, 3) << run.output.constData();
    // FolderEntries lists files alone, so the folder coarse_clean.ply does not appear. A temporary
    // file left beside it would.
    EXPECT_EQ(FolderEntries(m_folder.path()), QStringList{"coarse_tmp.ply"});
}

TEST_F(MeshStepsTest, TerminationEndsAStepPromptlyWithoutOutput)
{
    QString error;
    // Many points, and depth 12 instead of 10 below, make the run long enough to be interrupted in
    // the middle.
    ASSERT_TRUE(WriteOrientedPoints(Path("dump.bnpts"), SpherePoints(200000, 1.0f), error));
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    process.start(EngineProgram("Z10B3.exe"), {"--in", "dump.bnpts", "--out", "coarse.ply", "--depth", "12"});
    ASSERT_TRUE(process.waitForStarted(30000));
    ASSERT_TRUE(process.waitForReadyRead(60000)); // the first progress line: the work has begun
    QElapsedTimer clock;
    clock.start();
    // On Unix this sends SIGTERM, the signal PendingOutputTest raises in its child.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_LT(clock.elapsed(), 5000);
    // Any end but a successful one is accepted, whether by the signal or with an error code.
    // Success would mean the step ran to its end in spite of the signal.
    EXPECT_FALSE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0);
    // Only the input is left: neither coarse.ply nor a partial file.
    EXPECT_EQ(FolderEntries(m_folder.path()), QStringList{"dump.bnpts"});
}

} // namespace
