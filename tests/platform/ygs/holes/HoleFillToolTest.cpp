#include "tools/holes/HoleFillTool.h"

#include "../ToolTestSupport.h"
#include "OpenSphere.h"
#include "tools/holes/HoleFilling.h"

#include <Mavix/Graphics/IFillTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/FaceArrays.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Mavix::Graphics;
using HoleTest::Mesh;
using Hwx::Objects::AutoPtr;
using Mavix::IO::FaceArrays;
using Mavix::IO::ModelData;

constexpr float kRadius = 10.0f;

using HoleToolTest = YgsTest::ToolSceneTest;

// Faces whose normal points towards the origin: on a surface around it, a
// fill folded over.
size_t InwardFaces(const Mesh& mesh)
{
    size_t count = 0;
    for (const auto f : mesh.faces()) {
        std::vector<OpenMesh::Vec3f> p;
        for (const auto v : mesh.fv_range(f))
            p.push_back(mesh.point(v));
        count += OpenMesh::dot(OpenMesh::cross(p[1] - p[0], p[2] - p[0]), p[0] + p[1] + p[2]) <= 0.0f ? 1 : 0;
    }
    return count;
}

struct FillCase {
    int edges;
    EQvmFillType fill;
};

std::string FillCaseName(const testing::TestParamInfo<FillCase>& info)
{
    return std::to_string(info.param.edges) + (info.param.fill == eFillFlat ? "EdgesFlat" : "EdgesSmooth");
}

class HoleFillCaseTest : public HoleToolTest, public testing::WithParamInterface<FillCase> {};

TEST_P(HoleFillCaseTest, ClosesTheOpeningFacingOutwardAndUndoGivesBackTheSameArrays)
{
    const int edges = GetParam().edges;
    load(HoleTest::OpenSphere(edges, 16, 12, kRadius));
    const FaceArrays before = arrays();
    ASSERT_EQ(BoundaryHalfedgeCount(current()->mesh), size_t(edges));

    HoleFillTool tool(scene.get(), nullptr);
    tool.setFillMode(GetParam().fill);
    ASSERT_EQ(run(tool, HoleTest::FacesAlongOpening(current()->mesh, edges)), eOpSuccess);

    const std::shared_ptr<ModelData> filled = current();
    EXPECT_EQ(BoundaryHalfedgeCount(filled->mesh), 0u);
    EXPECT_GT(filled->mesh.n_faces(), before.faceCount());
    EXPECT_EQ(InwardFaces(filled->mesh), 0u);
    for (const auto v : filled->mesh.vertices())
        EXPECT_FALSE(filled->mesh.is_isolated(v));

    expectUndoneAndRedone(before);
}

INSTANTIATE_TEST_SUITE_P(Holes, HoleFillCaseTest,
                         testing::Values(FillCase{3, eFillFlat}, FillCase{3, eFillSmooth}, FillCase{50, eFillFlat},
                                         FillCase{50, eFillSmooth}, FillCase{1000, eFillFlat},
                                         FillCase{1000, eFillSmooth}),
                         FillCaseName);

class SmoothFillOfASphereTest : public HoleToolTest, public testing::WithParamInterface<int> {};

// The cut leaves the northern cap out, up to 22.5 degrees from the pole.
TEST_P(SmoothFillOfASphereTest, TheNewVerticesLieNearTheSphere)
{
    const int edges = GetParam();
    load(HoleTest::OpenSphere(edges, 64, 56, kRadius));
    const size_t vertices = current()->mesh.n_vertices();
    HoleFillTool tool(scene.get(), nullptr);
    tool.setFillMode(eFillSmooth);
    ASSERT_EQ(run(tool, HoleTest::FacesAlongOpening(current()->mesh, edges)), eOpSuccess);
    const std::shared_ptr<ModelData> filled = current();
    ASSERT_GT(filled->mesh.n_vertices(), vertices);
    float worst = 0.0f;
    for (size_t v = vertices; v < filled->mesh.n_vertices(); ++v)
        worst = std::max(worst, std::abs(filled->mesh.point(Mesh::VertexHandle(int(v))).norm() - kRadius));
    std::printf("smooth fill of %d edges: %zu new vertices, worst distance from the sphere %.4f\n", edges,
                filled->mesh.n_vertices() - vertices, double(worst));
    EXPECT_LT(worst, 0.01f * kRadius);
}

INSTANTIATE_TEST_SUITE_P(Edges, SmoothFillOfASphereTest, testing::Values(50, 1000));

TEST_F(HoleToolTest, AFlatFillOfASphereCapLiesInThePlaneOfTheOpening)
{
    load(HoleTest::OpenSphere(50, 16, 12, kRadius));
    const float height = current()->mesh.point(Mesh::VertexHandle(int(current()->mesh.n_vertices()) - 1))[2];
    const size_t vertices = current()->mesh.n_vertices();
    HoleFillTool tool(scene.get(), nullptr);
    tool.setFillMode(eFillFlat);
    ASSERT_EQ(run(tool, HoleTest::FacesAlongOpening(current()->mesh, 50)), eOpSuccess);
    const std::shared_ptr<ModelData> filled = current();
    for (size_t v = vertices; v < filled->mesh.n_vertices(); ++v)
        EXPECT_NEAR(filled->mesh.point(Mesh::VertexHandle(int(v)))[2], height, 1e-4f);
}

TEST_F(HoleToolTest, OnlyTheOpeningsTheSelectionTouchesAreFilled)
{
    // Two openings: the sphere's own and a quad left out of its southern band.
    std::shared_ptr<ModelData> data = HoleTest::OpenSphere(20, 16, 12, kRadius);
    data->mesh.delete_face(Mesh::FaceHandle(30), false);
    data->mesh.garbage_collection();
    load(data);
    ASSERT_EQ(OpeningLoops(current()->mesh).size(), 2u);
    const std::vector<uint32_t> alongOpening = HoleTest::FacesAlongOpening(current()->mesh, 20);
    AutoPtr<QvmSelectionSet> set(new QvmSelectionSet({{model.get(), alongOpening}}));
    EXPECT_EQ(set->holeSizes(model.get()), std::vector<size_t>{20u});
    HoleFillTool tool(scene.get(), nullptr);
    tool.setFillMode(eFillSmooth);
    ASSERT_EQ(run(tool, alongOpening), eOpSuccess);
    const std::vector<std::vector<VertexHandle>> left = OpeningLoops(current()->mesh);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().size(), 3u);
}

struct RefusalCase {
    const char* name;
    EQvmFillType fill;
    bool selectAlongOpening; // else the faces about the south pole, far from it
    bool select;
};

class HoleFillRefusalTest : public HoleToolTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(HoleFillRefusalTest, IsRefusedAndChangesNothing)
{
    load(HoleTest::OpenSphere(30, 16, 12, kRadius));
    const FaceArrays before = arrays();
    std::vector<uint32_t> faces;
    if (GetParam().select)
        faces = GetParam().selectAlongOpening ? HoleTest::FacesAlongOpening(current()->mesh, 30)
                                              : std::vector<uint32_t>{0u, 1u, 2u};
    HoleFillTool tool(scene.get(), nullptr);
    tool.setFillMode(GetParam().fill);
    EXPECT_NE(run(tool, faces), eOpSuccess);
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    EXPECT_EQ(scene->undoManager()->undoCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Runs, HoleFillRefusalTest,
                         testing::Values(RefusalCase{"WithoutASelection", eFillSmooth, true, false},
                                         RefusalCase{"WithoutAFillMode", eFillNone, true, true},
                                         RefusalCase{"FarFromAnyOpening", eFillFlat, false, true}),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(HoleToolTest, TheToolsControllerMakesAHoleFillToolThatTakesTheFillMode)
{
    load(HoleTest::OpenSphere(8, 8, 6, kRadius));
    // Without a viewport there is no tool.
    EXPECT_EQ(GetYgsCtrl()->toolsController()->createTool(EQvmToolKind::HoleFill, nullptr), nullptr);
    HoleFillTool tool(scene.get(), nullptr);
    IFillTool* fill = dynamic_cast<IFillTool*>(static_cast<ITool*>(&tool));
    ASSERT_NE(fill, nullptr);
    fill->setFillMode(eFillFlat);
    EXPECT_EQ(tool.fillMode(), eFillFlat);
    EXPECT_EQ(tool.kind(), EQvmToolKind::HoleFill);
}

} // namespace
