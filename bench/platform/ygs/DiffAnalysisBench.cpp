// Difference analysis of about 2 million points against a bumpy sphere of
// about 2 million triangles: the signed distances as the difference-analysis
// tool computes them (its reference tree built and every point measured),
// against CGAL's AABB tree answering closest-point queries for the same
// points on the same task scheduler. Both times are printed, with the ratio
// to the bare queries alone and to the bare tree built and queried, and
// whether the analysis stays within 1.5 times the bare queries and 0.9 s.
//
// Then the automatic alignment of the sphere's own vertices, turned by 3
// degrees and shifted by a millimetre, back onto it: time and how far off the
// vertices end (no target; printed for the record).
//
// mvx_ygs_diff_bench [google benchmark options]; run it from a Release build.

#include "GraphicsBenchSupport.h"
#include "pick/Parallel.h"
#include "tools/diff/RigidAlignment.h"
#include "tools/diff/SignedDistance.h"

#include <Mavix/IO/ModelData.h>

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

// CPU time of every thread of the process: steadier than the wall clock on a shared machine.
double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

using Kernel = CGAL::Simple_cartesian<double>;
using Triangle = Kernel::Triangle_3;
using Point = Kernel::Point_3;
using Primitive = CGAL::AABB_triangle_primitive<Kernel, std::vector<Triangle>::const_iterator>;
using Tree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;

constexpr double kTargetRatio = 1.5;
constexpr double kTargetSeconds = 0.9;

struct Reference {
    std::vector<float> vertices;
    std::vector<uint32_t> triangles;
};

const Reference& Sphere()
{
    static const Reference made = [] {
        const auto data = GraphicsBench::MakeBumpySphere(100.0f, 1000, 1000); // 2 x 1000 x 999 triangles
        Reference r;
        const auto& mesh = data->mesh;
        for (const auto v : mesh.vertices()) {
            const auto& p = mesh.point(v);
            r.vertices.insert(r.vertices.end(), {p[0], p[1], p[2]});
        }
        for (const auto f : mesh.faces())
            for (const auto v : mesh.fv_range(f))
                r.triangles.push_back(uint32_t(v.idx()));
        return r;
    }();
    return made;
}

// The compared mesh's vertices: a finer sphere of its own bumps, a little larger.
const std::vector<float>& Points()
{
    static const std::vector<float> made = [] {
        const auto data = GraphicsBench::MakeBumpySphere(101.0f, 1415, 1415);
        std::vector<float> points;
        for (const auto v : data->mesh.vertices()) {
            const auto& p = data->mesh.point(v);
            points.insert(points.end(), {p[0], p[1], p[2]});
        }
        return points;
    }();
    return made;
}

void BM_BareCgalQueries(benchmark::State& state)
{
    const Reference& r = Sphere();
    std::vector<Triangle> triangles;
    triangles.reserve(r.triangles.size() / 3);
    const auto at = [&r](uint32_t i) { return Point(r.vertices[3 * i], r.vertices[3 * i + 1], r.vertices[3 * i + 2]); };
    for (size_t t = 0; t < r.triangles.size(); t += 3)
        triangles.emplace_back(at(r.triangles[t]), at(r.triangles[t + 1]), at(r.triangles[t + 2]));
    const std::vector<float>& points = Points();
    const size_t count = points.size() / 3;
    std::vector<double> out(count);
    double buildSeconds = 0.0, queryCpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto begun = std::chrono::steady_clock::now();
        Tree tree(triangles.begin(), triangles.end());
        tree.accelerate_distance_queries();
        buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        state.ResumeTiming();
        const double cpuBegun = ProcessCpuSeconds();
        Mavix::Graphics::ParallelFor(count, 2048, [&](size_t begin, size_t end) {
            for (size_t i = begin; i != end; ++i) {
                const Point p(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
                out[i] = std::sqrt(CGAL::to_double(CGAL::squared_distance(p, tree.closest_point(p))));
            }
        });
        queryCpu = ProcessCpuSeconds() - cpuBegun;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["build_s"] = buildSeconds;
    state.counters["query_cpu_s"] = queryCpu;
}

void BM_DifferenceAnalysis(benchmark::State& state)
{
    const Reference& r = Sphere();
    const std::vector<float>& points = Points();
    std::vector<double> out;
    double buildSeconds = 0.0, buildCpu = 0.0, queryCpu = 0.0;
    for (auto _ : state) {
        std::string why;
        // The tool hands its own arrays over; their copies are not part of the analysis.
        state.PauseTiming();
        std::vector<float> vertices;
        vertices.reserve(r.vertices.size() + 1); // as the tool leaves room for the search's one float more
        vertices = r.vertices;
        std::vector<uint32_t> triangles = r.triangles;
        state.ResumeTiming();
        const auto begun = std::chrono::steady_clock::now();
        const double cpuBegun = ProcessCpuSeconds();
        const auto surface = Mavix::Graphics::ReferenceSurface::Build(std::move(vertices), std::move(triangles), &why);
        buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        const double cpuBuilt = ProcessCpuSeconds();
        buildCpu = cpuBuilt - cpuBegun;
        if (!surface) {
            state.SkipWithError(why.c_str());
            return;
        }
        Mavix::Graphics::SignedDistances(*surface, points, out);
        queryCpu = ProcessCpuSeconds() - cpuBuilt;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["build_s"] = buildSeconds;
    state.counters["build_cpu_s"] = buildCpu;
    state.counters["query_cpu_s"] = queryCpu;
}

// The automatic alignment as the tool runs it: the model's tree, then the steps.
void PrintAlignment()
{
    const Reference& r = Sphere();
    const double c = std::cos(3.0 * M_PI / 180.0), s = std::sin(3.0 * M_PI / 180.0);
    Mavix::Graphics::RigidMotion moved;
    const double rotation[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    std::copy(rotation, rotation + 9, moved.rotation);
    moved.translation[0] = 1.0;
    moved.translation[2] = -0.5;
    std::vector<float> points(r.vertices.size());
    for (size_t i = 0; i < points.size(); i += 3) {
        const double p[3] = {r.vertices[i], r.vertices[i + 1], r.vertices[i + 2]};
        double q[3];
        moved.apply(p, q);
        points[i] = float(q[0]);
        points[i + 1] = float(q[1]);
        points[i + 2] = float(q[2]);
    }
    const auto begun = std::chrono::steady_clock::now();
    std::string why;
    const auto surface = Mavix::Graphics::ReferenceSurface::Build(r.vertices, r.triangles, &why);
    Mavix::Graphics::SurfaceAlignment result;
    const bool aligned = surface && Mavix::Graphics::AlignToSurface(*surface, points, result, {}, &why);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    if (!aligned) {
        std::printf("automatic alignment failed: %s\n", why.c_str());
        return;
    }
    double off = 0.0;
    for (size_t i = 0; i < points.size(); i += 3) {
        const double p[3] = {points[i], points[i + 1], points[i + 2]};
        double q[3];
        result.motion.apply(p, q);
        for (int k = 0; k < 3; ++k)
            off = std::max(off, std::abs(q[k] - r.vertices[i + size_t(k)]));
    }
    std::printf("automatic alignment of %zu points: %.3f s (tree and %d steps over %zu points), vertices off by %.2g"
                " at most\n",
                points.size() / 3, seconds, result.iterations, result.pairs, off);
}

BENCHMARK(BM_BareCgalQueries)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DifferenceAnalysis)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GraphicsBench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto bare = reporter.seconds.find("BM_BareCgalQueries");
    const auto analysis = reporter.seconds.find("BM_DifferenceAnalysis");
    if (bare == reporter.seconds.end() || analysis == reporter.seconds.end() || !(bare->second > 0.0)) {
        std::printf("difference analysis: not measured\n");
        return 1;
    }
    const double ratio = analysis->second / bare->second;
    const bool holds = ratio <= kTargetRatio && analysis->second <= kTargetSeconds;
    std::printf("%zu points against %zu triangles\n", Points().size() / 3, Sphere().triangles.size() / 3);
    std::printf("bare CGAL closest-point queries: %.3f s; difference analysis (tree and distances): %.3f s\n",
                bare->second, analysis->second);
    std::printf("analysis %.3f x the bare queries (target <= %.2f), %.3f s (target <= %.2f s): %s\n", ratio,
                kTargetRatio, analysis->second, kTargetSeconds, holds ? "holds" : "does not hold");
    PrintAlignment();
    return holds ? 0 : 1;
}
