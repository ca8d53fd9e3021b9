/*
 * Finds the mesh faces that lie under a region of the screen. FaceGeometry precomputes a centre
 * and a normal per face and builds adjacency on first use; Projector maps centres to pixels and
 * tests visibility with rays in model space. A face belongs to a region when its centre's pixel
 * does, so partial overlap does not count. FacesInRegion tests the whole mesh in parallel, while
 * ConnectedFacesInRegion walks outwards from a seed face. A Projector must have been initialised
 * successfully before its other methods are used, and both searches return ascending face indices.
 */
#include "selection/ScreenSelection.h"

#include "pick/Parallel.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace Mavix::Graphics::ScreenSelection {
namespace {

// Rays stop this far (relative to their length) before the face's centre, so
// that the face itself and its neighbours never count as occluders.
constexpr float kOcclusionMargin = 1e-4f;
// Faces handed to one parallel task, large enough that the cost of starting it is small beside its
// work.
constexpr size_t kFaceGrain = 16384;

// A null list means that every face is shown, an empty one that none is. The search needs the list
// in ascending order.
bool IsShown(const std::vector<uint32_t>* shown, uint32_t face)
{
    return shown == nullptr || std::binary_search(shown->begin(), shown->end(), face);
}

bool Finite(float v)
{
    return std::isfinite(v);
}

} // namespace

std::shared_ptr<const FaceGeometry> FaceGeometry::Of(std::shared_ptr<const RayScene> rays)
{
    if (!rays)
        return nullptr;
    return std::shared_ptr<const FaceGeometry>(new FaceGeometry(std::move(rays)));
}

FaceGeometry::FaceGeometry(std::shared_ptr<const RayScene> rays) : m_rays(std::move(rays))
{
    const size_t count = m_rays->faceCount();
    m_centres.resize(count);
    m_normals.resize(count);
    // Each task writes only the elements of its own range, so the arrays need no lock.
    ParallelFor(count, kFaceGrain, [this](size_t begin, size_t end) {
        for (size_t f = begin; f != end; ++f) {
            uint32_t v[3];
            m_rays->faceVertices(uint32_t(f), v);
            const Vec3 a = m_rays->vertex(v[0]);
            const Vec3 b = m_rays->vertex(v[1]);
            const Vec3 c = m_rays->vertex(v[2]);
            m_centres[f] = (a + b + c) * (1.0f / 3.0f);
            // Left unnormalized: its length is twice the face's area, and it is zero for a face
            // without area. Users of it must allow for the length.
            m_normals[f] = (b - a).cross(c - a);
        }
    });
}

// Builds one flat list of faces grouped by vertex, with m_vertexFaceStart marking where each group
// begins. For faces (0, 1, 2) and (1, 2, 3) the starts are 0, 1, 3, 5, 6, so vertex 1 owns entries
// 1 and 2, which hold faces 0 and 1.
void FaceGeometry::buildVertexFaces() const
{
    const size_t vertexCount = m_rays->vertexCount();
    const size_t faceCount = m_centres.size();
    m_vertexFaceStart.assign(vertexCount + 1, 0);
    for (size_t f = 0; f != faceCount; ++f) {
        uint32_t v[3];
        m_rays->faceVertices(uint32_t(f), v);
        if (v[0] == v[1] && v[1] == v[2])
            continue; // a deleted face
        for (uint32_t i : v)
            if (i < vertexCount)
                ++m_vertexFaceStart[i + 1];
    }
    // The counts were stored one place further on, so this running sum turns them into start
    // offsets with the total at the end.
    for (size_t i = 0; i != vertexCount; ++i)
        m_vertexFaceStart[i + 1] += m_vertexFaceStart[i];
    m_vertexFaces.resize(m_vertexFaceStart[vertexCount]);
    // A write position per vertex, copied so that the starts themselves stay intact.
    std::vector<uint32_t> fill(m_vertexFaceStart.begin(), m_vertexFaceStart.end() - 1);
    // Must skip the same faces and vertices as the counting pass, or the groups would not match
    // their reserved space.
    for (size_t f = 0; f != faceCount; ++f) {
        uint32_t v[3];
        m_rays->faceVertices(uint32_t(f), v);
        if (v[0] == v[1] && v[1] == v[2])
            continue;
        for (uint32_t i : v)
            if (i < vertexCount)
                m_vertexFaces[fill[i]++] = uint32_t(f);
    }
}

// Lists the faces that share a vertex with the given one. The face itself is included and a face
// sharing an edge comes up twice, so callers have to filter repeats. Any earlier content of the
// output is discarded.
void FaceGeometry::neighbours(uint32_t face, std::vector<uint32_t>& out) const
{
    std::call_once(m_vertexFacesOnce, [this] { buildVertexFaces(); });
    out.clear();
    if (face >= m_centres.size())
        return;
    uint32_t v[3];
    m_rays->faceVertices(face, v);
    for (uint32_t i : v) {
        if (i + 1 >= m_vertexFaceStart.size())
            continue;
        out.insert(out.end(), m_vertexFaces.begin() + m_vertexFaceStart[i],
                   m_vertexFaces.begin() + m_vertexFaceStart[i + 1]);
    }
}

// Marks the faces that have at least one open edge. It reads the vertex lists, so these must be
// built first.
void FaceGeometry::buildBoundary() const
{
    const size_t faceCount = m_centres.size();
    m_boundary.assign(faceCount, 0);
    ParallelFor(faceCount, kFaceGrain, [this](size_t begin, size_t end) {
        for (size_t f = begin; f != end; ++f) {
            uint32_t v[3];
            m_rays->faceVertices(uint32_t(f), v);
            if (v[0] == v[1] && v[1] == v[2])
                continue;
            for (int e = 0; e < 3 && !m_boundary[f]; ++e) {
                const uint32_t a = v[e], b = v[(e + 1) % 3];
                if (a + 1 >= m_vertexFaceStart.size())
                    continue;
                // Another face with both ends of the edge shares it.
                size_t sharing = 0;
                // The face itself is among those at its own vertex, so an edge shared with one
                // neighbour counts 2 and an open edge counts 1.
                for (uint32_t i = m_vertexFaceStart[a]; i != m_vertexFaceStart[a + 1]; ++i) {
                    uint32_t w[3];
                    m_rays->faceVertices(m_vertexFaces[i], w);
                    sharing += (w[0] == b || w[1] == b || w[2] == b) ? 1 : 0;
                }
                m_boundary[f] = sharing < 2 ? 1 : 0;
            }
        }
    });
}

// The two once-flags run in this order because the second build uses the result of the first;
// concurrent callers wait for it.
bool FaceGeometry::onBoundary(uint32_t face) const
{
    std::call_once(m_vertexFacesOnce, [this] { buildVertexFaces(); });
    std::call_once(m_boundaryOnce, [this] { buildBoundary(); });
    return face < m_boundary.size() && m_boundary[face] != 0;
}

// The corners may come in any order: (10, 4) and (2, 8) give x from 2 to 10 and y from 4 to 8. The
// upper limits are exclusive, so of two rectangles side by side only one takes a point on their
// common border.
Region Rectangle(const Objects::Vector2<float>& from, const Objects::Vector2<float>& to)
{
    Region region;
    region.minX = std::min(from.x, to.x);
    region.maxX = std::max(from.x, to.x);
    region.minY = std::min(from.y, to.y);
    region.maxY = std::max(from.y, to.y);
    // Copied before the test is set, so the closure owns its limits and does not refer to the
    // local variable.
    const Region bounds = region;
    region.contains = [bounds](float x, float y) {
        return x >= bounds.minX && x < bounds.maxX && y >= bounds.minY && y < bounds.maxY;
    };
    return region;
}

// Tests points by the even-odd rule: a pixel is inside when a ray from it crosses the outline an
// odd number of times, so parts that the outline encloses twice count as outside.
Region Polygon(const Objects::Point2fList& points)
{
    Region region;
    // Fewer than three points enclose no area, so nothing is ever inside.
    if (points.size() < 3) {
        region.contains = [](float, float) { return false; };
        return region;
    }
    region.minX = region.maxX = points.front().x;
    region.minY = region.maxY = points.front().y;
    for (const auto& p : points) {
        region.minX = std::min(region.minX, p.x);
        region.maxX = std::max(region.maxX, p.x);
        region.minY = std::min(region.minY, p.y);
        region.maxY = std::max(region.maxY, p.y);
    }
    // Each edge is listed under the pixel rows its y range meets, so a test
    // looks at the few edges of its row, not at the whole outline.
    struct Edge {
        float ax, ay, bx, by;
    };
    struct Rows {
        float top = 0.0f;
        std::vector<std::vector<Edge>> edges;
    };
    // Shared, so that copies of the region use one table, which lives as long as any of them.
    auto rows = std::make_shared<Rows>();
    rows->top = std::floor(region.minY);
    // For y from 2.5 to 4.2 the top row is 2 and there are 3 rows. An edge from 2.5 to 3.1 is then
    // listed in rows 0 and 1.
    const size_t rowCount = size_t(std::floor(region.maxY) - rows->top) + 1;
    rows->edges.resize(rowCount);
    // Starting with j at the last point adds the edge that closes the outline.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Edge edge{points[i].x, points[i].y, points[j].x, points[j].y};
        const size_t first = size_t(std::floor(std::min(edge.ay, edge.by)) - rows->top);
        const size_t last = size_t(std::floor(std::max(edge.ay, edge.by)) - rows->top);
        for (size_t r = first; r <= last && r < rowCount; ++r)
            rows->edges[r].push_back(edge);
    }
    region.contains = [rows](float x, float y) {
        const float row = std::floor(y) - rows->top;
        // Written as a negation so that a NaN row is rejected too, before it is turned into an
        // index.
        if (!(row >= 0.0f) || row >= float(rows->edges.size()))
            return false;
        bool inside = false;
        // The first condition holds only when the edge's ends lie on different sides of y, which
        // also keeps horizontal edges away from the division.
        for (const Edge& e : rows->edges[size_t(row)])
            if ((e.ay > y) != (e.by > y) && x < (e.bx - e.ax) * (y - e.ay) / (e.by - e.ay) + e.ax)
                inside = !inside;
        return inside;
    };
    return region;
}

Region Disc(float x, float y, float radius)
{
    Region region;
    region.minX = x - radius;
    region.maxX = x + radius;
    region.minY = y - radius;
    region.maxY = y + radius;
    // Comparing squared distances avoids a square root for each face; points exactly on the rim
    // are inside.
    const float squared = radius * radius;
    region.contains = [x, y, squared](float px, float py) {
        const float dx = px - x;
        const float dy = py - y;
        return dx * dx + dy * dy <= squared;
    };
    return region;
}

// Prepares the pixel transform and the ray origin or direction for one view. It returns false for
// a view without area or a matrix that cannot be inverted.
bool Projector::init(const ModelView& modelView, const FaceGeometry& geometry)
{
    // The negated comparison rejects NaN as well as zero and negative sizes.
    if (!(modelView.width > 0.0f) || !(modelView.height > 0.0f))
        return false;
    m_width = modelView.width;
    m_height = modelView.height;
    m_perspective = modelView.perspective;
    m_toClip = modelView.projection * modelView.view * modelView.toWorld;
    // Inverted below, it carries the eye and the viewing direction into model space, where the
    // rays are cast, so the mesh need not be transformed.
    Matrix4f toModel = modelView.view * modelView.toWorld;
    if (!toModel.Invert())
        return false;
    m_eye = toModel.TransformPoint(Vec3(0.0f, 0.0f, 0.0f));
    const Vec3 extent = geometry.rays().boundsMax() - geometry.rays().boundsMin();
    const Vec3 forward = toModel.TransformVector(Vec3(0.0f, 0.0f, -1.0f));
    const float forwardLength = forward.length();
    if (!(forwardLength > 0.0f))
        return false;
    // Long enough to start outside the model from any of its points.
    m_direction = forward * (2.0f * (extent.length() + 1.0f) / forwardLength);
    return true;
}

// Clip x and y from -1 to 1 map to the full view, with y flipped because pixel rows count
// downwards: in a 200 by 100 view (0.5, 0.5) lands on (150, 25). Points beyond the sides of the
// view still get a pixel; only depth rejects.
bool Projector::pixelOf(const Vec3& p, float& x, float& y) const
{
    const Matrix4f& m = m_toClip;
    const float cx = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3);
    const float cy = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3);
    const float cz = m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3);
    const float cw = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
    if (!(cw > 0.0f) || cz < -cw || cz > cw)
        return false; // behind the eye or outside the depth range
    x = (cx / cw + 1.0f) * 0.5f * m_width;
    y = (1.0f - cy / cw) * 0.5f * m_height;
    return Finite(x) && Finite(y);
}

bool Projector::facesEye(const FaceGeometry& geometry, uint32_t face) const
{
    // In perspective the line of sight differs from face to face; otherwise it is the same for
    // all.
    const Vec3 towards = m_perspective ? geometry.centre(face) - m_eye : m_direction;
    // Only the sign matters, so the normal's length does no harm. A face without area has a zero
    // normal and never faces the eye.
    return geometry.normal(face).dot(towards) < 0.0f;
}

bool Projector::unoccluded(const FaceGeometry& geometry, uint32_t face, const std::vector<uint32_t>* shown) const
{
    const Vec3& centre = geometry.centre(face);
    // A parallel view has no single eye point, so the ray starts one full m_direction before the
    // centre.
    const Vec3 origin = m_perspective ? m_eye : centre - m_direction;
    RayFilter filter;
    filter.shown = shown;
    // The direction spans the whole way to the centre, so 1 is the centre itself and the ray ends
    // at 0.9999 of the distance.
    return !geometry.rays().occluded(origin, centre - origin, 0.0f, 1.0f - kOcclusionMargin, filter);
}

// Casts the same rays as unoccluded, but as one batch, and removes the hidden faces in place.
void Projector::keepUnoccluded(const FaceGeometry& geometry, std::vector<uint32_t>& faces,
                               const std::vector<uint32_t>* shown) const
{
    std::vector<Vec3> origins(faces.size());
    std::vector<Vec3> directions(faces.size());
    for (size_t i = 0; i != faces.size(); ++i) {
        const Vec3& centre = geometry.centre(faces[i]);
        origins[i] = m_perspective ? m_eye : centre - m_direction;
        directions[i] = centre - origins[i];
    }
    std::vector<char> occluded(faces.size(), 0);
    RayFilter filter;
    filter.shown = shown;
    geometry.rays().occludedMany(origins.data(), directions.data(), faces.size(), 1.0f - kOcclusionMargin, filter,
                                 occluded.data());
    // The write position never passes the read position, so the kept faces move forward safely and
    // in their old order.
    size_t kept = 0;
    for (size_t i = 0; i != faces.size(); ++i)
        if (!occluded[i])
            faces[kept++] = faces[i];
    faces.resize(kept);
}

std::vector<uint32_t> FacesInRegion(const FaceGeometry& geometry, const ModelView& modelView, const Region& region,
                                    bool visibleOnly, const std::vector<uint32_t>* shown)
{
    std::vector<uint32_t> selected;
    Projector projector;
    // A region without width or height selects nothing, so a plain click with the rectangle yields
    // an empty result.
    if (!region.contains || !(region.maxX > region.minX) || !(region.maxY > region.minY)
        || !projector.init(modelView, geometry))
        return selected;
    // Each chunk finds its faces in ascending order; ordering the chunks by
    // where they begin gives the sorted result without sorting it.
    std::mutex mutex;
    std::vector<std::pair<size_t, std::vector<uint32_t>>> chunks;
    ParallelFor(geometry.faceCount(), kFaceGrain, [&](size_t begin, size_t end) {
        std::vector<uint32_t> local;
        for (size_t f = begin; f != end; ++f) {
            const uint32_t face = uint32_t(f);
            float x = 0.0f, y = 0.0f;
            // The cheap bounds test comes before the region's own test and the search in the shown
            // list, since most of a mesh may lie outside a small region.
            if (!projector.pixelOf(geometry.centre(face), x, y) || x < region.minX || x > region.maxX || y < region.minY
                || y > region.maxY || !region.contains(x, y) || !IsShown(shown, face))
                continue;
            if (visibleOnly && !projector.facesEye(geometry, face))
                continue;
            local.push_back(face);
        }
        // Rays cost the most, so they are cast last, only for faces that passed all the other
        // tests.
        if (visibleOnly)
            projector.keepUnoccluded(geometry, local, shown);
        if (local.empty())
            return;
        // Taken only to hand over a finished chunk, so the tasks do not wait for each other while
        // they search.
        std::lock_guard<std::mutex> lock(mutex);
        chunks.emplace_back(begin, std::move(local));
    });
    std::sort(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t total = 0;
    for (const auto& chunk : chunks)
        total += chunk.second.size();
    selected.reserve(total);
    for (const auto& chunk : chunks)
        selected.insert(selected.end(), chunk.second.begin(), chunk.second.end());
    return selected;
}

// Walks from the seed over faces that share vertices, staying within the region and the crease
// limit. An invalid seed gives an empty result, and so does a seed that is hidden or has no area.
std::vector<uint32_t> ConnectedFacesInRegion(const FaceGeometry& geometry, const ModelView& modelView,
                                             const Region& region, uint32_t seed, float creaseCosine, bool visibleOnly,
                                             const std::vector<uint32_t>* shown, bool boundaryOnly)
{
    std::vector<uint32_t> selected;
    Projector projector;
    if (!region.contains || seed >= geometry.faceCount() || !projector.init(modelView, geometry))
        return selected;
    const Vec3 seedNormal = geometry.normal(seed).normalized();
    // Compares with the seed's normal, not the neighbour's, so a gently curving surface ends the
    // walk once it has turned too far. Scaling the limit by the length saves normalizing: with a
    // cosine of 0.5, a normal of length 4 needs a dot product of at least 2.
    auto withinCrease = [&](uint32_t face) {
        const Vec3& n = geometry.normal(face);
        const float length = n.length();
        return length > 0.0f && n.dot(seedNormal) >= creaseCosine * length;
    };
    auto inside = [&](uint32_t face) {
        float x = 0.0f, y = 0.0f;
        return projector.pixelOf(geometry.centre(face), x, y) && region.contains(x, y);
    };
    // Faces are visited once; the walk spreads only through faces inside the
    // disc, so its cost follows the brush, not the mesh.
    std::vector<char> seen(geometry.faceCount(), 0);
    std::vector<uint32_t> front{seed};
    std::vector<uint32_t> around;
    seen[seed] = 1;
    while (!front.empty()) {
        const uint32_t face = front.back();
        front.pop_back();
        // The face under the pointer counts even when the disc is smaller than it.
        if (!IsShown(shown, face) || (face != seed && !inside(face)) || !withinCrease(face))
            continue;
        // With boundaryOnly the walk still spreads through inner faces; they are merely left out
        // of the result.
        if (!boundaryOnly || geometry.onBoundary(face))
            selected.push_back(face);
        geometry.neighbours(face, around);
        for (uint32_t next : around) {
            if (!seen[next]) {
                // Marked when queued, not when visited, because neighbours repeats faces and each
                // must enter the queue once.
                seen[next] = 1;
                front.push_back(next);
            }
        }
    }
    // The walk visits faces in no useful order, and sorted lists are what the set operations and
    // lookups elsewhere need.
    std::sort(selected.begin(), selected.end());
    if (!visibleOnly)
        return selected;
    // The walk is sequential; the rays that tell what is seen are not.
    std::vector<char> visibleMarks(selected.size(), 0);
    // Visibility is judged after the walk, so a hidden face does not cut off the visible ones
    // behind it. Each task sets marks in its own range only.
    ParallelFor(selected.size(), 1024, [&](size_t begin, size_t end) {
        for (size_t i = begin; i != end; ++i)
            visibleMarks[i] =
                projector.facesEye(geometry, selected[i]) && projector.unoccluded(geometry, selected[i], shown);
    });
    // Collected in one sequential pass, which keeps the ascending order.
    std::vector<uint32_t> visible;
    visible.reserve(selected.size());
    for (size_t i = 0; i != selected.size(); ++i)
        if (visibleMarks[i])
            visible.push_back(selected[i]);
    return visible;
}

} // namespace Mavix::Graphics::ScreenSelection
