// Defect analysis of a closed box of about 2 million triangles, once as it is
// and once with vertices pulled through the opposite side so that faces
// cross; each with the crossing search and without it. Every time is the
// median of five runs and printed as a ratio to one pass that welds the mesh
// and builds its sorted edge map, which every analysis starts with. Targets:
// 1.2 s for a full analysis, 0.3 s for one without the crossing search.
// The tunnel search, which the analysis command leaves out, is timed apart.
//
// mvx_ygs_defect_bench [steps per box side, 408]; run it from a Release build.

#include "../../../tests/platform/ygs/defect/DefectFixture.h"
#include "tools/defect/MeshDefects.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <set>
#include <vector>

namespace {

using namespace Mavix::Graphics;

// CPU time of every thread of the process: steadier than the wall clock on a shared machine.
double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The median wall time of five runs; the median CPU time of all threads in *cpu.
double MedianSeconds(const std::function<void()>& run, double* cpu = nullptr)
{
    std::vector<double> times, cpus;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuSeconds();
        run();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        cpus.push_back(ProcessCpuSeconds() - cpuStart);
    }
    std::sort(times.begin(), times.end());
    std::sort(cpus.begin(), cpus.end());
    if (cpu != nullptr)
        *cpu = cpus[2];
    return times[2];
}

std::shared_ptr<Mavix::IO::ModelData> MakeBox(int steps, int pulled)
{
    DefectTest::Soup soup;
    const float side = float(steps);
    DefectTest::AddBox(soup, {0, 0, 0}, {side, side, side}, {steps, steps, steps});
    // Top vertices on a coarse lattice, pulled below the bottom.
    for (int k = 0; k < pulled; ++k) {
        const int i = 2 + (k * 7) % (steps - 4), j = 2 + (k * 13) % (steps - 4);
        const int index = soup.point({float(i), float(j), side});
        soup.points[size_t(index)] = {float(i), float(j), -1.0f};
    }
    return DefectTest::Build(soup);
}

void Measure(const char* name, const Mavix::IO::QvmTriMesh& mesh, double edgeMap)
{
    DefectDetectionSettings full;
    full.skipMask = 0x54;
    DefectDetectionSettings noCrossings = full;
    noCrossings.skipMask |= Mavix::Objects::eDefectSelfIntersection;
    size_t found = 0;
    double withCpu = 0, withoutCpu = 0;
    const double withSearch = MedianSeconds([&] { found = AnalyzeMesh(mesh, full).defects.size(); }, &withCpu);
    const double withoutSearch = MedianSeconds([&] { AnalyzeMesh(mesh, noCrossings); }, &withoutCpu);
    std::printf("%s: %zu defects\n", name, found);
    std::printf("  full analysis             %.3f s  %.2f x edge map  cpu %.2f s  target 1.2 s: %s\n", withSearch,
                withSearch / edgeMap, withCpu, withSearch <= 1.2 ? "holds" : "MISSED");
    std::printf("  without crossing search   %.3f s  %.2f x edge map  cpu %.2f s  target 0.3 s: %s\n", withoutSearch,
                withoutSearch / edgeMap, withoutCpu, withoutSearch <= 0.3 ? "holds" : "MISSED");
}

// The tunnel search: on the closed box (genus 0: one pass over the surface)
// and on a plate of unit cubes, `side` a side, pierced four times.
void MeasureTunnels(const Mavix::IO::QvmTriMesh& box, int side, double edgeMap)
{
    DefectDetectionSettings tunnels;
    tunnels.skipMask = Mavix::Objects::eDefectAllTypes & ~Mavix::Objects::eDefectTunnel;
    const double boxTime = MedianSeconds([&] { AnalyzeMesh(box, tunnels); });
    std::set<std::array<int, 3>> cubes;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            cubes.insert({x, y, 0});
    for (int k = 1; k <= 4; ++k)
        cubes.erase({k * side / 5, side / 2, 0});
    DefectTest::Soup soup;
    DefectTest::AddCubes(soup, {0, 0, 0}, cubes);
    const auto plate = DefectTest::Build(soup);
    uint32_t found = 0;
    const double plateTime = MedianSeconds([&] { found = AnalyzeMesh(plate->mesh, tunnels).tunnels; });
    std::printf("tunnels only, closed box    %.3f s  %.2f x edge map\n", boxTime, boxTime / edgeMap);
    std::printf("tunnels only, plate of %zu faces with %u tunnels  %.3f s\n", size_t(plate->mesh.n_faces()), found,
                plateTime);
}

} // namespace

int main(int argc, char** argv)
{
    const int steps = argc > 1 ? std::max(8, std::atoi(argv[1])) : 408;
    const auto clean = MakeBox(steps, 0);
    const auto crossing = MakeBox(steps, 64);
    std::printf("box of %zu faces, %zu vertices\n", size_t(clean->mesh.n_faces()), size_t(clean->mesh.n_vertices()));
    double edgeMapCpu = 0;
    const double edgeMap = MedianSeconds([&] { BuildEdgeMap(clean->mesh); }, &edgeMapCpu);
    std::printf("edge map pass               %.3f s  cpu %.2f s\n", edgeMap, edgeMapCpu);
    Measure("closed box", clean->mesh, edgeMap);
    Measure("box with crossing faces", crossing->mesh, edgeMap);
    MeasureTunnels(clean->mesh, std::max(10, steps / 2), edgeMap);
    return 0;
}
