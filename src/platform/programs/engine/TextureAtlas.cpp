#include "TextureAtlas.h"

#include "ParallelFor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace Kvl::Engine {
namespace {

using Mesh = Mavix::IO::QvmTriMesh;

// The axis direction (0..5: +x, -x, +y, -y, +z, -z) a normal faces most.
int DominantDirection(const OpenMesh::Vec3f& n)
{
    int best = 0;
    float bestDot = -1e30f;
    for (int d = 0; d < 6; ++d) {
        const float dot = (d % 2 == 0 ? 1.0f : -1.0f) * n[d / 2];
        if (dot > bestDot) {
            bestDot = dot;
            best = d;
        }
    }
    return best;
}

float Facing(const OpenMesh::Vec3f& unitNormal, int direction)
{
    return (direction % 2 == 0 ? 1.0f : -1.0f) * unitNormal[direction / 2];
}

std::vector<int> FaceDirections(const Mesh& mesh, int borderPasses)
{
    std::vector<OpenMesh::Vec3f> normals(mesh.n_faces(), OpenMesh::Vec3f(0, 0, 1));
    std::vector<int> directions(mesh.n_faces(), 4);
    for (auto f : mesh.faces()) {
        const OpenMesh::Vec3f n = mesh.calc_face_normal(f);
        if (std::isfinite(n[0]) && n.sqrnorm() > 0)
            normals[size_t(f.idx())] = n.normalized();
        directions[size_t(f.idx())] = DominantDirection(normals[size_t(f.idx())]);
    }
    // Isolated faces of another direction cut charts into crumbs and make
    // their borders ragged: a face joins the direction most of its neighbours
    // have while it still faces it.
    for (int pass = 0; pass < borderPasses; ++pass) {
        for (auto f : mesh.faces()) {
            std::array<int, 6> votes{};
            for (auto g : mesh.ff_range(f))
                ++votes[size_t(directions[size_t(g.idx())])];
            const int major = int(std::max_element(votes.begin(), votes.end()) - votes.begin());
            if (votes[size_t(major)] >= 2 && Facing(normals[size_t(f.idx())], major) > 0.3f)
                directions[size_t(f.idx())] = major;
        }
    }
    return directions;
}

// Charts above this share of the surface are cut: a few equal large charts
// leave a third of a square atlas empty, however they are packed.
constexpr double kLargestChartShare = 1.0 / 20;
constexpr int kPackingGridEdge = 512; // blocks along the atlas's longer side
constexpr int kScaleSteps = 8;
constexpr size_t kCrumbFaces = 20;
constexpr float kCrumbFacing = 0.3f; // the cosine a merged face keeps to its new chart's normal
constexpr int kCutStraightening = 2;

using Vec2 = OpenMesh::Vec2f;
using Vec3 = OpenMesh::Vec3f;

// The faces' edge-connected groups among `faces` (all of one chart).
std::vector<std::vector<int>> Connected(const Mesh& mesh, const std::vector<int>& faces, std::vector<int>& mark,
                                        int& stamp)
{
    ++stamp;
    for (int f : faces)
        mark[size_t(f)] = stamp;
    std::vector<std::vector<int>> groups;
    std::vector<int> stack;
    for (int seed : faces) {
        if (mark[size_t(seed)] != stamp)
            continue;
        groups.emplace_back();
        mark[size_t(seed)] = -stamp;
        stack.assign(1, seed);
        while (!stack.empty()) {
            const int f = stack.back();
            stack.pop_back();
            groups.back().push_back(f);
            for (auto g : mesh.ff_range(Mesh::FaceHandle(f)))
                if (mark[size_t(g.idx())] == stamp) {
                    mark[size_t(g.idx())] = -stamp;
                    stack.push_back(g.idx());
                }
        }
    }
    return groups;
}

// A plane basis (u, v, with u × v along the normal) for a chart: its mean
// normal when every face faces it, else its axis direction.
std::pair<Vec3, Vec3> ChartBasis(const Mesh& mesh, const std::vector<int>& faces, int direction)
{
    Vec3 sum(0, 0, 0);
    for (int f : faces) {
        const Vec3 n = mesh.calc_face_normal(Mesh::FaceHandle(f));
        if (std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]))
            sum += n * mesh.calc_face_area(Mesh::FaceHandle(f));
    }
    Vec3 normal(0, 0, 0);
    normal[direction / 2] = direction % 2 == 0 ? 1.0f : -1.0f;
    if (sum.norm() > 0) {
        const Vec3 mean = sum.normalized();
        bool allFacing = true;
        for (int f : faces) {
            const Vec3 n = mesh.calc_face_normal(Mesh::FaceHandle(f));
            if (n.sqrnorm() > 0 && OpenMesh::dot(n.normalized(), mean) < 0.05f)
                allFacing = false;
        }
        if (allFacing)
            normal = mean;
    }
    const Vec3 helper = std::abs(normal[0]) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    const Vec3 u = OpenMesh::cross(helper, normal).normalized();
    return {u, OpenMesh::cross(normal, u)};
}

// The turn (radians, in [0, π/2)) that gives the points the smallest box, of a few tried.
float SmallestBoxTurn(const std::vector<Vec2>& points)
{
    float bestArea = 1e30f, bestAngle = 0;
    for (int step = 0; step < 12; ++step) {
        const float angle = float(M_PI) * float(step) / 24;
        const float c = std::cos(angle), s = std::sin(angle);
        Vec2 lower(1e30f, 1e30f), upper(-1e30f, -1e30f);
        for (const Vec2& p : points) {
            const Vec2 q(c * p[0] - s * p[1], s * p[0] + c * p[1]);
            lower.minimize(q);
            upper.maximize(q);
        }
        const float area = (upper[0] - lower[0]) * (upper[1] - lower[1]);
        if (area < bestArea * 0.999f) {
            bestArea = area;
            bestAngle = angle;
        }
    }
    return bestAngle;
}

Vec2 Turned(const Vec2& p, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * p[0] - s * p[1], s * p[0] + c * p[1]};
}

struct Chart {
    std::vector<int> faces;
    int direction = 0;
    Vec2 size{0, 0}; // of its box, in surface units
};

// A chart cut in two at the area median along the longer side of its
// smallest box, as the edge-connected pieces of the halves; none when it
// cannot be cut.
std::vector<Chart> Halve(const Mesh& mesh, const Chart& chart, std::vector<int>& mark, int& stamp)
{
    double area = 0;
    for (int f : chart.faces)
        area += double(mesh.calc_face_area(Mesh::FaceHandle(f)));
    const auto [u, v] = ChartBasis(mesh, chart.faces, chart.direction);
    std::vector<Vec2> centres, corners;
    for (int f : chart.faces) {
        const Vec3 c = mesh.calc_face_centroid(Mesh::FaceHandle(f));
        centres.emplace_back(OpenMesh::dot(c, u), OpenMesh::dot(c, v));
        for (auto w : mesh.fv_range(Mesh::FaceHandle(f)))
            corners.emplace_back(OpenMesh::dot(mesh.point(w), u), OpenMesh::dot(mesh.point(w), v));
    }
    const float turn = SmallestBoxTurn(corners);
    Vec2 lower(1e30f, 1e30f), upper(-1e30f, -1e30f);
    for (const Vec2& p : corners) {
        lower.minimize(Turned(p, turn));
        upper.maximize(Turned(p, turn));
    }
    const Vec2 axis =
        upper[0] - lower[0] >= upper[1] - lower[1] ? Turned(Vec2(1, 0), -turn) : Turned(Vec2(0, 1), -turn);
    std::vector<size_t> order(centres.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return (centres[a] | axis) < (centres[b] | axis); });
    std::vector<int> halves[2];
    double below = 0;
    for (size_t i : order) {
        const int f = chart.faces[i];
        halves[below < 0.5 * area ? 0 : 1].push_back(f);
        below += double(mesh.calc_face_area(Mesh::FaceHandle(f)));
    }
    std::vector<Chart> pieces;
    if (halves[0].empty() || halves[1].empty())
        return pieces;
    for (const std::vector<int>& half : halves)
        for (std::vector<int>& group : Connected(mesh, half, mark, stamp))
            pieces.push_back({std::move(group), chart.direction, {0, 0}});
    return pieces;
}

// Cuts the charts above the largest share in two at the area median along
// their longer extent, until none is above it.
std::vector<Chart> CutLargeCharts(const Mesh& mesh, std::vector<Chart> charts)
{
    double total = 0;
    for (auto f : mesh.faces())
        total += double(mesh.calc_face_area(f));
    const double largest = kLargestChartShare * total;
    std::vector<int> mark(mesh.n_faces(), 0);
    int stamp = 0;
    std::vector<Chart> done;
    while (!charts.empty()) {
        Chart chart = std::move(charts.back());
        charts.pop_back();
        double area = 0;
        for (int f : chart.faces)
            area += double(mesh.calc_face_area(Mesh::FaceHandle(f)));
        if (area <= largest || chart.faces.size() < 2) {
            done.push_back(std::move(chart));
            continue;
        }
        std::vector<Chart> pieces = Halve(mesh, chart, mark, stamp);
        if (pieces.empty())
            done.push_back(std::move(chart));
        for (Chart& piece : pieces)
            charts.push_back(std::move(piece));
    }
    return done;
}

// Small charts (crumbs where the faces' directions change) become part of the
// neighbour they share the most edges with, when all their faces face that
// neighbour's mean normal: fewer seams, and less of the atlas spent on gutters.
std::vector<Chart> MergeCrumbs(const Mesh& mesh, std::vector<Chart> charts)
{
    std::vector<int> label(mesh.n_faces(), -1);
    std::vector<Vec3> normalSum(charts.size(), Vec3(0, 0, 0));
    for (size_t chart = 0; chart < charts.size(); ++chart)
        for (int f : charts[chart].faces) {
            label[size_t(f)] = int(chart);
            const Vec3 n = mesh.calc_face_normal(Mesh::FaceHandle(f));
            if (std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]))
                normalSum[chart] += n * mesh.calc_face_area(Mesh::FaceHandle(f));
        }
    std::vector<size_t> order(charts.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return charts[a].faces.size() < charts[b].faces.size(); });
    for (size_t chart : order) {
        if (charts[chart].faces.empty() || charts[chart].faces.size() > kCrumbFaces)
            continue;
        std::vector<std::pair<int, int>> shared; // (neighbour, edges)
        for (int f : charts[chart].faces)
            for (auto g : mesh.ff_range(Mesh::FaceHandle(f))) {
                const int other = label[size_t(g.idx())];
                if (other < 0 || other == int(chart))
                    continue;
                auto found = std::find_if(shared.begin(), shared.end(), [&](auto& p) { return p.first == other; });
                if (found == shared.end())
                    shared.emplace_back(other, 1);
                else
                    ++found->second;
            }
        std::sort(shared.begin(), shared.end(), [](auto& a, auto& b) { return a.second > b.second; });
        for (const auto& [other, edges] : shared) {
            if (!(normalSum[size_t(other)].norm() > 0))
                continue;
            const Vec3 mean = normalSum[size_t(other)].normalized();
            bool facing = true;
            for (int f : charts[chart].faces) {
                const Vec3 n = mesh.calc_face_normal(Mesh::FaceHandle(f));
                facing = facing && n.sqrnorm() > 0 && OpenMesh::dot(n.normalized(), mean) > kCrumbFacing;
            }
            if (!facing)
                continue;
            for (int f : charts[chart].faces) {
                label[size_t(f)] = other;
                charts[size_t(other)].faces.push_back(f);
            }
            normalSum[size_t(other)] += normalSum[chart];
            charts[chart].faces.clear();
            break;
        }
    }
    charts.erase(std::remove_if(charts.begin(), charts.end(), [](const Chart& c) { return c.faces.empty(); }),
                 charts.end());
    return charts;
}

// A cut through a chart runs between faces as their centres fall, so that
// faces stick out across it: a face whose two neighbours lie in the other
// piece of the same cut chart joins it, which straightens the cut.
std::vector<Chart> StraightenCuts(const Mesh& mesh, const std::vector<Chart>& charts)
{
    std::vector<int> label(mesh.n_faces(), -1);
    for (size_t chart = 0; chart < charts.size(); ++chart)
        for (int f : charts[chart].faces)
            label[size_t(f)] = int(chart);
    for (int pass = 0; pass < kCutStraightening; ++pass)
        for (auto f : mesh.faces()) {
            const int own = label[size_t(f.idx())];
            if (own < 0)
                continue;
            std::array<int, 3> around{-1, -1, -1};
            size_t count = 0;
            for (auto g : mesh.ff_range(f))
                if (count < 3)
                    around[count++] = label[size_t(g.idx())];
            for (size_t k = 0; k < count; ++k) {
                const int other = around[k];
                if (other < 0 || other == own || charts[size_t(other)].direction != charts[size_t(own)].direction)
                    continue;
                if (std::count(around.begin(), around.end(), other) >= 2) {
                    label[size_t(f.idx())] = other;
                    break;
                }
            }
        }
    std::vector<std::vector<int>> members(charts.size());
    for (auto f : mesh.faces())
        if (label[size_t(f.idx())] >= 0)
            members[size_t(label[size_t(f.idx())])].push_back(f.idx());
    std::vector<int> mark(mesh.n_faces(), 0);
    int stamp = 0;
    std::vector<Chart> straightened;
    for (size_t chart = 0; chart < charts.size(); ++chart)
        for (std::vector<int>& group : Connected(mesh, members[chart], mark, stamp))
            straightened.push_back({std::move(group), charts[chart].direction, {0, 0}});
    return straightened;
}

// Each chart's corners in its plane, turned so that its box is the smallest
// of a few turns and moved to start at the origin.
void LayChartsFlat(const Mesh& mesh, std::vector<Chart>& charts, std::vector<Vec2>& cornerUV)
{
    for (Chart& chart : charts) {
        const auto [u, v] = ChartBasis(mesh, chart.faces, chart.direction);
        std::vector<int> corners;
        for (int f : chart.faces)
            for (auto h : mesh.fh_range(Mesh::FaceHandle(f))) {
                const Vec3& p = mesh.point(mesh.to_vertex_handle(h));
                cornerUV[size_t(h.idx())] = Vec2(OpenMesh::dot(p, u), OpenMesh::dot(p, v));
                corners.push_back(h.idx());
            }
        std::vector<Vec2> points;
        for (int h : corners)
            points.push_back(cornerUV[size_t(h)]);
        const float bestAngle = SmallestBoxTurn(points);
        const float c = std::cos(bestAngle), s = std::sin(bestAngle);
        Vec2 lower(1e30f, 1e30f), upper(-1e30f, -1e30f);
        for (int h : corners) {
            Vec2& p = cornerUV[size_t(h)];
            p = Vec2(c * p[0] - s * p[1], s * p[0] + c * p[1]);
            lower.minimize(p);
            upper.maximize(p);
        }
        for (int h : corners)
            cornerUV[size_t(h)] -= lower;
        chart.size = upper - lower;
    }
}

// Occupied blocks of the atlas, or of one chart, a row of bits per block row.
struct BlockMask {
    int columns = 0, rows = 0, words = 0;
    std::vector<uint64_t> bits;
    std::vector<int> rowCount; // occupied blocks per row

    BlockMask() = default;
    BlockMask(int c, int r)
        : columns(c), rows(r), words(c / 64 + 3), bits(size_t(r) * size_t(words), 0), rowCount(size_t(r), 0)
    {}
    uint64_t* Row(int r) { return bits.data() + size_t(r) * size_t(words); }
    const uint64_t* Row(int r) const { return bits.data() + size_t(r) * size_t(words); }
    void Set(int c, int r)
    {
        uint64_t& word = Row(r)[c / 64];
        const uint64_t bit = uint64_t(1) << (c % 64);
        rowCount[size_t(r)] += (word & bit) ? 0 : 1;
        word |= bit;
    }
    // Whether the rows from y on have room for the chart's blocks, row by row.
    bool HasRoom(const BlockMask& chart, int y) const
    {
        for (int r = 0; r < chart.rows; ++r)
            if (columns - rowCount[size_t(y + r)] < chart.rowCount[size_t(r)])
                return false;
        return true;
    }
    // 64 bits of row r from column c on.
    uint64_t Bits(int r, int c) const
    {
        const uint64_t* row = Row(r);
        const int word = c / 64, offset = c % 64;
        return offset == 0 ? row[word] : (row[word] >> offset) | (row[word + 1] << (64 - offset));
    }
};

bool Fits(const BlockMask& atlas, const BlockMask& chart, int x, int y)
{
    for (int r = 0; r < chart.rows; ++r) {
        const uint64_t* row = chart.Row(r);
        for (int k = 0; k * 64 < chart.columns; ++k)
            if (row[k] && (atlas.Bits(y + r, x + 64 * k) & row[k]))
                return false;
    }
    return true;
}

void Place(BlockMask& atlas, const BlockMask& chart, int x, int y)
{
    for (int r = 0; r < chart.rows; ++r)
        for (int c = 0; c < chart.columns; ++c)
            if (chart.Row(r)[c / 64] >> (c % 64) & 1)
                atlas.Set(x + c, y + r);
}

float DistanceToTriangle(const Vec2& p, const std::array<Vec2, 3>& t)
{
    const float area = (t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) - (t[1][1] - t[0][1]) * (t[2][0] - t[0][0]);
    bool inside = std::abs(area) > 0;
    float nearest = 1e30f;
    for (size_t k = 0; k < 3; ++k) {
        const Vec2& a = t[k];
        const Vec2& b = t[(k + 1) % 3];
        const Vec2 ab = b - a, ap = p - a;
        if ((ab[0] * ap[1] - ab[1] * ap[0]) * area < 0)
            inside = false;
        const float along = std::clamp((ap | ab) / std::max(ab.sqrnorm(), 1e-20f), 0.0f, 1.0f);
        nearest = std::min(nearest, (ap - ab * along).norm());
    }
    return inside ? 0 : nearest;
}

// A corner of a chart with a box of `size`, turned by `turn` quarters in its
// box (which stays at the origin).
Vec2 TurnedCorner(const Vec2& p, const Vec2& size, int turn)
{
    switch (turn) {
    case 1: return {size[1] - p[1], p[0]};
    case 2: return {size[0] - p[0], size[1] - p[1]};
    case 3: return {p[1], size[0] - p[0]};
    default: return p;
    }
}

// The blocks a chart's faces, widened by the gutter, touch at `scale` pixels
// per unit, turned by `turn` quarters.
BlockMask ChartMask(const Mesh& mesh, const Chart& chart, const std::vector<Vec2>& cornerUV, float scale, int block,
                    int turn)
{
    const float gutter = kAtlasGutter;
    const Vec2 size = turn % 2 == 1 ? Vec2(chart.size[1], chart.size[0]) : chart.size;
    BlockMask mask(int(std::ceil((size[0] * scale + 2 * gutter) / float(block))),
                   int(std::ceil((size[1] * scale + 2 * gutter) / float(block))));
    const float reach = gutter + 0.7072f * float(block);
    for (int f : chart.faces) {
        std::array<Vec2, 3> t;
        size_t k = 0;
        for (auto h : mesh.fh_range(Mesh::FaceHandle(f))) {
            const Vec2& p = cornerUV[size_t(h.idx())];
            t[k++] = Vec2(gutter, gutter) + TurnedCorner(p, chart.size, turn) * scale;
        }
        Vec2 lower = t[0], upper = t[0];
        for (const Vec2& p : t) {
            lower.minimize(p);
            upper.maximize(p);
        }
        const int x0 = std::max(0, int((lower[0] - reach) / float(block)));
        const int x1 = std::min(mask.columns - 1, int((upper[0] + reach) / float(block)));
        const int y0 = std::max(0, int((lower[1] - reach) / float(block)));
        const int y1 = std::min(mask.rows - 1, int((upper[1] + reach) / float(block)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (DistanceToTriangle(Vec2((float(x) + 0.5f) * float(block), (float(y) + 0.5f) * float(block)), t)
                    <= reach)
                    mask.Set(x, y);
    }
    return mask;
}

struct Placement {
    int x = 0, y = 0; // in blocks
    int turn = 0;     // quarters
};

// The first free place, row by row, for the chart turned any way: charts
// whose borders are not straight nest into each other. The turns are tried
// at once.
bool FirstFit(const BlockMask& atlas, const std::array<BlockMask, 4>& masks, Placement& out)
{
    std::array<Placement, 4> fits;
    std::array<bool, 4> found{};
    ParallelFor(masks.size(), [&](size_t turn) {
        const BlockMask& mask = masks[turn];
        for (int y = 0; y + mask.rows <= atlas.rows && !found[turn]; ++y) {
            if (!atlas.HasRoom(mask, y))
                continue;
            for (int x = 0; x + mask.columns <= atlas.columns; ++x)
                if (Fits(atlas, mask, x, y)) {
                    fits[turn] = {x, y, int(turn)};
                    found[turn] = true;
                    break;
                }
        }
    });
    bool any = false;
    for (size_t turn = 0; turn < masks.size(); ++turn)
        if (found[turn] && (!any || fits[turn].y < out.y || (fits[turn].y == out.y && fits[turn].x < out.x))) {
            out = fits[turn];
            any = true;
        }
    return any;
}

float BoxArea(const Chart& chart)
{
    return chart.size[0] * chart.size[1];
}

// A packing at one scale: the charts as packed (some cut while packing),
// their corners laid flat and where each went.
struct Packing {
    std::vector<Chart> charts;
    std::vector<Vec2> cornerUV;
    std::vector<Placement> placements;
};

// Packs the charts, largest first, at `scale` pixels per unit; false when
// one does not fit. A chart that finds no room is cut in two and its pieces
// packed in their turn, up to `cuts` times (crumbs are not cut): curved charts leave gaps between
// them that only smaller ones fill, and cutting only what does not fit keeps
// the seams few.
bool Pack(const Mesh& mesh, const std::vector<Chart>& charts, const std::vector<Vec2>& cornerUV, float scale, int width,
          int height, int block, int cuts, Packing& out)
{
    out.charts = charts;
    out.cornerUV = cornerUV;
    out.placements.assign(charts.size(), {});
    BlockMask atlas(width / block, height / block);
    std::vector<int> pending(charts.size()); // by box, the largest last and packed first
    std::iota(pending.begin(), pending.end(), 0);
    std::stable_sort(pending.begin(), pending.end(),
                     [&](int a, int b) { return BoxArea(charts[size_t(a)]) < BoxArea(charts[size_t(b)]); });
    std::vector<int> mark;
    int stamp = 0;
    while (!pending.empty()) {
        const int chart = pending.back();
        pending.pop_back();
        std::array<BlockMask, 4> masks;
        ParallelFor(masks.size(), [&](size_t turn) {
            masks[turn] = ChartMask(mesh, out.charts[size_t(chart)], out.cornerUV, scale, block, int(turn));
        });
        Placement placement;
        if (FirstFit(atlas, masks, placement)) {
            out.placements[size_t(chart)] = placement;
            Place(atlas, masks[size_t(placement.turn)], placement.x, placement.y);
            continue;
        }
        if (cuts <= 0 || out.charts[size_t(chart)].faces.size() < kCrumbFaces)
            return false;
        if (mark.empty())
            mark.assign(mesh.n_faces(), 0);
        std::vector<Chart> pieces = Halve(mesh, out.charts[size_t(chart)], mark, stamp);
        if (pieces.size() < 2)
            return false;
        --cuts;
        LayChartsFlat(mesh, pieces, out.cornerUV);
        // The first piece takes the chart's place, the others go after.
        for (size_t k = 0; k < pieces.size(); ++k) {
            int index = chart;
            if (k == 0) {
                out.charts[size_t(chart)] = std::move(pieces[0]);
            } else {
                index = int(out.charts.size());
                out.charts.push_back(std::move(pieces[k]));
                out.placements.emplace_back();
            }
            const float area = BoxArea(out.charts[size_t(index)]);
            const auto at = std::lower_bound(pending.begin(), pending.end(), area, [&](int other, float value) {
                return BoxArea(out.charts[size_t(other)]) < value;
            });
            pending.insert(at, index);
        }
    }
    return true;
}

} // namespace

bool BuildTextureAtlas(const Mesh& mesh, int width, int height, TextureAtlas& out, QString& error, int borderPasses)
{
    out = {};
    if (mesh.n_faces() == 0) {
        error = "the mesh has no faces";
        return false;
    }
    const std::vector<int> directions = FaceDirections(mesh, borderPasses);
    out.width = width;
    out.height = height;
    std::vector<Chart> charts;
    {
        std::vector<int> label(mesh.n_faces(), -1);
        std::vector<int> stack;
        for (auto seed : mesh.faces()) {
            if (mesh.status(seed).deleted() || label[size_t(seed.idx())] >= 0)
                continue;
            const int direction = directions[size_t(seed.idx())];
            charts.push_back({{}, direction, {0, 0}});
            label[size_t(seed.idx())] = int(charts.size());
            stack.assign(1, seed.idx());
            while (!stack.empty()) {
                const int f = stack.back();
                stack.pop_back();
                charts.back().faces.push_back(f);
                for (auto g : mesh.ff_range(Mesh::FaceHandle(f)))
                    if (label[size_t(g.idx())] < 0 && !mesh.status(g).deleted()
                        && directions[size_t(g.idx())] == direction) {
                        label[size_t(g.idx())] = int(charts.size());
                        stack.push_back(g.idx());
                    }
            }
        }
    }
    charts = StraightenCuts(mesh, CutLargeCharts(mesh, MergeCrumbs(mesh, std::move(charts))));
    out.chartCount = int(charts.size());
    out.faceChart.assign(mesh.n_faces(), -1);
    for (size_t chart = 0; chart < charts.size(); ++chart)
        for (int f : charts[chart].faces)
            out.faceChart[size_t(f)] = int(chart);
    const int block = std::max(1, int(std::ceil(double(std::max(width, height)) / kPackingGridEdge)));
    const double blocks = double(width / block) * double(height / block);
    if (double(out.chartCount) > blocks || width < block || height < block) {
        error = QString("%1 charts do not fit a %2 x %3 atlas").arg(out.chartCount).arg(width).arg(height);
        return false;
    }

    out.cornerUV.assign(mesh.n_halfedges(), Vec2(0, 0));
    LayChartsFlat(mesh, charts, out.cornerUV);
    double area = 0;
    for (auto f : mesh.faces())
        area += double(mesh.calc_face_area(f));
    // Cutting while packing may add up to half as many charts again.
    const int cuts = std::max(4, out.chartCount / 2);
    // The largest scale at which the charts fit, found by bisection below one
    // at which the faces alone would fill the atlas.
    float high = area > 0 ? float(std::sqrt(double(width) * height / area)) : 1.0f;
    float low = 0.5f * high;
    Packing packing, fitting;
    while (!Pack(mesh, charts, out.cornerUV, low, width, height, block, cuts, packing)) {
        high = low;
        low *= 0.5f;
        if (!(low > 1e-12f)) {
            error = QString("%1 charts do not fit a %2 x %3 atlas").arg(out.chartCount).arg(width).arg(height);
            return false;
        }
    }
    fitting = std::move(packing);
    for (int step = 0; step < kScaleSteps; ++step) {
        const float middle = 0.5f * (low + high);
        if (Pack(mesh, charts, out.cornerUV, middle, width, height, block, cuts, packing)) {
            low = middle;
            fitting = std::move(packing);
        } else {
            high = middle;
        }
    }
    out.cornerUV = std::move(fitting.cornerUV);
    out.chartCount = int(fitting.charts.size());
    for (size_t chart = 0; chart < fitting.charts.size(); ++chart) {
        const Placement& at = fitting.placements[chart];
        const Vec2 origin(float(at.x * block + kAtlasGutter), float(at.y * block + kAtlasGutter));
        const Vec2& size = fitting.charts[chart].size;
        for (int f : fitting.charts[chart].faces) {
            out.faceChart[size_t(f)] = int(chart);
            for (auto h : mesh.fh_range(Mesh::FaceHandle(f))) {
                Vec2& uv = out.cornerUV[size_t(h.idx())];
                uv = origin + TurnedCorner(uv, size, at.turn) * low;
            }
        }
    }
    return true;
}

double AtlasFill(const Mesh& mesh, const TextureAtlas& atlas)
{
    double covered = 0;
    for (auto f : mesh.faces()) {
        if (atlas.faceChart[size_t(f.idx())] < 0)
            continue;
        std::array<Vec2, 3> t;
        size_t k = 0;
        for (auto h : mesh.fh_range(f))
            if (k < 3)
                t[k++] = atlas.cornerUV[size_t(h.idx())];
        covered +=
            0.5
            * std::abs(double((t[1][0] - t[0][0]) * (t[2][1] - t[0][1]) - (t[1][1] - t[0][1]) * (t[2][0] - t[0][0])));
    }
    return std::min(1.0, covered / (double(atlas.width) * atlas.height));
}

void StoreAtlasCoordinates(const TextureAtlas& atlas, Mavix::IO::ModelData& model)
{
    model.hasUVs = true;
    Mavix::IO::MatchAttributeStorage(model);
    Mesh& mesh = model.mesh;
    for (auto h : mesh.halfedges()) {
        const OpenMesh::Vec2f& p = atlas.cornerUV[size_t(h.idx())];
        mesh.set_texcoord2D(h, OpenMesh::Vec2f(p[0] / float(atlas.width), 1.0f - p[1] / float(atlas.height)));
    }
    for (auto f : mesh.faces())
        mesh.set_texture_index(f, 0);
}

TextureAtlas AtlasFromCoordinates(const Mesh& mesh, int width, int height)
{
    TextureAtlas atlas;
    atlas.width = width;
    atlas.height = height;
    atlas.faceChart.assign(mesh.n_faces(), -1);
    atlas.cornerUV.assign(mesh.n_halfedges(), OpenMesh::Vec2f(0, 0));
    if (mesh.has_halfedge_texcoords2D())
        for (auto h : mesh.halfedges()) {
            const OpenMesh::Vec2f t = mesh.texcoord2D(h);
            atlas.cornerUV[size_t(h.idx())] = {t[0] * float(width), (1.0f - t[1]) * float(height)};
        }
    std::vector<int> stack;
    for (auto seed : mesh.faces()) {
        if (atlas.faceChart[size_t(seed.idx())] >= 0)
            continue;
        const int chart = atlas.chartCount++;
        atlas.faceChart[size_t(seed.idx())] = chart;
        stack.assign(1, seed.idx());
        while (!stack.empty()) {
            const auto f = Mesh::FaceHandle(stack.back());
            stack.pop_back();
            for (auto v : mesh.fv_range(f))
                for (auto g : mesh.vf_range(v))
                    if (atlas.faceChart[size_t(g.idx())] < 0) {
                        atlas.faceChart[size_t(g.idx())] = chart;
                        stack.push_back(g.idx());
                    }
        }
    }
    return atlas;
}

} // namespace Kvl::Engine
