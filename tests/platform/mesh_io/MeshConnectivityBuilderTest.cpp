/*
 * Checks the connectivity builder against two references: a mesh made face by face with add_face,
 * and the builder's own plain build. Small hand-made triangle lists run through each way of
 * building, while large grids cover the building in slices and the cutting and restoring of faces.
 * Meshes are compared handle for handle, so edge numbering and the first halfedge of a face matter
 * as well as the shape. Lists or twin links that contradict themselves must be refused.
 */
#include "package/MeshConnectivityBuilder.h"

#include <Mavix/IO/FaceArrays.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

using Mavix::IO::QvmTriMesh;
using Mavix::IO::Package::MeshConnectivityBuilder;

namespace {

// One case: three vertex indices per face in corners, and whether the list can form a mesh.
// Refused lists still have valid indices and no repeated corner inside a face, so only their edges
// are at fault.
struct TriangleList {
    const char* name;
    uint32_t vertices;
    std::vector<uint32_t> corners;
    bool accepted;
};

// GoogleTest finds this overload by the argument's type and prints the name in failure messages
// instead of the raw bytes.
void PrintTo(const TriangleList& list, std::ostream* os)
{
    *os << list.name;
}

std::vector<unsigned char> Bytes(const std::vector<uint32_t>& corners)
{
    // The builder takes faces as raw bytes, so the indices are copied as they lie in memory, four
    // bytes each in the machine's byte order.
    std::vector<unsigned char> bytes(corners.size() * sizeof(uint32_t));
    std::memcpy(bytes.data(), corners.data(), bytes.size());
    return bytes;
}

// An open fan of `faces` triangles about vertex 0; with `repeat` one more
// face uses the directed edge 0 -> 5 a second time.
TriangleList LongFan(const char* name, uint32_t faces, bool repeat)
{
    // A fan of 40 faces needs the centre and 41 rim vertices, 42 in all. The repeated face brings
    // a vertex of its own, number 42, and so makes it 43.
    TriangleList list{name, repeat ? faces + 3 : faces + 2, {}, !repeat};
    for (uint32_t i = 1; i <= faces; ++i)
        list.corners.insert(list.corners.end(), {0, i, i + 1});
    // The fan's fifth face is {0, 5, 6}, which already runs from 0 to 5. The new vertex keeps the
    // extra face from being a copy of another one, so the edge alone is the fault.
    if (repeat)
        list.corners.insert(list.corners.end(), {0, 5, faces + 2});
    return list;
}

class ConnectivityBuild : public ::testing::TestWithParam<TriangleList> {};

// Accepted lists get exactly the mesh add_face makes, handle for handle; a
// directed edge used twice is refused whether or not its twin exists.
TEST_P(ConnectivityBuild, MatchesAddFaceOrRefusesARepeatedEdge)
{
    const TriangleList& list = GetParam();
    const uint64_t faces = list.corners.size() / 3;
    const std::vector<unsigned char> bytes = Bytes(list.corners);
    QvmTriMesh built;
    // Vertices and faces are sized beforehand but the edge count is zero: the builder has to make
    // the edges itself, and their number is compared below.
    built.resize(list.vertices, 0, faces);
    // True for the refused lists as well: this check looks at each face by itself and does not see
    // an edge used by two faces.
    ASSERT_TRUE(MeshConnectivityBuilder::facesAreValid(bytes.data(), faces, list.vertices));
    EXPECT_EQ(MeshConnectivityBuilder::build(built, bytes.data(), faces, list.vertices), list.accepted);
    // The check without a mesh must answer as build does.
    EXPECT_EQ(MeshConnectivityBuilder::formsMesh(bytes.data(), faces, list.vertices), list.accepted);
    if (!list.accepted)
        return;

    // The reference mesh. Connectivity does not depend on the points, so any position will do, but
    // the vertices have to be added first so that their handles equal the indices in the list.
    QvmTriMesh added;
    for (uint32_t v = 0; v < list.vertices; ++v)
        added.add_vertex(QvmTriMesh::Point(float(v), 0, 0));
    for (uint64_t f = 0; f < faces; ++f)
        ASSERT_TRUE(added
                        .add_face(QvmTriMesh::VertexHandle(int(list.corners[3 * f])),
                                  QvmTriMesh::VertexHandle(int(list.corners[3 * f + 1])),
                                  QvmTriMesh::VertexHandle(int(list.corners[3 * f + 2])))
                        .is_valid());
    // This has to stop the test on a mismatch, because the loops below use handles of one mesh to
    // index the other.
    ASSERT_EQ(built.n_edges(), added.n_edges());
    for (auto h : added.halfedges()) {
        const QvmTriMesh::HalfedgeHandle b(h.idx());
        EXPECT_EQ(built.to_vertex_handle(b), added.to_vertex_handle(h)) << h.idx();
        // Boundary halfedges are compared too; they have an invalid face handle, which must be
        // invalid in both meshes.
        EXPECT_EQ(built.face_handle(b), added.face_handle(h)) << h.idx();
        EXPECT_EQ(built.next_halfedge_handle(b), added.next_halfedge_handle(h)) << h.idx();
        EXPECT_EQ(built.prev_halfedge_handle(b), added.prev_halfedge_handle(h)) << h.idx();
    }
    // An interior vertex may start from any of its halfedges; a boundary one
    // starts from its boundary halfedge, as OpenMesh's navigation expects.
    for (auto v : added.vertices()) {
        // Holds for interior and boundary vertices alike, whichever outgoing halfedge was chosen.
        // It needs a halfedge at each vertex, so a case must not list a vertex that no face uses.
        EXPECT_EQ(built.from_vertex_handle(built.halfedge_handle(v)), v) << v.idx();
        if (added.is_boundary(v)) {
            EXPECT_EQ(built.halfedge_handle(v), added.halfedge_handle(v)) << v.idx();
        }
    }
    for (auto f : added.faces())
        EXPECT_EQ(built.halfedge_handle(f), added.halfedge_handle(f)) << f.idx();
}

// The halfedges, faces and vertices of two meshes, handle for handle.
void ExpectSameConnectivity(const QvmTriMesh& expected, const QvmTriMesh& actual)
{
    // The counts come first and stop the function, since the loops read one mesh with the other's
    // handles. Unlike the comparison with add_face, this one also demands the same halfedge at
    // interior vertices.
    ASSERT_EQ(actual.n_edges(), expected.n_edges());
    ASSERT_EQ(actual.n_faces(), expected.n_faces());
    for (auto h : expected.halfedges()) {
        EXPECT_EQ(actual.to_vertex_handle(h), expected.to_vertex_handle(h)) << h.idx();
        EXPECT_EQ(actual.face_handle(h), expected.face_handle(h)) << h.idx();
        EXPECT_EQ(actual.next_halfedge_handle(h), expected.next_halfedge_handle(h)) << h.idx();
        EXPECT_EQ(actual.prev_halfedge_handle(h), expected.prev_halfedge_handle(h)) << h.idx();
    }
    for (auto v : expected.vertices())
        EXPECT_EQ(actual.halfedge_handle(v), expected.halfedge_handle(v)) << v.idx();
    for (auto f : expected.faces()) {
        EXPECT_EQ(actual.halfedge_handle(f), expected.halfedge_handle(f)) << f.idx();
        // The mesh's own arrays serve as working space during the build, so a status bit left over
        // would show here, for instance as a face marked deleted.
        EXPECT_EQ(actual.status(f).bits(), 0u) << f.idx();
    }
    for (auto e : actual.edges())
        EXPECT_EQ(actual.status(e).bits(), 0u) << e.idx();
}

// The corner list may go while the mesh is built in its own arrays: the same
// mesh as build, statuses left clear, the corners read back from the faces;
// a refused list comes back as it was given.
TEST_P(ConnectivityBuild, ReleasingTheCornersBuildsTheSameMeshOrHandsThemBack)
{
    const TriangleList& list = GetParam();
    const uint64_t faces = list.corners.size() / 3;
    const std::vector<unsigned char> bytes = Bytes(list.corners);
    QvmTriMesh expected;
    expected.resize(list.vertices, 0, faces);
    QvmTriMesh released;
    released.resize(list.vertices, 0, faces);
    // A copy, because the call empties the list it is given, while the original is still needed
    // for the comparisons.
    std::vector<uint32_t> corners = list.corners;
    ASSERT_EQ(MeshConnectivityBuilder::buildReleasingCorners(released, corners, list.vertices), list.accepted);
    if (!list.accepted) {
        // Refusal may be discovered after work on the corners has begun, so the content is
        // compared and not just the size.
        EXPECT_EQ(corners, list.corners);
        return;
    }
    EXPECT_TRUE(corners.empty());
    ASSERT_TRUE(MeshConnectivityBuilder::build(expected, bytes.data(), faces, list.vertices));
    ExpectSameConnectivity(expected, released);
    // Equal corner for corner, not merely as the same triangles: a face {0, 1, 2} that came back
    // as {1, 2, 0} would fail.
    EXPECT_EQ(MeshConnectivityBuilder::faceCorners(released), list.corners);
}

// A grid with a boundary, large enough to be built in several slices.
TEST(ConnectivityBuildInSlices, ReleasingTheCornersMatchesBuildOnALargeOpenGrid)
{
    // 240 vertices a side give 57,600 vertices and 239 * 239 * 2 = 114,242 faces.
    constexpr uint32_t kSide = 240;
    std::vector<uint32_t> corners;
    for (uint32_t y = 0; y + 1 < kSide; ++y)
        for (uint32_t x = 0; x + 1 < kSide; ++x) {
            const uint32_t v = y * kSide + x;
            // Two triangles per cell on a shared diagonal: the first cell gives {0, 1, 241} and
            // {0, 241, 240}.
            corners.insert(corners.end(), {v, v + 1, v + kSide + 1, v, v + kSide + 1, v + kSide});
        }
    const uint64_t faces = corners.size() / 3;
    const std::vector<unsigned char> bytes = Bytes(corners);
    QvmTriMesh expected;
    expected.resize(kSide * kSide, 0, faces);
    ASSERT_TRUE(MeshConnectivityBuilder::build(expected, bytes.data(), faces, kSide * kSide));
    QvmTriMesh released;
    released.resize(kSide * kSide, 0, faces);
    std::vector<uint32_t> given = corners;
    ASSERT_TRUE(MeshConnectivityBuilder::buildReleasingCorners(released, given, kSide * kSide));
    ExpectSameConnectivity(expected, released);
    // The corners given were released, so the untouched original is what the faces are compared
    // with.
    EXPECT_EQ(MeshConnectivityBuilder::faceCorners(released), corners);
}

// Twins read from a built mesh give that mesh again, handle for handle.
TEST_P(ConnectivityBuild, KnownTwinsBuildTheSameMeshAsTheSearch)
{
    // Refused lists have no mesh to read twins from, so they end here without a check.
    const TriangleList& list = GetParam();
    if (!list.accepted)
        return;
    const uint64_t faces = list.corners.size() / 3;
    const std::vector<unsigned char> bytes = Bytes(list.corners);
    QvmTriMesh expected;
    expected.resize(list.vertices, 0, faces);
    ASSERT_TRUE(MeshConnectivityBuilder::build(expected, bytes.data(), faces, list.vertices));
    // Corner c stands for the edge from it to the next corner of its face, and its twin is the
    // corner whose edge runs the other way. In {0, 1, 2, 0, 2, 3}, corner 2 is the edge 2 -> 0 and
    // corner 3 is 0 -> 2, so each names the other.
    std::vector<uint32_t> twins = MeshConnectivityBuilder::cornerTwins(expected);
    QvmTriMesh rebuilt;
    rebuilt.resize(list.vertices, 0, faces);
    ASSERT_TRUE(MeshConnectivityBuilder::buildWithTwins(rebuilt, list.corners, twins, list.vertices));
    ExpectSameConnectivity(expected, rebuilt);
}

// A grid with holes cut into it, so that kept faces lose neighbours and some
// vertices end up between two holes: the kept faces with their renumbered
// twins make the mesh a search over the kept faces makes.
TEST(ConnectivityBuildInSlices, KeptFacesWithRenumberedTwinsMatchBuildOfTheKeptFaces)
{
    constexpr uint32_t kSide = 240;
    std::vector<uint32_t> corners;
    for (uint32_t y = 0; y + 1 < kSide; ++y)
        for (uint32_t x = 0; x + 1 < kSide; ++x) {
            const uint32_t v = y * kSide + x;
            corners.insert(corners.end(), {v, v + 1, v + kSide + 1, v, v + kSide + 1, v + kSide});
        }
    const uint64_t faces = corners.size() / 3;
    const std::vector<unsigned char> bytes = Bytes(corners);
    QvmTriMesh whole;
    whole.resize(kSide * kSide, 0, faces);
    ASSERT_TRUE(MeshConnectivityBuilder::build(whole, bytes.data(), faces, kSide * kSide));
    const std::vector<uint32_t> twins = MeshConnectivityBuilder::cornerTwins(whole);

    // Maps an old face number to its new one. Faces that are cut keep the marker, which is no
    // valid face number here.
    std::vector<uint32_t> newFace(faces, MeshConnectivityBuilder::kNoTwin);
    std::vector<uint32_t> keptCorners;
    for (uint64_t f = 0; f < faces; ++f) {
        // The two patterns overlap irregularly, so the holes differ in shape. Faces 0, 3, 10 and
        // 11 are the first to go.
        if (f % 7 == 3 || f % 11 == 0)
            continue;
        // Taken before the corners are appended, so it is the number of faces kept so far: old
        // faces 1, 2, 4 and 5 become 0, 1, 2 and 3.
        newFace[f] = uint32_t(keptCorners.size() / 3);
        keptCorners.insert(keptCorners.end(), corners.begin() + long(3 * f), corners.begin() + long(3 * f + 3));
    }
    std::vector<uint32_t> keptTwins;
    for (uint64_t f = 0; f < faces; ++f) {
        if (newFace[f] == MeshConnectivityBuilder::kNoTwin)
            continue;
        // Visits the kept faces in the order used for keptCorners, so both arrays line up corner
        // by corner.
        for (uint64_t k = 0; k < 3; ++k) {
            const uint32_t twin = twins[3 * f + k];
            const bool across =
                twin != MeshConnectivityBuilder::kNoTwin && newFace[twin / 3] != MeshConnectivityBuilder::kNoTwin;
            // The face number changes and the place inside the face stays. Corner 14 of old face 4
            // has twin 15, the first corner of face 5; that face is now 3, so the twin becomes 3 *
            // 3 + 0 = 9. Corner 3 of face 1 had its twin in face 0, which is cut, so it gets none.
            keptTwins.push_back(across ? 3 * newFace[twin / 3] + twin % 3 : MeshConnectivityBuilder::kNoTwin);
        }
    }
    const uint64_t keptFaces = keptCorners.size() / 3;
    const std::vector<unsigned char> keptBytes = Bytes(keptCorners);
    QvmTriMesh expected;
    // All the vertices of the whole grid stay, including any that lost faces, so the vertex
    // numbers in the corners need no change.
    expected.resize(kSide * kSide, 0, keptFaces);
    ASSERT_TRUE(MeshConnectivityBuilder::build(expected, keptBytes.data(), keptFaces, kSide * kSide));
    QvmTriMesh kept;
    kept.resize(kSide * kSide, 0, keptFaces);
    ASSERT_TRUE(MeshConnectivityBuilder::buildWithTwins(kept, keptCorners, keptTwins, kSide * kSide));
    ExpectSameConnectivity(expected, kept);
    EXPECT_EQ(MeshConnectivityBuilder::faceCorners(kept), keptCorners);

    // Putting the cut faces back pairs every corner as in the whole grid.
    std::vector<uint32_t> keptFace;
    // The reverse of newFace: the old number of each kept face, in ascending order. It tells the
    // call below which faces of the full list the kept mesh's twins belong to.
    for (uint64_t f = 0; f < faces; ++f)
        if (newFace[f] != MeshConnectivityBuilder::kNoTwin)
            keptFace.push_back(uint32_t(f));
    const std::vector<uint32_t> keptMeshTwins = MeshConnectivityBuilder::cornerTwins(kept);
    // The full corner list supplies the cut faces, whose twins are known neither to the kept mesh
    // nor to its list.
    EXPECT_EQ(Mavix::IO::CornerTwinsWithFacesAdded(corners, kSide * kSide, keptMeshTwins, keptFace), twins);
    // One past the last face, 114,242 where 114,241 is the highest. An empty result reports the
    // refusal. This overwrites the map, so it has to come after the check above.
    keptFace.back() = uint32_t(faces);
    EXPECT_TRUE(Mavix::IO::CornerTwinsWithFacesAdded(corners, kSide * kSide, keptMeshTwins, keptFace).empty());
}

// Corners and twins handed to the builder together, where at least one of the two is wrong.
struct TwinCase {
    const char* name;
    std::vector<uint32_t> corners;
    std::vector<uint32_t> twins;
};

void PrintTo(const TwinCase& twinCase, std::ostream* os)
{
    *os << twinCase.name;
}

class ConnectivityBuildWithTwins : public ::testing::TestWithParam<TwinCase> {};

// Two triangles {0, 1, 2} and {0, 2, 3} on the edge 0-2, whose right twins
// are {none, none, 3, 2, none, none}: faulty twins or corners are refused.
TEST_P(ConnectivityBuildWithTwins, TwinsThatDoNotMatchTheCornersAreRefused)
{
    constexpr uint32_t kNo = MeshConnectivityBuilder::kNoTwin;
    const TwinCase& twinCase = GetParam();
    std::vector<uint32_t> twins = twinCase.twins;
    // The marker has to become the real constant before the call. 99 cannot be mistaken for a link
    // in these lists, which have six corners.
    for (uint32_t& twin : twins)
        twin = twin == 99 ? kNo : twin;
    QvmTriMesh mesh;
    // Two faces on vertices 0 to 3, so the index 9 in one of the cases lies outside the mesh.
    mesh.resize(4, 0, twinCase.corners.size() / 3);
    // Each case needs a check of its own. In AcrossTheWrongEdge corners 1 and 4 name each other,
    // so the links agree, but their edges are 1 -> 2 and 2 -> 3. In InTheSameFace the links agree
    // too, but both corners belong to face 0. In OneSided corner 2 names 3, which names nothing
    // back.
    EXPECT_FALSE(MeshConnectivityBuilder::buildWithTwins(mesh, twinCase.corners, twins, 4));
}

// 99 stands for no twin.
INSTANTIATE_TEST_SUITE_P(Faults, ConnectivityBuildWithTwins,
                         ::testing::Values(TwinCase{"OneSided", {0, 1, 2, 0, 2, 3}, {99, 99, 3, 99, 99, 99}},
                                           TwinCase{"AcrossTheWrongEdge", {0, 1, 2, 0, 2, 3}, {99, 4, 99, 99, 1, 99}},
                                           TwinCase{"InTheSameFace", {0, 1, 2, 0, 2, 3}, {1, 0, 99, 99, 99, 99}},
                                           TwinCase{"BeyondTheCorners", {0, 1, 2, 0, 2, 3}, {99, 99, 7, 99, 99, 99}},
                                           TwinCase{"TooFewTwins", {0, 1, 2, 0, 2, 3}, {99, 99, 5}},
                                           TwinCase{"CornerOutOfRange", {0, 1, 9, 0, 2, 3}, {99, 99, 99, 99, 99, 99}},
                                           TwinCase{"CornerTwice", {0, 1, 1, 0, 2, 3}, {99, 99, 99, 99, 99, 99}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The refused lists differ in where the repeat lies. RepeatedEdgeWithTwin has 0 -> 1 twice and 1
// -> 0 once, so a match exists for one of them; TwinUsedTwice has two faces claiming 1 -> 0.
// SameTriangleTwice starts its copy at another corner, so comparing faces index by index would not
// find it.
INSTANTIATE_TEST_SUITE_P(
    Lists, ConnectivityBuild,
    ::testing::Values(TriangleList{"OneTriangle", 3, {0, 1, 2}, true},
                      TriangleList{"TwoSharingAnEdge", 4, {0, 1, 2, 0, 2, 3}, true},
                      TriangleList{"ClosedTetrahedron", 4, {0, 2, 1, 0, 1, 3, 1, 2, 3, 0, 3, 2}, true},
                      TriangleList{"FanAroundAVertex", 6, {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 1}, true},
                      TriangleList{"RepeatedEdgeWithoutTwin", 4, {0, 1, 2, 0, 1, 3}, false},
                      TriangleList{"RepeatedEdgeWithTwin", 5, {0, 1, 2, 0, 1, 3, 1, 0, 4}, false},
                      TriangleList{"TwinUsedTwice", 5, {0, 1, 2, 1, 0, 3, 1, 0, 4}, false},
                      TriangleList{"SameTriangleTwice", 3, {0, 1, 2, 1, 2, 0}, false}, LongFan("LongFan", 40, false),
                      LongFan("LongFanWithARepeatedEdge", 40, true)),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
