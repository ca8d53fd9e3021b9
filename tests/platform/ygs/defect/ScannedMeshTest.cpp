// The defect analysis on a real laser scan (the bunny): the list is checked
// against the mesh's own topology counted apart, the repair closes it, and
// the report's figures then describe a closed solid.
#include "DefectFixture.h"
#include "tools/defect/MeshDefects.h"
#include "tools/defect/MeshRepair.h"

#include <Mavix/Graphics/MeshMeasures.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/IO/Formats.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

using namespace Mavix::Graphics;
using Mavix::IO::QvmTriMesh;
using Mavix::Objects::Defect;
using Mavix::Objects::EDefectKind;

// Each call reads the file anew, so a caller gets its own mesh to alter or compare. A failed read
// is recorded with EXPECT, since gtest's ASSERT macros return nothing and can't stand in a
// function with a result; the pointer comes back non-null either way, and callers must check the
// mesh themselves.
std::shared_ptr<Mavix::IO::ModelData> ReadBunny()
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    EXPECT_TRUE(Mavix::IO::Formats::readMesh(KVL_TEST_DATA_DIR L"/meshes/bunny.ply", *data, {}, error)) << error;
    return data;
}

// The mesh's topology from its halfedges alone: boundary loop lengths,
// connected parts and the Euler characteristic.
struct Topology {
    // Edge count of each boundary loop in ascending order; empty for a closed mesh.
    std::vector<uint32_t> loops;
    uint32_t parts = 0;
    // Signed, since surfaces with several handles go below zero: a closed part of genus 2 gives
    // -2.
    long euler = 0;
};

// Works from connectivity only and calls nothing of the defect analysis, so that agreement between
// the two means something.
Topology CountTopology(const QvmTriMesh& mesh)
{
    Topology t;
    std::vector<char> seen(mesh.n_halfedges(), 0);
    for (const auto h : mesh.halfedges()) {
        if (!mesh.is_boundary(h) || seen[size_t(h.idx())])
            continue;
        uint32_t length = 0;
        // The next of a boundary halfedge is again a boundary halfedge, so the walk goes once
        // round the opening and ends at the first one already seen. Marking each step keeps the
        // outer loop from counting the same opening again.
        for (auto at = h; !seen[size_t(at.idx())]; at = mesh.next_halfedge_handle(at)) {
            seen[size_t(at.idx())] = 1;
            ++length;
        }
        t.loops.push_back(length);
    }
    std::sort(t.loops.begin(), t.loops.end());
    std::vector<int> part(mesh.n_faces(), -1);
    for (const auto seed : mesh.faces()) {
        if (part[size_t(seed.idx())] >= 0)
            continue;
        std::vector<QvmTriMesh::FaceHandle> stack{seed};
        part[size_t(seed.idx())] = int(t.parts);
        while (!stack.empty()) {
            const auto f = stack.back();
            stack.pop_back();
            // Neighbours are reached across edges, so pieces that touch only at a vertex count as
            // separate parts.
            for (const auto g : mesh.ff_range(f))
                if (part[size_t(g.idx())] < 0) {
                    // Marked when pushed, not when popped, so that no face enters the stack twice.
                    part[size_t(g.idx())] = int(t.parts);
                    stack.push_back(g);
                }
        }
        ++t.parts;
    }
    // Isolated vertices are left out, as each would raise the result by one without belonging to a
    // surface. A tetrahedron gives 4 - 6 + 4 = 2.
    long vertices = 0;
    for (const auto v : mesh.vertices())
        vertices += mesh.is_isolated(v) ? 0 : 1;
    t.euler = vertices - long(mesh.n_edges()) + long(mesh.n_faces());
    return t;
}

int CountKind(const DefectAnalysis& analysis, EDefectKind kind)
{
    return int(std::count_if(analysis.defects.begin(), analysis.defects.end(),
                             [&](const Defect& d) { return d.kind == kind; }));
}

// Vertices of the scan whose fans lie well apart: neither they nor their
// neighbours share a vertex.
std::vector<QvmTriMesh::VertexHandle> ApartVertices(const QvmTriMesh& mesh, size_t count)
{
    std::vector<QvmTriMesh::VertexHandle> picked;
    std::set<int> taken;
    // The stride spreads the candidates over the index range: 0, 397, 794 and so on. Fewer than
    // count may come back, so the caller checks the size.
    for (size_t i = 0; i < mesh.n_vertices() && picked.size() < count; i += 397) {
        const auto v = QvmTriMesh::VertexHandle(int(i));
        // The vertex with its two surrounding rings. Two picks with disjoint sets are at least
        // five edges apart, so cutting out both fans leaves two openings that share no vertex.
        std::set<int> ring{v.idx()};
        for (const auto w : mesh.vv_range(v)) {
            ring.insert(w.idx());
            for (const auto x : mesh.vv_range(w))
                ring.insert(x.idx());
        }
        // A fan cut out at a boundary vertex would widen an existing opening instead of making a
        // new one.
        if (mesh.is_boundary(v) || std::any_of(ring.begin(), ring.end(), [&](int r) { return taken.count(r) > 0; }))
            continue;
        taken.insert(ring.begin(), ring.end());
        picked.push_back(v);
    }
    return picked;
}

} // namespace

TEST(ScannedMeshTest, TheCleanScanHasNoDefectAndItsReportDescribesAClosedSolid)
{
    auto bunny = ReadBunny();
    // Stops here after a failed read, which ReadBunny only records.
    ASSERT_GT(bunny->mesh.n_faces(), 1000u);
    const Topology topology = CountTopology(bunny->mesh);
    DefectDetectionSettings everything;
    everything.skipMask = 0;
    const DefectAnalysis analysis = AnalyzeMesh(bunny->mesh, everything);
    ASSERT_TRUE(analysis.completed);
    // One closed part of genus 0, as its halfedges say too.
    EXPECT_TRUE(topology.loops.empty());
    EXPECT_EQ(topology.parts, 1u);
    // With one closed part this equals 2 - 2 * genus, so 2 means no handle, in step with the
    // tunnel count below; a torus would give 0.
    EXPECT_EQ(topology.euler, 2);
    EXPECT_TRUE(analysis.defects.empty());
    EXPECT_EQ(analysis.parts, 1u);
    EXPECT_EQ(analysis.tunnels, 0u);

    const auto model = QvmModel::create(bunny);
    const MeshMeasures measures = MeasureModel(model.get());
    EXPECT_EQ(measures.faces, bunny->mesh.n_faces());
    EXPECT_TRUE(measures.closed);
    EXPECT_GT(measures.area, 0.0);
    EXPECT_GT(measures.volume, 0.0);
    // A solid holds less than its box, and more than a tenth of it for this shape.
    const auto& b = measures.bounds;
    const double box = (b.max.x - b.min.x) * (b.max.y - b.min.y) * (b.max.z - b.min.z);
    EXPECT_LT(measures.volume, box);
    EXPECT_GT(measures.volume, 0.1 * box);
    std::printf("bunny: %zu vertices, %zu faces, area %g, volume %g, box %g x %g x %g (mm)\n", bunny->mesh.n_vertices(),
                bunny->mesh.n_faces(), measures.area, measures.volume, b.max.x - b.min.x, b.max.y - b.min.y,
                b.max.z - b.min.z);
}

TEST(ScannedMeshTest, DamageDoneToTheScanIsListedExactlyAndTheRepairUndoesIt)
{
    const auto bunny = ReadBunny();
    const QvmTriMesh& mesh = bunny->mesh;
    const auto apart = ApartVertices(mesh, 4);
    ASSERT_EQ(apart.size(), 4u);
    // Three holes where the fans of three vertices are cut out, the fan of a
    // fourth turned over, and a small loose piece.
    std::set<int> cut, turned;
    std::vector<uint32_t> holeEdges;
    for (size_t i = 0; i < 3; ++i) {
        for (const auto f : mesh.vf_range(apart[i]))
            cut.insert(f.idx());
        // Round an interior vertex the valence equals the number of faces in the fan and of edges
        // on its rim: six neighbours leave a hole of six edges.
        holeEdges.push_back(uint32_t(mesh.valence(apart[i])));
    }
    for (const auto f : mesh.vf_range(apart[3]))
        turned.insert(f.idx());
    // Both lists are sorted before they are compared, so the order in which the analysis reports
    // holes doesn't matter.
    std::sort(holeEdges.begin(), holeEdges.end());
    DefectTest::Soup soup;
    for (const auto f : mesh.faces()) {
        if (cut.count(f.idx()))
            continue;
        std::vector<DefectTest::Vec> corners;
        for (const auto v : mesh.fv_range(f))
            corners.push_back(mesh.point(v));
        // Corners a, b, c become a, c, b: the same triangle with its winding, and so its normal,
        // reversed.
        if (turned.count(f.idx()))
            std::swap(corners[1], corners[2]);
        soup.face(corners[0], corners[1], corners[2]);
    }
    DefectTest::AddCubes(soup, DefectTest::Vec(500, 500, 500), {{0, 0, 0}}); // square corners: no spikes
    auto damaged = DefectTest::Build(soup);

    DefectDetectionSettings everything;
    everything.skipMask = 0;
    const DefectAnalysis analysis = AnalyzeMesh(damaged->mesh, everything);
    ASSERT_TRUE(analysis.completed);
    std::vector<uint32_t> holes;
    for (const Defect& d : analysis.defects)
        if (d.kind == EDefectKind::Hole)
            holes.push_back(d.edgeCount);
    std::sort(holes.begin(), holes.end());
    EXPECT_EQ(holes, holeEdges);
    EXPECT_EQ(CountKind(analysis, EDefectKind::FlippedFace), 1);
    EXPECT_EQ(CountKind(analysis, EDefectKind::Particle), 1);
    // Three holes, one flipped fan counted as a single defect, and one particle.
    EXPECT_EQ(analysis.defects.size(), 5u); // nothing else

    // The scan and the loose cube; the turned fan doesn't count as a part of its own.
    EXPECT_EQ(analysis.parts, 2u);

    const RepairResult repair = RepairMesh(*damaged, analysis.defects, eFillSmooth);
    EXPECT_TRUE(repair.failed.empty()) << QString::fromStdWString(repair.why).toStdString();
    EXPECT_EQ(repair.repaired.size(), analysis.defects.size());
    const DefectAnalysis again = AnalyzeMesh(damaged->mesh, everything);
    EXPECT_TRUE(again.defects.empty());
    // The loose piece has been removed, not merely dropped from the defect list.
    EXPECT_EQ(again.parts, 1u);
    const auto before = QvmModel::create(ReadBunny()), after = QvmModel::create(damaged);
    const MeshMeasures original = MeasureModel(before.get()), mended = MeasureModel(after.get());
    EXPECT_TRUE(mended.closed);
    // The centre vertices of the cut fans are gone, so the fill can only approximate the old
    // surface; hence one percent of tolerance and no test for equality.
    EXPECT_NEAR(mended.volume, original.volume, 0.01 * original.volume);
    EXPECT_NEAR(mended.area, original.area, 0.01 * original.area);
}
