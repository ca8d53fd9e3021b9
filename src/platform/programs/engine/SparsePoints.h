#pragma once

#include <QString>

#include <array>
#include <vector>

namespace Kvl::Engine {

// pkfile.ply: the sparse points, as ASCII PLY with one vertex element of
// x y z nx ny nz red green blue and a list "visibility" of the ids of the
// images that see the point.
struct SparsePoint {
    std::array<float, 3> position{0, 0, 0};
    std::array<float, 3> normal{0, 0, 0}; // zero when unknown
    std::array<int, 3> colour{0, 0, 0};
    std::vector<int> images;
};

// False with a reason for a file that is malformed, non-finite or counts more
// than it can hold.
bool ReadSparsePoints(const QString& path, std::vector<SparsePoint>& out, QString& error);
// Written in place: the caller picks a temporary path.
bool WriteSparsePoints(const QString& path, const std::vector<SparsePoint>& points, QString& error);

} // namespace Kvl::Engine
