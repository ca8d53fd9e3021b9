// Ray picking on a generated bumpy sphere of about 2 million triangles:
// building the Embree scene (target 0.5 s) and one pick through the scene
// (target 1 ms). Each is printed with its ratio to a baseline measured in the
// same run, one pass copying the mesh's vertex and index arrays, so figures
// from different machines compare.
//
// mvx_ygs_pick_bench [google benchmark options]; run it from a Release build.

#include "GraphicsBenchSupport.h"
#include "model/ModelHolder.h"
#include "pick/RayScene.h"
#include "pick/ScenePicking.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/ModelData.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;
using Vec3 = Mavix::Objects::Vector3<float>;

constexpr int kRings = 1000;
constexpr int kSegments = 1000; // 2 x 1000 x 999 triangles
constexpr double kBuildTargetSeconds = 0.5;
constexpr double kPickTargetSeconds = 1e-3;

// The unit sphere of every pick measurement, made once.
std::shared_ptr<ModelData> BumpySphere()
{
    static const std::shared_ptr<ModelData> made = GraphicsBench::MakeBumpySphere(1.0f, kRings, kSegments);
    return made;
}

// The baseline: the vertex and index arrays copied out once.
void BM_CopyArrays(benchmark::State& state)
{
    const std::shared_ptr<ModelData> data = BumpySphere();
    const QvmTriMesh& mesh = data->mesh;
    for (auto _ : state) {
        std::vector<float> vertices(mesh.n_vertices() * 3);
        std::vector<uint32_t> indices(mesh.n_faces() * 3);
        for (size_t i = 0; i < mesh.n_vertices(); ++i) {
            const auto& p = mesh.point(QvmTriMesh::VertexHandle{int(i)});
            vertices[3 * i] = p[0], vertices[3 * i + 1] = p[1], vertices[3 * i + 2] = p[2];
        }
        size_t k = 0;
        for (const auto f : mesh.faces())
            for (const auto corner : mesh.fv_range(f))
                indices[k++] = uint32_t(corner.idx());
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["triangles"] = double(mesh.n_faces());
}

void BM_BuildRayScene(benchmark::State& state)
{
    const std::shared_ptr<ModelData> data = BumpySphere();
    uint64_t version = 1;
    for (auto _ : state) {
        auto scene = Mavix::Graphics::RayScene::Build(*data, version++);
        if (!scene) {
            state.SkipWithError("Embree built no scene");
            break;
        }
        benchmark::DoNotOptimize(scene.get());
    }
}

// One pick through the scene, the ray scene already built: rays from a ring
// around the sphere towards points near its centre.
void BM_PickOnce(benchmark::State& state)
{
    auto model = Mavix::Graphics::QvmModel::create(BumpySphere());
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene(new Mavix::Graphics::QvmScene);
    scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel);
    Mavix::Graphics::AcquireRayScene(*model->holder());
    int i = 0, hits = 0;
    for (auto _ : state) {
        const float angle = 0.618034f * float(i), tilt = 0.3f * std::sin(1.7f * float(i));
        ++i;
        Mavix::Objects::Ray3<float> ray;
        ray.origin = Vec3(5 * std::cos(angle), 5 * std::sin(angle), 5 * tilt);
        ray.direction = (Vec3(0.1f * std::sin(float(i)), 0, 0) - ray.origin).normalized();
        Mavix::Graphics::SurfaceHit hit;
        hits += Mavix::Graphics::PickModelSurface(scene.get(), ray, true, hit) ? 1 : 0;
        benchmark::DoNotOptimize(hit.distance);
    }
    if (hits != i)
        state.SkipWithError("a ray towards the centre missed the sphere");
}

BENCHMARK(BM_CopyArrays)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BuildRayScene)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PickOnce)->Iterations(2000)->Unit(benchmark::kMicrosecond)->UseRealTime();

using GraphicsBench::RecordingReporter;

bool Summarise(const RecordingReporter& reporter, const char* name, const char* what, double target)
{
    const auto baseline = reporter.seconds.find("BM_CopyArrays");
    const auto measured = reporter.seconds.find(name);
    if (baseline == reporter.seconds.end() || measured == reporter.seconds.end()) {
        std::printf("%s: not measured\n", what);
        return false;
    }
    const bool holds = measured->second <= target;
    std::printf("%s: %.4g ms, %.3g x the array copy (%.1f ms); target %.4g ms %s\n", what, measured->second * 1e3,
                measured->second / baseline->second, baseline->second * 1e3, target * 1e3, holds ? "holds" : "MISSED");
    return holds;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bool build = Summarise(reporter, "BM_BuildRayScene", "ray scene build", kBuildTargetSeconds);
    const bool pick = Summarise(reporter, "BM_PickOnce", "one pick", kPickTargetSeconds);
    return build && pick ? 0 : 1;
}
