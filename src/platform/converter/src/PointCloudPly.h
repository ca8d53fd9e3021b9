#pragma once

#include <Mavix/Converter/ScanProject.h>

#include <QByteArray>

#include <functional>
#include <string>

namespace Mavix::Converter {

// Binary little-endian PLY of points: x y z, then nx ny nz and red green blue
// when the cloud has them.
class PointCloudPly {
public:
    using ChunkSink = std::function<bool(const char* data, size_t size)>;

    // Hands the file to `sink` in chunks, so large clouds never sit in memory twice.
    static bool write(const ScanPointCloud& cloud, const ChunkSink& sink);
    // Reads binary (either byte order) and ASCII PLY through the mesh readers'
    // PLY parser; only the vertex element is used. `name` stands for the file in errors.
    static bool read(const QByteArray& file, const std::string& name, ScanPointCloud& cloud, std::string& error);
};

} // namespace Mavix::Converter
