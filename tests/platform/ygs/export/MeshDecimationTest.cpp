#include "tools/export/MeshDecimation.h"

#include "TestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>

using Mavix::Graphics::decimateMesh;
using Mavix::Graphics::DecimationOptions;
using Mavix::Graphics::decimationTargetFaces;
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
            const auto expected = TestMeshes::sphereUV(p, radius);
            const float du = std::min(std::abs(uv[0] - expected[0]), std::abs(std::abs(uv[0] - expected[0]) - 1.0f));
            EXPECT_LT(du, 1e-4f);
            EXPECT_NEAR(uv[1], expected[1], 1e-4f);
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
    for (auto face : data.mesh.faces())
        EXPECT_EQ(data.mesh.texture_index(face), -1);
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

} // namespace
