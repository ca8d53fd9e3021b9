#pragma once

#include <Mavix/IO/Formats.h>

#include <string>
#include <string_view>

namespace Mavix::IO::Formats {

// Wavefront OBJ: positions (with optional "v x y z r g b" colours), per-corner
// texture coordinates and normals, polygons triangulated as fans, negative
// (relative) indices, and the diffuse maps of the material library.
class ObjReader {
public:
    explicit ObjReader(const ReadOptions& options);

    // `path` names the file in messages and locates the material library.
    bool read(std::string_view text, const std::wstring& path, ModelData& out, std::string& error) const;
    // The same, freeing the file's bytes once they are parsed: the mesh is
    // then made without them, which lowers the peak memory of a large import.
    bool read(std::string&& bytes, const std::wstring& path, ModelData& out, std::string& error) const;

private:
    bool readText(std::string_view text, std::string* owned, const std::wstring& path, ModelData& out,
                  std::string& error) const;

    ReadOptions m_options;
};

} // namespace Mavix::IO::Formats
