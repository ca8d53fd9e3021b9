// The shape tools on large meshes, on a bumpy sphere of about 2 million
// triangles:
//  - a closed cut through its middle (target: 500 ms), set against one copy
//    of the mesh, the least any edit that gives a new mesh must do, and the
//    outline its preview shows (what would go and the line of the cut);
//  - a sculpt dab of a stroke (target: 16 ms with the redraw of the changed
//    vertices: the model's copy written around the dab and the GPU buffers
//    rewritten there), set against the GPU store's full upload of the mesh.
// Each figure is the median of a few rounds.
//
// mvx_ygs_shape_bench [rounds, 5]; run it from a Release build, under xvfb-run.

#include "GraphicsBenchSupport.h"
#include "OffscreenFrameSupport.h"
#include "model/InteractiveEdit.h"
#include "model/ModelHolder.h"
#include "pick/RayScene.h"
#include "render/GpuStore.h"
#include "tools/sculpt/SculptPreview.h"
#include "tools/sculpt/SculptStroke.h"
#include "tools/slice/MeshSlice.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/IO/FaceArrays.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using Mavix::IO::ModelData;

constexpr double kSliceTargetMs = 500.0;
constexpr double kDabTargetMs = 16.0;

double Milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char* Holds(bool holds)
{
    return holds ? "holds" : "MISSED";
}

bool BenchSlice(int rounds)
{
    std::shared_ptr<ModelData> sphere = GraphicsBench::MakeBumpySphere(1.0f, 1000, 1001);
    std::vector<double> cuts, copies;
    size_t faces = 0, capFaces = 0;
    for (int round = 0; round < rounds; ++round) {
        Mavix::Graphics::MeshSliceResult result;
        cuts.push_back(Milliseconds([&] {
            result = Mavix::Graphics::SliceMesh(*sphere, {0.01, 0.02, 0.03}, {0.2, 0.3, 1.0}, true);
        }));
        if (!result.edited) {
            std::printf("slice: failed: %s\n", result.error.c_str());
            return false;
        }
        faces = result.edited->mesh.n_faces();
        capFaces = result.capFaces;
        copies.push_back(Milliseconds([&] {
            ModelData copy;
            copy.mesh = sphere->mesh;
        }));
    }
    const double cutMs = Median(cuts), copyMs = Median(copies);
    std::printf("closed slice of %zu faces to %zu (%zu closing): %.1f ms (target %.0f ms) %s; one copy of the mesh: "
                "%.1f ms, %.2f x of it\n",
                sphere->mesh.n_faces(), faces, capFaces, cutMs, kSliceTargetMs, Holds(cutMs <= kSliceTargetMs), copyMs,
                cutMs / copyMs);
    // The preview the panel rebuilds on every move of the plane: what would go and the line of the cut.
    std::vector<double> outlines;
    size_t removed = 0, segments = 0;
    for (int round = 0; round < rounds; ++round) {
        Mavix::Graphics::SliceOutline outline;
        outlines.push_back(Milliseconds([&] {
            outline = Mavix::Graphics::SliceOutlineOf(*sphere, {0.01, 0.02, 0.03}, {0.2, 0.3, 1.0});
        }));
        removed = outline.removed.size() / 3;
        segments = outline.cut.size() / 2;
    }
    std::printf("slice preview of %zu faces: %zu triangles go, %zu segments of cut: %.1f ms\n", sphere->mesh.n_faces(),
                removed, segments, Median(outlines));
    return cutMs <= kSliceTargetMs;
}

// A stroke's dabs as the view shows them: each dab, the model's copy written
// around it and the GPU store bringing the mesh's buffers to the new version
// (to the end of the device's work), against the store's full upload of the
// same mesh in the same run.
bool BenchSculpt(int rounds, QOpenGLFunctions_3_3_Core& gl)
{
    using namespace Mavix::Graphics;
    std::shared_ptr<ModelData> sphere = GraphicsBench::MakeBumpySphere(1.0f, 1000, 1001);
    Hwx::Objects::AutoPtr<QvmModel> model = QvmModel::create(sphere);
    const std::shared_ptr<ModelHolder> holder = model->holder();
    GpuStore& store = GpuStore::instance();
    auto current = [&] { return store.meshFor(holder, gl) != nullptr; };
    if (!current()) {
        std::printf("sculpt: the mesh could not be uploaded\n");
        return false;
    }
    SculptStroke stroke(*sphere);
    SculptPreview preview;
    BrushDab dab;
    dab.centre = {1.0f, 0.0f, 0.0f};
    dab.normal = {1.0f, 0.0f, 0.0f};
    dab.radius = 0.05f;
    dab.strength = 0.3f;
    // The first dab builds the stroke's grid and the model's copy, once a stroke: timed apart.
    const double firstMs = GraphicsBench::TimedMs(gl, [&] {
        preview.show(*model, stroke, stroke.apply(dab), sphere.get());
        (void)current();
    });
    std::vector<double> dabs, fulls;
    size_t moved = 0, runs = 0;
    const uint64_t refreshesBefore = store.vertexRefreshes();
    for (int round = 0; round < rounds * 10; ++round) {
        dab.centre = {std::cos(0.002f * float(round + 1)), std::sin(0.002f * float(round + 1)), 0.0f};
        dab.normal = dab.centre;
        dabs.push_back(GraphicsBench::TimedMs(gl, [&] {
            const std::vector<uint32_t> touched = stroke.apply(dab);
            moved = touched.size();
            preview.show(*model, stroke, touched, sphere.get());
            (void)current();
        }));
        runs = store.lastRefreshedRuns().size();
    }
    const uint64_t refreshes = store.vertexRefreshes() - refreshesBefore;
    // A stroke's sample as the brush makes it: the pick under the pointer,
    // the dab and its redraw, while the stroke defers the ray scene of each
    // new version; and, apart, the pick after a version change without it.
    std::vector<double> samples;
    const auto pickOnce = [&] {
        const std::shared_ptr<const RayScene> rays = AcquireRayScene(*holder);
        RayHit hit;
        return rays && rays->intersect({2.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 0.0f, 10.0f, RayFilter(), hit);
    };
    (void)pickOnce();
    {
        InteractiveEdit interactive(holder);
        for (int round = 0; round < rounds * 10; ++round) {
            dab.centre = {std::cos(0.002f * float(round + 1)), 0.0f, std::sin(0.002f * float(round + 1))};
            dab.normal = dab.centre;
            samples.push_back(GraphicsBench::TimedMs(gl, [&] {
                (void)pickOnce();
                preview.show(*model, stroke, stroke.apply(dab), sphere.get());
                (void)current();
            }));
        }
    }
    const double rebuildMs = GraphicsBench::TimedMs(gl, [&] { (void)pickOnce(); });
    for (int round = 0; round < rounds; ++round) {
        // The same data announced without a note of moved vertices: uploaded whole.
        model->replaceData(holder->data);
        fulls.push_back(GraphicsBench::TimedMs(gl, [&] { (void)current(); }));
    }
    const double dabMs = GraphicsBench::Median(dabs), fullMs = GraphicsBench::Median(fulls);
    const double sampleMs = GraphicsBench::Median(samples);
    const bool holds = dabMs <= kDabTargetMs && sampleMs <= kDabTargetMs && refreshes == dabs.size();
    std::printf(
        "sculpt dab on %zu faces with its redraw: %zu vertices moved, %zu runs written, %.2f ms (target %.0f ms) "
        "%s; %llu of %zu dabs redrawn in place; full upload of the mesh: %.1f ms, %.3f x of it; the "
        "stroke's first dab with its grid and copy: %.1f ms\n",
        sphere->mesh.n_faces(), moved, runs, dabMs, kDabTargetMs, Holds(holds), (unsigned long long)refreshes,
        dabs.size(), fullMs, dabMs / fullMs, firstMs);
    std::printf("sculpt stroke sample (pick, dab, redraw) on %zu faces: %.2f ms (target %.0f ms) %s; the pick after "
                "a change without a stroke (picking structure rebuilt): %.1f ms\n",
                sphere->mesh.n_faces(), sampleMs, kDabTargetMs, Holds(sampleMs <= kDabTargetMs), rebuildMs);
    return holds;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool slice = BenchSlice(rounds);
    if (!Mavix::Graphics::GlContext::RenderingAvailable()) {
        std::fprintf(stderr, "sculpt: no OpenGL 3.3 core context here; run under xvfb-run\n");
        return 2;
    }
    GraphicsBench::OffscreenFrame offscreen;
    if (!offscreen.open(64, 64))
        return 2;
    const bool sculpt = BenchSculpt(rounds, *offscreen.gl());
    return slice && sculpt ? 0 : 1;
}
