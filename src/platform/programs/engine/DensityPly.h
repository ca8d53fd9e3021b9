#pragma once

#include <Mavix/IO/ModelData.h>

#include <QString>

#include <vector>

namespace Kvl::Engine {

// The coarse mesh with, per vertex, its distance to the nearest input point
// ("density") and, in a comment, the input's median point spacing; the
// trimming step reads both back. Binary little-endian PLY that every PLY
// reader takes (the extra property is simply skipped).
struct PointDistances {
    std::vector<float> perVertex;
    double medianSpacing = 0;
};

// Writes `mesh` (with its vertex normals when it has them) and the distances to
// `path` (written in place: the caller picks a temporary path).
bool WriteDensityPly(const Mavix::IO::ModelData& model, const PointDistances& distances, const QString& path,
                     QString& error);
// Reads only the distances of a file WriteDensityPly wrote, checking the
// vertex count against `vertexCount`. `found` is false, with no error, when
// the file carries no distances at all.
bool ReadDensityPly(const QString& path, size_t vertexCount, PointDistances& out, bool& found, QString& error);

} // namespace Kvl::Engine
