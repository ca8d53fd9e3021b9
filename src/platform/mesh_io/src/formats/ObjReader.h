#pragma once

#include <Mavix/IO/Formats.h>

#include <functional>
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

    // The file at `path`, mapped rather than read where it can be: the pages
    // read go as the reading moves on, and the map before the mesh is made.
    bool readFile(const std::wstring& path, ModelData& out, std::string& error) const;

private:
    enum EText { eViewedText, eOwnedText, eMappedText };
    // `freeText`, when given, lets the text go once it is parsed.
    bool readText(std::string_view text, EText kind, const std::function<void()>& freeText, const std::wstring& path,
                  ModelData& out, std::string& error) const;

    ReadOptions m_options;
};

} // namespace Mavix::IO::Formats
