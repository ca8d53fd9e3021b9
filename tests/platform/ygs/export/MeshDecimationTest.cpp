#include "tools/export/MeshDecimation.h"

#include "TestMeshes.h"
#include "tools/export/LargestDeviation.h"
#include "tools/export/ManifoldFaces.h"
#include "tools/export/ModOptimalQuadricT.h"
#include "tools/export/ModUVSeamT.h"

#include <Mavix/IO/Formats.h>

#include <OpenMesh/Tools/Decimater/DecimaterT.hh>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

using Mavix::Graphics::decimateMesh;
using Mavix::Graphics::DecimationOptions;
using Mavix::Graphics::decimationTargetFaces;
using Mavix::Graphics::makeManifold;
using Mavix::IO::ModelData;

namespace {

struct CountCase {
    const char* name;
    std::function<ModelData()> make;
    float reduction;
    bool keepTextures;
    bool preserveBoundaries;
};

class DecimationCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(DecimationCount, ReachesTheTargetWithinOnePercent)
{
    const CountCase& c = GetParam();
    ModelData data = c.make();
    const size_t before = data.mesh.n_faces();
    DecimationOptions options;
    options.keepTextures = c.keepTextures;
    options.preserveBoundaries = c.preserveBoundaries;
    const auto result = decimateMesh(data, c.reduction, options);
    ASSERT_TRUE(result.ok) << result.error;
    const double target = double(decimationTargetFaces(before, c.reduction));
    EXPECT_NEAR(double(data.mesh.n_faces()), target, 0.01 * target);
    EXPECT_EQ(result.facesAfter, data.mesh.n_faces());
    // Compacted, with unit normals.
    EXPECT_FALSE(data.mesh.has_halfedge_status());
    for (auto v : data.mesh.vertices()) {
        EXPECT_FALSE(data.mesh.status(v).deleted());
        EXPECT_NEAR(data.mesh.normal(v).norm(), 1.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, DecimationCount,
    ::testing::Values(
        CountCase{"SphereHalf", [] { return TestMeshes::uvSphere(10.0f, 48, 24); }, 0.5f, false, false},
        CountCase{"SphereNinetyPercent", [] { return TestMeshes::uvSphere(10.0f, 48, 24); }, 0.9f, false, false},
        CountCase{"SphereSeamsKept", [] { return TestMeshes::uvSphere(10.0f, 48, 24); }, 0.7f, true, false},
        CountCase{"PlaneHalf", [] { return TestMeshes::gridPlane(30, 100.0f); }, 0.5f, true, false},
        CountCase{"PlaneBoundariesKept", [] { return TestMeshes::gridPlane(30, 100.0f); }, 0.6f, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Inside a chart the corner coordinates must still be the sphere's map of the
// corner's position: a collapse that dragged a seam vertex across, or left a
// corner with the removed vertex's coordinate, shows as a jump.
TEST(Decimation, KeepsTextureChartsWhole)
{
    const float radius = 10.0f;
    ModelData data = TestMeshes::uvSphere(radius, 48, 24);
    const auto result = decimateMesh(data, 0.75f, DecimationOptions{});
    ASSERT_TRUE(result.ok);
    ASSERT_TRUE(data.hasUVs);
    ASSERT_EQ(data.textures.size(), 1u);
    const auto& mesh = data.mesh;
    int checked = 0;
    for (auto face : mesh.faces()) {
        float minU = 2, maxU = -2;
        for (auto h : mesh.fh_range(face)) {
            const auto& p = mesh.point(mesh.to_vertex_handle(h));
            const auto uv = mesh.texcoord2D(h);
            minU = std::min(minU, uv[0]);
            maxU = std::max(maxU, uv[0]);
            if (std::abs(p[2]) > radius * 0.999f)
                continue; // the poles have one coordinate per corner
            // The point of the sphere the coordinate names lies under the
            // corner, within a fiftieth of a cell: a kept vertex moves along
            // its normal, a little off the radius.
            const float pi = 3.14159265358979f;
            const float theta = (1.0f - uv[1]) * pi, phi = uv[0] * 2 * pi;
            const OpenMesh::Vec3f named(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                                        std::cos(theta));
            EXPECT_LT((named - p.normalized()).norm(), 0.02f * pi / 24);
            ++checked;
        }
        EXPECT_LT(maxU - minU, 0.5f) << "a face spans the seam";
    }
    EXPECT_GT(checked, 100);
}

TEST(Decimation, WithoutKeepTexturesDropsTheMaps)
{
    ModelData data = TestMeshes::uvSphere(10.0f, 24, 12);
    DecimationOptions options;
    options.keepTextures = false;
    ASSERT_TRUE(decimateMesh(data, 0.5f, options).ok);
    EXPECT_FALSE(data.hasUVs);
    EXPECT_TRUE(data.textures.empty());
    // Nothing is left to store for them.
    EXPECT_FALSE(data.mesh.has_halfedge_texcoords2D());
    EXPECT_FALSE(data.mesh.has_face_texture_index());
    EXPECT_TRUE(Mavix::IO::AttributeStorageMatches(data));
}

TEST(Decimation, PreservedBoundariesStayInPlace)
{
    ModelData data = TestMeshes::gridPlane(20, 100.0f);
    std::set<std::pair<float, float>> border;
    for (auto v : data.mesh.vertices()) {
        if (data.mesh.is_boundary(v))
            border.insert({data.mesh.point(v)[0], data.mesh.point(v)[1]});
    }
    DecimationOptions options;
    options.preserveBoundaries = true;
    ASSERT_TRUE(decimateMesh(data, 0.8f, options).ok);
    std::set<std::pair<float, float>> after;
    for (auto v : data.mesh.vertices()) {
        if (data.mesh.is_boundary(v))
            after.insert({data.mesh.point(v)[0], data.mesh.point(v)[1]});
        EXPECT_FALSE(data.mesh.status(v).locked());
    }
    EXPECT_EQ(after, border);
}

TEST(Decimation, OnlyFullySelectedVerticesMove)
{
    ModelData data = TestMeshes::gridPlane(20, 100.0f);
    // Select the left half of the plane.
    std::vector<uint32_t> selected;
    for (auto face : data.mesh.faces()) {
        if (data.mesh.calc_face_centroid(face)[0] < 50.0f)
            selected.push_back(uint32_t(face.idx()));
    }
    std::set<std::pair<float, float>> right;
    for (auto v : data.mesh.vertices()) {
        if (data.mesh.point(v)[0] >= 49.0f)
            right.insert({data.mesh.point(v)[0], data.mesh.point(v)[1]});
    }
    DecimationOptions options;
    options.selectedFaces = &selected;
    ASSERT_TRUE(decimateMesh(data, 0.3f, options).ok);
    std::set<std::pair<float, float>> rightAfter;
    for (auto v : data.mesh.vertices()) {
        if (data.mesh.point(v)[0] >= 49.0f)
            rightAfter.insert({data.mesh.point(v)[0], data.mesh.point(v)[1]});
    }
    EXPECT_EQ(rightAfter, right);
    EXPECT_LT(data.mesh.n_faces(), 800u);
}

TEST(Decimation, RefusesReductionsOutsideTheRange)
{
    for (float reduction : {-0.1f, 1.0f, 1.5f, std::numeric_limits<float>::quiet_NaN()}) {
        ModelData data = TestMeshes::cube(10.0f);
        EXPECT_FALSE(decimateMesh(data, reduction, DecimationOptions{}).ok) << reduction;
        EXPECT_EQ(data.mesh.n_faces(), 12u);
    }
}

TEST(Decimation, ZeroReductionChangesNothing)
{
    ModelData data = TestMeshes::cube(10.0f);
    const auto hash = TestMeshes::geometryHash(data);
    const auto result = decimateMesh(data, 0.0f, DecimationOptions{});
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.changed());
    EXPECT_EQ(TestMeshes::geometryHash(data), hash);
}

// A finer sphere with its points pushed in and out by up to 2 %, like a scan:
// collapses on it now and then fold two faces onto one triple of vertices.
ModelData noisySphere()
{
    ModelData data = TestMeshes::uvSphere(10.0f, 200, 100);
    for (auto v : data.mesh.vertices()) {
        if (std::abs(data.mesh.point(v)[2]) > 9.999f)
            continue; // the poles stay on the axis
        const float noise = float((uint32_t(v.idx()) * 2654435761u) % 1000u) / 1000.0f;
        data.mesh.set_point(v, data.mesh.point(v) * (1.0f + 0.02f * noise));
    }
    return data;
}

struct ShapeCase {
    const char* name;
    std::function<ModelData()> make;
    float reduction;
    bool keepTextures;
    int eulerCharacteristic; // of the surface, kept by every collapse
};

class WholeMeshDecimation : public ::testing::TestWithParam<ShapeCase> {};

// The point of the unit sphere that a coordinate of TestMeshes::uvSphere's
// map shows.
OpenMesh::Vec3f directionOfSphereUV(const OpenMesh::Vec2f& uv)
{
    const double theta = M_PI * (1.0 - double(uv[1])), phi = 2 * M_PI * double(uv[0]);
    return OpenMesh::Vec3f(float(std::sin(theta) * std::cos(phi)), float(std::sin(theta) * std::sin(phi)),
                           float(std::cos(theta)));
}

// Whether a vertex with several coordinates on a textured sphere of
// TestMeshes::uvSphere lies on its seam (the half plane of longitude 0, where
// the poles end it) and every corner's coordinate shows one point, no
// farther from the vertex than `within` on the sphere of the vertex's radius.
::testing::AssertionResult liesOnTheSeamWhereItsCornersShow(const Mavix::IO::QvmTriMesh& mesh,
                                                            Mavix::IO::QvmTriMesh::VertexHandle v, float within)
{
    const auto p = mesh.point(v);
    const float radius = p.norm();
    if (std::abs(p[1]) > 1e-4f * radius || p[0] < -1e-4f * radius)
        return ::testing::AssertionFailure()
               << "a seam vertex left the seam: (" << p[0] << ", " << p[1] << ", " << p[2] << ")";
    const auto first = directionOfSphereUV(mesh.texcoord2D(*mesh.cvih_begin(v)));
    for (auto h : mesh.vih_range(v)) {
        const auto shown = directionOfSphereUV(mesh.texcoord2D(h));
        if ((shown - first).norm() > 1e-4f)
            return ::testing::AssertionFailure() << "the corners of a seam vertex show different points";
    }
    if ((first * radius - p).norm() >= within)
        return ::testing::AssertionFailure() << "a seam vertex left the place its coordinates show";
    return ::testing::AssertionSuccess();
}

// Decimating the whole mesh keeps its topology (a closed sphere stays closed)
// and leaves no face without area or vertex without faces. On a textured mesh
// a vertex on a boundary stays in place; one on a seam stays on the seam and
// the coordinates of all its corners show one point of the surface, near it;
// any other keeps the coordinate of an original vertex and stays near it (it
// moves only along its normal); without texture coordinates a kept vertex
// goes where its quadric is least.
TEST_P(WholeMeshDecimation, KeepsTheSurfaceWholeAndTheVerticesInPlace)
{
    const ShapeCase& c = GetParam();
    ModelData data = c.make();
    const bool textured = c.keepTextures && data.hasUVs;
    std::set<std::array<float, 3>> originalPoints;
    for (auto v : data.mesh.vertices()) {
        const auto& p = data.mesh.point(v);
        originalPoints.insert({p[0], p[1], p[2]});
    }
    std::map<std::pair<float, float>, OpenMesh::Vec3f> pointOfCoordinate;
    double edges = 0;
    for (auto h : data.mesh.halfedges()) {
        if (textured && !data.mesh.is_boundary(h))
            pointOfCoordinate[{data.mesh.texcoord2D(h)[0], data.mesh.texcoord2D(h)[1]}] =
                data.mesh.point(data.mesh.to_vertex_handle(h));
    }
    for (auto e : data.mesh.edges())
        edges += data.mesh.calc_edge_length(e);
    const float meanEdge = float(edges / double(data.mesh.n_edges()));
    DecimationOptions options;
    options.keepTextures = c.keepTextures;
    ASSERT_TRUE(decimateMesh(data, c.reduction, options).ok);
    const auto& mesh = data.mesh;
    EXPECT_EQ(int(mesh.n_vertices()) - int(mesh.n_edges()) + int(mesh.n_faces()), c.eulerCharacteristic);
    for (auto v : mesh.vertices()) {
        EXPECT_FALSE(mesh.is_isolated(v));
        if (!textured)
            continue;
        const auto& p = mesh.point(v);
        std::set<std::pair<float, float>> coordinates;
        for (auto h : mesh.vih_range(v)) {
            if (!mesh.is_boundary(h))
                coordinates.insert({mesh.texcoord2D(h)[0], mesh.texcoord2D(h)[1]});
        }
        if (mesh.is_boundary(v)) {
            EXPECT_EQ(originalPoints.count({p[0], p[1], p[2]}), 1u) << "a vertex on a boundary moved";
            continue;
        }
        if (coordinates.size() != 1) {
            EXPECT_TRUE(liesOnTheSeamWhereItsCornersShow(mesh, v, meanEdge));
            continue;
        }
        const auto original = pointOfCoordinate.find(*coordinates.begin());
        ASSERT_NE(original, pointOfCoordinate.end()) << "a vertex has a coordinate no original vertex had";
        EXPECT_LT((original->second - p).norm(), meanEdge) << "a vertex left the place its coordinate shows";
    }
    for (auto face : mesh.faces())
        EXPECT_GT(mesh.calc_face_area(face), 0.0f);
}

// A vertex on a seam slides along it to where the original surface's quadric
// is least on the seam edge, taking both sides' coordinates along, rather
// than staying where an original vertex stood.
TEST(Decimation, SeamVerticesSlideAlongTheirSeam)
{
    ModelData data = noisySphere();
    std::set<std::array<float, 3>> originalPoints;
    for (auto v : data.mesh.vertices()) {
        const auto& p = data.mesh.point(v);
        originalPoints.insert({p[0], p[1], p[2]});
    }
    DecimationOptions options;
    options.keepTextures = true;
    ASSERT_TRUE(decimateMesh(data, 0.9f, options).ok);
    const auto& mesh = data.mesh;
    size_t seamVertices = 0, slid = 0;
    for (auto v : mesh.vertices()) {
        std::set<std::pair<float, float>> coordinates;
        for (auto h : mesh.vih_range(v))
            coordinates.insert({mesh.texcoord2D(h)[0], mesh.texcoord2D(h)[1]});
        const auto& p = mesh.point(v);
        if (coordinates.size() < 2 || std::abs(p[0]) + std::abs(p[1]) < 1e-4f)
            continue; // inside a chart, or a pole
        ++seamVertices;
        slid += originalPoints.count({p[0], p[1], p[2]}) == 0 ? 1 : 0;
        EXPECT_TRUE(liesOnTheSeamWhereItsCornersShow(mesh, v, 0.5f));
    }
    EXPECT_GT(seamVertices, 10u);
    EXPECT_GT(slid, seamVertices / 4) << "of " << seamVertices << " seam vertices";
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, WholeMeshDecimation,
    ::testing::Values(ShapeCase{"SphereSeamsKept", [] { return TestMeshes::uvSphere(10.0f, 48, 24); }, 0.8f, true, 2},
                      ShapeCase{"SphereUntextured", [] { return TestMeshes::uvSphere(10.0f, 48, 24); }, 0.9f, false, 2},
                      ShapeCase{"NoisySphere", noisySphere, 0.9f, true, 2},
                      ShapeCase{"NoisySphereUntextured", noisySphere, 0.9f, false, 2},
                      ShapeCase{"PlaneHalf", [] { return TestMeshes::gridPlane(30, 100.0f); }, 0.5f, true, 1},
                      ShapeCase{"PlaneNinetyPercent", [] { return TestMeshes::gridPlane(30, 100.0f); }, 0.9f, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

float unitNoise(uint32_t seed)
{
    seed ^= seed >> 16;
    seed *= 0x7feb352dU;
    seed ^= seed >> 15;
    seed *= 0x846ca68bU;
    seed ^= seed >> 16;
    return float(seed >> 8) / float(1u << 24);
}

// A bumpy sphere, noisy like a fine scan, on which the simplifier collapses
// an edge of a triangle of edges that bounds no face: the few faces inside it
// then hang on one edge of four faces.
ModelData pinchingSphere()
{
    ModelData data = TestMeshes::uvSphere(1.0f, 100, 100);
    for (auto v : data.mesh.vertices()) {
        const auto p = data.mesh.point(v);
        if (std::abs(p[2]) > 0.9999f)
            continue; // the poles stay on the axis
        const float theta = std::acos(p[2]), phi = std::atan2(p[1], p[0]);
        const float bump = 1.0f + 0.05f * std::sin(12 * theta) * std::sin(12 * phi);
        const float noise = 0.02f * (2 * unitNoise(uint32_t(v.idx()) + 523645u) - 1);
        data.mesh.set_point(v, p * bump * (1.0f + noise));
    }
    return data;
}

size_t connectedPieces(const Mavix::IO::QvmTriMesh& mesh)
{
    std::vector<bool> seen(mesh.n_faces(), false);
    size_t pieces = 0;
    for (auto start : mesh.faces()) {
        if (seen[size_t(start.idx())])
            continue;
        ++pieces;
        std::vector<Mavix::IO::QvmTriMesh::FaceHandle> open{start};
        seen[size_t(start.idx())] = true;
        while (!open.empty()) {
            const auto face = open.back();
            open.pop_back();
            for (auto next : mesh.ff_range(face)) {
                if (!seen[size_t(next.idx())]) {
                    seen[size_t(next.idx())] = true;
                    open.push_back(next);
                }
            }
        }
    }
    return pieces;
}

// The closest point of triangle abc to p, by the regions of its corners and edges.
OpenMesh::Vec3f closestOnTriangle(const OpenMesh::Vec3f& p, const OpenMesh::Vec3f& a, const OpenMesh::Vec3f& b,
                                  const OpenMesh::Vec3f& c)
{
    const auto ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab | ap, d2 = ac | ap;
    if (d1 <= 0 && d2 <= 0)
        return a;
    const auto bp = p - b;
    const float d3 = ab | bp, d4 = ac | bp;
    if (d3 >= 0 && d4 <= d3)
        return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0)
        return a + ab * (d1 / (d1 - d3));
    const auto cp = p - c;
    const float d5 = ab | cp, d6 = ac | cp;
    if (d6 >= 0 && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

struct Distance {
    double mean = 0;
    double max = 0;
};

// From points spread over `from` (its vertices and face centres) to the
// nearest point of `to`, trying every face: for meshes of a few thousand faces.
void addDistances(const Mavix::IO::QvmTriMesh& from, const Mavix::IO::QvmTriMesh& to, double& sum, double& max,
                  size_t& count)
{
    std::vector<std::array<OpenMesh::Vec3f, 3>> faces;
    for (auto face : to.faces()) {
        auto fv = to.cfv_iter(face);
        const auto a = to.point(*fv++), b = to.point(*fv++), c = to.point(*fv);
        faces.push_back({a, b, c});
    }
    const auto add = [&](const OpenMesh::Vec3f& p) {
        float best = std::numeric_limits<float>::max();
        for (const auto& t : faces)
            best = std::min(best, (closestOnTriangle(p, t[0], t[1], t[2]) - p).sqrnorm());
        sum += std::sqrt(double(best));
        max = std::max(max, std::sqrt(double(best)));
        ++count;
    };
    for (auto v : from.vertices())
        add(from.point(v));
    for (auto face : from.faces())
        add(from.calc_face_centroid(face));
}

// Both ways: the result's points to the original and the original's to the result.
Distance surfaceDistance(const Mavix::IO::QvmTriMesh& original, const Mavix::IO::QvmTriMesh& result)
{
    double sum = 0, max = 0;
    size_t count = 0;
    addDistances(result, original, sum, max, count);
    addDistances(original, result, sum, max, count);
    return {sum / double(std::max<size_t>(count, 1)), max};
}

// A sphere pushed in and out by up to 1 % at every vertex, like a scan, without texture.
ModelData noisyUntexturedSphere()
{
    ModelData data = TestMeshes::uvSphere(10.0f, 96, 48);
    Mavix::Graphics::dropTextures(data);
    for (auto v : data.mesh.vertices()) {
        const auto p = data.mesh.point(v);
        if (std::abs(p[2]) > 9.999f)
            continue; // the poles stay on the axis
        data.mesh.set_point(v, p * (1.0f + 0.01f * (2 * unitNoise(uint32_t(v.idx()) + 77u) - 1)));
    }
    return data;
}

// A greedy collapse of `original` down to `faces` faces that puts each kept
// vertex where its quadric is least, with no regard for the texture.
ModelData optimalPlacementCollapse(const ModelData& original, size_t faces)
{
    ModelData best = original;
    auto& mesh = best.mesh;
    mesh.request_halfedge_status();
    {
        OpenMesh::Decimater::DecimaterT<Mavix::IO::QvmTriMesh> decimater(mesh);
        Mavix::Graphics::ModOptimalQuadricT<Mavix::IO::QvmTriMesh>::Handle quadric;
        decimater.add(quadric);
        decimater.initialize();
        decimater.decimate_to_faces(0, faces);
    }
    mesh.garbage_collection();
    mesh.release_halfedge_status();
    return best;
}

// At the same face count the decimation is no farther from the original, on
// average and at its worst, than a greedy collapse that puts each kept vertex
// where its quadric is least: the simplifier's first pass must not cost the
// result its closeness.
TEST(Decimation, IsAsCloseToTheOriginalAsAnOptimalPlacementCollapse)
{
    const ModelData original = noisyUntexturedSphere();
    ModelData ours = original;
    ASSERT_TRUE(decimateMesh(ours, 0.9f, DecimationOptions{}).ok);

    const ModelData best = optimalPlacementCollapse(original, ours.mesh.n_faces());
    ASSERT_EQ(best.mesh.n_faces(), ours.mesh.n_faces());

    const Distance placed = surfaceDistance(original.mesh, ours.mesh);
    const Distance greedy = surfaceDistance(original.mesh, best.mesh);
    EXPECT_LE(placed.mean, greedy.mean);
    EXPECT_LE(placed.max, greedy.max);
}

// The largest and mean distance of the original's vertices to `to`.
Distance vertexDistance(const Mavix::IO::QvmTriMesh& original, const Mavix::IO::QvmTriMesh& to)
{
    Mavix::IO::QvmTriMesh points;
    for (auto v : original.vertices())
        points.add_vertex(original.point(v));
    double sum = 0, max = 0;
    size_t count = 0;
    addDistances(points, to, sum, max, count);
    return {sum / double(std::max<size_t>(count, 1)), max};
}

struct DeviationCase {
    const char* name;
    float noise;         // of the radius
    bool everyOtherHeld; // the vertices of even index may not move
};

class LargestDeviation : public ::testing::TestWithParam<DeviationCase> {};

// On a rough scan decimated by optimal placement a few of the original's
// points, tips of its roughness, stand farther from the result than all
// others: the pass brings the farthest closer, keeps the mean, turns no face
// by more than the allowed angle and leaves the vertices held in place alone.
TEST_P(LargestDeviation, BringsTheFarthestPointsCloserAndKeepsTheRest)
{
    ModelData original = TestMeshes::uvSphere(10.0f, 64, 32);
    Mavix::Graphics::dropTextures(original);
    for (auto v : original.mesh.vertices()) {
        const auto p = original.mesh.point(v);
        if (std::abs(p[2]) < 9.999f)
            original.mesh.set_point(v, p * (1.0f + GetParam().noise * (2 * unitNoise(uint32_t(v.idx()) + 91u) - 1)));
    }
    const ModelData decimated = optimalPlacementCollapse(original, original.mesh.n_faces() / 10);
    ModelData moved = decimated;
    std::vector<Mavix::IO::QvmTriMesh::Point> points;
    for (auto v : original.mesh.vertices())
        points.push_back(original.mesh.point(v));
    const bool held = GetParam().everyOtherHeld;
    const auto mayMove = [held](Mavix::IO::QvmTriMesh::VertexHandle v) { return !held || v.idx() % 2 == 1; };
    const double minCos = 0.5;
    EXPECT_GT(Mavix::Graphics::reduceLargestDeviation(moved.mesh, points, mayMove, minCos), 0u);

    const Distance before = vertexDistance(original.mesh, decimated.mesh);
    const Distance after = vertexDistance(original.mesh, moved.mesh);
    EXPECT_LT(after.max, 0.98 * before.max);
    EXPECT_LE(after.mean, 1.005 * before.mean);
    EXPECT_LT(surfaceDistance(original.mesh, moved.mesh).max, surfaceDistance(original.mesh, decimated.mesh).max);
    for (auto v : moved.mesh.vertices()) {
        if (!mayMove(v)) {
            EXPECT_EQ(moved.mesh.point(v), decimated.mesh.point(v));
        }
    }
    for (auto face : moved.mesh.faces()) {
        using Module = Mavix::Graphics::ModOptimalQuadricT<Mavix::IO::QvmTriMesh>;
        const auto n0 = Module::faceNormal(decimated.mesh, face), n1 = Module::faceNormal(moved.mesh, face);
        EXPECT_GE(double(n0 | n1), minCos * double(n0.norm()) * double(n1.norm()));
    }
}

INSTANTIATE_TEST_SUITE_P(Decimation, LargestDeviation,
                         ::testing::Values(DeviationCase{"FineNoise", 0.02f, false},
                                           DeviationCase{"RoughNoise", 0.04f, false},
                                           DeviationCase{"HalfTheVerticesHeld", 0.02f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Twice the signed area of a face's triangle in the texture.
double textureArea(const Mavix::IO::QvmTriMesh& mesh, Mavix::IO::QvmTriMesh::FaceHandle face)
{
    OpenMesh::Vec2f uv[3];
    int k = 0;
    for (auto h : mesh.fh_range(face))
        uv[k++] = mesh.texcoord2D(h);
    const auto a = uv[1] - uv[0], b = uv[2] - uv[0];
    return double(a[0]) * double(b[1]) - double(a[1]) * double(b[0]);
}

// A sphere textured as a scan's atlas is: the six faces of a cube, each
// divided into n x n cells and blown up onto the sphere, each its own chart
// in a 3 x 2 atlas with a margin between the charts.
constexpr float kAtlasMargin = 0.02f;

struct CubeChart {
    int axis;  // of the outward normal
    int sign;  // of the outward normal
    int du[3]; // the chart's u direction
    int dv[3]; // and v direction: du x dv is the outward normal
};

CubeChart cubeChart(int chart)
{
    CubeChart c{chart / 2, chart % 2 == 0 ? 1 : -1, {0, 0, 0}, {0, 0, 0}};
    c.du[(c.axis + 1) % 3] = 1;
    c.dv[(c.axis + 2) % 3] = c.sign;
    return c;
}

// The point of the unit cube of chart `chart` at (s, t) in [0, 1]^2.
OpenMesh::Vec3f cubePoint(int chart, float s, float t)
{
    const CubeChart c = cubeChart(chart);
    OpenMesh::Vec3f p(0, 0, 0);
    p[c.axis] = float(c.sign);
    for (int k = 0; k < 3; ++k)
        p[k] += (2 * s - 1) * float(c.du[k]) + (2 * t - 1) * float(c.dv[k]);
    return p;
}

OpenMesh::Vec2f atlasUV(int chart, float s, float t)
{
    const float span = 1 - 2 * kAtlasMargin;
    return {(float(chart % 3) + kAtlasMargin + span * s) / 3, (float(chart / 3) + kAtlasMargin + span * t) / 2};
}

// The chart a coordinate lies in and the point of the sphere it shows.
int chartOfAtlas(const OpenMesh::Vec2f& uv)
{
    return std::clamp(int(uv[0] * 3), 0, 2) + 3 * std::clamp(int(uv[1] * 2), 0, 1);
}

OpenMesh::Vec3f pointOfAtlas(const OpenMesh::Vec2f& uv, float radius)
{
    const int chart = chartOfAtlas(uv);
    const float span = 1 - 2 * kAtlasMargin;
    const float s = (uv[0] * 3 - float(chart % 3) - kAtlasMargin) / span;
    const float t = (uv[1] * 2 - float(chart / 3) - kAtlasMargin) / span;
    return cubePoint(chart, s, t).normalized() * radius;
}

// Pushed in and out by up to 1 % at every vertex, like a scan.
ModelData scannedAtlasSphere(float radius, int n)
{
    ModelData data;
    data.hasUVs = true;
    data.textures.resize(1);
    data.textures[0].file = "atlas.png";
    Mavix::IO::MatchAttributeStorage(data);
    auto& mesh = data.mesh;
    std::map<std::array<int, 3>, Mavix::IO::QvmTriMesh::VertexHandle> shared; // by the point on the cube, in cells
    const auto vertexAt = [&](int chart, int i, int j) -> Mavix::IO::QvmTriMesh::VertexHandle {
        const CubeChart c = cubeChart(chart);
        std::array<int, 3> key{0, 0, 0};
        key[size_t(c.axis)] = c.sign * n;
        for (size_t k = 0; k < 3; ++k)
            key[k] += (2 * i - n) * c.du[k] + (2 * j - n) * c.dv[k];
        const auto found = shared.find(key);
        if (found != shared.end())
            return found->second;
        const auto p = cubePoint(chart, float(i) / float(n), float(j) / float(n)).normalized() * radius;
        const auto v = mesh.add_vertex(p * (1.0f + 0.01f * (2 * unitNoise(uint32_t(shared.size()) + 91u) - 1)));
        shared.emplace(key, v);
        return v;
    };
    for (int chart = 0; chart < 6; ++chart) {
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const int corners[2][3][2] = {{{i, j}, {i + 1, j}, {i + 1, j + 1}},
                                              {{i, j}, {i + 1, j + 1}, {i, j + 1}}};
                for (const auto& triangle : corners) {
                    Mavix::IO::QvmTriMesh::VertexHandle v[3];
                    for (int k = 0; k < 3; ++k)
                        v[k] = vertexAt(chart, triangle[k][0], triangle[k][1]);
                    const auto face = mesh.add_face(v[0], v[1], v[2]);
                    mesh.set_texture_index(face, 0);
                    for (auto h : mesh.fh_range(face)) {
                        const auto w = mesh.to_vertex_handle(h);
                        const int at = w == v[0] ? 0 : w == v[1] ? 1 : 2;
                        mesh.set_texcoord2D(
                            h, atlasUV(chart, float(triangle[at][0]) / float(n), float(triangle[at][1]) / float(n)));
                    }
                }
            }
        }
    }
    Mavix::IO::ComputeVertexNormals(data);
    return data;
}

// On a textured scan the kept vertices move too, towards where the
// original's quadrics are least, yet every corner still shows the part of
// the texture its place on the surface had: at the same face count the
// result is no farther from the original than a collapse that ignores the
// texture and places every vertex freely; no face folds over, in space or in
// the texture; no face reaches from one chart into another and each corner's
// coordinate names the point of the sphere under it.
TEST(Decimation, ATexturedScanIsAsCloseToTheOriginalAsAnOptimalPlacementCollapse)
{
    const float radius = 10.0f;
    const int cells = 24;
    const ModelData original = scannedAtlasSphere(radius, cells);
    ASSERT_EQ(int(original.mesh.n_vertices()) - int(original.mesh.n_edges()) + int(original.mesh.n_faces()), 2);
    for (auto face : original.mesh.faces()) {
        ASSERT_GT(textureArea(original.mesh, face), 0.0) << "the atlas's triangles all face one way";
        ASSERT_GT(original.mesh.calc_face_normal(face) | original.mesh.calc_face_centroid(face), 0.0f);
    }
    ModelData ours = original;
    ASSERT_TRUE(decimateMesh(ours, 0.9f, DecimationOptions{}).ok);
    ASSERT_TRUE(ours.hasUVs);
    ModelData untextured = original;
    Mavix::Graphics::dropTextures(untextured);
    const ModelData best = optimalPlacementCollapse(untextured, ours.mesh.n_faces());
    ASSERT_EQ(best.mesh.n_faces(), ours.mesh.n_faces());

    const Distance placed = surfaceDistance(original.mesh, ours.mesh);
    const Distance greedy = surfaceDistance(original.mesh, best.mesh);
    EXPECT_LE(placed.mean, greedy.mean);
    EXPECT_LE(placed.max, greedy.max);

    const auto& mesh = ours.mesh;
    // A tenth of a cell of the original.
    const float nearby = 0.1f * 2 * radius / float(cells);
    float farthest = 0.0f;
    size_t turnedInTexture = 0, turned = 0, acrossCharts = 0;
    for (auto face : mesh.faces()) {
        turnedInTexture += textureArea(mesh, face) > 0.0 ? 0 : 1;
        turned += (mesh.calc_face_normal(face) | mesh.calc_face_centroid(face)) > 0.0f ? 0 : 1;
        std::set<int> charts;
        for (auto h : mesh.fh_range(face)) {
            const auto uv = mesh.texcoord2D(h);
            charts.insert(chartOfAtlas(uv));
            const auto p = mesh.point(mesh.to_vertex_handle(h));
            farthest = std::max(farthest, (pointOfAtlas(uv, radius) - p.normalized() * radius).norm());
        }
        acrossCharts += charts.size() == 1 ? 0 : 1;
    }
    EXPECT_EQ(turnedInTexture, 0u);
    EXPECT_EQ(turned, 0u);
    EXPECT_EQ(acrossCharts, 0u);
    EXPECT_LT(farthest, nearby) << "a corner's coordinate names a point away from it";
}

// A scan whose texture coordinates are given per vertex and wrap around it,
// as many scanners write them: the picture's right edge continues at its
// left one with no vertex doubled there, so one strip of faces reaches
// across the whole texture. Those faces show the picture smeared whichever
// way they turn; they are no folds. None of the scan's faces counts as
// turned over in the texture, and the decimation, keeping the texture,
// moves the surface no farther from the original, on average and at its
// worst, than a collapse that ignores the texture and places every vertex
// where its quadric is least; the strip across the wrap stays one strip.
TEST(Decimation, CoordinatesThatWrapAroundTheScanAreNoFolds)
{
    using Mesh = Mavix::IO::QvmTriMesh;
    ModelData original;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(L"" KVL_TEST_DATA_DIR "/meshes/wrapping_uv_sphere.ply", original,
                                             Mavix::IO::Formats::ReadOptions{}, error))
        << error;
    ASSERT_TRUE(original.hasUVs);
    ASSERT_EQ(int(original.mesh.n_vertices()) - int(original.mesh.n_edges()) + int(original.mesh.n_faces()), 2);
    const auto acrossTheWrap = [](const Mesh& mesh) {
        size_t across = 0;
        for (auto face : mesh.faces()) {
            float lo = 2, hi = -2;
            for (auto h : mesh.fh_range(face)) {
                lo = std::min(lo, mesh.texcoord2D(h)[0]);
                hi = std::max(hi, mesh.texcoord2D(h)[0]);
            }
            across += hi - lo > 0.5f ? 1 : 0;
        }
        return across;
    };
    ASSERT_EQ(acrossTheWrap(original.mesh), 2u * 22u + 2u) << "one column of the 48 x 24 sphere crosses the wrap";
    {
        Mesh mesh = original.mesh;
        Mavix::Graphics::ModUVSeamT<Mesh> seams(mesh);
        size_t turned = 0;
        for (auto face : mesh.faces())
            turned += seams.isTurnedInTexture(face) ? 1 : 0;
        EXPECT_EQ(turned, 0u) << "faces across the wrap, or beside it, taken for folds";
    }

    ModelData ours = original;
    ASSERT_TRUE(decimateMesh(ours, 0.9f, DecimationOptions{}).ok);
    ASSERT_TRUE(ours.hasUVs);
    ModelData untextured = original;
    Mavix::Graphics::dropTextures(untextured);
    const ModelData best = optimalPlacementCollapse(untextured, ours.mesh.n_faces());
    ASSERT_EQ(best.mesh.n_faces(), ours.mesh.n_faces());
    const Distance placed = surfaceDistance(original.mesh, ours.mesh);
    const Distance greedy = surfaceDistance(original.mesh, best.mesh);
    EXPECT_LE(placed.mean, greedy.mean);
    EXPECT_LE(placed.max, greedy.max);
    EXPECT_GT(acrossTheWrap(ours.mesh), 0u);
}

// The ring of vertices about a pole, where every face gives the pole its own
// coordinate, is decimated like the rest: the seams that meet at the pole end
// inside the chart at the ring, so the ring may thin out, and the faces
// beyond it need not grow long and far from the surface to pay for it.
TEST(Decimation, TheRingAboutATexturedPoleThinsOut)
{
    const int slices = 48;
    ModelData data = TestMeshes::uvSphere(10.0f, slices, 24);
    DecimationOptions options;
    options.keepTextures = true;
    ASSERT_TRUE(decimateMesh(data, 0.8f, options).ok);
    const auto& mesh = data.mesh;
    size_t poles = 0;
    for (auto v : mesh.vertices()) {
        const auto p = mesh.point(v);
        if (std::abs(p[0]) + std::abs(p[1]) > 1e-4f)
            continue;
        ++poles;
        EXPECT_LT(mesh.valence(v), size_t(slices) * 3 / 4) << "the pole at z = " << p[2] << " kept its ring";
    }
    EXPECT_EQ(poles, 2u);
    for (auto face : mesh.faces())
        EXPECT_GT(textureArea(mesh, face), 0.0) << "a face turned over or lost its area in the texture";
}

// A scan of a bumpy ball, textured by longitude and latitude: the collapses
// that take a tenth of its faces leave no texture triangle turned over or
// without area, not even where the greedy collapses about a fold were held
// back by the fold itself.
TEST(Decimation, LeavesNoTextureTriangleTurnedOverOrWithoutArea)
{
    const int rings = 300;
    ModelData data = TestMeshes::uvSphere(1.0f, rings, rings);
    for (auto v : data.mesh.vertices()) {
        const auto p = data.mesh.point(v);
        if (std::abs(p[0]) + std::abs(p[1]) < 1e-6f)
            continue; // the poles stay on the axis
        const float theta = std::acos(std::clamp(p[2], -1.0f, 1.0f)), phi = std::atan2(p[1], p[0]);
        const float bump = 1.0f + 0.05f * std::sin(12 * theta) * std::sin(12 * phi);
        data.mesh.set_point(v, p * bump * (1.0f + 0.002f * (2 * unitNoise(uint32_t(v.idx())) - 1)));
    }
    DecimationOptions options;
    options.keepTextures = true;
    ASSERT_TRUE(decimateMesh(data, 0.9f, options).ok);
    size_t flat = 0;
    for (auto face : data.mesh.faces())
        flat += textureArea(data.mesh, face) > 0.0 ? 0 : 1;
    EXPECT_EQ(flat, 0u);
}

// A bumpy ball textured by longitude and latitude, whose bumps stand steep
// about the poles, where many long faces meet at a vertex: the pass that
// brings the farthest points closer measures each against the face truly
// nearest it, not only against those about the nearest kept vertex, so it
// pulls no vertex sideways towards points that are not far. Every kept
// vertex inside a chart stays over the place its coordinate shows (within
// one cell of the original, as the ball's bumps are radial).
TEST(Decimation, KeptVerticesStayOverThePlaceTheirTextureShowsAboutThePoles)
{
    const int rings = 300;
    ModelData data = TestMeshes::uvSphere(1.0f, rings, rings);
    for (auto v : data.mesh.vertices()) {
        const auto p = data.mesh.point(v);
        if (std::abs(p[0]) + std::abs(p[1]) < 1e-6f)
            continue; // the poles stay on the axis
        const float theta = std::acos(std::clamp(p[2], -1.0f, 1.0f)), phi = std::atan2(p[1], p[0]);
        const float bump = 1.0f + 0.05f * std::sin(12 * theta) * std::sin(12 * phi);
        data.mesh.set_point(v, p * bump * (1.0f + 0.002f * (2 * unitNoise(uint32_t(v.idx())) - 1)));
    }
    ASSERT_TRUE(decimateMesh(data, 0.9f, DecimationOptions{}).ok);
    const auto& mesh = data.mesh;
    const float cell = float(M_PI) / float(rings);
    size_t inside = 0, away = 0;
    for (auto v : mesh.vertices()) {
        const auto p = mesh.point(v);
        if (std::abs(p[0]) + std::abs(p[1]) < 1e-4f)
            continue;
        std::set<std::pair<float, float>> coordinates;
        for (auto h : mesh.vih_range(v))
            coordinates.insert({mesh.texcoord2D(h)[0], mesh.texcoord2D(h)[1]});
        if (coordinates.size() != 1)
            continue; // on a seam
        ++inside;
        const auto& uv = *coordinates.begin();
        away += (directionOfSphereUV({uv.first, uv.second}) - p.normalized()).norm() > cell ? 1 : 0;
    }
    EXPECT_GT(inside, 1000u);
    EXPECT_EQ(away, 0u) << "of " << inside << " vertices inside the chart";
}

// Where the simplifier pinches the surface, the decimated sphere is still one
// closed manifold surface: no hole, no loose face, no vertex where two fans
// meet, and about as many faces as asked for.
TEST(Decimation, AClosedSurfaceStaysClosedWhereTheSimplifierPinchesIt)
{
    ModelData data = pinchingSphere();
    const size_t before = data.mesh.n_faces();
    ASSERT_TRUE(decimateMesh(data, 0.9f, DecimationOptions{}).ok);
    const auto& mesh = data.mesh;
    const double target = double(decimationTargetFaces(before, 0.9f));
    EXPECT_NEAR(double(mesh.n_faces()), target, 0.01 * target);
    size_t boundaryEdges = 0, complexVertices = 0, looseFaces = 0;
    for (auto e : mesh.edges())
        boundaryEdges += mesh.is_boundary(e) ? 1 : 0;
    for (auto v : mesh.vertices())
        complexVertices += mesh.is_manifold(v) ? 0 : 1;
    for (auto face : mesh.faces())
        looseFaces += mesh.ff_range(face).begin() == mesh.ff_range(face).end() ? 1 : 0;
    EXPECT_EQ(boundaryEdges, 0u);
    EXPECT_EQ(complexVertices, 0u);
    EXPECT_EQ(looseFaces, 0u);
    EXPECT_EQ(connectedPieces(mesh), 1u);
    EXPECT_EQ(int(mesh.n_vertices()) - int(mesh.n_edges()) + int(mesh.n_faces()), 2);
}

// Two consistently wound tetrahedra over vertices a, b, c, d.
std::vector<uint32_t> tetrahedron(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    return {a, b, c, a, d, b, a, c, d, b, d, c};
}

std::vector<uint32_t> joined(std::vector<uint32_t> first, const std::vector<uint32_t>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct PinchCase {
    const char* name;
    std::vector<uint32_t> corners;
    size_t vertexCount;
    size_t copies; // vertices a fan of their own was given
};

class ManifoldRepair : public ::testing::TestWithParam<PinchCase> {};

// Pieces of like size that meet at an edge or a vertex are kept whole and
// separated there, so a halfedge mesh takes every face and is closed.
TEST_P(ManifoldRepair, SeparatesPiecesThatMeetAndKeepsEveryFace)
{
    const PinchCase& c = GetParam();
    const auto repaired = makeManifold(c.corners, c.vertexCount);
    EXPECT_EQ(repaired.faces.size(), c.corners.size() / 3);
    EXPECT_EQ(repaired.pocketFaces, 0u);
    EXPECT_EQ(repaired.copies.size(), c.copies);
    Mavix::IO::QvmTriMesh mesh;
    for (size_t v = 0; v < c.vertexCount + repaired.copies.size(); ++v)
        mesh.add_vertex({0, 0, 0});
    for (size_t i = 0; i + 2 < repaired.corners.size(); i += 3) {
        using V = Mavix::IO::QvmTriMesh::VertexHandle;
        EXPECT_TRUE(
            mesh.add_face(V(int(repaired.corners[i])), V(int(repaired.corners[i + 1])), V(int(repaired.corners[i + 2])))
                .is_valid());
    }
    for (auto e : mesh.edges())
        EXPECT_FALSE(mesh.is_boundary(e));
    for (auto v : mesh.vertices())
        EXPECT_TRUE(mesh.is_manifold(v));
}

INSTANTIATE_TEST_SUITE_P(
    Pinches, ManifoldRepair,
    ::testing::Values(PinchCase{"Whole", tetrahedron(0, 1, 2, 3), 4, 0},
                      PinchCase{"AtAnEdge", joined(tetrahedron(0, 1, 2, 3), tetrahedron(0, 1, 4, 5)), 6, 2},
                      PinchCase{"AtAVertex", joined(tetrahedron(0, 1, 2, 3), tetrahedron(0, 4, 5, 6)), 7, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A change of texture is a seam too: with the northern half on a second
// texture, no face may reach across the equator afterwards.
TEST(Decimation, KeepsFacesOnTheirTexture)
{
    ModelData data = TestMeshes::uvSphere(10.0f, 48, 24);
    data.textures.push_back(data.textures.front());
    for (auto face : data.mesh.faces()) {
        if (data.mesh.calc_face_centroid(face)[2] > 0)
            data.mesh.set_texture_index(face, 1);
    }
    ASSERT_TRUE(decimateMesh(data, 0.8f, DecimationOptions{}).ok);
    int north = 0;
    for (auto face : data.mesh.faces()) {
        const int texture = data.mesh.texture_index(face);
        for (auto v : data.mesh.fv_range(face)) {
            const float z = data.mesh.point(v)[2];
            EXPECT_TRUE(texture == 1 ? z >= -1e-4f : z <= 1e-4f) << "face on texture " << texture << " reaches z " << z;
        }
        north += texture == 1 ? 1 : 0;
    }
    EXPECT_GT(north, 0);
    EXPECT_LT(size_t(north), data.mesh.n_faces());
}

struct FoldBoundCase {
    const char* name;
    const char* file; // under the test data's meshes
};

class FoldBound : public ::testing::TestWithParam<FoldBoundCase> {};

// Textured scans read from disk: one whose per-vertex coordinates wrap
// around it, and a bumpy ball mapped by longitude and latitude with a seam,
// where one fold is left that only a flip far beyond the greedy collapses'
// error would clear. The whole-mesh simplifier, which knows nothing of the
// texture, leaves some of its triangles turned over or without area, and
// the collapses and flips that clear them stay within the largest error the
// greedy collapses took, so that the texture never costs the surface more
// than the decimation itself does; what they leave goes by a corner's
// coordinate moving into its chart. No texture triangle is left turned over
// or without area away from the poles.
TEST_P(FoldBound, TextureFoldsGoWithinTheGreedyCollapsesError)
{
    using Mesh = Mavix::IO::QvmTriMesh;
    ModelData data;
    std::string error;
    const std::string path = std::string(KVL_TEST_DATA_DIR "/meshes/") + GetParam().file;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(std::wstring(path.begin(), path.end()), data,
                                             Mavix::IO::Formats::ReadOptions{}, error))
        << error;
    ASSERT_TRUE(data.hasUVs);
    const auto result = decimateMesh(data, 0.9f, DecimationOptions{});
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_TRUE(data.hasUVs);
    EXPECT_GT(result.collapseError, 0.0);
    EXPECT_LE(result.foldError, result.collapseError);
    Mesh& mesh = data.mesh;
    Mavix::Graphics::ModUVSeamT<Mesh> seams(mesh);
    // At a pole one coordinate stands for a whole edge of the picture: the
    // faces about it show the picture smeared whichever way they turn.
    const auto atAPole = [&mesh](Mesh::FaceHandle face) {
        for (auto h : mesh.fh_range(face)) {
            const float t = mesh.texcoord2D(h)[1];
            if (t <= 1e-6f || t >= 1.0f - 1e-6f)
                return true;
        }
        return false;
    };
    size_t turned = 0;
    for (auto face : mesh.faces())
        turned += !atAPole(face) && seams.isTurnedInTexture(face) ? 1 : 0;
    EXPECT_EQ(turned, 0u);
    const double target = double(decimationTargetFaces(result.facesBefore, 0.9f));
    EXPECT_NEAR(double(mesh.n_faces()), target, 0.01 * target);
}

INSTANTIATE_TEST_SUITE_P(Decimation, FoldBound,
                         ::testing::Values(FoldBoundCase{"WrappingSphere", "wrapping_uv_sphere.ply"},
                                           FoldBoundCase{"BumpyBall", "bumpy_uv_ball.obj"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
