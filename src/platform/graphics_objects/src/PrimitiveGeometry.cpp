/*
 * Builds the vertex and index arrays of the solids, the disc and the circle outline as new
 * Geometry objects. The triangle shapes start from Triangles(); AddVertex() then appends a
 * position with its normal and returns the index that AddTriangle() takes. Index arithmetic relies
 * on the order in which the vertices went in, so the two loops of a shape must change together.
 * Faces that meet at a sharp rim keep separate vertices there, because a vertex has just one
 * normal.
 */
#include "PrimitiveGeometry.h"

#include <cmath>

namespace Mavix::Graphics::PrimitiveGeometry {

using Hwx::vec3;

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Positions and normals grow together, so one index serves both arrays.
uint32_t AddVertex(Geometry& g, const vec3<float>& position, const vec3<float>& normal)
{
    g.positions.push_back(position);
    g.normals.push_back(normal);
    return uint32_t(g.positions.size() - 1);
}

void AddTriangle(Geometry& g, uint32_t a, uint32_t b, uint32_t c)
{
    g.indices.insert(g.indices.end(), {a, b, c});
}

// A disc at height z facing up (+Z) or down.
void AddCap(Geometry& g, float radius, float z, bool up, int segments)
{
    const vec3<float> normal(0, 0, up ? 1.0f : -1.0f);
    // The cap gets its own centre and rim: side vertices at the same places carry other normals.
    const uint32_t centre = AddVertex(g, vec3<float>(0, 0, z), normal);
    const uint32_t first = uint32_t(g.positions.size());
    for (int i = 0; i < segments; ++i) {
        const float a = kTwoPi * float(i) / float(segments);
        AddVertex(g, vec3<float>(radius * std::cos(a), radius * std::sin(a), z), normal);
    }
    for (int i = 0; i < segments; ++i) {
        // The modulo joins the last segment to the first: with 32 segments, i = 31 uses rim points
        // 31 and 0.
        const uint32_t a = first + uint32_t(i), b = first + uint32_t((i + 1) % segments);
        if (up)
            AddTriangle(g, centre, a, b);
        else
            AddTriangle(g, centre, b, a);
    }
}

std::shared_ptr<Geometry> Triangles()
{
    auto g = std::make_shared<Geometry>();
    g->primitive = Geometry::Triangles;
    return g;
}

} // namespace

std::shared_ptr<Geometry> Cone(float radius, float height, int segments)
{
    auto g = Triangles();
    // The side's normal leans up by the slope; the tip is one vertex per
    // segment so that each facet keeps its own normal there.
    const float slant = std::sqrt(radius * radius + height * height);
    // The normal is square to the slope: radius 3 and height 4 give slant 5, nz 0.6 and nr 0.8. A
    // cone of no size gets a horizontal normal instead of a division by zero.
    const float nz = slant > 0.0f ? radius / slant : 0.0f;
    const float nr = slant > 0.0f ? height / slant : 1.0f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTwoPi * float(i) / float(segments);
        const float a1 = kTwoPi * float(i + 1) / float(segments);
        const float am = 0.5f * (a0 + a1);
        const uint32_t b0 = AddVertex(*g, vec3<float>(radius * std::cos(a0), radius * std::sin(a0), 0),
                                      vec3<float>(nr * std::cos(a0), nr * std::sin(a0), nz));
        const uint32_t b1 = AddVertex(*g, vec3<float>(radius * std::cos(a1), radius * std::sin(a1), 0),
                                      vec3<float>(nr * std::cos(a1), nr * std::sin(a1), nz));
        // The tip's normal uses the middle angle, halfway between the normals of the two base
        // corners.
        const uint32_t tip =
            AddVertex(*g, vec3<float>(0, 0, height), vec3<float>(nr * std::cos(am), nr * std::sin(am), nz));
        AddTriangle(*g, b0, b1, tip);
    }
    AddCap(*g, radius, 0.0f, false, segments);
    return g;
}

std::shared_ptr<Geometry> Cylinder(float radius, float height, int segments)
{
    auto g = Triangles();
    const uint32_t first = uint32_t(g->positions.size());
    for (int i = 0; i < segments; ++i) {
        const float a = kTwoPi * float(i) / float(segments);
        const vec3<float> n(std::cos(a), std::sin(a), 0);
        // Bottom and top go in as a pair, so bottom i is at first + 2 * i and its top is the next
        // index.
        AddVertex(*g, vec3<float>(radius * n.x, radius * n.y, 0), n);
        AddVertex(*g, vec3<float>(radius * n.x, radius * n.y, height), n);
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t b0 = first + uint32_t(2 * i), t0 = b0 + 1;
        const uint32_t b1 = first + uint32_t(2 * ((i + 1) % segments)), t1 = b1 + 1;
        // Both halves of the side quad b0, b1, t1, t0 keep its winding, so they face outward
        // alike.
        AddTriangle(*g, b0, b1, t1);
        AddTriangle(*g, b0, t1, t0);
    }
    AddCap(*g, radius, 0.0f, false, segments);
    AddCap(*g, radius, height, true, segments);
    return g;
}

std::shared_ptr<Geometry> Torus(float majorRadius, float minorRadius, int segments, int tubeSegments)
{
    auto g = Triangles();
    for (int i = 0; i < segments; ++i) {
        const float u = kTwoPi * float(i) / float(segments);
        const vec3<float> radial(std::cos(u), std::sin(u), 0);
        for (int j = 0; j < tubeSegments; ++j) {
            const float v = kTwoPi * float(j) / float(tubeSegments);
            // The normal points away from the tube's centre line: v = 0 is the outer edge of the
            // ring, a quarter turn its top.
            const vec3<float> n = radial * std::cos(v) + vec3<float>(0, 0, std::sin(v));
            AddVertex(*g, radial * majorRadius + n * minorRadius, n);
        }
    }
    // Both directions wrap, so no seam needs extra vertices: 32 by 32 segments give 1024 vertices
    // and 2048 triangles.
    auto at = [&](int i, int j) { return uint32_t((i % segments) * tubeSegments + (j % tubeSegments)); };
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < tubeSegments; ++j) {
            AddTriangle(*g, at(i, j), at(i + 1, j), at(i + 1, j + 1));
            AddTriangle(*g, at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return g;
}

std::shared_ptr<Geometry> Sphere(float radius, int stacks, int slices)
{
    auto g = Triangles();
    // Both loops include their end, giving 17 x 33 = 561 vertices by default. The last column
    // repeats the first, and each pole is a whole row at one place; at() therefore needs no
    // modulo.
    for (int i = 0; i <= stacks; ++i) {
        const float polar = float(M_PI) * float(i) / float(stacks); // 0 at +Z
        for (int j = 0; j <= slices; ++j) {
            const float azimuth = kTwoPi * float(j) / float(slices);
            const vec3<float> n(std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth),
                                std::cos(polar));
            AddVertex(*g, n * radius, n);
        }
    }
    auto at = [&](int i, int j) { return uint32_t(i * (slices + 1) + j); };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            // At a pole one edge of the quad has no length. The first row drops the triangle on
            // that edge and the last row drops the other one, which leaves 960 triangles by
            // default.
            if (i > 0)
                AddTriangle(*g, at(i, j), at(i + 1, j), at(i, j + 1));
            if (i + 1 < stacks)
                AddTriangle(*g, at(i, j + 1), at(i + 1, j), at(i + 1, j + 1));
        }
    }
    return g;
}

std::shared_ptr<Geometry> CircleOutline(float radius, int segments)
{
    auto g = std::make_shared<Geometry>();
    // LineLoop joins the last point to the first, so the start is not repeated. Neither normals
    // nor indices are filled in.
    g->primitive = Geometry::LineLoop;
    for (int i = 0; i < segments; ++i) {
        const float a = kTwoPi * float(i) / float(segments);
        g->positions.emplace_back(radius * std::cos(a), radius * std::sin(a), 0.0f);
    }
    return g;
}

std::shared_ptr<Geometry> Disc(float radius, int segments)
{
    auto g = Triangles();
    // The same cap as a cylinder's top, at z = 0.
    AddCap(*g, radius, 0.0f, true, segments);
    return g;
}

} // namespace Mavix::Graphics::PrimitiveGeometry
