// The one-pass assembly and the parallel PLY and STL readers against the
// triangle-at-a-time path: the same vertices, faces, corners and attributes,
// bit for bit, on the fixtures and on meshes made to need repairs.
#include "ReferenceReaders.h"
#include "formats/PlyReader.h"
#include "formats/StlReader.h"
#include "formats/TriangleSoupAssembler.h"
#include "package/MeshConnectivityBuilder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

namespace Mavix::IO::FormatsTest {
namespace {

using Formats::AssemblyRepairs;
using Formats::TriangleSoup;
using Formats::TriangleSoupAssembler;

// eAll is 1 + 2 + 4 + 8 = 15 and leaves out eCornerUVs, which has to be added by name. The cases
// that pass eAll | eCornerUVs therefore give the soup both kinds of UVs at once.
enum ESoupAttribute {
    eNormals = 1,
    eColors = 2,
    eVertexUVs = 4,
    eFaceData = 8,   // texture indices and face normals
    eCornerUVs = 16, // used when there are no vertex UVs
    eAll = 15
};

// Comparing bytes is stricter than comparing floats with ==: 0.0f and -0.0f count as different,
// and a NaN equals another NaN with the same bits.
bool sameBits(const void* a, const void* b, size_t bytes)
{
    return std::memcmp(a, b, bytes) == 0;
}

// Meant for types without padding, such as the vectors of floats or bytes used here, since padding
// bytes would be compared too.
template<class T>
bool sameValue(const T& a, const T& b)
{
    return sameBits(&a, &b, sizeof(T));
}

// Empty when the meshes agree element by element and carry the same
// attribute storage, else the first difference.
std::string meshDifference(const ModelData& expected, const ModelData& actual)
{
    // The checks run from the cheap and global to the single element, so the message names the
    // broadest difference. The element loops further down use handles of the expected mesh to
    // index the actual one, which is only valid once the counts are known to be equal.
    const QvmTriMesh& e = expected.mesh;
    const QvmTriMesh& a = actual.mesh;
    if (expected.hasNormals != actual.hasNormals || expected.hasColors != actual.hasColors
        || expected.hasUVs != actual.hasUVs)
        return "attribute flags differ";
    // What the expected mesh stores decides which attributes are read below. Reading a property
    // that was not requested is invalid in OpenMesh, so the actual mesh must have the same storage
    // before any value is fetched.
    const bool normals = e.has_vertex_normals(), colors = e.has_vertex_colors();
    const bool uvs = e.has_halfedge_texcoords2D(), textures = e.has_face_texture_index();
    if (normals != a.has_vertex_normals() || colors != a.has_vertex_colors() || uvs != a.has_halfedge_texcoords2D()
        || textures != a.has_face_texture_index() || a.has_face_normals())
        return "attribute storage differs";
    if (e.n_vertices() != a.n_vertices())
        return "vertex count " + std::to_string(a.n_vertices()) + ", expected " + std::to_string(e.n_vertices());
    if (e.n_faces() != a.n_faces())
        return "face count " + std::to_string(a.n_faces()) + ", expected " + std::to_string(e.n_faces());
    if (e.n_edges() != a.n_edges())
        return "edge count " + std::to_string(a.n_edges()) + ", expected " + std::to_string(e.n_edges());
    for (const OpenMesh::VertexHandle v : e.vertices()) {
        if (!sameValue(e.point(v), a.point(v)) || (normals && !sameValue(e.normal(v), a.normal(v)))
            || (colors && !sameValue(e.color(v), a.color(v))))
            return "vertex " + std::to_string(v.idx()) + " differs";
        // Equal points do not show that the faces around the vertex were joined alike. The border
        // test catches a vertex whose fan is closed in one mesh and open in the other.
        if (e.is_boundary(v) != a.is_boundary(v))
            return "vertex " + std::to_string(v.idx()) + " differs in being on a border";
    }
    for (const OpenMesh::FaceHandle f : e.faces()) {
        // Both walks begin at the halfedge the face itself stores, so a face with the same corners
        // in the same winding still differs when it starts at another corner.
        OpenMesh::HalfedgeHandle he = e.halfedge_handle(f), ha = a.halfedge_handle(f);
        for (int k = 0; k < 3; ++k) {
            if (e.to_vertex_handle(he) != a.to_vertex_handle(ha))
                return "face " + std::to_string(f.idx()) + " corner " + std::to_string(k) + " differs";
            // The opposite halfedge is a boundary one when no face lies across the edge, so this
            // compares whether each side of the triangle has a neighbour, not which face that is.
            if (e.is_boundary(e.opposite_halfedge_handle(he)) != a.is_boundary(a.opposite_halfedge_handle(ha)))
                return "face " + std::to_string(f.idx()) + " neighbour " + std::to_string(k) + " differs";
            // UVs are stored on halfedges, so two faces may hold different coordinates at the same
            // vertex. They are compared corner by corner inside the face walk.
            if (uvs && !sameValue(e.texcoord2D(he), a.texcoord2D(ha)))
                return "face " + std::to_string(f.idx()) + " UV " + std::to_string(k) + " differs";
            he = e.next_halfedge_handle(he);
            ha = a.next_halfedge_handle(ha);
        }
        if (textures && e.texture_index(f) != a.texture_index(f))
            return "face " + std::to_string(f.idx()) + " texture differs";
    }
    return {};
}

// A closed latitude-longitude sphere, outward faces, a little noise.
struct Soup {
    std::vector<OpenMesh::Vec3f> positions;
    std::vector<uint32_t> triangles;
};

// Vertex 0 is the north pole, then come rings - 1 rings of segments vertices, then the south pole.
// That makes 2 + (rings - 1) * segments vertices and 2 * segments * (rings - 1) faces when closed:
// sphere(12, 16) has 178 vertices and 352 faces. With open set the last segments faces are left
// out, but the south pole stays in the list as a vertex no face uses.
Soup sphere(int rings, int segments, bool open = false)
{
    Soup s;
    // The fixed seed makes each call with the same arguments return the same soup within a build,
    // so a failing case can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    s.positions.emplace_back(0.0f, 0.0f, 1.0f);
    for (int r = 1; r < rings; ++r) {
        const double theta = M_PI * r / rings;
        for (int k = 0; k < segments; ++k) {
            const double phi = 2 * M_PI * k / segments;
            const float radius = 1.0f + noise(random);
            // The noise scales x and y only, while z stays cos(theta), so every ring remains flat
            // and at its own height between the poles.
            s.positions.emplace_back(float(radius * std::sin(theta) * std::cos(phi)),
                                     float(radius * std::sin(theta) * std::sin(phi)), float(std::cos(theta)));
        }
    }
    s.positions.emplace_back(0.0f, 0.0f, -1.0f);
    // Rings count from 1, as index 0 is the pole. The modulo closes the ring: with 16 segments
    // ring(2, 16) is 1 + 16 + 0 = 17, the same vertex as ring(2, 0), so no seam is left open.
    const auto ring = [&](int r, int k) { return uint32_t(1 + (r - 1) * segments + (k % segments)); };
    const uint32_t south = uint32_t(s.positions.size() - 1);
    for (int k = 0; k < segments; ++k)
        s.triangles.insert(s.triangles.end(), {0, ring(1, k), ring(1, k + 1)});
    for (int r = 1; r + 1 < rings; ++r)
        for (int k = 0; k < segments; ++k) {
            // Each cell between two rings is split along the diagonal from ring(r, k) to ring(r +
            // 1, k + 1). Both halves start at ring(r, k), and the second begins with that
            // diagonal; polygonsOf relies on this pattern to join them again.
            s.triangles.insert(s.triangles.end(), {ring(r, k), ring(r + 1, k), ring(r + 1, k + 1)});
            s.triangles.insert(s.triangles.end(), {ring(r, k), ring(r + 1, k + 1), ring(r, k + 1)});
        }
    if (!open)
        for (int k = 0; k < segments; ++k)
            s.triangles.insert(s.triangles.end(), {ring(rings - 1, k), south, ring(rings - 1, k + 1)});
    return s;
}

// Faces in a random order, each starting at a random corner.
Soup shuffled(Soup s, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::array<uint32_t, 3>> faces;
    for (size_t f = 0; f < s.triangles.size() / 3; ++f) {
        std::array<uint32_t, 3> t{s.triangles[3 * f], s.triangles[3 * f + 1], s.triangles[3 * f + 2]};
        // Rotating keeps the winding, so the face still points outward; only its first corner
        // changes. Swapping two corners instead would flip it and create conflicts in soups that
        // are meant to be clean.
        std::rotate(t.begin(), t.begin() + random() % 3, t.end());
        faces.push_back(t);
    }
    std::shuffle(faces.begin(), faces.end(), random);
    s.triangles.clear();
    for (const auto& t : faces)
        s.triangles.insert(s.triangles.end(), t.begin(), t.end());
    return s;
}

// Two tetrahedra touching at a vertex, a bow tie, a third face on an edge, a
// flipped neighbour, a repeated corner and a vertex no face uses: every
// repair the builder makes.
Soup needsRepairs()
{
    // Sixteen vertices are made and the triangles use 0 to 14, so vertex 15 is the unused one. The
    // positions are all different, because x and y alone give each index its own grid place, so an
    // STL reader cannot weld two of them by accident.
    Soup s;
    for (int i = 0; i < 16; ++i)
        s.positions.emplace_back(float(i % 4), float(i / 4), float((i * 7) % 5));
    // The face 7, 8, 9 runs along the edge from 8 to 9. The face 9, 8, 13 runs along it the other
    // way and fits as its neighbour, while 8, 9, 12 and 8, 9, 14 use the same direction again and
    // cannot share that halfedge. splitsOnly cuts the last row off by length, so the two faces
    // with repeated corners must stay last.
    s.triangles = {0,  1,  2,  0,  2,  3,  0, 3, 1,  1, 3, 2, // closed tetrahedron at 0
                   0,  5,  4,  0,  6,  5,  0, 4, 6,  4, 5, 6, // a second one sharing vertex 0
                   7,  8,  9,  7,  10, 11,                    // bow tie at 7
                   8,  9,  12, 9,  8,  13, 8, 9, 14,          // a flipped neighbour and a third face on 8-9
                   12, 12, 13, 14, 13, 14};                   // repeated corners
    return s;
}

// Fills only the arrays whose bit is set and leaves the others empty. The values depend on the
// vertex, corner or face number, so data that ends up on the wrong element shows as a difference;
// the normals need not have unit length for that.
TriangleSoup soupOf(const Soup& s, int attributes)
{
    TriangleSoup soup;
    soup.positions = s.positions;
    soup.triangles = s.triangles;
    const size_t vertices = s.positions.size(), faces = s.triangles.size() / 3;
    for (size_t v = 0; v < vertices && (attributes & eNormals); ++v)
        soup.normals.emplace_back(0.0f, 1.0f, float(v));
    // The red byte wraps after 255, so in soups with more than 256 vertices it repeats every 256.
    for (size_t v = 0; v < vertices && (attributes & eColors); ++v)
        soup.colors.emplace_back(uint8_t(v), 2, 3, 4);
    for (size_t v = 0; v < vertices && (attributes & eVertexUVs); ++v)
        soup.vertexUVs.emplace_back(float(v) / 8, 0.5f);
    // There is one entry for each corner, three per face in the order of the triangle list, so
    // faces and corner UVs must be counted from the same list.
    for (size_t c = 0; c < 3 * faces && (attributes & eCornerUVs); ++c)
        soup.cornerUVs.emplace_back(float(c), 1.0f);
    for (size_t f = 0; f < faces && (attributes & eFaceData); ++f) {
        // The indices cycle through -1, 0 and 1, so faces without a texture are mixed with faces
        // of two textures.
        soup.textureIndices.push_back(int(f % 3) - 1);
        soup.faceNormals.emplace_back(float(f), 0.0f, 1.0f);
    }
    return soup;
}

struct AssemblyCase {
    const char* name;
    std::function<Soup()> make;
    // Bits of ESoupAttribute, handed to soupOf.
    int attributes;
    // Copied to the soup as a statement about its vertex order; neither the fixture nor soupOf
    // reorders anything to make it true. The case that sets it uses repairsInFirstUseOrder.
    bool firstUseOrder;
    bool clean; // no face conflicts: the one-pass path runs
};

class AssemblyEquivalence : public ::testing::TestWithParam<AssemblyCase> {};

TEST_P(AssemblyEquivalence, MatchesTriangleByTriangle)
{
    const AssemblyCase& c = GetParam();
    const Soup s = c.make();
    // Checks the case's own claim first. If a soup marked clean had conflicts, the comparison
    // might still pass, but by way of the repairs and not of the path the case is there to test.
    if (c.clean) {
        const auto* corners = reinterpret_cast<const unsigned char*>(s.triangles.data());
        const std::vector<bool> conflicts =
            Package::MeshConnectivityBuilder::conflictingFaces(corners, s.triangles.size() / 3, s.positions.size());
        ASSERT_EQ(std::count(conflicts.begin(), conflicts.end(), true), 0);
    }
    TriangleSoup soup = soupOf(s, c.attributes);
    soup.verticesInFirstUseOrder = c.firstUseOrder;
    ModelData expected, actual;
    AssemblyRepairs expectedRepairs, actualRepairs;
    // The reference has to be built first: assemble takes the soup by move, and its contents
    // cannot be relied on afterwards.
    ASSERT_TRUE(TriangleSoupAssembler::assembleOneByOne(soup, expected, expectedRepairs));
    ASSERT_TRUE(TriangleSoupAssembler::assemble(std::move(soup), actual, actualRepairs));
    EXPECT_EQ(meshDifference(expected, actual), "");
    EXPECT_EQ(actualRepairs.degenerate, expectedRepairs.degenerate);
    EXPECT_EQ(actualRepairs.split, expectedRepairs.split);
    // A case that is not clean must really split something in the reference; otherwise two meshes
    // without repairs would agree and the case would prove nothing about them.
    if (c.clean) {
        EXPECT_EQ(actualRepairs.split, 0u);
    } else {
        EXPECT_GT(expectedRepairs.split, 0u);
    }
}

// Corners to split and no repeated corner.
Soup splitsOnly()
{
    // Six indices are the two faces with repeated corners at the end of the list, which leaves 13
    // faces.
    Soup s = needsRepairs();
    s.triangles.resize(s.triangles.size() - 6);
    return s;
}

// The needsRepairs soup renumbered so that vertices appear in first-use order.
Soup repairsInFirstUseOrder()
{
    Soup s = needsRepairs();
    // Minus one marks a vertex not met yet. The signed 64-bit type holds that mark as well as
    // every 32-bit index.
    std::vector<int64_t> renumber(s.positions.size(), -1);
    std::vector<OpenMesh::Vec3f> positions;
    // The corners are rewritten in place while walking the list. The second tetrahedron begins 0,
    // 5, 4, so old vertex 5 becomes 4 and old vertex 4 becomes 5. Vertex 15 is never met and drops
    // out, leaving 15 positions.
    for (uint32_t& corner : s.triangles) {
        if (renumber[corner] < 0) {
            renumber[corner] = int64_t(positions.size());
            positions.push_back(s.positions[corner]);
        }
        corner = uint32_t(renumber[corner]);
    }
    s.positions = positions;
    return s;
}

// The clean soups cover file order, random order, an open border and a size of 39600 faces for
// sphere(100, 200). The last three need splits, with and without repeated corners, and once with
// the first-use flag set.
INSTANTIATE_TEST_SUITE_P(
    Soups, AssemblyEquivalence,
    ::testing::Values(
        AssemblyCase{"closedSphere", [] { return sphere(12, 16); }, eAll, false, true},
        AssemblyCase{"shuffledSphere", [] { return shuffled(sphere(12, 16), 1); }, eVertexUVs, false, true},
        AssemblyCase{"shuffledSphereAgain", [] { return shuffled(sphere(9, 7), 2); }, eCornerUVs, false, true},
        AssemblyCase{"shuffledOpenSphere", [] { return shuffled(sphere(10, 11, true), 3); }, 0, false, true},
        AssemblyCase{"largeShuffledSphere", [] { return shuffled(sphere(100, 200), 4); }, eVertexUVs, false, true},
        AssemblyCase{"needsRepairs", needsRepairs, eAll | eCornerUVs, false, false},
        AssemblyCase{"splitsOnly", splitsOnly, eVertexUVs | eFaceData, false, false},
        AssemblyCase{"needsRepairsFirstUse", repairsInFirstUseOrder, eAll, true, false}),
    [](const ::testing::TestParamInfo<AssemblyCase>& info) { return std::string(info.param.name); });

// Skipped triangles among sound ones: the kept ones are built in one pass
// from a copy, the soup's own list left whole.
TEST(AssemblyEquivalence, RepeatedCornersAmongSoundTrianglesAreSkippedInOnePass)
{
    Soup s = shuffled(sphere(12, 16), 5);
    // Each insertion starts at a multiple of three, so the triples stay aligned. Going upward, no
    // later insertion moves an earlier one: the bad faces end up as numbers 3, 40 and 77 of 355,
    // and 352 faces remain to be built.
    for (uint32_t v : {3u, 40u, 77u})
        s.triangles.insert(s.triangles.begin() + 3 * v, {v, v + 1, v});
    // The second set adds texture indices numbered by the soup's faces, skipped ones included.
    // Face 4 must keep the index made for 4 even though face 3 before it is dropped.
    for (int attributes : {int(eVertexUVs), int(eAll | eCornerUVs)}) {
        TriangleSoup soup = soupOf(s, attributes);
        ModelData expected, actual;
        AssemblyRepairs expectedRepairs, actualRepairs;
        ASSERT_TRUE(TriangleSoupAssembler::assembleOneByOne(soup, expected, expectedRepairs));
        ASSERT_TRUE(TriangleSoupAssembler::assemble(std::move(soup), actual, actualRepairs));
        EXPECT_EQ(meshDifference(expected, actual), "");
        EXPECT_EQ(actualRepairs.degenerate, 3u);
        EXPECT_EQ(actualRepairs.split, 0u);
    }
}

TEST(AssemblyEquivalence, OnlyRepeatedCornersGiveTheVerticesAndNoFaces)
{
    Soup s;
    for (int i = 0; i < 4; ++i)
        s.positions.emplace_back(float(i), float(i * i), 0.0f);
    // The three faces repeat a corner in each possible place: first and second, second and third,
    // first and third.
    s.triangles = {0, 0, 1, 2, 3, 3, 1, 2, 1};
    // Two equal soups are made, so the reference does not depend on the one that is moved away.
    TriangleSoup reference = soupOf(s, eVertexUVs | eFaceData);
    TriangleSoup soup = soupOf(s, eVertexUVs | eFaceData);
    ModelData expected, actual;
    AssemblyRepairs expectedRepairs, actualRepairs;
    ASSERT_TRUE(TriangleSoupAssembler::assembleOneByOne(reference, expected, expectedRepairs));
    ASSERT_TRUE(TriangleSoupAssembler::assemble(std::move(soup), actual, actualRepairs));
    EXPECT_EQ(actual.mesh.n_vertices(), 4u);
    EXPECT_EQ(actual.mesh.n_faces(), 0u);
    EXPECT_EQ(meshDifference(expected, actual), "");
    EXPECT_EQ(actualRepairs.degenerate, 3u);
}

TEST(AssemblyEquivalence, RefusesCornersOutOfRange)
{
    TriangleSoup soup = soupOf(sphere(4, 5), 0);
    // The vertex count is the smallest index out of range: sphere(4, 5) has 17 vertices, numbered
    // 0 to 16, and 17 is written to the second corner of the third face.
    soup.triangles[7] = uint32_t(soup.positions.size());
    ModelData out;
    AssemblyRepairs repairs;
    EXPECT_FALSE(TriangleSoupAssembler::assemble(std::move(soup), out, repairs));
}

// Empty when the two meshes hold the same elements bit for bit: every
// halfedge's face, vertex, next and previous halfedge, every vertex's and
// face's halfedge and the attributes, not only what the faces make of them.
std::string elementDifference(const ModelData& expected, const ModelData& actual)
{
    // Comes first because it establishes equal vertex, face and edge counts. Halfedges come in
    // pairs, one pair to an edge, so the loops below can use the handles of one mesh in the other.
    const std::string loose = meshDifference(expected, actual);
    if (!loose.empty())
        return loose;
    const QvmTriMesh& e = expected.mesh;
    const QvmTriMesh& a = actual.mesh;
    // The halfedge stored at a vertex is where circulation around it starts, so two meshes with
    // the same faces can still visit neighbours in a different order.
    for (const OpenMesh::VertexHandle v : e.vertices())
        if (e.halfedge_handle(v) != a.halfedge_handle(v))
            return "vertex " + std::to_string(v.idx()) + " has another halfedge";
    for (const OpenMesh::FaceHandle f : e.faces())
        if (e.halfedge_handle(f) != a.halfedge_handle(f))
            return "face " + std::to_string(f.idx()) + " has another halfedge";
    // Runs over border halfedges as well, which no walk around the faces reaches. Their next and
    // previous links show whether the holes were linked in the same way.
    for (const OpenMesh::HalfedgeHandle h : e.halfedges()) {
        if (e.face_handle(h) != a.face_handle(h) || e.to_vertex_handle(h) != a.to_vertex_handle(h)
            || e.next_halfedge_handle(h) != a.next_halfedge_handle(h)
            || e.prev_halfedge_handle(h) != a.prev_halfedge_handle(h))
            return "halfedge " + std::to_string(h.idx()) + " differs";
    }
    return {};
}

// A closed sphere damaged as scans are: faces left out, turned over and
// repeated, some starting at another corner, in a random order.
Soup damagedSphere(unsigned seed)
{
    Soup s = shuffled(sphere(24, 30), seed);
    std::mt19937 random(seed);
    std::vector<uint32_t> damaged;
    for (size_t f = 0; f < s.triangles.size() / 3; ++f) {
        uint32_t t[3] = {s.triangles[3 * f], s.triangles[3 * f + 1], s.triangles[3 * f + 2]};
        // One roll decides the fate of a face, so at most one kind of damage applies to it. Each
        // kind has a chance of 1 in 40, about 34 of the 1380 faces of sphere(24, 30).
        const unsigned roll = random() % 40;
        if (roll == 0)
            continue;
        // Exchanging two corners reverses the winding, so the face runs along its edges in the
        // same direction as its neighbours do.
        if (roll == 1)
            std::swap(t[1], t[2]);
        damaged.insert(damaged.end(), t, t + 3);
        // The copy starts at the second corner but keeps the winding: a, b, c is followed by b, c,
        // a, which asks for the same three directed edges again.
        if (roll == 2)
            damaged.insert(damaged.end(), {t[1], t[2], t[0]});
    }
    s.triangles = damaged;
    return s;
}

// Triangles on a handful of vertices drawn at random: fans that meet at a
// vertex, edges with three faces, borders that must be relinked and some
// that cannot be, far more often than on any scan.
Soup tangledTriangles(unsigned seed)
{
    Soup s;
    std::mt19937 random(seed);
    for (int i = 0; i < 14; ++i)
        s.positions.emplace_back(float(i % 5), float(i / 5), float((i * 3) % 7));
    // Corners are drawn independently, so about one triangle in five repeats a corner: 1 - (13 *
    // 12) / (14 * 14) is 0.20. The others crowd 60 faces onto at most 14 vertices.
    for (int t = 0; t < 60; ++t)
        for (int k = 0; k < 3; ++k)
            s.triangles.push_back(uint32_t(random() % s.positions.size()));
    return s;
}

// Has no clean flag, unlike AssemblyCase: here the counts of repairs are only compared with the
// reference.
struct InOrderCase {
    const char* name;
    std::function<Soup()> make;
    int attributes;
    bool firstUseOrder;
};

class InOrderAssembly : public ::testing::TestWithParam<InOrderCase> {};

TEST_P(InOrderAssembly, BuildsTheElementsTriangleByTriangleWould)
{
    const InOrderCase& c = GetParam();
    TriangleSoup soup = soupOf(c.make(), c.attributes);
    soup.verticesInFirstUseOrder = c.firstUseOrder;
    ModelData expected, actual;
    AssemblyRepairs expectedRepairs, actualRepairs;
    ASSERT_TRUE(TriangleSoupAssembler::assembleOneByOne(soup, expected, expectedRepairs));
    ASSERT_TRUE(TriangleSoupAssembler::assembleInOrder(soup, actual, actualRepairs));
    // Stricter than the check in AssemblyEquivalence: the elements must have the same numbers and
    // links, so the order in which edges are created and borders relinked matters too.
    EXPECT_EQ(elementDifference(expected, actual), "");
    EXPECT_EQ(actualRepairs.degenerate, expectedRepairs.degenerate);
    EXPECT_EQ(actualRepairs.split, expectedRepairs.split);
}

INSTANTIATE_TEST_SUITE_P(
    Soups, InOrderAssembly,
    ::testing::Values(InOrderCase{"needsRepairs", needsRepairs, eAll | eCornerUVs, false},
                      InOrderCase{"needsRepairsFirstUse", repairsInFirstUseOrder, eAll, true},
                      InOrderCase{"cornerUVs", needsRepairs, eNormals | eCornerUVs | eFaceData, false},
                      InOrderCase{"shuffledOpenSphere", [] { return shuffled(sphere(10, 11, true), 3); }, 0, false},
                      InOrderCase{"damagedSphere", [] { return damagedSphere(11); }, eVertexUVs, false},
                      InOrderCase{"damagedSphereAgain", [] { return damagedSphere(12); }, eAll, false},
                      InOrderCase{"damagedSphereThird", [] { return damagedSphere(13); }, eColors, false}),
    [](const ::testing::TestParamInfo<InOrderCase>& info) { return std::string(info.param.name); });

TEST(InOrderAssembly, BuildsTangledTrianglesAsTriangleByTriangleWould)
{
    // The seed goes into the trace, so a failure names the soup to rebuild. A differing mesh ends
    // the loop at that seed, while differing counts let it go on.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        TriangleSoup soup = soupOf(tangledTriangles(seed), eAll | eCornerUVs);
        // Even seeds set the flag and odd ones leave it off, so each setting meets 100 soups.
        soup.verticesInFirstUseOrder = seed % 2 == 0;
        ModelData expected, actual;
        AssemblyRepairs expectedRepairs, actualRepairs;
        ASSERT_TRUE(TriangleSoupAssembler::assembleOneByOne(soup, expected, expectedRepairs));
        ASSERT_TRUE(TriangleSoupAssembler::assembleInOrder(soup, actual, actualRepairs));
        ASSERT_EQ(elementDifference(expected, actual), "");
        EXPECT_EQ(actualRepairs.degenerate, expectedRepairs.degenerate);
        EXPECT_EQ(actualRepairs.split, expectedRepairs.split);
    }
}

TEST(InOrderAssembly, RefusesCornersOutOfRange)
{
    TriangleSoup soup = soupOf(sphere(4, 5), 0);
    // Writes 17, one past the last vertex, to the second corner of the second face.
    soup.triangles[4] = uint32_t(soup.positions.size());
    ModelData out;
    AssemblyRepairs repairs;
    EXPECT_FALSE(TriangleSoupAssembler::assembleInOrder(soup, out, repairs));
}

// File bytes for the reader table.
template<class T>
void appendValue(std::string& out, T value, bool bigEndian)
{
    // The bytes are copied in the order of the machine and reversed only for big-endian files,
    // which takes the machine to be little-endian. Callers name T explicitly, as its size decides
    // how many bytes the file gets.
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    if (bigEndian)
        std::reverse(raw, raw + sizeof(T));
    out.append(raw, sizeof(T));
}

// The cases fill this by position, for example {false, false, true} for extras alone, so the order
// of the fields is part of its use.
struct PlyLayout {
    bool bigEndian = false;
    bool doubles = false;
    bool withExtras = false; // normals, colours, UVs and a face property after the list
    bool quads = false;      // pairs of triangles written as one quad where they allow
};

// Triangles a, b, c and a, c, d (as the sphere's bands have them) become the quad a, b, c, d.
std::vector<std::vector<uint32_t>> polygonsOf(const Soup& s, bool quads)
{
    std::vector<std::vector<uint32_t>> polygons;
    const size_t faces = s.triangles.size() / 3;
    for (size_t f = 0; f < faces; ++f) {
        const uint32_t* t = &s.triangles[3 * f];
        // The test for a next face keeps t[3] to t[5] inside the list. In sphere(20, 30) the faces
        // 1, 31, 32 and 1, 32, 2 become the quad 1, 31, 32, 2. The north cap's fan pairs up as
        // well, 0, 1, 2 and 0, 2, 3 giving 0, 1, 2, 3, while the south cap stays triangles, so the
        // file mixes both.
        if (quads && f + 1 < faces && t[3] == t[0] && t[4] == t[2]) {
            polygons.push_back({t[0], t[1], t[2], t[5]});
            ++f;
        } else {
            polygons.push_back({t[0], t[1], t[2]});
        }
    }
    return polygons;
}

std::string plyBytes(const Soup& s, const PlyLayout& layout)
{
    std::string out = std::string("ply\nformat ") + (layout.bigEndian ? "binary_big_endian" : "binary_little_endian")
                      + " 1.0\ncomment made by the test\nelement vertex " + std::to_string(s.positions.size()) + "\n";
    const char* coordinate = layout.doubles ? "double" : "float";
    for (const char* axis : {"x", "y", "z"})
        out += std::string("property ") + coordinate + " " + axis + "\n";
    // The values below must be written in exactly this order and with these types, as the header
    // is all a reader has to go by. With float coordinates a vertex then takes 12 + 12 + 3 + 8 =
    // 35 bytes, so later records do not start at multiples of four.
    if (layout.withExtras)
        out += "property float nx\nproperty float ny\nproperty float nz\nproperty uchar red\nproperty uchar green\n"
               "property uchar blue\nproperty float s\nproperty float t\n";
    const std::vector<std::vector<uint32_t>> polygons = polygonsOf(s, layout.quads);
    out += "element face " + std::to_string(polygons.size()) + "\nproperty list uchar int vertex_indices\n";
    if (layout.withExtras)
        out += "property uchar flags\n";
    out += "end_header\n";
    for (size_t v = 0; v < s.positions.size(); ++v) {
        for (int i = 0; i < 3; ++i) {
            // The small offset makes doubles that are mostly not exact floats, so the readers must
            // narrow them alike. At 1.0 it vanishes, floats there being about 1.2e-7 apart, but 0
            // becomes 1e-9.
            if (layout.doubles)
                appendValue<double>(out, double(s.positions[v][i]) + 1e-9, layout.bigEndian);
            else
                appendValue<float>(out, s.positions[v][i], layout.bigEndian);
        }
        if (!layout.withExtras)
            continue;
        for (float n : {0.0f, 0.6f, 0.8f})
            appendValue<float>(out, n, layout.bigEndian);
        for (uint8_t rgb : {uint8_t(v), uint8_t(2 * v), uint8_t(200)})
            appendValue<uint8_t>(out, rgb, layout.bigEndian);
        appendValue<float>(out, float(v) / 16, layout.bigEndian);
        appendValue<float>(out, 0.25f, layout.bigEndian);
    }
    for (const std::vector<uint32_t>& polygon : polygons) {
        // The count comes before the indices, so a triangle with the flags byte takes 1 + 12 + 1 =
        // 14 bytes and a quad 18. Files with quads have no fixed face size.
        appendValue<uint8_t>(out, uint8_t(polygon.size()), layout.bigEndian);
        for (uint32_t corner : polygon)
            appendValue<int32_t>(out, int32_t(corner), layout.bigEndian);
        if (layout.withExtras)
            appendValue<uint8_t>(out, 1, layout.bigEndian);
    }
    return out;
}

std::string stlBytes(const Soup& s)
{
    const size_t faces = s.triangles.size() / 3;
    // A binary STL is an 80-byte header, a 4-byte count and 50 bytes per face: 12 for the normal,
    // 36 for the corners and 2 for the attribute count. Corners are written as positions, so
    // shared vertices exist again only once a reader welds them.
    std::string out(80, ' ');
    appendValue<uint32_t>(out, uint32_t(faces), false);
    for (size_t f = 0; f < faces; ++f) {
        for (float n : {0.0f, 0.0f, 1.0f})
            appendValue<float>(out, n + float(f), false);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i)
                appendValue<float>(out, s.positions[s.triangles[3 * f + k]][i], false);
        out += std::string(2, '\0');
    }
    return out;
}

// The same corner positions with some zeros negative: they weld with the positive ones.
std::string stlWithSignedZeros()
{
    Soup s = sphere(6, 8);
    s.positions.push_back(OpenMesh::Vec3f(-0.0f, 0.0f, 1.0f)); // the north pole, -0
    // The step counts corners, so 6 means every second face. Half of the 8 faces at the north pole
    // then use the added vertex with -0 and the other half vertex 0; a reader that welded by bits
    // would get two poles.
    for (size_t f = 0; f < s.triangles.size(); f += 6)
        std::replace(s.triangles.begin() + ptrdiff_t(f), s.triangles.begin() + ptrdiff_t(f + 3), 0u,
                     uint32_t(s.positions.size() - 1));
    return stlBytes(s);
}

std::string asciiStl(const Soup& s)
{
    std::string out = "solid test\n";
    for (size_t f = 0; f < s.triangles.size() / 3; ++f) {
        out += "facet normal 0 0 1\nouter loop\n";
        for (int k = 0; k < 3; ++k) {
            const OpenMesh::Vec3f& p = s.positions[s.triangles[3 * f + k]];
            char line[128];
            // Nine significant digits are enough to read back any float exactly, so the text loses
            // nothing against the binary file.
            std::snprintf(line, sizeof line, "vertex %.9g %.9g %.9g\n", double(p[0]), double(p[1]), double(p[2]));
            out += line;
        }
        out += "endloop\nendfacet\n";
    }
    return out + "endsolid test\n";
}

std::string fixture(const char* name)
{
    QFile file(QString(KVL_TEST_DATA_DIR) + "/meshes/" + name);
    // A fixture that cannot be opened gives an empty string. The callers assert that it is not
    // empty, so a missing file fails the test and is not mistaken for two readers refusing the
    // same input.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

enum EReader { ePly, eStlBinary, eStlAscii };

struct ReaderCase {
    const char* name;
    EReader reader;
    // A function and not the bytes themselves, so a file is generated or loaded only when its test
    // asks for it.
    std::function<std::string()> bytes;
};

class ReaderEquivalence : public ::testing::TestWithParam<ReaderCase> {};

enum EHandOver { eViewed, eHandedOver, eMappedFile };

// Reads with the current reader from a view of the bytes, from the bytes
// themselves, which the reader frees once it has parsed them, or (STL) from a
// file of them, which the reader maps and lets go of as it reads.
bool readCurrent(EReader reader, const std::string& bytes, EHandOver handOver, const std::wstring& path, ModelData& out,
                 std::string& error)
{
    if (reader == ePly) {
        const Formats::PlyReader ply;
        // The type of the argument picks the overload. A copy is handed over, because the caller
        // needs its bytes for the next round. A PLY has no mapped variant here, and the test skips
        // that round.
        return handOver == eHandedOver ? ply.read(std::string(bytes), path, out, error)
                                       : ply.read(std::string_view(bytes), path, out, error);
    }
    const Formats::StlReader stl(reader == eStlBinary ? Formats::StlReader::eStlBinary : Formats::StlReader::eStlAscii);
    switch (handOver) {
    case eViewed: return stl.read(std::string_view(bytes), path, out, error);
    case eHandedOver: return stl.read(std::string(bytes), path, out, error);
    case eMappedFile: break;
    }
    QFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        return false;
    // Closing writes out what is still buffered; readFile opens the same path next and must find
    // the whole file.
    file.close();
    return stl.readFile(path, out, error);
}

TEST_P(ReaderEquivalence, MatchesTheEarlierReader)
{
    const ReaderCase& c = GetParam();
    const std::string bytes = c.bytes();
    ASSERT_FALSE(bytes.empty());
    ModelData expected;
    std::string expectedError;
    // The reference runs once and its outcome, success or refusal, is the measure for every way of
    // handing over the bytes.
    const bool expectedOk = c.reader == ePly ? referenceReadPly(bytes, expected, expectedError)
                                             : referenceReadStl(bytes, c.reader == eStlBinary, expected, expectedError);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const EHandOver handOver : {eViewed, eHandedOver, eMappedFile}) {
        if (handOver == eMappedFile && c.reader == ePly)
            continue;
        SCOPED_TRACE(handOver == eViewed       ? "bytes viewed"
                     : handOver == eHandedOver ? "bytes handed over"
                                               : "file mapped");
        // Only the mapped round needs a real place on disk. In the others the path is just a name
        // passed along with the bytes.
        const std::string folderPrefix = handOver == eMappedFile ? folder.path().toStdString() + "/" : "";
        const std::wstring path =
            QString::fromStdString(folderPrefix + (c.reader == ePly ? "reference.ply" : "reference.stl"))
                .toStdWString();
        ModelData actual;
        std::string actualError;
        const bool actualOk = readCurrent(c.reader, bytes, handOver, path, actual, actualError);
        ASSERT_EQ(actualOk, expectedOk) << actualError << " / " << expectedError;
        // The reference's message is expected to begin with the bare file name and the current one
        // with the path it was given, so the folder is put in front for the mapped file. Where the
        // reference reports nothing, the current reader must report nothing either.
        EXPECT_EQ(actualError, expectedError.empty() ? "" : folderPrefix + expectedError);
        if (expectedOk) {
            EXPECT_EQ(meshDifference(expected, actual), "");
        }
    }
}

Soup withNonFinite(Soup s)
{
    // The vertex in the middle of the list is used by faces, so the infinity reaches STL files
    // too, which hold only the corners of faces.
    s.positions[s.positions.size() / 2][1] = std::numeric_limits<float>::infinity();
    return s;
}

Soup withIndexOutOfRange(Soup s)
{
    // Puts the first index out of range in the middle of the list: for sphere(8, 8), 58 as the
    // first corner of face 56, with sound faces before and after it.
    s.triangles[s.triangles.size() / 2] = uint32_t(s.positions.size());
    return s;
}

// The truncated PLY ends inside the faces: the header takes 197 bytes and the 58 vertices 696, so
// byte 900 lies 7 bytes into the first face record of 13. A change to the header text in plyBytes
// moves that cut. The largest STL, from sphere(160, 210), has 66780 faces.
INSTANTIATE_TEST_SUITE_P(
    Files, ReaderEquivalence,
    ::testing::Values(ReaderCase{"bunnyPly", ePly, [] { return fixture("bunny.ply"); }},
                      ReaderCase{"cubePly", ePly, [] { return fixture("cube.ply"); }},
                      ReaderCase{"cubeBinaryStl", eStlBinary, [] { return fixture("cube_binary.stl"); }},
                      ReaderCase{"cubeAsciiStl", eStlAscii, [] { return fixture("cube_ascii.stl"); }},
                      ReaderCase{"spherePly", ePly,
                                 [] {
                                     return plyBytes(shuffled(sphere(40, 50), 5), {false, false, true});
                                 }},
                      ReaderCase{"sphereBigEndianDoublePly", ePly,
                                 [] {
                                     return plyBytes(sphere(20, 30), {true, true, false});
                                 }},
                      ReaderCase{"sphereQuadPly", ePly,
                                 [] {
                                     // The only case with quads: 1140 triangles are written as 555
                                     // quads and 30 triangles.
                                     return plyBytes(sphere(20, 30), {false, false, true, true});
                                 }},
                      ReaderCase{"repairsPly", ePly,
                                 [] {
                                     return plyBytes(needsRepairs(), {false, false, true});
                                 }},
                      ReaderCase{"nonFinitePly", ePly, [] { return plyBytes(withNonFinite(sphere(8, 8)), {}); }},
                      ReaderCase{"indexOutOfRangePly", ePly,
                                 [] { return plyBytes(withIndexOutOfRange(sphere(8, 8)), {}); }},
                      ReaderCase{"truncatedPly", ePly, [] { return plyBytes(sphere(8, 8), {}).substr(0, 900); }},
                      ReaderCase{"sphereStl", eStlBinary, [] { return stlBytes(shuffled(sphere(160, 210), 6)); }},
                      ReaderCase{"signedZerosStl", eStlBinary, stlWithSignedZeros},
                      ReaderCase{"repairsStl", eStlBinary, [] { return stlBytes(needsRepairs()); }},
                      ReaderCase{"splitsOnlyStl", eStlBinary, [] { return stlBytes(splitsOnly()); }},
                      ReaderCase{"splitsOnlyPly", ePly,
                                 [] {
                                     return plyBytes(splitsOnly(), {false, false, true});
                                 }},
                      ReaderCase{"nonFiniteStl", eStlBinary, [] { return stlBytes(withNonFinite(sphere(8, 8))); }},
                      ReaderCase{"repairsAsciiStl", eStlAscii, [] { return asciiStl(needsRepairs()); }},
                      ReaderCase{"sphereAsciiStl", eStlAscii, [] { return asciiStl(sphere(10, 12)); }}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

// Damaged scans from disk, whose corners the readers split in file order:
// every element as the earlier readers made it.
TEST(ReaderEquivalence, DamagedFilesGiveTheEarlierReadersElements)
{
    // Compared by element and not only by face, since the numbering of split vertices and the
    // links along the holes must be kept as well.
    for (const char* name : {"damaged/damaged_sphere.ply", "damaged/hole_and_duplicate.ply"}) {
        SCOPED_TRACE(name);
        const std::string bytes = fixture(name);
        ASSERT_FALSE(bytes.empty());
        ModelData expected, actual;
        std::string expectedError, actualError;
        ASSERT_TRUE(referenceReadPly(bytes, expected, expectedError)) << expectedError;
        ASSERT_TRUE(readCurrent(ePly, bytes, eViewed, L"damaged.ply", actual, actualError)) << actualError;
        EXPECT_EQ(elementDifference(expected, actual), "");
    }
}

} // namespace
} // namespace Mavix::IO::FormatsTest
