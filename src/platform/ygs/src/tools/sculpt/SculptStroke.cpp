/*
 * Applies brush dabs to a private copy of a mesh and turns the sum of them into a single undo
 * record. apply() finds the vertices in reach through a hash grid, notes where each one started,
 * moves them, then brings the grid and the normals up to date for the next dab. finish() compares
 * the starting positions with the current ones and gives out the edited mesh with a VertexMoves.
 * That record holds positions only for the moved vertices and works on a mesh with the same vertex
 * and face counts.
 */
#include "SculptStroke.h"

#include "model/VertexNormals.h"

#include <algorithm>
#include <cmath>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;

constexpr float kFlatShare = 0.8f; // of the radius at full strength with the flat tip

// 1 at the centre, 0 at the rim.
float falloff(float t, int tip)
{
    // A vertex exactly on the rim is found by within() but gets no movement.
    if (t >= 1.0f)
        return 0.0f;
    if (tip == 0) {
        if (t <= kFlatShare)
            return 1.0f;
        // The flat tip fades over the outer fifth by a smooth cubic: t = 0.9 gives u = 0.5 and a
        // weight of 0.5.
        const float u = (t - kFlatShare) / (1.0f - kFlatShare);
        return 1.0f - u * u * (3.0f - 2.0f * u);
    }
    // Any tip other than 0 takes this rounded curve: t = 0.5 gives 0.75 squared, about 0.56.
    const float s = 1.0f - t * t;
    return s * s;
}

// Rounds down rather than towards zero, so that -0.5 falls in cell -1 and the cells on either side
// of zero keep the same width.
int64_t cellOf(float value, float cell)
{
    return int64_t(std::floor(value / cell));
}

} // namespace

VertexMoves::VertexMoves(std::vector<uint32_t> vertices, std::vector<OpenMesh::Vec3f> before,
                         std::vector<OpenMesh::Vec3f> after, size_t vertexCount, size_t faceCount)
    : m_vertices(std::move(vertices)), m_before(std::move(before)), m_after(std::move(after)),
      m_vertexCount(vertexCount), m_faceCount(faceCount)
{}

uint64_t VertexMoves::bytes() const
{
    return sizeof(VertexMoves) + m_vertices.size() * (sizeof(uint32_t) + 2 * sizeof(OpenMesh::Vec3f));
}

std::shared_ptr<IO::ModelData> VertexMoves::moved(const IO::ModelData& from,
                                                  const std::vector<OpenMesh::Vec3f>& to) const
{
    // The stored indices mean something only on a mesh of the same size, so any other gets null
    // instead of moves on the wrong vertices.
    if (from.mesh.n_vertices() != m_vertexCount || from.mesh.n_faces() != m_faceCount)
        return nullptr;
    auto data = std::make_shared<IO::ModelData>(from);
    for (size_t i = 0; i < m_vertices.size(); ++i)
        data->mesh.set_point(Mesh::VertexHandle(int(m_vertices[i])), to[i]);
    return data;
}

std::shared_ptr<IO::ModelData> VertexMoves::revert(const IO::ModelData& edited) const
{
    return moved(edited, m_before);
}

std::shared_ptr<IO::ModelData> VertexMoves::reapply(const IO::ModelData& original) const
{
    return moved(original, m_after);
}

SculptStroke::SculptStroke(const IO::ModelData& original) : m_data(std::make_shared<IO::ModelData>(original)) {}

// Packs three cell numbers of 21 bits each into one key: cell (1, 2, 3) becomes 1 << 42 | 2 << 21
// | 3. The mask wraps numbers beyond that range, negative ones included, so distant cells can
// share a key; within() sorts them out by measuring the real distance.
uint64_t SculptStroke::key(const OpenMesh::Vec3f& p) const
{
    constexpr int64_t kMask = (int64_t(1) << 21) - 1;
    const auto part = [this](float value) { return uint64_t(cellOf(value, m_cell) & kMask); };
    return part(p[0]) << 42 | part(p[1]) << 21 | part(p[2]);
}

void SculptStroke::buildGrid(float cell)
{
    m_cell = cell;
    m_grid.clear();
    const Mesh& mesh = m_data->mesh;
    m_grid.reserve(mesh.n_vertices() / 8 + 1);
    for (size_t v = 0; v < mesh.n_vertices(); ++v)
        m_grid[key(mesh.point(Mesh::VertexHandle(int(v))))].push_back(uint32_t(v));
}

// Looks through the cube of cells around the centre, then tests each vertex against the sphere.
// The cell size stays that of the first dab, so a larger brush visits more cells: with cells of 2
// and a radius of 5, reach is 3 and 7 * 7 * 7 = 343 cells are looked up.
void SculptStroke::within(const OpenMesh::Vec3f& centre, float radius, std::vector<uint32_t>& found) const
{
    const Mesh& mesh = m_data->mesh;
    const float squared = radius * radius;
    const int64_t reach = int64_t(std::ceil(radius / m_cell));
    const int64_t cx = cellOf(centre[0], m_cell), cy = cellOf(centre[1], m_cell), cz = cellOf(centre[2], m_cell);
    for (int64_t x = cx - reach; x <= cx + reach; ++x) {
        for (int64_t y = cy - reach; y <= cy + reach; ++y) {
            for (int64_t z = cz - reach; z <= cz + reach; ++z) {
                // The middle of the cell, not its corner, goes into key(): rounding at a cell's
                // edge could otherwise give the neighbouring cell.
                const OpenMesh::Vec3f corner((float(x) + 0.5f) * m_cell, (float(y) + 0.5f) * m_cell,
                                             (float(z) + 0.5f) * m_cell);
                auto cell = m_grid.find(key(corner));
                if (cell == m_grid.end())
                    continue;
                for (uint32_t v : cell->second)
                    if ((mesh.point(Mesh::VertexHandle(int(v))) - centre).sqrnorm() <= squared)
                        found.push_back(v);
            }
        }
    }
    // Cells whose keys wrap onto each other can yield a vertex twice, and a duplicate would be
    // moved twice by the sculpt brush. The sorted order is also what apply() promises its caller.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
}

// Keeps each vertex in the cell of its present position. Without this a later dab would search
// where the vertex used to be and miss it.
void SculptStroke::rebucket(uint32_t v, const OpenMesh::Vec3f& from)
{
    const OpenMesh::Vec3f& to = m_data->mesh.point(Mesh::VertexHandle(int(v)));
    const uint64_t before = key(from), after = key(to);
    if (before == after)
        return;
    std::vector<uint32_t>& old = m_grid[before];
    old.erase(std::remove(old.begin(), old.end(), v), old.end());
    m_grid[after].push_back(v);
}

std::vector<uint32_t> SculptStroke::apply(const BrushDab& dab)
{
    std::vector<uint32_t> touched;
    const float values[] = {dab.centre[0], dab.centre[1], dab.centre[2], dab.normal[0],
                            dab.normal[1], dab.normal[2], dab.radius,    dab.strength};
    // Checked before the ranges below, because comparisons with NaN are false and would let it
    // through.
    for (float value : values)
        if (!std::isfinite(value))
            return touched;
    if (dab.radius <= 0.0f || dab.strength <= 0.0f || dab.normal.norm() == 0.0f)
        return touched;
    // A cell size of 0 marks a grid not yet built; the radius is known to be positive here.
    if (m_cell == 0.0f)
        buildGrid(dab.radius);
    within(dab.centre, dab.radius, touched);
    Mesh& mesh = m_data->mesh;
    std::vector<OpenMesh::Vec3f> from(touched.size());
    for (size_t i = 0; i < touched.size(); ++i) {
        from[i] = mesh.point(Mesh::VertexHandle(int(touched[i])));
        // try_emplace keeps an earlier entry, so a vertex touched by many dabs still remembers
        // where it was before the first one.
        m_firstPosition.try_emplace(touched[i], from[i]);
    }
    if (dab.kind == EBrushKind::Sculpt) {
        // All vertices move along the dab's one normal, not along their own. With a radius of 2
        // and a strength of 0.25 the centre moves by 0.1 * 2 * 0.25 = 0.05.
        const OpenMesh::Vec3f n = dab.normal.normalized() * (dab.push ? -1.0f : 1.0f);
        for (size_t i = 0; i < touched.size(); ++i) {
            const float t = (from[i] - dab.centre).norm() / dab.radius;
            mesh.set_point(Mesh::VertexHandle(int(touched[i])),
                           from[i] + n * (0.1f * dab.radius * dab.strength * falloff(t, dab.tip)));
        }
    } else {
        // Each round moves every touched vertex towards its neighbours' mean,
        // computed from the round's start so the order does not matter.
        const float share = std::min(dab.strength, 1.0f);
        std::vector<OpenMesh::Vec3f> next(touched.size());
        for (int round = 0; round < std::max(1, dab.iterations); ++round) {
            for (size_t i = 0; i < touched.size(); ++i) {
                const Mesh::VertexHandle v{int(touched[i])};
                OpenMesh::Vec3f mean(0, 0, 0);
                int count = 0;
                for (auto w : mesh.vv_range(v)) {
                    mean += mesh.point(w);
                    ++count;
                }
                const OpenMesh::Vec3f p = mesh.point(v);
                // The weight comes from the position at the start of the dab, so it stays the same
                // through all rounds.
                const float t = (from[i] - dab.centre).norm() / dab.radius;
                next[i] = count == 0 ? p : p + (mean / float(count) - p) * (share * falloff(t, dab.tip));
            }
            for (size_t i = 0; i < touched.size(); ++i)
                mesh.set_point(Mesh::VertexHandle(int(touched[i])), next[i]);
        }
    }
    // Needs the positions from before the dab, which tell the cell each vertex is still filed
    // under.
    for (size_t i = 0; i < touched.size(); ++i)
        rebucket(touched[i], from[i]);
    // Runs after the last move, since a normal depends on the final place of its neighbours. The
    // ring around the touched vertices is included because its faces changed shape too.
    if (m_data->hasNormals && mesh.has_vertex_normals())
        for (uint32_t v : VerticesAround(mesh, touched))
            mesh.set_normal(Mesh::VertexHandle(int(v)), AreaWeightedVertexNormal(mesh, Mesh::VertexHandle(int(v))));
    return touched;
}

std::vector<uint32_t> VerticesAround(const IO::QvmTriMesh& mesh, const std::vector<uint32_t>& vertices)
{
    std::vector<uint32_t> around(vertices);
    for (uint32_t v : vertices)
        for (auto w : mesh.vv_range(IO::QvmTriMesh::VertexHandle(int(v))))
            around.push_back(uint32_t(w.idx()));
    std::sort(around.begin(), around.end());
    around.erase(std::unique(around.begin(), around.end()), around.end());
    return around;
}

// Ends the stroke by giving away its mesh: after a non-null result m_data is empty, and neither
// current() nor apply() may be called. When nothing moved, the result and `change` are null and
// the stroke keeps its mesh.
std::shared_ptr<IO::ModelData> SculptStroke::finish(std::shared_ptr<const UndoChange>& change)
{
    change.reset();
    std::vector<uint32_t> vertices;
    vertices.reserve(m_firstPosition.size());
    // Leaves out vertices that were in reach but did not move, such as those on the rim, and those
    // that ended exactly where they began.
    for (const auto& [v, start] : m_firstPosition)
        if (m_data->mesh.point(Mesh::VertexHandle(int(v))) != start)
            vertices.push_back(v);
    if (vertices.empty())
        return nullptr;
    // The map has no order of its own; the two position lists are then filled in step with the
    // sorted indices, as VertexMoves pairs them by position.
    std::sort(vertices.begin(), vertices.end());
    std::vector<OpenMesh::Vec3f> before, after;
    for (uint32_t v : vertices) {
        before.push_back(m_firstPosition.at(v));
        after.push_back(m_data->mesh.point(Mesh::VertexHandle(int(v))));
    }
    change = std::make_shared<VertexMoves>(std::move(vertices), std::move(before), std::move(after),
                                           m_data->mesh.n_vertices(), m_data->mesh.n_faces());
    std::shared_ptr<IO::ModelData> edited = std::move(m_data);
    m_firstPosition.clear();
    m_grid.clear();
    m_cell = 0.0f;
    return edited;
}

} // namespace Mavix::Graphics
