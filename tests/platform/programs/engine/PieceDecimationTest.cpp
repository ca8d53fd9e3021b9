// Decimation of a large mesh in pieces side by side: the joined result must
// look as if the mesh had been decimated whole.

#include "PieceDecimation.h"

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace {

using namespace Kvl::Engine;
using namespace Kvl::Engine::Test;
using Mesh = Mavix::IO::QvmTriMesh;
using Point = Mesh::Point;

// The projection of p onto the line is clamped to the segment, so a point past an end is measured
// to that end. With a = (0,0,0), b = (2,0,0) and p = (3,1,0), t is 6 / 4 = 1.5, clamped to 1, and
// the distance is 1.41 from b. A segment of no length takes t = 0 and measures to a, without
// dividing by zero.
double SegmentDistance(const Point& p, const Point& a, const Point& b)
{
    const Point ab = b - a;
    const float length = ab.sqrnorm();
    const float t = length > 0 ? std::clamp(((p - a) | ab) / length, 0.0f, 1.0f) : 0.0f;
    return double((a + ab * t - p).norm());
}

// The plane's distance where p projects inside the triangle, else the
// nearest side's.
double PointTriangleDistance(const Point& p, const Point& a, const Point& b, const Point& c)
{
    const Point normal = (b - a) % (c - a);
    // Three corners on one line span no plane and their normal cannot be normalized; such a
    // triangle is measured by its sides alone.
    if (normal.sqrnorm() > 0) {
        const Point n = normal.normalized();
        const float height = (p - a) | n;
        const Point q = p - n * height;
        // Each side's cross product with the way to q points along n when q lies on the inner side
        // of it. All three at zero or more put q inside or on the rim, where the height is the
        // distance.
        if ((((b - a) % (q - a)) | n) >= 0 && (((c - b) % (q - b)) | n) >= 0 && (((a - c) % (q - c)) | n) >= 0)
            return std::abs(double(height));
    }
    return std::min({SegmentDistance(p, a, b), SegmentDistance(p, b, c), SegmentDistance(p, c, a)});
}

// The farthest any of the points lies from the mesh, the faces found through a
// grid of cells as wide as the longest edge plus the distance looked for.
double FarthestFrom(const std::vector<Point>& points, const Mesh& mesh, double within)
{
    double longest = 0;
    for (auto edge : mesh.edges())
        longest = std::max(longest, double(mesh.calc_edge_length(edge)));
    // A face is filed under its centroid, which is nearer to every point of the face than its
    // longest edge is long. A face within `within` of p therefore has its centroid less than one
    // cell away on each axis, and the 27 cells around p are sure to hold it.
    const double cell = longest + within;
    using Key = std::tuple<int, int, int>;
    const auto key = [cell](const Point& p) {
        // Rounding down keeps the cells equally wide on both sides of zero; a plain cast would put
        // -0.5 and 0.5 into the same cell 0.
        return Key{int(std::floor(p[0] / cell)), int(std::floor(p[1] / cell)), int(std::floor(p[2] / cell))};
    };
    std::map<Key, std::vector<Mesh::FaceHandle>> cells;
    for (auto face : mesh.faces())
        cells[key(mesh.calc_face_centroid(face))].push_back(face);
    double farthest = 0;
    for (const Point& p : points) {
        const auto [x, y, z] = key(p);
        // A point with no face in the cells around it keeps DBL_MAX, so a hole in the surface
        // fails the bound instead of passing unnoticed. Results up to `within` are exact; larger
        // ones may overstate the distance, never understate it.
        double least = DBL_MAX;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    const auto found = cells.find(Key{x + dx, y + dy, z + dz});
                    if (found == cells.end())
                        continue;
                    for (auto face : found->second) {
                        auto corner = mesh.cfv_iter(face);
                        const Point& a = mesh.point(*corner);
                        const Point& b = mesh.point(*++corner);
                        const Point& c = mesh.point(*++corner);
                        least = std::min(least, PointTriangleDistance(p, a, b, c));
                    }
                }
        farthest = std::max(farthest, least);
    }
    return farthest;
}

TEST(PieceDecimation, ALargeMeshStaysWithinTheToleranceAndClosedAcrossThePieces)
{
    Mavix::IO::ModelData model = MakeSphere(6, 1.0f, {0, 0, 0}, 0.01f);
    // The expectation of more than one piece below depends on a mesh this large.
    ASSERT_GE(model.mesh.n_faces(), 80000u);
    // Decimation changes the model in place, so the original vertices are copied out first.
    std::vector<Point> input;
    for (auto vertex : model.mesh.vertices())
        input.push_back(model.mesh.point(vertex));
    DecimationOptions options;
    options.tolerance = 0.01;
    options.maxValence = 15;
    EXPECT_GT(DecimateMesh(model, options), 1);
    const Mesh& mesh = model.mesh;
    EXPECT_LT(mesh.n_faces(), 82000u / 4) << "the cuts held back most of the work";
    EXPECT_EQ(BoundaryEdges(mesh), 0u) << "the pieces were not joined into one closed surface";
    // Euler's formula for one closed surface without handles, as for a tetrahedron: 4 + 4 - 6 = 2.
    // A second closed shell would add 2 and a handle would take 2 away, neither of which shows in
    // the boundary edges.
    EXPECT_EQ(mesh.n_vertices() + mesh.n_faces() - mesh.n_edges(), 2u);
    EXPECT_LE(FarthestFrom(input, mesh, options.tolerance), options.tolerance * 1.1);
}

TEST(PieceDecimation, AFaceTargetIsMetAcrossThePieces)
{
    for (const int subdivisions : {4, 6}) { // whole, and in pieces
        Mavix::IO::ModelData model = MakeSphere(subdivisions, 1.0f, {0, 0, 0}, 0.01f);
        // Taken before the call, since the face count changes with the mesh.
        const size_t target = model.mesh.n_faces() / 2;
        DecimationOptions options;
        options.targetFaces = target;
        // The smaller sphere has to take the undivided path and the larger one the path through
        // pieces, so that the target is tested on both.
        EXPECT_EQ(DecimateMesh(model, options) > 1, subdivisions == 6);
        EXPECT_NEAR(double(model.mesh.n_faces()), double(target), 0.01 * double(target)) << subdivisions;
        EXPECT_EQ(BoundaryEdges(model.mesh), 0u) << subdivisions;
    }
}

} // namespace
