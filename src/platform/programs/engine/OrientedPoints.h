#pragma once

#include <QString>

#include <vector>

namespace Kvl::Engine {

// "dump.bnpts": a uint32 count, then per point x y z nx ny nz weight as
// little-endian float32.
struct OrientedPoint {
    float position[3];
    float normal[3];
    float weight;
};

// False with a reason for a missing, short, oversized or non-finite file.
bool ReadOrientedPoints(const QString& path, std::vector<OrientedPoint>& out, QString& error);
// Written in place: the caller picks a temporary path.
bool WriteOrientedPoints(const QString& path, const std::vector<OrientedPoint>& points, QString& error);

} // namespace Kvl::Engine
