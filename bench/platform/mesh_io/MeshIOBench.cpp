// Package load and write against OpenMesh's binary PLY and a plain write of
// the same bytes, and the peak memory of a load, for grids of 2 and 8 million
// triangles with per-corner texture coordinates. Ends with one summary line
// per size that states whether each target holds. A last measurement loads the
// 8 million triangle grid without texture coordinates and compares the memory
// its mesh takes with the same mesh in the traits that gave every mesh every
// attribute.
#include "PeakMemory.h"

#include <Mavix/IO/MeshIOService.h>

#include <OpenMesh/Core/IO/MeshIO.hh>
#include <OpenMesh/Core/Mesh/TriMesh_ArrayKernelT.hh>
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Mavix::IO;

namespace {

using PlyMesh = OpenMesh::TriMesh_ArrayKernelT<>;

struct Fixture {
    std::unique_ptr<ModelData> model;
    QString packagePath;
    QString plyPath;
    QString plainPath;
    uint64_t packageBytes = 0;
};

QTemporaryDir& Folder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/mvx-mesh-io-bench-XXXXXX"));
    return folder;
}

// A grid of cells x (faces / 2 / cells) squares; every face has its own texture coordinates unless !withUVs.
std::unique_ptr<ModelData> MakeGrid(int64_t faces, bool withUVs = true)
{
    auto model = std::make_unique<ModelData>();
    model->hasUVs = withUVs;
    MatchAttributeStorage(*model);
    QvmTriMesh& mesh = model->mesh;
    const int cellsX = 1000;
    const int cellsY = int(faces / 2 / cellsX);
    mesh.reserve(size_t((cellsX + 1) * (cellsY + 1)), size_t(3 * faces / 2 + cellsX + cellsY), size_t(faces));
    for (int y = 0; y <= cellsY; ++y)
        for (int x = 0; x <= cellsX; ++x)
            mesh.add_vertex(QvmTriMesh::Point(float(x), float(y), float((x * 7 + y * 3) % 11) * 0.01f));
    const int row = cellsX + 1;
    for (int y = 0; y < cellsY; ++y) {
        for (int x = 0; x < cellsX; ++x) {
            const auto a = mesh.vertex_handle(uint(y * row + x)), b = mesh.vertex_handle(uint(y * row + x + 1));
            const auto c = mesh.vertex_handle(uint((y + 1) * row + x + 1)),
                       d = mesh.vertex_handle(uint((y + 1) * row + x));
            for (const auto fh : {mesh.add_face(a, b, c), mesh.add_face(a, c, d)}) {
                if (!withUVs)
                    continue;
                float k = 0;
                for (const auto h : mesh.fh_range(fh)) {
                    mesh.set_texcoord2D(h, QvmTriMesh::TexCoord2D(float(x) / cellsX + k, float(y) / float(cellsY)));
                    k += 0.001f;
                }
            }
        }
    }
    return model;
}

void WritePly(const ModelData& model, const QString& path)
{
    PlyMesh ply;
    ply.request_vertex_texcoords2D();
    for (const auto vh : model.mesh.vertices()) {
        const auto wh = ply.add_vertex(PlyMesh::Point(model.mesh.point(vh).data()));
        ply.set_texcoord2D(wh, model.mesh.texcoord2D(model.mesh.halfedge_handle(vh)));
    }
    for (const auto fh : model.mesh.faces()) {
        std::vector<PlyMesh::VertexHandle> corners;
        for (const auto vh : model.mesh.fv_range(fh))
            corners.push_back(PlyMesh::VertexHandle(vh.idx()));
        ply.add_face(corners);
    }
    OpenMesh::IO::write_mesh(ply, path.toStdString(),
                             OpenMesh::IO::Options::Binary | OpenMesh::IO::Options::VertexTexCoord);
}

Fixture& Get(int64_t faces)
{
    static std::map<int64_t, Fixture> fixtures;
    Fixture& fixture = fixtures[faces];
    if (!fixture.model) {
        fixture.model = MakeGrid(faces);
        const QString base = Folder().filePath(QString::number(faces));
        fixture.packagePath = base + QStringLiteral(".qvm");
        fixture.plyPath = base + QStringLiteral(".ply");
        fixture.plainPath = base + QStringLiteral(".bin");
        GetMeshIOService()->writePackage(*fixture.model, fixture.packagePath.toStdWString(), {});
        fixture.packageBytes = uint64_t(QFileInfo(fixture.packagePath).size());
        WritePly(*fixture.model, fixture.plyPath);
        // The fixtures' writeback must not compete with the timed writes.
        ::sync();
    }
    return fixture;
}

// Mean seconds per iteration of each measurement, by name and size.
std::map<std::string, double>& Results()
{
    static std::map<std::string, double> results;
    return results;
}

std::string Key(const char* what, int64_t faces)
{
    return std::string(what) + "/" + std::to_string(faces);
}

using MeshBench::MeshBytes;
using MeshBench::ResetPeak;
using MeshBench::StatusKiB;

// The mesh as it was before its optional attributes were requested per mesh:
// every mesh had normals, colours, corner texture coordinates, face normals
// and texture indices.
struct EveryAttributeTraits : OpenMesh::DefaultTraits {
    using Point = OpenMesh::Vec3f;
    using Normal = OpenMesh::Vec3f;
    using TexCoord2D = OpenMesh::Vec2f;
    using Color = OpenMesh::Vec4uc;
    VertexAttributes(OpenMesh::Attributes::Normal | OpenMesh::Attributes::Color | OpenMesh::Attributes::Status);
    HalfedgeAttributes(OpenMesh::Attributes::TexCoord2D | OpenMesh::Attributes::PrevHalfedge);
    FaceAttributes(OpenMesh::Attributes::Normal | OpenMesh::Attributes::TextureIndex | OpenMesh::Attributes::Status);
    EdgeAttributes(OpenMesh::Attributes::Status);
};
using EveryAttributeMesh = OpenMesh::TriMesh_ArrayKernelT<EveryAttributeTraits>;

template<class Run>
void Measure(benchmark::State& state, const char* what, Run run)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run(state);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    Results()[Key(what, state.range(0))] = total / double(state.iterations());
}

// One load before the timed ones: it measures the peak memory, and the timed
// loads, like the timed reads of the bytes, then run on memory the process has
// had before (the first large allocations of a process on this VM cost several
// times more than later ones).
void BM_ReadPackage(benchmark::State& state)
{
    Fixture& fixture = Get(state.range(0));
    {
        auto model = std::make_unique<ModelData>();
        malloc_trim(0);
        ResetPeak();
        const uint64_t before = StatusKiB("VmRSS");
        if (GetMeshIOService()->readPackage(fixture.packagePath.toStdWString(), *model, {}) != eMeshLoaded) {
            state.SkipWithError("readPackage failed");
            return;
        }
        Results()[Key("peakGrowth", state.range(0))] = double(StatusKiB("VmHWM") - before) * 1024.0;
        Results()[Key("meshBytes", state.range(0))] = double(MeshBytes(model->mesh));
    }
    Measure(state, "readPackage", [&](benchmark::State& s) {
        auto model = std::make_unique<ModelData>();
        const MeshStatus status = GetMeshIOService()->readPackage(fixture.packagePath.toStdWString(), *model, {});
        if (status != eMeshLoaded)
            s.SkipWithError("readPackage failed");
        s.PauseTiming();
        model.reset();
        s.ResumeTiming();
    });
}

// The package file's bytes into a fresh buffer with plain reads: the floor a load is measured against.
void BM_ReadBytes(benchmark::State& state)
{
    Fixture& fixture = Get(state.range(0));
    const QByteArray path = QFile::encodeName(fixture.packagePath);
    const auto readAll = [&](benchmark::State& s) {
        const int fd = ::open(path.constData(), O_RDONLY);
        std::unique_ptr<char[]> bytes(new char[fixture.packageBytes]);
        uint64_t done = 0;
        while (fd >= 0 && done < fixture.packageBytes) {
            const ssize_t got = ::read(fd, bytes.get() + done, size_t(fixture.packageBytes - done));
            if (got <= 0)
                break;
            done += uint64_t(got);
        }
        if (fd >= 0)
            ::close(fd);
        if (done != fixture.packageBytes)
            s.SkipWithError("reading the package's bytes failed");
        benchmark::DoNotOptimize(bytes.get());
    };
    readAll(state); // untimed, like the first package load
    Measure(state, "readBytes", readAll);
}

void BM_ReadPly(benchmark::State& state)
{
    Fixture& fixture = Get(state.range(0));
    Measure(state, "read_mesh", [&](benchmark::State& s) {
        PlyMesh mesh;
        mesh.request_vertex_texcoords2D();
        OpenMesh::IO::Options options = OpenMesh::IO::Options::Binary | OpenMesh::IO::Options::VertexTexCoord;
        if (!OpenMesh::IO::read_mesh(mesh, fixture.plyPath.toStdString(), options))
            s.SkipWithError("read_mesh failed");
        benchmark::DoNotOptimize(mesh.n_faces());
    });
}

void BM_WritePackage(benchmark::State& state)
{
    Fixture& fixture = Get(state.range(0));
    const std::wstring target = (fixture.packagePath + QStringLiteral(".out")).toStdWString();
    Measure(state, "writePackage", [&](benchmark::State& s) {
        if (GetMeshIOService()->writePackage(*fixture.model, target, {}) != eMeshSaved)
            s.SkipWithError("writePackage failed");
    });
}

// The same number of bytes in one write into the same folder, synced like the
// package: fdatasync, as the package's save file does before its rename.
void BM_WritePlain(benchmark::State& state)
{
    Fixture& fixture = Get(state.range(0));
    const QByteArray bytes(int(fixture.packageBytes), '\x33');
    const QByteArray path = QFile::encodeName(fixture.plainPath);
    Measure(state, "plainWrite", [&](benchmark::State& s) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const bool ok =
            fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fdatasync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!ok)
            s.SkipWithError("plain write failed");
    });
}

constexpr int64_t kTwoMillion = 2000000;
constexpr int64_t kEightMillion = 8000000;

// The loaded mesh without texture coordinates, colours or normals against the
// same mesh with every attribute: by the properties' sizes, and by how much the
// process grew for the load.
void BM_StorageWithoutAttributes(benchmark::State& state)
{
    const int64_t faces = state.range(0);
    const QString path = Folder().filePath(QString::number(faces) + QStringLiteral("-plain.qvm"));
    {
        const std::unique_ptr<ModelData> grid = MakeGrid(faces, false);
        if (GetMeshIOService()->writePackage(*grid, path.toStdWString(), {}) != eMeshSaved) {
            state.SkipWithError("writePackage failed");
            return;
        }
    }
    for (auto _ : state) {
        auto model = std::make_unique<ModelData>();
        malloc_trim(0);
        const uint64_t before = StatusKiB("VmRSS");
        if (GetMeshIOService()->readPackage(path.toStdWString(), *model, {}) != eMeshLoaded) {
            state.SkipWithError("readPackage failed");
            return;
        }
        Results()[Key("plainGrowth", faces)] = double(StatusKiB("VmRSS") - before) * 1024.0;
        Results()[Key("plainBytes", faces)] = double(MeshBytes(model->mesh));
        EveryAttributeMesh every;
        every.assign(model->mesh);
        Results()[Key("everyBytes", faces)] = double(MeshBytes(every));
    }
}

BENCHMARK(BM_ReadPackage)
    ->Arg(kTwoMillion)
    ->Arg(kEightMillion)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBytes)
    ->Arg(kTwoMillion)
    ->Arg(kEightMillion)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPly)
    ->Arg(kTwoMillion)
    ->Arg(kEightMillion)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePackage)
    ->Arg(kTwoMillion)
    ->Arg(kEightMillion)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePlain)
    ->Arg(kTwoMillion)
    ->Arg(kEightMillion)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StorageWithoutAttributes)->Arg(kEightMillion)->Iterations(1)->Unit(benchmark::kMillisecond);

void PrintSummary()
{
    auto& r = Results();
    for (int64_t faces : {kTwoMillion, kEightMillion}) {
        const double readPackage = r[Key("readPackage", faces)];
        const double readPly = r[Key("read_mesh", faces)];
        const double writePackage = r[Key("writePackage", faces)];
        const double plain = r[Key("plainWrite", faces)];
        const double meshBytes = r[Key("meshBytes", faces)];
        const double readBytes = r[Key("readBytes", faces)];
        if (readPackage > 0 && readBytes > 0) {
            const double bytesRatio = readPackage / readBytes;
            std::printf("SUMMARY %lld faces: load %.0f ms, %.2fx reading the file's %.0f MB (%.0f ms) (target <= 2.5: "
                        "%s)\n",
                        static_cast<long long>(faces), readPackage * 1e3, bytesRatio,
                        double(Get(faces).packageBytes) / 1e6, readBytes * 1e3, bytesRatio <= 2.5 ? "holds" : "MISSED");
        }
        if (readPackage <= 0 || readPly <= 0 || writePackage <= 0 || plain <= 0 || meshBytes <= 0)
            continue;
        const double loadSpeedup = readPly / readPackage;
        const double writeRatio = writePackage / plain;
        const double memoryRatio = r[Key("peakGrowth", faces)] / meshBytes;
        std::printf("SUMMARY %lld faces: load %.2fx faster than read_mesh (target >= 4: %s); write %.2fx a plain write "
                    "(target <= 2: %s); peak load memory %.2fx the mesh of %.0f MB (target < 1.3: %s)\n",
                    static_cast<long long>(faces), loadSpeedup, loadSpeedup >= 4 ? "met" : "NOT met", writeRatio,
                    writeRatio <= 2 ? "met" : "NOT met", memoryRatio, meshBytes / 1e6,
                    memoryRatio < 1.3 ? "met" : "NOT met");
    }
    const double plainBytes = r[Key("plainBytes", kEightMillion)];
    const double everyBytes = r[Key("everyBytes", kEightMillion)];
    if (plainBytes > 0 && everyBytes > 0) {
        const double ratio = plainBytes / everyBytes;
        std::printf(
            "SUMMARY %lld faces without UVs, colours or normals: the loaded mesh stores %.0f MB, %.2fx the %.0f "
            "MB of the same mesh with every attribute (target <= 0.6: %s); the load grew the process by %.0f "
            "MB\n",
            static_cast<long long>(kEightMillion), plainBytes / 1e6, ratio, everyBytes / 1e6,
            ratio <= 0.6 ? "holds" : "MISSED", r[Key("plainGrowth", kEightMillion)] / 1e6);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    PrintSummary();
    benchmark::Shutdown();
    return 0;
}
