// The defect analysis and the repair on meshes with known defects.
#include "tools/defect/MeshDefects.h"

#include "DefectFixture.h"
#include "tools/defect/MeshRepair.h"
#include "tools/defect/SelfIntersections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Mavix::Graphics;
using Mavix::Objects::Defect;
using Mavix::Objects::EDefectKind;

namespace {

// Settings of most tests here. They leave out spikes and tunnels, which the tests for those two
// check; a test that wants them sets a mask of its own.
DefectDetectionSettings Usual()
{
    DefectDetectionSettings settings;
    settings.skipMask = 0x54; // what the analysis command asks for
    return settings;
}

// Counts by kind, which is finer than the type that skipMask works on: non-manifold edges, flipped
// faces and others can be told apart here.
int CountOf(const DefectAnalysis& analysis, EDefectKind kind)
{
    return int(std::count_if(analysis.defects.begin(), analysis.defects.end(),
                             [&](const Defect& d) { return d.kind == kind; }));
}

// Edge counts of the holes in ascending order, so the comparison with the expected list does not
// depend on the order in which holes are found.
std::vector<uint32_t> HoleEdges(const DefectAnalysis& analysis)
{
    std::vector<uint32_t> edges;
    for (const Defect& d : analysis.defects)
        if (d.kind == EDefectKind::Hole)
            edges.push_back(d.edgeCount);
    std::sort(edges.begin(), edges.end());
    return edges;
}

// Text for failure messages: kind number and face count of each defect, so a defect of kind 3 with
// four faces reads "3:4 ". Empty if there are no defects.
std::string Describe(const DefectAnalysis& analysis)
{
    std::string text;
    for (const Defect& d : analysis.defects)
        text += std::to_string(int(d.kind)) + ":" + std::to_string(d.faces.size()) + " ";
    return text;
}

} // namespace

// A mask of zero skips nothing, so spikes and tunnels are looked for too. The right-angled edges
// and corners of a box must not be taken for any defect.
TEST(MeshDefectsTest, ClosedBoxHasNoDefectAndOnePart)
{
    const auto box = DefectTest::MakeClosedBox();
    DefectDetectionSettings everything;
    everything.skipMask = 0;
    const DefectAnalysis analysis = AnalyzeMesh(box->mesh, everything);
    EXPECT_TRUE(analysis.completed);
    EXPECT_TRUE(analysis.defects.empty()) << Describe(analysis);
    EXPECT_EQ(analysis.parts, 1u);
}

TEST(MeshDefectsTest, FixtureDefectsAreFoundExactly)
{
    const auto fixture = DefectTest::MakeDefectFixture();
    const DefectAnalysis analysis = AnalyzeMesh(fixture->mesh, Usual());
    const DefectTest::Expected expected;
    ASSERT_TRUE(analysis.completed);
    // One quad left out of a side opens a hole of 4 edges, a block of two by two quads one of 8.
    EXPECT_EQ(HoleEdges(analysis), expected.holeEdges) << Describe(analysis);
    EXPECT_EQ(CountOf(analysis, EDefectKind::NonManifoldEdge), expected.nonManifoldEdges);
    EXPECT_EQ(CountOf(analysis, EDefectKind::NonManifoldVertex), expected.nonManifoldVertices);
    EXPECT_EQ(CountOf(analysis, EDefectKind::SelfIntersection), expected.selfIntersections);
    EXPECT_EQ(CountOf(analysis, EDefectKind::Particle), expected.particles);
    EXPECT_EQ(CountOf(analysis, EDefectKind::DegenerateFace), expected.degenerate);
    EXPECT_EQ(CountOf(analysis, EDefectKind::DuplicateFace), expected.duplicates);
    EXPECT_EQ(CountOf(analysis, EDefectKind::FlippedFace), expected.flipped);
    // Zero because these settings do not look for spikes; it says nothing about the vertex that
    // the fixture pulls through a box.
    EXPECT_EQ(CountOf(analysis, EDefectKind::Spike), 0);
    // Six parts: the box with the holes and the fin, the box with the flipped patch, the two boxes
    // that touch at a corner counted as one, the box that crosses itself, and two tetrahedra.
    EXPECT_EQ(analysis.parts, expected.parts);
    for (const Defect& d : analysis.defects) {
        // The flipped patch is two neighbouring quads, so four triangles reported as one defect
        // and not as four. A tetrahedron has four faces too.
        if (d.kind == EDefectKind::FlippedFace || d.kind == EDefectKind::Particle) {
            EXPECT_EQ(d.faces.size(), 4u) << int(d.kind);
        }
    }
    // Ids are unique and every defect has faces to select.
    std::vector<uint32_t> ids;
    for (const Defect& d : analysis.defects) {
        ids.push_back(d.id);
        EXPECT_FALSE(d.faces.empty()) << int(d.kind);
    }
    std::sort(ids.begin(), ids.end());
    // In a sorted list equal ids would be neighbours, so finding no such pair means each id occurs
    // once.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(MeshDefectsTest, SkippedTypesAreLeftOut)
{
    const auto fixture = DefectTest::MakeDefectFixture();
    DefectDetectionSettings settings = Usual();
    // The mask holds type bits, so further types are added to the usual ones with "or". The
    // flipped patch, whose type is not added, must still be found.
    settings.skipMask |=
        Mavix::Objects::eDefectHole | Mavix::Objects::eDefectParticle | Mavix::Objects::eDefectSelfIntersection;
    const DefectAnalysis analysis = AnalyzeMesh(fixture->mesh, settings);
    EXPECT_EQ(CountOf(analysis, EDefectKind::Hole), 0);
    EXPECT_EQ(CountOf(analysis, EDefectKind::Particle), 0);
    EXPECT_EQ(CountOf(analysis, EDefectKind::SelfIntersection), 0);
    EXPECT_EQ(CountOf(analysis, EDefectKind::FlippedFace), 1);
}

TEST(MeshDefectsTest, CancelledAnalysisReportsNothing)
{
    const auto fixture = DefectTest::MakeDefectFixture();
    // The callback returns whether to go on, so the analysis is stopped once it reports 20 percent
    // or more. Whatever had been found by then is dropped: a partial list could be mistaken for a
    // mesh with few defects.
    const DefectAnalysis analysis = AnalyzeMesh(fixture->mesh, Usual(), [](int percent) { return percent < 20; });
    EXPECT_FALSE(analysis.completed);
    EXPECT_TRUE(analysis.defects.empty());
}

// Each fill type leaves a mesh in which a second analysis finds nothing.
class MeshRepairTest : public ::testing::TestWithParam<EQvmFillType> {};

// All defects go into one call, since their face and vertex numbers belong to the mesh as analysed
// and RepairMesh changes it in place. Each must be reported as repaired, and the second analysis,
// with the same settings as the first, must find neither a leftover nor a new defect. Of six parts
// two particles go and one pair of boxes is split, which leaves five.
TEST_P(MeshRepairTest, RepairingEveryDefectLeavesNone)
{
    auto fixture = DefectTest::MakeDefectFixture();
    const DefectAnalysis before = AnalyzeMesh(fixture->mesh, Usual());
    const RepairResult result = RepairMesh(*fixture, before.defects, GetParam());
    EXPECT_TRUE(result.changed);
    EXPECT_TRUE(result.failed.empty()) << std::string(result.why.begin(), result.why.end());
    EXPECT_EQ(result.repaired.size(), before.defects.size());
    DefectDetectionSettings everything = Usual();
    const DefectAnalysis after = AnalyzeMesh(fixture->mesh, everything);
    EXPECT_TRUE(after.defects.empty()) << Describe(after);
    EXPECT_EQ(after.parts, 5u); // the particles are gone, the touching boxes apart
}

// Runs the parameterised test once for each of the two fill types. Without this line it would not
// run at all. The plain tests below fix their own fill type and are not repeated.
INSTANTIATE_TEST_SUITE_P(FillTypes, MeshRepairTest, ::testing::Values(eFillFlat, eFillSmooth));

// Each repair works on its own copy of the untouched mesh, because the defects' numbers would no
// longer fit once an earlier repair had changed it. With ten defects found, nine must remain each
// time: the repair may neither leave its own defect nor mend or create another.
TEST(MeshRepairTest, EachKindAloneIsRepaired)
{
    const auto pristine = DefectTest::MakeDefectFixture();
    const DefectAnalysis found = AnalyzeMesh(pristine->mesh, Usual());
    for (const Defect& defect : found.defects) {
        auto copy = std::make_shared<Mavix::IO::ModelData>(*pristine);
        const RepairResult result = RepairMesh(*copy, {defect}, eFillSmooth);
        EXPECT_EQ(result.repaired, std::vector<uint32_t>{defect.id}) << int(defect.kind);
        const DefectAnalysis after = AnalyzeMesh(copy->mesh, Usual());
        EXPECT_EQ(after.defects.size(), found.defects.size() - 1) << int(defect.kind) << " " << Describe(after);
    }
}

// The box is closed, so there is no open loop at vertices 0, 1 and 2 to fill. The repair must
// notice that the defect does not fit the mesh and give its id back with a reason, not fill
// something or claim success.
TEST(MeshRepairTest, HoleThatIsNotThereFailsAndKeepsItsId)
{
    auto box = DefectTest::MakeClosedBox(4);
    Defect ghost;
    ghost.kind = EDefectKind::Hole;
    ghost.type = Mavix::Objects::eDefectHole;
    ghost.id = 77;
    ghost.vertices = {0, 1, 2};
    const RepairResult result = RepairMesh(*box, {ghost}, eFillFlat);
    EXPECT_EQ(result.failed, std::vector<uint32_t>{77});
    EXPECT_TRUE(result.repaired.empty());
    EXPECT_FALSE(result.why.empty());
}

namespace {

// A row of the tunnel test: how to build the mesh, and how many tunnels it has over all its parts.
struct TunnelCase {
    const char* name;
    std::vector<int> plates; // holes of each plate, one plate per part
    bool openOne;            // a face of the first plate left out: a hole that is no tunnel
    uint32_t tunnels;
    // The default lets the rows that need no turned square leave the field out.
    bool flipOne = false; // a square of the first plate walked the wrong way
};

// Builds the mesh of a row. A plate is three cubes wide along Y, so plates placed 10 apart do not
// touch and each is a part of its own.
std::shared_ptr<Mavix::IO::ModelData> Plates(const TunnelCase& c)
{
    DefectTest::Soup soup;
    for (size_t i = 0; i < c.plates.size(); ++i)
        DefectTest::AddCubes(soup, DefectTest::Vec(0, 10.0f * float(i), 0), DefectTest::PiercedPlate(c.plates[i]));
    // AddCubes adds two triangles for each cube square, so the first two faces are one whole
    // square. Dropping a single one would leave a triangular hole.
    if (c.openOne)
        soup.faces.erase(soup.faces.begin(), soup.faces.begin() + 2);
    if (c.flipOne)
        for (size_t f : {4, 5})
            std::swap(soup.faces[f][1], soup.faces[f][2]);
    return DefectTest::Build(soup);
}

} // namespace

// The number of tunnels is the genus summed over the parts: plates with one and two holes give 1 +
// 2 = 3. A missing square is a boundary and adds nothing, so the open sphere has none and the open
// torus still has one.
TEST(MeshDefectsTest, TunnelsAreTheHandlesOfEachPart)
{
    const TunnelCase cases[] = {
        {"sphere", {0}, false, 0},
        {"torus", {1}, false, 1},
        {"double torus", {2}, false, 2},
        {"triple torus", {3}, false, 3},
        {"open torus", {1}, true, 1},
        {"torus and double torus", {1, 2}, false, 3},
        {"open sphere", {0}, true, 0},
        {"torus with a turned square", {1}, false, 1, true},
        {"double torus with a turned square", {2}, false, 2, true},
    };
    DefectDetectionSettings tunnelsOnly;
    // All type bits except that of tunnels, so any other defect in the list would be an error; the
    // size check below relies on it.
    tunnelsOnly.skipMask = Mavix::Objects::eDefectAllTypes & ~Mavix::Objects::eDefectTunnel;
    for (const TunnelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mesh = Plates(c);
        const DefectAnalysis analysis = AnalyzeMesh(mesh->mesh, tunnelsOnly);
        ASSERT_TRUE(analysis.completed);
        EXPECT_EQ(analysis.tunnels, c.tunnels);
        EXPECT_EQ(CountOf(analysis, EDefectKind::Tunnel), int(c.tunnels)) << Describe(analysis);
        EXPECT_EQ(analysis.defects.size(), size_t(c.tunnels)) << Describe(analysis);
        // Shared by all tunnels of the case, so a face listed by two of them is caught, not only
        // one listed twice by the same tunnel.
        std::set<uint32_t> seen;
        for (const Defect& d : analysis.defects) {
            EXPECT_EQ(d.type, uint32_t(Mavix::Objects::eDefectTunnel));
            // Round one bar of the plate: four cube edges at least, and short,
            // not reaching round the plate.
            EXPECT_GE(d.edgeCount, 4u);
            EXPECT_LE(d.edgeCount, 6u);
            EXPECT_LE(d.radius, 2.5f);
            // A closed loop has as many vertices as edges. A path that was left open, or one that
            // passes a vertex twice, would not match.
            EXPECT_EQ(d.vertices.size(), size_t(d.edgeCount));
            EXPECT_GE(d.faces.size(), size_t(d.edgeCount));
            for (uint32_t f : d.faces) {
                EXPECT_LT(f, mesh->mesh.n_faces());
                EXPECT_TRUE(seen.insert(f).second) << "two tunnels share face " << f;
            }
        }
        if (c.flipOne) { // the turned square is there, and the tunnels are counted across it
            DefectDetectionSettings everything;
            everything.skipMask = 0;
            EXPECT_EQ(CountOf(AnalyzeMesh(mesh->mesh, everything), EDefectKind::FlippedFace), 1);
        }
        // The usual analysis leaves tunnels out.
        EXPECT_EQ(CountOf(AnalyzeMesh(mesh->mesh, Usual()), EDefectKind::Tunnel), 0);
    }
}

// The plate is three by three cubes with the middle one left out, so it has one tunnel. A tunnel
// is part of a sound surface and RepairMesh does not close it: the id comes back as failed, the
// mesh is reported as unchanged, and a new analysis finds the tunnel again.
TEST(MeshDefectsTest, TunnelStaysListedAfterARepair)
{
    DefectTest::Soup soup;
    DefectTest::AddCubes(soup, DefectTest::Vec(0, 0, 0), DefectTest::PiercedPlate(1));
    auto mesh = DefectTest::Build(soup);
    DefectDetectionSettings tunnelsOnly;
    tunnelsOnly.skipMask = Mavix::Objects::eDefectAllTypes & ~Mavix::Objects::eDefectTunnel;
    const DefectAnalysis analysis = AnalyzeMesh(mesh->mesh, tunnelsOnly);
    ASSERT_EQ(analysis.defects.size(), 1u);
    const RepairResult repair = RepairMesh(*mesh, analysis.defects, EQvmFillType(2));
    EXPECT_FALSE(repair.changed);
    EXPECT_TRUE(repair.repaired.empty());
    EXPECT_EQ(repair.failed, std::vector<uint32_t>{analysis.defects[0].id});
    EXPECT_EQ(AnalyzeMesh(mesh->mesh, tunnelsOnly).tunnels, 1u);
}

namespace {

// Two triangles and the number of crossing pairs expected. With two faces there is one pair, so
// the number is 0 or 1.
struct PairCase {
    const char* name;
    std::array<DefectTest::Vec, 3> a, b;
    size_t crossings;
};

} // namespace

// Two faces alone: flat pairs sharing a corner are the most common pairs of a
// scan and are judged without the exact test where they clearly open apart.
TEST(MeshDefectsTest, PairsOfFacesCrossExactlyWhenTheyOverlap)
{
    using V = DefectTest::Vec;
    // Sharing a corner is no crossing, but touching elsewhere is. A corner at (1, 0, 0), in the
    // middle of the other's side, gives 1; moved away to y = -0.001 it gives 0. Sides that lie on
    // one another count as well unless both their ends are shared. In the last row the side from z
    // = -1 to z = 1 passes z = 0 at (1.5, 0.5), inside the first triangle; in the row before, the
    // second triangle meets that plane only along a line leading away from the first.
    const PairCase cases[] = {
        {"flat fan neighbours", {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)}, {V(0, 0, 0), V(0, 1, 0), V(-1, 1, 0)}, 0},
        {"flat, a hair apart at the corner",
         {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)},
         {V(0, 0, 0), V(0, -1, 0), V(1, -1e-6f, 0)},
         0},
        {"flat, one inside the other's corner",
         {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0)},
         {V(0, 0, 0), V(2, 1, 0), V(1.5f, 1.2f, 0)},
         1},
        {"flat, a side along the other's side",
         {V(0, 0, 0), V(2, 0, 0), V(1, 1, 0)},
         {V(0, 0, 0), V(1, -1, 0), V(1, 0, 0)},
         1},
        {"folded through at the corner",
         {V(0, 0, 0), V(2, 0, 0), V(0, 2, 0)},
         {V(0, 0, 0), V(0.5f, 0.5f, -1), V(0.5f, 0.5f, 1)},
         1},
        {"bent away at the corner", {V(0, 0, 0), V(2, 0, 0), V(0, 2, 0)}, {V(0, 0, 0), V(-1, -1, 1), V(-1, 0, 1)}, 0},
        {"flat, touching a side", {V(0, 0, 0), V(2, 0, 0), V(0, 2, 0)}, {V(1, 0, 0), V(2, -1, 0), V(0, -1, 0)}, 1},
        {"flat, a little apart", {V(0, 0, 0), V(2, 0, 0), V(0, 2, 0)}, {V(1, -1e-3f, 0), V(2, -1, 0), V(0, -1, 0)}, 0},
        {"flat, opposite about the corner",
         {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)},
         {V(0, 0, 0), V(-1, 0, 0), V(-1, -1, 0)},
         0},
        {"opposite about the corner, one tilted",
         {V(0, 0, 0), V(1, 0, 0), V(1, 1, 0)},
         {V(0, 0, 0), V(-1, 0, 0.25f), V(-1, -1, 0.25f)},
         0},
        {"opposite about the corner, one folded back through",
         {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0)},
         {V(0, 0, 0), V(-1, -1, 0), V(1.5f, 0.5f, 1)},
         0},
        {"opposite about the corner, a side through the other",
         {V(0, 0, 0), V(2, 0, 0), V(2, 2, 0)},
         {V(0, 0, 0), V(1.5f, 0.5f, -1), V(1.5f, 0.5f, 1)},
         1},
    };
    for (const PairCase& c : cases) {
        // The soup merges equal points, so a corner given in both triangles becomes one shared
        // vertex, as in a scan. The pairs that only touch keep separate vertices.
        DefectTest::Soup soup;
        soup.face(c.a[0], c.a[1], c.a[2]);
        soup.face(c.b[0], c.b[1], c.b[2]);
        const auto data = DefectTest::Build(soup);
        const WeldedMesh welded = WeldMesh(data->mesh);
        EXPECT_EQ(FindSelfIntersections(data->mesh, welded, std::vector<uint8_t>(2, 1)).size(), c.crossings) << c.name;
    }
}

// A closed box walked inside out is wrong as a whole, whether or not some
// other part of the mesh has faces that disagree with their neighbours.
TEST(MeshDefectsTest, InsideOutBoxIsOneFlippedDefectWhateverElseIsWrong)
{
    // Reversing every face keeps neighbours in agreement, so comparing neighbours alone finds
    // nothing wrong with this box. The second round adds a box with one flipped quad, to make sure
    // that such a local defect does not hide the one that concerns the whole part.
    for (const bool otherFlippedPatch : {false, true}) {
        DefectTest::Soup soup;
        DefectTest::AddBox(soup, {0, 0, 0}, {4, 4, 4}, {4, 4, 4});
        // Taken before the second box is added: 6 sides of 16 quads with two triangles each, 192
        // faces.
        const size_t boxFaces = soup.faces.size();
        for (auto& f : soup.faces)
            std::swap(f[1], f[2]);
        DefectTest::BoxOptions options;
        if (otherFlippedPatch)
            options.flip = {{0, 1, 1}};
        DefectTest::AddBox(soup, {10, 0, 0}, {4, 4, 4}, {4, 4, 4}, options);
        const auto data = DefectTest::Build(soup);
        const DefectAnalysis analysis = AnalyzeMesh(data->mesh, Usual());
        std::vector<const Defect*> flipped;
        for (const Defect& d : analysis.defects)
            if (d.kind == EDefectKind::FlippedFace)
                flipped.push_back(&d);
        ASSERT_EQ(flipped.size(), otherFlippedPatch ? 2u : 1u) << Describe(analysis);
        const Defect& whole = *flipped.back(); // the largest comes last
        // Faces are built in the order of the soup, so the reversed box has the numbers 0 to 191.
        // The count together with the first and last number ties the defect to that box and keeps
        // the second one out of it.
        ASSERT_EQ(whole.faces.size(), boxFaces);
        EXPECT_EQ(whole.faces.front(), 0u);
        EXPECT_EQ(whole.faces.back(), uint32_t(boxFaces - 1));
    }
}

// A top vertex pulled far out makes a sharp point; looked for only when asked.
TEST(MeshDefectsTest, PulledVertexIsASpikeWhenSpikesAreLookedFor)
{
    DefectTest::Soup soup;
    DefectTest::AddBox(soup, {0, 0, 0}, {4, 4, 4}, {4, 4, 4});
    // The grid has a step of 1, so (2, 2, 4) is already a corner and point() returns its index
    // without adding one. Overwriting the position then moves that corner for all faces that use
    // it, from z = 4 to z = 40. A point off the grid would be a new vertex used by no face, and
    // the box would stay flat.
    const int tip = soup.point({2, 2, 4});
    soup.points[size_t(tip)] = {2, 2, 40};
    const auto data = DefectTest::Build(soup);
    DefectDetectionSettings everything;
    everything.skipMask = 0;
    const DefectAnalysis withSpikes = AnalyzeMesh(data->mesh, everything);
    ASSERT_EQ(CountOf(withSpikes, EDefectKind::Spike), 1) << Describe(withSpikes);
    for (const Defect& d : withSpikes.defects)
        if (d.kind == EDefectKind::Spike) {
            // A spike names its tip and nothing else. The height shows that it is the pulled
            // vertex and not one at the foot of the spike, which would have z = 4.
            ASSERT_EQ(d.vertices.size(), 1u);
            const auto& p = data->mesh.point(Mavix::IO::QvmTriMesh::VertexHandle(int(d.vertices.front())));
            EXPECT_FLOAT_EQ(p[2], 40.0f);
        }
    EXPECT_EQ(CountOf(AnalyzeMesh(data->mesh, Usual()), EDefectKind::Spike), 0);
}
