#pragma once

#include "formats/MeshTriangles.h"
#include "formats/SectionWriter.h"

#include <Mavix/IO/Formats.h>

#include <string>
#include <vector>

namespace Mavix::IO::Formats {

// Wavefront OBJ with a material library and the textures as PNG files next
// to it ("<base>_<i>.png"); texture coordinates and normals per corner, and
// the quad-mesh tool's paired triangles as quads.
class ObjWriter {
public:
    explicit ObjWriter(const WriteOptions& options);

    bool write(const ModelData& in, const std::wstring& path, std::string& error) const;

private:
    // The OBJ's text after `head` as sections of pieces, to be written one
    // after the other; they refer to `in` and `faces`.
    std::vector<FileSection> objSections(const ModelData& in, const std::string& mtlName, const LiveFaces& faces,
                                         std::string& head) const;
    std::string pairedObjText(const ModelData& in, const std::string& mtlName) const;
    std::string mtlText(const std::vector<std::string>& textureFiles) const;

    WriteOptions m_options;
};

} // namespace Mavix::IO::Formats
