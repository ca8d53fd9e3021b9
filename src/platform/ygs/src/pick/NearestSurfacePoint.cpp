/*
 * Finds the surface point nearest to a position in two stages. The constructor builds a k-d tree
 * over the vertices and a table of the faces around each vertex; a query takes a few nearest
 * vertices from the tree and runs ClosestPointOnTriangle on the faces the table lists for them.
 * The returned weights then blend the vertex normals. The index keeps a reference to the scene,
 * which must outlive it.
 */
#include "pick/NearestSurfacePoint.h"

#include "pick/RayScene.h"

#include <algorithm>
#include <array>
#include <limits>
#include <nanoflann.hpp>

namespace Mavix::Graphics {
namespace {

using Vec3 = Objects::Vector3<float>;

// How many nearest vertices seed the search; their faces hold the closest
// point unless the mesh is far coarser around the position than elsewhere.
constexpr size_t kNearestVertices = 8;

// Lets nanoflann read the scene's vertices in place through the member names it expects.
struct VertexSource {
    const RayScene* scene;
    size_t kdtree_get_point_count() const { return scene->vertexCount(); }
    float kdtree_get_pt(size_t index, size_t dim) const
    {
        const Vec3 v = scene->vertex(uint32_t(index));
        return dim == 0 ? v.x : (dim == 1 ? v.y : v.z);
    }
    template<class Box>
    bool kdtree_get_bbox(Box&) const
    {
        // False tells nanoflann to work out the bounding box itself.
        return false;
    }
};

using Tree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, VertexSource>, VertexSource, 3, uint32_t>;

} // namespace

// The tree refers to the source beside it, so the source is declared first and the object must
// stay at one address; the index holds it by pointer.
class VertexTree {
public:
    explicit VertexTree(const RayScene& scene) : source{&scene}, tree(3, source) {}
    VertexSource source;
    Tree tree;
};

// The regions are tested in turn and the first match returns. The weight of a is 1 - weightB -
// weightC in every case.
Vec3 ClosestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c, float& weightB, float& weightC)
{
    // By the Voronoi regions of the triangle's vertices, edges and face.
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    // The position lies behind a along both edges, so no other point of the triangle is closer.
    if (d1 <= 0.0f && d2 <= 0.0f) {
        weightB = weightC = 0.0f;
        return a;
    }
    const Vec3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0.0f && d4 <= d3) {
        weightB = 1.0f, weightC = 0.0f;
        return b;
    }
    // vc is the unscaled weight of c; when not positive, the position lies beyond edge ab. With a
    // = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-1,0): d1 = 4, d3 = -12, vc = -64, so v = 4 /
    // 16 = 0.25 and the point is (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
        const float v = d1 / (d1 - d3);
        weightB = v, weightC = 0.0f;
        return a + ab * v;
    }
    const Vec3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0.0f && d5 <= d6) {
        weightB = 0.0f, weightC = 1.0f;
        return c;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
        const float w = d2 / (d2 - d6);
        weightB = 0.0f, weightC = w;
        return a + ac * w;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        weightB = 1.0f - w, weightC = w;
        return b + (c - b) * w;
    }
    const float sum = va + vb + vc;
    // Also true for a NaN sum, and avoids the division by zero below.
    if (!(sum > 0.0f)) { // degenerate triangle
        weightB = weightC = 0.0f;
        return a;
    }
    weightB = vb / sum;
    weightC = vc / sum;
    return a + ab * weightB + ac * weightC;
}

// Packs the face lists into one array by counting, summing and filling. Faces (0,1,2) and (2,1,3)
// give the starts 0, 1, 3, 5, 6, so the faces of vertex 1 sit in slots 1 and 2.
NearestSurfaceIndex::NearestSurfaceIndex(const RayScene& scene)
    : m_scene(scene), m_tree(std::make_unique<VertexTree>(scene)), m_faceStart(scene.vertexCount() + 1, 0)
{
    const size_t faceCount = scene.faceCount();
    uint32_t v[3];
    for (uint32_t f = 0; f < faceCount; ++f) {
        scene.faceVertices(f, v);
        if (v[0] == v[1] && v[1] == v[2])
            continue; // deleted
        // Counted one entry later, so that the running sum turns the counts into start positions.
        for (uint32_t vertex : v)
            ++m_faceStart[vertex + 1];
    }
    for (size_t i = 1; i < m_faceStart.size(); ++i)
        m_faceStart[i] += m_faceStart[i - 1];
    m_faces.resize(m_faceStart.back());
    // Write cursors, a copy because the starts themselves must survive the filling.
    std::vector<uint32_t> next(m_faceStart.begin(), m_faceStart.end() - 1);
    for (uint32_t f = 0; f < faceCount; ++f) {
        scene.faceVertices(f, v);
        // Must skip the same faces as the counting pass, or the cursors would run into the next
        // vertex's slots.
        if (v[0] == v[1] && v[1] == v[2])
            continue;
        for (uint32_t vertex : v)
            m_faces[next[vertex]++] = f;
    }
}

NearestSurfaceIndex::~NearestSurfaceIndex() = default;

bool NearestSurfaceIndex::nearest(const Vec3& position, bool frontFacesOnly, Result& result) const
{
    const float query[3] = {position.x, position.y, position.z};
    std::array<uint32_t, kNearestVertices> vertices{};
    std::array<float, kNearestVertices> squared{};
    // A mesh with fewer vertices than asked for yields fewer, so only the first `found` entries
    // are valid.
    const size_t found = m_tree->tree.knnSearch(query, kNearestVertices, vertices.data(), squared.data());

    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < found; ++i) {
        for (uint32_t k = m_faceStart[vertices[i]]; k < m_faceStart[vertices[i] + 1]; ++k) {
            const uint32_t face = m_faces[k];
            uint32_t v[3];
            m_scene.faceVertices(face, v);
            const Vec3 a = m_scene.vertex(v[0]), b = m_scene.vertex(v[1]), c = m_scene.vertex(v[2]);
            float wb = 0.0f, wc = 0.0f;
            const Vec3 point = ClosestPointOnTriangle(position, a, b, c, wb, wc);
            const float distance = (position - point).length();
            // A face shared by several of the found vertices comes up again; the strict comparison
            // drops the repeat, and a NaN distance too.
            if (!(distance < best))
                continue;
            // Only the sign matters, so the cross product stays unnormalised. The test comes
            // before best is updated, so a rejected back face cannot hide a front face farther
            // away.
            if (frontFacesOnly && (b - a).cross(c - a).dot(position - point) < 0.0f)
                continue;
            best = distance;
            const float wa = 1.0f - wb - wc;
            Vec3 normal =
                m_scene.vertexNormal(v[0]) * wa + m_scene.vertexNormal(v[1]) * wb + m_scene.vertexNormal(v[2]) * wc;
            // Vertex normals that are zero or cancel out leave no direction, so the face's own
            // normal stands in.
            if (!(normal.lengthSquared() > 0.0f))
                normal = (b - a).cross(c - a);
            result.face = face;
            result.distance = distance;
            result.point = point;
            result.normal = normal.normalized();
        }
    }
    // If no face was accepted, result has not been written.
    return best < std::numeric_limits<float>::infinity();
}

} // namespace Mavix::Graphics
