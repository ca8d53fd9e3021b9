// Smooth fill of a 1,000-edge hole cut from a sphere (1,000 segments by 64
// bands, about 110,000 triangles), through the hole-fill tool on a scene and
// through the fill alone; every time is the median of five runs, printed as a
// ratio to one least-area triangulation of the same hole (the triangulation
// the smooth fill starts from) and to the flat fan. Target: 1 s for the smooth
// fill through the tool.
//
// mvx_ygs_holefill_bench [hole edges, 1000]; run it from a Release build.

#include "../../../tests/platform/ygs/holes/OpenSphere.h"
#include "tools/holes/HoleFillTool.h"
#include "tools/holes/HoleFilling.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/UndoManager.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

using namespace Mavix::Graphics;

constexpr int kRuns = 5;

double MedianSeconds(const std::function<void(int)>& run)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run(i);
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
}

// A fill alone on fresh copies, the copying left out of the time.
double FillSeconds(const Mavix::IO::ModelData& data, bool (*fill)(HoleTest::Mesh&, const std::vector<VertexHandle>&))
{
    std::vector<HoleTest::Mesh> copies(kRuns, data.mesh);
    bool filled = true;
    const double seconds = MedianSeconds([&](int i) {
        const std::vector<std::vector<VertexHandle>> loops = OpeningLoops(copies[size_t(i)]);
        filled = filled && loops.size() == 1 && fill(copies[size_t(i)], loops.front());
    });
    return filled ? seconds : -1.0;
}

} // namespace

int main(int argc, char** argv)
{
    const int edges = argc > 1 ? std::max(3, std::atoi(argv[1])) : 1000;
    const std::shared_ptr<Mavix::IO::ModelData> data = HoleTest::OpenSphere(edges, 64, 56);
    std::printf("sphere of %zu faces with a hole of %d edges\n", size_t(data->mesh.n_faces()), edges);

    const double minimal = FillSeconds(*data, FillHoleMinimal);
    const double fan = FillSeconds(*data, FillHoleFan);
    const double smooth = FillSeconds(*data, FillHoleSmooth);

    Hwx::Objects::AutoPtr<QvmScene> scene(new QvmScene());
    Hwx::Objects::AutoPtr<QvmModel> model = QvmModel::create(data);
    scene->addSceneItem(model.get(), eSceneItemModel);
    const std::vector<uint32_t> faces = HoleTest::FacesAlongOpening(data->mesh, edges);
    bool succeeded = true;
    const double tool = MedianSeconds([&](int) {
        HoleFillTool fill(scene.get(), nullptr);
        fill.setFillMode(eFillSmooth);
        Hwx::Objects::AutoPtr<QvmSelectionSet> set(new QvmSelectionSet({{model.get(), faces}}));
        succeeded = succeeded && fill.Execute(set.get()) == eOpSuccess;
        scene->undoManager()->undo();
    });
    if (minimal < 0 || fan < 0 || smooth < 0 || !succeeded) {
        std::printf("a fill failed\n");
        return 1;
    }
    std::printf("least-area triangulation (baseline)  %.3f s\n", minimal);
    std::printf("flat fan                             %.3f s  %.2f x baseline\n", fan, fan / minimal);
    std::printf("smooth fill alone                    %.3f s  %.2f x baseline\n", smooth, smooth / minimal);
    std::printf("smooth fill through the tool         %.3f s  %.2f x baseline  target 1 s: %s\n", tool, tool / minimal,
                tool <= 1.0 ? "holds" : "MISSED");
    return 0;
}
