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
    enum EContent {
        eMesh,      // vertices and faces
        ePointsOnly // the vertex element alone (a point cloud; may be empty), faces skipped
    };

    explicit PlyReader(EContent content = eMesh) : m_content(content) {}
    bool read(std::string_view bytes, const std::wstring& path, ModelData& out, std::string& error) const;
    // The same, freeing the file's bytes once they are parsed: the mesh is
    // then made without them, which lowers the peak memory of a large import.
    bool read(std::string&& bytes, const std::wstring& path, ModelData& out, std::string& error) const;
    // The file at `path`, mapped rather than copied: its pages are read in
    // place by the parallel parse and unmapped before the mesh is made.
    bool readFile(const std::wstring& path, ModelData& out, std::string& error) const;

private:
    EContent m_content;
};

} // namespace Mavix::IO::Formats
