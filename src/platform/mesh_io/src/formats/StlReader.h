#pragma once

#include <Mavix/IO/Formats.h>

#include <string>
#include <string_view>

namespace Mavix::IO::Formats {

class StlInput;

// STL, ASCII and binary. Corners are welded into shared vertices by exact
// position; facet normals are not kept (no mesh stores face normals).
class StlReader {
public:
    enum EVariant { eStlSniff, eStlAscii, eStlBinary };

    explicit StlReader(EVariant variant);

    // eStlSniff: binary when the size is 84 + 50 n for the stored count n,
    // else ASCII when the text starts with "solid".
    bool read(std::string_view bytes, const std::wstring& path, ModelData& out, std::string& error) const;
    // The same, freeing the file's bytes once the corners are welded: the
    // mesh is then made without them, which lowers the peak memory of a
    // large import.
    bool read(std::string&& bytes, const std::wstring& path, ModelData& out, std::string& error) const;

    // The file at `path`, mapped rather than read where it can be: the pages
    // read go as the reading moves on, and the map before the mesh is made.
    bool readFile(const std::wstring& path, ModelData& out, std::string& error) const;

private:
    bool readInput(StlInput& input, const std::wstring& path, ModelData& out, std::string& error) const;

    EVariant m_variant;
};

} // namespace Mavix::IO::Formats
