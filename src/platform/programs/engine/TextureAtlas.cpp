#include "TextureAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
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

// A point in the plane across `direction`, oriented so that a face facing
// that direction keeps its winding.
OpenMesh::Vec2f PlaneCoordinates(const OpenMesh::Vec3f& p, int direction)
{
    const int axis = direction / 2;
    const float sign = direction % 2 == 0 ? 1.0f : -1.0f;
    return {sign * p[(axis + 1) % 3], p[(axis + 2) % 3]};
}

std::vector<int> FaceDirections(const Mesh& mesh)
{
    std::vector<OpenMesh::Vec3f> normals(mesh.n_faces(), OpenMesh::Vec3f(0, 0, 1));
    std::vector<int> directions(mesh.n_faces(), 4);
    for (auto f : mesh.faces()) {
        const OpenMesh::Vec3f n = mesh.calc_face_normal(f);
        if (std::isfinite(n[0]) && n.sqrnorm() > 0)
            normals[size_t(f.idx())] = n.normalized();
        directions[size_t(f.idx())] = DominantDirection(normals[size_t(f.idx())]);
    }
    // Isolated faces of another direction cut charts into crumbs: a face
    // joins the direction most of its neighbours have while it still faces it.
    for (int pass = 0; pass < 2; ++pass) {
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

struct ChartBox {
    OpenMesh::Vec2f lower{1e30f, 1e30f}, upper{-1e30f, -1e30f};
    OpenMesh::Vec2f origin{0, 0}; // pixel position of `lower`
    float Width() const { return upper[0] - lower[0]; }
    float Height() const { return upper[1] - lower[1]; }
};

// Rows of charts, tallest first, at `scale` pixels per unit; false when they
// overflow the atlas.
bool PackRows(std::vector<ChartBox>& boxes, const std::vector<int>& order, float scale, int width, int height)
{
    const float pad = 2.0f * kAtlasGutter;
    float x = 0, y = 0, rowHeight = 0;
    for (int chart : order) {
        ChartBox& box = boxes[size_t(chart)];
        const float w = std::ceil(box.Width() * scale) + pad, h = std::ceil(box.Height() * scale) + pad;
        if (w > float(width))
            return false;
        if (x + w > float(width)) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        if (y + h > float(height))
            return false;
        box.origin = {x + kAtlasGutter, y + kAtlasGutter};
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    return true;
}

} // namespace

bool BuildTextureAtlas(const Mesh& mesh, int width, int height, TextureAtlas& out, QString& error)
{
    out = {};
    if (mesh.n_faces() == 0) {
        error = "the mesh has no faces";
        return false;
    }
    const std::vector<int> directions = FaceDirections(mesh);
    out.width = width;
    out.height = height;
    out.faceChart.assign(mesh.n_faces(), -1);
    std::vector<int> chartDirection;
    std::vector<int> stack;
    for (auto seed : mesh.faces()) {
        if (mesh.status(seed).deleted() || out.faceChart[size_t(seed.idx())] >= 0)
            continue;
        const int chart = int(chartDirection.size());
        chartDirection.push_back(directions[size_t(seed.idx())]);
        out.faceChart[size_t(seed.idx())] = chart;
        stack.assign(1, seed.idx());
        while (!stack.empty()) {
            const auto f = Mesh::FaceHandle(stack.back());
            stack.pop_back();
            for (auto g : mesh.ff_range(f)) {
                int& label = out.faceChart[size_t(g.idx())];
                if (label < 0 && !mesh.status(g).deleted() && directions[size_t(g.idx())] == chartDirection.back()) {
                    label = chart;
                    stack.push_back(g.idx());
                }
            }
        }
    }
    out.chartCount = int(chartDirection.size());
    const float pad = 2.0f * kAtlasGutter + 1;
    if (double(out.chartCount) * pad * pad > double(width) * height) {
        error = QString("%1 charts do not fit a %2 x %3 atlas").arg(out.chartCount).arg(width).arg(height);
        return false;
    }

    out.cornerUV.assign(mesh.n_halfedges(), OpenMesh::Vec2f(0, 0));
    std::vector<ChartBox> boxes(size_t(out.chartCount));
    for (auto f : mesh.faces()) {
        const int chart = out.faceChart[size_t(f.idx())];
        if (chart < 0)
            continue;
        for (auto h : mesh.fh_range(f)) {
            const OpenMesh::Vec2f p =
                PlaneCoordinates(mesh.point(mesh.to_vertex_handle(h)), chartDirection[size_t(chart)]);
            out.cornerUV[size_t(h.idx())] = p;
            boxes[size_t(chart)].lower.minimize(p);
            boxes[size_t(chart)].upper.maximize(p);
        }
    }
    std::vector<int> order(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return boxes[size_t(a)].Height() > boxes[size_t(b)].Height(); });
    double area = 0;
    for (const ChartBox& box : boxes)
        area += double(box.Width()) * box.Height();
    // The largest scale at which the rows fit, found by bisection from one
    // that fills the atlas exactly.
    float low = 0, high = area > 0 ? float(std::sqrt(double(width) * height / area)) : 1e6f;
    if (!PackRows(boxes, order, low, width, height)) {
        error = QString("%1 charts do not fit a %2 x %3 atlas").arg(out.chartCount).arg(width).arg(height);
        return false;
    }
    for (int step = 0; step < 30; ++step) {
        const float middle = 0.5f * (low + high);
        (PackRows(boxes, order, middle, width, height) ? low : high) = middle;
    }
    PackRows(boxes, order, low, width, height);
    for (auto f : mesh.faces()) {
        const int chart = out.faceChart[size_t(f.idx())];
        if (chart < 0)
            continue;
        const ChartBox& box = boxes[size_t(chart)];
        for (auto h : mesh.fh_range(f)) {
            OpenMesh::Vec2f& uv = out.cornerUV[size_t(h.idx())];
            uv = box.origin + (uv - box.lower) * low;
        }
    }
    return true;
}

namespace {

float SignedArea(const OpenMesh::Vec2f& a, const OpenMesh::Vec2f& b, const OpenMesh::Vec2f& c)
{
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

} // namespace

void SmoothChartBorders(const Mesh& mesh, int passes, TextureAtlas& atlas)
{
    // A chart-border halfedge: its face in a chart, its opposite face not in the same one.
    auto isBorder = [&](Mesh::HalfedgeHandle h) {
        const Mesh::FaceHandle f = mesh.face_handle(h), g = mesh.opposite_face_handle(h);
        return f.is_valid() && (!g.is_valid() || atlas.faceChart[size_t(g.idx())] != atlas.faceChart[size_t(f.idx())]);
    };
    for (int pass = 0; pass < passes; ++pass) {
        for (auto h : mesh.halfedges()) {
            if (!isBorder(h))
                continue;
            // Corners are stored on the halfedge pointing at the vertex; the
            // border continues with the next border halfedge around it.
            const auto v = mesh.to_vertex_handle(h);
            Mesh::HalfedgeHandle next;
            for (auto out : mesh.voh_range(v))
                if (isBorder(out)
                    && atlas.faceChart[size_t(mesh.face_handle(out).idx())]
                           == atlas.faceChart[size_t(mesh.face_handle(h).idx())])
                    next = out;
            if (!next.is_valid())
                continue;
            const int chart = atlas.faceChart[size_t(mesh.face_handle(h).idx())];
            const OpenMesh::Vec2f before = atlas.cornerUV[size_t(mesh.prev_halfedge_handle(h).idx())];
            const OpenMesh::Vec2f after = atlas.cornerUV[size_t(next.idx())];
            const OpenMesh::Vec2f moved = 0.5f * atlas.cornerUV[size_t(h.idx())] + 0.25f * (before + after);
            // Every corner of v in this chart moves together, unless one of its faces would fold.
            bool folds = false;
            for (auto in : mesh.vih_range(v)) {
                const auto f = mesh.face_handle(in);
                if (!f.is_valid() || atlas.faceChart[size_t(f.idx())] != chart)
                    continue;
                const auto n1 = mesh.next_halfedge_handle(in), n2 = mesh.next_halfedge_handle(n1);
                const auto& a = atlas.cornerUV[size_t(n1.idx())];
                const auto& b = atlas.cornerUV[size_t(n2.idx())];
                if (SignedArea(moved, a, b) * SignedArea(atlas.cornerUV[size_t(in.idx())], a, b) <= 0)
                    folds = true;
            }
            if (folds)
                continue;
            for (auto in : mesh.vih_range(v)) {
                const auto f = mesh.face_handle(in);
                if (f.is_valid() && atlas.faceChart[size_t(f.idx())] == chart)
                    atlas.cornerUV[size_t(in.idx())] = moved;
            }
        }
    }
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
