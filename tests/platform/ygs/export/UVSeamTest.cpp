/*
 * Checks that edge collapses keep texture coordinates on their own side of a UV seam. twoChartGrid
 * builds a grid whose correct coordinates can be recomputed from any position, so a corner is
 * tested without a stored reference result. The UVSeamCollapse tests drive ModUVSeamT directly,
 * first with one collapse per fresh mesh and then with a long sequence on one mesh. The
 * UVSeamDecimation test goes through decimateMesh with different options and recovers the position
 * from each coordinate instead.
 */
#include "tools/export/MeshDecimation.h"
#include "tools/export/ModUVSeamT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using Mavix::Graphics::decimateMesh;
using Mavix::Graphics::DecimationOptions;
using Mavix::Graphics::ModUVSeamT;
using Mavix::IO::ModelData;
using Mesh = Mavix::IO::QvmTriMesh;

namespace {

// A flat n x n grid cut into two texture charts. Each chart maps the plane
// affinely into its own band of u, so a corner's coordinate is right exactly
// when it is its own chart's map of the corner's position.
constexpr int kCells = 8;
// Covers rounding only: one cell is 0.05 wide in u and 0.125 high in v, and a corner holding the
// other chart's coordinate is off by 0.6.
constexpr float kTolerance = 1e-5f;

using ChartOfCell = std::function<int(int column, int row)>;

OpenMesh::Vec2f chartMap(int chart, const Mesh::Point& p)
{
    // Chart 0 fills u from 0 to 0.4 and chart 1 from 0.6 to 1, so (4, 2) maps to (0.2, 0.25) or
    // (0.8, 0.25). The gap between them lets chartOfCoordinate split the charts at 0.5.
    const float band = chart == 0 ? 0.0f : 0.6f;
    return {band + 0.4f * p[0] / float(kCells), p[1] / float(kCells)};
}

int chartOfCoordinate(const OpenMesh::Vec2f& uv)
{
    return uv[0] < 0.5f ? 0 : 1;
}

ModelData twoChartGrid(const ChartOfCell& chartOfCell, OpenMesh::FPropHandleT<int>* chartProperty = nullptr)
{
    ModelData data;
    Mesh& mesh = data.mesh;
    mesh.request_halfedge_texcoords2D();
    mesh.request_face_texture_index();
    // The property must be on the mesh before the first face is added, because addFace writes to
    // it. Without a handle the charts go unrecorded.
    if (chartProperty)
        mesh.add_property(*chartProperty);
    std::vector<Mesh::VertexHandle> vertices;
    for (int row = 0; row <= kCells; ++row) {
        for (int column = 0; column <= kCells; ++column)
            vertices.push_back(mesh.add_vertex({float(column), float(row), 0.02f * float((column * 7 + row * 3) % 5)}));
    }
    const auto at = [&](int column, int row) { return vertices[size_t(row * (kCells + 1) + column)]; };
    const auto addFace = [&](int chart, Mesh::VertexHandle a, Mesh::VertexHandle b, Mesh::VertexHandle c) {
        const auto face = mesh.add_face(a, b, c);
        mesh.set_texture_index(face, 0);
        // A seam vertex is shared by faces of both charts, so each face writes its own values on
        // its own halfedges.
        for (auto h : mesh.fh_range(face))
            mesh.set_texcoord2D(h, chartMap(chart, mesh.point(mesh.to_vertex_handle(h))));
        if (chartProperty)
            mesh.property(*chartProperty, face) = chart;
    };
    for (int row = 0; row < kCells; ++row) {
        for (int column = 0; column < kCells; ++column) {
            const int chart = chartOfCell(column, row);
            addFace(chart, at(column, row), at(column + 1, row), at(column + 1, row + 1));
            addFace(chart, at(column, row), at(column + 1, row + 1), at(column, row + 1));
        }
    }
    data.hasUVs = true;
    return data;
}

struct SeamCase {
    const char* name;
    // Takes a column and row from 0 to 7 and returns chart 0 or 1. In StaircaseAlongDiagonals cell
    // (2, 1) is in chart 0 while (2, 0) and (3, 1) are in chart 1, so the triangle (2, 1), (3, 1),
    // (3, 2) has the seam on two of its edges.
    ChartOfCell chartOfCell;
};

// A straight seam, and staircases along and across the cells' diagonals: on
// the first, a seam vertex's two seam edges can bound one face, so a slide
// along the seam removes that face at the turn.
const SeamCase kSeams[] = {
    {"Straight", [](int column, int) { return column < kCells / 2 ? 0 : 1; }},
    {"StaircaseAlongDiagonals", [](int column, int row) { return row >= column - 1 ? 0 : 1; }},
    {"StaircaseAcrossDiagonals", [](int column, int row) { return row + column < kCells ? 0 : 1; }},
};

// GoogleTest finds this by argument-dependent lookup, so failure messages show the seam's name
// rather than the raw bytes of the struct.
void PrintTo(const SeamCase& seam, std::ostream* os)
{
    *os << seam.name;
}

class UVSeamCollapse : public ::testing::TestWithParam<SeamCase> {};

// Every corner of every face still holds its face's chart's coordinate.
::testing::AssertionResult cornersFollowTheirCharts(const Mesh& mesh, OpenMesh::FPropHandleT<int> chartProperty)
{
    for (auto face : mesh.faces()) {
        // Taken from the face's record and not from its coordinates, so a face whose three corners
        // all slipped into the other chart fails too.
        const int chart = mesh.property(chartProperty, face);
        for (auto h : mesh.fh_range(face)) {
            const auto& p = mesh.point(mesh.to_vertex_handle(h));
            const auto expected = chartMap(chart, p);
            const auto uv = mesh.texcoord2D(h);
            if (std::abs(uv[0] - expected[0]) > kTolerance || std::abs(uv[1] - expected[1]) > kTolerance) {
                return ::testing::AssertionFailure()
                       << "face " << face.idx() << " of chart " << chart << ": corner at (" << p[0] << ", " << p[1]
                       << ") has (" << uv[0] << ", " << uv[1] << "), its chart's is (" << expected[0] << ", "
                       << expected[1] << ")";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

void prepareForCollapses(Mesh& mesh)
{
    // OpenMesh marks what a collapse removes as deleted in these status bits, so they must exist
    // before is_collapse_ok and collapse run.
    mesh.request_vertex_status();
    mesh.request_edge_status();
    mesh.request_face_status();
    mesh.request_halfedge_status();
}

// Performs the collapse of `h` as the decimater does, if the module allows it.
bool collapseThroughModule(Mesh& mesh, ModUVSeamT<Mesh>& module, Mesh::HalfedgeHandle h)
{
    if (!mesh.is_collapse_ok(h))
        return false;
    // Built while the edge still exists, since it records the surroundings of the collapse. The
    // same object goes to both module calls, one just before the mesh changes and one just after.
    const ModUVSeamT<Mesh>::CollapseInfo ci(mesh, h);
    if (module.collapse_priority(ci) == ModUVSeamT<Mesh>::ILLEGAL_COLLAPSE)
        return false;
    module.preprocess_collapse(ci);
    mesh.collapse(h);
    module.postprocess_collapse(ci);
    return true;
}

TEST_P(UVSeamCollapse, EveryAllowedCollapseKeepsTheCornersInTheirCharts)
{
    OpenMesh::FPropHandleT<int> chartProperty;
    ModelData data = twoChartGrid(GetParam().chartOfCell, &chartProperty);
    prepareForCollapses(data.mesh);
    ASSERT_TRUE(cornersFollowTheirCharts(data.mesh, chartProperty));
    int collapsed = 0;
    for (auto h : data.mesh.halfedges()) {
        // Each of the grid's 416 halfedges is tried on a fresh copy, so no collapse depends on an
        // earlier one. The copy carries the status bits and the chart property, and the same
        // property handle works on it.
        Mesh mesh = data.mesh;
        ModUVSeamT<Mesh> module(mesh);
        if (!collapseThroughModule(mesh, module, h))
            continue;
        ++collapsed;
        const auto from = data.mesh.point(data.mesh.from_vertex_handle(h));
        const auto to = data.mesh.point(data.mesh.to_vertex_handle(h));
        EXPECT_TRUE(cornersFollowTheirCharts(mesh, chartProperty))
            << "after collapsing (" << from[0] << ", " << from[1] << ") onto (" << to[0] << ", " << to[1] << ")";
    }
    // Guards against a module that passes by refusing nearly everything.
    EXPECT_GT(collapsed, 100);
}

TEST_P(UVSeamCollapse, ASequenceOfCollapsesKeepsTheCornersInTheirCharts)
{
    OpenMesh::FPropHandleT<int> chartProperty;
    ModelData data = twoChartGrid(GetParam().chartOfCell, &chartProperty);
    Mesh& mesh = data.mesh;
    prepareForCollapses(mesh);
    ModUVSeamT<Mesh> module(mesh);
    int collapsed = 0;
    // Passes repeat until one collapses nothing. This ends because each collapse removes one of
    // the 81 vertices.
    for (bool progress = true; progress;) {
        progress = false;
        for (auto h : mesh.halfedges()) {
            // Collapses only mark elements as deleted and leave the storage in place, so the
            // iteration stays valid but can reach halfedges that are already gone.
            if (mesh.status(h).deleted() || !collapseThroughModule(mesh, module, h))
                continue;
            ++collapsed;
            progress = true;
            // Stops at the first failure, since later collapses would only carry the wrong corner
            // further.
            ASSERT_TRUE(cornersFollowTheirCharts(mesh, chartProperty)) << "after " << collapsed << " collapses";
        }
    }
    EXPECT_GT(collapsed, 20);
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Seams, UVSeamCollapse, ::testing::ValuesIn(kSeams),
                         [](const auto& info) { return std::string(info.param.name); });

struct DecimationPathCase {
    const char* name;
    bool preserveBoundaries;
    bool selectLeftHalf;
};

void PrintTo(const DecimationPathCase& path, std::ostream* os)
{
    *os << path.name;
}

class UVSeamDecimation : public ::testing::TestWithParam<DecimationPathCase> {};

// Through the decimation paths that keep the general decimater: afterwards no
// face reaches across the seam and every corner is its chart's map, of the
// corner's place within a hundredth of a cell (a kept vertex inside a chart
// moves along its normal, which the bumps tilt a little off the plane's).
TEST_P(UVSeamDecimation, KeepsEveryCornerInItsChart)
{
    for (const SeamCase& seam : kSeams) {
        ModelData data = twoChartGrid(seam.chartOfCell);
        std::vector<uint32_t> selected;
        DecimationOptions options;
        options.preserveBoundaries = GetParam().preserveBoundaries;
        if (GetParam().selectLeftHalf) {
            for (auto face : data.mesh.faces()) {
                // Selects the faces left of x = 6, which are columns 0 to 5 or 96 of the 128
                // triangles. The straight seam at x = 4 therefore has selected faces on both
                // sides.
                if (data.mesh.calc_face_centroid(face)[0] < float(kCells) * 0.75f)
                    selected.push_back(uint32_t(face.idx()));
            }
            // The options keep a pointer, so the vector is declared outside this block to outlive
            // the decimateMesh call.
            options.selectedFaces = &selected;
        }
        const size_t before = data.mesh.n_faces();
        ASSERT_TRUE(decimateMesh(data, 0.6f, options).ok) << seam.name;
        EXPECT_LT(data.mesh.n_faces(), before) << seam.name;
        for (auto face : data.mesh.faces()) {
            const auto first = data.mesh.texcoord2D(*data.mesh.fh_begin(face));
            // The grid was built without a chart property, so the first corner decides the chart.
            // If another corner belonged to the other one, its x below would be off by 0.6 / 0.4 *
            // 8 = 12 cells.
            const int chart = chartOfCoordinate(first);
            for (auto h : data.mesh.fh_range(face)) {
                const auto& p = data.mesh.point(data.mesh.to_vertex_handle(h));
                const auto uv = data.mesh.texcoord2D(h);
                const float band = chart == 0 ? 0.0f : 0.6f;
                // Inverts chartMap, so the error is measured in cells: (0.8, 0.25) in chart 1
                // gives x = 0.2 / 0.4 * 8 = 4 and y = 2.
                const float x = (uv[0] - band) / 0.4f * float(kCells), y = uv[1] * float(kCells);
                EXPECT_NEAR(x, p[0], 0.01f) << seam.name << " at (" << p[0] << ", " << p[1] << ")";
                EXPECT_NEAR(y, p[1], 0.01f) << seam.name << " at (" << p[0] << ", " << p[1] << ")";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, UVSeamDecimation,
                         ::testing::Values(DecimationPathCase{"BoundariesLocked", true, false},
                                           DecimationPathCase{"Selection", false, true},
                                           DecimationPathCase{"WholeOpenSurface", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
