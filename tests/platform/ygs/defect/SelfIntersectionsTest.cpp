// The crossing search against the exact test of every pair of faces, on a
// mesh crumpled so that faces cross both apart and about a shared corner.
// CGAL's headers (and the task scheduler's behind them) come before any Qt header.
#include "tools/defect/SelfIntersections.h"

#include <Mavix/IO/Formats.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

using namespace Mavix::Graphics;

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

Kernel::Point_3 PointOf(const WeldedMesh& welded, uint32_t v)
{
    const auto& p = welded.points[v];
    return {double(p[0]), double(p[1]), double(p[2])};
}

Kernel::Triangle_3 TriangleOf(const WeldedMesh& welded, uint32_t f)
{
    const auto& c = welded.faces[f];
    return {PointOf(welded, c[0]), PointOf(welded, c[1]), PointOf(welded, c[2])};
}

// The side of face f away from its corner v.
Kernel::Segment_3 SideAwayFrom(const WeldedMesh& welded, uint32_t f, uint32_t v)
{
    std::vector<Kernel::Point_3> ends;
    for (uint32_t c : welded.faces[f])
        if (c != v)
            ends.push_back(PointOf(welded, c));
    return {ends[0], ends[1]};
}

// What the search must find, pair by pair: faces that share an edge never
// cross, faces that share one corner cross where a side of one away from it
// meets the other, faces that share nothing where their triangles meet.
std::set<std::pair<uint32_t, uint32_t>> EveryPairExactly(const WeldedMesh& welded)
{
    std::set<std::pair<uint32_t, uint32_t>> crossing;
    const auto n = uint32_t(welded.faces.size());
    for (uint32_t a = 0; a < n; ++a)
        for (uint32_t b = a + 1; b < n; ++b) {
            std::vector<uint32_t> shared;
            for (uint32_t u : welded.faces[a])
                for (uint32_t v : welded.faces[b])
                    if (u == v)
                        shared.push_back(u);
            bool crosses = false;
            if (shared.empty())
                crosses = CGAL::do_intersect(TriangleOf(welded, a), TriangleOf(welded, b));
            else if (shared.size() == 1)
                crosses = CGAL::do_intersect(SideAwayFrom(welded, a, shared[0]), TriangleOf(welded, b))
                          || CGAL::do_intersect(SideAwayFrom(welded, b, shared[0]), TriangleOf(welded, a));
            if (crosses)
                crossing.emplace(a, b);
        }
    return crossing;
}

} // namespace

TEST(SelfIntersectionsTest, FindsThePairsTheExactTestOfEveryPairFinds)
{
    Mavix::IO::ModelData data;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(KVL_TEST_DATA_DIR L"/meshes/damaged/crumpled_grid.obj", data, {}, error))
        << error;
    const WeldedMesh welded = WeldMesh(data.mesh);
    ASSERT_EQ(welded.faces.size(), 512u);
    const auto expected = EveryPairExactly(welded);
    size_t atCorners = 0;
    for (const auto& [a, b] : expected)
        for (uint32_t u : welded.faces[a])
            for (uint32_t v : welded.faces[b])
                atCorners += u == v ? 1 : 0;
    // Both kinds of crossing are there to be found.
    EXPECT_GT(atCorners, 10u);
    EXPECT_GT(expected.size(), atCorners + 10);
    const auto found = FindSelfIntersections(data.mesh, welded, std::vector<uint8_t>(welded.faces.size(), 1));
    const std::set<std::pair<uint32_t, uint32_t>> distinct(found.begin(), found.end());
    EXPECT_EQ(distinct, expected);
    EXPECT_EQ(found.size(), expected.size()); // no pair twice
    // The same with the faces about each vertex handed in, as the analysis hands them.
    VertexFaces fans;
    fans.offset.assign(welded.points.size() + 1, 0);
    for (const auto& c : welded.faces)
        for (uint32_t v : c)
            ++fans.offset[v + 1];
    for (size_t v = 0; v < welded.points.size(); ++v)
        fans.offset[v + 1] += fans.offset[v];
    fans.faces.resize(fans.offset.back());
    std::vector<uint32_t> next(fans.offset.begin(), fans.offset.end() - 1);
    for (uint32_t f = 0; f < welded.faces.size(); ++f)
        for (uint32_t v : welded.faces[f])
            fans.faces[next[v]++] = f;
    EXPECT_EQ(FindSelfIntersections(data.mesh, welded, std::vector<uint8_t>(welded.faces.size(), 1), &fans), found);
}
