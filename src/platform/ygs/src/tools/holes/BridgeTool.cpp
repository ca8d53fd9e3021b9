/*
 * Joins two boundary runs by a strip of triangles and turns the result into an undoable edit. The
 * edit takes the runs from the selection, works on a copy of the model and hands it to Bridge,
 * which picks the number of rows and zips the sides together. Each zip step asks the strip for the
 * next rung, a line of vertices from one side to the other, and fills the band between it and the
 * previous one. The boundary count before and after then decides whether the copy is accepted, and
 * only then are the outputs set.
 */
#include "tools/holes/BridgeTool.h"

#include "YgsLog.h"
#include "tools/edit/FaceAddition.h"
#include "tools/holes/HoleFillTool.h"
#include "tools/holes/HoleFilling.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;
using Vec3d = OpenMesh::Vec3d;

// Sides lying far apart compared with their edge length get longer faces beyond this, not more
// rows.
constexpr int kMostRows = 64;

Vec3d At(const Mesh& mesh, VertexHandle v)
{
    return OpenMesh::vector_cast<Vec3d>(mesh.point(v));
}

// The direction in which the surface leaves its boundary at v: away from the
// faces around it, in the plane of their mean normal.
Vec3d Outward(const Mesh& mesh, VertexHandle v)
{
    Vec3d centre(0, 0, 0), normal(0, 0, 0);
    int faces = 0;
    for (const auto f : mesh.vf_range(v)) {
        std::array<Vec3d, 3> p;
        int i = 0;
        for (const auto c : mesh.fv_range(f))
            p[size_t(i++)] = At(mesh, c);
        centre += (p[0] + p[1] + p[2]) / 3.0;
        // Left unnormalised, so a larger face weighs more in the normal than a small one.
        normal += OpenMesh::cross(p[1] - p[0], p[2] - p[0]);
        ++faces;
    }
    // A vertex without faces has no surface to follow; the zero vector gives its rung a zero
    // tangent at that end.
    if (faces == 0)
        return Vec3d(0, 0, 0);
    Vec3d out = At(mesh, v) - centre / double(faces);
    const double length = normal.norm();
    // Takes the part along the normal out of the direction. The normal is not of unit length,
    // hence the division by its squared length.
    if (length > 0.0)
        out -= normal * (OpenMesh::dot(out, normal) / (length * length));
    const double outLength = out.norm();
    return outLength > 0.0 ? out / outLength : Vec3d(0, 0, 0);
}

double MeanEdge(const Mesh& mesh, const std::vector<VertexHandle>& run, bool closed)
{
    double sum = 0.0;
    size_t edges = 0;
    // An open run of n vertices has n - 1 edges; a closed one has n, the last leading back to the
    // first vertex.
    for (size_t i = 0; i + 1 < run.size() || (closed && i < run.size()); ++i, ++edges)
        sum += (At(mesh, run[(i + 1) % run.size()]) - At(mesh, run[i])).norm();
    return edges > 0 ? sum / double(edges) : 0.0;
}

// Makes the strip's inner vertices and faces. It holds a reference to the mesh, which must outlive
// it, and fixes the row count up front so that all its rungs have the same length and can be
// matched index by index.
class Strip {
public:
    Strip(Mesh& mesh, bool smooth, int rows) : m_mesh(mesh), m_smooth(smooth), m_rows(rows) {}

    // The vertices across from a to b: a, the rows between, b; made once per
    // pair so that neighbouring faces share them.
    const std::vector<VertexHandle>& rung(VertexHandle a, VertexHandle b)
    {
        // In a closed strip the last pair of vertices is the first pair again, so this lookup
        // returns the first rung and the tube closes on its own vertices instead of on doubles.
        auto it = m_rungs.find({a.idx(), b.idx()});
        if (it != m_rungs.end())
            return it->second;
        std::vector<VertexHandle> line{a};
        const Vec3d pa = At(m_mesh, a), pb = At(m_mesh, b);
        const double length = (pb - pa).norm();
        const Vec3d ta = m_smooth ? Outward(m_mesh, a) * length : Vec3d(0, 0, 0);
        // Negated because the curve arrives at b, heading into that surface, whereas it leaves a
        // heading out of its own.
        const Vec3d tb = m_smooth ? Outward(m_mesh, b) * -length : Vec3d(0, 0, 0);
        for (int r = 1; r <= m_rows; ++r) {
            const double t = double(r) / double(m_rows + 1);
            const double t2 = t * t, t3 = t2 * t;
            // Smooth rungs are cubic Hermite curves through both ends with the two tangents. With
            // one row t is 0.5, and the weights are 0.5 for each end, 0.125 for ta and -0.125 for
            // tb. Flat rungs interpolate linearly.
            const Vec3d p = m_smooth ? pa * (2 * t3 - 3 * t2 + 1) + ta * (t3 - 2 * t2 + t) + pb * (-2 * t3 + 3 * t2)
                                           + tb * (t3 - t2)
                                     : pa * (1.0 - t) + pb * t;
            const VertexHandle made = m_mesh.add_vertex(OpenMesh::vector_cast<OpenMesh::Vec3f>(p));
            if (m_mesh.has_vertex_colors())
                m_mesh.set_color(made, m_mesh.color(t < 0.5 ? a : b));
            if (m_mesh.has_vertex_normals())
                m_mesh.set_normal(made, m_mesh.normal(t < 0.5 ? a : b));
            line.push_back(made);
        }
        line.push_back(b);
        return m_rungs.emplace(std::make_pair(a.idx(), b.idx()), std::move(line)).first->second;
    }

    // The band between two rungs that share one end (a triangle of the strip).
    void band(const std::vector<VertexHandle>& r1, const std::vector<VertexHandle>& r2)
    {
        MeshEditor editor(m_mesh);
        // The rungs differ in one end only, so one step across gives a single triangle and the
        // others a quad cut in two: with two rows a band has 5 faces. The corner order follows the
        // boundary halfedges on both sides, which keeps the strip's orientation equal to that of
        // the surface.
        for (size_t l = 0; l + 1 < r1.size(); ++l) {
            if (r1[l] == r2[l])
                editor.add({r1[l], r2[l + 1], r1[l + 1]});
            else if (r1[l + 1] == r2[l + 1])
                editor.add({r1[l], r2[l], r2[l + 1]});
            else {
                editor.add({r1[l], r2[l], r2[l + 1]});
                editor.add({r1[l], r2[l + 1], r1[l + 1]});
            }
        }
    }

private:
    Mesh& m_mesh;
    bool m_smooth;
    int m_rows;
    std::map<std::pair<int, int>, std::vector<VertexHandle>> m_rungs;
};

} // namespace

BridgeTool::BridgeTool(QvmScene* scene, QvmSelectionManager* selection)
    : MeshEditTool(EQvmToolKind::Bridge, scene, selection)
{}

BridgeTool::~BridgeTool()
{
    // Has to happen in this destructor, since afterwards m_fill is gone and the override of edit
    // can no longer be reached.
    waitForIdle();
}

void BridgeTool::setFillMode(EQvmFillType fill)
{
    m_fill = fill;
}

EQvmFillType BridgeTool::fillMode() const
{
    return m_fill;
}

bool BridgeTool::Bridge(Mesh& mesh, const BoundaryRun& first, const BoundaryRun& second, EQvmFillType fill, int& rows,
                        std::wstring& why)
{
    // The strip walks the first side the way its boundary runs and the second
    // the other way, as the faces of one oriented surface must.
    std::vector<VertexHandle> a = first.vertices;
    std::vector<VertexHandle> b(second.vertices.rbegin(), second.vertices.rend());
    if (a.size() < 2 || b.size() < 2) {
        why = L"a side has no edge";
        return false;
    }
    const bool closed = first.closed;
    if (closed) {
        // Across from the first vertex of one side, the nearest of the other.
        size_t nearest = 0;
        for (size_t k = 1; k < b.size(); ++k)
            if ((At(mesh, b[k]) - At(mesh, a[0])).sqrnorm() < (At(mesh, b[nearest]) - At(mesh, a[0])).sqrnorm())
                nearest = k;
        std::rotate(b.begin(), b.begin() + std::ptrdiff_t(nearest), b.end());
        // Repeating the first vertex makes the closing edge an ordinary zip step. It must follow
        // the rotation, or the repeated vertex would end up in the middle of b.
        a.push_back(a.front());
        b.push_back(b.front());
    }
    const double edge = 0.5 * (MeanEdge(mesh, first.vertices, closed) + MeanEdge(mesh, second.vertices, closed));
    double across = 0.0;
    // Estimates the gap by pairing vertices at the same fraction of each side: with 5 and 9
    // vertices, a[1] is measured against b[2]. Both sides have at least two vertices, so the
    // divisor is not zero.
    for (size_t i = 0; i < a.size(); ++i)
        across += (At(mesh, a[i]) - At(mesh, b[i * (b.size() - 1) / (a.size() - 1)])).norm();
    across /= double(a.size());
    if (!(edge > 0.0) || !std::isfinite(across)) {
        why = L"the sides have no length";
        return false;
    }
    // Aims at faces about as long across as the sides' edges: a gap of 3.2 with edges of 1.0
    // rounds to 3 steps, hence 2 rows between the sides.
    rows = std::clamp(int(std::lround(across / edge)) - 1, 0, kMostRows);
    Strip strip(mesh, fill == eFillSmooth, rows);
    // Zips the two sides, each step taking the shorter of the two next rungs.
    size_t i = 0, k = 0;
    std::vector<VertexHandle> previous = strip.rung(a[0], b[0]);
    while (i + 1 < a.size() || k + 1 < b.size()) {
        // Once b is used up only a can advance, and the other way round; a tie goes to a. Each
        // pass advances exactly one side, so consecutive rungs share an end, as band requires.
        const bool takeA =
            k + 1 >= b.size()
            || (i + 1 < a.size()
                && (At(mesh, a[i + 1]) - At(mesh, b[k])).sqrnorm() <= (At(mesh, a[i]) - At(mesh, b[k + 1])).sqrnorm());
        takeA ? ++i : ++k;
        std::vector<VertexHandle> next = strip.rung(a[i], b[k]);
        strip.band(previous, next);
        previous = std::move(next);
    }
    return true;
}

int32_t BridgeTool::edit(const std::shared_ptr<IO::ModelData>& original, const std::vector<uint32_t>& selected,
                         std::shared_ptr<IO::ModelData>& edited, std::shared_ptr<const UndoChange>& change)
{
    // Read once, so that a mode set from elsewhere during the edit cannot change it halfway.
    const EQvmFillType fill = m_fill;
    if (fill != eFillFlat && fill != eFillSmooth) {
        YgsLog(Core::eLogError, L"bridge: no fill mode was given");
        return eOpInvalidInput;
    }
    const std::vector<BoundaryRun> runs = PickedBoundaryRuns(original->mesh, selected);
    if (runs.size() != 2 || runs[0].loop == runs[1].loop) {
        YgsLog(Core::eLogError, L"bridge: the selection must pick the edges of two different boundaries");
        return eOpInvalidInput;
    }
    if (runs[0].closed != runs[1].closed) {
        YgsLog(Core::eLogError, L"bridge: pick two whole boundaries or two stretches of boundary, not one of each");
        return eOpInvalidInput;
    }
    auto bridged = std::make_shared<IO::ModelData>(*original);
    const size_t boundaryBefore = BoundaryHalfedgeCount(bridged->mesh);
    // An open run has one edge fewer than vertices, a closed run as many. Open runs of 5 and 4
    // vertices give 7 side edges; with 2 rows the end rungs add 6, so the boundary must shrink by
    // exactly 1.
    const size_t sideEdges = runs[0].vertices.size() + runs[1].vertices.size() - (runs[0].closed ? 0 : 2);
    std::wstring why;
    int rows = 0;
    if (!Bridge(bridged->mesh, runs[0], runs[1], fill, rows, why)) {
        YgsLog(Core::eLogError, L"bridge: " + why);
        return eOpFailed;
    }
    // Whole sides close completely; stretches leave their two end rungs open.
    // A face added on copies of its corners would leave more: a seam.
    const size_t endRungs = runs[0].closed ? 0 : 2 * size_t(rows + 1);
    if (BoundaryHalfedgeCount(bridged->mesh) != boundaryBefore - sideEdges + endRungs) {
        YgsLog(Core::eLogError, L"bridge: the strip would not join the sides into one surface");
        return eOpFailed;
    }
    // Only the normals along the two sides and on the strip change.
    std::vector<uint32_t> sides;
    for (const BoundaryRun& run : runs)
        for (VertexHandle v : run.vertices)
            sides.push_back(uint32_t(v.idx()));
    if (bridged->hasNormals && bridged->mesh.has_vertex_normals()) {
        std::vector<VertexHandle> around;
        for (uint32_t v : sides)
            around.emplace_back(int(v));
        // New vertices are appended, so those from the original's count onwards belong to the
        // strip.
        for (size_t v = original->mesh.n_vertices(); v < bridged->mesh.n_vertices(); ++v)
            around.emplace_back(int(v));
        RefreshVertexNormals(bridged->mesh, around);
    }
    // The step keeps what the strip added; without that shape, the whole geometry.
    std::shared_ptr<const UndoChange> added = FaceAddition::between(*original, *bridged, std::move(sides));
    // Comes before the move below, which leaves bridged empty.
    change = added ? added : WholeGeometryChange(original, bridged);
    edited = std::move(bridged);
    return eOpSuccess;
}

} // namespace Mavix::Graphics
