#pragma once

#include <Mavix/IO/Formats.h>

#include <string>

namespace Mavix::IO::Formats {

// PLY, binary little-endian or ASCII: positions, normals and colours when the
// model has them, texture coordinates per vertex (vertices split at seams).
class PlyWriter {
public:
    explicit PlyWriter(const WriteOptions& options);

    bool write(const ModelData& in, const std::wstring& path, std::string& error) const;

private:
    WriteOptions m_options;
};

} // namespace Mavix::IO::Formats
