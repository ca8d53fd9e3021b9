#pragma once

#include <Mavix/IO/Formats.h>

#include <string>

namespace Mavix::IO::Formats {

// STL, binary unless asked for ASCII; facet normals from the geometry.
class StlWriter {
public:
    explicit StlWriter(const WriteOptions& options);

    bool write(const ModelData& in, const std::wstring& path, std::string& error) const;

private:
    WriteOptions m_options;
};

} // namespace Mavix::IO::Formats
