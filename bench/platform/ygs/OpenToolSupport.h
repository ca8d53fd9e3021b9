#pragma once

// What the analysis pair tools share: the seconds a step took, and a file
// opened as the program opens it (the defect tool, built without the other
// formats' readers, opens its PLY files itself).
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>

#include <QString>

#include <chrono>
#include <cstdio>
#include <string>

namespace Mavix::Bench {

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Opens a package through the mesh service, any other format through its reader.
inline bool LoadMesh(const char* file, IO::ModelData& out)
{
    const std::wstring path = QString::fromLocal8Bit(file).toStdWString();
    std::string error;
    if (IO::Formats::formatOfPath(path) == IO::Formats::EMeshFormat::ePackage)
        return IO::GetMeshIOService()->readPackage(path, out, {}) == IO::eMeshLoaded;
    if (!IO::Formats::readMesh(path, out, IO::Formats::ReadOptions(), error)) {
        std::fprintf(stderr, "opening %s failed: %s\n", file, error.c_str());
        return false;
    }
    return true;
}

} // namespace Mavix::Bench
