/*
 * Runs the slice, extrude and sculpt code on generated grids and tori and on bunny.ply, and checks
 * the resulting geometry by counts, areas and volumes rather than against stored results. The mesh
 * functions are called directly where the returned data is enough; the tool tests load a model
 * into a scene, set up a tool, execute it and read the model back. Those tests take the face
 * arrays before the edit, because undo must restore exactly these. Refused operations have to
 * leave both the arrays and the undo history as they were. Parameterised suites send several
 * meshes or settings through one test body, and the small geometry helpers near the top serve
 * several of the suites.
 */
#include "../ToolTestSupport.h"
#include "../YgsTestSupport.h"
#include "model/VertexNormals.h"
#include "tools/edit/FaceReplacement.h"
#include "tools/extrude/ExtrudeTool.h"
#include "tools/extrude/MeshExtrude.h"
#include "tools/sculpt/SculptStroke.h"
#include "tools/slice/LoopFill.h"
#include "tools/slice/MeshSlice.h"
#include "tools/slice/SliceTool.h"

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

// A closed ring about the z axis: a cut across the axis gives an annulus,
// an outline with a hole.
std::shared_ptr<ModelData> MakeTorus(float major, float minor, int around, int across)
{
    auto data = std::make_shared<ModelData>();
    Mesh& mesh = data->mesh;
    const float pi = 3.14159265358979f;
    std::vector<Mesh::VertexHandle> v;
    for (int i = 0; i < around; ++i) {
        const float u = 2 * pi * float(i) / float(around);
        for (int j = 0; j < across; ++j) {
            // The 0.1 turns the tube's cross-section so that no vertex lies at z = 0. With 24
            // vertices across, the step is about 0.262, so the ring nearest the plane sits at w =
            // 0.1 and not on it.
            const float w = 2 * pi * float(j) / float(across) + 0.1f;
            const float r = major + minor * std::cos(w);
            v.push_back(mesh.add_vertex({r * std::cos(u), r * std::sin(u), minor * std::sin(w)}));
        }
    }
    // Both indices wrap, so the last row joins the first and the surface closes. With 64 around,
    // at(64, j) is the same vertex as at(0, j). A lookup without the wrap would run past the
    // vector on the last row.
    const auto at = [&](int i, int j) { return v[size_t((i % around) * across + (j % across))]; };
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < across; ++j) {
            // Two triangles a cell, wound so that the normal points out of the tube: at u = 0 the
            // first edge runs along +y and the tube turns towards +z, which gives +x. Volume
            // depends on this for its sign.
            mesh.add_face(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            mesh.add_face(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return data;
}

// The enclosed volume; positive when the faces turn outwards.
double Volume(const Mesh& mesh)
{
    // Adds the signed volumes of the tetrahedra between the origin and the faces. For a closed
    // mesh the parts outside cancel, so the origin may lie anywhere; for an open one the sum
    // depends on where the origin is. The face (1,0,0), (0,1,0), (0,0,1) contributes 1/6.
    double volume = 0;
    for (auto f : mesh.faces()) {
        std::vector<OpenMesh::Vec3d> p;
        for (auto v : mesh.fv_range(f)) {
            const auto q = mesh.point(v);
            p.emplace_back(q[0], q[1], q[2]);
        }
        volume += OpenMesh::dot(p[0], OpenMesh::cross(p[1], p[2])) / 6.0;
    }
    return volume;
}

// The mean of the vertices, not the centre of the volume, so densely meshed regions pull it
// towards them. The tests need no more than a point that a plane through it cuts the mesh. The
// mesh must have a vertex, or the division is by zero.
OpenMesh::Vec3d Centre(const Mesh& mesh)
{
    OpenMesh::Vec3d sum(0, 0, 0);
    for (auto v : mesh.vertices()) {
        const auto p = mesh.point(v);
        sum += OpenMesh::Vec3d(p[0], p[1], p[2]);
    }
    return sum / double(mesh.n_vertices());
}

// Builds the plane the tool takes from a normal of any length except zero. The distance is worked
// out from the unit normal and the point: the point (4.6, 0, 0) with normal (1, 0, 0) gives 4.6. A
// caller that changes the point afterwards leaves the distance as it was.
SlicePlane PlaneAt(const OpenMesh::Vec3d& point, OpenMesh::Vec3d normal)
{
    normal.normalize();
    SlicePlane plane;
    plane.point = {float(point[0]), float(point[1]), float(point[2])};
    plane.normal = {float(normal[0]), float(normal[1]), float(normal[2])};
    plane.distance = plane.normal.dot(plane.point);
    return plane;
}

// The mesh is held as a function and not as data, so it is read or built when a test runs and not
// while the suites are being registered. The normal need not have unit length, as the tests
// normalise it.
struct SliceCase {
    const char* name;
    std::function<std::shared_ptr<ModelData>()> mesh;
    OpenMesh::Vec3d normal;
};

// Adds nothing to the gtest base; it exists so that the two tests below run over the same list of
// meshes.
class SliceTest : public testing::TestWithParam<SliceCase> {};

// Both sides of one plane, closed: two closed meshes that keep their sides
// and together enclose what the whole did.
TEST_P(SliceTest, ClosedCutsOfBothSidesGiveTwoClosedMeshesWithTheWholeVolume)
{
    const std::shared_ptr<ModelData> whole = GetParam().mesh();
    ASSERT_TRUE(whole);
    // The whole must be closed to begin with: an opening of its own would survive into the parts,
    // and neither the boundary check nor the volume sum below would mean anything.
    ASSERT_EQ(BoundaryHalfedges(whole->mesh), 0u);
    const OpenMesh::Vec3d centre = Centre(whole->mesh);
    const OpenMesh::Vec3d n = GetParam().normal.normalized();
    double volumes = 0;
    // The part on the side the normal points to is the part that goes, so turning the normal round
    // keeps the other half. The two passes together account for the whole mesh.
    for (double sign : {1.0, -1.0}) {
        const MeshSliceResult cut = SliceMesh(*whole, centre, sign * n, true);
        ASSERT_TRUE(cut.edited) << cut.error;
        const Mesh& mesh = cut.edited->mesh;
        EXPECT_GT(cut.cutFaces, 0u);
        EXPECT_GT(cut.capFaces, 0u);
        // A plane through a triangle leaves at most a quadrilateral on one side, which is two
        // triangles. A result at or over this bound would mean that the removed side was still
        // there.
        EXPECT_LT(mesh.n_faces(), whole->mesh.n_faces() + cut.cutFaces * 2 + cut.capFaces);
        EXPECT_EQ(BoundaryHalfedges(mesh), 0u);
        for (auto v : mesh.vertices()) {
            const auto p = mesh.point(v);
            // Kept vertices have a signed distance of zero or less. The tolerance allows for new
            // vertices on the plane, whose positions are rounded to float.
            EXPECT_LE(OpenMesh::dot(sign * n, OpenMesh::Vec3d(p[0], p[1], p[2]) - centre), 1e-4);
        }
        // Every vertex is used and every face has an area.
        for (auto v : mesh.vertices())
            EXPECT_FALSE(mesh.is_isolated(v));
        // Takes the three corners from one halfedge and its successor. A sliver of zero area would
        // pass the boundary and volume checks, so it is looked for here.
        for (auto f : mesh.faces()) {
            auto h = mesh.halfedge_handle(f);
            const auto a = mesh.point(mesh.from_vertex_handle(h));
            const auto b = mesh.point(mesh.to_vertex_handle(h));
            const auto c = mesh.point(mesh.to_vertex_handle(mesh.next_halfedge_handle(h)));
            EXPECT_GT(OpenMesh::cross(b - a, c - a).norm(), 0.0f);
        }
        const double volume = Volume(mesh);
        // Checked for each half by itself, since a half turned inside out would give a negative
        // volume, and the sum alone would not say which half was at fault.
        EXPECT_GT(volume, 0.0);
        volumes += volume;
    }
    EXPECT_NEAR(volumes, Volume(whole->mesh), 1e-3 * std::abs(Volume(whole->mesh)));
}

// Open cuts: the two sides share the cut as their boundary.
TEST_P(SliceTest, OpenCutsOfBothSidesMeetAlongTheCut)
{
    const std::shared_ptr<ModelData> whole = GetParam().mesh();
    ASSERT_TRUE(whole);
    const OpenMesh::Vec3d centre = Centre(whole->mesh);
    const OpenMesh::Vec3d n = GetParam().normal.normalized();
    // No cap this time, so what the cut opens stays open and can be compared between the two
    // sides.
    const MeshSliceResult front = SliceMesh(*whole, centre, n, false);
    const MeshSliceResult back = SliceMesh(*whole, centre, -n, false);
    ASSERT_TRUE(front.edited && back.edited);
    EXPECT_EQ(front.capFaces, 0u);
    // The whole meshes are closed, so the boundary found here comes from the cut alone. Both sides
    // must then have the same number of edges along it, as they were split at the same places.
    const size_t boundary = BoundaryHalfedges(front.edited->mesh);
    EXPECT_GT(boundary, 0u);
    EXPECT_EQ(BoundaryHalfedges(back.edited->mesh), boundary);
    for (const Mesh* mesh : {&front.edited->mesh, &back.edited->mesh}) {
        for (auto h : mesh->halfedges()) {
            // Interior halfedges may lie anywhere, while the ends of boundary ones have to be on
            // the plane.
            if (!mesh->is_boundary(h))
                continue;
            const auto p = mesh->point(mesh->to_vertex_handle(h));
            EXPECT_NEAR(OpenMesh::dot(n, OpenMesh::Vec3d(p[0], p[1], p[2]) - centre), 0.0, 1e-4);
        }
    }
    // The same triangles straddle the plane whichever way its normal points.
    EXPECT_EQ(front.cutFaces, back.cutFaces);
}

// The two torus cuts give differently shaped caps: a normal near z leaves an annulus, one outline
// inside another, while a normal near x leaves two separate discs. The last argument puts the
// case's name into the test's name in place of a number.
INSTANTIATE_TEST_SUITE_P(
    Meshes, SliceTest,
    testing::Values(SliceCase{"Bunny", [] { return ReadMesh("bunny.ply"); }, {0.3, 1.0, 0.2}},
                    SliceCase{"BunnyAcross", [] { return ReadMesh("bunny.ply"); }, {1.0, 0.0, 0.0}},
                    SliceCase{"TorusAcrossItsAxis", [] { return MakeTorus(4.0f, 1.0f, 64, 24); }, {0.05, 0.02, 1.0}},
                    SliceCase{"TorusAlongItsAxis", [] { return MakeTorus(4.0f, 1.0f, 64, 24); }, {1.0, 0.1, 0.0}}),
    [](const testing::TestParamInfo<SliceCase>& info) { return std::string(info.param.name); });

// The outer loop runs anticlockwise and the hole clockwise, as seen from the normal (0, 0, 1). The
// expected area is 4 * 4 - 2 * 2 = 12.
TEST(LoopFillTest, AnOutlineWithAHoleIsFilledAroundTheHoleOnly)
{
    // A square of side 4 with a square hole of side 2 in its middle.
    const std::vector<OpenMesh::Vec3f> p = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},
                                            {1, 1, 0}, {1, 3, 0}, {3, 3, 0}, {3, 1, 0}};
    std::vector<uint32_t> triangles;
    ASSERT_TRUE(FillPlanarLoops({{0, 1, 2, 3}, {4, 5, 6, 7}}, p, {0, 0, 1}, triangles));
    double area = 0;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        // The points lie in z = 0, so the z part of the cross product is twice the signed area.
        // Its sign also shows that the triangle faces along the given normal.
        const auto n = OpenMesh::cross(p[triangles[t + 1]] - p[triangles[t]], p[triangles[t + 2]] - p[triangles[t]]);
        EXPECT_GT(n[2], 0.0f);
        area += 0.5 * double(n[2]);
    }
    // The area by itself settles that the hole stays open: filling it as well would give 16.
    EXPECT_DOUBLE_EQ(area, 12.0);
    // A loop of two points encloses nothing, and in the next line a zero normal gives no plane to
    // fill in. Both are refused through the return value.
    EXPECT_FALSE(FillPlanarLoops({{0, 1}}, p, {0, 0, 1}, triangles));
    EXPECT_FALSE(FillPlanarLoops({{0, 1, 2, 3}}, p, {0, 0, 0}, triangles));
}

using SliceToolTest = YgsTest::ToolSceneTest;

// Execute is given no selection here, so the cut goes through the whole model.
TEST_F(SliceToolTest, TheCutIsUndoneAndRedoneToTheSameArrays)
{
    load(ReadMesh("bunny.ply"));
    // Taken before the tool runs, since the edit replaces what the model holds and undo is
    // measured against this state.
    const FaceArrays before = arrays();
    SliceTool tool(scene.get());
    tool.setSlicePlane(PlaneAt(Centre(model->snapshot()->mesh), {0, 1, 0}));
    tool.setFillMode(eSliceFillClosed);
    ASSERT_EQ(tool.Execute(nullptr), eOpSuccess);
    EXPECT_FALSE(Mavix::IO::SameFaceArrays(arrays(), before));
    // Closed fill must leave the model without an opening, which also shows that the fill mode set
    // on the tool reached the cut.
    EXPECT_EQ(BoundaryHalfedges(model->snapshot()->mesh), 0u);
    expectUndoneAndRedone(before);
}

// One way of cutting the large ring. The flags are independent of one another, and the suite below
// picks four combinations of them.
struct SliceRecordCase {
    const char* name;
    bool close;
    bool selection; // the faces with y > 0 only
    bool normals;
};

// Joins the scene fixture to gtest's parameter interface. TestWithParam would bring in a second
// testing::Test base, so WithParamInterface is used beside the fixture.
class SliceRecordTest : public YgsTest::ToolSceneTest, public testing::WithParamInterface<SliceRecordCase> {};

// A cut that takes a small part of a large mesh is recorded as what went and
// what came: the history holds a small share of the mesh, and undo and redo
// give back the very arrays.
TEST_P(SliceRecordTest, RecordsOnlyWhatTheCutChangedAndUndoesToTheSameArrays)
{
    const SliceRecordCase& c = GetParam();
    // 800 by 200 vertices make 160,000 vertices and 320,000 faces. The mesh has to be large for
    // the memory bound further down to tell a record of the changes from a copy of the mesh.
    std::shared_ptr<ModelData> ring = MakeTorus(4.0f, 1.0f, 800, 200);
    if (c.normals) {
        // Both kinds are requested because OpenMesh works out the vertex normals from the face
        // normals. The flag on the data is set separately, as requesting the properties does not
        // touch it.
        ring->mesh.request_vertex_normals();
        ring->mesh.request_face_normals();
        ring->mesh.update_normals();
        ring->hasNormals = true;
    }
    load(ring);
    const FaceArrays before = arrays();
    std::vector<uint32_t> faces;
    if (c.selection) {
        // Adding up y over the three corners has the same sign as the y of the face's middle, so
        // no division is needed. The selection's edge then runs through the region the plane takes
        // away.
        for (auto f : current()->mesh.faces()) {
            float y = 0;
            for (auto v : current()->mesh.fv_range(f))
                y += current()->mesh.point(v)[1];
            if (y > 0)
                faces.push_back(uint32_t(f.idx()));
        }
    }
    SliceTool tool(scene.get());
    // The ring reaches out to x = 4 + 1 = 5, so a plane at 4.6 takes a small bulge around (5, 0,
    // 0) and leaves the rest alone.
    tool.setSlicePlane(PlaneAt({4.6, 0, 0}, {1, 0, 0}));
    tool.setFillMode(c.close ? eSliceFillClosed : eSliceFillNone);
    ASSERT_EQ(run(tool, faces), eOpSuccess);
    const std::shared_ptr<ModelData> cut = current();
    EXPECT_LT(cut->mesh.n_faces(), before.faceCount());
    // With a selection the unselected half of the bulge stays, so neither a closed result nor the
    // limit on x below can be asked for.
    if (c.close && !c.selection) {
        EXPECT_EQ(BoundaryHalfedges(cut->mesh), 0u);
    }
    for (auto v : cut->mesh.vertices()) {
        if (!c.selection) {
            EXPECT_LE(cut->mesh.point(v)[0], 4.6f + 1e-4f);
        }
    }
    // A history that kept the full mesh before or after the cut would be far over a tenth of its
    // size.
    EXPECT_LT(scene->undoManager()->memoryUsed(), UndoManager::EstimatedSize(*cut) / 10);
    expectUndoneAndRedone(before);
}

// The two cases with normals check that these too are recorded and restored, once for the whole
// model and once for a selection.
INSTANTIATE_TEST_SUITE_P(Cuts, SliceRecordTest,
                         testing::Values(SliceRecordCase{"closed", true, false, false},
                                         SliceRecordCase{"open", false, false, false},
                                         SliceRecordCase{"closedWithNormals", true, false, true},
                                         SliceRecordCase{"selection", true, true, true}),
                         [](const testing::TestParamInfo<SliceRecordCase>& info) { return info.param.name; });

// A mesh whose kept faces do not lead the edit in their order is no
// replacement: it is refused rather than recorded wrongly.
TEST(FaceReplacementTest, RefusesAnEditThatDoesNotKeepTheFacesInTheirOrder)
{
    // 8 by 6 vertices give 48 vertices and 96 faces. The arrays are changed by hand below, so that
    // each refusal has one known cause.
    const FaceArrays before = Mavix::IO::FaceArraysOf(*MakeTorus(4.0f, 1.0f, 8, 6));
    FaceArrays after = before;
    std::vector<bool> faceRemoved(before.faceCount(), false), vertexRemoved(before.vertexCount(), false);
    // An edit that changes nothing and removes nothing is accepted, which shows that the later
    // refusals come from the changes made and not from the arrays themselves.
    ASSERT_NE(FaceReplacement::between(before, after, faceRemoved, vertexRemoved), nullptr);
    // Corners are stored three to a face, so positions 1 and 2 belong to face 0. Swapping them
    // keeps its vertices but reverses its winding.
    std::swap(after.corners[1], after.corners[2]); // the first face turned over
    EXPECT_EQ(FaceReplacement::between(before, after, faceRemoved, vertexRemoved), nullptr);
    faceRemoved[0] = true; // the first face gone, but still there in the edit
    EXPECT_EQ(FaceReplacement::between(before, before, faceRemoved, vertexRemoved), nullptr);
    // Three flags for 96 faces: a list of the wrong length is refused as well.
    EXPECT_EQ(FaceReplacement::between(before, before, std::vector<bool>(3), vertexRemoved), nullptr);
}

// Takes loose triangles, three points each. Writing the limit as i + 2 < size keeps an empty list
// from wrapping the unsigned size, and leaves out an incomplete triangle at the end.
double Area(const std::vector<OpenMesh::Vec3f>& triangles)
{
    double area = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        area += 0.5 * double(OpenMesh::cross(triangles[i + 1] - triangles[i], triangles[i + 2] - triangles[i]).norm());
    return area;
}

// Lists the corners face by face and leaves the sum to the overload above, so a mesh and a preview
// outline are measured in the same way. This works because each face has exactly three corners.
double Area(const Mesh& mesh)
{
    std::vector<OpenMesh::Vec3f> corners;
    for (auto f : mesh.faces())
        for (auto v : mesh.fv_range(f))
            corners.push_back(mesh.point(v));
    return Area(corners);
}

// Boundary vertices on the plane that lie inside another boundary edge: a
// crack where two faces meet along part of an edge only.
size_t TJunctionsOnThePlane(const Mesh& mesh, const OpenMesh::Vec3d& point, const OpenMesh::Vec3d& unit)
{
    // The edges are gathered from the whole boundary, while the vertices have to lie on the plane.
    // Each vertex is then tried against each edge, so the cost is the product of the two counts.
    std::vector<Mesh::HalfedgeHandle> edges;
    std::vector<Mesh::VertexHandle> onPlane;
    for (auto h : mesh.halfedges()) {
        if (!mesh.is_boundary(h))
            continue;
        edges.push_back(h);
        const auto p = mesh.point(mesh.to_vertex_handle(h));
        // The distance is taken along a normal of length one, so the caller must pass a unit
        // vector for 1e-5 to be a length.
        if (std::abs(OpenMesh::dot(OpenMesh::Vec3d(p[0], p[1], p[2]) - point, unit)) < 1e-5)
            onPlane.push_back(mesh.to_vertex_handle(h));
    }
    size_t count = 0;
    for (auto h : edges) {
        const auto a = mesh.point(mesh.from_vertex_handle(h)), b = mesh.point(mesh.to_vertex_handle(h));
        const float length = (b - a).norm();
        for (auto w : onPlane) {
            // An edge's own ends lie on it by nature and are no crack.
            if (w == mesh.from_vertex_handle(h) || w == mesh.to_vertex_handle(h))
                continue;
            const auto p = mesh.point(w);
            // How far along the edge the vertex falls, from 0 at a to 1 at b. For an edge from
            // (0,0,0) to (2,0,0) and a vertex at (1,0,0) it is 2 / 4 = 0.5. An edge of length zero
            // gives a value that is not a number, which fails the comparisons below and is not
            // counted.
            const float t = OpenMesh::dot(p - a, b - a) / (length * length);
            // Counts a vertex that keeps clear of both ends by a thousandth of the edge and lies
            // within a ten-thousandth of its length from the line. Both limits are relative, so
            // the size of the model does not matter.
            if (t > 1e-3f && t < 1.0f - 1e-3f && (a + t * (b - a) - p).norm() < 1e-4f * length)
                ++count;
        }
    }
    return count;
}

// Only the selected faces (the bunny's left half) are cut: those beyond the
// plane go, the others stay wherever they lie, and the faces either side of
// the selection's edge still meet along the whole of it.
TEST(SliceSelectionTest, CutsOnlyTheSelectedFacesWithoutACrackAtTheSelectionsEdge)
{
    const std::shared_ptr<ModelData> whole = ReadMesh("bunny.ply");
    const OpenMesh::Vec3d centre = Centre(whole->mesh);
    const OpenMesh::Vec3d n(0, 1, 0);
    const std::vector<uint32_t> left = FacesLeftOf(*whole, float(centre[0]));
    // Makes sure that the selection is large enough for the checks below to say something.
    ASSERT_GT(left.size(), 100u);
    const MeshSliceResult cut = SliceMesh(*whole, centre, n, false, &left);
    ASSERT_TRUE(cut.edited) << cut.error;
    EXPECT_GT(cut.cutFaces, 0u);
    // If the cut split a selected face but not its unselected neighbour along their shared edge,
    // the new vertex would sit inside the neighbour's edge and be found here.
    EXPECT_EQ(TJunctionsOnThePlane(cut.edited->mesh, centre, n), 0u);
    size_t beyondRight = 0, beyondLeft = 0;
    for (auto f : cut.edited->mesh.faces()) {
        OpenMesh::Vec3f c(0, 0, 0);
        for (auto v : cut.edited->mesh.fv_range(f))
            c += cut.edited->mesh.point(v) / 3.0f;
        // Sorts the faces that still lie above the plane by which side of the selection their
        // middle is on.
        if (double(c[1]) > centre[1] + 1e-4)
            ++(double(c[0]) < centre[0] ? beyondLeft : beyondRight);
    }
    // The unselected half reaches above the plane too and must still be there.
    EXPECT_GT(beyondRight, 100u);
    // Faces straddling the selection's edge may reach a little way over it.
    const SliceOutline gone = SliceOutlineOf(*whole, centre, n, &left);
    // Splitting a neighbour to match the cut adds faces but no area, so the area that remains is
    // the whole less the part the outline reports as removed.
    EXPECT_NEAR(Area(cut.edited->mesh), Area(whole->mesh) - Area(gone.removed), 1e-3 * Area(whole->mesh));
    const MeshSliceResult all = SliceMesh(*whole, centre, n, false);
    ASSERT_TRUE(all.edited);
    // A cut of the whole model also takes the right half above the plane, so it must end with
    // fewer faces.
    EXPECT_GT(cut.edited->mesh.n_faces(), all.edited->mesh.n_faces());
    (void)beyondLeft;
}

// A selection that holds every face the cut touches cuts as the whole model
// does, closing the cut all round.
TEST(SliceSelectionTest, ASelectionOverAllTheCutTouchesCutsAndClosesAsTheWholeModel)
{
    const std::shared_ptr<ModelData> whole = ReadMesh("bunny.ply");
    const OpenMesh::Vec3d centre = Centre(whole->mesh);
    const OpenMesh::Vec3d n(0, 1, 0);
    // Gathers the faces with at least one corner above the plane, which are the ones a cut either
    // removes or splits. Faces wholly below would not be changed anyway.
    std::vector<uint32_t> reaching;
    for (auto f : whole->mesh.faces()) {
        bool beyond = false;
        for (auto v : whole->mesh.fv_range(f))
            beyond = beyond || double(whole->mesh.point(v)[1]) > centre[1];
        if (beyond)
            reaching.push_back(uint32_t(f.idx()));
    }
    // Were this every face of the model, the comparison below would show nothing about selections.
    ASSERT_LT(reaching.size(), whole->mesh.n_faces());
    const MeshSliceResult selected = SliceMesh(*whole, centre, n, true, &reaching);
    const MeshSliceResult all = SliceMesh(*whole, centre, n, true);
    ASSERT_TRUE(selected.edited) << selected.error;
    ASSERT_TRUE(all.edited) << all.error;
    EXPECT_GT(selected.capFaces, 0u);
    // Compared as arrays and not just by shape, so the order of faces and vertices has to agree
    // too.
    EXPECT_TRUE(
        Mavix::IO::SameFaceArrays(Mavix::IO::FaceArraysOf(*selected.edited), Mavix::IO::FaceArraysOf(*all.edited)));
}

// The outline the preview shows is what the cut takes: the part that goes and
// the kept part add up to the whole, and the cut line is as long as the
// opening the cut leaves.
TEST(SliceOutlineTest, ShowsWhatTheCutRemovesAndWhereItCuts)
{
    const std::shared_ptr<ModelData> whole = ReadMesh("bunny.ply");
    const OpenMesh::Vec3d centre = Centre(whole->mesh);
    const OpenMesh::Vec3d n = OpenMesh::Vec3d(0.3, 1.0, 0.2).normalized();
    const SliceOutline outline = SliceOutlineOf(*whole, centre, n);
    const MeshSliceResult kept = SliceMesh(*whole, centre, n, false);
    ASSERT_TRUE(kept.edited);
    EXPECT_NEAR(Area(outline.removed) + Area(kept.edited->mesh), Area(whole->mesh), 1e-4 * Area(whole->mesh));
    double line = 0, opening = 0;
    // The cut line is a list of separate segments, two points each, hence the step of 2. The
    // segments need not follow one another.
    for (size_t i = 0; i + 1 < outline.cut.size(); i += 2)
        line += double((outline.cut[i + 1] - outline.cut[i]).norm());
    const Mesh& mesh = kept.edited->mesh;
    // The bunny is closed before the cut, so the boundary of the kept part is the opening and
    // nothing else. Each edge of it has one boundary halfedge and is measured once.
    for (auto h : mesh.halfedges())
        if (mesh.is_boundary(h))
            opening += double((mesh.point(mesh.to_vertex_handle(h)) - mesh.point(mesh.from_vertex_handle(h))).norm());
    EXPECT_GT(line, 0.0);
    EXPECT_NEAR(line, opening, 1e-3 * opening);
    // The removed part lies on the side the normal points to, the opposite of what the kept mesh
    // is checked for.
    for (const OpenMesh::Vec3f& p : outline.removed)
        EXPECT_GE(OpenMesh::dot(OpenMesh::Vec3d(p[0], p[1], p[2]) - centre, n), -1e-4);
}

// Follows the preview through its states: plane set but not shown, shown, plane moved while shown,
// and hidden again.
TEST_F(SliceToolTest, ThePreviewShowsThePartThatGoesAndTheCutLineWhileShownOnly)
{
    load(ReadMesh("bunny.ply"));
    SliceTool tool(scene.get());
    const OpenMesh::Vec3d centre = Centre(model->snapshot()->mesh);
    tool.setSlicePlane(PlaneAt(centre, {0, 1, 0}));
    // Setting a plane creates no preview by itself.
    EXPECT_EQ(tool.removedPartNode(), nullptr);
    tool.setShowPreview(true);
    ASSERT_NE(tool.removedPartNode(), nullptr);
    ASSERT_NE(tool.cutLineNode(), nullptr);
    // Looks for the node itself by its address, so another item of the same type in the scene does
    // not count.
    const auto has = [&](SceneItemType type, Hwx::Graphics::ARenderNode* node) {
        for (const auto& item : scene->items(type))
            if (item.get() == node)
                return true;
        return false;
    };
    EXPECT_TRUE(has(eSceneItemDisplayAid, tool.removedPartNode()));
    EXPECT_TRUE(has(eSceneItemManipulator, tool.cutLineNode()));
    // Kept as a number, because moving the plane may change or replace the node it was read from.
    const size_t removed = tool.removedPartNode()->geometry()->positions.size();
    EXPECT_GT(removed, 0u);
    EXPECT_GT(tool.cutLineNode()->geometry()->positions.size(), 0u);
    // The plane moved up: less goes.
    tool.setSlicePlane(PlaneAt(centre + OpenMesh::Vec3d(0, 0.02, 0), {0, 1, 0}));
    // The node is asked for anew after the move, as the earlier pointer need not be the current
    // one. The preview follows the plane without being switched off and on.
    ASSERT_NE(tool.removedPartNode(), nullptr);
    EXPECT_LT(tool.removedPartNode()->geometry()->positions.size(), removed);
    // Holds on to the node so that its address still means this node after the tool has let it go,
    // and the search below compares against something that exists.
    AutoPtr<Hwx::Graphics::ARenderNode> shown = tool.removedPartNode();
    tool.setShowPreview(false);
    EXPECT_EQ(tool.removedPartNode(), nullptr);
    EXPECT_FALSE(has(eSceneItemDisplayAid, shown.get()));
    EXPECT_TRUE(scene->items(eSceneItemManipulator).empty());
}

// The same selection cut as in SliceSelectionTest, here through the tool and with closed fill, so
// that recording and undo are covered too.
TEST_F(SliceToolTest, ACutOfASelectionChangesOnlyItAndIsUndone)
{
    load(ReadMesh("bunny.ply"));
    const FaceArrays before = arrays();
    const OpenMesh::Vec3d centre = Centre(model->snapshot()->mesh);
    SliceTool tool(scene.get());
    tool.setSlicePlane(PlaneAt(centre, {0, 1, 0}));
    tool.setFillMode(eSliceFillClosed);
    ASSERT_EQ(run(tool, FacesLeftOf(*current(), float(centre[0]))), eOpSuccess);
    const std::shared_ptr<ModelData> cut = current();
    EXPECT_LT(cut->mesh.n_faces(), before.faceCount());
    EXPECT_EQ(TJunctionsOnThePlane(cut->mesh, centre, {0, 1, 0}), 0u);
    expectUndoneAndRedone(before);
}

// Sets up a tool that must refuse to run. The function is handed the centre of the mesh, so that
// it can place a plane in relation to it.
struct RefusalCase {
    const char* name;
    std::function<void(SliceTool&, const OpenMesh::Vec3d& centre)> setUp;
};

// Adds the parameter to the scene fixture.
class SliceRefusalTest : public SliceToolTest, public testing::WithParamInterface<RefusalCase> {};

// Execute has to report something other than success; which code it returns is left open. The
// history must stay empty, since a step recorded for a refused cut would make undo appear to do
// nothing.
TEST_P(SliceRefusalTest, IsRefusedAndLeavesTheMeshAndHistoryAlone)
{
    load(ReadMesh("bunny.ply"));
    const FaceArrays before = arrays();
    SliceTool tool(scene.get());
    GetParam().setUp(tool, Centre(model->snapshot()->mesh));
    EXPECT_NE(tool.Execute(nullptr), eOpSuccess);
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    EXPECT_EQ(scene->undoManager()->undoCount(), 0u);
}

// NoPlane leaves the tool as constructed. The others set a plane and spoil one thing about it or
// about the fill.
INSTANTIATE_TEST_SUITE_P(
    Planes, SliceRefusalTest,
    testing::Values(RefusalCase{"NoPlane", [](SliceTool&, const OpenMesh::Vec3d&) {}},
                    RefusalCase{"MissesTheMesh",
                                [](SliceTool& tool, const OpenMesh::Vec3d& centre) {
                                    // The plane lies 1000 above the centre and faces up, so
                                    // nothing is beyond it and there is nothing to cut.
                                    tool.setSlicePlane(PlaneAt(centre + OpenMesh::Vec3d(0, 1e3, 0), {0, 1, 0}));
                                }},
                    RefusalCase{"RemovesEverything",
                                [](SliceTool& tool, const OpenMesh::Vec3d& centre) {
                                    // The same plane facing down: now the whole mesh is beyond it,
                                    // and nothing would be kept.
                                    tool.setSlicePlane(PlaneAt(centre + OpenMesh::Vec3d(0, 1e3, 0), {0, -1, 0}));
                                }},
                    RefusalCase{"NotANumber",
                                [](SliceTool& tool, const OpenMesh::Vec3d& centre) {
                                    SlicePlane plane = PlaneAt(centre, {0, 1, 0});
                                    // Changed after PlaneAt has run, so the distance and the
                                    // normal remain ordinary numbers and the point alone is bad. A
                                    // check of the distance alone would let this plane through.
                                    plane.point.x = std::nanf("");
                                    tool.setSlicePlane(plane);
                                }},
                    RefusalCase{"UnknownFill",
                                [](SliceTool& tool, const OpenMesh::Vec3d& centre) {
                                    tool.setSlicePlane(PlaneAt(centre, {0, 1, 0}));
                                    // The plane goes through the middle of the mesh and would cut
                                    // well, so the fill mode is the one reason left to refuse.
                                    tool.setFillMode(1);
                                }}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// The face indices 0 to n - 1 in ascending order; an empty mesh gives an empty list.
std::vector<uint32_t> AllFaces(const ModelData& data)
{
    std::vector<uint32_t> faces(data.mesh.n_faces());
    for (size_t f = 0; f < faces.size(); ++f)
        faces[f] = uint32_t(f);
    return faces;
}

// A selection on the 10 by 10 grid and the shape of its boundary. The selection is a plain
// function pointer, which AllFaces and a lambda without captures both fit.
struct ExtrudeCase {
    const char* name;
    std::vector<uint32_t> (*faces)(const ModelData&);
    bool fill;
    size_t edges; // boundary edges along the selection
    // Whether those edges form a loop. An open chain has one vertex more than it has edges and
    // gets no lid even when fill is set.
    bool closed;
};

// Runs on the scene fixture, so that the tool, the model and the history are checked together.
class ExtrudeTest : public SliceToolTest, public testing::WithParamInterface<ExtrudeCase> {};

// The grid lies in z = 0 and faces +z: an offset of 5 along it puts a copy of
// the selected boundary 5 above, joined by a strip of two faces an edge.
TEST_P(ExtrudeTest, MovesTheSelectedBoundaryByTheDistanceAlongTheDirection)
{
    load(YgsTest::MakeGrid(10));
    const std::shared_ptr<ModelData> original = model->snapshot();
    const FaceArrays before = arrays();
    const std::vector<uint32_t> faces = GetParam().faces(*original);
    ExtrudeTool tool(scene.get(), nullptr);
    tool.setExtrudeMode(1);
    // Not of unit length on purpose: the copies must still end up 5 above the grid and not 10, so
    // the length of the direction must not scale the offset.
    tool.setDirection({0, 0, 2});
    tool.setOffsetDistance(5.0f);
    tool.setFillExtrusion(GetParam().fill);
    AutoPtr<QvmSelectionSet> set(new QvmSelectionSet({{model.get(), faces}}));
    ASSERT_EQ(tool.Execute(set.get()), eOpSuccess);
    const std::shared_ptr<ModelData> extruded = model->snapshot();
    const Mesh& mesh = extruded->mesh;
    // A loop has as many vertices as edges, 40 for the whole grid. The open chain of 14 edges has
    // 15.
    const size_t copies = GetParam().closed ? GetParam().edges : GetParam().edges + 1;
    ASSERT_EQ(mesh.n_vertices(), original->mesh.n_vertices() + copies);
    // A polygon of 40 corners is filled by 40 - 2 = 38 triangles. The filled grid thus ends with
    // 200 + 80 + 38 = 318 faces.
    const size_t fill = GetParam().fill && GetParam().closed ? copies - 2 : 0;
    EXPECT_EQ(mesh.n_faces(), original->mesh.n_faces() + 2 * GetParam().edges + fill);
    // The old vertices stay; each copy lies 5 above a boundary vertex.
    for (size_t v = 0; v < original->mesh.n_vertices(); ++v)
        EXPECT_EQ(mesh.point(Mesh::VertexHandle(int(v))), original->mesh.point(Mesh::VertexHandle(int(v))));
    // Relies on new vertices being added after the old ones, so the indices from the old count
    // upwards are the copies.
    for (size_t v = original->mesh.n_vertices(); v < mesh.n_vertices(); ++v) {
        const auto p = mesh.point(Mesh::VertexHandle(int(v)));
        EXPECT_FLOAT_EQ(p[2], 5.0f);
        bool above = false;
        for (auto w : original->mesh.vertices()) {
            const auto q = original->mesh.point(w);
            // Compared exactly: the offset runs along z, so x and y must come through without any
            // rounding.
            above = above || (original->mesh.is_boundary(w) && q[0] == p[0] && q[1] == p[1]);
        }
        EXPECT_TRUE(above);
    }
    // The new faces turn like the old, so the closed result is oriented
    // throughout: the grid faces +z into the box the walls make, and so the
    // lid faces -z, into it too.
    for (size_t f = original->mesh.n_faces(); f < mesh.n_faces(); ++f) {
        // New faces also follow the old ones, first the strip and then the lid; the check on the
        // lid's direction below depends on that order.
        const auto h = mesh.halfedge_handle(Mesh::FaceHandle(int(f)));
        const auto a = mesh.point(mesh.from_vertex_handle(h));
        const auto b = mesh.point(mesh.to_vertex_handle(h));
        const auto c = mesh.point(mesh.to_vertex_handle(mesh.next_halfedge_handle(h)));
        const auto n = OpenMesh::cross(b - a, c - a);
        EXPECT_GT(n.norm(), 0.0f);
        if (f >= original->mesh.n_faces() + 2 * GetParam().edges) {
            EXPECT_LT(n[2], 0.0f);
        }
    }
    const size_t boundary = BoundaryHalfedges(mesh);
    // With a lid nothing is open. A loop without one trades its 40 edges for 40 at the top. The
    // open chain gives up 14 edges for 14 at the top and the two upright ends of the strip, so 40
    // becomes 42.
    EXPECT_EQ(boundary, fill > 0 ? 0u : BoundaryHalfedges(original->mesh) + (GetParam().closed ? 0u : 2u));

    UndoManager* undo = scene->undoManager();
    // Undo must bring back the same arrays, while redo is checked here by the face count.
    ASSERT_TRUE(undo->undo());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    ASSERT_TRUE(undo->redo());
    EXPECT_EQ(model->getFaceCount(), mesh.n_faces());
}

// The chain covers the faces left of x = 2: ten edges on the left side and two on each of the
// adjoining sides make 14. It asks for a fill so that the missing lid is tested as well.
INSTANTIATE_TEST_SUITE_P(Selections, ExtrudeTest,
                         testing::Values(ExtrudeCase{"WholeLoop", AllFaces, false, 40, true},
                                         ExtrudeCase{"WholeLoopFilled", AllFaces, true, 40, true},
                                         ExtrudeCase{"LeftPartOpenChain",
                                                     [](const ModelData& d) { return FacesLeftOf(d, 2.0f); }, true, 14,
                                                     false}),
                         [](const testing::TestParamInfo<ExtrudeCase>& info) { return std::string(info.param.name); });

// The grid textured as one chart: each corner at its position over n in the
// texture, in texture 0.
std::shared_ptr<ModelData> TexturedGrid(int n)
{
    std::shared_ptr<ModelData> grid = YgsTest::MakeGrid(n);
    Mesh& mesh = grid->mesh;
    // OpenMesh has no storage for these properties until they are requested, so this must come
    // before the first value is set.
    mesh.request_halfedge_texcoords2D();
    mesh.request_face_texture_index();
    grid->hasUVs = true;
    for (auto h : mesh.halfedges()) {
        // A halfedge carries the coordinates of the corner it points to, hence its end vertex.
        // With n = 10 the corner at (5, 10) gets (0.5, 1).
        const auto p = mesh.point(mesh.to_vertex_handle(h));
        mesh.set_texcoord2D(h, OpenMesh::Vec2f(p[0] / float(n), p[1] / float(n)));
    }
    for (auto f : mesh.faces())
        mesh.set_texture_index(f, 0);
    return grid;
}

// Half the size of the 2D cross product. The sign is dropped, so a triangle mirrored in the
// texture still counts as having an area.
float UvArea(const OpenMesh::Vec2f& a, const OpenMesh::Vec2f& b, const OpenMesh::Vec2f& c)
{
    return 0.5f * std::abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
}

// The parameter says whether the extrusion is filled.
class TexturedExtrudeTest : public SliceToolTest, public testing::WithParamInterface<bool> {};

// The new faces keep the texture: each strip face in the texture of the face
// it extends and inside that face's part of the chart, with an area there;
// the lid in the chart too. The mesh stays sound and the step, kept as what
// was added, undoes to the same arrays.
TEST_P(TexturedExtrudeTest, TheNewFacesAreTexturedFromTheFacesTheyExtend)
{
    constexpr int kSide = 10;
    load(TexturedGrid(kSide));
    const FaceArrays before = arrays();
    ExtrudeTool tool(scene.get(), nullptr);
    tool.setExtrudeMode(1);
    tool.setDirection({0, 0, 1});
    tool.setOffsetDistance(5.0f);
    tool.setFillExtrusion(GetParam());
    ASSERT_EQ(run(tool, AllFaces(*current())), eOpSuccess);
    const std::shared_ptr<ModelData> extruded = current();
    const FaceArrays after = Mavix::IO::FaceArraysOf(*extruded);
    // Coordinates are stored for each corner and textures for each face. The sizes are asserted
    // because the loop below indexes both arrays.
    ASSERT_EQ(after.uvs.size(), 3 * after.faceCount());
    ASSERT_EQ(after.textures.size(), after.faceCount());
    EXPECT_TRUE(extruded->hasUVs);
    EXPECT_EQ(BoundaryHalfedges(extruded->mesh), GetParam() ? 0u : 4u * kSide);
    // The grid has 4 * 10 = 40 boundary edges with two strip faces each, so 80; the lid adds 38
    // more when it is asked for.
    const size_t strips = 2 * 4 * kSide;
    ASSERT_EQ(after.faceCount(), before.faceCount() + strips + (GetParam() ? 4 * kSide - 2 : 0));
    for (size_t f = before.faceCount(); f < after.faceCount(); ++f) {
        EXPECT_EQ(after.textures[f], 0) << "face " << f;
        for (size_t k = 0; k < 3; ++k) {
            const OpenMesh::Vec2f& uv = after.uvs[3 * f + k];
            EXPECT_TRUE(uv[0] >= 0.0f && uv[0] <= 1.0f && uv[1] >= 0.0f && uv[1] <= 1.0f) << "face " << f;
        }
        if (f < before.faceCount() + strips) {
            // Copying the boundary's coordinates to the moved vertices would squeeze the strip
            // into a line of the texture, with no area.
            EXPECT_GT(UvArea(after.uvs[3 * f], after.uvs[3 * f + 1], after.uvs[3 * f + 2]), 1e-4f) << "face " << f;
            // The side along the boundary has the coordinates the grid has there.
            const auto p = after.positions[after.corners[3 * f]];
            // For a first corner at (3, 0) on the grid this expects (0.3, 0), the same formula
            // TexturedGrid uses.
            EXPECT_FLOAT_EQ(after.uvs[3 * f][0], p[0] / float(kSide));
            EXPECT_FLOAT_EQ(after.uvs[3 * f][1], p[1] / float(kSide));
        }
    }
    // Keeping a full copy of the extruded mesh would go well over a quarter of its size.
    EXPECT_LT(scene->undoManager()->memoryUsed(), UndoManager::EstimatedSize(*extruded) / 4);
    expectUndoneAndRedone(before);
}

INSTANTIATE_TEST_SUITE_P(Lids, TexturedExtrudeTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Filled" : "Open");
                         });

// Calls ExtrudeBoundary directly and examines the returned mesh, so the model in the scene is not
// changed. The grid lies in z = 0, and the vertices added after its own must all arrive at z = 3.
// The lid is asked for too, which the empty boundary confirms.
TEST_F(SliceToolTest, FlushExtrusionPutsTheNewBoundaryIntoThePlane)
{
    load(YgsTest::MakeGrid(6));
    const size_t vertices = model->getVertexCount();
    const MeshExtrudeResult result = ExtrudeBoundary(*model->snapshot(), AllFaces(*model->snapshot()),
                                                     {EExtrudeMode::FlushToPlane, {0, 0, -1}, {0, 0, 3}, 0.0, true});
    ASSERT_TRUE(result.edited) << result.error;
    for (size_t v = vertices; v < result.edited->mesh.n_vertices(); ++v)
        EXPECT_FLOAT_EQ(result.edited->mesh.point(Mesh::VertexHandle(int(v)))[2], 3.0f);
    EXPECT_EQ(BoundaryHalfedges(result.edited->mesh), 0u);
}

// One set of inputs the extrusion must refuse. An empty face list stands for running without a
// selection.
struct ExtrudeRefusal {
    const char* name;
    std::vector<uint32_t> faces; // of a 10 x 10 grid
    float distance;
    int32_t mode;
};

class ExtrudeRefusalTest : public SliceToolTest, public testing::WithParamInterface<ExtrudeRefusal> {};

TEST_P(ExtrudeRefusalTest, IsRefusedAndLeavesTheMeshAndHistoryAlone)
{
    load(YgsTest::MakeGrid(10));
    const FaceArrays before = arrays();
    ExtrudeTool tool(scene.get(), nullptr);
    tool.setExtrudeMode(GetParam().mode);
    tool.setOffsetDistance(GetParam().distance);
    AutoPtr<QvmSelectionSet> set;
    // With no faces the pointer stays null and Execute is called without a set, which is a
    // different case from a set that holds nothing.
    if (!GetParam().faces.empty())
        set = new QvmSelectionSet({{model.get(), GetParam().faces}});
    EXPECT_NE(tool.Execute(set.get()), eOpSuccess);
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    EXPECT_EQ(scene->undoManager()->undoCount(), 0u);
}

// Faces 0 and 1 touch the grid's edge, and 5.0 and mode 1 work in the tests above, so each case
// has a single reason to be refused.
INSTANTIATE_TEST_SUITE_P(Cases, ExtrudeRefusalTest,
                         testing::Values(ExtrudeRefusal{"NoSelection", {}, 5.0f, 1},
                                         // Face 2 * (10 * 5 + 5) lies inside the grid: no boundary.
                                         ExtrudeRefusal{"NoBoundary", {110u, 111u}, 5.0f, 1},
                                         ExtrudeRefusal{"ZeroOffset", {0u, 1u}, 0.0f, 1},
                                         ExtrudeRefusal{"NotANumber", {0u, 1u}, std::nanf(""), 1},
                                         ExtrudeRefusal{"UnknownMode", {0u, 1u}, 5.0f, 7}),
                         [](const testing::TestParamInfo<ExtrudeRefusal>& info) {
                             return std::string(info.param.name);
                         });

// A name and a complete dab, so the cases can differ in shape, strength, direction and kind.
struct DabCase {
    const char* name;
    BrushDab dab;
};

class SculptDabTest : public testing::TestWithParam<DabCase> {};

// On a flat grid: every vertex the dab moved lies within its radius, every
// other stays, and the centre moves along the normal by the strength's share.
TEST_P(SculptDabTest, MovesTheVerticesUnderTheBrushOnly)
{
    // Gives the grid gentle bumps of at most 0.3. On a flat grid smoothing would have nothing to
    // level, and no vertex would move.
    std::shared_ptr<ModelData> grid = YgsTest::MakeGrid(40);
    for (auto v : grid->mesh.vertices()) {
        auto p = grid->mesh.point(v);
        p[2] = 0.3f * std::sin(p[0]) * std::cos(p[1]);
        grid->mesh.set_point(v, p);
    }
    const BrushDab& dab = GetParam().dab;
    SculptStroke stroke(*grid);
    // The stroke changes data of its own and leaves the grid alone, which is why the grid can
    // serve as the state before the dab.
    const std::vector<uint32_t> touched = stroke.apply(dab);
    ASSERT_FALSE(touched.empty());
    size_t moved = 0;
    for (auto v : grid->mesh.vertices()) {
        const auto before = grid->mesh.point(v);
        const auto after = stroke.current().mesh.point(v);
        if (before == after)
            continue;
        ++moved;
        EXPECT_LE((before - dab.centre).norm(), dab.radius);
        // The search needs the list of touched vertices in ascending order, so this line relies on
        // that order as well as on the contents.
        EXPECT_TRUE(std::binary_search(touched.begin(), touched.end(), uint32_t(v.idx())));
        if (dab.kind == EBrushKind::Sculpt) {
            // Along the normal only, pulled or pushed.
            EXPECT_FLOAT_EQ(after[0], before[0]);
            EXPECT_FLOAT_EQ(after[1], before[1]);
            EXPECT_EQ(after[2] > before[2], !dab.push);
        }
    }
    EXPECT_GT(moved, 10u);
    // After one dab the stroke's total must equal what that dab reported.
    EXPECT_EQ(stroke.movedCount(), touched.size());
    if (dab.kind == EBrushKind::Sculpt) {
        // The grid has 41 vertices in a row, so this is the one at (20, 20), right under the
        // centre of both Sculpt dabs.
        const Mesh::VertexHandle centre(20 * 41 + 20);
        // A tenth of the radius at full strength: 0.1 * 5 * 1 = 0.5 for the pull, and 0.1 * 4.5 *
        // 0.5 = 0.225 downwards for the push.
        const float expected = 0.1f * dab.radius * dab.strength * (dab.push ? -1.0f : 1.0f);
        // The bumps put the vertex a little off the dab's centre: a rounded
        // tip has faded by a thousandth there.
        EXPECT_NEAR(stroke.current().mesh.point(centre)[2] - grid->mesh.point(centre)[2], expected, 2e-3f);
    }
}

// The Smooth dab is centred between vertices, so the result does not hang on one lying exactly
// under the brush.
INSTANTIATE_TEST_SUITE_P(
    Brushes, SculptDabTest,
    testing::Values(DabCase{"PullRounded", {{20, 20, 0}, {0, 0, 1}, 5.0f, 1.0f, false, EBrushKind::Sculpt, 5, 1}},
                    DabCase{"PushFlat", {{20, 20, 0}, {0, 0, 1}, 4.5f, 0.5f, true, EBrushKind::Sculpt, 0, 1}},
                    DabCase{"Smooth", {{20.3f, 19.6f, 0}, {0, 0, 1}, 6.0f, 1.0f, false, EBrushKind::Smooth, 5, 20}}),
    [](const testing::TestParamInfo<DabCase>& info) { return std::string(info.param.name); });

// First a radius that is not a number, then a good radius with strength zero. Neither may leave a
// trace, so finish returns no data and no change, and a caller has nothing to record.
TEST(SculptStrokeTest, DabsThatAreNotNumbersOrEmptyMoveNothing)
{
    std::shared_ptr<ModelData> grid = YgsTest::MakeGrid(10);
    SculptStroke stroke(*grid);
    BrushDab dab;
    dab.centre = {5, 5, 0};
    dab.radius = std::nanf("");
    EXPECT_TRUE(stroke.apply(dab).empty());
    dab.radius = 2.0f;
    dab.strength = 0.0f;
    EXPECT_TRUE(stroke.apply(dab).empty());
    std::shared_ptr<const UndoChange> change;
    EXPECT_EQ(stroke.finish(change), nullptr);
    EXPECT_EQ(change, nullptr);
}

// A mesh that carries normals is shaded by them: after a dab those around it
// are the surface's new ones, the rest untouched.
TEST(SculptStrokeTest, ADabRefreshesTheStoredNormalsAroundIt)
{
    std::shared_ptr<ModelData> grid = YgsTest::MakeGrid(30);
    grid->mesh.request_vertex_normals();
    // Stored by hand, and right for a flat grid, so a normal that differs later was written by the
    // dab.
    for (auto v : grid->mesh.vertices())
        grid->mesh.set_normal(v, {0, 0, 1});
    grid->hasNormals = true;
    SculptStroke stroke(*grid);
    BrushDab dab;
    dab.centre = {15, 15, 0};
    dab.radius = 6.0f;
    const std::vector<uint32_t> moved = stroke.apply(dab);
    ASSERT_FALSE(moved.empty());
    // Wider than the list of moved vertices, because moving a vertex tilts the faces around it and
    // so changes the normals of neighbours that stayed where they were.
    const std::vector<uint32_t> around = VerticesAround(stroke.current().mesh, moved);
    const Mesh& mesh = stroke.current().mesh;
    size_t tilted = 0;
    for (auto v : mesh.vertices()) {
        const auto stored = mesh.normal(v);
        // Outside that region the normals must be exactly the stored ones, so recalculating the
        // whole mesh with slight rounding would show here.
        if (!std::binary_search(around.begin(), around.end(), uint32_t(v.idx()))) {
            EXPECT_EQ(stored, OpenMesh::Vec3f(0, 0, 1));
            continue;
        }
        const auto expected = AreaWeightedVertexNormal(mesh, v);
        EXPECT_NEAR((stored - expected).norm(), 0.0f, 1e-6f) << "vertex " << v.idx();
        // The check above compares with normals of the same mesh and would also pass if the
        // surface had stayed flat. This counts the normals tilted by more than about 2.6 degrees,
        // to show that there are slopes.
        tilted += stored[2] < 0.999f ? 1 : 0;
    }
    EXPECT_GT(tilted, 10u) << "the dab left the slopes shaded as flat";
}

// A stroke of many dabs kept in the history by the vertices it moved alone;
// undo and redo give back the very arrays.
TEST_F(SliceToolTest, AStrokeIsUndoneAndRedoneToTheSameArraysAndKeepsOnlyTheMovedVertices)
{
    load(ReadMesh("bunny.ply"));
    const FaceArrays before = arrays();
    const std::shared_ptr<ModelData> original = model->snapshot();
    SculptStroke stroke(*original);
    const OpenMesh::Vec3d centre = Centre(original->mesh);
    const auto start = original->mesh.point(Mesh::VertexHandle(0));
    // The greatest distance from vertex 0 to another vertex. Radius and spacing are fractions of
    // it, so the stroke suits the model whatever its units are.
    float size = 0;
    for (auto v : original->mesh.vertices())
        size = std::max(size, (original->mesh.point(v) - start).norm());
    // The ten centres cover 9 * 0.005 = 0.045 of the size, less than one radius of 0.05. The dabs
    // overlap, so many vertices are moved repeatedly but must be recorded once.
    for (int step = 0; step < 10; ++step) {
        BrushDab dab;
        dab.centre = start + OpenMesh::Vec3f(float(step) * 0.005f * size, 0, 0);
        // Points from the middle of the model to the starting vertex, which serves as a rough
        // outward direction there.
        dab.normal = (start - OpenMesh::Vec3f(float(centre[0]), float(centre[1]), float(centre[2]))).normalized();
        dab.radius = 0.05f * size;
        (void)stroke.apply(dab);
    }
    std::shared_ptr<const UndoChange> change;
    // Returns the edited data and hands back the undo step through its argument. Both are needed:
    // one goes into the model, the other into the history.
    std::shared_ptr<ModelData> edited = stroke.finish(change);
    ASSERT_TRUE(edited && change);
    // The cast is to a reference, so a change of another type throws and fails the test instead of
    // giving a null pointer.
    const size_t moved = dynamic_cast<const VertexMoves&>(*change).movedCount();
    EXPECT_GT(moved, 0u);
    EXPECT_LT(moved, original->mesh.n_vertices() / 4);
    EXPECT_GT(moved, 5u);
    // A fixed part and at most 40 bytes a moved vertex: 100 moved vertices may take up to 4256
    // bytes, however large the mesh is.
    EXPECT_LT(change->bytes(), 256 + moved * 40);
    // The stroke has worked apart from the model, so the test puts the result in and records the
    // step itself. Without the record there would be nothing to undo.
    model->replaceData(edited);
    scene->undoManager()->recordChange(model.get(), change);
    const FaceArrays after = arrays();
    EXPECT_FALSE(Mavix::IO::SameFaceArrays(after, before));
    ASSERT_TRUE(scene->undoManager()->undo());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), before));
    ASSERT_TRUE(scene->undoManager()->redo());
    EXPECT_TRUE(Mavix::IO::SameFaceArrays(arrays(), after));
}

} // namespace
