#pragma once

#include <Mavix/IO/Formats.h>

#include <string>
#include <string_view>

namespace Mavix::IO::Formats {

// PLY, ASCII and binary of either byte order: positions, normals, colours and
// per-vertex texture coordinates (s,t / u,v / texture_u,texture_v, copied to
// every corner), polygons triangulated as fans. Other elements and properties
// are skipped.
class PlyReader {
public:
    bool read(std::string_view bytes, const std::wstring& path, ModelData& out, std::string& error) const;
};

} // namespace Mavix::IO::Formats
