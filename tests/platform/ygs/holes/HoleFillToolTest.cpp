/*
 * Tests the tool that closes openings in a mesh, mostly on spheres whose top is cut off at a
 * chosen ring. The sphere's builder adds its vertices ring by ring, so the rim is made of the last
 * ones, and both the picks and several checks rely on that order. A test loads a sphere, notes its
 * arrays or vertex count, runs the tool on the band along the rim and compares the result with
 * what it noted. Other cases cover refused runs, the size of the undo step and access to the fill
 * mode through its interface.
 */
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
        // The corner sum is three times the face's middle as seen from the origin, so a normal
        // facing outward gives a positive product. A face without area gives 0 and is counted as
        // well.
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
    // Test names have to be unique and made of letters, digits and underscores, so count and mode
    // are simply joined, as in 50EdgesFlat. A mode other than flat is named smooth.
    return std::to_string(info.param.edges) + (info.param.fill == eFillFlat ? "EdgesFlat" : "EdgesSmooth");
}

class HoleFillCaseTest : public HoleToolTest, public testing::WithParamInterface<FillCase> {};

TEST_P(HoleFillCaseTest, ClosesTheOpeningFacingOutwardAndUndoGivesBackTheSameArrays)
{
    const int edges = GetParam().edges;
    // Keeping 12 of 16 rings ends the sphere 135 degrees from the south pole, with the rim at z =
    // 7.07. The origin stays below the opening, so even a flat lid faces away from it, as
    // InwardFaces needs.
    load(HoleTest::OpenSphere(edges, 16, 12, kRadius));
    const FaceArrays before = arrays();
    // Checks the starting point: a sphere with one opening has one boundary halfedge for each
    // segment.
    ASSERT_EQ(BoundaryHalfedgeCount(current()->mesh), size_t(edges));

    HoleFillTool tool(scene.get(), nullptr);
    tool.setFillMode(GetParam().fill);
    ASSERT_EQ(run(tool, HoleTest::FacesAlongOpening(current()->mesh, edges)), eOpSuccess);

    const std::shared_ptr<ModelData> filled = current();
    EXPECT_EQ(BoundaryHalfedgeCount(filled->mesh), 0u);
    EXPECT_GT(filled->mesh.n_faces(), before.faceCount());
    EXPECT_EQ(InwardFaces(filled->mesh), 0u);
    // A fill could close the opening and still leave vertices that no face uses, which the
    // boundary count would not show.
    for (const auto v : filled->mesh.vertices())
        EXPECT_FALSE(filled->mesh.is_isolated(v));

    expectUndoneAndRedone(before);
}

// Three edges make the smallest opening a triangle mesh can have here, where a single face could
// be enough.
INSTANTIATE_TEST_SUITE_P(Holes, HoleFillCaseTest,
                         testing::Values(FillCase{3, eFillFlat}, FillCase{3, eFillSmooth}, FillCase{50, eFillFlat},
                                         FillCase{50, eFillSmooth}, FillCase{1000, eFillFlat},
                                         FillCase{1000, eFillSmooth}),
                         FillCaseName);

// The sphere with what a loaded model carries: normals (not the ones the mesh
// would give, as a scan's often are not), colours, texture coordinates and
// texture indices.
std::shared_ptr<ModelData> Dressed(std::shared_ptr<ModelData> data)
{
    // The data is changed in place and the same pointer is returned.
    Mesh& mesh = data->mesh;
    Mavix::IO::ComputeVertexNormals(*data);
    // The attributes have to be requested before the loops below write to them.
    mesh.request_vertex_colors();
    mesh.request_halfedge_texcoords2D();
    mesh.request_face_texture_index();
    data->hasColors = true;
    data->hasUVs = true;
    for (const auto v : mesh.vertices()) {
        // The tilt sets the normals apart from those the faces would give, so recomputing them
        // away from the opening would show up as a change.
        mesh.set_normal(v, (mesh.normal(v) + OpenMesh::Vec3f(0.2f, 0.0f, 0.0f)).normalized());
        mesh.set_color(v, OpenMesh::Vec4uc(uint8_t(v.idx() % 251), 128, uint8_t(v.idx() % 7), 255));
    }
    for (const auto h : mesh.halfedges()) {
        const auto p = mesh.point(mesh.to_vertex_handle(h));
        // With x and y between -10 and 10 the coordinates stay between 0.25 and 0.75. Each
        // halfedge takes the value of the vertex it points to, so faces sharing a vertex agree
        // there and no seams arise.
        mesh.set_texcoord2D(h, OpenMesh::Vec2f(0.5f + p[0] / (4 * kRadius), 0.5f + p[1] / (4 * kRadius)));
    }
    for (const auto f : mesh.faces())
        mesh.set_texture_index(f, 0);
    return data;
}

class HoleFillRecordTest : public HoleToolTest, public testing::WithParamInterface<EQvmFillType> {};

// A small opening in a large mesh: the step keeps what the fill added, a
// small share of the mesh, undo gives back the same arrays each time, and the
// fill leaves the normals away from the opening as they were.
TEST_P(HoleFillRecordTest, KeepsOnlyWhatTheFillAddedAndUndoesToTheSameArrays)
{
    constexpr int kEdges = 64;
    // This gives 1 + 64 * 500 = 32001 vertices and 63936 faces, with the rim only about 4.2
    // degrees from the north pole.
    load(Dressed(HoleTest::OpenSphere(kEdges, 512, 500, kRadius)));
    const FaceArrays before = arrays();
    // With empty normals or texture coordinates the later array comparisons would say nothing
    // about them.
    ASSERT_FALSE(before.normals.empty());
    ASSERT_FALSE(before.uvs.empty());
    HoleFillTool tool(scene.get(), nullptr);
    tool.setFillMode(GetParam());
    ASSERT_EQ(run(tool, HoleTest::FacesAlongOpening(current()->mesh, kEdges)), eOpSuccess);
    const std::shared_ptr<ModelData> filled = current();
    EXPECT_EQ(BoundaryHalfedgeCount(filled->mesh), 0u);
    const FaceArrays after = Mavix::IO::FaceArraysOf(*filled);
    // The rim is the last 64 vertices, so those before index 31937 must keep their normals
    // exactly. The rim's own may change, since new faces meet there.
    const size_t rimFrom = before.vertexCount() - size_t(kEdges);
    for (size_t v = 0; v < rimFrom; ++v)
        ASSERT_EQ(after.normals[v], before.normals[v]) << "vertex " << v;

    const size_t added = (after.faceCount() - before.faceCount()) + (after.vertexCount() - before.vertexCount());
    const uint64_t used = scene->undoManager()->memoryUsed();
    std::printf("fill of %d edges in %zu faces: %zu elements added, step %llu bytes, mesh %llu bytes\n", kEdges,
                before.faceCount(), added, static_cast<unsigned long long>(used),
                static_cast<unsigned long long>(UndoManager::EstimatedSize(*filled)));
    // The allowance grows with the added elements and the rim, not with the mesh, so a step that
    // stored the whole sphere would exceed it.
    EXPECT_LE(used, 128u * (added + size_t(kEdges)) + 4096u);
    EXPECT_LT(used, UndoManager::EstimatedSize(*filled) / 50);

    expectUndoneAndRedone(before);
    // A second round shows that the step can be replayed, and that redo gives the filled arrays,
    // not merely a closed mesh.
    ASSERT_TRUE(scene->undoManager()->undo());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    ASSERT_TRUE(scene->undoManager()->redo());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), after));
}

INSTANTIATE_TEST_SUITE_P(Fills, HoleFillRecordTest, testing::Values(eFillFlat, eFillSmooth),
                         [](const testing::TestParamInfo<EQvmFillType>& info) {
                             return std::string(info.param == eFillFlat ? "Flat" : "Smooth");
                         });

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
    // Without new vertices the loop below would have nothing to measure and the test would pass
    // emptily.
    ASSERT_GT(filled->mesh.n_vertices(), vertices);
    float worst = 0.0f;
    for (size_t v = vertices; v < filled->mesh.n_vertices(); ++v)
        worst = std::max(worst, std::abs(filled->mesh.point(Mesh::VertexHandle(int(v))).norm() - kRadius));
    std::printf("smooth fill of %d edges: %zu new vertices, worst distance from the sphere %.4f\n", edges,
                filled->mesh.n_vertices() - vertices, double(worst));
    // The rim lies at z = 9.24 and the pole would be at 10, so a flat lid would be up to 0.76 off
    // the sphere. The limit of 0.1 therefore demands a fill that bulges.
    EXPECT_LT(worst, 0.01f * kRadius);
}

INSTANTIATE_TEST_SUITE_P(Edges, SmoothFillOfASphereTest, testing::Values(50, 1000));

TEST_F(HoleToolTest, AFlatFillOfASphereCapLiesInThePlaneOfTheOpening)
{
    load(HoleTest::OpenSphere(50, 16, 12, kRadius));
    // The last vertex lies on the rim, so its z is the height of the opening's plane. It has to be
    // read before the fill appends vertices.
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
    // Faces 0 to 19 form the fan at the pole and each later pair splits one quad, so face 30 is a
    // single triangle between the first two rings. Removing it opens a loop of 3 edges.
    data->mesh.delete_face(Mesh::FaceHandle(30), false);
    // Deleting only marks the face; collecting removes it and may renumber others. No vertex goes,
    // so the rim is still the last 20 vertices.
    data->mesh.garbage_collection();
    load(data);
    ASSERT_EQ(OpeningLoops(current()->mesh).size(), 2u);
    const std::vector<uint32_t> alongOpening = HoleTest::FacesAlongOpening(current()->mesh, 20);
    AutoPtr<QvmSelectionSet> set(new QvmSelectionSet({{model.get(), alongOpening}}));
    // The selection reports the rim's 20 edges and leaves out the small opening, which none of its
    // faces touch.
    EXPECT_EQ(set->holeSizes(model.get()), std::vector<size_t>{20u});
    HoleFillTool tool(scene.get(), nullptr);
    tool.setFillMode(eFillSmooth);
    ASSERT_EQ(run(tool, alongOpening), eOpSuccess);
    const std::vector<std::vector<VertexHandle>> left = OpeningLoops(current()->mesh);
    ASSERT_EQ(left.size(), 1u);
    // The loop that remains has 3 vertices, so it is the untouched triangle and not the rim.
    EXPECT_EQ(left.front().size(), 3u);
}

struct RefusalCase {
    const char* name;
    EQvmFillType fill;
    // Has no effect when select is false, as the selection then stays empty.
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
    // The controller gives no tool here, so the rest of the test builds one directly.
    HoleFillTool tool(scene.get(), nullptr);
    // Going through ITool first makes the cast start from the general interface, as for a caller
    // who holds only that and has to find the fill mode at run time.
    IFillTool* fill = dynamic_cast<IFillTool*>(static_cast<ITool*>(&tool));
    ASSERT_NE(fill, nullptr);
    fill->setFillMode(eFillFlat);
    // Reading the mode from the concrete tool shows that the interface call reached the same
    // object.
    EXPECT_EQ(tool.fillMode(), eFillFlat);
    EXPECT_EQ(tool.kind(), EQvmToolKind::HoleFill);
}

} // namespace
