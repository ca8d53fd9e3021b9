#pragma once

// The process's resident memory and its peak, read from and reset through
// /proc (Linux), and the memory a mesh really stores, for the mesh-store
// benchmarks.
#include <cstdint>
#include <fstream>
#include <string>

namespace MeshBench {

// A "<field>: <n> kB" line of /proc/self/status, in KiB; 0 when absent.
inline uint64_t StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::stoull(line.substr(prefix.size()));
    return 0;
}

// Starts a new peak (VmHWM) from the current resident size.
inline bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear);
}

template<class Iterator>
uint64_t PropertyBytes(Iterator begin, Iterator end)
{
    uint64_t bytes = 0;
    for (Iterator p = begin; p != end; ++p)
        if (*p)
            bytes += (*p)->size_of();
    return bytes;
}

// What the mesh stores: its element arrays and every property it holds.
template<class Mesh>
uint64_t MeshBytes(const Mesh& mesh)
{
    return mesh.n_vertices() * sizeof(typename Mesh::Vertex) + mesh.n_edges() * sizeof(typename Mesh::Edge)
           + mesh.n_faces() * sizeof(typename Mesh::Face) + PropertyBytes(mesh.vprops_begin(), mesh.vprops_end())
           + PropertyBytes(mesh.hprops_begin(), mesh.hprops_end())
           + PropertyBytes(mesh.eprops_begin(), mesh.eprops_end())
           + PropertyBytes(mesh.fprops_begin(), mesh.fprops_end());
}

} // namespace MeshBench
