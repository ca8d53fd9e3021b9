/*
 * Runs the mesh editing tools on a scene and checks both the mesh they leave and the history they
 * record. A test loads a mesh, runs a tool on a list of face indices and compares flat face
 * arrays, usually taken before and after the edit, with those that undo and redo give back. The
 * helpers at the top build meshes and choose faces, and the parameterized suites pair them into
 * cases. The history suite goes further: it keeps its own list of mesh states beside the scene's
 * undo manager and requires the two to agree after each step. Face indices hold only for the mesh
 * they were chosen on, so a selection is computed from the current mesh just before the edit that
 * uses it.
 */
#include "../ToolTestSupport.h"
#include "../YgsTestSupport.h"
#include "tools/edit/FaceRemoval.h"
#include "tools/edit/MeshEditTools.h"
#include "tools/holes/HoleFillTool.h"
#include "tools/holes/SmoothBoundaryTool.h"

#include <Mavix/Graphics/IDecimationTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/FaceArrays.h>
#include <Mavix/IO/Formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;
using Mavix::IO::FaceArrays;
using Mavix::IO::ModelData;
using YgsTest::BoundaryHalfedges;
using YgsTest::FacesLeftOf;
using YgsTest::ReadMesh;
using Mesh = Mavix::IO::QvmTriMesh;

// A grid with a texture coordinate per corner (the position scaled into the
// unit square), a colour per vertex and one texture index, so that every
// array an edit must keep is there.
std::shared_ptr<ModelData> TexturedGrid(int n)
{
    std::shared_ptr<ModelData> data = YgsTest::MakeGrid(n);
    data->hasUVs = true;
    data->hasColors = true;
    data->textures.resize(1);
    // The flags and the texture list come first, because the storage is matched to them here and
    // the loops below write into it. Setting a colour or a texture coordinate without that storage
    // would write to properties the mesh does not have.
    Mavix::IO::MatchAttributeStorage(*data);
    Mesh& mesh = data->mesh;
    for (auto v : mesh.vertices()) {
        const auto p = mesh.point(v);
        // The remainder keeps the value within a byte on grids wider than 256: a vertex at x = 300
        // gets red 44. Colours therefore repeat on large grids, while the texture coordinates do
        // not.
        mesh.set_color(v, OpenMesh::Vec4uc(static_cast<unsigned char>(int(p[0]) % 256),
                                           static_cast<unsigned char>(int(p[1]) % 256), 7, 255));
    }
    for (auto f : mesh.faces()) {
        // Index 0 refers to the single entry made by the resize above.
        mesh.set_texture_index(f, 0);
        // Texture coordinates belong to corners, so each is stored on the halfedge of the face
        // that points to the vertex. With n = 40, the corner at (10, 20) gets (0.25, 0.5) in
        // whichever face it is seen from.
        for (auto h : mesh.fh_range(f)) {
            const auto p = mesh.point(mesh.to_vertex_handle(h));
            mesh.set_texcoord2D(h, OpenMesh::Vec2f(p[0] / float(n), p[1] / float(n)));
        }
    }
    return data;
}

// The face indices below count that are not in the list, in ascending order: {0, 2} of 4 gives {1,
// 3}. Each index given must be below count, since it is used directly as a position; duplicates do
// no harm.
std::vector<uint32_t> Complement(const std::vector<uint32_t>& faces, size_t count)
{
    std::vector<bool> in(count, false);
    for (uint32_t f : faces)
        in[f] = true;
    std::vector<uint32_t> rest;
    for (size_t f = 0; f < count; ++f)
        if (!in[f])
            rest.push_back(uint32_t(f));
    return rest;
}

// The middle x of the vertices, found by partial ordering and not by a full sort. The mesh must
// have at least one vertex. With an even number of vertices the upper of the two middle values is
// taken. On the 40 by 40 grid, 41 columns of 41 vertices give 1681 values, and entry 840 is x =
// 20, which is a grid line.
float MedianX(const ModelData& data)
{
    std::vector<float> xs;
    for (auto v : data.mesh.vertices())
        xs.push_back(data.mesh.point(v)[0]);
    std::nth_element(xs.begin(), xs.begin() + std::ptrdiff_t(xs.size() / 2), xs.end());
    return xs[xs.size() / 2];
}

using MeshEditToolTest = YgsTest::ToolSceneTest;

// Splitting at the median and not at a fixed x lets the same selector serve meshes of different
// size and position.
std::vector<uint32_t> LeftHalf(const ModelData& data)
{
    return FacesLeftOf(data, MedianX(data));
}

// Built as the complement, so the two halves share no face and together cover the mesh, whatever
// is done with faces that cross the median.
std::vector<uint32_t> RightHalf(const ModelData& data)
{
    return Complement(LeftHalf(data), data.mesh.n_faces());
}

// Every other face: most sides of what goes are shared with what stays.
std::vector<uint32_t> EveryOtherFace(const ModelData& data)
{
    std::vector<uint32_t> faces;
    for (uint32_t f = 0; f < data.mesh.n_faces(); f += 2)
        faces.push_back(f);
    return faces;
}

// One mesh and one way to choose faces on it. The mesh is a function so that it is read or built
// when the test runs, not when the cases are registered. The selector is a plain function pointer
// and gets the mesh as loaded, so its indices fit.
struct DeleteCase {
    const char* name;
    std::function<std::shared_ptr<ModelData>()> mesh;
    std::vector<uint32_t> (*faces)(const ModelData&);
};

// Adds a parameter to the common scene fixture, so the cases use the same load, run and arrays
// helpers as the plain tests.
class DeleteUndoTest : public MeshEditToolTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteUndoTest, DeletesTheWindowAndUndoAndRedoGiveBackTheSameArrays)
{
    load(GetParam().mesh());
    const FaceArrays before = arrays();
    const std::shared_ptr<ModelData> original = current();
    // Records which corner sides are joined to each other, which the face arrays do not show by
    // themselves. It has to be taken before the delete to be compared after the undo.
    const std::vector<uint32_t> twinsBefore = Mavix::IO::CornerTwinsOf(*original);
    const std::vector<uint32_t> faces = GetParam().faces(*original);
    // An empty selection would make the counts below meaningless, so the case stops here.
    ASSERT_FALSE(faces.empty());

    DeleteTool tool(scene.get(), nullptr);
    ASSERT_EQ(run(tool, faces), eOpSuccess);
    const FaceArrays after = arrays();
    // Exact only because the selectors list no face twice.
    EXPECT_EQ(after.faceCount(), before.faceCount() - faces.size());
    // Holds for the scattered selection too, as long as some vertex loses its last face. On the
    // grid, a corner vertex that belongs to a single even-numbered face is such a vertex.
    EXPECT_LT(after.vertexCount(), before.vertexCount());
    EXPECT_EQ(after.uvs.empty(), before.uvs.empty());
    EXPECT_EQ(after.colors.empty(), before.colors.empty());
    EXPECT_TRUE(scene->isDirty());
    // Every vertex left is used by a face.
    std::vector<bool> used(after.vertexCount(), false);
    for (uint32_t c : after.corners)
        used[c] = true;
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);

    // Leaves the delete redone, which is why one more undo is possible right after it. That second
    // undo starts from a redone state, not from the state the tool itself left.
    expectUndoneAndRedone(before);
    ASSERT_TRUE(scene->undoManager()->undo());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    // The same arrays could be joined up differently: the sides are paired as before.
    EXPECT_EQ(Mavix::IO::CornerTwinsOf(*current()), twinsBefore);
}

// Two meshes, each with the same three selections: one half, the other half, and alternate faces.
// The bunny comes from a file, while the grid carries the texture coordinates, colours and texture
// index. The last argument turns the case name into the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Meshes, DeleteUndoTest,
    testing::Values(DeleteCase{"Bunny", [] { return ReadMesh("bunny.ply"); }, LeftHalf},
                    DeleteCase{"BunnyOutside", [] { return ReadMesh("bunny.ply"); }, RightHalf},
                    DeleteCase{"BunnyEveryOther", [] { return ReadMesh("bunny.ply"); }, EveryOtherFace},
                    DeleteCase{"TexturedGrid", [] { return TexturedGrid(40); }, LeftHalf},
                    DeleteCase{"TexturedGridOutside", [] { return TexturedGrid(40); }, RightHalf},
                    DeleteCase{"TexturedGridEveryOther", [] { return TexturedGrid(40); }, EveryOtherFace}),
    [](const testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

TEST_F(MeshEditToolTest, UndoOfADeleteKeepsAboutTheBytesOfWhatWentNotACopy)
{
    load(TexturedGrid(200));
    const std::shared_ptr<ModelData> original = current();
    // x = 100 is the middle of the 200 grid: 100 columns of 200 squares, two triangles each, make
    // 40000 faces.
    const std::vector<uint32_t> faces = FacesLeftOf(*original, 100.0f);
    DeleteTool tool(scene.get(), nullptr);
    ASSERT_EQ(run(tool, faces), eOpSuccess);
    // Relies on the pointer taken before the delete still describing the mesh as it was. Vertices
    // on the cut line are still used by the right half, so 100 columns of 201 go, 20100 in all.
    const size_t removedVertices = original->mesh.n_vertices() - model->getVertexCount();
    // Corners, texture coordinates and texture index per face; position and colour per vertex.
    const uint64_t removedBytes = faces.size() * (3 * 4 + 3 * 8 + 4) + removedVertices * (12 + 4);
    // With the numbers above, 40000 * 40 + 20100 * 16 = 1921600 bytes, so the step may take about
    // 2.3 million. The margin of a fifth leaves room for bookkeeping but not for a copy of the
    // mesh, which the next check bounds separately.
    EXPECT_LE(double(scene->undoManager()->memoryUsed()), 1.2 * double(removedBytes));
    EXPECT_LT(scene->undoManager()->memoryUsed(), UndoManager::EstimatedSize(*original) / 2);
}

TEST_F(MeshEditToolTest, TheOldestStepsGoFirstWhenTheBudgetIsReached)
{
    load(TexturedGrid(60));
    // Too small for even one step, so each new step pushes out the one before it.
    scene->undoManager()->setMemoryBudget(1);
    std::vector<uint64_t> faceCounts;
    for (float x : {30.0f, 40.0f, 50.0f}) {
        // Taken before each delete, so the last entry is the state that the newest step returns
        // to. The 60 grid starts with 7200 faces and then has 3600, 2400 and 1200; the entries are
        // 7200, 3600 and 2400.
        faceCounts.push_back(model->getFaceCount());
        DeleteTool tool(scene.get(), nullptr);
        ASSERT_EQ(run(tool, FacesLeftOf(*current(), x)), eOpSuccess);
    }
    EXPECT_EQ(scene->undoManager()->undoCount(), 1u); // the newest always stays
    ASSERT_TRUE(scene->undoManager()->undo());
    EXPECT_EQ(model->getFaceCount(), faceCounts.back());
    // The two earlier deletes can no longer be reached, although the mesh is not back at its 7200
    // faces.
    EXPECT_FALSE(scene->undoManager()->undo());
}

TEST_F(MeshEditToolTest, DeleteWithoutASelectionIsRefusedAndChangesNothing)
{
    load(ReadMesh("bunny.ply"));
    const FaceArrays before = arrays();
    DeleteTool tool(scene.get(), nullptr);
    // The refusal has to show in three places: the status, the unchanged arrays, and a history
    // with no empty step that a later undo would use up.
    EXPECT_NE(run(tool, {}), eOpSuccess);
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    EXPECT_EQ(scene->undoManager()->undoCount(), 0u);
}

TEST_F(MeshEditToolTest, RefineOfTheWholeMeshQuadruplesTheFacesAndKeepsTheSurface)
{
    load(TexturedGrid(10));
    const FaceArrays before = arrays();
    SubdivideTool tool(ESubdivision::Midpoint, scene.get(), nullptr);
    ASSERT_EQ(run(tool, {}), eOpSuccess);
    const std::shared_ptr<ModelData> refined = current();
    EXPECT_EQ(refined->mesh.n_faces(), 4 * before.faceCount());
    for (auto v : refined->mesh.vertices())
        EXPECT_EQ(refined->mesh.point(v)[2], 0.0f);
    // Texture coordinates stay the position's: interpolated along each edge.
    ASSERT_TRUE(refined->hasUVs);
    for (auto h : refined->mesh.halfedges()) {
        // A boundary halfedge has no face, and so no corner whose texture coordinate could be
        // checked.
        if (refined->mesh.is_boundary(h))
            continue;
        const auto p = refined->mesh.point(refined->mesh.to_vertex_handle(h));
        const auto uv = refined->mesh.texcoord2D(h);
        // A new vertex halfway between x = 3 and x = 4 must have u = 0.35, the mean of 0.3 and
        // 0.4.
        EXPECT_NEAR(uv[0], p[0] / 10.0f, 1e-6f);
        EXPECT_NEAR(uv[1], p[1] / 10.0f, 1e-6f);
    }
    ASSERT_TRUE(scene->undoManager()->undo());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

TEST_F(MeshEditToolTest, RefineOfOneFaceSplitsItsNeighboursToStayConforming)
{
    load(YgsTest::MakeGrid(6));
    const size_t faces = model->getFaceCount();
    const size_t boundary = BoundaryHalfedges(current()->mesh);
    // Face 2 * (2 * 6 + 2): inside the grid, three neighbours.
    SubdivideTool tool(ESubdivision::Midpoint, scene.get(), nullptr);
    // Squares have two faces each, so face 28 is the first one of column or row 2, 2 on the 6
    // grid.
    ASSERT_EQ(run(tool, {28u}), eOpSuccess);
    // The chosen face becomes four, which adds 3. Each of its three neighbours gets a new vertex
    // on the shared edge and is cut in two, which adds another 3: 72 faces become 78.
    EXPECT_EQ(model->getFaceCount(), faces + 3 + 3);
    // If a neighbour were left whole, its long side would no longer pair with the two short ones
    // and they would count as boundary.
    EXPECT_EQ(BoundaryHalfedges(current()->mesh), boundary);
}

TEST_F(MeshEditToolTest, LoopSubdivisionOfTheClosedBunnyStaysClosedAndNearTheSurface)
{
    load(ReadMesh("bunny.ply"));
    const std::shared_ptr<ModelData> original = current();
    // The closedness check after the edit means something only if the mesh was closed before it.
    ASSERT_EQ(BoundaryHalfedges(original->mesh), 0u);
    SubdivideTool tool(ESubdivision::Loop, scene.get(), nullptr);
    ASSERT_EQ(run(tool, {}), eOpSuccess);
    const std::shared_ptr<ModelData> smooth = current();
    EXPECT_EQ(smooth->mesh.n_faces(), 4 * original->mesh.n_faces());
    EXPECT_EQ(BoundaryHalfedges(smooth->mesh), 0u);
    // Loop's limit lies within the mean edge length of the control mesh.
    double edgeLength = 0;
    for (auto e : original->mesh.edges())
        edgeLength += original->mesh.calc_edge_length(e);
    edgeLength /= double(original->mesh.n_edges());
    for (auto v : original->mesh.vertices()) {
        // Original vertices must keep their indices, with new ones appended after them. Otherwise
        // this would compare unrelated points.
        const auto moved = smooth->mesh.point(Mesh::VertexHandle(v.idx()));
        EXPECT_LT((moved - original->mesh.point(v)).norm(), edgeLength);
    }
}

TEST_F(MeshEditToolTest, LoopSubdivisionOfASelectionLeavesTheRestInPlace)
{
    load(ReadMesh("bunny.ply"));
    const std::shared_ptr<ModelData> original = current();
    const std::vector<uint32_t> faces = FacesLeftOf(*original, MedianX(*original));
    SubdivideTool tool(ESubdivision::Loop, scene.get(), nullptr);
    ASSERT_EQ(run(tool, faces), eOpSuccess);
    const std::shared_ptr<ModelData> smooth = current();
    // The seam between subdivided and untouched faces must be joined up as well, or it would show
    // as open sides in the closed bunny.
    EXPECT_EQ(BoundaryHalfedges(smooth->mesh), 0u);
    std::vector<bool> chosen(original->mesh.n_faces(), false);
    for (uint32_t f : faces)
        chosen[f] = true;
    // A vertex with at least one unselected face counts as part of the rest and must not move at
    // all, hence the exact comparison. That includes vertices on the rim of the selection; those
    // wholly inside it may move.
    for (auto v : original->mesh.vertices()) {
        bool outside = false;
        for (auto f : original->mesh.vf_range(v))
            outside = outside || !chosen[size_t(f.idx())];
        if (outside) {
            EXPECT_EQ(smooth->mesh.point(Mesh::VertexHandle(v.idx())), original->mesh.point(v));
        }
    }
}

TEST_F(MeshEditToolTest, DecimationOfASelectionChangesOnlyTheSelectionAndIsUndone)
{
    load(YgsTest::MakeGrid(30));
    const FaceArrays before = arrays();
    const std::vector<uint32_t> faces = FacesLeftOf(*current(), 15.0f);
    IDecimationTool* tool = GetYgsCtrl()->toolsController()->createDecimationTool(scene.get());
    // The controller creates this tool and takes it back through releaseTool, unlike the tools
    // built on the stack elsewhere in these tests.
    ASSERT_NE(tool, nullptr);
    tool->setPreserveBoundaries(false);
    tool->setReduction(0.5f);
    tool->setKeepTextures(true);
    AutoPtr<QvmSelectionSet> set = select(faces);
    EXPECT_EQ(tool->Execute(set.get()), eOpSuccess);
    GetYgsCtrl()->toolsController()->releaseTool(tool);
    // A collapse takes two faces at a time: the target may be passed by one.
    EXPECT_NEAR(double(model->getFaceCount()), double(before.faceCount() - faces.size() / 2), 1.0);
    // The right half, unselected, keeps every vertex where it was.
    const std::shared_ptr<ModelData> decimated = current();
    size_t rightVertices = 0;
    for (auto v : decimated->mesh.vertices())
        rightVertices += decimated->mesh.point(v)[0] > 15.5f ? 1 : 0;
    EXPECT_EQ(rightVertices, size_t(15 * 31));
    ASSERT_TRUE(scene->undoManager()->undo());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
}

TEST_F(MeshEditToolTest, DeleteOfHalfOfTwoMillionTrianglesIsUndoneToTheSameArrays)
{
    load(TexturedGrid(1000));
    const FaceArrays before = arrays();
    const std::vector<uint32_t> twinsBefore = Mavix::IO::CornerTwinsOf(*current());
    // 1000 * 1000 squares of two triangles. The cut at x = 500 falls on a grid line and takes
    // exactly half of them.
    ASSERT_EQ(before.faceCount(), 2000000u);
    DeleteTool tool(scene.get(), nullptr);
    ASSERT_EQ(run(tool, FacesLeftOf(*current(), 500.0f)), eOpSuccess);
    EXPECT_EQ(model->getFaceCount(), 1000000u);
    ASSERT_TRUE(scene->undoManager()->undo());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    EXPECT_EQ(Mavix::IO::CornerTwinsOf(*current()), twinsBefore);
}

// ---------------------------------------------------------------------------
// The history as a person uses it: edits of every kind, whole-mesh and local,
// then Undo and Redo in any order, each step checked against the arrays the
// mesh had at that point, back to the opened mesh and forward again.

enum class EStep { Refine, Subdivide, SmoothBoundary, Decimate, Delete, Fill, Undo, Redo };

// Names the step in failure messages. The switch has no default, so a compiler can warn when a new
// step is not handled; the final return serves values outside the enumeration.
const char* NameOf(EStep step)
{
    switch (step) {
    case EStep::Refine: return "refine";
    case EStep::Subdivide: return "subdivide";
    case EStep::SmoothBoundary: return "smooth boundary";
    case EStep::Decimate: return "decimate";
    case EStep::Delete: return "delete";
    case EStep::Fill: return "fill";
    case EStep::Undo: return "undo";
    case EStep::Redo: return "redo";
    }
    return "?";
}

// The faces with a corner on the mesh's boundary.
std::vector<uint32_t> FacesOnTheBoundary(const ModelData& data)
{
    std::vector<uint32_t> faces;
    for (auto f : data.mesh.faces())
        for (auto v : data.mesh.fv_range(f))
            if (data.mesh.is_boundary(v)) {
                faces.push_back(uint32_t(f.idx()));
                // One boundary corner is enough, and stopping there keeps a face with two or three
                // of them from being listed more than once. A closed mesh gives an empty list.
                break;
            }
    return faces;
}

// A patch of the mesh about its first vertex: what a delete cuts out.
std::vector<uint32_t> PatchAboutFirstVertex(const ModelData& data)
{
    const auto centre = data.mesh.point(Mesh::VertexHandle(0));
    float size = 0;
    // The farthest vertex sets the scale, so the patch grows with the model. If that distance is
    // 10, a face belongs to the patch when all three corners lie closer than 1.5 to vertex 0.
    for (auto v : data.mesh.vertices())
        size = std::max(size, (data.mesh.point(v) - centre).norm());
    std::vector<uint32_t> faces;
    for (auto f : data.mesh.faces()) {
        bool near = true;
        for (auto v : data.mesh.fv_range(f))
            near = near && (data.mesh.point(v) - centre).norm() < 0.15f * size;
        if (near)
            faces.push_back(uint32_t(f.idx()));
    }
    return faces;
}

// A named sequence of steps. An undo or redo must have a step to take at that point, or the test
// stops. Smoothing a boundary and filling come after a delete, since the bunny is closed and has
// no boundary faces to select until one is cut.
struct HistoryCase {
    const char* name;
    std::vector<EStep> steps;
};

// Lets the test framework print the case by name in its messages.
std::ostream& operator<<(std::ostream& out, const HistoryCase& c)
{
    return out << c.name;
}

class HistoryTest : public MeshEditToolTest, public testing::WithParamInterface<HistoryCase> {
protected:
    // One edit of the current mesh; its status.
    int32_t edit(EStep step)
    {
        // The selections below are made on the mesh as it stands now, which earlier steps of the
        // sequence have already changed.
        const std::shared_ptr<ModelData> now = current();
        switch (step) {
        case EStep::Refine: {
            SubdivideTool tool(ESubdivision::Midpoint, scene.get(), nullptr);
            return run(tool, LeftHalf(*now));
        }
        case EStep::Subdivide: {
            SubdivideTool tool(ESubdivision::Loop, scene.get(), nullptr);
            return run(tool, RightHalf(*now));
        }
        case EStep::SmoothBoundary: {
            SmoothBoundaryTool tool(scene.get(), nullptr);
            return run(tool, FacesOnTheBoundary(*now));
        }
        case EStep::Decimate: {
            IDecimationTool* tool = GetYgsCtrl()->toolsController()->createDecimationTool(scene.get());
            if (tool == nullptr)
                return eOpFailed;
            tool->setPreserveBoundaries(false);
            tool->setReduction(0.5f);
            tool->setKeepTextures(false);
            // This is the one edit here that is given no selection. The status is kept in a
            // variable because the tool must be released before returning.
            const int32_t status = tool->Execute(nullptr);
            GetYgsCtrl()->toolsController()->releaseTool(tool);
            return status;
        }
        case EStep::Delete: {
            DeleteTool tool(scene.get(), nullptr);
            return run(tool, PatchAboutFirstVertex(*now));
        }
        case EStep::Fill: {
            HoleFillTool tool(scene.get(), nullptr);
            tool.setFillMode(eFillFlat);
            return run(tool, FacesOnTheBoundary(*now));
        }
        // The test body handles these two itself. Should one arrive here, the failure status stops
        // the test.
        case EStep::Undo:
        case EStep::Redo: break;
        }
        return eOpFailed;
    }
};

TEST_P(HistoryTest, EveryStepIsUndoneAndRedoneToTheArraysItHadBackToTheOpenedMesh)
{
    load(ReadMesh("bunny.ply"));
    UndoManager* history = scene->undoManager();
    // The arrays after each edit still reachable, the opened mesh first; `at`
    // is where the mesh stands among them.
    std::vector<FaceArrays> states{arrays()};
    size_t at = 0;
    int index = 0;
    for (EStep step : GetParam().steps) {
        // The trace lasts until the end of the iteration, so any failure in it, also one inside a
        // helper, names the step.
        SCOPED_TRACE(testing::Message() << "step " << ++index << ", " << NameOf(step));
        if (step == EStep::Undo) {
            ASSERT_GT(at, 0u);
            ASSERT_TRUE(history->undo());
            --at;
        } else if (step == EStep::Redo) {
            ASSERT_LT(at + 1, states.size());
            ASSERT_TRUE(history->redo());
            ++at;
        } else {
            ASSERT_EQ(edit(step), eOpSuccess);
            // With three states and the mesh at state 1, a new edit drops state 2 and puts its own
            // result there. The history must forget its redo steps in the same way, which the
            // counts below confirm.
            states.resize(at + 1); // a new edit ends what could be redone
            states.push_back(arrays());
            ++at;
            // An edit without effect would let the undo and redo comparisons pass without proving
            // anything.
            EXPECT_FALSE(Mavix::IO::SameFaceArrays(states[at], states[at - 1])) << "the edit changed nothing";
        }
        EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), states[at]));
        // State 0 is the opened mesh and has no step of its own, so the position equals the number
        // of steps that can be undone. With four states and the mesh at 1, one step can be undone
        // and two redone.
        EXPECT_EQ(history->undoCount(), at);
        EXPECT_EQ(history->redoCount(), states.size() - 1 - at);
    }
    // Whatever was done, all of it goes back to the opened mesh and comes again.
    const size_t reached = at;
    while (at > 0) {
        ASSERT_TRUE(history->undo()) << "undo towards the opened mesh at " << at;
        --at;
        EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), states[at])) << at;
    }
    // At the opened mesh there is nothing left to undo; the call must say so and leave the arrays
    // alone.
    EXPECT_FALSE(history->undo());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), states.front()));
    while (at + 1 < states.size()) {
        ASSERT_TRUE(history->redo()) << "redo at " << at;
        ++at;
        EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), states[at])) << at;
    }
    // The walk forward ends at the newest state, which may lie beyond where the sequence stopped.
    // The last case stops at state 1 of 0 to 2, and the walk ends at 2.
    EXPECT_GE(at, reached);
}

using S = EStep;
// The last case also makes a new edit while a redo is still possible: its second delete replaces
// the first one in the history.
INSTANTIATE_TEST_SUITE_P(
    Sequences, HistoryTest,
    testing::Values(
        HistoryCase{"RefineDeleteUndoUndoRedoRedo", {S::Refine, S::Delete, S::Undo, S::Undo, S::Redo, S::Redo}},
        HistoryCase{"SubdivideDeleteUndoUndoRedoRedo", {S::Subdivide, S::Delete, S::Undo, S::Undo, S::Redo, S::Redo}},
        HistoryCase{"DeleteSmoothBoundaryDeleteUndoThriceRedoThrice",
                    {S::Delete, S::SmoothBoundary, S::Delete, S::Undo, S::Undo, S::Undo, S::Redo, S::Redo, S::Redo}},
        HistoryCase{"DeleteDecimateFillUndoTwiceRedoTwice",
                    {S::Delete, S::Decimate, S::Fill, S::Undo, S::Undo, S::Redo, S::Redo}},
        HistoryCase{"DecimateDeleteFillUndoAllRedoAll",
                    {S::Decimate, S::Delete, S::Fill, S::Undo, S::Undo, S::Undo, S::Redo, S::Redo, S::Redo}},
        HistoryCase{"UndoRedoBetweenWholeAndLocalEdits",
                    {S::Refine, S::Undo, S::Redo, S::Delete, S::Undo, S::Undo, S::Redo, S::Redo, S::Undo, S::Delete,
                     S::Undo, S::Undo, S::Redo}}),
    [](const testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

// A step whose change does not fit the mesh is not taken and not lost: it
// stays on its stack, and the mesh is left as it was.
TEST_F(MeshEditToolTest, AStepThatDoesNotFitIsKeptAndNotTaken)
{
    load(ReadMesh("bunny.ply"));
    DeleteTool tool(scene.get(), nullptr);
    ASSERT_EQ(run(tool, PatchAboutFirstVertex(*current())), eOpSuccess);
    // Geometry the history does not know of: the mesh of another edit.
    std::shared_ptr<ModelData> other = ReadMesh("cube.ply");
    ASSERT_TRUE(other);
    // Swaps the mesh directly on the model, without a step being recorded, so the delete on the
    // undo stack now belongs to a different mesh.
    model->replaceData(other);
    const FaceArrays foreign = arrays();
    UndoManager* history = scene->undoManager();
    EXPECT_FALSE(history->undo());
    // A failed undo must not move the step to the redo stack or drop it: the counts stay at one
    // and zero.
    EXPECT_EQ(history->undoCount(), 1u);
    EXPECT_EQ(history->redoCount(), 0u);
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), foreign));
}

// An edit under way that the history does not know yet is recorded first.
TEST_F(MeshEditToolTest, UndoAndRedoFirstCommitTheEditUnderWay)
{
    load(ReadMesh("bunny.ply"));
    const FaceArrays opened = arrays();
    UndoManager* history = scene->undoManager();
    DeleteTool tool(scene.get(), nullptr);
    ASSERT_EQ(run(tool, PatchAboutFirstVertex(*current())), eOpSuccess);
    const FaceArrays deleted = arrays();
    int commits = 0;
    int owner = 0;
    // The address of the local variable identifies who registered the edit, and the same address
    // is used to clear it. The callback captures locals by reference, so it must not be called
    // after they are gone.
    history->setPendingEdit(&owner, [&] {
        ++commits;
        // Runs a complete delete from within the undo call, so the step that undo then takes back
        // did not exist when it was called.
        DeleteTool more(scene.get(), nullptr);
        (void)run(more, LeftHalf(*current()));
    });
    ASSERT_TRUE(history->undo()); // the pending delete, made a step and undone
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), deleted));
    // Once cleared, the callback takes no part in the next undo, which therefore reaches the first
    // delete and returns to the opened mesh. The commit count stays at 1.
    history->clearPendingEdit(&owner);
    ASSERT_TRUE(history->undo());
    EXPECT_EQ(commits, 1);
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), opened));
}

} // namespace
