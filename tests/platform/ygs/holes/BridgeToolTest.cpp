/*
 * Tests the tool that joins two boundaries with a strip of faces and the tool that evens out a
 * jagged boundary, on small generated meshes. A test loads a mesh, keeps its face arrays, picks
 * faces by where their corners lie and runs the tool on that pick. A successful run is judged by
 * the connectivity, position and facing of the result, then by undo and redo against the kept
 * arrays. A refused run must leave the arrays equal and the undo list empty. The arrays have to be
 * taken before the run, as the later comparisons rest on them.
 */
#include "tools/holes/BridgeTool.h"

#include "../ToolTestSupport.h"
#include "../YgsTestSupport.h"
#include "OpenSphere.h"
#include "tools/holes/HoleFilling.h"
#include "tools/holes/SmoothBoundaryTool.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/FaceArrays.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Mavix::Graphics;
using HoleTest::Mesh;
using Hwx::Objects::AutoPtr;
using Mavix::IO::FaceArrays;
using Mavix::IO::ModelData;

constexpr float kGap = 6.0f;

using BoundaryToolTest = YgsTest::ToolSceneTest;

// Two half spheres of radius 10, their openings facing each other across the
// gap: the lower one open at z = 0, the upper one at z = kGap.
std::shared_ptr<ModelData> FacingCups(int lowerEdges, int upperEdges)
{
    // Keeping 8 of 16 rings ends the cup at pi * 8 / 16 from the south pole, so its rim is the
    // equator, where the wall runs vertically.
    auto data = std::make_shared<ModelData>();
    HoleTest::Append(
        *data, *HoleTest::OpenSphere(lowerEdges, 16, 8), [](OpenMesh::Vec3f p) { return p; }, false);
    // Mapping z to kGap - z sends the pole from -10 to 16 and the rim from 0 to 6. This is a
    // reflection and would turn the faces inwards, so the last argument has two corners of each
    // swapped.
    HoleTest::Append(
        *data, *HoleTest::OpenSphere(upperEdges, 16, 8),
        [](OpenMesh::Vec3f p) { return OpenMesh::Vec3f(p[0], p[1], kGap - p[2]); }, true);
    return data;
}

// The tolerance is needed because a rim's z comes from the cosine of pi / 2, which is not exactly
// zero in floating point.
bool OnAnOpening(const OpenMesh::Vec3f& p)
{
    return std::abs(p[2]) < 1e-4f || std::abs(p[2] - kGap) < 1e-4f;
}

// Faces turned towards the capsule's centre.
size_t InwardFaces(const Mesh& mesh)
{
    const OpenMesh::Vec3f centre(0.0f, 0.0f, 0.5f * kGap);
    size_t count = 0;
    for (const auto f : mesh.faces()) {
        std::vector<OpenMesh::Vec3f> p;
        for (const auto v : mesh.fv_range(f))
            p.push_back(mesh.point(v));
        // The corner sum less three centres is three times the vector from the centre to the
        // face's middle; only the sign of the product matters. A face without area gives 0 and is
        // counted too.
        count += OpenMesh::dot(OpenMesh::cross(p[1] - p[0], p[2] - p[0]), p[0] + p[1] + p[2] - 3.0f * centre) <= 0.0f;
    }
    return count;
}

struct BridgeCase {
    const char* name;
    int lowerEdges;
    int upperEdges;
    EQvmFillType fill;
};

class BridgeLoopsTest : public BoundaryToolTest, public testing::WithParamInterface<BridgeCase> {};

TEST_P(BridgeLoopsTest, JoinsTheTwoOpeningsIntoOneClosedPartAndIsUndone)
{
    load(FacingCups(GetParam().lowerEdges, GetParam().upperEdges));
    const FaceArrays before = arrays();
    ASSERT_EQ(HoleTest::Parts(current()->mesh), 2u);
    BridgeTool tool(scene.get(), nullptr);
    tool.setFillMode(GetParam().fill);
    // One corner on a rim is enough, so the pick is the last band of each cup: 96 faces for 48
    // segments.
    ASSERT_EQ(run(tool, HoleTest::FacesWithCorner(current()->mesh, OnAnOpening)), eOpSuccess);
    const std::shared_ptr<ModelData> bridged = current();
    EXPECT_EQ(BoundaryHalfedgeCount(bridged->mesh), 0u);
    // Capping each cup on its own would also leave no boundary, but two parts; a single part shows
    // that the strip really connects them.
    EXPECT_EQ(HoleTest::Parts(bridged->mesh), 1u);
    EXPECT_EQ(InwardFaces(bridged->mesh), 0u);
    // The strip stays between the openings, at about their radius.
    for (size_t v = before.vertexCount(); v < bridged->mesh.n_vertices(); ++v) {
        const auto p = bridged->mesh.point(Mesh::VertexHandle(int(v)));
        EXPECT_GT(p[2], 0.0f);
        EXPECT_LT(p[2], kGap);
        // A chord between neighbours on a rim of 48 dips only about 0.02 inside the circle, well
        // within the 0.2 allowed.
        EXPECT_NEAR(std::hypot(p[0], p[1]), 10.0f, 0.2f);
    }
    // The step keeps the strip, not the cups again.
    const size_t added =
        bridged->mesh.n_faces() - before.faceCount() + bridged->mesh.n_vertices() - before.vertexCount();
    // Two cups of 48 edges have 770 vertices, so the limit there is 128 bytes for each added
    // element and for 192 more, plus a fixed 4096.
    EXPECT_LE(scene->undoManager()->memoryUsed(), 128u * (added + before.vertexCount() / 4) + 4096u);
    expectUndoneAndRedone(before);
}

// 48 and 61 share no factor, so apart from angle 0 no two rim vertices face each other. The larger
// rim is the upper one in one case and the lower one in the other.
INSTANTIATE_TEST_SUITE_P(Openings, BridgeLoopsTest,
                         testing::Values(BridgeCase{"SameEdgesFlat", 48, 48, eFillFlat},
                                         BridgeCase{"SameEdgesSmooth", 48, 48, eFillSmooth},
                                         BridgeCase{"OtherEdgesFlat", 48, 61, eFillFlat},
                                         BridgeCase{"OtherEdgesSmooth", 61, 48, eFillSmooth}),
                         [](const testing::TestParamInfo<BridgeCase>& info) { return std::string(info.param.name); });

TEST_F(BoundaryToolTest, ABridgeBetweenTwoStretchesJoinsTwoSheetsIntoOneWithOneBoundary)
{
    auto data = YgsTest::MakeGrid(10);
    // The shift puts the second sheet's left side at x = 14, leaving a gap of 4 to the first
    // sheet's right side.
    HoleTest::Append(
        *data, *YgsTest::MakeGrid(10), [](OpenMesh::Vec3f p) { return p + OpenMesh::Vec3f(14, 0, 0); }, false);
    load(data);
    const FaceArrays before = arrays();
    // Faces along the right side of the first sheet and the left of the second, away from the corners.
    const auto facing = [](const OpenMesh::Vec3f& p) {
        return (p[0] == 10.0f || p[0] == 14.0f) && p[1] >= 3.0f && p[1] <= 7.0f;
    };
    BridgeTool tool(scene.get(), nullptr);
    tool.setFillMode(eFillFlat);
    ASSERT_EQ(run(tool, HoleTest::FacesWithCorner(current()->mesh, facing)), eOpSuccess);
    const std::shared_ptr<ModelData> bridged = current();
    EXPECT_EQ(HoleTest::Parts(bridged->mesh), 1u);
    // Two separate sheets have two boundary loops. A strip between inner stretches merges them
    // into one that runs round both sheets.
    EXPECT_EQ(OpeningLoops(bridged->mesh).size(), 1u);
    for (const auto f : bridged->mesh.faces()) {
        std::vector<OpenMesh::Vec3f> p;
        for (const auto v : bridged->mesh.fv_range(f))
            p.push_back(bridged->mesh.point(v));
        EXPECT_GT(OpenMesh::cross(p[1] - p[0], p[2] - p[0])[2], 0.0f); // none flipped
    }
    expectUndoneAndRedone(before);
}

struct BridgeRefusal {
    const char* name;
    EQvmFillType fill;
    bool bothOpenings;  // else only the lower one
    bool wholeOpenings; // else the upper one only in part
};

class BridgeRefusalTest : public BoundaryToolTest, public testing::WithParamInterface<BridgeRefusal> {};

TEST_P(BridgeRefusalTest, IsRefusedAndChangesNothing)
{
    load(FacingCups(24, 24));
    const FaceArrays before = arrays();
    const BridgeRefusal refusal = GetParam();
    const auto picked = [&](const OpenMesh::Vec3f& p) {
        if (std::abs(p[2]) < 1e-4f)
            return true;
        // The partial pick takes upper rim vertices with x above 5 on a radius of 10. With 24
        // vertices 15 degrees apart these are the 7 up to 45 degrees either side of the x axis.
        return refusal.bothOpenings && std::abs(p[2] - kGap) < 1e-4f && (refusal.wholeOpenings || p[0] > 5.0f);
    };
    BridgeTool tool(scene.get(), nullptr);
    tool.setFillMode(refusal.fill);
    // The test leaves open which result a refusal returns, as long as it is not success.
    EXPECT_NE(run(tool, HoleTest::FacesWithCorner(current()->mesh, picked)), eOpSuccess);
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    EXPECT_EQ(scene->undoManager()->undoCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Picks, BridgeRefusalTest,
                         testing::Values(BridgeRefusal{"WithoutAFillMode", eFillNone, true, true},
                                         BridgeRefusal{"OnOneBoundaryOnly", eFillFlat, false, true},
                                         BridgeRefusal{"AWholeBoundaryAndAStretch", eFillSmooth, true, false}),
                         [](const testing::TestParamInfo<BridgeRefusal>& info) {
                             return std::string(info.param.name);
                         });

// A 20 x 20 grid whose right side zigzags by 0.3 across x.
std::shared_ptr<ModelData> JaggedGrid()
{
    auto data = YgsTest::MakeGrid(20);
    for (const auto v : data->mesh.vertices()) {
        auto p = data->mesh.point(v);
        // The side alternates between 20.3 at even y and 19.7 at odd y. Both stay to the right of
        // the next column at x = 19, so no face folds over.
        if (p[0] == 20.0f)
            p[0] += (int(p[1]) % 2 == 0) ? 0.3f : -0.3f;
        data->mesh.set_point(v, p);
    }
    return data;
}

// The right side's vertices from bottom to top, as the grid made them.
std::vector<Mesh::VertexHandle> RightSide()
{
    std::vector<Mesh::VertexHandle> side;
    // A row holds 21 vertices, so the last one of row y has index y * 21 + 20, from 20 up to 440.
    for (int y = 0; y <= 20; ++y)
        side.push_back(Mesh::VertexHandle(y * 21 + 20));
    return side;
}

// The sum of how far each vertex of the right side lies off the line of its neighbours.
float Roughness(const Mesh& mesh)
{
    const std::vector<Mesh::VertexHandle> side = RightSide();
    float sum = 0.0f;
    // The end vertices lack a second neighbour and are skipped. On the jagged grid the other 19
    // each lie 0.6 from the midpoint of their neighbours, a sum of about 11.4.
    for (size_t i = 1; i + 1 < side.size(); ++i)
        sum += (mesh.point(side[i]) - 0.5f * (mesh.point(side[i - 1]) + mesh.point(side[i + 1]))).norm();
    return sum;
}

TEST_F(BoundaryToolTest, SmoothBoundaryEvensThePickedSideAndMovesNothingElse)
{
    load(JaggedGrid());
    const FaceArrays before = arrays();
    const std::shared_ptr<ModelData> original = current();
    // The x limit takes in both 19.7 and 20.3, while the y limits leave out the corner vertices at
    // y = 0 and y = 20.
    const auto rightSide = [](const OpenMesh::Vec3f& p) { return p[0] > 19.5f && p[1] > 0.5f && p[1] < 19.5f; };
    SmoothBoundaryTool tool(scene.get(), nullptr);
    ASSERT_EQ(run(tool, HoleTest::FacesWithCorner(original->mesh, rightSide)), eOpSuccess);
    const std::shared_ptr<ModelData> smoothed = current();
    EXPECT_LT(Roughness(smoothed->mesh), 0.2f * Roughness(original->mesh));
    for (const auto v : original->mesh.vertices()) {
        const auto p = original->mesh.point(v);
        // Columns up to x = 18 must stay exactly equal; column 19 and the side itself are outside
        // this check.
        if (p[0] < 19.0f) {
            EXPECT_EQ(smoothed->mesh.point(v), p);
        }
        EXPECT_FLOAT_EQ(smoothed->mesh.point(v)[2], 0.0f);
    }
    for (const auto f : smoothed->mesh.faces()) {
        std::vector<OpenMesh::Vec3f> p;
        for (const auto v : smoothed->mesh.fv_range(f))
            p.push_back(smoothed->mesh.point(v));
        EXPECT_GT(OpenMesh::cross(p[1] - p[0], p[2] - p[0])[2], 0.0f);
    }
    // Equal counts show that vertices moved without any edge being opened or closed.
    EXPECT_EQ(BoundaryHalfedgeCount(smoothed->mesh), BoundaryHalfedgeCount(original->mesh));
    expectUndoneAndRedone(before);
}

TEST_F(BoundaryToolTest, SmoothBoundaryAwayFromAnyBoundaryIsRefused)
{
    load(JaggedGrid());
    const FaceArrays before = arrays();
    // Picks the vertices at x = 9, 10 and 11 in row 10. The faces around them reach no further
    // than columns 8 to 12, far from all four sides.
    const auto middle = [](const OpenMesh::Vec3f& p) { return p[0] > 8.5f && p[0] < 11.5f && p[1] == 10.0f; };
    SmoothBoundaryTool tool(scene.get(), nullptr);
    EXPECT_NE(run(tool, HoleTest::FacesWithCorner(current()->mesh, middle)), eOpSuccess);
    EXPECT_NE(run(tool, {}), eOpSuccess);
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    EXPECT_EQ(scene->undoManager()->undoCount(), 0u);
}

} // namespace
