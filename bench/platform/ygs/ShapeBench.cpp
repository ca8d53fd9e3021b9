// The shape tools on large meshes, on a bumpy sphere of about 2 million
// triangles:
//  - a closed cut through its middle (target: 500 ms), set against one copy
//    of the mesh, the least any edit that gives a new mesh must do;
//  - a sculpt dab of a stroke (target: 16 ms with the gathering of the
//    changed vertices' positions for the view), set against gathering all
//    positions, what a view refreshing the whole buffer would copy.
// Each figure is the median of a few rounds.
//
// mvx_ygs_shape_bench [rounds, 5]; run it from a Release build.

#include "GraphicsBenchSupport.h"
#include "tools/sculpt/SculptStroke.h"
#include "tools/slice/MeshSlice.h"

#include <Mavix/IO/FaceArrays.h>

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
    return cutMs <= kSliceTargetMs;
}

// The positions a view would upload: only the changed ones, in runs of
// consecutive vertices.
size_t GatherRanges(const Mavix::IO::QvmTriMesh& mesh, const std::vector<uint32_t>& vertices,
                    std::vector<OpenMesh::Vec3f>& out)
{
    out.clear();
    size_t ranges = 0;
    for (size_t i = 0; i < vertices.size(); ++i) {
        ranges += i == 0 || vertices[i] != vertices[i - 1] + 1 ? 1 : 0;
        out.push_back(mesh.point(Mavix::IO::QvmTriMesh::VertexHandle(int(vertices[i]))));
    }
    return ranges;
}

bool BenchSculpt(int rounds)
{
    std::shared_ptr<ModelData> sphere = GraphicsBench::MakeBumpySphere(1.0f, 1000, 1001);
    Mavix::Graphics::SculptStroke stroke(*sphere);
    std::vector<double> dabs, fulls;
    std::vector<OpenMesh::Vec3f> upload;
    size_t moved = 0, ranges = 0;
    // The first dab builds the stroke's grid, once a stroke: timed apart.
    Mavix::Graphics::BrushDab dab;
    dab.centre = {1.0f, 0.0f, 0.0f};
    dab.normal = {1.0f, 0.0f, 0.0f};
    dab.radius = 0.05f;
    dab.strength = 0.3f;
    const double firstMs = Milliseconds([&] { (void)stroke.apply(dab); });
    for (int round = 0; round < rounds * 10; ++round) {
        dab.centre = {std::cos(0.002f * float(round)), std::sin(0.002f * float(round)), 0.0f};
        dab.normal = dab.centre;
        dabs.push_back(Milliseconds([&] {
            const std::vector<uint32_t> touched = stroke.apply(dab);
            moved = touched.size();
            ranges = GatherRanges(stroke.current().mesh, touched, upload);
        }));
        fulls.push_back(Milliseconds([&] {
            upload.assign(stroke.current().mesh.points(),
                          stroke.current().mesh.points() + stroke.current().mesh.n_vertices());
        }));
    }
    const double dabMs = Median(dabs), fullMs = Median(fulls);
    std::printf("sculpt dab on %zu faces: %zu vertices in %zu ranges, %.2f ms with their gathering (target %.0f ms) "
                "%s; gathering every position: %.2f ms, %.3f x of it; the stroke's first dab with its grid: %.1f ms\n",
                sphere->mesh.n_faces(), moved, ranges, dabMs, kDabTargetMs, Holds(dabMs <= kDabTargetMs), fullMs,
                dabMs / fullMs, firstMs);
    return dabMs <= kDabTargetMs;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool slice = BenchSlice(rounds);
    const bool sculpt = BenchSculpt(rounds);
    return slice && sculpt ? 0 : 1;
}
