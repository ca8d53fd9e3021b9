// Decimation of a closed, noisy bumpy sphere of about 2 million triangles with
// a longitude/latitude texture map (one seam) to 10 % of its faces: the
// export's decimateMesh against OpenMesh's DecimaterT with ModQuadricT alone
// on the same mesh in the same run (target: 5 x faster). Both results are then
// measured against the original by the Hausdorff distance of dense surface
// samples (max and mean, target: no larger than the baseline's) and checked
// for texture coordinates stretched across the seam. Both the textured run
// and one without the texture are also measured against a greedy
// optimal-placement quadric collapse of the untextured mesh (the same error
// order, one collapse at a time, each kept vertex where its quadric is least;
// target: no larger distances, and still 5 x faster than OpenMesh's quadric
// decimater).
//
// mvx_ygs_decimation_bench [google benchmark options] [rings, 1000]; run it
// from a Release build. mvx_ygs_decimation_bench peer [noise, 0.02] runs the
// comparison with MeshLab instead (see ComparePeer).

#include "GraphicsBenchSupport.h"
#include "tools/export/MeshDecimation.h"
#include "tools/export/ModOptimalQuadricT.h"

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>

#include <OpenMesh/Tools/Decimater/DecimaterT.hh>
#include <OpenMesh/Tools/Decimater/ModQuadricT.hh>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdlib.h> // mkdtemp
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using Mavix::IO::ModelData;
using Mesh = Mavix::IO::QvmTriMesh;
using Vec3 = OpenMesh::Vec3f;

int g_rings = 1000; // and as many segments: 2 x 1000 x 999 triangles
constexpr float kReduction = 0.9f;
constexpr double kSpeedTarget = 5.0;
constexpr float kNoise = 0.002f; // of the radius, on top of 5 % bumps
constexpr size_t kSamples = 1000000;
constexpr float kPi = 3.14159265358979f;

uint32_t Hash(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Unit(uint32_t seed)
{
    return float(Hash(seed) >> 8) / float(1u << 24);
}

// The map the sphere is textured with, from a vertex's direction: u = 0 on the
// seam at longitude 0.
OpenMesh::Vec2f SphereUV(const Vec3& p)
{
    float u = std::atan2(p[1], p[0]) / (2 * kPi);
    if (u < 0)
        u += 1;
    return {u, std::acos(std::clamp(p[2] / p.norm(), -1.0f, 1.0f)) / kPi};
}

bool IsPole(const Vec3& p)
{
    return std::abs(p[0]) + std::abs(p[1]) < 1e-6f;
}

// Corner coordinates by SphereUV; corners of faces that close the ring past the
// seam take u = 1 and the poles the mean u of their face's other corners.
void AddSphereUVs(ModelData& data)
{
    data.hasUVs = true;
    data.textures.resize(1);
    Mavix::IO::MatchAttributeStorage(data);
    Mesh& mesh = data.mesh;
    for (auto face : mesh.faces()) {
        Mesh::HalfedgeHandle corners[3];
        OpenMesh::Vec2f uv[3];
        int k = 0;
        for (auto h : mesh.fh_range(face)) {
            corners[k] = h;
            uv[k] = SphereUV(mesh.point(mesh.to_vertex_handle(h)));
            ++k;
        }
        float maxU = 0, sumU = 0;
        int ring = 0;
        for (int i = 0; i < 3; ++i)
            if (!IsPole(mesh.point(mesh.to_vertex_handle(corners[i]))))
                maxU = std::max(maxU, uv[i][0]);
        for (int i = 0; i < 3; ++i) {
            if (IsPole(mesh.point(mesh.to_vertex_handle(corners[i]))))
                continue;
            if (maxU > 0.5f && uv[i][0] < 0.25f)
                uv[i][0] += 1;
            sumU += uv[i][0];
            ++ring;
        }
        for (int i = 0; i < 3; ++i) {
            if (IsPole(mesh.point(mesh.to_vertex_handle(corners[i]))))
                uv[i][0] = sumU / float(ring);
            mesh.set_texcoord2D(corners[i], uv[i]);
        }
        mesh.set_texture_index(face, 0);
    }
    data.textures[0].file = "sphere.png";
}

// The sphere every run decimates a copy of, made once.
const ModelData& Original()
{
    static const std::shared_ptr<ModelData> made = [] {
        auto data = GraphicsBench::MakeBumpySphere(1.0f, g_rings, g_rings);
        for (auto v : data->mesh.vertices()) {
            if (IsPole(data->mesh.point(v)))
                continue;
            const float scale = 1.0f + kNoise * (2 * Unit(uint32_t(v.idx())) - 1);
            data->mesh.set_point(v, data->mesh.point(v) * scale);
        }
        AddSphereUVs(*data);
        Mavix::IO::ComputeVertexNormals(*data);
        return data;
    }();
    return *made;
}

size_t TargetFaces()
{
    return Mavix::Graphics::decimationTargetFaces(Original().mesh.n_faces(), kReduction);
}

void DecimateByQuadricsAlone(ModelData& data)
{
    Mesh& mesh = data.mesh;
    mesh.request_halfedge_status();
    OpenMesh::Decimater::DecimaterT<Mesh> decimater(mesh);
    OpenMesh::Decimater::ModQuadricT<Mesh>::Handle quadric;
    decimater.add(quadric);
    decimater.module(quadric).unset_max_err();
    decimater.initialize();
    decimater.decimate_to_faces(0, TargetFaces());
    mesh.garbage_collection();
    mesh.release_halfedge_status();
    Mavix::IO::ComputeVertexNormals(data);
}

// The sphere without its texture.
const ModelData& Untextured()
{
    static const std::shared_ptr<ModelData> made = [] {
        auto data = std::make_shared<ModelData>(Original());
        Mavix::Graphics::dropTextures(*data);
        return data;
    }();
    return *made;
}

void DecimateByOptimalPlacement(ModelData& data)
{
    Mesh& mesh = data.mesh;
    mesh.request_halfedge_status();
    OpenMesh::Decimater::DecimaterT<Mesh> decimater(mesh);
    Mavix::Graphics::ModOptimalQuadricT<Mesh>::Handle quadric;
    decimater.add(quadric);
    decimater.initialize();
    decimater.decimate_to_faces(0, TargetFaces());
    mesh.garbage_collection();
    mesh.release_halfedge_status();
    Mavix::IO::ComputeVertexNormals(data);
}

// The last result of each, kept for the quality figures.
std::unique_ptr<ModelData>& Result(bool baseline)
{
    static std::unique_ptr<ModelData> results[2];
    return results[baseline ? 1 : 0];
}

std::unique_ptr<ModelData>& UntexturedResult(bool baseline)
{
    static std::unique_ptr<ModelData> results[2];
    return results[baseline ? 1 : 0];
}

void BM_OpenMeshQuadricDecimater(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<ModelData>(Original());
        state.ResumeTiming();
        DecimateByQuadricsAlone(*data);
        Result(true) = std::move(data);
    }
    state.counters["faces"] = double(Result(true)->mesh.n_faces());
}

void BM_DecimateMesh(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<ModelData>(Original());
        state.ResumeTiming();
        if (!Mavix::Graphics::decimateMesh(*data, kReduction, Mavix::Graphics::DecimationOptions{}).ok) {
            state.SkipWithError("decimation failed");
            break;
        }
        Result(false) = std::move(data);
    }
    if (Result(false))
        state.counters["faces"] = double(Result(false)->mesh.n_faces());
}

void BM_OptimalPlacementCollapse(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<ModelData>(Untextured());
        state.ResumeTiming();
        DecimateByOptimalPlacement(*data);
        UntexturedResult(true) = std::move(data);
    }
    state.counters["faces"] = double(UntexturedResult(true)->mesh.n_faces());
}

void BM_DecimateMeshUntextured(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto data = std::make_unique<ModelData>(Untextured());
        state.ResumeTiming();
        if (!Mavix::Graphics::decimateMesh(*data, kReduction, Mavix::Graphics::DecimationOptions{}).ok) {
            state.SkipWithError("decimation failed");
            break;
        }
        UntexturedResult(false) = std::move(data);
    }
    if (UntexturedResult(false))
        state.counters["faces"] = double(UntexturedResult(false)->mesh.n_faces());
}

BENCHMARK(BM_OpenMeshQuadricDecimater)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecimateMesh)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OptimalPlacementCollapse)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecimateMeshUntextured)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Triangles of a mesh in a uniform grid of cells, for nearest-point queries.
class TriangleGrid {
public:
    explicit TriangleGrid(const Mesh& mesh) : m_mesh(mesh)
    {
        double edges = 0;
        for (auto e : mesh.edges())
            edges += mesh.calc_edge_length(e);
        m_cell = float(2 * edges / double(std::max<size_t>(1, mesh.n_edges())));
        for (auto face : mesh.faces()) {
            Vec3 lo(1e30f), hi(-1e30f);
            for (auto v : mesh.fv_range(face)) {
                lo.minimize(mesh.point(v));
                hi.maximize(mesh.point(v));
            }
            const auto a = CellOf(lo), b = CellOf(hi);
            for (int x = a[0]; x <= b[0]; ++x)
                for (int y = a[1]; y <= b[1]; ++y)
                    for (int z = a[2]; z <= b[2]; ++z)
                        m_cells[Key(x, y, z)].push_back(uint32_t(face.idx()));
        }
    }

    // Distance from p to the nearest point of the surface.
    float Distance(const Vec3& p) const { return (Closest(p) - p).norm(); }

    // The nearest point of the surface to p.
    Vec3 Closest(const Vec3& p) const
    {
        const auto c = CellOf(p);
        float best = 1e30f;
        Vec3 closest = p;
        for (int shell = 0; shell < 64; ++shell) {
            for (int x = -shell; x <= shell; ++x)
                for (int y = -shell; y <= shell; ++y)
                    for (int z = -shell; z <= shell; ++z) {
                        if (std::max({std::abs(x), std::abs(y), std::abs(z)}) != shell)
                            continue;
                        const auto found = m_cells.find(Key(c[0] + x, c[1] + y, c[2] + z));
                        if (found == m_cells.end())
                            continue;
                        for (uint32_t face : found->second) {
                            const Vec3 q = ClosestOnFace(face, p);
                            const float distance = (q - p).norm();
                            if (distance < best) {
                                best = distance;
                                closest = q;
                            }
                        }
                    }
            if (best <= float(shell) * m_cell)
                break;
        }
        return closest;
    }

private:
    OpenMesh::Vec3i CellOf(const Vec3& p) const
    {
        return {int(std::floor(p[0] / m_cell)), int(std::floor(p[1] / m_cell)), int(std::floor(p[2] / m_cell))};
    }
    static uint64_t Key(int x, int y, int z)
    {
        const auto part = [](int i) { return uint64_t(uint32_t(i + (1 << 20)) & 0x1fffffu); };
        return part(x) << 42 | part(y) << 21 | part(z);
    }

    // The closest point of a triangle, by the regions of its corners and edges.
    Vec3 ClosestOnFace(uint32_t face, const Vec3& p) const
    {
        auto fv = m_mesh.cfv_iter(Mesh::FaceHandle(int(face)));
        const Vec3 a = m_mesh.point(*fv++), b = m_mesh.point(*fv++), c = m_mesh.point(*fv);
        const Vec3 ab = b - a, ac = c - a, ap = p - a;
        const float d1 = ab | ap, d2 = ac | ap;
        if (d1 <= 0 && d2 <= 0)
            return a;
        const Vec3 bp = p - b;
        const float d3 = ab | bp, d4 = ac | bp;
        if (d3 >= 0 && d4 <= d3)
            return b;
        const float vc = d1 * d4 - d3 * d2;
        if (vc <= 0 && d1 >= 0 && d3 <= 0)
            return a + ab * (d1 / (d1 - d3));
        const Vec3 cp = p - c;
        const float d5 = ab | cp, d6 = ac | cp;
        if (d6 >= 0 && d5 <= d6)
            return c;
        const float vb = d5 * d2 - d1 * d6;
        if (vb <= 0 && d2 >= 0 && d6 <= 0)
            return a + ac * (d2 / (d2 - d6));
        const float va = d3 * d6 - d5 * d4;
        if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
            return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
        const float denom = 1.0f / (va + vb + vc);
        return a + ab * (vb * denom) + ac * (vc * denom);
    }

    const Mesh& m_mesh;
    float m_cell = 1;
    std::unordered_map<uint64_t, std::vector<uint32_t>> m_cells;
};

// About `count` points spread over the surface by area.
std::vector<Vec3> SurfaceSamples(const Mesh& mesh, size_t count)
{
    double area = 0;
    for (auto face : mesh.faces())
        area += mesh.calc_face_area(face);
    std::vector<Vec3> samples;
    samples.reserve(count + mesh.n_faces());
    double owed = 0;
    uint32_t seed = 1;
    for (auto face : mesh.faces()) {
        owed += mesh.calc_face_area(face) / area * double(count);
        auto fv = mesh.cfv_iter(face);
        const Vec3 a = mesh.point(*fv++), b = mesh.point(*fv++), c = mesh.point(*fv);
        for (; owed >= 1; owed -= 1) {
            float s = Unit(seed++), t = Unit(seed++);
            if (s + t > 1)
                s = 1 - s, t = 1 - t;
            samples.push_back(a + (b - a) * s + (c - a) * t);
        }
    }
    return samples;
}

struct Distances {
    double max = 0;
    double sum = 0;
    size_t count = 0;
    Vec3 worst{0, 0, 0}; // the sample farthest from the other surface
};

Distances OneWay(const Mesh& from, const TriangleGrid& to)
{
    const std::vector<Vec3> samples = SurfaceSamples(from, kSamples);
    const size_t workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<Distances> parts(workers);
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            Distances& d = parts[w];
            for (size_t i = w; i < samples.size(); i += workers) {
                const double distance = to.Distance(samples[i]);
                if (distance > d.max)
                    d.worst = samples[i];
                d.max = std::max(d.max, distance);
                d.sum += distance;
                ++d.count;
            }
        });
    }
    Distances all;
    for (size_t w = 0; w < workers; ++w) {
        threads[w].join();
        if (parts[w].max > all.max)
            all.worst = parts[w].worst;
        all.max = std::max(all.max, parts[w].max);
        all.sum += parts[w].sum;
        all.count += parts[w].count;
    }
    return all;
}

struct Hausdorff {
    double max = 0;
    double mean = 0;
    Vec3 worst{0, 0, 0};
    double fromResult = 0; // the largest distance of the result's samples to the original
};

// Symmetric: samples of each surface measured against the other.
Hausdorff Measure(const Mesh& original, const TriangleGrid& originalGrid, const Mesh& result)
{
    const Distances there = OneWay(result, originalGrid);
    const Distances back = OneWay(original, TriangleGrid(result));
    return {std::max(there.max, back.max), (there.sum + back.sum) / double(there.count + back.count),
            there.max >= back.max ? there.worst : back.worst, there.max};
}

// Twice the signed area of a face's triangle in the texture.
double TextureArea(const Mesh& mesh, Mesh::FaceHandle face)
{
    OpenMesh::Vec2f uv[3];
    int k = 0;
    for (auto h : mesh.fh_range(face))
        uv[k++] = mesh.texcoord2D(h);
    const auto a = uv[1] - uv[0], b = uv[2] - uv[0];
    return double(a[0]) * double(b[1]) - double(a[1]) * double(b[0]);
}

// Faces whose texture triangle is turned over or without area: every
// triangle of the sphere's map faces the way the first one of the original does.
size_t FacesTurnedInTheTexture(const Mesh& mesh)
{
    const bool positive = TextureArea(Original().mesh, *Original().mesh.faces_begin()) > 0;
    size_t turned = 0;
    for (auto face : mesh.faces()) {
        const double area = TextureArea(mesh, face);
        turned += (positive ? area > 0 : area < 0) ? 0 : 1;
    }
    return turned;
}

// The point of the unit sphere the map gives a texture coordinate.
Vec3 PointOfSphereUV(const OpenMesh::Vec2f& uv)
{
    const float theta = uv[1] * kPi, phi = uv[0] * 2 * kPi;
    return {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
}

// Corners stretched across the seam: a corner away from the poles whose
// coordinate names a point of the sphere farther than one of the original's
// cells from the map of the original surface's point nearest the vertex (a
// kept vertex moves along its normal, by about the noise, which is of the
// size of a cell on the finest spheres), or a face that spans the seam.
size_t StretchedFaces(const Mesh& mesh, const TriangleGrid& originalGrid)
{
    const float tolerance = kPi / float(g_rings);
    std::vector<char> wrong(mesh.n_vertices(), 0);
    const size_t workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (size_t w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            for (size_t v = w; v < mesh.n_vertices(); v += workers) {
                const Mesh::VertexHandle vertex{int(v)};
                const Vec3& p = mesh.point(vertex);
                if (IsPole(p))
                    continue;
                const Vec3 under = originalGrid.Closest(p).normalized();
                for (auto h : mesh.vih_range(vertex)) {
                    if (!mesh.is_boundary(h) && (PointOfSphereUV(mesh.texcoord2D(h)) - under).norm() > tolerance)
                        wrong[v] = 1;
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    size_t stretched = 0;
    for (auto face : mesh.faces()) {
        float minU = 2, maxU = -2;
        bool stretchedFace = false;
        for (auto h : mesh.fh_range(face)) {
            minU = std::min(minU, mesh.texcoord2D(h)[0]);
            maxU = std::max(maxU, mesh.texcoord2D(h)[0]);
            stretchedFace = stretchedFace || wrong[size_t(mesh.to_vertex_handle(h).idx())] != 0;
        }
        stretched += stretchedFace || maxU - minU > 0.5f ? 1 : 0;
    }
    return stretched;
}

using GraphicsBench::RecordingReporter;

// Where a point lies on the sphere and what the result's vertex nearest it
// is: a pole's, one on the seam (more than one texture coordinate), or one
// inside the chart.
void PrintWhere(const char* what, const Mesh& mesh, const Vec3& p)
{
    Mesh::VertexHandle nearest;
    float best = 1e30f;
    for (auto v : mesh.vertices()) {
        const float d = (mesh.point(v) - p).sqrnorm();
        if (d < best) {
            best = d;
            nearest = v;
        }
    }
    if (!nearest.is_valid())
        return;
    std::vector<OpenMesh::Vec2f> seen;
    for (auto h : mesh.vih_range(nearest)) {
        if (mesh.is_boundary(h) || !mesh.has_halfedge_texcoords2D())
            continue;
        const auto uv = mesh.texcoord2D(h);
        if (std::none_of(seen.begin(), seen.end(), [&uv](const OpenMesh::Vec2f& o) { return (o - uv).norm() < 1e-6f; }))
            seen.push_back(uv);
    }
    const size_t coordinates = seen.size();
    const Vec3 q = mesh.point(nearest);
    const float polar = std::acos(std::clamp(p[2] / p.norm(), -1.0f, 1.0f)) * 180 / kPi;
    float longitude = std::atan2(p[1], p[0]) * 180 / kPi;
    if (longitude < 0)
        longitude += 360;
    const bool pole = IsPole(q);
    std::printf("%s: worst at %.1f deg from the pole, longitude %.1f deg; nearest vertex %.6f away, %s, %zu "
                "coordinate(s), valence %zu\n",
                what, std::min(polar, 180 - polar), longitude, std::sqrt(best),
                pole              ? "a pole"
                : coordinates > 1 ? "on the seam"
                                  : "inside the chart",
                coordinates, size_t(mesh.valence(nearest)));
}

bool Summarise(const RecordingReporter& reporter)
{
    // Without OpenMesh's decimater (filtered out, to save its minutes) only
    // the figures against the optimal-placement collapse are given.
    const auto baseline = reporter.seconds.find("BM_OpenMeshQuadricDecimater");
    const auto measured = reporter.seconds.find("BM_DecimateMesh");
    if (measured == reporter.seconds.end() || !Result(false)) {
        std::printf("decimation: not measured\n");
        return false;
    }
    const bool withBaseline = baseline != reporter.seconds.end() && Result(true);
    const double speedup = withBaseline ? baseline->second / measured->second : 0.0;
    const bool fast = speedup >= kSpeedTarget;
    if (withBaseline)
        std::printf("decimation to %zu faces: %.0f ms, %.2f x faster than the quadric decimater alone (%.0f ms); "
                    "target %.0f x %s\n",
                    TargetFaces(), measured->second * 1e3, speedup, baseline->second * 1e3, kSpeedTarget,
                    fast ? "holds" : "MISSED");
    else
        std::printf("decimation to %zu faces: %.0f ms; the quadric decimater alone not run\n", TargetFaces(),
                    measured->second * 1e3);
    const Mesh& original = Original().mesh;
    const TriangleGrid originalGrid(original);
    const Hausdorff ours = Measure(original, originalGrid, Result(false)->mesh);
    const Hausdorff theirs = withBaseline ? Measure(original, originalGrid, Result(true)->mesh) : Hausdorff{};
    const size_t stretched = StretchedFaces(Result(false)->mesh, originalGrid);
    const size_t turned = FacesTurnedInTheTexture(Result(false)->mesh);
    const auto optimal = reporter.seconds.find("BM_OptimalPlacementCollapse");
    const auto untextured = reporter.seconds.find("BM_DecimateMeshUntextured");
    if (optimal == reporter.seconds.end() || untextured == reporter.seconds.end() || !UntexturedResult(true)
        || !UntexturedResult(false)) {
        // The textured result's own figures, for runs of it alone.
        std::printf("textured Hausdorff distance to the original (radius 1): max %.6f mean %.7f; faces stretched "
                    "across the seam: %zu; faces turned over or without area in the texture: %zu\n",
                    ours.max, ours.mean, stretched, turned);
        PrintWhere("textured", Result(false)->mesh, ours.worst);
        std::printf("untextured decimation: not measured\n");
        return false;
    }
    // The texture leaves the geometry as it is, so the collapse that places
    // every vertex freely on the untextured copy is the bound for both runs.
    const Hausdorff best = Measure(original, originalGrid, UntexturedResult(true)->mesh);
    const bool close = ours.max <= theirs.max && ours.mean <= theirs.mean;
    const bool asCloseTextured = ours.max <= best.max && ours.mean <= best.mean;
    std::printf("Hausdorff distance to the original (radius 1): max %.6f mean %.7f; quadric decimater alone max %.6f "
                "mean %.7f; no larger %s\n",
                ours.max, ours.mean, theirs.max, theirs.mean,
                withBaseline ? (close ? "holds" : "MISSED") : "not measured");
    PrintWhere("textured", Result(false)->mesh, ours.worst);
    PrintWhere("optimal-placement collapse", UntexturedResult(true)->mesh, best.worst);
    std::printf("textured against the optimal-placement collapse: max %.6f mean %.7f; no larger %s\n", best.max,
                best.mean, asCloseTextured ? "holds" : "MISSED");
    std::printf("faces stretched across the seam: %zu (quadric decimater alone: %zu); seams kept %s\n", stretched,
                withBaseline ? StretchedFaces(Result(true)->mesh, originalGrid) : size_t(0),
                stretched == 0 ? "holds" : "MISSED");
    std::printf("faces turned over or without area in the texture: %zu (original %zu, quadric decimater alone %zu); "
                "none %s\n",
                turned, FacesTurnedInTheTexture(Original().mesh),
                withBaseline ? FacesTurnedInTheTexture(Result(true)->mesh) : size_t(0),
                turned == 0 ? "holds" : "MISSED");
    const double untexturedSpeedup = withBaseline ? baseline->second / untextured->second : 0.0;
    const bool untexturedFast = untexturedSpeedup >= kSpeedTarget;
    const Hausdorff placed = Measure(original, originalGrid, UntexturedResult(false)->mesh);
    const bool asClose = placed.max <= best.max && placed.mean <= best.mean;
    std::printf("untextured: %.0f ms, %.2f x faster than the quadric decimater alone; target %.0f x %s\n",
                untextured->second * 1e3, untexturedSpeedup, kSpeedTarget, untexturedFast ? "holds" : "MISSED");
    std::printf("untextured Hausdorff distance: max %.6f mean %.7f; optimal-placement collapse (%.0f ms) max %.6f "
                "mean %.7f; no larger %s\n",
                placed.max, placed.mean, optimal->second * 1e3, best.max, best.mean, asClose ? "holds" : "MISSED");
    PrintWhere("untextured", UntexturedResult(false)->mesh, placed.worst);
    return fast && close && asCloseTextured && stretched == 0 && turned == 0 && untexturedFast && asClose;
}

// The comparison with MeshLab's quadric edge collapse (its default settings:
// quality threshold 0.3, optimal placement, no planar quadrics, boundaries
// free) on a noisy sphere of about 200k faces in three layouts, each written
// to a file, read back through the readers and decimated to 10 % by both:
// untextured (PLY), a per-corner texture whose seam has its own coordinates
// on either side (OBJ), and per-vertex coordinates that wrap around the
// sphere with no vertex duplicated at the seam (PLY, as many scanners write).
// Both results are measured by the same sampler, both ways. MeshLab is the
// Debian package `meshlab`, whose meshlabserver runs a filter script headless
// under xvfb-run; without it the comparison says so and gives our figures.
namespace peer {

constexpr int kSegments = 448; // and 224 rings: 448 x 222 x 2 + 2 x 448 = 199,808 faces
constexpr int kRings = 224;
float g_peerNoise = 0.02f; // of the radius, radial, at every vertex but the poles

enum class ELayout { Untextured, PerCorner, PerVertexWrapping };

const char* NameOf(ELayout layout)
{
    switch (layout) {
    case ELayout::Untextured: return "untextured";
    case ELayout::PerCorner: return "per-corner texture";
    case ELayout::PerVertexWrapping: return "per-vertex wrapping texture";
    }
    return "";
}

struct Sphere {
    std::vector<Vec3> points;
    std::vector<OpenMesh::Vec2f> vertexUV;        // per vertex, u wrapping from 1 back to 0 at the seam
    std::vector<std::array<uint32_t, 3>> faces;   // vertex indices
    std::vector<std::array<uint32_t, 3>> corners; // per-corner coordinate indices into cornerUV
    std::vector<OpenMesh::Vec2f> cornerUV;
};

// A unit sphere of rings of segments with single vertices at the poles,
// each vertex but the poles moved along its radius by uniform noise.
Sphere MakeSphere()
{
    Sphere s;
    const auto add = [&s](const Vec3& p, const OpenMesh::Vec2f& uv) {
        s.points.push_back(p);
        s.vertexUV.push_back(uv);
    };
    add({0, 0, 1}, {0.5f, 0.0f});
    for (int r = 1; r < kRings; ++r) {
        const float theta = kPi * float(r) / float(kRings);
        for (int g = 0; g < kSegments; ++g) {
            const float phi = 2 * kPi * float(g) / float(kSegments);
            const float rho = 1.0f + g_peerNoise * (2 * Unit(uint32_t(s.points.size()) * 7u + 3u) - 1);
            add({rho * std::sin(theta) * std::cos(phi), rho * std::sin(theta) * std::sin(phi), rho * std::cos(theta)},
                {float(g) / float(kSegments), float(r) / float(kRings)});
        }
    }
    const uint32_t bottom = uint32_t(s.points.size());
    add({0, 0, -1}, {0.5f, 1.0f});
    const auto at = [](int ring, int g) { return uint32_t(1 + (ring - 1) * kSegments + (g % kSegments)); };
    // Per corner: the grid's coordinates with the column at u = 1 of its own,
    // and a coordinate per pole face at the middle of its column.
    const auto grid = [](int ring, int g) { return uint32_t((ring - 1) * (kSegments + 1) + g); };
    for (int r = 1; r < kRings; ++r)
        for (int g = 0; g <= kSegments; ++g)
            s.cornerUV.push_back({float(g) / float(kSegments), float(r) / float(kRings)});
    const uint32_t poleUV = uint32_t(s.cornerUV.size());
    for (int g = 0; g < kSegments; ++g) {
        s.cornerUV.push_back({(float(g) + 0.5f) / float(kSegments), 0.0f});
        s.cornerUV.push_back({(float(g) + 0.5f) / float(kSegments), 1.0f});
    }
    for (int g = 0; g < kSegments; ++g) {
        s.faces.push_back({0, at(1, g), at(1, g + 1)});
        s.corners.push_back({poleUV + 2 * uint32_t(g), grid(1, g), grid(1, g + 1)});
        for (int r = 1; r + 1 < kRings; ++r) {
            s.faces.push_back({at(r, g), at(r + 1, g), at(r + 1, g + 1)});
            s.corners.push_back({grid(r, g), grid(r + 1, g), grid(r + 1, g + 1)});
            s.faces.push_back({at(r, g), at(r + 1, g + 1), at(r, g + 1)});
            s.corners.push_back({grid(r, g), grid(r + 1, g + 1), grid(r, g + 1)});
        }
        s.faces.push_back({at(kRings - 1, g), bottom, at(kRings - 1, g + 1)});
        s.corners.push_back({grid(kRings - 1, g), poleUV + 2 * uint32_t(g) + 1, grid(kRings - 1, g + 1)});
    }
    return s;
}

bool WritePly(const Sphere& s, const std::string& path, bool withUVs)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file,
                 "ply\nformat binary_little_endian 1.0\nelement vertex %zu\nproperty float x\nproperty float y\n"
                 "property float z\n%selement face %zu\nproperty list uchar int vertex_indices\nend_header\n",
                 s.points.size(), withUVs ? "property float s\nproperty float t\n" : "", s.faces.size());
    for (size_t i = 0; i < s.points.size(); ++i) {
        std::fwrite(s.points[i].data(), sizeof(float), 3, file);
        if (withUVs) {
            // The file's t runs up the picture, the sphere's from the north pole down.
            const float uv[2] = {s.vertexUV[i][0], 1.0f - s.vertexUV[i][1]};
            std::fwrite(uv, sizeof(float), 2, file);
        }
    }
    for (const auto& face : s.faces) {
        const unsigned char three = 3;
        const int32_t corners[3] = {int32_t(face[0]), int32_t(face[1]), int32_t(face[2])};
        std::fwrite(&three, 1, 1, file);
        std::fwrite(corners, sizeof(int32_t), 3, file);
    }
    return std::fclose(file) == 0;
}

// The per-corner layout as a PLY, for MeshLab, whose OBJ reader of this
// version stops on an assertion: per face its three corners' coordinates.
bool WriteCornerPly(const Sphere& s, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    std::fprintf(file,
                 "ply\nformat binary_little_endian 1.0\nelement vertex %zu\nproperty float x\nproperty float y\n"
                 "property float z\nelement face %zu\nproperty list uchar int vertex_indices\n"
                 "property list uchar float texcoord\nend_header\n",
                 s.points.size(), s.faces.size());
    for (const Vec3& p : s.points)
        std::fwrite(p.data(), sizeof(float), 3, file);
    for (size_t f = 0; f < s.faces.size(); ++f) {
        const unsigned char three = 3, six = 6;
        const int32_t corners[3] = {int32_t(s.faces[f][0]), int32_t(s.faces[f][1]), int32_t(s.faces[f][2])};
        float uv[6];
        for (size_t k = 0; k < 3; ++k) {
            uv[2 * k] = s.cornerUV[s.corners[f][k]][0];
            uv[2 * k + 1] = 1.0f - s.cornerUV[s.corners[f][k]][1];
        }
        std::fwrite(&three, 1, 1, file);
        std::fwrite(corners, sizeof(int32_t), 3, file);
        std::fwrite(&six, 1, 1, file);
        std::fwrite(uv, sizeof(float), 6, file);
    }
    return std::fclose(file) == 0;
}

bool WriteObj(const Sphere& s, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    for (const Vec3& p : s.points)
        std::fprintf(file, "v %.7g %.7g %.7g\n", double(p[0]), double(p[1]), double(p[2]));
    for (const auto& uv : s.cornerUV)
        std::fprintf(file, "vt %.7g %.7g\n", double(uv[0]), double(1.0f - uv[1]));
    for (size_t f = 0; f < s.faces.size(); ++f)
        std::fprintf(file, "f %u/%u %u/%u %u/%u\n", s.faces[f][0] + 1, s.corners[f][0] + 1, s.faces[f][1] + 1,
                     s.corners[f][1] + 1, s.faces[f][2] + 1, s.corners[f][2] + 1);
    return std::fclose(file) == 0;
}

bool Read(const std::string& path, ModelData& data)
{
    std::string error;
    if (Mavix::IO::Formats::readMesh(std::wstring(path.begin(), path.end()), data, Mavix::IO::Formats::ReadOptions{},
                                     error))
        return true;
    std::printf("%s: not read: %s\n", path.c_str(), error.c_str());
    return false;
}

double Seconds(const std::chrono::steady_clock::time_point& since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// MeshLab's quadric edge collapse with its default settings, to a face count.
std::string FilterScript(size_t faces)
{
    return "<!DOCTYPE FilterScript>\n<FilterScript>\n"
           " <filter name=\"Simplification: Quadric Edge Collapse Decimation\">\n"
           "  <Param type=\"RichInt\" value=\""
           + std::to_string(faces)
           + "\" name=\"TargetFaceNum\"/>\n"
             "  <Param type=\"RichFloat\" value=\"0\" name=\"TargetPerc\"/>\n"
             "  <Param type=\"RichFloat\" value=\"0.3\" name=\"QualityThr\"/>\n"
             "  <Param type=\"RichBool\" value=\"false\" name=\"PreserveBoundary\"/>\n"
             "  <Param type=\"RichFloat\" value=\"1\" name=\"BoundaryWeight\"/>\n"
             "  <Param type=\"RichBool\" value=\"false\" name=\"PreserveNormal\"/>\n"
             "  <Param type=\"RichBool\" value=\"false\" name=\"PreserveTopology\"/>\n"
             "  <Param type=\"RichBool\" value=\"true\" name=\"OptimalPlacement\"/>\n"
             "  <Param type=\"RichBool\" value=\"false\" name=\"PlanarQuadric\"/>\n"
             "  <Param type=\"RichFloat\" value=\"0.001\" name=\"PlanarWeight\"/>\n"
             "  <Param type=\"RichBool\" value=\"false\" name=\"QualityWeight\"/>\n"
             "  <Param type=\"RichBool\" value=\"true\" name=\"AutoClean\"/>\n"
             "  <Param type=\"RichBool\" value=\"false\" name=\"Selected\"/>\n"
             " </filter>\n</FilterScript>\n";
}

bool HasMeshLab()
{
    return std::system("command -v meshlabserver >/dev/null 2>&1 && command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Runs meshlabserver on `in` with `script` (empty: load and save only) and
// returns its wall time, or a negative number when it failed.
double RunMeshLab(const std::string& folder, const std::string& in, const std::string& out, const std::string& script)
{
    std::string command = "xvfb-run -a meshlabserver -i '" + in + "' -o '" + out + "'";
    if (!script.empty()) {
        const std::string path = folder + "/quadric.mlx";
        FILE* file = std::fopen(path.c_str(), "w");
        if (!file)
            return -1;
        std::fputs(script.c_str(), file);
        std::fclose(file);
        command += " -s '" + path + "'";
    }
    command += " >'" + folder + "/meshlab.log' 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    return status == 0 ? Seconds(start) : -1;
}

struct Figures {
    Hausdorff distance;
    double seconds = 0;
    size_t faces = 0;
};

bool ComparePeer()
{
    const Sphere sphere = MakeSphere();
    char folderTemplate[] = "/tmp/kvl-decimation-peer-XXXXXX";
    const char* made = mkdtemp(folderTemplate);
    if (!made) {
        std::printf("peer comparison: no temporary folder\n");
        return false;
    }
    const std::string folder = made;
    const bool meshlab = HasMeshLab();
    if (!meshlab)
        std::printf("meshlabserver or xvfb-run not found (apt-get install meshlab xvfb): MeshLab's figures are not "
                    "measured, ours are given alone\n");
    const size_t target = Mavix::Graphics::decimationTargetFaces(sphere.faces.size(), kReduction);
    std::printf("noisy sphere of %zu faces (radius 1, noise %.0f %%) to %zu faces; files in %s\n", sphere.faces.size(),
                double(g_peerNoise * 100), target, folder.c_str());
    bool all = true;
    for (const ELayout layout : {ELayout::Untextured, ELayout::PerCorner, ELayout::PerVertexWrapping}) {
        const std::string in = folder
                               + (layout == ELayout::Untextured  ? "/untextured.ply"
                                  : layout == ELayout::PerCorner ? "/per-corner.obj"
                                                                 : "/per-vertex.ply");
        const bool written = layout == ELayout::PerCorner ? WriteObj(sphere, in)
                                                          : WritePly(sphere, in, layout == ELayout::PerVertexWrapping);
        ModelData original;
        if (!written || !Read(in, original)) {
            all = false;
            continue;
        }
        const TriangleGrid originalGrid(original.mesh);
        Figures ours;
        ours.seconds = 1e30;
        std::unique_ptr<ModelData> result;
        for (int run = 0; run < 3; ++run) {
            auto data = std::make_unique<ModelData>(original);
            const auto start = std::chrono::steady_clock::now();
            const bool ok = Mavix::Graphics::decimateMesh(*data, kReduction, Mavix::Graphics::DecimationOptions{}).ok;
            ours.seconds = std::min(ours.seconds, Seconds(start));
            if (!ok) {
                std::printf("%s: our decimation failed\n", NameOf(layout));
                return false;
            }
            result = std::move(data);
        }
        ours.faces = result->mesh.n_faces();
        ours.distance = Measure(original.mesh, originalGrid, result->mesh);
        std::printf("%-28s ours:    max %.5f mean %.6f, %zu faces, %.0f ms%s\n", NameOf(layout), ours.distance.max,
                    ours.distance.mean, ours.faces, ours.seconds * 1e3,
                    original.hasUVs == result->hasUVs ? "" : " (texture lost)");
        std::printf("%-28s largest from the result's side %.5f; ", "", ours.distance.fromResult);
        PrintWhere("ours", result->mesh, ours.distance.worst);
        if (!meshlab)
            continue;
        // The same layout in a PLY for MeshLab's reader.
        const std::string theirIn = layout == ELayout::PerCorner ? folder + "/per-corner.ply" : in;
        if (layout == ELayout::PerCorner && !WriteCornerPly(sphere, theirIn)) {
            all = false;
            continue;
        }
        const std::string out = folder + "/meshlab-" + std::to_string(int(layout)) + ".ply";
        // The filter's own time: the run less one that only loads and saves,
        // each the quicker of two, as ours is the quickest of three.
        double full = 1e30, io = 1e30;
        for (int run = 0; run < 2 && full >= 0 && io >= 0; ++run) {
            full = std::min(full, RunMeshLab(folder, theirIn, out, FilterScript(target)));
            io = std::min(io, RunMeshLab(folder, theirIn, folder + "/meshlab-io.ply", ""));
        }
        ModelData theirs;
        if (full < 0 || io < 0 || !Read(out, theirs)) {
            std::printf("%-28s MeshLab: failed, see %s/meshlab.log\n", NameOf(layout), folder.c_str());
            all = false;
            continue;
        }
        Figures peer;
        peer.seconds = std::max(1e-3, full - io);
        peer.faces = theirs.mesh.n_faces();
        peer.distance = Measure(original.mesh, originalGrid, theirs.mesh);
        const bool mean = ours.distance.mean <= peer.distance.mean;
        const bool max = ours.distance.max <= peer.distance.max;
        const double speed = peer.seconds / ours.seconds;
        const bool fast = speed >= kSpeedTarget;
        std::printf("%-28s MeshLab: max %.5f mean %.6f, %zu faces, %.0f ms (%.0f ms with its load and save)\n", "",
                    peer.distance.max, peer.distance.mean, peer.faces, peer.seconds * 1e3, full * 1e3);
        std::printf("%-28s largest from the result's side %.5f; ", "", peer.distance.fromResult);
        PrintWhere("MeshLab", theirs.mesh, peer.distance.worst);
        std::printf("%-28s mean no larger %s, max no larger %s, %.1f x faster (target %.0f x) %s\n", "",
                    mean ? "holds" : "MISSED", max ? "holds" : "MISSED", speed, kSpeedTarget,
                    fast ? "holds" : "MISSED");
        all = all && mean && max && fast;
    }
    // The meshes are large; a failed run keeps them, and MeshLab's log, to look at.
    if (all)
        std::printf("%s", std::system(("rm -rf '" + folder + "'").c_str()) == 0 ? "" : "the meshes' folder stays\n");
    return all;
}

} // namespace peer

} // namespace

int main(int argc, char** argv)
{
    // "peer": the comparison with MeshLab alone.
    if (argc > 1 && std::string(argv[1]) == "peer") {
        if (argc > 2)
            peer::g_peerNoise = std::clamp(float(std::atof(argv[2])), 0.0f, 0.2f);
        return peer::ComparePeer() ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    if (argc > 1)
        g_rings = std::clamp(std::atoi(argv[1]), 16, 4000);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return Summarise(reporter) ? 0 : 1;
}
