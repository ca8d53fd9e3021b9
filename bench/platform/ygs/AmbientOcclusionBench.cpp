// Ambient occlusion of a generated bumpy sphere of about 2 million triangles
// (64 rays a vertex through the model's ray scene, on the task scheduler),
// against bare Embree occlusion queries of the same rays (the same
// directions, origins and reach, rtcOccluded1 on a plain scene of the same
// triangles, on the same scheduler). Rays per second are printed for both,
// with whether the occlusion stays within 1.5 times the bare queries' time.
//
// mvx_ygs_occlusion_bench [google benchmark options]; run it from a Release build.

#include "GraphicsBenchSupport.h"
#include "pick/AmbientOcclusion.h"
#include "pick/Parallel.h"
#include "pick/RayScene.h"

#include <Mavix/IO/ModelData.h>
#include <embree3/rtcore.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace {

using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;
using Vec3 = Mavix::Objects::Vector3<float>;

constexpr int kRings = 1000;
constexpr int kSegments = 1000; // 2 x 1000 x 999 triangles
constexpr double kTargetRatio = 1.5;
// Strata along each of the two sample axes, so the bare side casts 8 x 8 = 64 rays a vertex.
// RayCount uses kOcclusionRaysPerVertex instead, so the bare rate is true only while that constant
// equals kStrata squared.
constexpr int kStrata = 8;

std::shared_ptr<ModelData> BumpySphere()
{
    static const std::shared_ptr<ModelData> made = GraphicsBench::MakeBumpySphere(1.0f, kRings, kSegments);
    return made;
}

std::shared_ptr<const Mavix::Graphics::RayScene> SphereRays()
{
    // Built on the first call and kept for both benchmarks, which make that call before their
    // timed loops. A null result is kept as well, so each benchmark tests for it.
    static const std::shared_ptr<const Mavix::Graphics::RayScene> made =
        Mavix::Graphics::RayScene::Build(*BumpySphere(), 1);
    return made;
}

// The occlusion's own per-vertex jitter, so that both sides cast the same rays.
float Jitter(uint32_t vertex, uint32_t salt)
{
    // The unsigned products wrap modulo 2^32, which the mixing relies on.
    uint32_t h = vertex * 0x9E3779B1u + salt * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1): the largest is 16777215 /
    // 16777216.
    return float(h >> 8) / float(1u << 24);
}

// A plain Embree scene of the sphere's triangles.
RTCScene BareScene(const ModelData& data)
{
    // The device is shared and stays open; the caller owns the returned scene and releases it.
    // Null means there was no device.
    RTCDevice device = Mavix::Graphics::SharedRayDevice();
    if (device == nullptr)
        return nullptr;
    const QvmTriMesh& mesh = data.mesh;
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    // Embree allocates both buffers and the geometry owns them, so they are filled in place and
    // not freed here.
    auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                                                 3 * sizeof(float), mesh.n_vertices()));
    auto* indices = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                                                   3 * sizeof(uint32_t), mesh.n_faces()));
    for (size_t i = 0; i < mesh.n_vertices(); ++i) {
        const auto& p = mesh.point(QvmTriMesh::VertexHandle{int(i)});
        vertices[3 * i] = p[0], vertices[3 * i + 1] = p[1], vertices[3 * i + 2] = p[2];
    }
    // Runs on across the faces: face n fills entries 3n to 3n + 2, which fits the buffer because
    // each face has exactly three corners.
    size_t k = 0;
    for (const auto f : mesh.faces())
        for (const auto corner : mesh.fv_range(f))
            indices[k++] = uint32_t(corner.idx());
    rtcCommitGeometry(geometry);
    RTCScene scene = rtcNewScene(device);
    rtcAttachGeometry(scene, geometry);
    // The scene holds its own reference after the attach, so this drops only the local one.
    rtcReleaseGeometry(geometry);
    // Builds the search structure, which has to be done before the first query and here stays out
    // of the measured time.
    rtcCommitScene(scene);
    return scene;
}

uint64_t RayCount()
{
    return uint64_t(SphereRays()->vertexCount()) * Mavix::Graphics::kOcclusionRaysPerVertex;
}

void BM_BareOcclusionQueries(benchmark::State& state)
{
    const std::shared_ptr<const Mavix::Graphics::RayScene> rays = SphereRays();
    RTCScene bare = BareScene(*BumpySphere());
    if (!rays || bare == nullptr) {
        state.SkipWithError("Embree built no scene");
        return;
    }
    const float diagonal = (rays->boundsMax() - rays->boundsMin()).length();
    // Both lengths scale with the bounding box: a diagonal of 3.5 gives an offset of 0.00035. The
    // offset lifts the origin off the surface, since with tnear at 0 a ray could otherwise hit the
    // triangles around its own vertex.
    const float reach = Mavix::Graphics::kOcclusionReach * diagonal, offset = 1e-4f * diagonal;
    for (auto _ : state) {
        std::atomic<uint64_t> open{0};
        Mavix::Graphics::ParallelFor(rays->vertexCount(), 256, [&](size_t begin, size_t end) {
            RTCIntersectContext context;
            rtcInitIntersectContext(&context);
            // Counted per range and added to the shared atomic once, so the threads don't contend
            // on every ray.
            uint64_t local = 0;
            for (size_t v = begin; v < end; ++v) {
                const Vec3 normal = rays->vertexNormal(uint32_t(v));
                const Vec3 tangent = normal.getPerpendicularVector();
                const Vec3 bitangent = normal.cross(tangent);
                const Vec3 origin = rays->vertex(uint32_t(v)) + normal * offset;
                // One pair of offsets serves all the rays of a vertex; the two salts keep the
                // offsets of the two axes apart.
                const float ju = Jitter(uint32_t(v), 1), jv = Jitter(uint32_t(v), 2);
                for (int i = 0; i < kStrata; ++i)
                    for (int j = 0; j < kStrata; ++j) {
                        // With i = 3 and ju = 0.5, u is 3.5 / 8 = 0.4375: the direction leans
                        // 0.661 sideways and 0.75 along the normal, and the squares add up to 1.
                        // Even steps in u give a cosine-weighted hemisphere.
                        const float u = (float(i) + ju) / kStrata, w = (float(j) + jv) / kStrata;
                        const float radius = std::sqrt(u), angle = 6.28318530718f * w;
                        const Vec3 d = tangent * (radius * std::cos(angle)) + bitangent * (radius * std::sin(angle))
                                       + normal * std::sqrt(std::max(0.0f, 1.0f - u));
                        RTCRay ray{};
                        ray.org_x = origin.x, ray.org_y = origin.y, ray.org_z = origin.z;
                        ray.dir_x = d.x, ray.dir_y = d.y, ray.dir_z = d.z;
                        // tfar counts in lengths of the direction, so reach is a true distance
                        // only for unit directions.
                        ray.tnear = 0.0f, ray.tfar = reach, ray.mask = 0xFFFFFFFFu;
                        rtcOccluded1(bare, &context, &ray);
                        // Embree sets tfar to minus infinity on a hit, so this counts the rays
                        // that got away.
                        local += ray.tfar < 0.0f ? 0 : 1;
                    }
            }
            open += local;
        });
        benchmark::DoNotOptimize(open.load());
    }
    rtcReleaseScene(bare);
    // Takes the rays of one iteration; the flag multiplies them by the iterations before dividing
    // by the time.
    state.counters["rays/s"] = benchmark::Counter(double(RayCount()), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_AmbientOcclusion(benchmark::State& state)
{
    const std::shared_ptr<const Mavix::Graphics::RayScene> rays = SphereRays();
    if (!rays) {
        state.SkipWithError("Embree built no scene");
        return;
    }
    for (auto _ : state) {
        const Mavix::Graphics::VertexOcclusion occlusion = Mavix::Graphics::ComputeAmbientOcclusion(*rays);
        // A result that skips vertices would otherwise pass for a fast one.
        if (occlusion.values.size() != rays->vertexCount()) {
            state.SkipWithError("the occlusion left vertices out");
            break;
        }
        benchmark::DoNotOptimize(occlusion.values.data());
    }
    state.counters["rays/s"] = benchmark::Counter(double(RayCount()), benchmark::Counter::kIsIterationInvariantRate);
}

// Wall time is used because the rays run on scheduler threads, which the main thread's CPU time
// would miss. main finds both results by these function names.
BENCHMARK(BM_BareOcclusionQueries)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AmbientOcclusion)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GraphicsBench::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto bare = reporter.seconds.find("BM_BareOcclusionQueries");
    const auto occlusion = reporter.seconds.find("BM_AmbientOcclusion");
    // A filter on the command line can leave either benchmark out. The negated comparison also
    // turns away a NaN, as well as a zero that would spoil the division.
    if (bare == reporter.seconds.end() || occlusion == reporter.seconds.end() || !(bare->second > 0.0)) {
        std::printf("ambient occlusion: not measured\n");
        return 1;
    }
    const double rays = double(RayCount());
    // Both sides are rated on the same number of rays, so the ratio of times is the inverse ratio
    // of rates: 300 ms against 200 ms gives 1.5, which still holds.
    const double ratio = occlusion->second / bare->second;
    std::printf("%.0f rays (%zu triangles, %zu vertices x %d)\n", rays, SphereRays()->faceCount(),
                SphereRays()->vertexCount(), Mavix::Graphics::kOcclusionRaysPerVertex);
    std::printf("bare Embree queries: %.3g rays/s; ambient occlusion: %.3g rays/s\n", rays / bare->second,
                rays / occlusion->second);
    std::printf("occlusion time %.3f x the bare queries (target <= %.2f): %s\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "holds" : "does not hold");
    // The exit status carries the verdict to a calling script; a missed target and a missing
    // measurement both return 1.
    return ratio <= kTargetRatio ? 0 : 1;
}
