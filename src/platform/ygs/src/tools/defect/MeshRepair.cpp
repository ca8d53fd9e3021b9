/*
 * Edits a mesh in place to mend a list of defects, each named by the face and vertex indices of
 * its analysis. One pass welds the mesh, edits defect by defect against that fixed weld, and marks
 * the faces it has used so that a later defect cannot act on outdated ones. Holes and the openings
 * left by removed surface faces wait until all other edits are done; they are then found again on
 * a fresh weld by the positions of their corners, because indices do not carry over. An outer loop
 * alternates such passes with a new analysis until nothing mendable is left, a pass changes
 * nothing or the rounds run out.
 */
#include "tools/defect/MeshRepair.h"

#include "tools/defect/MeshDefects.h"
#include "tools/defect/MeshTopology.h"
#include "tools/holes/HoleFilling.h"
#include "tools/holes/MeshEditor.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>
#include <set>

namespace Mavix::Graphics {
namespace {

using Objects::Defect;
using Objects::EDefectKind;
using Mesh = IO::QvmTriMesh;
using PositionKey = std::array<uint32_t, 3>;
using PositionSet = std::set<PositionKey>;

// The exact bits of a position, used to recognise a point after indices have changed. Negative
// zero is turned into plain zero first: (-0.0, 1, 2) and (0.0, 1, 2) are the same point but differ
// in their bits. No tolerance is applied, so a vertex moved by a hair has another key.
PositionKey KeyOf(const OpenMesh::Vec3f& p)
{
    PositionKey key{};
    for (int i = 0; i < 3; ++i) {
        float value = p[i] == 0.0f ? 0.0f : p[i];
        std::memcpy(&key[size_t(i)], &value, sizeof value);
    }
    return key;
}

// State of one pass over one mesh; m_mesh and m_edit both work on the mesh inside m_data, so an
// edit through either is seen by the other. run is meant to be called once, as it hands its result
// away at the end.
class Repair {
public:
    Repair(IO::ModelData& data, EQvmFillType fill) : m_data(data), m_mesh(data.mesh), m_edit(data.mesh), m_fill(fill) {}

    RepairResult run(const std::vector<Defect>& defects);

private:
    // Every failed id is recorded, but only the first reason is kept.
    void fail(const Defect& defect, const std::wstring& why)
    {
        m_result.failed.push_back(defect.id);
        if (m_result.why.empty())
            m_result.why = why;
    }
    bool facesValid(const Defect& defect) const;
    void killFaces(const std::vector<uint32_t>& faces, bool leavesOpening);
    void keepTwoAtEdge(const Defect& defect);
    VertexHandle cornerAt(uint32_t face, uint32_t welded) const;
    bool partSheets(const Defect& defect, const std::array<uint32_t, 2>& kept, const std::array<uint32_t, 2>& other);
    void turnPatch(const Defect& defect);
    void separateFans(const Defect& defect);
    void fillOpenings();
    bool fillLoop(const std::vector<uint32_t>& loop, const WeldedMesh& welded,
                  const std::vector<std::vector<VertexHandle>>& copies, EQvmFillType fill);

    IO::ModelData& m_data;
    Mesh& m_mesh;
    MeshEditor m_edit;
    EQvmFillType m_fill;
    // Taken before the first edit and not updated, so it describes the mesh as analysed. It may be
    // indexed only with faces and vertices that existed then.
    WeldedMesh m_welded;
    EdgeMap m_edges;
    std::vector<uint8_t> m_touched; // faces already edited by an earlier defect
    PositionSet m_openings;         // corners of removed surface faces
    std::vector<uint32_t> m_openingIds;
    std::vector<std::pair<PositionSet, uint32_t>> m_holes; // wanted loops and their defect ids
    RepairResult m_result;
};

// The size of m_touched is the face count before any edit, so an index beyond it is refused as
// well. A defect without faces passes, which lets a hole through that is described by its vertices
// alone.
bool Repair::facesValid(const Defect& defect) const
{
    return std::all_of(defect.faces.begin(), defect.faces.end(),
                       [&](uint32_t f) { return f < m_touched.size() && !m_touched[f]; });
}

void Repair::killFaces(const std::vector<uint32_t>& faces, bool leavesOpening)
{
    for (uint32_t f : faces) {
        m_touched[f] = 1;
        // Positions are noted rather than vertex indices, since fillOpenings works on a new weld
        // with its own numbering.
        if (leavesOpening)
            for (uint32_t v : m_welded.faces[f])
                m_openings.insert(KeyOf(m_welded.points[v]));
        m_edit.remove(FaceHandle(int(f)));
    }
}

// Keeps the two faces of the edge that sit best in the surface (most of their
// other sides shared with one neighbour) and walk it opposite ways.
void Repair::keepTwoAtEdge(const Defect& defect)
{
    // Counts the sides that have exactly one neighbour. The defect's own edge has more than two
    // faces and adds nothing, so a face joined on both other sides scores 2 and one with a loose
    // side scores 1.
    const auto score = [&](uint32_t f) {
        int s = 0;
        for (int k = 0; k < 3; ++k)
            s += m_edges.neighbour[3 * size_t(f) + size_t(k)] != kNoFace ? 1 : 0;
        return s;
    };
    const uint64_t key = EdgeKey(m_welded.weldOf[defect.vertices[0]], m_welded.weldOf[defect.vertices[1]]);
    // True when the face walks the edge from the lower to the higher welded index. With corners 7,
    // 3, 9 and the edge 3-7 the face goes from 7 to 3, which gives false. Two faces fit together
    // along an edge when their answers differ.
    const auto forward = [&](uint32_t f) {
        const auto& c = m_welded.faces[f];
        for (int s = 0; s < 3; ++s)
            if (EdgeKey(c[size_t(s)], c[size_t((s + 1) % 3)]) == key)
                return c[size_t(s)] < c[size_t((s + 1) % 3)];
        return false;
    };
    std::vector<uint32_t> faces = defect.faces;
    // Stable, so faces with equal scores keep the order of the defect and the choice is
    // repeatable.
    std::stable_sort(faces.begin(), faces.end(), [&](uint32_t a, uint32_t b) { return score(a) > score(b); });
    // Four faces that make two pairs of neighbours in the scan, each pair on
    // a mesh edge of its own, are two sheets: they are kept as such.
    const uint32_t ends[2] = {m_welded.weldOf[defect.vertices[0]], m_welded.weldOf[defect.vertices[1]]};
    const auto sheet = [&](uint32_t a, uint32_t b) {
        return forward(a) != forward(b) && cornerAt(a, ends[0]) == cornerAt(b, ends[0])
               && cornerAt(a, ends[1]) == cornerAt(b, ends[1]);
    };
    // Face 0 is paired with each other face in turn, which covers the three ways to split four
    // faces into pairs: with j = 2 the pairs are 0, 2 and 1, 3.
    if (faces.size() == 4)
        for (size_t j = 1; j < 4; ++j) {
            std::array<uint32_t, 2> other{};
            for (size_t k = 1, n = 0; k < 4; ++k)
                if (k != j)
                    other[n++] = faces[k];
            if (sheet(faces[0], faces[j]) && sheet(other[0], other[1])
                && partSheets(defect, {faces[0], faces[j]}, other))
                return;
        }
    // The first pair in score order that walks the edge opposite ways. For directions true, true,
    // false that is faces 0 and 2, and face 1 is spare. If all walk it the same way no pair is
    // found and all of them count as spare.
    std::pair<uint32_t, uint32_t> keep{kNoFace, kNoFace};
    for (size_t i = 0; i < faces.size() && keep.first == kNoFace; ++i)
        for (size_t j = i + 1; j < faces.size(); ++j)
            if (forward(faces[i]) != forward(faces[j])) {
                keep = {faces[i], faces[j]};
                break;
            }
    std::vector<uint32_t> extra;
    for (uint32_t f : faces)
        if (f != keep.first && f != keep.second)
            extra.push_back(f);
    // Two spare faces that fit each other may still be a sheet of their own, even though the kept
    // pair did not pass the stricter test above. Parting them is tried before cutting.
    if (extra.size() == 2 && keep.first != kNoFace && forward(extra[0]) != forward(extra[1])
        && partSheets(defect, {keep.first, keep.second}, {extra[0], extra[1]}))
        return;
    killFaces(extra, true);
}

// The face's corner at a welded vertex, or none.
VertexHandle Repair::cornerAt(uint32_t face, uint32_t welded) const
{
    // Reads the live mesh but looks vertices up in the first weld, so the face must still stand on
    // vertices that existed at the start. Faces that passed facesValid do.
    for (const VertexHandle v : m_mesh.fv_range(FaceHandle(int(face))))
        if (m_welded.weldOf[size_t(v.idx())] == welded)
            return v;
    return VertexHandle();
}

// Two sheets of surface that meet only along the edge, the second on a mesh
// edge of its own (a vertex of the scan moved onto another one), are parted
// rather than cut: the second sheet's vertex at a shared end moves a hair into
// that sheet, so nothing is lost and no opening is left.
bool Repair::partSheets(const Defect& defect, const std::array<uint32_t, 2>& kept, const std::array<uint32_t, 2>& other)
{
    std::vector<VertexHandle> moved;
    for (uint32_t end : {m_welded.weldOf[defect.vertices[0]], m_welded.weldOf[defect.vertices[1]]}) {
        const VertexHandle own = cornerAt(other[0], end);
        // The second pair is one sheet only when both its faces hold the same mesh edge.
        if (!own.is_valid() || own != cornerAt(other[1], end))
            return false;
        // A vertex that a kept face also uses stays where it is, since moving it would drag the
        // first sheet along.
        if (own != cornerAt(kept[0], end) && own != cornerAt(kept[1], end))
            moved.push_back(own);
    }
    // Both ends are shared with the kept faces, so no move could part the sheets and the caller
    // has to cut.
    if (moved.empty())
        return false;
    for (const VertexHandle v : moved) {
        OpenMesh::Vec3f middle(0.0f, 0.0f, 0.0f);
        float length = 0;
        int count = 0;
        const OpenMesh::Vec3f at = m_mesh.point(v);
        for (const auto w : m_mesh.vv_range(v)) {
            middle += m_mesh.point(w);
            length += (m_mesh.point(w) - at).norm();
            ++count;
        }
        if (count == 0)
            return false;
        middle /= float(count);
        length /= float(count);
        const OpenMesh::Vec3f towards = middle - at;
        const float norm = towards.norm();
        // Written as negations so that NaN is refused along with zero. A vertex exactly at the
        // mean of its neighbours has no direction to move in.
        if (!(norm > 0) || !(length > 0))
            return false;
        // The step is a thousandth of the mean length of the edges at the vertex, however far the
        // middle lies: edges averaging 2 give a move of 0.002.
        m_mesh.set_point(v, at + towards * (1e-3f * length / norm));
        // The faces round it are no longer those the analysis saw.
        for (const auto f : m_mesh.vf_range(v))
            if (size_t(f.idx()) < m_touched.size())
                m_touched[size_t(f.idx())] = 1;
    }
    return true;
}

// All faces of the patch are taken out before the first is put back. Turned one at a time, a face
// would want the same halfedge as a neighbour in the patch that still runs the old way, and the
// halfedge structure would refuse it.
void Repair::turnPatch(const Defect& defect)
{
    std::vector<SavedFace> saved;
    for (uint32_t f : defect.faces) {
        saved.push_back(m_edit.save(FaceHandle(int(f))));
        m_touched[f] = 1;
        m_edit.remove(FaceHandle(int(f)));
    }
    for (const SavedFace& face : saved) {
        SavedFace turned = face;
        // Corners a, b, c become a, c, b, which reverses the walk; the texture coordinates swap
        // along so that each stays with its corner.
        std::swap(turned.corners[1], turned.corners[2]);
        std::swap(turned.uv[1], turned.uv[2]);
        // Stitched to the welded neighbours where the surface takes it.
        std::array<VertexHandle, 3> stitched;
        for (int i = 0; i < 3; ++i)
            stitched[size_t(i)] =
                VertexHandle(int(m_welded.representative[m_welded.weldOf[size_t(turned.corners[size_t(i)].idx())]]));
        const FaceHandle added = m_mesh.add_face(stitched[0], stitched[1], stitched[2]);
        // The mesh refuses a face that would make an edge or vertex non-manifold. The turned face
        // then goes back on its former vertices, so it is not lost but stays unstitched.
        if (!added.is_valid()) {
            m_edit.add(turned.corners, &turned);
            continue;
        }
        // The stitched face keeps the corner data of the turned one.
        if (m_mesh.has_face_texture_index())
            m_mesh.set_texture_index(added, turned.texture);
        if (m_mesh.has_halfedge_texcoords2D())
            for (const auto h : m_mesh.fh_range(added))
                for (int k = 0; k < 3; ++k)
                    if (stitched[size_t(k)] == m_mesh.to_vertex_handle(h))
                        m_mesh.set_texcoord2D(h, turned.uv[size_t(k)]);
    }
}

// The fans of the vertex, joined through the far sides of their faces; all
// but the biggest get a vertex of their own, moved a hair into the fan so that
// the parts no longer share a point.
void Repair::separateFans(const Defect& defect)
{
    const uint32_t centre = m_welded.weldOf[defect.vertices[0]];
    // The welded vertices around the centre, sorted and without repeats, so that a binary search
    // turns each into a small index for the union-find below.
    std::vector<uint32_t> link;
    for (uint32_t f : defect.faces)
        for (uint32_t c : m_welded.faces[f])
            if (c != centre)
                link.push_back(c);
    std::sort(link.begin(), link.end());
    link.erase(std::unique(link.begin(), link.end()), link.end());
    std::vector<uint32_t> parent(link.size());
    std::iota(parent.begin(), parent.end(), 0u);
    const auto index = [&](uint32_t v) {
        return uint32_t(std::lower_bound(link.begin(), link.end(), v) - link.begin());
    };
    const auto find = [&](uint32_t x) {
        // Halves the path on the way to the root, which keeps later searches short.
        while (parent[x] != x)
            x = parent[x] = parent[parent[x]];
        return x;
    };
    const auto others = [&](uint32_t f) {
        std::array<uint32_t, 2> o{};
        int n = 0;
        for (uint32_t c : m_welded.faces[f])
            if (c != centre && n < 2)
                o[size_t(n++)] = c;
        return o;
    };
    // Faces whose far sides share a vertex fall into one fan. Far sides 4-5, 5-6 and 8-9 give the
    // link 4, 5, 6, 8, 9 and the roots 0 and 3: one fan of two faces and one of a single face. The
    // lower root wins, so the grouping does not depend on face order.
    for (uint32_t f : defect.faces) {
        const auto o = others(f);
        const uint32_t a = find(index(o[0])), b = find(index(o[1]));
        if (a != b)
            parent[std::max(a, b)] = std::min(a, b);
    }
    std::map<uint32_t, std::vector<uint32_t>> fans;
    for (uint32_t f : defect.faces)
        fans[find(index(others(f)[0]))].push_back(f);
    // Among fans of equal size the first, with the lowest root, keeps the original vertex.
    auto biggest = std::max_element(fans.begin(), fans.end(),
                                    [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
    const OpenMesh::Vec3f at = m_welded.points[centre];
    for (auto it = fans.begin(); it != fans.end(); ++it) {
        if (it == biggest)
            continue;
        OpenMesh::Vec3f middle(0.0f, 0.0f, 0.0f);
        float length = 0;
        for (uint32_t f : it->second) {
            for (uint32_t c : others(f)) {
                middle += m_welded.points[c];
                length += (m_welded.points[c] - at).norm();
            }
        }
        // Each face adds its two far corners, so a vertex between two faces of the fan counts
        // twice in the mean; two faces give four terms.
        const float count = float(2 * it->second.size());
        middle /= count;
        length /= count;
        OpenMesh::Vec3f towards = middle - at;
        const float norm = towards.norm();
        // With no direction to move in, the copy stays at the centre's position.
        const OpenMesh::Vec3f moved = norm > 0 ? at + towards * (1e-3f * length / norm) : at;
        const VertexHandle own = m_edit.copyVertex(VertexHandle(int(defect.vertices[0])), moved);
        std::vector<SavedFace> saved;
        for (uint32_t f : it->second) {
            saved.push_back(m_edit.save(FaceHandle(int(f))));
            m_touched[f] = 1;
            m_edit.remove(FaceHandle(int(f)));
        }
        for (SavedFace& face : saved) {
            for (auto& v : face.corners)
                if (m_welded.weldOf[size_t(v.idx())] == centre)
                    v = own;
            m_edit.add(face.corners, &face);
        }
    }
}

// The loop, the weld and the copies must come from the same fresh weld; indices of m_welded do not
// fit here.
bool Repair::fillLoop(const std::vector<uint32_t>& loop, const WeldedMesh& welded,
                      const std::vector<std::vector<VertexHandle>>& copies, EQvmFillType fill)
{
    // Each loop corner on a mesh vertex that lies on the boundary.
    std::vector<VertexHandle> corners;
    for (uint32_t w : loop) {
        VertexHandle chosen(int(welded.representative[w]));
        // Several mesh vertices can share the position, and new faces can attach only where one
        // still has an open side. Without such a vertex the representative stays and the filling
        // decides.
        for (VertexHandle v : copies[w])
            if (m_mesh.is_boundary(v)) {
                chosen = v;
                break;
            }
        corners.push_back(chosen);
    }
    // The faces walk the loop one way; the filling walks it the other.
    std::reverse(corners.begin(), corners.end());
    // A smooth filling that fails falls back to the minimal one.
    if (fill == eFillSmooth && FillHoleSmooth(m_mesh, corners))
        return true;
    return FillHoleMinimal(m_mesh, corners);
}

void Repair::fillOpenings()
{
    if (m_holes.empty() && m_openings.empty())
        return;
    const WeldedMesh welded = WeldMesh(m_mesh);
    std::vector<uint8_t> active(welded.faces.size(), 1);
    for (size_t f = 0; f < active.size(); ++f)
        active[f] = IsDegenerate(welded, uint32_t(f)) ? 0 : 1;
    // Degenerate faces are left out so that their sides do not count as neighbours and hide part
    // of a border.
    const EdgeMap edges = BuildEdges(welded, active);
    std::vector<std::vector<VertexHandle>> copies(welded.points.size());
    for (size_t v = 0; v < welded.weldOf.size(); ++v)
        copies[welded.weldOf[v]].push_back(VertexHandle(int(v)));
    std::set<uint32_t> filledHoles;
    bool openingFailed = false;
    for (const std::vector<uint32_t>& loop : BoundaryLoops(welded, edges)) {
        PositionSet keys;
        bool opening = false;
        for (uint32_t w : loop) {
            keys.insert(KeyOf(welded.points[w]));
            // One corner of a removed face is enough: removing a face next to an existing border
            // merges the two into a single loop, which also has corners that were never noted.
            opening = opening || m_openings.count(KeyOf(welded.points[w])) > 0;
        }
        std::vector<uint32_t> holes;
        // Compared as sets, so the start and direction of the loop do not matter, but every
        // position must agree. A border changed by another repair no longer matches and its hole
        // is reported as failed below. Several ids may match one loop.
        for (const auto& [wanted, id] : m_holes)
            if (wanted == keys)
                holes.push_back(id);
        // Open borders that were not asked for and do not touch a removed face stay open.
        if (holes.empty() && !opening)
            continue;
        // Openings left by removed faces are closed flat, as the surface was there.
        const bool filled = fillLoop(loop, welded, copies, holes.empty() ? eFillFlat : m_fill);
        m_result.changed = m_result.changed || filled;
        if (filled)
            filledHoles.insert(holes.begin(), holes.end());
        else
            openingFailed = openingFailed || opening;
    }
    for (const auto& [wanted, id] : m_holes) {
        if (filledHoles.count(id))
            m_result.repaired.push_back(id);
        else {
            m_result.failed.push_back(id);
            if (m_result.why.empty())
                m_result.why = L"a hole could not be filled";
        }
    }
    // A loop does not tell which defect opened it, so one failure moves all defects of this kind
    // from repaired to failed, including those whose own opening was closed.
    if (openingFailed) {
        for (uint32_t id : m_openingIds) {
            m_result.repaired.erase(std::remove(m_result.repaired.begin(), m_result.repaired.end(), id),
                                    m_result.repaired.end());
            m_result.failed.push_back(id);
        }
        if (m_result.why.empty())
            m_result.why = L"the opening left by removed faces could not be closed";
    }
}

RepairResult Repair::run(const std::vector<Defect>& defects)
{
    m_welded = WeldMesh(m_mesh);
    std::vector<uint8_t> active(m_welded.faces.size(), 1);
    for (size_t f = 0; f < active.size(); ++f)
        active[f] = IsDegenerate(m_welded, uint32_t(f)) ? 0 : 1;
    m_edges = BuildEdges(m_welded, active);
    m_touched.assign(m_mesh.n_faces(), 0);
    // Order matters: the first defect to use a face wins, and a later one that shares it fails
    // here. A repeated repair can pick it up in its next round.
    for (const Defect& defect : defects) {
        if (!facesValid(defect)) {
            fail(defect, L"the defect's faces changed since the analysis");
            continue;
        }
        switch (defect.kind) {
        case EDefectKind::Particle:
        case EDefectKind::DegenerateFace: killFaces(defect.faces, false); break;
        case EDefectKind::DuplicateFace:
            // The first face listed is the copy that stays, so the list must hold at least one
            // face.
            killFaces(std::vector<uint32_t>(defect.faces.begin() + 1, defect.faces.end()), false);
            break;
        case EDefectKind::SelfIntersection:
        case EDefectKind::Spike:
            killFaces(defect.faces, true);
            m_openingIds.push_back(defect.id);
            break;
        case EDefectKind::NonManifoldEdge:
            if (defect.vertices.size() != 2) {
                fail(defect, L"a non-manifold edge without its two vertices");
                continue;
            }
            keepTwoAtEdge(defect);
            m_openingIds.push_back(defect.id);
            break;
        case EDefectKind::FlippedFace: turnPatch(defect); break;
        case EDefectKind::NonManifoldVertex:
            if (defect.vertices.empty()) {
                fail(defect, L"a non-manifold vertex without its vertex");
                continue;
            }
            separateFans(defect);
            break;
        case EDefectKind::Tunnel:
            // Closing a handle changes the shape, not a fault of the surface; it stays listed.
            fail(defect, L"tunnels are shown, not repaired");
            continue;
        case EDefectKind::Hole: {
            PositionSet keys;
            // Positions are read now, while the vertex indices of the analysis still hold; indices
            // out of range are skipped.
            for (uint32_t v : defect.vertices)
                if (v < m_mesh.n_vertices())
                    keys.insert(KeyOf(m_mesh.point(VertexHandle(int(v)))));
            m_holes.emplace_back(std::move(keys), defect.id);
            continue; // counted once filled
        }
        }
        // Reached only by the cases that leave the switch with break. Those that continue have
        // already recorded a failure or left the outcome to fillOpenings.
        m_result.changed = true;
        m_result.repaired.push_back(defect.id);
    }
    // Must come before the filling: a vertex without faces counts as boundary, so fillLoop could
    // pick one left behind by a removal instead of the vertex on the real border.
    m_edit.dropIsolatedVertices();
    fillOpenings();
    m_edit.dropIsolatedVertices();
    if (m_result.changed && m_data.hasNormals)
        IO::ComputeVertexNormals(m_data);
    return std::move(m_result);
}

} // namespace

RepairResult RepairMesh(IO::ModelData& data, const std::vector<Defect>& defects, EQvmFillType fill)
{
    return Repair(data, fill).run(defects);
}

RepairResult RepairMeshRepeatedly(IO::ModelData& data, const std::vector<Defect>& defects, uint32_t types,
                                  const DefectDetectionSettings& settings, EQvmFillType fill)
{
    // Each round is one repair and one analysis; a mesh that still changes
    // after this many is left to the user.
    constexpr int kMostRounds = 4;
    RepairResult total;
    std::vector<Defect> todo = defects;
    for (int round = 0; round < kMostRounds; ++round) {
        RepairResult result = RepairMesh(data, todo, fill);
        total.changed = total.changed || result.changed;
        // Only the first round's ids are the caller's. Each later analysis counts its defects from
        // 1 again, so its id 1 would name a different defect.
        if (round == 0) {
            total.repaired = std::move(result.repaired);
            total.failed = std::move(result.failed);
        }
        // The latest round that gave a reason wins, as it is closest to what remains.
        if (!result.why.empty())
            total.why = std::move(result.why);
        DefectAnalysis analysis = AnalyzeMesh(data.mesh, settings);
        total.remaining.clear();
        for (Defect& defect : analysis.defects)
            if (defect.type & types)
                total.remaining.push_back(std::move(defect));
        // Tunnels are refused by every repair, so a list of nothing else ends the loop.
        const bool mendable = std::any_of(total.remaining.begin(), total.remaining.end(),
                                          [](const Defect& d) { return d.kind != EDefectKind::Tunnel; });
        // No progress: the next round would see the same mesh.
        if (!analysis.completed || !mendable || !result.changed)
            break;
        // The new list carries the face indices of the mesh as it is now, which the next repair
        // requires.
        todo = total.remaining;
    }
    if (total.remaining.empty()) {
        // A later round mended what the first could not.
        total.repaired.insert(total.repaired.end(), total.failed.begin(), total.failed.end());
        total.failed.clear();
        total.why.clear();
    } else if (total.why.empty()) {
        total.why = L"the repair left defects it could not mend";
    }
    return total;
}

} // namespace Mavix::Graphics
