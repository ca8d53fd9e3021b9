// The repair over scans damaged at random from a seed: each damaged scan is
// written to a file and read back through the readers, analysed, repaired
// and analysed again. No run may crash, leave the mesh's elements in a state
// the halfedge structure does not hold together, or leave a defect the repair
// did not report; a package written from the result reopens.
#include "tools/defect/MeshDefects.h"
#include "tools/defect/MeshRepair.h"

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>

namespace {

using namespace Mavix::Graphics;
using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;
using Mavix::Objects::Defect;
using Mavix::Objects::EDefectKind;
using Vec = OpenMesh::Vec3f;

// A mesh as a file holds it: points and corner triples.
struct Soup {
    std::vector<Vec> points;
    std::vector<std::array<uint32_t, 3>> faces;
};

Soup SoupOf(const QvmTriMesh& mesh)
{
    Soup soup;
    for (const auto v : mesh.vertices())
        soup.points.push_back(mesh.point(v));
    for (const auto f : mesh.faces()) {
        std::array<uint32_t, 3> c{};
        int i = 0;
        for (const auto v : mesh.fv_range(f))
            c[size_t(i++)] = uint32_t(v.idx());
        soup.faces.push_back(c);
    }
    return soup;
}

// The damage a scan picks up on its way, one kind at a time.
enum class EDamage { TurnFan, Duplicate, Fin, DeleteFaces, MergeVertices, Particle, Count };

const char* NameOf(EDamage damage)
{
    switch (damage) {
    case EDamage::TurnFan: return "turned fan";
    case EDamage::Duplicate: return "duplicate";
    case EDamage::Fin: return "fin";
    case EDamage::DeleteFaces: return "deleted faces";
    case EDamage::MergeVertices: return "merged vertices";
    case EDamage::Particle: return "particle";
    default: return "?";
    }
}

class Damager {
public:
    Damager(Soup soup, uint32_t seed) : m_soup(std::move(soup)), m_random(seed)
    {
        for (const auto& p : m_soup.points) {
            m_lo.minimize(p);
            m_hi.maximize(p);
        }
    }

    std::string damage(int times)
    {
        std::string what;
        for (int i = 0; i < times; ++i) {
            const auto kind = EDamage(pick(uint32_t(EDamage::Count)));
            apply(kind);
            what += std::string(what.empty() ? "" : ", ") + NameOf(kind);
        }
        return what;
    }
    const Soup& soup() const { return m_soup; }

private:
    uint32_t pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(m_random); }
    uint32_t anyFace() { return pick(uint32_t(m_soup.faces.size())); }

    // The faces round the corner of a random face.
    std::vector<uint32_t> fanOf(uint32_t vertex) const
    {
        std::vector<uint32_t> fan;
        for (uint32_t f = 0; f < m_soup.faces.size(); ++f)
            if (std::count(m_soup.faces[f].begin(), m_soup.faces[f].end(), vertex))
                fan.push_back(f);
        return fan;
    }

    void apply(EDamage kind)
    {
        if (m_soup.faces.size() < 8)
            return;
        const uint32_t f = anyFace();
        const auto corners = m_soup.faces[f];
        switch (kind) {
        case EDamage::TurnFan:
            for (uint32_t g : fanOf(corners[pick(3)]))
                std::swap(m_soup.faces[g][1], m_soup.faces[g][2]);
            break;
        case EDamage::Duplicate: m_soup.faces.push_back(corners); break;
        case EDamage::Fin: {
            // A third face on a side, standing out of the surface.
            const Vec a = m_soup.points[corners[0]], b = m_soup.points[corners[1]], c = m_soup.points[corners[2]];
            Vec n = (b - a) % (c - a);
            const float length = n.norm();
            if (length <= 0)
                return;
            const Vec tip = (a + b) * 0.5f + n * ((b - a).norm() / length);
            m_soup.points.push_back(tip);
            m_soup.faces.push_back({corners[0], corners[1], uint32_t(m_soup.points.size() - 1)});
            break;
        }
        case EDamage::DeleteFaces: {
            // One face, or the fan round one corner.
            std::vector<uint32_t> gone = pick(2) ? fanOf(corners[0]) : std::vector<uint32_t>{f};
            std::sort(gone.rbegin(), gone.rend());
            for (uint32_t g : gone)
                m_soup.faces.erase(m_soup.faces.begin() + std::ptrdiff_t(g));
            break;
        }
        case EDamage::MergeVertices: {
            // A corner moved onto a vertex two rings away, or onto its neighbour.
            const uint32_t from = corners[0];
            uint32_t onto = corners[1];
            if (pick(2))
                for (uint32_t g : fanOf(corners[1]))
                    for (uint32_t c : m_soup.faces[g])
                        if (c != from && c != corners[1] && c != corners[2])
                            onto = c;
            m_soup.points[from] = m_soup.points[onto];
            break;
        }
        case EDamage::Particle: {
            // A tetrahedron well away from the scan.
            const Vec size = m_hi - m_lo;
            const Vec at = m_hi + size * (0.5f + 0.1f * float(pick(10)));
            const float s = 0.02f * size.norm();
            const uint32_t base = uint32_t(m_soup.points.size());
            m_soup.points.insert(m_soup.points.end(), {at, at + Vec(s, 0, 0), at + Vec(0, s, 0), at + Vec(0, 0, s)});
            m_soup.faces.push_back({base, base + 2, base + 1});
            m_soup.faces.push_back({base, base + 1, base + 3});
            m_soup.faces.push_back({base, base + 3, base + 2});
            m_soup.faces.push_back({base + 1, base + 2, base + 3});
            break;
        }
        default: break;
        }
    }

    Soup m_soup;
    std::mt19937 m_random;
    Vec m_lo{std::numeric_limits<float>::max()}, m_hi{-std::numeric_limits<float>::max()};
};

// The damaged scan as a person's file would hold it: OBJ or ASCII PLY.
std::wstring WriteSoup(const QTemporaryDir& dir, const Soup& soup, int index, bool ply)
{
    const QString path = dir.filePath(QString("damaged-%1.%2").arg(index).arg(ply ? "ply" : "obj"));
    std::ofstream out(path.toStdString());
    out.precision(9);
    if (ply) {
        out << "ply\nformat ascii 1.0\nelement vertex " << soup.points.size()
            << "\nproperty float x\nproperty float y\nproperty float z\nelement face " << soup.faces.size()
            << "\nproperty list uchar int vertex_indices\nend_header\n";
        for (const Vec& p : soup.points)
            out << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
        for (const auto& f : soup.faces)
            out << "3 " << f[0] << ' ' << f[1] << ' ' << f[2] << '\n';
    } else {
        for (const Vec& p : soup.points)
            out << "v " << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
        for (const auto& f : soup.faces)
            out << "f " << f[0] + 1 << ' ' << f[1] + 1 << ' ' << f[2] + 1 << '\n';
    }
    return path.toStdWString();
}

// What is wrong with the halfedge structure and the element status, or empty:
// after the repair no element is left flagged deleted, every face is a
// triangle of live halfedges, and every reference is in range and live.
std::string StatusProblem(const QvmTriMesh& mesh)
{
    const auto nv = int(mesh.n_vertices()), nh = int(mesh.n_halfedges()), nf = int(mesh.n_faces());
    for (const auto v : mesh.all_vertices()) {
        if (mesh.status(v).deleted())
            return "a vertex is flagged deleted";
        const auto h = mesh.halfedge_handle(v);
        if (h.is_valid() && (h.idx() >= nh || mesh.from_vertex_handle(h) != v))
            return "a vertex's halfedge does not leave it";
    }
    for (const auto e : mesh.all_edges())
        if (mesh.status(e).deleted())
            return "an edge is flagged deleted";
    for (const auto h : mesh.all_halfedges()) {
        const auto to = mesh.to_vertex_handle(h);
        const auto next = mesh.next_halfedge_handle(h);
        if (!to.is_valid() || to.idx() >= nv || !next.is_valid() || next.idx() >= nh)
            return "a halfedge leads out of the mesh";
        if (mesh.from_vertex_handle(next) != to || mesh.prev_halfedge_handle(next) != h)
            return "a halfedge's next does not continue it";
        const auto f = mesh.face_handle(h);
        if (f.is_valid() && (f.idx() >= nf || mesh.face_handle(next) != f))
            return "a face's halfedges belong to another face";
    }
    for (const auto f : mesh.all_faces()) {
        if (mesh.status(f).deleted())
            return "a face is flagged deleted";
        auto h = mesh.halfedge_handle(f);
        if (!h.is_valid() || h.idx() >= nh)
            return "a face without its halfedge";
        int sides = 0;
        for (auto at = h; sides < 4; at = mesh.next_halfedge_handle(at)) {
            ++sides;
            if (mesh.next_halfedge_handle(at) == h)
                break;
        }
        if (sides != 3)
            return "a face that is not a triangle";
    }
    return {};
}

std::map<EDefectKind, int> KindsOf(const std::vector<Defect>& defects)
{
    std::map<EDefectKind, int> kinds;
    for (const Defect& d : defects)
        ++kinds[d.kind];
    return kinds;
}

std::string Describe(const std::map<EDefectKind, int>& kinds)
{
    static const char* const names[] = {"hole",      "self-intersection",
                                        "particle",  "non-manifold edge",
                                        "pinch",     "degenerate",
                                        "duplicate", "flipped",
                                        "spike",     "tunnel"};
    std::string text;
    for (const auto& [kind, n] : kinds)
        text += std::to_string(n) + " " + names[size_t(kind)] + " ";
    return text;
}

DefectDetectionSettings Everything()
{
    DefectDetectionSettings settings;
    settings.skipMask = 0x44; // every type the analysis command looks for but spikes
    return settings;
}

} // namespace

TEST(RepairPropertyTest, RandomlyDamagedScansAreRepairedOrTheRepairSaysWhatItLeft)
{
    ModelData bunny;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(KVL_TEST_DATA_DIR L"/meshes/bunny.ply", bunny, {}, error)) << error;
    const Soup clean = SoupOf(bunny.mesh);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int kMeshes = 300;
    const auto started = std::chrono::steady_clock::now();
    int sound = 0, packaged = 0;
    std::map<EDefectKind, int> left;
    for (int i = 0; i < kMeshes; ++i) {
        Damager damager(clean, uint32_t(1000 + i));
        const std::string what = damager.damage(1 + i % 4);
        SCOPED_TRACE("mesh " + std::to_string(i) + ": " + what);
        const std::wstring path = WriteSoup(dir, damager.soup(), i, i % 2 == 1);
        auto data = std::make_shared<ModelData>();
        ASSERT_TRUE(Mavix::IO::Formats::readMesh(path, *data, {}, error)) << error;
        const DefectAnalysis first = AnalyzeMesh(data->mesh, Everything());
        ASSERT_TRUE(first.completed);

        const RepairResult repair =
            RepairMeshRepeatedly(*data, first.defects, Mavix::Objects::eDefectAllTypes, Everything(), eFillSmooth);
        ASSERT_EQ(StatusProblem(data->mesh), "");
        const DefectAnalysis again = AnalyzeMesh(data->mesh, Everything());
        ASSERT_TRUE(again.completed);
        // What is found now is what the repair said it left.
        EXPECT_EQ(Describe(KindsOf(again.defects)), Describe(KindsOf(repair.remaining)));
        if (!repair.remaining.empty()) {
            EXPECT_FALSE(repair.why.empty());
        }
        if (again.defects.empty())
            ++sound;
        else
            std::printf("mesh %d (%s): left %s(%s)\n", i, what.c_str(), Describe(KindsOf(again.defects)).c_str(),
                        QString::fromStdWString(repair.why).toUtf8().constData());
        for (const auto& [kind, n] : KindsOf(again.defects))
            left[kind] += n;

        // A package of the repaired scan reopens, its damage check content.
        if (i % 10 == 0 && data->mesh.n_faces() > 0) {
            const std::wstring package = dir.filePath(QString("repaired-%1.qvm").arg(i)).toStdWString();
            ASSERT_EQ(Mavix::IO::GetMeshIOService()->writePackage(*data, package, {}), Mavix::IO::eMeshSaved);
            ModelData reopened;
            EXPECT_EQ(Mavix::IO::GetMeshIOService()->openPackage(package, reopened, {}), Mavix::IO::eMeshLoaded);
            EXPECT_EQ(reopened.mesh.n_faces(), data->mesh.n_faces());
            ++packaged;
        }
        QFile::remove(QString::fromStdWString(path));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%d damaged scans in %.1f s: %d sound after the repair; %d packages reopened; left: %s\n", kMeshes,
                seconds, sound, packaged, Describe(left).c_str());
    // Most damage is mended outright; what is left is what a vertex moved onto
    // another one folds into pockets of coincident faces.
    EXPECT_GE(sound, kMeshes * 97 / 100);
}

// A vertex of the scan moved onto one two rings away: the two sheets then
// meet along the edge to their shared neighbour. The repair parts them
// (cutting faces out and filling the opening would make the same edge again),
// then mends what the parted sheets show.
TEST(RepairPropertyTest, SheetsMetAlongAnEdgeArePartedNotCut)
{
    ModelData bunny;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(KVL_TEST_DATA_DIR L"/meshes/bunny.ply", bunny, {}, error)) << error;
    const QvmTriMesh& mesh = bunny.mesh;
    // Pairs v, w that share exactly one neighbour and no edge.
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (const auto v : mesh.vertices()) {
        if (mesh.is_boundary(v) || pairs.size() >= 200)
            continue;
        for (const auto n : mesh.vv_range(v))
            for (const auto w : mesh.vv_range(n)) {
                if (w == v || mesh.find_halfedge(v, w).is_valid())
                    continue;
                int shared = 0;
                for (const auto a : mesh.vv_range(v))
                    shared += mesh.find_halfedge(a, w).is_valid() ? 1 : 0;
                if (shared == 1)
                    pairs.emplace_back(uint32_t(v.idx()), uint32_t(w.idx()));
            }
    }
    // The first whose move leaves no face crossing another.
    QTemporaryDir dir;
    std::shared_ptr<ModelData> data;
    DefectAnalysis first;
    for (size_t i = 0; i < pairs.size() && !data; ++i) {
        Soup soup = SoupOf(mesh);
        soup.points[pairs[i].first] = soup.points[pairs[i].second];
        const std::wstring path = WriteSoup(dir, soup, int(i), i % 2 == 1);
        auto read = std::make_shared<ModelData>();
        ASSERT_TRUE(Mavix::IO::Formats::readMesh(path, *read, {}, error)) << error;
        first = AnalyzeMesh(read->mesh, Everything());
        if (Describe(KindsOf(first.defects)) == "1 non-manifold edge ")
            data = read;
    }
    ASSERT_NE(data, nullptr);
    const RepairResult repair =
        RepairMeshRepeatedly(*data, first.defects, Mavix::Objects::eDefectAllTypes, Everything(), eFillSmooth);
    EXPECT_TRUE(repair.failed.empty());
    EXPECT_TRUE(repair.remaining.empty()) << Describe(KindsOf(repair.remaining));
    EXPECT_EQ(StatusProblem(data->mesh), "");
    EXPECT_EQ(Describe(KindsOf(AnalyzeMesh(data->mesh, Everything()).defects)), "");
}
