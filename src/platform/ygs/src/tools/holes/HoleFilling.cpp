// The task scheduler's headers (also behind CGAL's) come before any Qt header,
// whose keyword macros they clash with.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/triangulate_hole.h>
#include <CGAL/Surface_mesh.h>

// Then the file's own header.
#include "tools/holes/HoleFilling.h"

#include <map>
#include <set>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using SurfaceMesh = CGAL::Surface_mesh<Point>;

Point ToPoint(const OpenMesh::Vec3f& p)
{
    return Point(double(p[0]), double(p[1]), double(p[2]));
}

// The loop's centroid and its mean normal (Newell's), in the direction the
// new faces face.
void CentroidAndNormal(const Mesh& mesh, const std::vector<VertexHandle>& loop, OpenMesh::Vec3d& centre,
                       OpenMesh::Vec3d& normal)
{
    // The loop must not be empty, as the centroid divides by its size; the fan checks this first.
    // The normal is the sum of cross products around the loop, twice the enclosed area in length:
    // a unit square in the xy plane, run anticlockwise, gives (0, 0, 2). It is not normalised,
    // since only the sign of a dot product with it is used.
    centre = OpenMesh::Vec3d(0, 0, 0);
    normal = OpenMesh::Vec3d(0, 0, 0);
    for (size_t i = 0; i < loop.size(); ++i) {
        const OpenMesh::Vec3d a = OpenMesh::vector_cast<OpenMesh::Vec3d>(mesh.point(loop[i]));
        const OpenMesh::Vec3d b = OpenMesh::vector_cast<OpenMesh::Vec3d>(mesh.point(loop[(i + 1) % loop.size()]));
        centre += a;
        normal += OpenMesh::cross(a, b);
    }
    centre /= double(loop.size());
}

// New vertices take the attributes of a loop vertex; the fill has none of
// its own to offer.
VertexHandle AddFillVertex(Mesh& mesh, const OpenMesh::Vec3f& at, VertexHandle like)
{
    const VertexHandle made = mesh.add_vertex(at);
    if (mesh.has_vertex_colors())
        mesh.set_color(made, mesh.color(like));
    if (mesh.has_vertex_normals())
        mesh.set_normal(made, mesh.normal(like));
    return made;
}

} // namespace

// A loop of n edges gets one vertex at its centroid and n faces around it. A triangular loop needs
// only the one face and no vertex.
bool FillHoleFan(Mesh& mesh, const std::vector<VertexHandle>& loop)
{
    if (loop.size() < 3)
        return false;
    MeshEditor editor(mesh);
    if (loop.size() == 3) {
        editor.add({loop[0], loop[1], loop[2]});
        return true;
    }
    OpenMesh::Vec3d centre, normal;
    CentroidAndNormal(mesh, loop, centre, normal);
    for (size_t i = 0; i < loop.size(); ++i) {
        const OpenMesh::Vec3d a = OpenMesh::vector_cast<OpenMesh::Vec3d>(mesh.point(loop[i])) - centre;
        const OpenMesh::Vec3d b =
            OpenMesh::vector_cast<OpenMesh::Vec3d>(mesh.point(loop[(i + 1) % loop.size()])) - centre;
        // Each fan triangle must face the same way as the loop's normal. Zero is refused as well,
        // because then the triangle has no area or stands upright on the mean plane. All triangles
        // are tested before the hub is added, so a refusal leaves the mesh as it was.
        if (OpenMesh::dot(OpenMesh::cross(a, b), normal) <= 0.0)
            return false;
    }
    const VertexHandle hub = AddFillVertex(mesh, OpenMesh::vector_cast<OpenMesh::Vec3f>(centre), loop.front());
    for (size_t i = 0; i < loop.size(); ++i)
        editor.add({loop[i], loop[(i + 1) % loop.size()], hub});
    return true;
}

// Uses the loop's own vertices only, so a loop of 6 edges gives 4 triangles and no new vertex.
bool FillHoleMinimal(Mesh& mesh, const std::vector<VertexHandle>& loop)
{
    if (loop.size() < 3)
        return false;
    std::vector<Point> points;
    points.reserve(loop.size());
    // Points are stored in loop order, so the corner indices that come back from CGAL index the
    // loop directly.
    for (VertexHandle v : loop)
        points.push_back(ToPoint(mesh.point(v)));
    std::vector<CGAL::Triple<int, int, int>> triangles;
    CGAL::Polygon_mesh_processing::triangulate_hole_polyline(points, std::back_inserter(triangles));
    if (triangles.empty())
        return false;
    MeshEditor editor(mesh);
    for (const auto& t : triangles)
        editor.add({loop[size_t(t.first)], loop[size_t(t.second)], loop[size_t(t.third)]});
    return true;
}

// Works on a temporary surface and writes to the mesh only once CGAL has produced faces; each
// failing return comes before the first vertex is added, so the caller can try another filling.
bool FillHoleSmooth(Mesh& mesh, const std::vector<VertexHandle>& loop)
{
    if (loop.size() < 3)
        return false;
    // The faces around the loop, as a small surface CGAL refines and fairs the
    // hole into; its new faces and vertices are then added to the mesh.
    SurfaceMesh surface;
    // The two directions of the numbering: local leads from mesh vertex to surface vertex, back
    // from surface vertex to mesh handle. The surface numbers its vertices from 0 in order of
    // creation, so a push onto back for each one keeps them in step.
    std::map<int, SurfaceMesh::Vertex_index> local;
    std::vector<VertexHandle> back;
    const auto localOf = [&](VertexHandle v) {
        auto it = local.find(v.idx());
        if (it != local.end())
            return it->second;
        const auto s = surface.add_vertex(ToPoint(mesh.point(v)));
        local.emplace(v.idx(), s);
        back.push_back(v);
        return s;
    };
    // A face usually touches several loop vertices; the set makes sure it is added to the surface
    // only once.
    std::set<int> ring;
    for (VertexHandle v : loop)
        for (const auto f : mesh.vf_range(v))
            ring.insert(f.idx());
    for (int f : ring) {
        std::array<SurfaceMesh::Vertex_index, 3> c;
        int i = 0;
        for (const auto v : mesh.fv_range(FaceHandle(f)))
            c[size_t(i++)] = localOf(v);
        // CGAL refuses a face that would make the surface non-manifold there, and the smooth fill
        // then gives up.
        if (surface.add_face(c[0], c[1], c[2]) == SurfaceMesh::null_face())
            return false;
    }
    SurfaceMesh::Halfedge_index border;
    for (size_t i = 0; i < loop.size() && border == SurfaceMesh::null_halfedge(); ++i) {
        const auto a = local.find(loop[i].idx()), b = local.find(loop[(i + 1) % loop.size()].idx());
        if (a == local.end() || b == local.end())
            return false;
        // Looks up the edge in both directions, as only the halfedge without a face marks the
        // hole. One such halfedge is enough, since CGAL follows the border from it.
        for (const auto h : {surface.halfedge(a->second, b->second), surface.halfedge(b->second, a->second)})
            if (h != SurfaceMesh::null_halfedge() && surface.is_border(h))
                border = h;
    }
    if (border == SurfaceMesh::null_halfedge())
        return false;
    const auto facesBefore = surface.number_of_faces();
    std::vector<SurfaceMesh::Face_index> added;
    std::vector<SurfaceMesh::Vertex_index> newVertices;
    CGAL::Polygon_mesh_processing::triangulate_refine_and_fair_hole(surface, border, std::back_inserter(added),
                                                                    std::back_inserter(newVertices));
    // No new faces means that the hole was not filled.
    if (added.empty() || surface.number_of_faces() == facesBefore)
        return false;
    for (const auto v : newVertices) {
        const Point& p = surface.point(v);
        const VertexHandle made =
            AddFillVertex(mesh, OpenMesh::Vec3f(float(p.x()), float(p.y()), float(p.z())), loop.front());
        // Vertices made by CGAL were never seen by localOf, so back is extended to cover them.
        // Without this the faces below could not find their mesh handles.
        if (back.size() <= size_t(v.idx()))
            back.resize(size_t(v.idx()) + 1);
        back[size_t(v.idx())] = made;
    }
    MeshEditor editor(mesh);
    // Corners on the old rim map to existing mesh vertices and inner ones to those just made,
    // which is what joins the fill to the surface.
    for (const auto f : added) {
        std::array<VertexHandle, 3> c;
        int i = 0;
        for (const auto v : CGAL::vertices_around_face(surface.halfedge(f), surface))
            c[size_t(i++)] = back[size_t(v.idx())];
        editor.add(c);
    }
    return true;
}

std::vector<std::vector<VertexHandle>> OpeningLoops(const Mesh& mesh)
{
    std::vector<std::vector<VertexHandle>> loops;
    // Each boundary halfedge belongs to one loop, so marking it keeps an opening from being
    // reported again from another start. Loops come in the order of their first halfedge, which
    // makes their indices repeatable for an unchanged mesh.
    std::vector<bool> visited(mesh.n_halfedges(), false);
    for (const auto start : mesh.halfedges()) {
        if (visited[size_t(start.idx())] || !mesh.is_boundary(start) || mesh.status(start.edge()).deleted())
            continue;
        std::vector<VertexHandle> loop;
        auto h = start;
        // The bound guards against a broken connectivity that never closes.
        for (size_t steps = 0; steps < mesh.n_halfedges(); ++steps) {
            visited[size_t(h.idx())] = true;
            loop.push_back(mesh.from_vertex_handle(h));
            // On a boundary halfedge, next leads to the following boundary halfedge of the same
            // opening. Recording the start vertex of each one lists the loop without repeating its
            // first vertex.
            h = mesh.next_halfedge_handle(h);
            if (h == start || !h.is_valid() || visited[size_t(h.idx())])
                break;
        }
        loops.push_back(std::move(loop));
    }
    return loops;
}

// Walks the whole mesh. The tools compare the count before and after an edit: a new face joined to
// an open edge lowers it, while a face on copied corners leaves that edge open and adds more.
size_t BoundaryHalfedgeCount(const Mesh& mesh)
{
    size_t count = 0;
    for (const auto h : mesh.halfedges())
        count += mesh.is_boundary(h) && !mesh.status(mesh.edge_handle(h)).deleted() ? 1 : 0;
    return count;
}

} // namespace Mavix::Graphics
