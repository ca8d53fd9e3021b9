/*
 * Cuts a triangle mesh at a plane, dropping what lies on the side the normal points to, and
 * computes the outline of such a cut without building a mesh. SliceMesh measures each vertex's
 * signed distance, lets Slicer sort, cut and optionally cap the faces, drops unused vertices, and
 * then makes the undo change and the new mesh from the resulting arrays. Whole faces come first
 * and in their old order throughout; the undo change and the reuse of the old edge pairing both
 * rest on that. SliceOutlineOf uses the same distance rule but reads the half-edge mesh directly
 * and collects plain points.
 */
#include "MeshSlice.h"

#include "pick/Parallel.h"
#include "tools/edit/FaceRemoval.h"
#include "tools/edit/FaceReplacement.h"
#include "tools/slice/LoopFill.h"

#include <Mavix/IO/FaceArrays.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Mavix::Graphics {

namespace {

// The cut in progress: the original's arrays and where each vertex lies.
class Slicer {
public:
    // `only`: per face of the original whether the cut may change it; empty: every face.
    Slicer(const IO::FaceArrays& in, std::vector<double> side, std::vector<bool> only)
        : m_in(in), m_side(std::move(side)), m_only(std::move(only))
    {}

    // Meant for one call per object, since out and wholeFaces build up from their empty state. A
    // failure to close is reported through result.error only.
    void run(bool close, const OpenMesh::Vec3f& normal, MeshSliceResult& result);
    IO::FaceArrays out;
    // Faces that were cut, split or dropped hold IO::kNoCornerTwin here.
    std::vector<uint32_t> wholeFace; // per face of the original: its index in `out` when kept whole
    size_t wholeFaces = 0;

private:
    // A vertex exactly on the plane has distance 0 and stays; the whole cut depends on this one
    // rule.
    bool gone(uint32_t v) const { return m_side[v] > 0.0; }
    uint32_t crossing(uint32_t kept, uint32_t away);
    void cutFace(size_t f);
    void splitAtCrossings(size_t f);
    void keepWhole(size_t f);
    bool mayCut(size_t f) const { return m_only.empty() || m_only[f]; }
    // The same key for both directions of an edge, because two neighbouring faces run along their
    // common edge in opposite directions.
    static uint64_t edgeKey(uint32_t a, uint32_t b) { return uint64_t(std::min(a, b)) << 32 | std::max(a, b); }
    bool closeLoops(const OpenMesh::Vec3f& normal, MeshSliceResult& result);

    // Held by reference, so the arrays must outlive the slicer.
    const IO::FaceArrays& m_in;
    std::vector<double> m_side; // signed distance, > 0 on the side that goes
    std::vector<bool> m_only;
    std::unordered_map<uint64_t, uint32_t> m_crossings;
    std::unordered_map<uint32_t, uint32_t> m_capEdges; // start to end of each edge the caps need
    std::unordered_set<uint64_t> m_crossedEdges;       // edges of cut faces that get a new vertex, with `only`
    // A polygon corner with its own uv: faces share vertices, but uvs belong to the face's corner
    // and may differ across an edge.
    struct Piece {
        uint32_t vertex;
        OpenMesh::Vec2f uv;
    };
};

// The vertex where the edge from a kept vertex to one that goes meets the
// plane; a kept vertex on the plane is that point itself.
uint32_t Slicer::crossing(uint32_t kept, uint32_t away)
{
    if (m_side[kept] == 0.0)
        return kept;
    // Which end is kept depends on the distances alone, so both faces at an edge form the same key
    // and share one new vertex. Its index is the size of out.positions before the append; as that
    // list starts with all original vertices, new indices are never below the original vertex
    // count.
    const uint64_t key = uint64_t(kept) << 32 | away;
    auto [at, added] = m_crossings.try_emplace(key, uint32_t(out.positions.size()));
    if (!added)
        return at->second;
    // The distances have opposite signs, so the divisor is not zero: -1 at the kept end and 3 at
    // the other give t = -1 / -4 = 0.25, a quarter of the way from the kept end.
    const double t = m_side[kept] / (m_side[kept] - m_side[away]);
    const auto lerp = [t](const auto& a, const auto& b) {
        OpenMesh::Vec3d r;
        for (int i = 0; i < 3; ++i)
            r[i] = double(a[i]) + t * (double(b[i]) - double(a[i]));
        return r;
    };
    const OpenMesh::Vec3d p = lerp(m_in.positions[kept], m_in.positions[away]);
    out.positions.emplace_back(float(p[0]), float(p[1]), float(p[2]));
    // Normals and colours are added only if the mesh has them, which keeps these lists as long as
    // the positions.
    if (!m_in.normals.empty()) {
        OpenMesh::Vec3d n = lerp(m_in.normals[kept], m_in.normals[away]);
        // Opposite normals can cancel out halfway; the zero vector is then stored as it is.
        if (n.norm() > 0.0)
            n.normalize();
        out.normals.emplace_back(float(n[0]), float(n[1]), float(n[2]));
    }
    if (!m_in.colors.empty()) {
        const OpenMesh::Vec4uc& a = m_in.colors[kept];
        const OpenMesh::Vec4uc& b = m_in.colors[away];
        OpenMesh::Vec4uc c;
        for (int i = 0; i < 4; ++i)
            c[i] = static_cast<unsigned char>(std::lround(double(a[i]) + t * (double(b[i]) - double(a[i]))));
        out.colors.push_back(c);
    }
    return at->second;
}

void Slicer::keepWhole(size_t f)
{
    // Corners and uvs have three entries a face, textures one.
    out.corners.insert(out.corners.end(), m_in.corners.begin() + long(3 * f), m_in.corners.begin() + long(3 * f + 3));
    if (!m_in.uvs.empty())
        out.uvs.insert(out.uvs.end(), m_in.uvs.begin() + long(3 * f), m_in.uvs.begin() + long(3 * f + 3));
    if (!m_in.textures.empty())
        out.textures.push_back(m_in.textures[f]);
}

// The kept part of a crossed face (a triangle or a quadrangle, convex) as a
// fan; the edge along the plane is remembered, reversed, for the caps.
void Slicer::cutFace(size_t f)
{
    const bool uvs = !m_in.uvs.empty();
    std::vector<Piece> polygon;
    uint32_t leaving = 0, entering = 0;
    bool left = false, entered = false;
    // Walks the triangle's sides, collecting kept corners and plane crossings in order. One corner
    // gone leaves a quadrangle, two gone leave a triangle.
    for (size_t k = 0; k < 3; ++k) {
        const uint32_t a = m_in.corners[3 * f + k], b = m_in.corners[3 * f + (k + 1) % 3];
        const OpenMesh::Vec2f ua = uvs ? m_in.uvs[3 * f + k] : OpenMesh::Vec2f(0, 0);
        const OpenMesh::Vec2f ub = uvs ? m_in.uvs[3 * f + (k + 1) % 3] : OpenMesh::Vec2f(0, 0);
        if (!gone(a))
            polygon.push_back({a, ua});
        if (gone(a) == gone(b))
            continue;
        const uint32_t kept = gone(a) ? b : a, away = gone(a) ? a : b;
        const uint32_t at = crossing(kept, away);
        // The position comes from the shared vertex, but the uv is worked out again from this
        // face's own corners. For a kept vertex on the plane t is 0 and its uv results.
        const double t = m_side[kept] / (m_side[kept] - m_side[away]);
        const OpenMesh::Vec2f uk = gone(a) ? ub : ua, uaway = gone(a) ? ua : ub;
        polygon.push_back({at, uk + float(t) * (uaway - uk)});
        if (gone(a)) {
            entering = at;
            entered = true;
        } else {
            leaving = at;
            left = true;
        }
    }
    // The kept part runs from leaving to entering along the plane, so the cap beside it must run
    // from entering to leaving. If both are the same vertex, the plane only touches the face there
    // and no edge arises.
    if (left && entered && leaving != entering)
        m_capEdges[entering] = leaving;
    // Corners that fell together on a vertex on the plane count once.
    std::vector<Piece> corners;
    // With a on the plane and b, c gone, the polygon is a, a, a and shrinks to one corner, so no
    // triangle follows. With a on the plane, b kept and c gone it is a, b, x, a, where the last a
    // equals the first and is taken off by the loop below.
    for (const Piece& piece : polygon)
        if (corners.empty() || corners.back().vertex != piece.vertex)
            corners.push_back(piece);
    while (corners.size() > 1 && corners.front().vertex == corners.back().vertex)
        corners.pop_back();
    for (size_t k = 1; k + 1 < corners.size(); ++k) {
        for (const Piece* piece : {&corners[0], &corners[k], &corners[k + 1]}) {
            out.corners.push_back(piece->vertex);
            if (uvs)
                out.uvs.push_back(piece->uv);
        }
        if (!m_in.textures.empty())
            out.textures.push_back(m_in.textures[f]);
    }
}

bool Slicer::closeLoops(const OpenMesh::Vec3f& normal, MeshSliceResult& result)
{
    std::vector<std::vector<uint32_t>> loops;
    // Each round erases at least the edge it starts from, so this ends. A start in the middle of
    // an open chain leaves the front part to a later round, which finds no way back to its start
    // either.
    while (!m_capEdges.empty()) {
        const uint32_t first = m_capEdges.begin()->first;
        std::vector<uint32_t> loop;
        uint32_t at = first;
        bool closed = false;
        for (;;) {
            auto edge = m_capEdges.find(at);
            if (edge == m_capEdges.end())
                break;
            loop.push_back(at);
            at = edge->second;
            m_capEdges.erase(edge);
            if (at == first) {
                closed = true;
                break;
            }
        }
        // A chain that ends at the mesh's own boundary stays open.
        if (closed && loop.size() >= 3)
            loops.push_back(std::move(loop));
    }
    std::vector<uint32_t> triangles;
    // The plane's normal points to the side that went, so the caps face out of the part that
    // stays. Loops with fewer than three vertices were left out above, as a single one would make
    // the fill fail.
    if (!FillPlanarLoops(loops, out.positions, normal, triangles)) {
        result.error = "the cut could not be closed: its outline crosses itself";
        return false;
    }
    // Caps reuse the vertices of the cut and go to the very end, so the indices of earlier faces
    // hold. They have no place in the texture: their uvs are zero and their texture index is -1.
    out.corners.insert(out.corners.end(), triangles.begin(), triangles.end());
    if (!m_in.uvs.empty())
        out.uvs.resize(out.corners.size(), OpenMesh::Vec2f(0, 0));
    if (!m_in.textures.empty())
        out.textures.resize(out.corners.size() / 3, -1);
    result.capFaces = triangles.size() / 3;
    return true;
}

// A face the cut may not change, beside one it cuts: the new vertex on their
// common edge goes into it too, as a fan from that vertex, so that the two
// still meet along the whole edge instead of leaving a crack.
void Slicer::splitAtCrossings(size_t f)
{
    const bool uvs = !m_in.uvs.empty();
    std::vector<Piece> polygon;
    for (size_t k = 0; k < 3; ++k) {
        const uint32_t a = m_in.corners[3 * f + k], b = m_in.corners[3 * f + (k + 1) % 3];
        const OpenMesh::Vec2f ua = uvs ? m_in.uvs[3 * f + k] : OpenMesh::Vec2f(0, 0);
        const OpenMesh::Vec2f ub = uvs ? m_in.uvs[3 * f + (k + 1) % 3] : OpenMesh::Vec2f(0, 0);
        polygon.push_back({a, ua});
        // Only edges that a cut face also crosses get a vertex. Without this test the face would
        // be split on a side where its neighbour stays unsplit.
        if (gone(a) == gone(b) || m_crossedEdges.count(edgeKey(a, b)) == 0)
            continue;
        const uint32_t kept = gone(a) ? b : a, away = gone(a) ? a : b;
        const uint32_t at = crossing(kept, away);
        if (at == a || at == b)
            continue;
        const double t = m_side[kept] / (m_side[kept] - m_side[away]);
        const OpenMesh::Vec2f uk = gone(a) ? ub : ua, uaway = gone(a) ? ua : ub;
        polygon.push_back({at, uk + float(t) * (uaway - uk)});
    }
    // Fan from a new vertex: every triangle then has a corner of the original.
    size_t first = 0;
    // With one crossed edge the polygon is a, x, b, c and the fan from x gives x, b, c and x, c,
    // a. A fan from a would start with a, x, b, whose corners lie in one line.
    while (first < polygon.size() && polygon[first].vertex < m_in.vertexCount())
        ++first;
    first %= polygon.size();
    for (size_t k = 1; k + 1 < polygon.size(); ++k) {
        for (size_t i : {first, (first + k) % polygon.size(), (first + k + 1) % polygon.size()}) {
            out.corners.push_back(polygon[i].vertex);
            if (uvs)
                out.uvs.push_back(polygon[i].uv);
        }
        if (!m_in.textures.empty())
            out.textures.push_back(m_in.textures[f]);
    }
}

void Slicer::run(bool close, const OpenMesh::Vec3f& normal, MeshSliceResult& result)
{
    // All original vertices are copied first, so corners of kept faces need no renumbering here;
    // dropUnused removes the spare ones afterwards.
    out.positions = m_in.positions;
    out.normals = m_in.normals;
    out.colors = m_in.colors;
    const size_t faces = m_in.faceCount();
    std::vector<uint8_t> kind(faces); // 0 whole, 1 cut, 2 gone, 3 kept but split at the cut's new vertices
    wholeFace.assign(faces, IO::kNoCornerTwin);
    for (size_t f = 0; f < faces; ++f) {
        const int away =
            int(gone(m_in.corners[3 * f])) + int(gone(m_in.corners[3 * f + 1])) + int(gone(m_in.corners[3 * f + 2]));
        // A face the cut may not change counts as whole even if it lies entirely on the side that
        // goes.
        kind[f] = away == 0 || !mayCut(f) ? 0 : away == 3 ? 2 : 1;
        if (kind[f] != 1 || m_only.empty())
            continue;
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t a = m_in.corners[3 * f + k], b = m_in.corners[3 * f + (k + 1) % 3];
            // A kept end on the plane serves as the crossing itself, so such an edge gets no new
            // vertex and its neighbour needs no split.
            if (gone(a) != gone(b) && m_side[gone(a) ? b : a] != 0.0)
                m_crossedEdges.insert(edgeKey(a, b));
        }
    }
    // Needs the complete set of crossed edges, hence a second pass. A whole face that may be cut
    // has no corner beyond the plane, so it cannot own such an edge.
    for (size_t f = 0; f < faces && !m_crossedEdges.empty(); ++f) {
        if (kind[f] != 0 || mayCut(f))
            continue;
        for (size_t k = 0; k < 3 && kind[f] == 0; ++k)
            if (m_crossedEdges.count(edgeKey(m_in.corners[3 * f + k], m_in.corners[3 * f + (k + 1) % 3])) != 0)
                kind[f] = 3;
    }
    // Numbered only after the pass above, since a face changed to kind 3 no longer counts as
    // whole.
    for (size_t f = 0; f < faces; ++f)
        if (kind[f] == 0)
            wholeFace[f] = uint32_t(wholeFaces++);
    // Whole faces first and in their order: the cut changes only the end.
    out.corners.reserve(3 * wholeFaces + 64);
    for (size_t f = 0; f < faces; ++f)
        if (kind[f] == 0)
            keepWhole(f);
    for (size_t f = 0; f < faces; ++f) {
        if (kind[f] == 1) {
            cutFace(f);
            ++result.cutFaces;
        }
    }
    for (size_t f = 0; f < faces; ++f)
        if (kind[f] == 3)
            splitAtCrossings(f);
    // Comes last because the loops are complete only when every crossed face has added its edge.
    // The outcome reaches the caller through result.error.
    if (close)
        (void)closeLoops(normal, result);
}

// Drops the vertices no face uses any more, keeping the order of the rest;
// per vertex whether it went.
std::vector<bool> dropUnused(IO::FaceArrays& arrays)
{
    // Here IO::kNoCornerTwin marks a vertex no corner uses, and 0 one that is used but not yet
    // numbered. If the corners use 0, 2 and 3 of four vertices, index becomes 0, none, 1, 2 and
    // only vertex 1 is dropped.
    std::vector<uint32_t> index(arrays.vertexCount(), IO::kNoCornerTwin);
    for (uint32_t c : arrays.corners)
        index[c] = 0;
    uint32_t next = 0;
    std::vector<bool> dropped(arrays.vertexCount(), false);
    for (size_t v = 0; v < index.size(); ++v) {
        if (index[v] == 0)
            index[v] = next++;
        else
            dropped[v] = true;
    }
    if (next == arrays.vertexCount())
        return dropped;
    const auto compact = [&index](auto& values) {
        if (values.empty())
            return;
        size_t to = 0;
        // The target never runs ahead of the source, so values can move down within the same list.
        for (size_t v = 0; v < values.size(); ++v)
            if (index[v] != IO::kNoCornerTwin)
                values[to++] = values[v];
        values.resize(to);
    };
    compact(arrays.positions);
    compact(arrays.normals);
    compact(arrays.colors);
    for (uint32_t& c : arrays.corners)
        c = index[c];
    return dropped;
}

} // namespace

MeshSliceResult SliceMesh(const IO::ModelData& original, const OpenMesh::Vec3d& point, const OpenMesh::Vec3d& normal,
                          bool close, const std::vector<uint32_t>* only)
{
    // Every early return sets result.error and leaves edited and change unset; those two are
    // filled together at the very end.
    MeshSliceResult result;
    const double length = normal.norm();
    if (!std::isfinite(length) || length == 0.0 || !std::isfinite(point.norm())) {
        result.error = "the plane has no direction";
        return result;
    }
    // With a unit normal, side holds true distances, whatever length the caller's normal has.
    const OpenMesh::Vec3d n = normal / length;
    const double offset = OpenMesh::dot(n, point);
    const IO::FaceArrays in = IO::FaceArraysOf(original);
    std::vector<bool> mayCut;
    if (only != nullptr) {
        mayCut.assign(in.faceCount(), false);
        for (uint32_t f : *only)
            if (f < mayCut.size())
                mayCut[f] = true;
        // Slicer reads an empty list as permission to cut every face, so an empty or wholly
        // out-of-range selection has to stop here.
        if (std::find(mayCut.begin(), mayCut.end(), true) == mayCut.end()) {
            result.error = "none of the faces to cut is in the mesh";
            return result;
        }
    }
    std::vector<double> side(in.vertexCount());
    for (size_t v = 0; v < side.size(); ++v) {
        const OpenMesh::Vec3f& p = in.positions[v];
        side[v] = n[0] * double(p[0]) + n[1] * double(p[1]) + n[2] * double(p[2]) - offset;
    }
    bool away = false;
    // Looks at the corners of faces that may be cut, not at all vertices: one used by no such face
    // would not make the cut do anything.
    for (size_t f = 0; f < in.faceCount() && !away; ++f)
        if (mayCut.empty() || mayCut[f])
            for (size_t k = 0; k < 3; ++k)
                away = away || side[in.corners[3 * f + k]] > 0.0;
    if (!away) {
        result.error = only != nullptr ? "nothing of the faces to cut lies on the side that would go"
                                       : "the plane does not cross the mesh: nothing lies on the side that would go";
        return result;
    }
    Slicer slicer(in, std::move(side), std::move(mayCut));
    slicer.run(close, OpenMesh::Vec3f(float(n[0]), float(n[1]), float(n[2])), result);
    if (!result.error.empty())
        return result;
    if (slicer.out.corners.empty()) {
        result.error = "the whole mesh lies on the side that would go";
        return result;
    }
    std::vector<bool> vertexRemoved = dropUnused(slicer.out);
    // Shortens the list to the original's vertices, which is the range the undo change works with.
    vertexRemoved.resize(in.vertexCount()); // the cut's own vertices come after the original's
    std::vector<bool> faceRemoved(in.faceCount());
    // Cut and split faces count as removed as well; their pieces are new faces placed after the
    // whole ones.
    for (size_t f = 0; f < faceRemoved.size(); ++f)
        faceRemoved[f] = slicer.wholeFace[f] == IO::kNoCornerTwin;
    std::shared_ptr<const UndoChange> change =
        FaceReplacement::between(in, slicer.out, std::move(faceRemoved), std::move(vertexRemoved));
    if (!change) {
        result.error = "the cut mesh does not keep the faces it leaves whole in their order";
        return result;
    }
    // The whole faces keep their sides to each other: only the cut's corners
    // and those beside it are paired anew, which is most of a build saved.
    const std::vector<uint32_t> twins = IO::CornerTwinsOf(original);
    // Both lists cover just the whole faces, which occupy the first places of the new arrays. That
    // is why keptFace maps each index to itself.
    std::vector<uint32_t> kept(3 * slicer.wholeFaces, IO::kNoCornerTwin), keptFace(slicer.wholeFaces);
    for (size_t f = 0; f < slicer.wholeFace.size(); ++f) {
        const uint32_t to = slicer.wholeFace[f];
        if (to == IO::kNoCornerTwin)
            continue;
        keptFace[to] = to;
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t twin = twins[3 * f + k];
            const uint32_t face = twin == IO::kNoCornerTwin ? IO::kNoCornerTwin : slicer.wholeFace[twin / 3];
            // A twin is numbered 3 * face + side. If face 5 moves to place 4, twin 16 (face 5,
            // side 1) becomes 3 * 4 + 1 = 13. Sides whose neighbour was not kept whole stay
            // unpaired here and are matched in the call below.
            if (face != IO::kNoCornerTwin)
                kept[3 * size_t(to) + k] = 3 * face + twin % 3;
        }
    }
    std::vector<uint32_t> allTwins =
        IO::CornerTwinsWithFacesAdded(slicer.out.corners, slicer.out.vertexCount(), kept, keptFace);
    auto edited = WithoutMesh(original);
    if (allTwins.empty() || !IO::BuildFromFaceArraysAndTwins(slicer.out, allTwins, *edited)) {
        result.error = "the cut mesh is not sound (an edge would be used twice the same way)";
        return result;
    }
    result.edited = std::move(edited);
    result.change = std::move(change);
    return result;
}

SliceOutline SliceOutlineOf(const IO::ModelData& data, const OpenMesh::Vec3d& point, const OpenMesh::Vec3d& normal,
                            const std::vector<uint32_t>* only)
{
    // An unusable plane gives an empty outline here, not an error text.
    SliceOutline outline;
    const double length = normal.norm();
    if (!std::isfinite(length) || length == 0.0 || !std::isfinite(point.norm()))
        return outline;
    const OpenMesh::Vec3d n = normal / length;
    const double offset = OpenMesh::dot(n, point);
    const IO::QvmTriMesh& mesh = data.mesh;
    const auto sideOf = [&](const OpenMesh::Vec3f& p) {
        return n[0] * double(p[0]) + n[1] * double(p[1]) + n[2] * double(p[2]) - offset;
    };
    const auto between = [](const OpenMesh::Vec3f& a, double sa, const OpenMesh::Vec3f& b, double sb) {
        // The ends lie strictly on opposite sides, as the caller handles a distance of 0 itself,
        // so the divisor is not zero.
        const float t = float(sa / (sa - sb));
        return a + t * (b - a);
    };
    const auto addFace = [&](uint32_t f, SliceOutline& into) {
        // Face numbers can come straight from the caller's list, so those beyond the mesh are
        // skipped.
        if (f >= mesh.n_faces())
            return;
        OpenMesh::Vec3f p[3];
        double s[3];
        IO::QvmTriMesh::HalfedgeHandle h = mesh.halfedge_handle(IO::QvmTriMesh::FaceHandle(int(f)));
        for (int i = 0; i < 3; ++i, h = mesh.next_halfedge_handle(h)) {
            p[i] = mesh.point(mesh.to_vertex_handle(h));
            s[i] = sideOf(p[i]);
        }
        if (s[0] <= 0.0 && s[1] <= 0.0 && s[2] <= 0.0)
            return;
        if (s[0] > 0.0 && s[1] > 0.0 && s[2] > 0.0) {
            into.removed.insert(into.removed.end(), {p[0], p[1], p[2]});
            return;
        }
        // The part beyond the plane, and where the plane enters and leaves it.
        OpenMesh::Vec3f part[4], ends[2];
        // Going round a triangle the side changes either never or twice, so a mixed face has two
        // crossings. With at most two corners beyond the plane, four places in part are enough.
        size_t corners = 0, crossings = 0;
        for (int k = 0; k < 3; ++k) {
            const int next = (k + 1) % 3;
            if (s[k] > 0.0)
                part[corners++] = p[k];
            if ((s[k] > 0.0) != (s[next] > 0.0)) {
                // A corner on the plane is used unchanged, so no rounding moves it off the mesh's
                // own vertex.
                const OpenMesh::Vec3f at = s[k] == 0.0      ? p[k]
                                           : s[next] == 0.0 ? p[next]
                                                            : between(p[k], s[k], p[next], s[next]);
                part[corners++] = at;
                if (crossings < 2)
                    ends[crossings++] = at;
            }
        }
        // The part is convex and its corners are in order, so a fan from its first corner covers
        // it; removed takes three points a triangle, cut two points a segment.
        for (size_t k = 1; k + 1 < corners; ++k)
            into.removed.insert(into.removed.end(), {part[0], part[k], part[k + 1]});
        if (crossings == 2)
            into.cut.insert(into.cut.end(), {ends[0], ends[1]});
    };
    // In blocks on all cores, joined in block order so that the outline does
    // not depend on the scheduling.
    constexpr size_t kFacesPerBlock = 1 << 15;
    const size_t count = only != nullptr ? only->size() : size_t(mesh.n_faces());
    // Rounded up so that the rest gets a block too: 70000 faces make three blocks, the last from
    // 65536 to 70000. No faces make no blocks.
    std::vector<SliceOutline> blocks((count + kFacesPerBlock - 1) / kFacesPerBlock);
    ParallelFor(blocks.size(), 1, [&](size_t begin, size_t end) {
        for (size_t block = begin; block < end; ++block) {
            const size_t last = std::min(count, (block + 1) * kFacesPerBlock);
            // Each block writes to its own entry of blocks, so the threads need no lock.
            for (size_t i = block * kFacesPerBlock; i < last; ++i)
                addFace(only != nullptr ? (*only)[i] : uint32_t(i), blocks[block]);
        }
    });
    // Adding up the sizes first lets both lists be allocated once before the blocks are joined.
    size_t removed = 0, cut = 0;
    for (const SliceOutline& block : blocks) {
        removed += block.removed.size();
        cut += block.cut.size();
    }
    outline.removed.reserve(removed);
    outline.cut.reserve(cut);
    for (const SliceOutline& block : blocks) {
        outline.removed.insert(outline.removed.end(), block.removed.begin(), block.removed.end());
        outline.cut.insert(outline.cut.end(), block.cut.begin(), block.cut.end());
    }
    return outline;
}

} // namespace Mavix::Graphics
