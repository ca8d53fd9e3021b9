#include "MeshSlice.h"

#include "tools/edit/FaceRemoval.h"
#include "tools/slice/LoopFill.h"

#include <Mavix/IO/FaceArrays.h>

#include <cmath>
#include <unordered_map>
#include <vector>

namespace Mavix::Graphics {

namespace {

// The cut in progress: the original's arrays and where each vertex lies.
class Slicer {
public:
    Slicer(const IO::FaceArrays& in, std::vector<double> side) : m_in(in), m_side(std::move(side)) {}

    void run(bool close, const OpenMesh::Vec3f& normal, MeshSliceResult& result);
    IO::FaceArrays out;
    std::vector<uint32_t> wholeFace; // per face of the original: its index in `out` when kept whole
    size_t wholeFaces = 0;

private:
    bool gone(uint32_t v) const { return m_side[v] > 0.0; }
    uint32_t crossing(uint32_t kept, uint32_t away);
    void cutFace(size_t f);
    void keepWhole(size_t f);
    bool closeLoops(const OpenMesh::Vec3f& normal, MeshSliceResult& result);

    const IO::FaceArrays& m_in;
    std::vector<double> m_side; // signed distance, > 0 on the side that goes
    std::unordered_map<uint64_t, uint32_t> m_crossings;
    std::unordered_map<uint32_t, uint32_t> m_capEdges; // start to end of each edge the caps need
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
    const uint64_t key = uint64_t(kept) << 32 | away;
    auto [at, added] = m_crossings.try_emplace(key, uint32_t(out.positions.size()));
    if (!added)
        return at->second;
    const double t = m_side[kept] / (m_side[kept] - m_side[away]);
    const auto lerp = [t](const auto& a, const auto& b) {
        OpenMesh::Vec3d r;
        for (int i = 0; i < 3; ++i)
            r[i] = double(a[i]) + t * (double(b[i]) - double(a[i]));
        return r;
    };
    const OpenMesh::Vec3d p = lerp(m_in.positions[kept], m_in.positions[away]);
    out.positions.emplace_back(float(p[0]), float(p[1]), float(p[2]));
    if (!m_in.normals.empty()) {
        OpenMesh::Vec3d n = lerp(m_in.normals[kept], m_in.normals[away]);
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
    if (left && entered && leaving != entering)
        m_capEdges[entering] = leaving;
    // Corners that fell together on a vertex on the plane count once.
    std::vector<Piece> corners;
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
    if (!FillPlanarLoops(loops, out.positions, normal, triangles)) {
        result.error = "the cut could not be closed: its outline crosses itself";
        return false;
    }
    out.corners.insert(out.corners.end(), triangles.begin(), triangles.end());
    if (!m_in.uvs.empty())
        out.uvs.resize(out.corners.size(), OpenMesh::Vec2f(0, 0));
    if (!m_in.textures.empty())
        out.textures.resize(out.corners.size() / 3, -1);
    result.capFaces = triangles.size() / 3;
    return true;
}

void Slicer::run(bool close, const OpenMesh::Vec3f& normal, MeshSliceResult& result)
{
    out.positions = m_in.positions;
    out.normals = m_in.normals;
    out.colors = m_in.colors;
    const size_t faces = m_in.faceCount();
    std::vector<uint8_t> kind(faces); // 0 whole, 1 cut, 2 gone
    wholeFace.assign(faces, IO::kNoCornerTwin);
    for (size_t f = 0; f < faces; ++f) {
        const int away =
            int(gone(m_in.corners[3 * f])) + int(gone(m_in.corners[3 * f + 1])) + int(gone(m_in.corners[3 * f + 2]));
        kind[f] = away == 0 ? 0 : away == 3 ? 2 : 1;
        if (kind[f] == 0)
            wholeFace[f] = uint32_t(wholeFaces++);
    }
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
    if (close)
        (void)closeLoops(normal, result);
}

// Drops the vertices no face uses any more, keeping the order of the rest.
void dropUnused(IO::FaceArrays& arrays)
{
    std::vector<uint32_t> index(arrays.vertexCount(), IO::kNoCornerTwin);
    for (uint32_t c : arrays.corners)
        index[c] = 0;
    uint32_t next = 0;
    for (uint32_t& i : index)
        if (i == 0)
            i = next++;
    if (next == arrays.vertexCount())
        return;
    const auto compact = [&index](auto& values) {
        if (values.empty())
            return;
        size_t to = 0;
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
}

} // namespace

MeshSliceResult SliceMesh(const IO::ModelData& original, const OpenMesh::Vec3d& point, const OpenMesh::Vec3d& normal,
                          bool close)
{
    MeshSliceResult result;
    const double length = normal.norm();
    if (!std::isfinite(length) || length == 0.0 || !std::isfinite(point.norm())) {
        result.error = "the plane has no direction";
        return result;
    }
    const OpenMesh::Vec3d n = normal / length;
    const double offset = OpenMesh::dot(n, point);
    const IO::FaceArrays in = IO::FaceArraysOf(original);
    std::vector<double> side(in.vertexCount());
    size_t away = 0;
    for (size_t v = 0; v < side.size(); ++v) {
        const OpenMesh::Vec3f& p = in.positions[v];
        side[v] = n[0] * double(p[0]) + n[1] * double(p[1]) + n[2] * double(p[2]) - offset;
        away += side[v] > 0.0 ? 1 : 0;
    }
    if (away == 0) {
        result.error = "the plane does not cross the mesh: nothing lies on the side that would go";
        return result;
    }
    Slicer slicer(in, std::move(side));
    slicer.run(close, OpenMesh::Vec3f(float(n[0]), float(n[1]), float(n[2])), result);
    if (!result.error.empty())
        return result;
    if (slicer.out.corners.empty()) {
        result.error = "the whole mesh lies on the side that would go";
        return result;
    }
    dropUnused(slicer.out);
    // The whole faces keep their sides to each other: only the cut's corners
    // and those beside it are paired anew, which is most of a build saved.
    const std::vector<uint32_t> twins = IO::CornerTwinsOf(original);
    std::vector<uint32_t> kept(3 * slicer.wholeFaces, IO::kNoCornerTwin), keptFace(slicer.wholeFaces);
    for (size_t f = 0; f < slicer.wholeFace.size(); ++f) {
        const uint32_t to = slicer.wholeFace[f];
        if (to == IO::kNoCornerTwin)
            continue;
        keptFace[to] = to;
        for (size_t k = 0; k < 3; ++k) {
            const uint32_t twin = twins[3 * f + k];
            const uint32_t face = twin == IO::kNoCornerTwin ? IO::kNoCornerTwin : slicer.wholeFace[twin / 3];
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
    return result;
}

} // namespace Mavix::Graphics
