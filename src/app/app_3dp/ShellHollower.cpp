// The task scheduler's headers come before Qt's, whose "emit" they use as a name.
// clang-format off
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
// clang-format on

#include "ShellHollower.h"

#include <common_res/String.h>

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Kvl::App3dp {

namespace String = Kvl::Resource::String;

namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Point = Kernel::Point_3;
using Triangles = std::vector<Kernel::Triangle_3>;
using Primitive = CGAL::AABB_triangle_primitive<Kernel, Triangles::const_iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;
using Vec = std::array<double, 3>;

// Rays for the inside test run a hair off the grid columns, so that they never
// meet an edge or a corner of a mesh laid out on round coordinates.
constexpr double kColumnShift[2] = {0.7071e-3, 0.5773e-3};
// Edge points never sit on a grid point: a triangle collapses there otherwise.
constexpr double kLeastEdgeFraction = 0.02;
constexpr int kProjectionRounds = 4;
// A point this close to the wall distance (as a share of the wall) has arrived.
constexpr double kSettledShare = 1e-4;

Vec Sub(const Vec& a, const Vec& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec Cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Dot(const Vec& a, const Vec& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

struct Grid {
    Vec origin{};
    double step = 0.0;
    std::array<int, 3> count{};

    size_t index(int i, int j, int k) const
    {
        return (size_t(k) * size_t(count[1]) + size_t(j)) * size_t(count[0]) + size_t(i);
    }
    size_t size() const { return size_t(count[0]) * size_t(count[1]) * size_t(count[2]); }
    Vec at(size_t id) const
    {
        const size_t i = id % size_t(count[0]), j = (id / size_t(count[0])) % size_t(count[1]),
                     k = id / (size_t(count[0]) * size_t(count[1]));
        return {origin[0] + double(i) * step, origin[1] + double(j) * step, origin[2] + double(k) * step};
    }
};

// The lattice of struts along the three axes, centred on the part: positive
// away from every strut.
struct Lattice {
    bool on = false;
    Vec centre{};
    double pitch = 0.0;
    double halfWidth = 0.0;

    // Distance of a coordinate to the nearest strut plane of its axis.
    double planeDistance(double value, int axis) const
    {
        const double offset = value - centre[size_t(axis)];
        return std::abs(offset - std::round(offset / pitch) * pitch);
    }
    // A point lies in a strut when two of its coordinates are near strut planes.
    int secondNearestAxis(const Vec& p) const
    {
        std::array<int, 3> axes{0, 1, 2};
        std::sort(axes.begin(), axes.end(),
                  [&](int a, int b) { return planeDistance(p[size_t(a)], a) < planeDistance(p[size_t(b)], b); });
        return axes[1];
    }
    double field(const Vec& p) const
    {
        const int axis = secondNearestAxis(p);
        return planeDistance(p[size_t(axis)], axis) - halfWidth;
    }
    // Onto the strut surface along the axis that bounds it there.
    void snap(Vec& p) const
    {
        const int axis = secondNearestAxis(p);
        double& value = p[size_t(axis)];
        const double plane = centre[size_t(axis)] + std::round((value - centre[size_t(axis)]) / pitch) * pitch;
        value = plane + (value >= plane ? halfWidth : -halfWidth);
    }
};

bool IsClosed(const Mavix::IO::QvmTriMesh& mesh)
{
    for (auto halfedge : mesh.halfedges()) {
        if (mesh.is_boundary(halfedge))
            return false;
    }
    return true;
}

// Whether each grid point lies inside the surface: the winding number along a
// ray up each column, counting a face seen from below as an entry.
std::vector<char> InsideMask(const Tree& tree, const Grid& grid, double zLow, double zHigh)
{
    std::vector<char> inside(grid.size(), 0);
    const int columns = grid.count[0] * grid.count[1];
    tbb::parallel_for(tbb::blocked_range<int>(0, columns), [&](const tbb::blocked_range<int>& range) {
        std::vector<Tree::Primitive_id> hits;
        std::vector<std::pair<double, int>> crossings;
        for (int column = range.begin(); column != range.end(); ++column) {
            const int i = column % grid.count[0], j = column / grid.count[0];
            const double x = grid.origin[0] + (double(i) + kColumnShift[0]) * grid.step;
            const double y = grid.origin[1] + (double(j) + kColumnShift[1]) * grid.step;
            hits.clear();
            crossings.clear();
            tree.all_intersected_primitives(Kernel::Segment_3(Point(x, y, zLow), Point(x, y, zHigh)),
                                            std::back_inserter(hits));
            for (const Tree::Primitive_id& id : hits) {
                const auto& t = *id;
                const double ax = t[0].x(), ay = t[0].y(), bx = t[1].x(), by = t[1].y(), cx = t[2].x(), cy = t[2].y();
                const double area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay);
                if (area == 0.0)
                    continue; // seen edge-on: no crossing
                const double u = ((bx - x) * (cy - y) - (cx - x) * (by - y)) / area;
                const double v = ((cx - x) * (ay - y) - (ax - x) * (cy - y)) / area;
                const double w = 1.0 - u - v;
                if (u < 0.0 || v < 0.0 || w < 0.0)
                    continue;
                const double z = u * t[0].z() + v * t[1].z() + w * t[2].z();
                // Counter-clockwise from above (area > 0): the face looks up, the ray leaves there.
                crossings.emplace_back(z, area > 0.0 ? -1 : 1);
            }
            std::sort(crossings.begin(), crossings.end());
            size_t next = 0;
            int winding = 0;
            for (int k = 0; k < grid.count[2]; ++k) {
                const double z = grid.origin[2] + double(k) * grid.step;
                while (next < crossings.size() && crossings[next].first < z)
                    winding += crossings[next++].second;
                inside[grid.index(i, j, k)] = winding > 0 ? 1 : 0;
            }
        }
    });
    return inside;
}

// Positive in the cavity: inside the part, farther than the wall from its
// surface and, with infill, away from the struts. Worked up each column: the
// distance changes by at most a step from point to point, so deep inside a
// lower bound stands in for it. There every neighbour lies in the cavity as
// well, and the marching never weighs the value.
std::vector<double> CavityField(const Tree& tree, const std::vector<char>& inside, const Grid& grid, double wall,
                                const Lattice& lattice)
{
    std::vector<double> field(grid.size(), -wall);
    const double exactBelow = wall + 2.0 * grid.step;
    const int columns = grid.count[0] * grid.count[1];
    tbb::parallel_for(tbb::blocked_range<int>(0, columns, 16), [&](const tbb::blocked_range<int>& range) {
        for (int column = range.begin(); column != range.end(); ++column) {
            const int i = column % grid.count[0], j = column / grid.count[0];
            double bound = 0.0; // of the distance at the previous point; 0 outside
            bool hinted = false;
            Point hint;
            for (int k = 0; k < grid.count[2]; ++k) {
                const size_t id = grid.index(i, j, k);
                if (!inside[id]) {
                    bound = 0.0;
                    continue;
                }
                const Vec p = grid.at(id);
                double distance = bound - grid.step;
                if (distance <= exactBelow) {
                    const Point at(p[0], p[1], p[2]);
                    const Point nearest = hinted ? tree.closest_point(at, hint) : tree.closest_point(at);
                    hint = nearest;
                    hinted = true;
                    distance = std::sqrt(CGAL::squared_distance(at, nearest));
                }
                bound = distance;
                double value = distance - wall;
                if (lattice.on)
                    value = std::min(value, lattice.field(p));
                // Zero counts as outside; a tiny shift keeps every edge's crossing unique.
                field[id] = value == 0.0 ? -1e-12 : value;
            }
        }
    });
    return field;
}

struct Shell {
    std::vector<Vec> points;
    std::vector<std::array<uint32_t, 3>> faces;
};

// The cavity's surface from the sampled field: every cube split into six
// tetrahedra along its main diagonal, the same on both sides of each face.
Shell MarchTetrahedra(const std::vector<double>& field, const Grid& grid)
{
    Shell shell;
    std::unordered_map<uint64_t, uint32_t> edgePoints;
    auto edgePoint = [&](size_t a, size_t b) {
        const uint64_t key = (uint64_t(std::min(a, b)) << 32) | uint64_t(std::max(a, b));
        auto found = edgePoints.find(key);
        if (found != edgePoints.end())
            return found->second;
        const double fa = field[a], fb = field[b];
        double t = fa / (fa - fb);
        t = std::clamp(t, kLeastEdgeFraction, 1.0 - kLeastEdgeFraction);
        const Vec pa = grid.at(a), pb = grid.at(b);
        shell.points.push_back({pa[0] + t * (pb[0] - pa[0]), pa[1] + t * (pb[1] - pa[1]), pa[2] + t * (pb[2] - pa[2])});
        const auto index = uint32_t(shell.points.size() - 1);
        edgePoints.emplace(key, index);
        return index;
    };
    // Faces look into the cavity: from the material towards the positive side.
    auto addFace = [&](uint32_t a, uint32_t b, uint32_t c, const Vec& towardsCavity) {
        const Vec n = Cross(Sub(shell.points[b], shell.points[a]), Sub(shell.points[c], shell.points[a]));
        if (Dot(n, towardsCavity) < 0.0)
            std::swap(b, c);
        shell.faces.push_back({a, b, c});
    };
    static constexpr std::array<std::array<int, 3>, 6> kAxisOrders{
        {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};
    for (int k = 0; k + 1 < grid.count[2]; ++k)
        for (int j = 0; j + 1 < grid.count[1]; ++j)
            for (int i = 0; i + 1 < grid.count[0]; ++i) {
                std::array<size_t, 8> corner{};
                int positive = 0;
                for (int bits = 0; bits < 8; ++bits) {
                    corner[size_t(bits)] = grid.index(i + (bits & 1), j + ((bits >> 1) & 1), k + ((bits >> 2) & 1));
                    positive += field[corner[size_t(bits)]] > 0.0 ? 1 : 0;
                }
                if (positive == 0 || positive == 8)
                    continue;
                for (const auto& order : kAxisOrders) {
                    const int second = 1 << order[0], third = second | (1 << order[1]);
                    const std::array<size_t, 4> tet{corner[0], corner[size_t(second)], corner[size_t(third)],
                                                    corner[7]};
                    std::vector<size_t> in, out;
                    for (size_t v : tet)
                        (field[v] > 0.0 ? in : out).push_back(v);
                    if (in.empty() || out.empty())
                        continue;
                    Vec towards{0.0, 0.0, 0.0};
                    for (size_t v : in) {
                        const Vec p = grid.at(v);
                        for (int c = 0; c < 3; ++c)
                            towards[size_t(c)] += p[size_t(c)] / double(in.size());
                    }
                    for (size_t v : out) {
                        const Vec p = grid.at(v);
                        for (int c = 0; c < 3; ++c)
                            towards[size_t(c)] -= p[size_t(c)] / double(out.size());
                    }
                    if (in.size() == 1 || out.size() == 1) {
                        const std::vector<size_t>& lone = in.size() == 1 ? in : out;
                        const std::vector<size_t>& rest = in.size() == 1 ? out : in;
                        addFace(edgePoint(lone[0], rest[0]), edgePoint(lone[0], rest[1]), edgePoint(lone[0], rest[2]),
                                towards);
                    } else {
                        // Two on each side: a quad on the four crossed edges, in ring order.
                        const uint32_t a = edgePoint(in[0], out[0]), b = edgePoint(in[0], out[1]),
                                       c = edgePoint(in[1], out[1]), d = edgePoint(in[1], out[0]);
                        addFace(a, b, c, towards);
                        addFace(a, c, d, towards);
                    }
                }
            }
    return shell;
}

// Onto the exact wall distance (or the strut surface, whichever bounds the
// cavity there), by steps along the direction from the nearest surface point;
// no step is longer than a grid step, so that no face folds over.
void ProjectOntoWall(Shell& shell, const Tree& tree, double wall, double step, const Lattice& lattice)
{
    tbb::parallel_for(tbb::blocked_range<size_t>(0, shell.points.size(), 1024),
                      [&](const tbb::blocked_range<size_t>& range) {
                          for (size_t id = range.begin(); id != range.end(); ++id) {
                              Vec p = shell.points[id];
                              for (int round = 0; round < kProjectionRounds; ++round) {
                                  const Point nearest = tree.closest_point(Point(p[0], p[1], p[2]));
                                  const Vec away{p[0] - nearest.x(), p[1] - nearest.y(), p[2] - nearest.z()};
                                  const double length = std::sqrt(Dot(away, away));
                                  if (lattice.on && lattice.field(p) < length - wall) {
                                      lattice.snap(p);
                                      continue;
                                  }
                                  if (length <= 1e-12)
                                      break;
                                  double move = wall - length;
                                  if (std::abs(move) < kSettledShare * wall)
                                      break;
                                  move = std::clamp(move, -step, step);
                                  for (int c = 0; c < 3; ++c)
                                      p[size_t(c)] += away[size_t(c)] / length * move;
                              }
                              if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))
                                  shell.points[id] = p;
                          }
                      });
}

void AddShell(Mavix::IO::QvmTriMesh& mesh, const Shell& shell)
{
    using Mesh = Mavix::IO::QvmTriMesh;
    std::vector<Mesh::VertexHandle> handles;
    handles.reserve(shell.points.size());
    for (const Vec& p : shell.points)
        handles.push_back(mesh.add_vertex(Mesh::Point(float(p[0]), float(p[1]), float(p[2]))));
    for (const auto& face : shell.faces) {
        if (mesh.add_face(handles[face[0]], handles[face[1]], handles[face[2]]).is_valid())
            continue;
        // The halfedge structure refuses the corner: the face keeps corners of its
        // own, which leaves the written triangles as they are.
        mesh.add_face(mesh.add_vertex(mesh.point(handles[face[0]])), mesh.add_vertex(mesh.point(handles[face[1]])),
                      mesh.add_vertex(mesh.point(handles[face[2]])));
    }
}

// Fine enough for the wall and the struts; coarser steps only bound the
// grid, the projection puts the points where they belong.
double GridStep(double longest, double wall, double strutWidth, bool infill)
{
    const double finest = (infill ? std::min(wall, strutWidth) : wall) / 2.5;
    return std::max(finest, longest / double(ShellHollower::kMostSamplesPerAxis));
}

// Cubes the shells cross, at most six sides of the grid; six tetrahedra of two faces each in every one.
constexpr quint64 kFacesPerCrossedCube = 12;
// Struts add their own sides across the cavity, never more than the cavity's walls twice over.
constexpr quint64 kStrutShare = 3;

} // namespace

quint64 ShellHollower::MostShellFaces(double longestSideMm, const HollowSettings& settings)
{
    if (!std::isfinite(longestSideMm) || !std::isfinite(settings.wallMm) || settings.wallMm <= 0.0
        || longestSideMm <= 2.0 * settings.wallMm)
        return 0;
    const double step = GridStep(longestSideMm, settings.wallMm, StrutWidthMm(settings.wallMm), settings.infill);
    const auto cells = quint64(std::ceil(longestSideMm / step)) + 5;
    return 6 * cells * cells * kFacesPerCrossedCube * (settings.infill ? kStrutShare : 1);
}

double ShellHollower::StrutWidthMm(double wallMm)
{
    return std::max(wallMm, 1.0);
}

double ShellHollower::StrutPitchMm(double wallMm)
{
    return std::clamp(8.0 * StrutWidthMm(wallMm), 6.0, 24.0);
}

bool ShellHollower::Hollow(Mavix::IO::QvmTriMesh& mesh, const HollowSettings& settings, QString* why)
{
    if (!std::isfinite(settings.unitMm) || settings.unitMm <= 0.0)
        return true;
    // Worked out in the mesh's own unit.
    const double wall = settings.wallMm / settings.unitMm;
    if (!std::isfinite(wall) || wall <= 0.0 || mesh.n_faces() == 0)
        return true;
    if (!IsClosed(mesh)) {
        if (why != nullptr)
            *why = String::PRINT_FAILED_HOLLOW_OPEN_TEXT;
        return false;
    }
    Triangles triangles;
    triangles.reserve(mesh.n_faces());
    Vec low{HUGE_VAL, HUGE_VAL, HUGE_VAL}, high{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (auto face : mesh.faces()) {
        std::array<Point, 3> corners;
        int c = 0;
        for (auto vertex : mesh.fv_range(face)) {
            const auto& p = mesh.point(vertex);
            corners[size_t(c++)] = Point(p[0], p[1], p[2]);
            for (int a = 0; a < 3; ++a) {
                low[size_t(a)] = std::min(low[size_t(a)], double(p[a]));
                high[size_t(a)] = std::max(high[size_t(a)], double(p[a]));
            }
        }
        triangles.emplace_back(corners[0], corners[1], corners[2]);
    }
    const double longest = std::max({high[0] - low[0], high[1] - low[1], high[2] - low[2]});
    if (!std::isfinite(longest) || longest <= 2.0 * wall)
        return true; // no room for a cavity

    Lattice lattice;
    lattice.on = settings.infill;
    lattice.pitch = StrutPitchMm(settings.wallMm) / settings.unitMm;
    lattice.halfWidth = StrutWidthMm(settings.wallMm) * 0.5 / settings.unitMm;
    for (int a = 0; a < 3; ++a)
        lattice.centre[size_t(a)] = (low[size_t(a)] + high[size_t(a)]) * 0.5;

    Grid grid;
    grid.step = GridStep(longest, wall, 2.0 * lattice.halfWidth, settings.infill);
    for (int a = 0; a < 3; ++a) {
        grid.origin[size_t(a)] = low[size_t(a)] - 2.0 * grid.step;
        grid.count[size_t(a)] = int(std::ceil((high[size_t(a)] - low[size_t(a)]) / grid.step)) + 5;
    }

    Tree tree(triangles.begin(), triangles.end());
    tree.build();
    tree.accelerate_distance_queries();
    // The first query builds the search structure, before the threads share it.
    (void)tree.squared_distance(Point(low[0], low[1], low[2]));

    const std::vector<char> inside =
        InsideMask(tree, grid, low[2] - 2.0 * grid.step - 1.0, high[2] + 2.0 * grid.step + 1.0);
    const std::vector<double> field = CavityField(tree, inside, grid, wall, lattice);
    Shell shell = MarchTetrahedra(field, grid);
    if (shell.faces.empty())
        return true;
    ProjectOntoWall(shell, tree, wall, grid.step, lattice);
    AddShell(mesh, shell);
    return true;
}

} // namespace Kvl::App3dp
