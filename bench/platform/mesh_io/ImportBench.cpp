// Import of binary PLY, binary STL (welded) and OBJ against the package load
// of the same mesh, and the peak memory of each against the loaded mesh, for
// closed noisy bumpy spheres of 2 and 8 million triangles with per-vertex
// texture coordinates. Ends with one summary line per size and target that
// states whether it holds.
#include "NoisySphere.h"
#include "PeakMemory.h"

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

using namespace Mavix::IO;

namespace {

using MeshBench::MakeNoisyBumpySphere;

// Times loading one mesh in four file forms and judges each against fixed limits. Register sets up
// one benchmark per form, each run at both sizes, and BM_Import gets its input files from Get,
// which builds them on first use for a size. The measurements go into the map behind Results under
// keys made by Key, and PrintSummary reads them back, so it has to run after the benchmarks. The
// enumerators double as indices into the name, suffix, path and limit arrays, so their order must
// match in all of them.
enum EImport { ePackage, ePly, eStl, eObj };
constexpr const char* kImportNames[] = {"package", "ply", "stl", "obj"};
constexpr const char* kSuffixes[] = {".qvm", ".ply", ".stl", ".obj"};

struct Fixture {
    std::wstring paths[4];
    uint64_t vertices = 0;
};

QTemporaryDir& Folder()
{
    // Qt replaces the XXXXXX with a unique suffix, and the static object removes the folder and
    // the fixtures in it at normal process exit.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mvx-import-bench-XXXXXX"));
    return folder;
}

Fixture& Get(int64_t faces)
{
    static std::map<int64_t, Fixture> fixtures;
    // References into a std::map survive later insertions, so a fixture returned for one size
    // stays valid when the other is built.
    Fixture& fixture = fixtures[faces];
    // A nonzero vertex count marks the fixture as built.
    if (fixture.vertices > 0)
        return fixture;
    // The face count is taken as 2 * side * side: 2000000 / 2 = 1000000 gives side 1000 and a call
    // with (1001, 1000); 8000000 gives side 2000.
    const int side = int(std::lround(std::sqrt(double(faces) / 2)));
    std::unique_ptr<ModelData> model = MakeNoisyBumpySphere(side + 1, side);
    fixture.vertices = model->mesh.n_vertices();
    const QString base = Folder().filePath(QString::number(faces));
    for (int i = 0; i < 4; ++i) {
        fixture.paths[i] = (base + QString::fromLatin1(kSuffixes[i])).toStdWString();
        std::string error;
        if (!Formats::writeMesh(*model, fixture.paths[i], Formats::WriteOptions(), error))
            std::fprintf(stderr, "writing the %s fixture failed: %s\n", kImportNames[i], error.c_str());
    }
    ::sync();
    return fixture;
}

// Mean seconds per iteration, peak growth and mesh sizes, by name and size.
std::map<std::string, double>& Results()
{
    // Reading a missing key through operator[] yields 0, which PrintSummary takes as not measured.
    static std::map<std::string, double> results;
    return results;
}

std::string Key(const std::string& what, int64_t faces)
{
    return what + "/" + std::to_string(faces);
}

using MeshBench::MeshBytes;
using MeshBench::ResetPeak;
using MeshBench::StatusKiB;

bool Import(EImport kind, const Fixture& fixture, ModelData& out)
{
    if (kind == ePackage)
        return GetMeshIOService()->readPackage(fixture.paths[kind], out, {}) == eMeshLoaded;
    std::string error;
    const bool ok = Formats::readMesh(fixture.paths[kind], out, Formats::ReadOptions(), error);
    if (!ok)
        std::fprintf(stderr, "%s\n", error.c_str());
    return ok;
}

// The first iteration also measures the peak memory of the import above what
// the process held before it.
void BM_Import(benchmark::State& state, EImport kind)
{
    const int64_t faces = state.range(0);
    // Fetched ahead of the loop, so building and writing the files never counts as import time.
    const Fixture& fixture = Get(faces);
    const std::string name = kImportNames[kind];
    double total = 0;
    bool first = true;
    for (auto _ : state) {
        auto model = std::make_unique<ModelData>();
        uint64_t before = 0;
        if (first) {
            // Free heap pages go back to the system before the baseline is read; otherwise the
            // import could fill memory already counted in VmRSS and its growth would look too
            // small.
            malloc_trim(0);
            ResetPeak();
            before = StatusKiB("VmRSS");
        }
        const auto start = std::chrono::steady_clock::now();
        const bool ok = Import(kind, fixture, *model);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Register selects manual time, so this value is what the benchmark reports for the
        // iteration.
        state.SetIterationTime(seconds);
        total += seconds;
        if (!ok) {
            state.SkipWithError("import failed");
            break;
        }
        if (first) {
            // Read while the model is still alive. The readings are in KiB and stored in bytes, so
            // a growth of 1000 KiB becomes 1024000.
            Results()[Key(name + "Peak", faces)] = double(StatusKiB("VmHWM") - before) * 1024.0;
            Results()[Key(name + "MeshBytes", faces)] = double(MeshBytes(model->mesh));
            Results()[Key(name + "Vertices", faces)] = double(model->mesh.n_vertices());
            first = false;
        }
        state.PauseTiming();
        // The mesh is released and the heap trimmed here, so the next import doesn't run beside
        // the previous mesh.
        model.reset();
        malloc_trim(0);
        state.ResumeTiming();
    }
    Results()[Key(name, faces)] = total / double(std::max<int64_t>(state.iterations(), 1));
}

constexpr int64_t kTwoMillion = 2000000;
constexpr int64_t kEightMillion = 8000000;

void Register()
{
    for (int kind = ePackage; kind <= eObj; ++kind)
        benchmark::RegisterBenchmark((std::string("BM_Import/") + kImportNames[kind]).c_str(), BM_Import, EImport(kind))
            ->Arg(kTwoMillion)
            ->Arg(kEightMillion)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

const char* Verdict(bool holds)
{
    return holds ? "holds" : "MISSED";
}

void PrintSummary()
{
    auto& r = Results();
    // Indexed by EImport. The package's 0 is never used because the loop below starts at ePly.
    const double limits[] = {0, 1.3, 2.0, 3.0};
    for (int64_t faces : {kTwoMillion, kEightMillion}) {
        const double package = r[Key("package", faces)];
        // If a command-line filter leaves the package load out, there is no reference time and
        // this size gets no summary lines, memory included.
        if (package <= 0)
            continue;
        for (int kind = ePly; kind <= eObj; ++kind) {
            const double seconds = r[Key(kImportNames[kind], faces)];
            if (seconds <= 0)
                continue;
            // A 250 ms PLY import against a 200 ms package load gives 1.25, within the 1.3 limit.
            const double ratio = seconds / package;
            std::printf("SUMMARY %lld faces: %s import %.0f ms, %.2fx the package load of %.0f ms (target <= %.1f: "
                        "%s)\n",
                        static_cast<long long>(faces), kImportNames[kind], seconds * 1e3, ratio, package * 1e3,
                        limits[kind], Verdict(ratio <= limits[kind]));
        }
        // Binary STL repeats the corner positions for each triangle, so equal counts show that
        // welding merged them back to as many vertices as the PLY has. The counts are small enough
        // for double to compare exactly.
        const double stlVertices = r[Key("stlVertices", faces)], plyVertices = r[Key("plyVertices", faces)];
        if (stlVertices > 0 && plyVertices > 0)
            std::printf("SUMMARY %lld faces: welded STL has %.0f vertices, the PLY %.0f (target equal: %s)\n",
                        static_cast<long long>(faces), stlVertices, plyVertices, Verdict(stlVertices == plyVertices));
        for (int kind = ePackage; kind <= eObj; ++kind) {
            const double mesh = r[Key(std::string(kImportNames[kind]) + "MeshBytes", faces)];
            if (mesh <= 0)
                continue;
            // Both values are in bytes: a peak growth of 120 MB for a 100 MB mesh gives 1.20 and
            // holds.
            const double ratio = r[Key(std::string(kImportNames[kind]) + "Peak", faces)] / mesh;
            std::printf("SUMMARY %lld faces: %s peak memory %.2fx the loaded mesh of %.0f MB (target <= 1.3: %s)\n",
                        static_cast<long long>(faces), kImportNames[kind], ratio, mesh / 1e6, Verdict(ratio <= 1.3));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Takes the library's own flags out of argv first, so that the check after it sees only the
    // leftovers.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Register();
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
