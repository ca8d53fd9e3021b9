// Our side of the whole-process pairs that bench/platform/mesh_io/peer_pairs.sh
// runs against other programs: one process opens one file, as a person's open
// does, and says how long the open took and what it held.
//
//   mvx_mesh_open write <folder> <triangles>   writes <triangles>.{ply,stl,obj,qvm}
//   mvx_mesh_open <file>                       opens a PLY, STL, OBJ or package
//
// An open prints one line: "open <seconds> s, peak growth <bytes>, mesh
// <bytes>, <faces> faces, <vertices> vertices". The process's own peak (and
// the wall time of the whole process) the script takes from /usr/bin/time.
#include "NoisySphere.h"
#include "PeakMemory.h"

#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>

#include <QString>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

using namespace Mavix::IO;

namespace {

constexpr const char* kSuffixes[] = {".ply", ".stl", ".obj", ".qvm"};

int Write(const char* folder, long long faces)
{
    if (faces < 8 || faces > 100000000) {
        std::fprintf(stderr, "triangles out of range: %lld\n", faces);
        return 2;
    }
    const int side = int(std::lround(std::sqrt(double(faces) / 2)));
    const std::unique_ptr<ModelData> model = MeshBench::MakeNoisyBumpySphere(side + 1, side);
    for (const char* suffix : kSuffixes) {
        const QString path =
            QString::fromLocal8Bit(folder) + QStringLiteral("/") + QString::number(faces) + QString::fromLatin1(suffix);
        std::string error;
        if (!Formats::writeMesh(*model, path.toStdWString(), Formats::WriteOptions(), error)) {
            std::fprintf(stderr, "writing %s failed: %s\n", qPrintable(path), error.c_str());
            return 1;
        }
    }
    ::sync();
    std::printf("wrote %zu faces, %zu vertices\n", model->mesh.n_faces(), model->mesh.n_vertices());
    return 0;
}

int Open(const char* file)
{
    const std::wstring path = QString::fromLocal8Bit(file).toStdWString();
    auto model = std::make_unique<ModelData>();
    const uint64_t before = MeshBench::StatusKiB("VmRSS");
    MeshBench::ResetPeak();
    const auto start = std::chrono::steady_clock::now();
    bool ok = false;
    std::string error;
    if (Formats::formatOfPath(path) == Formats::EMeshFormat::ePackage)
        ok = GetMeshIOService()->readPackage(path, *model, {}) == eMeshLoaded;
    else
        ok = Formats::readMesh(path, *model, Formats::ReadOptions(), error);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ok) {
        std::fprintf(stderr, "opening %s failed: %s\n", file, error.c_str());
        return 1;
    }
    const uint64_t growth = (MeshBench::StatusKiB("VmHWM") - before) * 1024;
    std::printf("open %.4f s, peak growth %llu, mesh %llu, %zu faces, %zu vertices\n", seconds,
                static_cast<unsigned long long>(growth),
                static_cast<unsigned long long>(MeshBench::MeshBytes(model->mesh)), model->mesh.n_faces(),
                model->mesh.n_vertices());
    std::fflush(stdout);
    // The mesh goes with the process, as a viewer's does at its exit.
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "write") == 0)
        return Write(argv[2], std::atoll(argv[3]));
    if (argc == 2)
        return Open(argv[1]);
    std::fprintf(stderr, "usage: %s write <folder> <triangles> | %s <file>\n", argv[0], argv[0]);
    return 2;
}
