// The crease sharpening on surfaces rounded as a fit to points rounds them (a
// Gaussian-blurred inside indicator's level set, about a cell deep, written
// by tests/data/meshes/creases/make_rounded.py): a stepped block's rims and
// groove come back to the true edges, its flat faces and a sphere stay where
// they are.

#include "CreaseSharpening.h"

#include "EngineTestSupport.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;
using Mesh = Mavix::IO::QvmTriMesh;
using Vec3 = Eigen::Vector3d;

// The grid step the files were made at.
constexpr double kCell = 0.04;

QString CreaseFile(const char* name)
{
    return QStringLiteral(KVL_TEST_DATA_DIR "/meshes/creases/") + name;
}

std::vector<Vec3> Points(const Mesh& mesh)
{
    std::vector<Vec3> points;
    for (auto v : mesh.vertices()) {
        const auto& p = mesh.point(v);
        points.emplace_back(p[0], p[1], p[2]);
    }
    return points;
}

Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c)
{
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const double d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0)
        return a;
    const Vec3 bp = p - b;
    const double d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3)
        return b;
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const double d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6)
        return c;
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const double denominator = 1 / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

double DistanceToMesh(const Mesh& mesh, const Vec3& p)
{
    double best = INFINITY;
    for (auto f : mesh.faces()) {
        std::array<Vec3, 3> t;
        int k = 0;
        for (auto v : mesh.fv_range(f)) {
            const auto& q = mesh.point(v);
            t[size_t(k++)] = Vec3(q[0], q[1], q[2]);
        }
        if ((t[0] - p).norm() > best + 2 * kCell)
            continue;
        best = std::min(best, (ClosestOnTriangle(p, t[0], t[1], t[2]) - p).norm());
    }
    return best;
}

struct Segment {
    Vec3 a, b;
};

double DistanceToSegment(const Vec3& p, const Segment& s)
{
    const Vec3 d = s.b - s.a;
    const double t = std::clamp((p - s.a).dot(d) / d.squaredNorm(), 0.0, 1.0);
    return (s.a + t * d - p).norm();
}

// The step's true edges: a block x -0.8..0.8, y -0.5..0.5, z -0.5..0 with a
// riser x -0.8..0, z 0..0.5 on it. The one edge where the riser meets the
// block's top is a groove; the others are rims.
const Segment kGroove{{0, -0.5, 0}, {0, 0.5, 0}};
std::vector<Segment> StepEdges()
{
    return {
        {{-0.8, -0.5, 0.5}, {0, -0.5, 0.5}},   {{-0.8, 0.5, 0.5}, {0, 0.5, 0.5}},
        {{0, -0.5, 0.5}, {0, 0.5, 0.5}},       {{-0.8, -0.5, 0.5}, {-0.8, 0.5, 0.5}},
        {{0.8, -0.5, 0}, {0.8, 0.5, 0}},       {{0, -0.5, 0}, {0.8, -0.5, 0}},
        {{0, 0.5, 0}, {0.8, 0.5, 0}},          {{-0.8, -0.5, -0.5}, {0.8, -0.5, -0.5}},
        {{-0.8, 0.5, -0.5}, {0.8, 0.5, -0.5}}, {{-0.8, -0.5, -0.5}, {-0.8, 0.5, -0.5}},
        {{0.8, -0.5, -0.5}, {0.8, 0.5, -0.5}}, {{-0.8, -0.5, -0.5}, {-0.8, -0.5, 0.5}},
        {{-0.8, 0.5, -0.5}, {-0.8, 0.5, 0.5}}, {{0.8, -0.5, -0.5}, {0.8, -0.5, 0}},
        {{0.8, 0.5, -0.5}, {0.8, 0.5, 0}},     {{0, -0.5, 0}, {0, -0.5, 0.5}},
        {{0, 0.5, 0}, {0, 0.5, 0.5}},          kGroove,
    };
}

// Points along an edge a tenth of a cell apart, farther from its ends than the
// sharpening reaches: near a corner three faces meet and two planes do not
// describe the surface.
std::vector<Vec3> AlongEdge(const Segment& s)
{
    std::vector<Vec3> points;
    const Vec3 d = (s.b - s.a).normalized();
    const double length = (s.b - s.a).norm();
    const double margin = CreaseOptionsForCell(kCell).reach;
    for (double t = margin; t <= length - margin; t += 0.1 * kCell)
        points.push_back(s.a + t * d);
    return points;
}

double Percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

struct EdgeCase {
    const char* what;
    bool groove;
};

class CreaseSharpeningTest : public ::testing::TestWithParam<EdgeCase> {};

// The rounded rims and the groove lie over a cell off the true edge;
// sharpened, within about half a cell (the faces across the line cut it).
TEST_P(CreaseSharpeningTest, TheRoundedEdgesOfAStepComeBackToTheTrueEdges)
{
    Mavix::IO::ModelData step;
    ASSERT_TRUE(ReadPly(CreaseFile("rounded_step.ply"), step));
    Mavix::IO::ModelData sharpened = step;
    ASSERT_GT(SharpenCreases(sharpened.mesh, CreaseOptionsForCell(kCell)), 0u);
    std::vector<double> before, after;
    for (const Segment& edge : StepEdges()) {
        const bool groove = edge.a == kGroove.a && edge.b == kGroove.b;
        if (groove != GetParam().groove)
            continue;
        for (const Vec3& p : AlongEdge(edge)) {
            before.push_back(DistanceToMesh(step.mesh, p) / kCell);
            after.push_back(DistanceToMesh(sharpened.mesh, p) / kCell);
        }
    }
    ASSERT_FALSE(before.empty());
    std::printf("%s: median %.3f -> %.3f cells, 90 %% %.3f -> %.3f cells off the true edge\n", GetParam().what,
                Percentile(before, 0.5), Percentile(after, 0.5), Percentile(before, 0.9), Percentile(after, 0.9));
    EXPECT_GT(Percentile(before, 0.5), 1.0);
    EXPECT_LT(Percentile(after, 0.5), 0.55);
    EXPECT_LT(Percentile(after, 0.9), 0.7);
}

INSTANTIATE_TEST_SUITE_P(Edges, CreaseSharpeningTest,
                         ::testing::Values(EdgeCase{"rims", false}, EdgeCase{"groove", true}),
                         [](const auto& info) { return info.param.groove ? "Groove" : "Rims"; });

// Beyond the sharpening's reach of every edge the faces are flat and stay
// so; no vertex moves farther than the bound, and no face turns over or
// loses its area.
TEST(CreaseSharpeningBoundsTest, FlatFacesStayAndNoVertexMovesFar)
{
    Mavix::IO::ModelData step;
    ASSERT_TRUE(ReadPly(CreaseFile("rounded_step.ply"), step));
    const std::vector<Vec3> before = Points(step.mesh);
    std::vector<OpenMesh::Vec3f> normals;
    for (auto f : step.mesh.faces())
        normals.push_back(step.mesh.calc_face_normal(f));
    const CreaseOptions options = CreaseOptionsForCell(kCell);
    SharpenCreases(step.mesh, options);
    const std::vector<Vec3> after = Points(step.mesh);
    const std::vector<Segment> edges = StepEdges();
    double flatMove = 0, mostMove = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const double move = (after[i] - before[i]).norm();
        mostMove = std::max(mostMove, move);
        double nearest = INFINITY;
        for (const Segment& edge : edges)
            nearest = std::min(nearest, DistanceToSegment(before[i], edge));
        if (nearest > options.reach)
            flatMove = std::max(flatMove, move);
    }
    std::printf("flat faces moved at most %.4f cells, any vertex %.3f cells\n", flatMove / kCell, mostMove / kCell);
    EXPECT_LT(flatMove, 0.02 * kCell);
    EXPECT_LE(mostMove, options.mostMove * (1 + 1e-6));
    for (auto f : step.mesh.faces()) {
        if (normals[size_t(f.idx())].norm() < 0.5f)
            continue;
        const OpenMesh::Vec3f normal = step.mesh.calc_face_normal(f);
        ASSERT_GT(normal.norm(), 0.5f) << "face " << f.idx() << " lost its area";
        ASSERT_GT(OpenMesh::dot(normal, normals[size_t(f.idx())]), 0.0f) << "face " << f.idx() << " turned over";
    }
}

// A sphere of 12.5 cells' radius bends evenly: no pair of flat patches, nothing moves.
TEST(CreaseSharpeningBoundsTest, ASphereStaysWhereItIs)
{
    Mavix::IO::ModelData sphere;
    ASSERT_TRUE(ReadPly(CreaseFile("rounded_sphere.ply"), sphere));
    const std::vector<Vec3> before = Points(sphere.mesh);
    const size_t moved = SharpenCreases(sphere.mesh, CreaseOptionsForCell(kCell));
    const std::vector<Vec3> after = Points(sphere.mesh);
    double most = 0;
    for (size_t i = 0; i < before.size(); ++i)
        most = std::max(most, (after[i] - before[i]).norm());
    std::printf("sphere: %zu vertices moved, at most %.4f cells\n", moved, most / kCell);
    EXPECT_LT(most, 0.02 * kCell);
}

} // namespace
