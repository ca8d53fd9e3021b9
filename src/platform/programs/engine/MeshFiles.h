#pragma once

#include "EngineRun.h"

#include <Mavix/IO/ModelData.h>

#include <QString>

namespace Kvl::Engine {

// Reads a mesh step's input, a mesh file or a package, as plain geometry
// (textures and UVs dropped).
// Returns eEngineSuccess, or prints why and returns `missingCode` for a missing
// or unreadable file.
int ReadStepMesh(const EngineRun& run, const QString& path, Mavix::IO::ModelData& out,
                 EEngineExit missingCode = eEngineUnreadable);
// Writes binary PLY with fresh vertex normals under a temporary name and
// renames it over `path`; eEngineSuccess or eEngineFailed with the reason printed.
int WriteStepMesh(const EngineRun& run, Mavix::IO::ModelData& mesh, const QString& path);

// The mean length of the mesh's edges; 0 for none.
double MeanEdgeLength(const Mavix::IO::QvmTriMesh& mesh);

} // namespace Kvl::Engine
