// The task scheduler's headers (also behind CGAL's) come before any Qt header,
// whose keyword macros they clash with.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

// Then the file's own header and the others.
#include "tools/defect/SelfIntersections.h"

#include <algorithm>

namespace Mavix::Graphics {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using SurfaceMesh = CGAL::Surface_mesh<Point>;

Point ToPoint(const OpenMesh::Vec3f& p)
{
    return Point(double(p[0]), double(p[1]), double(p[2]));
}

Kernel::Triangle_3 Triangle(const WeldedMesh& welded, uint32_t face)
{
    const auto& f = welded.faces[face];
    return {ToPoint(welded.points[f[0]]), ToPoint(welded.points[f[1]]), ToPoint(welded.points[f[2]])};
}

// Two faces that meet at one welded corner cross only when a side of one,
// away from that corner, passes through the other.
bool CrossAwayFromCorner(const WeldedMesh& welded, uint32_t a, uint32_t b, uint32_t corner)
{
    const auto side = [&](uint32_t face) {
        const auto& f = welded.faces[face];
        std::array<Point, 2> ends;
        int n = 0;
        for (uint32_t v : f)
            if (v != corner && n < 2)
                ends[size_t(n++)] = ToPoint(welded.points[v]);
        return Kernel::Segment_3(ends[0], ends[1]);
    };
    return CGAL::do_intersect(side(a), Triangle(welded, b)) || CGAL::do_intersect(side(b), Triangle(welded, a));
}

bool RealCrossing(const WeldedMesh& welded, uint32_t a, uint32_t b)
{
    std::vector<uint32_t> shared;
    for (uint32_t u : welded.faces[a])
        for (uint32_t v : welded.faces[b])
            if (u == v)
                shared.push_back(u);
    if (shared.empty())
        return true;
    if (shared.size() >= 2)
        return false; // joined along a welded edge: a seam, not a crossing
    return CrossAwayFromCorner(welded, a, b, shared.front());
}

} // namespace

std::vector<std::pair<uint32_t, uint32_t>> FindSelfIntersections(const IO::QvmTriMesh& mesh, const WeldedMesh& welded,
                                                                 const std::vector<uint8_t>& active)
{
    SurfaceMesh surface;
    surface.reserve(SurfaceMesh::size_type(mesh.n_vertices()), SurfaceMesh::size_type(3 * mesh.n_faces() / 2),
                    SurfaceMesh::size_type(mesh.n_faces()));
    for (const auto v : mesh.vertices())
        surface.add_vertex(ToPoint(mesh.point(v)));
    std::vector<uint32_t> meshFaceOf;
    meshFaceOf.reserve(mesh.n_faces());
    for (const auto f : mesh.faces()) {
        if (!active[size_t(f.idx())])
            continue;
        std::array<SurfaceMesh::Vertex_index, 3> corners;
        int n = 0;
        for (const auto v : mesh.fv_range(f))
            corners[size_t(n++)] = SurfaceMesh::Vertex_index(SurfaceMesh::size_type(v.idx()));
        if (surface.add_face(corners[0], corners[1], corners[2]) != SurfaceMesh::null_face())
            meshFaceOf.push_back(uint32_t(f.idx()));
    }
    std::vector<std::pair<SurfaceMesh::Face_index, SurfaceMesh::Face_index>> pairs;
    CGAL::Polygon_mesh_processing::self_intersections<CGAL::Parallel_if_available_tag>(faces(surface), surface,
                                                                                       std::back_inserter(pairs));
    std::vector<std::pair<uint32_t, uint32_t>> crossings;
    for (const auto& [fa, fb] : pairs) {
        const uint32_t a = meshFaceOf[size_t(fa.idx())], b = meshFaceOf[size_t(fb.idx())];
        if (RealCrossing(welded, a, b))
            crossings.emplace_back(std::min(a, b), std::max(a, b));
    }
    std::sort(crossings.begin(), crossings.end());
    return crossings;
}

} // namespace Mavix::Graphics
