#pragma once

#include <Mavix/IO/Formats.h>

#include <string>
#include <string_view>

namespace Mavix::IO::Formats {

// Object File Format, ASCII: "OFF" with the optional ST (texture coordinate),
// C (colour) and N (normal) prefixes, polygons triangulated as fans.
class OffReader {
public:
    bool read(std::string_view text, const std::wstring& path, ModelData& out, std::string& error) const;
};

} // namespace Mavix::IO::Formats
