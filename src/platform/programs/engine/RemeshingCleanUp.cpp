// Z10A9: repairs what simplification leaves behind. Each operation runs when
// its option is given; the thresholds are angles in degrees.

#include "EngineSteps.h"
#include "MeshFiles.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/repair_degeneracies.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Kvl::Engine {
namespace {

using Mesh = Mavix::IO::QvmTriMesh;
using Vec = OpenMesh::Vec3d;

struct CleanUpSettings {
    double inversedDegrees = -1; // flip edges whose faces fold beyond this
    double obtuseDegrees = -1;   // flip edges opposite angles beyond this, in flat regions
    double flatDegrees = -1;     // regions within this are flat; thinner triangles are merged
    double obtuse3dDegrees = -1; // flip edges opposite angles beyond this, anywhere
    bool degeneracies = false;   // remove degenerate faces
    double sharpDegrees = -1;    // smooth edges whose dihedral angle is below this
    double maxValence = -1;      // flip edges away from vertices above this valence
};

constexpr int kPasses = 3;
constexpr int kSharpSmoothingSteps = 3;
// Folds and flat regions are judged with this tolerance where no flat threshold is given.
constexpr double kDefaultFlatDegrees = 15.0;

double Degrees(const Vec& u, const Vec& w)
{
    const double lengths = u.norm() * w.norm();
    if (lengths <= 0)
        return 0;
    return std::acos(std::clamp(OpenMesh::dot(u, w) / lengths, -1.0, 1.0)) * 180.0 / M_PI;
}

Vec Position(const Mesh& mesh, Mesh::VertexHandle vertex)
{
    return OpenMesh::vector_cast<Vec>(mesh.point(vertex));
}

Vec Normal(const Vec& a, const Vec& b, const Vec& c)
{
    return OpenMesh::cross(b - a, c - a);
}

double MinimumAngle(const Vec& a, const Vec& b, const Vec& c)
{
    return std::min({Degrees(b - a, c - a), Degrees(a - b, c - b), Degrees(a - c, b - c)});
}

// The two triangles on an interior edge and the two the flip would make:
// (a, b, c) and (b, a, d) become (a, d, c) and (d, b, c).
struct EdgeQuad {
    Vec a, b, c, d;

    double FaceDeviation() const { return Degrees(Normal(a, b, c), Normal(b, a, d)); }
    double FlippedDeviation() const { return Degrees(Normal(a, d, c), Normal(d, b, c)); }
    double MinimumAngleNow() const { return std::min(MinimumAngle(a, b, c), MinimumAngle(b, a, d)); }
    double MinimumAngleFlipped() const { return std::min(MinimumAngle(a, d, c), MinimumAngle(d, b, c)); }
    double OppositeAngle() const { return std::max(Degrees(a - c, b - c), Degrees(a - d, b - d)); }
    // The flipped faces keep facing the way the pair faced.
    bool FlipKeepsOrientation() const
    {
        const Vec before = Normal(a, b, c) + Normal(b, a, d);
        return OpenMesh::dot(Normal(a, d, c), before) > 0 && OpenMesh::dot(Normal(d, b, c), before) > 0;
    }
};

bool QuadOf(const Mesh& mesh, Mesh::EdgeHandle edge, EdgeQuad& quad)
{
    if (mesh.status(edge).deleted() || mesh.is_boundary(edge))
        return false;
    const auto h = mesh.halfedge_handle(edge, 0);
    const auto o = mesh.halfedge_handle(edge, 1);
    quad = {Position(mesh, mesh.from_vertex_handle(h)), Position(mesh, mesh.to_vertex_handle(h)),
            Position(mesh, mesh.to_vertex_handle(mesh.next_halfedge_handle(h))),
            Position(mesh, mesh.to_vertex_handle(mesh.next_halfedge_handle(o)))};
    return true;
}

// Flips every interior edge the rule picks, when the flip is valid; returns how many.
template<class Rule>
size_t FlipEdges(Mesh& mesh, Rule rule)
{
    size_t flips = 0;
    for (size_t i = 0; i < mesh.n_edges(); ++i) {
        const Mesh::EdgeHandle edge = mesh.edge_handle(unsigned(i));
        EdgeQuad quad;
        if (QuadOf(mesh, edge, quad) && rule(quad) && quad.FlipKeepsOrientation() && mesh.is_flip_ok(edge)) {
            mesh.flip(edge);
            ++flips;
        }
    }
    return flips;
}

size_t FlipInversedTriangles(Mesh& mesh, double threshold)
{
    return FlipEdges(mesh, [threshold](const EdgeQuad& quad) {
        return quad.FaceDeviation() > threshold && quad.FlippedDeviation() < quad.FaceDeviation();
    });
}

size_t FlipObtuseTriangles(Mesh& mesh, const CleanUpSettings& settings, double flat)
{
    return FlipEdges(mesh, [&settings, flat](const EdgeQuad& quad) {
        const double deviation = quad.FaceDeviation();
        const bool isFlat = deviation < flat;
        const double threshold = isFlat ? settings.obtuseDegrees : settings.obtuse3dDegrees;
        return threshold > 0 && quad.OppositeAngle() > threshold && quad.MinimumAngleFlipped() > quad.MinimumAngleNow()
               && quad.FlippedDeviation() <= std::max(deviation, flat);
    });
}

// Whether moving `from` onto `to` keeps every remaining face around `from`
// within `flat` of the way it faced.
bool CollapseKeepsFaces(const Mesh& mesh, Mesh::HalfedgeHandle halfedge, double flat)
{
    const auto from = mesh.from_vertex_handle(halfedge);
    const auto to = mesh.to_vertex_handle(halfedge);
    const Vec target = Position(mesh, to);
    for (auto face : mesh.vf_range(from)) {
        std::vector<Vec> corners, moved;
        bool touchesTarget = false;
        for (auto vertex : mesh.fv_range(face)) {
            touchesTarget |= vertex == to;
            corners.push_back(Position(mesh, vertex));
            moved.push_back(vertex == from ? target : Position(mesh, vertex));
        }
        if (touchesTarget)
            continue; // this face disappears
        const Vec before = Normal(corners[0], corners[1], corners[2]);
        const Vec after = Normal(moved[0], moved[1], moved[2]);
        if (OpenMesh::dot(before, after) <= 0 || Degrees(before, after) > flat)
            return false;
    }
    return true;
}

bool NeighbourhoodIsFlat(const Mesh& mesh, Mesh::VertexHandle vertex, const Vec& normal, double flat)
{
    for (auto face : mesh.vf_range(vertex)) {
        std::vector<Vec> corners;
        for (auto corner : mesh.fv_range(face))
            corners.push_back(Position(mesh, corner));
        if (Degrees(Normal(corners[0], corners[1], corners[2]), normal) > flat)
            return false;
    }
    return true;
}

// A triangle thinner than `flat` in a flat region is merged away by collapsing
// its shortest edge; boundary vertices stay where they are.
size_t MergeFlatTriangles(Mesh& mesh, double flat)
{
    size_t merges = 0;
    for (size_t i = 0; i < mesh.n_faces(); ++i) {
        const Mesh::FaceHandle face = mesh.face_handle(unsigned(i));
        if (mesh.status(face).deleted())
            continue;
        std::vector<Vec> corners;
        for (auto vertex : mesh.fv_range(face))
            corners.push_back(Position(mesh, vertex));
        if (MinimumAngle(corners[0], corners[1], corners[2]) >= flat)
            continue;
        const Vec normal = Normal(corners[0], corners[1], corners[2]);
        Mesh::HalfedgeHandle shortest;
        double shortestLength = 0;
        for (auto halfedge : mesh.fh_range(face)) {
            const double length = double(mesh.calc_edge_length(halfedge));
            if (!shortest.is_valid() || length < shortestLength)
                shortest = halfedge, shortestLength = length;
        }
        for (auto halfedge : {shortest, mesh.opposite_halfedge_handle(shortest)}) {
            const auto from = mesh.from_vertex_handle(halfedge);
            if (mesh.is_boundary(from) || !NeighbourhoodIsFlat(mesh, from, normal, flat)
                || !NeighbourhoodIsFlat(mesh, mesh.to_vertex_handle(halfedge), normal, flat)
                || !CollapseKeepsFaces(mesh, halfedge, flat) || !mesh.is_collapse_ok(halfedge))
                continue;
            mesh.collapse(halfedge);
            ++merges;
            break;
        }
    }
    return merges;
}

// A run of sharp edges at least this many mean edges long (across) is an edge of the
// object that the photos show (a machined part's rim, a finger's end);
// shorter ones are the folds that simplification leaves. A run is followed
// along the edges bent by more than kLineDegrees, not only the sharp ones: a
// rim the surface step sharpened bends by the sharp angle on some edges and
// by a little less where a face cuts across it, and is one line all the same.
// A line meets at most two sharp edges at a vertex; a spike's tip or a
// crumpled patch meets more (a box's corner, three, is smoothed as such a tip).
constexpr double kFeatureLineEdges = 10;
constexpr int kMostLineEdgesAtAVertex = 2;
constexpr double kLineDegrees = 30;

// The vertices of each sharp edge on a run (edges bent by more than
// kLineDegrees joined at their vertices) shorter than a feature line, and
// those where more sharp edges meet than a line has.
std::vector<Mesh::VertexHandle> FlawVertices(const Mesh& mesh, double threshold, double meanEdge)
{
    std::vector<int> parent(mesh.n_vertices());
    for (size_t i = 0; i < parent.size(); ++i)
        parent[i] = int(i);
    const auto root = [&parent](int v) {
        while (parent[size_t(v)] != v)
            v = parent[size_t(v)] = parent[size_t(parent[size_t(v)])];
        return v;
    };
    std::vector<Mesh::EdgeHandle> sharp, bent;
    std::vector<int> sharpAt(mesh.n_vertices(), 0);
    for (auto edge : mesh.edges()) {
        EdgeQuad quad;
        if (!QuadOf(mesh, edge, quad))
            continue;
        const double deviation = quad.FaceDeviation();
        if (!(deviation > std::min(kLineDegrees, 180.0 - threshold)))
            continue;
        bent.push_back(edge);
        const auto h = mesh.halfedge_handle(edge, 0);
        parent[size_t(root(mesh.from_vertex_handle(h).idx()))] = root(mesh.to_vertex_handle(h).idx());
        if (!(180.0 - deviation < threshold))
            continue;
        sharp.push_back(edge);
        ++sharpAt[size_t(mesh.from_vertex_handle(h).idx())];
        ++sharpAt[size_t(mesh.to_vertex_handle(h).idx())];
    }
    // A run's length is the span of its box: a spike's star of bent edges
    // adds up to a long path in a small place.
    std::vector<Vec> lowest(mesh.n_vertices(), Vec(HUGE_VAL)), highest(mesh.n_vertices(), Vec(-HUGE_VAL));
    for (auto edge : bent) {
        const auto h = mesh.halfedge_handle(edge, 0);
        const size_t run = size_t(root(mesh.from_vertex_handle(h).idx()));
        for (auto vertex : {mesh.from_vertex_handle(h), mesh.to_vertex_handle(h)}) {
            lowest[run].minimize(Position(mesh, vertex));
            highest[run].maximize(Position(mesh, vertex));
        }
    }
    std::vector<double> length(mesh.n_vertices(), 0);
    for (auto edge : bent) {
        const size_t run = size_t(root(mesh.from_vertex_handle(mesh.halfedge_handle(edge, 0)).idx()));
        length[run] = (highest[run] - lowest[run]).norm();
    }
    std::vector<Mesh::VertexHandle> flaws;
    for (auto edge : sharp) {
        const auto h = mesh.halfedge_handle(edge, 0);
        const bool shortRun = length[size_t(root(mesh.from_vertex_handle(h).idx()))] < kFeatureLineEdges * meanEdge;
        for (auto vertex : {mesh.from_vertex_handle(h), mesh.to_vertex_handle(h)})
            if (shortRun || sharpAt[size_t(vertex.idx())] > kMostLineEdgesAtAVertex)
                flaws.push_back(vertex);
    }
    std::sort(flaws.begin(), flaws.end());
    flaws.erase(std::unique(flaws.begin(), flaws.end()), flaws.end());
    return flaws;
}

double MeanEdgeLength(const Mesh& mesh)
{
    double sum = 0;
    for (auto edge : mesh.edges())
        sum += double(mesh.calc_edge_length(edge));
    return mesh.n_edges() > 0 ? sum / double(mesh.n_edges()) : 0.0;
}

// The vertices of sharp edges (dihedral angle below the threshold) that are
// flaws rather than feature lines move halfway to the centre of their
// neighbours, a few times; an edge the photos show stays as sharp as they show it.
size_t SmoothSharpEdges(Mesh& mesh, double threshold)
{
    size_t moved = 0;
    const double meanEdge = MeanEdgeLength(mesh);
    for (int step = 0; step < kSharpSmoothingSteps; ++step) {
        const std::vector<Mesh::VertexHandle> sharp = FlawVertices(mesh, threshold, meanEdge);
        std::vector<Mesh::Point> targets;
        for (auto vertex : sharp) {
            Mesh::Point centre(0, 0, 0);
            int neighbours = 0;
            for (auto neighbour : mesh.vv_range(vertex))
                centre += mesh.point(neighbour), ++neighbours;
            targets.push_back(mesh.is_boundary(vertex) || neighbours == 0
                                  ? mesh.point(vertex)
                                  : (mesh.point(vertex) + centre / float(neighbours)) * 0.5f);
        }
        for (size_t i = 0; i < sharp.size(); ++i)
            mesh.set_point(sharp[i], targets[i]);
        moved += sharp.size();
        if (sharp.empty())
            break;
    }
    return moved;
}

// Edges at a vertex above the valence limit are flipped away from it where the
// region is flat and the triangles do not get much worse.
size_t ModerateValence(Mesh& mesh, double maxValence, double flat)
{
    size_t flips = 0;
    for (size_t i = 0; i < mesh.n_edges(); ++i) {
        const Mesh::EdgeHandle edge = mesh.edge_handle(unsigned(i));
        EdgeQuad quad;
        if (!QuadOf(mesh, edge, quad))
            continue;
        const auto h = mesh.halfedge_handle(edge, 0);
        const double a = mesh.valence(mesh.from_vertex_handle(h)), b = mesh.valence(mesh.to_vertex_handle(h));
        const double c = mesh.valence(mesh.to_vertex_handle(mesh.next_halfedge_handle(h)));
        const double d =
            mesh.valence(mesh.to_vertex_handle(mesh.next_halfedge_handle(mesh.opposite_halfedge_handle(h))));
        if (std::max(a, b) <= maxValence || std::max(c, d) + 1 > maxValence || quad.FaceDeviation() > flat
            || quad.MinimumAngleFlipped() < 0.5 * quad.MinimumAngleNow() || !quad.FlipKeepsOrientation()
            || !mesh.is_flip_ok(edge))
            continue;
        mesh.flip(edge);
        ++flips;
    }
    return flips;
}

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;

// Through CGAL's repair of degenerate faces (zero area, repeated corners).
size_t RemoveDegenerateFaces(Mavix::IO::ModelData& model)
{
    Mesh& mesh = model.mesh;
    mesh.garbage_collection();
    SurfaceMesh surface;
    for (auto vertex : mesh.vertices()) {
        const auto& p = mesh.point(vertex);
        surface.add_vertex(Kernel::Point_3(p[0], p[1], p[2]));
    }
    for (auto face : mesh.faces()) {
        std::vector<SurfaceMesh::Vertex_index> corners;
        for (auto vertex : mesh.fv_range(face))
            corners.emplace_back(unsigned(vertex.idx()));
        surface.add_face(corners);
    }
    const size_t before = surface.number_of_faces();
    CGAL::Polygon_mesh_processing::remove_degenerate_faces(surface);
    surface.collect_garbage();
    if (surface.number_of_faces() == before)
        return 0;
    Mavix::IO::ModelData repaired;
    std::vector<Mesh::VertexHandle> handles(surface.number_of_vertices());
    for (auto vertex : surface.vertices()) {
        const auto& p = surface.point(vertex);
        handles[size_t(vertex)] = repaired.mesh.add_vertex(Mesh::Point(float(p.x()), float(p.y()), float(p.z())));
    }
    for (auto face : surface.faces()) {
        std::vector<Mesh::VertexHandle> corners;
        for (auto vertex : surface.vertices_around_face(surface.halfedge(face)))
            corners.push_back(handles[size_t(vertex)]);
        repaired.mesh.add_face(corners);
    }
    repaired.mesh.delete_isolated_vertices();
    repaired.mesh.garbage_collection();
    Mavix::IO::MatchAttributeStorage(repaired);
    model = std::move(repaired);
    return before - surface.number_of_faces();
}

bool ReadSettings(const EngineArguments& arguments, CleanUpSettings& settings, QString& error)
{
    const struct {
        const char* option;
        double* value;
        double minimum, maximum;
    } angles[] = {
        {"--flipInversedTriangles", &settings.inversedDegrees, 0, 180},
        {"--flipObtuseTriangles", &settings.obtuseDegrees, 0, 180},
        {"--mergeFlatTriangles", &settings.flatDegrees, 0, 90},
        {"--flip3dObtuseTriangles", &settings.obtuse3dDegrees, 0, 180},
        {"--fixSharpEdges", &settings.sharpDegrees, 0, 180},
        {"--moderateValence", &settings.maxValence, 3, 1000},
    };
    for (const auto& angle : angles)
        if (!arguments.Number(angle.option, -1, angle.minimum, angle.maximum, *angle.value, error))
            return false;
    settings.degeneracies = arguments.Has("--fixDegeneracies");
    return true;
}

} // namespace

int RunRemeshingCleanUp(const EngineRun& run)
{
    QString input, output, error;
    int exitCode = eEngineUsage;
    if (!run.RequiredPath("-i", input, exitCode) || !run.RequiredPath("-o", output, exitCode))
        return exitCode;
    CleanUpSettings settings;
    if (!ReadSettings(run.Arguments(), settings, error))
        return run.Fail(eEngineUsage, error);

    Mavix::IO::ModelData model;
    if (const int read = ReadStepMesh(run, input, model); read != eEngineSuccess)
        return read;
    if (model.mesh.n_faces() == 0)
        return run.Fail(eEngineFailed, "the input has no faces");

    const double flat = settings.flatDegrees > 0 ? settings.flatDegrees : kDefaultFlatDegrees;
    for (int pass = 0; pass < kPasses; ++pass) {
        size_t changes = 0;
        if (settings.degeneracies)
            changes += RemoveDegenerateFaces(model);
        Mesh& mesh = model.mesh;
        if (settings.inversedDegrees > 0)
            changes += FlipInversedTriangles(mesh, settings.inversedDegrees);
        changes += FlipObtuseTriangles(mesh, settings, flat);
        if (settings.flatDegrees > 0)
            changes += MergeFlatTriangles(mesh, settings.flatDegrees);
        changes += FlipObtuseTriangles(mesh, settings, flat);
        if (settings.sharpDegrees > 0)
            changes += SmoothSharpEdges(mesh, settings.sharpDegrees);
        if (settings.maxValence > 0)
            changes += ModerateValence(mesh, settings.maxValence, flat);
        mesh.garbage_collection();
        run.Progress(QString("pass %1: %2 changes").arg(pass + 1).arg(changes));
        if (changes == 0)
            break;
        run.Fraction(pass + 1, kPasses);
    }
    if (model.mesh.n_faces() == 0)
        return run.Fail(eEngineFailed, "no face is left");
    return WriteStepMesh(run, model, output);
}

} // namespace Kvl::Engine
