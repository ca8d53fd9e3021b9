// Our side of the whole-process pairs that bench/platform/mesh_io/peer_pairs.sh
// runs against other programs: one process opens one file, as a person's open
// does, and says how long the open took and what it held.
//
//   mvx_mesh_open write <folder> <triangles>   writes <triangles>.{ply,stl,obj,qvm}
//   mvx_mesh_open damage <folder> <triangles>  writes <triangles>-damaged.ply: the
//       same sphere with holes, flipped and repeated faces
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

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Mavix::IO;

namespace {

constexpr const char* kSuffixes[] = {".ply", ".stl", ".obj", ".qvm"};

bool CheckedCount(long long faces)
{
    if (faces >= 8 && faces <= 100000000)
        return true;
    std::fprintf(stderr, "triangles out of range: %lld\n", faces);
    return false;
}

int Write(const char* folder, long long faces)
{
    if (!CheckedCount(faces))
        return 2;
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

// The sphere as a binary PLY of its own making, so that faces no mesh holds
// can be written: one face in 40 left out (holes), one in 53 turned over and
// one in 71 written twice. (A face with a corner repeated aborts MeshLab's
// topological measures.)
int WriteDamaged(const char* folder, long long faces)
{
    if (!CheckedCount(faces))
        return 2;
    const int side = int(std::lround(std::sqrt(double(faces) / 2)));
    const std::unique_ptr<ModelData> model = MeshBench::MakeNoisyBumpySphere(side + 1, side);
    const auto& mesh = model->mesh;
    std::vector<std::array<int32_t, 3>> written;
    written.reserve(mesh.n_faces() + mesh.n_faces() / 50);
    for (const auto f : mesh.faces()) {
        std::array<int32_t, 3> c{};
        int k = 0;
        for (const auto v : mesh.fv_range(f))
            c[size_t(k++)] = v.idx();
        const int i = f.idx();
        if (i % 40 == 0)
            continue;
        if (i % 53 == 0)
            std::swap(c[1], c[2]);
        written.push_back(c);
        if (i % 71 == 0)
            written.push_back(c);
    }
    const std::string path = std::string(folder) + "/" + std::to_string(faces) + "-damaged.ply";
    std::ofstream out(path, std::ios::binary);
    out << "ply\nformat binary_little_endian 1.0\nelement vertex " << mesh.n_vertices()
        << "\nproperty float x\nproperty float y\nproperty float z\nelement face " << written.size()
        << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (const auto v : mesh.vertices())
        out.write(reinterpret_cast<const char*>(mesh.point(v).data()), 3 * sizeof(float));
    for (const auto& c : written) {
        out.put(char(3));
        out.write(reinterpret_cast<const char*>(c.data()), sizeof c);
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "writing %s failed\n", path.c_str());
        return 1;
    }
    ::sync();
    std::printf("wrote %zu faces of which some damaged, %zu vertices\n", written.size(), mesh.n_vertices());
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
    if (argc == 4 && std::strcmp(argv[1], "damage") == 0)
        return WriteDamaged(argv[2], std::atoll(argv[3]));
    if (argc == 2)
        return Open(argv[1]);
    std::fprintf(stderr, "usage: %s write|damage <folder> <triangles> | %s <file>\n", argv[0], argv[0]);
    return 2;
}
