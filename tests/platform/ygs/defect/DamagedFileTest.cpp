// Damaged scans as files: the bunny with known damage written as OBJ, PLY and
// upper-case ASCII STL, read back through the readers, checked for a sound
// element status, converted to a package, reopened and analysed. Each file is
// analysed with exactly its damage, before and after the package.
#include "DefectFixture.h"
#include "tools/defect/MeshDefects.h"

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

using namespace Mavix::Graphics;
using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;
using Mavix::Objects::Defect;
using Mavix::Objects::EDefectKind;
using Vec = OpenMesh::Vec3f;
using Face = std::array<int, 3>;

// The damage done to the bunny; each at a place of its own.
struct Damage {
    const char* name;
    bool flippedFan = false; // the faces round a vertex walked the other way
    bool duplicate = false;  // one face given twice
    bool fin = false;        // a third face on one edge
    bool pinch = false;      // two faces of one fan cut out, so two fans meet at the vertex
    int holes = 0;           // fans cut out
    bool particle = false;   // a small closed cube far off
};

// What the analysis lists for a damage: per kind its count, holes by their edges.
struct Listing {
    std::map<EDefectKind, int> kinds;
    std::vector<uint32_t> holeEdges;
    bool operator==(const Listing& other) const { return kinds == other.kinds && holeEdges == other.holeEdges; }
};

std::string Describe(const Listing& listing)
{
    std::string text;
    for (const auto& [kind, count] : listing.kinds)
        text += "kind " + std::to_string(int(kind)) + " x" + std::to_string(count) + "; ";
    text += "holes:";
    for (uint32_t edges : listing.holeEdges)
        text += " " + std::to_string(edges);
    return text;
}

Listing ListingOf(const DefectAnalysis& analysis)
{
    Listing listing;
    for (const Defect& d : analysis.defects) {
        ++listing.kinds[d.kind];
        if (d.kind == EDefectKind::Hole)
            listing.holeEdges.push_back(d.edgeCount);
    }
    std::sort(listing.holeEdges.begin(), listing.holeEdges.end());
    return listing;
}

DefectDetectionSettings Everything()
{
    DefectDetectionSettings settings;
    settings.skipMask = 0x54; // what the analysis command asks for: no spikes, tunnels or debug
    return settings;
}

struct IndexedMesh {
    std::vector<Vec> points;
    std::vector<Face> faces;
};

ModelData ReadBunny()
{
    ModelData data;
    std::string error;
    EXPECT_TRUE(Mavix::IO::Formats::readMesh(KVL_TEST_DATA_DIR L"/meshes/bunny.ply", data, {}, error)) << error;
    return data;
}

// Vertices of the scan whose two-rings do not touch, none on a boundary.
std::vector<int> ApartVertices(const QvmTriMesh& mesh, size_t count)
{
    std::vector<int> picked;
    std::set<int> taken;
    for (size_t i = 0; i < mesh.n_vertices() && picked.size() < count; i += 211) {
        const auto v = QvmTriMesh::VertexHandle(int(i));
        std::set<int> ring{v.idx()};
        for (const auto w : mesh.vv_range(v)) {
            ring.insert(w.idx());
            for (const auto x : mesh.vv_range(w))
                ring.insert(x.idx());
        }
        if (mesh.is_boundary(v) || mesh.valence(v) < 5
            || std::any_of(ring.begin(), ring.end(), [&](int r) { return taken.count(r) > 0; }))
            continue;
        taken.insert(ring.begin(), ring.end());
        picked.push_back(v.idx());
    }
    return picked;
}

// The bunny with the damage, and what an analysis must list for it.
IndexedMesh Damaged(const QvmTriMesh& bunny, const Damage& damage, Listing& expected)
{
    IndexedMesh out;
    for (const auto v : bunny.vertices())
        out.points.push_back(bunny.point(v));
    const std::vector<int> apart = ApartVertices(bunny, 8);
    EXPECT_EQ(apart.size(), 8u);
    size_t next = 0;
    const auto fanOf = [&](int v) {
        std::vector<int> fan;
        for (const auto f : bunny.vf_range(QvmTriMesh::VertexHandle(v)))
            fan.push_back(f.idx());
        return fan;
    };
    std::set<int> cut, flipped;
    if (damage.flippedFan) {
        for (int f : fanOf(apart[next++]))
            flipped.insert(f);
        expected.kinds[EDefectKind::FlippedFace] += 1;
    }
    for (int h = 0; h < damage.holes; ++h) {
        const int v = apart[next++];
        for (int f : fanOf(v))
            cut.insert(f);
        expected.kinds[EDefectKind::Hole] += 1;
        expected.holeEdges.push_back(uint32_t(bunny.valence(QvmTriMesh::VertexHandle(v))));
    }
    if (damage.pinch) {
        // Two faces of the fan apart from each other: two three-edge holes
        // that meet at the vertex, whose fan is now two.
        const std::vector<int> fan = fanOf(apart[next++]);
        cut.insert(fan[0]);
        cut.insert(fan[fan.size() / 2]);
        expected.kinds[EDefectKind::Hole] += 2;
        expected.holeEdges.push_back(3);
        expected.holeEdges.push_back(3);
        expected.kinds[EDefectKind::NonManifoldVertex] += 1;
    }
    for (const auto f : bunny.faces()) {
        if (cut.count(f.idx()))
            continue;
        Face corners;
        int k = 0;
        for (const auto v : bunny.fv_range(f))
            corners[size_t(k++)] = v.idx();
        if (flipped.count(f.idx()))
            std::swap(corners[1], corners[2]);
        out.faces.push_back(corners);
    }
    if (damage.duplicate) {
        // A face of the fan of a vertex apart, so that it touches no other damage.
        out.faces.push_back(out.faces[size_t(fanOf(apart[next++])[0])]);
        expected.kinds[EDefectKind::DuplicateFace] += 1;
    }
    if (damage.fin) {
        // On an edge of a face near a vertex apart, standing out along the face's normal.
        const auto face = QvmTriMesh::FaceHandle(fanOf(apart[next++])[0]);
        std::vector<int> corners;
        for (const auto v : bunny.fv_range(face))
            corners.push_back(v.idx());
        const Vec a = bunny.point(QvmTriMesh::VertexHandle(corners[0]));
        const Vec b = bunny.point(QvmTriMesh::VertexHandle(corners[1]));
        const Vec c = bunny.point(QvmTriMesh::VertexHandle(corners[2]));
        const Vec normal = ((b - a) % (c - a)).normalized();
        out.points.push_back((a + b) * 0.5f + normal * (b - a).norm());
        out.faces.push_back({corners[0], corners[1], int(out.points.size() - 1)});
        expected.kinds[EDefectKind::NonManifoldEdge] += 1;
    }
    if (damage.particle) {
        DefectTest::Soup cube;
        DefectTest::AddCubes(cube, Vec(500, 500, 500), {{0, 0, 0}});
        const int base = int(out.points.size());
        out.points.insert(out.points.end(), cube.points.begin(), cube.points.end());
        for (const auto& f : cube.faces)
            out.faces.push_back({base + f[0], base + f[1], base + f[2]});
        expected.kinds[EDefectKind::Particle] += 1;
    }
    std::sort(expected.holeEdges.begin(), expected.holeEdges.end());
    return out;
}

std::string ObjText(const IndexedMesh& mesh)
{
    std::string text = "# damaged bunny\n";
    char line[128];
    for (const Vec& p : mesh.points) {
        std::snprintf(line, sizeof line, "v %.9g %.9g %.9g\n", double(p[0]), double(p[1]), double(p[2]));
        text += line;
    }
    for (const Face& f : mesh.faces) {
        std::snprintf(line, sizeof line, "f %d %d %d\n", f[0] + 1, f[1] + 1, f[2] + 1);
        text += line;
    }
    return text;
}

// Binary little-endian, as the scan itself.
std::string PlyBytes(const IndexedMesh& mesh)
{
    std::string bytes = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(mesh.points.size())
                        + "\nproperty float x\nproperty float y\nproperty float z\nelement face "
                        + std::to_string(mesh.faces.size()) + "\nproperty list uchar int vertex_indices\nend_header\n";
    const auto put = [&bytes](const void* data, size_t size) { bytes.append(static_cast<const char*>(data), size); };
    for (const Vec& p : mesh.points)
        put(p.data(), 12);
    for (const Face& f : mesh.faces) {
        const unsigned char three = 3;
        put(&three, 1);
        const int32_t corners[3] = {f[0], f[1], f[2]};
        put(corners, 12);
    }
    return bytes;
}

// In capitals, as many CAD programs write it.
std::string UpperCaseStl(const IndexedMesh& mesh)
{
    std::string text = "SOLID DAMAGED_BUNNY\n";
    char line[160];
    for (const Face& f : mesh.faces) {
        text += "  FACET NORMAL 0.0E+00 0.0E+00 0.0E+00\n    OUTER LOOP\n";
        for (int corner : f) {
            const Vec& p = mesh.points[size_t(corner)];
            std::snprintf(line, sizeof line, "      VERTEX %.9E %.9E %.9E\n", double(p[0]), double(p[1]), double(p[2]));
            text += line;
        }
        text += "    ENDLOOP\n  ENDFACET\n";
    }
    return text + "ENDSOLID DAMAGED_BUNNY\n";
}

bool WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

// No element flagged deleted after a read, and a compaction keeps them all:
// a live element flagged deleted makes OpenMesh's garbage collection abort.
void ExpectSoundStatus(const QvmTriMesh& mesh, const std::string& what)
{
    size_t deleted = 0;
    for (const auto v : mesh.all_vertices())
        deleted += mesh.status(v).deleted() ? 1 : 0;
    for (const auto e : mesh.all_edges())
        deleted += mesh.status(e).deleted() ? 1 : 0;
    for (const auto f : mesh.all_faces())
        deleted += mesh.status(f).deleted() ? 1 : 0;
    EXPECT_EQ(deleted, 0u) << what;
    for (const auto f : mesh.faces())
        for (const auto h : mesh.fh_range(f))
            ASSERT_EQ(mesh.face_handle(h), f) << what;
    QvmTriMesh compacted = mesh;
    compacted.garbage_collection();
    EXPECT_EQ(compacted.n_faces(), mesh.n_faces()) << what;
    EXPECT_EQ(compacted.n_edges(), mesh.n_edges()) << what;
    EXPECT_EQ(compacted.n_vertices(), mesh.n_vertices()) << what;
}

struct FileCase {
    Damage damage;
    const char* suffix;
};

class DamagedFileTest : public ::testing::TestWithParam<FileCase> {};

} // namespace

TEST_P(DamagedFileTest, ReadsConvertsReopensAndIsAnalysedWithExactlyItsDamage)
{
    const FileCase& param = GetParam();
    const ModelData bunny = ReadBunny();
    ASSERT_GT(bunny.mesh.n_faces(), 3000u);
    Listing expected;
    const IndexedMesh damaged = Damaged(bunny.mesh, param.damage, expected);
    const std::string suffix = param.suffix;
    const std::string what = std::string(param.damage.name) + "." + suffix;

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QString::fromStdString("damaged." + suffix));
    const std::string bytes = suffix == "obj"   ? ObjText(damaged)
                              : suffix == "ply" ? PlyBytes(damaged)
                                                : UpperCaseStl(damaged);
    ASSERT_TRUE(WriteFile(file, bytes));

    ModelData read;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(file.toStdWString(), read, {}, error)) << what << ": " << error;
    EXPECT_GE(read.mesh.n_faces(), damaged.faces.size() - (param.damage.duplicate ? 1 : 0)) << what;
    ExpectSoundStatus(read.mesh, what);

    const DefectAnalysis analysis = AnalyzeMesh(read.mesh, Everything());
    ASSERT_TRUE(analysis.completed);
    const Listing found = ListingOf(analysis);
    EXPECT_EQ(found, expected) << what << "\n found: " << Describe(found) << "\n wanted: " << Describe(expected);

    // The converter's road: a package, reopened with the damage check.
    const std::wstring package = folder.filePath(QStringLiteral("damaged.qvm")).toStdWString();
    Mavix::IO::MeshIOService* service = Mavix::IO::GetMeshIOService();
    ASSERT_EQ(service->writePackage(read, package, {}), Mavix::IO::eMeshSaved) << what;
    EXPECT_FALSE(service->isQvmCorrupted(package)) << what;
    ModelData reopened;
    ASSERT_EQ(service->openPackage(package, reopened, {}), Mavix::IO::eMeshLoaded) << what;
    EXPECT_EQ(reopened.mesh.n_faces(), read.mesh.n_faces()) << what;
    EXPECT_EQ(reopened.mesh.n_vertices(), read.mesh.n_vertices()) << what;
    ExpectSoundStatus(reopened.mesh, what + " reopened");
    const DefectAnalysis again = AnalyzeMesh(reopened.mesh, Everything());
    ASSERT_TRUE(again.completed);
    EXPECT_EQ(ListingOf(again), expected) << what << " reopened: " << Describe(ListingOf(again));
}

namespace {

const Damage kFlippedFan{"flipped_fan", true};
const Damage kDuplicate{"duplicate_face", false, true};
const Damage kFin{"fin", false, false, true};
const Damage kPinch{"pinch", false, false, false, true};
const Damage kHoles{"holes", false, false, false, false, 4};
const Damage kParticle{"particle", false, false, false, false, 0, true};
const Damage kAll{"all_at_once", true, true, true, true, 3, true};
const Damage kNone{"undamaged"};

std::vector<FileCase> Cases()
{
    std::vector<FileCase> cases;
    for (const Damage& damage : {kFlippedFan, kDuplicate, kFin, kPinch, kHoles, kParticle, kAll})
        for (const char* suffix : {"obj", "ply"})
            cases.push_back({damage, suffix});
    // Upper-case ASCII STL: welded by position, so every damage reads as in the others.
    cases.push_back({kNone, "stl"});
    cases.push_back({kFlippedFan, "stl"});
    cases.push_back({kAll, "stl"});
    return cases;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             return std::string(info.param.damage.name) + "_" + info.param.suffix;
                         });
